// Simulator panels in their own windows on a screen too small to show them
// side by side: an 800x600 screen with the pointer at its centre, on a
// virtual X server that the test starts for itself, since the run's own
// server has a larger screen.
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

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Set in the process that shows the panels on the small screen.
const char* const on_small_screen = "TREKGEN_PANELS_ON_SMALL_SCREEN";

// A virtual X server with one 800x600 screen, for the life of the object.
class SmallScreenServer {
 public:
  SmallScreenServer()
  {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
      return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // It picks a free display and writes its number on descriptor 3 once it
    // takes connections; it ends when its last client leaves.
    const char* argv[] = {"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "800x600x24",
                          "-terminate", nullptr};
    if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
      pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    std::string number;
    char c;
    while (pid_ > 0 && read(ready[0], &c, 1) == 1 && c != '\n')
      number += c;
    close(ready[0]);
    if (!number.empty())
      display_ = ":" + number;
  }
  ~SmallScreenServer()
  {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  SmallScreenServer(const SmallScreenServer&) = delete;
  SmallScreenServer& operator=(const SmallScreenServer&) = delete;

  // Empty when the server did not start.
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = 0;
  std::string display_;
};

// Runs this test binary again, for the one test, on the given display; its
// exit status.
int run_on(const std::string& display, const std::string& test)
{
  std::vector<std::string> variables = {"DISPLAY=" + display, std::string(on_small_screen) + "=1"};
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "DISPLAY=", 8) != 0)
      variables.push_back(*e);
  std::vector<char*> env;
  for (std::string& v : variables)
    env.push_back(v.data());
  env.push_back(nullptr);
  std::string filter = "--gtest_filter=" + test;
  char exe[] = "/proc/self/exe";
  char* argv[] = {exe, filter.data(), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, exe, nullptr, nullptr, argv, env.data()) != 0)
    return -1;
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
  if (!std::getenv(on_small_screen)) {
    SmallScreenServer server;
    if (server.display().empty())
      return test_environment::missing("display", "no virtual X server (Xvfb) for an 800x600 screen");
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    EXPECT_EQ(run_on(server.display(), std::string(test->test_suite_name()) + "." + test->name()), 0)
        << "the panels on " << server.display();
    return;
  }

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
