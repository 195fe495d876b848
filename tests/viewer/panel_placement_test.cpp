// Where simulator panels in their own windows go, on virtual X servers that
// the tests start for themselves, since the run's own server has another
// screen and no window manager: a screen too small to show them side by
// side, and screens where a window manager puts a title bar above each.
#include <gtest/gtest.h>

#include "dialogs/formspp.h"
#include "tests/test_environment.h"
#include "viewer/panel_parts.h"
#include "viewer/simulator.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Set in the process that shows the panels on a screen of its own.
const char* const on_own_screen = "TREKGEN_PANELS_ON_OWN_SCREEN";

// The window manager of a screen: none, or openbox with its own theme, whose
// title bars are about 20 pixels high, or with a theme whose title bars are
// as high as the band that the panels leave free for them.
enum class Manager { none, openbox, openbox_tall_titles };

const char* name_of(Manager manager)
{
  switch (manager) {
    case Manager::none:
      return "no window manager";
    case Manager::openbox:
      return "openbox";
    case Manager::openbox_tall_titles:
      return "openbox with tall title bars";
  }
  return "?";
}

std::string read_text(const std::string& name)
{
  std::ifstream in(name, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

bool write_text(const std::string& name, const std::string& text)
{
  std::ofstream out(name, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

// Replaces the first line of the text that begins with `key` (not its very
// first line) by `line`.
std::string with_line(std::string text, const std::string& key, const std::string& line)
{
  std::string::size_type at = text.find("\n" + key);
  if (at == std::string::npos)
    return text;
  ++at;
  const std::string::size_type end = text.find('\n', at);
  return text.replace(at, end == std::string::npos ? std::string::npos : end - at, line);
}

// This process's environment with the given variables ("NAME=value") set in
// place of its own.
std::vector<std::string> environment_with(const std::vector<std::string>& set)
{
  std::vector<std::string> variables = set;
  for (char** e = environ; *e; ++e) {
    const std::string variable = *e;
    const std::string name = variable.substr(0, variable.find('=') + 1);
    if (std::none_of(set.begin(), set.end(), [&name](const std::string& v) { return v.rfind(name, 0) == 0; }))
      variables.push_back(variable);
  }
  return variables;
}

// Starts a program with the variables set; its output is dropped when quiet.
// Descriptor 3, when given, is handed to it as its descriptor 3. Its process
// number, 0 when it did not start.
pid_t spawn(const char* const* argv, const std::vector<std::string>& set, bool quiet, int descriptor_3 = -1)
{
  std::vector<std::string> variables = environment_with(set);
  std::vector<char*> env;
  for (std::string& v : variables)
    env.push_back(v.data());
  env.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (descriptor_3 >= 0)
    posix_spawn_file_actions_adddup2(&actions, descriptor_3, 3);
  if (quiet) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), env.data()) != 0)
    pid = 0;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

void end(pid_t pid)
{
  if (pid > 0) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
}

// A virtual X server with one screen of the given size ("800x600"), and the
// window manager asked for, for the life of the object.
class VirtualScreen {
 public:
  VirtualScreen(const char* size, Manager manager)
  {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
      return;
    // It picks a free display and writes its number on descriptor 3 once it
    // takes connections.
    const std::string screen = std::string(size) + "x24";
    const char* argv[] = {"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", screen.c_str(),
                          // It ends when its last client leaves, should this process die first.
                          "-terminate", nullptr};
    server_ = spawn(argv, {}, true, ready[1]);
    close(ready[1]);
    std::string number;
    char c;
    while (server_ > 0 && read(ready[0], &c, 1) == 1 && c != '\n')
      number += c;
    close(ready[0]);
    if (number.empty())
      return;
    display_ = ":" + number;
    if (manager != Manager::none && !start_openbox(manager == Manager::openbox_tall_titles))
      display_.clear();
  }
  ~VirtualScreen()
  {
    end(manager_);
    end(server_);
    if (!folder_.empty())
      std::system(("rm -rf '" + folder_ + "'").c_str());
  }
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;

  // Empty when the server or its window manager did not start.
  const std::string& display() const { return display_; }

 private:
  // Openbox with a configuration of its own, so that nothing of the user's
  // counts; its theme is the stock one, or that one with title bars made as
  // high as the band kept free for them.
  bool start_openbox(bool tall_titles)
  {
    char pattern[] = "/tmp/trekgen_openbox_XXXXXX";
    if (!mkdtemp(pattern))
      return false;
    folder_ = pattern;
    std::string rc = read_text("/etc/xdg/openbox/rc.xml");
    std::string theme = read_text("/usr/share/themes/Clearlooks/openbox-3/themerc");
    if (rc.empty() || theme.empty())
      return false;
    if (tall_titles) {
      const std::string themes = folder_ + "/themes/Tall/openbox-3";
      std::system(("mkdir -p '" + themes + "'").c_str());
      if (!write_text(themes + "/themerc", with_line(theme, "padding.height:", "padding.height: 8")))
        return false;
      const std::string::size_type at = rc.find("<name>Clearlooks</name>");
      if (at == std::string::npos)
        return false;
      rc.replace(at, 23, "<name>Tall</name>");
    }
    const std::string config = folder_ + "/rc.xml";
    if (!write_text(config, rc))
      return false;
    const char* argv[] = {"openbox", "--config-file", config.c_str(), nullptr};
    manager_ = spawn(argv,
                     {"DISPLAY=" + display_, "XDG_DATA_HOME=" + folder_, "XDG_CONFIG_HOME=" + folder_, "HOME=" + folder_},
                     true);
    return manager_ > 0;
  }

  pid_t server_ = 0;
  pid_t manager_ = 0;
  std::string folder_;
  std::string display_;
};

// Runs this test binary again, for the one test, on the given display; its
// exit status.
int run_on(const std::string& display, const std::string& test)
{
  const std::string filter = "--gtest_filter=" + test;
  const char* argv[] = {"/proc/self/exe", filter.c_str(), nullptr};
  const pid_t child = spawn(argv, {"DISPLAY=" + display, std::string(on_own_screen) + "=1"}, false);
  if (child <= 0)
    return -1;
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// In the test's own process: starts a screen of the given size with the
// window manager, runs the running test again on it, reports how that went,
// and returns false. In that second run: returns true, for the test to go on.
bool on_a_screen_of_its_own(const char* size, Manager manager)
{
  if (std::getenv(on_own_screen))
    return true;
  VirtualScreen screen(size, manager);
  const std::string where = std::string(size) + " screen with " + name_of(manager);
  if (screen.display().empty()) {
    test_environment::missing(manager == Manager::none ? "display" : "openbox",
                              "no virtual X server (Xvfb) for a " + where);
    return false;
  }
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  EXPECT_EQ(run_on(screen.display(), std::string(test->test_suite_name()) + "." + test->name()), 0)
      << "the panels on the " << where << " (display " << screen.display() << ")";
  return false;
}

struct Area {
  int x, y, w, h;
};

bool overlap(const Area& a, const Area& b)
{
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A panel's own window, with what the user needs to see of it: its title
// bar, above the window, and its buttons.
struct Panel {
  const char* name;
  Fl_Window* window;
  std::vector<Fl_Widget*> buttons;

  Area title() const
  {
    return {window->x(), window->y() - panel_parts::title_bar, window->w(), panel_parts::title_bar};
  }
  // All that the window covers on the screen, its title bar included.
  Area footprint() const
  {
    return {window->x(), window->y() - panel_parts::title_bar, window->w(), window->h() + panel_parts::title_bar};
  }
  std::vector<Area> kept() const
  {
    std::vector<Area> areas = {title()};
    for (const Fl_Widget* b : buttons)
      areas.push_back({window->x() + b->x(), window->y() + b->y(), b->w(), b->h()});
    return areas;
  }
};

}  // namespace

// An output panel, then an input panel, then both symbolic panels: each
// later one leaves the title bar and the buttons of the earlier ones in
// sight, all stay within the screen, and none is made transient for
// another (the window manager would keep it above that one and minimise
// them together).
TEST(PanelPlacement, CascadedOnAScreenTooSmallForThemSideBySide)
{
  if (!on_a_screen_of_its_own("800x600", Manager::none))
    return;
  fl_dialogs_force_headless(false);
  if (fl_dialogs_headless())
    return test_environment::missing("display", "no display");
  fl_open_display();
  int sx, sy, sw, sh;
  Fl::screen_work_area(sx, sy, sw, sh, 400, 300);
  ASSERT_EQ(sw, 800);
  ASSERT_EQ(sh, 600);
  XWarpPointer(fl_display, None, RootWindow(fl_display, fl_screen), 0, 0, 0, 0, 400, 300);
  XSync(fl_display, False);

  bddpp_manager manager;
  const bdd v = manager.New_var_last("v");
  OFD_simulator_output output(300, "outputs");
  output.add("o");
  OFD_simulator_input input(400);
  input.add("i");
  OFD_bdd_simulator_output symbolic(&manager, 300, "symbolic");
  symbolic.add(v);
  OFD_bdd_simulator_input symbolic_input(&manager, 200);
  symbolic_input.add(v);
  const std::vector<Panel> panels = {
      {"output", output.window, {output.my_moins_button(), output.my_plus_button()}},
      {"input", input.window, {input.init_button, input.go_button, input.quit_button}},
      {"symbolic", symbolic.window, {symbolic.my_moins_button(), symbolic.my_plus_button()}},
      {"symbolic input", symbolic_input.window,
       {symbolic_input.init_button, symbolic_input.go_button, symbolic_input.quit_button}},
  };
  Fl::flush();
  XSync(fl_display, False);

  for (std::size_t j = 0; j < panels.size(); ++j) {
    const Panel& later = panels[j];
    const Area all = later.footprint();
    EXPECT_GE(all.x, sx) << later.name;
    EXPECT_GE(all.y, sy) << later.name;
    EXPECT_LE(all.x + all.w, sx + sw) << later.name;
    EXPECT_LE(all.y + all.h, sy + sh) << later.name;
    for (std::size_t i = 0; i < j; ++i) {
      const std::vector<Area> kept = panels[i].kept();
      for (std::size_t k = 0; k < kept.size(); ++k)
        EXPECT_FALSE(overlap(all, kept[k]))
            << later.name << " covers " << (k == 0 ? "the title bar" : "a button") << " of " << panels[i].name;
    }
    Window transient_for = None;
    EXPECT_EQ(XGetTransientForHint(fl_display, fl_xid(later.window), &transient_for), 0)
        << later.name << " is transient for window " << transient_for;
  }
}

namespace {

// Polls the toolkit until the test holds, for at most the given time (the
// window manager works in a process of its own, which a loaded machine may
// hold back); tells whether it held.
bool within(double seconds, const std::function<bool()>& holds)
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!holds()) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    Fl::wait(0.01);
  }
  return true;
}


// A window's area in root coordinates.
Area on_screen(Window w)
{
  XWindowAttributes a;
  if (!XGetWindowAttributes(fl_display, w, &a))
    return {0, 0, 0, 0};
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(fl_display, w, RootWindow(fl_display, fl_screen), 0, 0, &x, &y, &child);
  return {x, y, a.width, a.height};
}

// The frame that the window manager made around the window: its ancestor
// that is a child of the root window.
Window frame_of(Window w)
{
  for (;;) {
    Window root = None, parent = None, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(fl_display, w, &root, &parent, &children, &count))
      return None;
    if (children)
      XFree(children);
    if (parent == root)
      return w;
    w = parent;
  }
}

bool window_manager_running()
{
  return XGetSelectionOwner(fl_display, XInternAtom(fl_display, "WM_S0", False)) != None;
}

bool framed_and_shown(Window w)
{
  XWindowAttributes a;
  const Window frame = frame_of(w);
  return frame != w && XGetWindowAttributes(fl_display, frame, &a) && a.map_state == IsViewable &&
         XGetWindowAttributes(fl_display, w, &a) && a.map_state == IsViewable;
}

// Waits, for at most a minute, until the window manager frames new windows.
// It takes the manager's selection before it is done starting, and a window
// whose mapping it is asked for in between may be left unmapped: a probe
// window is asked again every second until it is framed.
bool window_manager_ready()
{
  if (!within(60, window_manager_running))
    return false;
  const Window probe =
      XCreateSimpleWindow(fl_display, RootWindow(fl_display, fl_screen), 0, 0, 10, 10, 0, 0, 0);
  bool framed = false;
  for (int second = 0; second < 60 && !framed; ++second) {
    XMapWindow(fl_display, probe);
    XFlush(fl_display);
    framed = within(1, [probe] { return framed_and_shown(probe); });
  }
  XDestroyWindow(fl_display, probe);
  XSync(fl_display, False);
  return framed;
}

// A panel under a window manager, read from the server: its frame, and what
// the user needs to see of it, the title band (from the frame's top down to
// the window) and its buttons.
struct Framed {
  std::string name;
  Area frame;
  Area window;
  std::vector<Area> kept;  // the title band first
};

// Waits until the window manager has framed and mapped the panel's window,
// and the toolkit has seen where it went; what the server then shows of it.
Framed managed(const std::string& name, Fl_Window* window, const std::vector<Fl_Widget*>& buttons)
{
  const Window xid = fl_xid(window);
  const bool framed = within(60, [xid] { return framed_and_shown(xid); });
  if (!framed) {
    XWindowAttributes window{}, frame{};
    XGetWindowAttributes(fl_display, xid, &window);
    XGetWindowAttributes(fl_display, frame_of(xid), &frame);
    ADD_FAILURE() << name << " is not framed and shown: " << (frame_of(xid) == xid ? "no frame" : "framed")
                  << ", window map state " << window.map_state << ", frame map state " << frame.map_state
                  << (window_manager_running() ? "" : ", no window manager");
  }
  XSync(fl_display, False);
  Fl::check();
  const Area frame = on_screen(frame_of(xid));
  const Area client = on_screen(xid);
  Framed panel{name, frame, client, {{frame.x, frame.y, frame.w, client.y - frame.y}}};
  for (const Fl_Widget* b : buttons)
    panel.kept.push_back({client.x + b->x(), client.y + b->y(), b->w(), b->h()});
  return panel;
}

// Opens the toolkit's display on the screen of the test's own, with its
// window manager running, and moves the pointer; the screen's size.
Area screen_with_pointer_at(int x, int y)
{
  fl_dialogs_force_headless(false);
  if (fl_dialogs_headless()) {
    test_environment::missing("display", "no display");
    return {0, 0, 0, 0};
  }
  fl_open_display();
  EXPECT_TRUE(window_manager_ready()) << "no window manager frames new windows";
  XWarpPointer(fl_display, None, RootWindow(fl_display, fl_screen), 0, 0, 0, 0, x, y);
  XSync(fl_display, False);
  int sx, sy, sw, sh;
  Fl::screen_work_area(sx, sy, sw, sh, x, y);
  return {sx, sy, sw, sh};
}

}  // namespace

// Four panels shown one after another under a window manager, the pointer
// at the centre, near the bottom-right corner and at the top edge: every
// frame stays on the screen, and none covers the title band or a button of a
// panel shown before it. With title bars as high as the band the panels
// leave free for them too.
TEST(PanelPlacement, UnderAWindowManagerNoPanelCoversAnEarlierOnesTitleOrButtons)
{
  if (!std::getenv(on_own_screen)) {
    for (Manager manager : {Manager::openbox, Manager::openbox_tall_titles})
      on_a_screen_of_its_own("1024x768", manager);
    return;
  }

  struct Pointer {
    int x, y;
  };
  for (const Pointer pointer : {Pointer{512, 384}, Pointer{1010, 750}, Pointer{512, 5}}) {
    const Area screen = screen_with_pointer_at(pointer.x, pointer.y);
    if (HasFatalFailure() || IsSkipped() || screen.w == 0)
      return;
    const std::string at = " (pointer at " + std::to_string(pointer.x) + "," + std::to_string(pointer.y) + ")";
    std::vector<Framed> shown;
    auto first = std::make_unique<OFD_simulator_output>(250, "outputs 1");
    shown.push_back(managed("outputs 1", first->window, {first->my_moins_button(), first->my_plus_button()}));
    auto second = std::make_unique<OFD_simulator_input>(220);
    shown.push_back(managed("inputs 1", second->window,
                            {second->init_button, second->go_button, second->quit_button}));
    auto third = std::make_unique<OFD_simulator_output>(200, "outputs 2");
    shown.push_back(managed("outputs 2", third->window, {third->my_moins_button(), third->my_plus_button()}));
    auto fourth = std::make_unique<OFD_simulator_input>(200);
    shown.push_back(managed("inputs 2", fourth->window,
                            {fourth->init_button, fourth->go_button, fourth->quit_button}));

    for (std::size_t j = 0; j < shown.size(); ++j) {
      const Area& f = shown[j].frame;
      EXPECT_TRUE(f.x >= screen.x && f.y >= screen.y && f.x + f.w <= screen.x + screen.w &&
                  f.y + f.h <= screen.y + screen.h)
          << shown[j].name << "'s frame " << f.x << "," << f.y << " " << f.w << "x" << f.h << " leaves the screen"
          << at;
      for (std::size_t i = 0; i < j; ++i)
        for (std::size_t k = 0; k < shown[i].kept.size(); ++k)
          EXPECT_FALSE(overlap(f, shown[i].kept[k]))
              << shown[j].name << " covers " << (k == 0 ? "the title band" : "a button") << " of " << shown[i].name
              << at;
    }
  }
}

// The first panel, the pointer near the top-left corner of an 800x600
// screen, goes to that corner. The window manager is asked for the place
// even when it is where a new window already is, (0,0): unasked, it puts the
// panel where it likes.
TEST(PanelPlacement, UnderAWindowManagerAPanelAtTheCornerIsPlacedThere)
{
  if (!on_a_screen_of_its_own("800x600", Manager::openbox))
    return;
  const Area screen = screen_with_pointer_at(100, 100);
  if (HasFatalFailure() || IsSkipped() || screen.w == 0)
    return;
  // The frame of a panel 250 high goes to the corner, its window a title band
  // lower. A panel as high as the screen has no room for its title band: its
  // window goes to the corner, and is asked at (0,0).
  struct Case {
    const char* name;
    int height;
    bool frame_at_the_corner;
  };
  for (const Case c : {Case{"a panel 250 high", 250, true}, Case{"a panel as high as the screen", 600, false}}) {
    const OFD_simulator_output output(c.height, "outputs");
    const Framed f = managed(c.name, output.window, {});
    XSizeHints hints;
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(fl_display, fl_xid(output.window), &hints, &supplied)) << f.name;
    EXPECT_TRUE(hints.flags & USPosition) << f.name << " does not ask the window manager for its place";
    if (c.frame_at_the_corner)
      EXPECT_TRUE(f.frame.x == 0 && f.frame.y >= 0 && f.frame.y < panel_parts::title_bar)
          << f.name << ": frame at " << f.frame.x << "," << f.frame.y;
    else  // the window manager may move it right by the border of its frame
      EXPECT_TRUE(f.window.x >= 0 && f.window.x <= panel_parts::frame_border && f.window.y == 0)
          << f.name << ": window at " << f.window.x << "," << f.window.y;
  }
}
