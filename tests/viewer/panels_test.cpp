// Simulator panels, in windows under a virtual X server and without a
// display: checks, values, colours and pages.
#include <gtest/gtest.h>

#include "dialogs/formspp.h"
#include "tests/test_environment.h"
#include "tests/dialogs/robot.h"
#include "tests/viewer/ink_bands.h"
#include "tests/viewer/screenshot.h"
#include "viewer/simulator.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Check_Browser.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using robot::Script;

namespace {

constexpr Fl_Color blue = 216, yellow = 95, red = 88;

// Runs each test once in windows and once without a display.
class Panels : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override
  {
    fl_dialogs_force_headless(!GetParam());
    if (GetParam() && fl_dialogs_headless())
      return test_environment::missing("display", "no display");
  }
  void TearDown() override { fl_dialogs_force_headless(false); }
  bool windowed() const { return GetParam(); }
};

// What an output panel shows: the names in its browser and, for each shown
// row, its colour; checked against the widgets when there are some.
struct Shown {
  std::vector<std::string> names;
  std::vector<Fl_Color> colours;
  bool operator==(const Shown& o) const { return names == o.names && colours == o.colours; }
};

std::ostream& operator<<(std::ostream& out, const Shown& s)
{
  for (std::size_t i = 0; i < s.names.size(); ++i)
    out << s.names[i] << ':' << (i < s.colours.size() ? s.colours[i] : 0u) << ' ';
  return out;
}

Shown shown(const OFD_simulator_output_base& panel)
{
  Shown s;
  s.names = panel.shown_names();
  for (int k = 0; panel.row_shown(k); ++k)
    s.colours.push_back(panel.row_colour(k));
  if (panel.browser) {
    // A line may begin with the browser's end-of-codes mark, which is not
    // shown.
    const std::string mark = {panel.browser->format_char(), '.'};
    std::vector<std::string> in_browser;
    for (int i = 1; i <= panel.browser->size(); ++i) {
      const std::string line = panel.browser->text(i);
      in_browser.push_back(line.compare(0, 2, mark) == 0 ? line.substr(2) : line);
    }
    EXPECT_EQ(in_browser, s.names);
    for (std::size_t k = 0; k < panel.row_boxes.size(); ++k) {
      EXPECT_EQ(panel.row_boxes[k]->visible() != 0, panel.row_shown(static_cast<int>(k))) << k;
      if (panel.row_shown(static_cast<int>(k))) {
        EXPECT_EQ(panel.row_boxes[k]->color(), s.colours[k]) << k;
      }
    }
  }
  return s;
}

constexpr int three_rows = 85 + 3 * 16;


}  // namespace

INSTANTIATE_TEST_SUITE_P(WindowedAndHeadless, Panels, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "windowed" : "headless";
                         });

TEST_P(Panels, OutputPanelPagesAndColours)
{
  std::string title = "Outputs";
  OFD_simulator_output panel(three_rows, title.c_str());
  title = "changed";  // the panel keeps its own copy
  EXPECT_EQ(panel.rows(), 3);
  for (const char* name : {"a", "b", "c"})
    panel.add(name);
  EXPECT_EQ(shown(panel), (Shown{{"a", "b", "c"}, {red, red, red}}));  // new signals are red
  panel.add("d");
  EXPECT_EQ(panel.page(), 1);
  EXPECT_EQ(shown(panel), (Shown{{"d"}, {red}}));
  int values[] = {1, 0, 7, 2};
  panel.eval(values);
  EXPECT_EQ(shown(panel), (Shown{{"d"}, {red}}));
  panel.previous_page();
  EXPECT_EQ(shown(panel), (Shown{{"a", "b", "c"}, {blue, yellow, red}}));  // 7 is red like 2
  panel.previous_page();
  EXPECT_EQ(panel.page(), 0);
  panel.next_page();
  panel.next_page();  // the last page: stays
  EXPECT_EQ(panel.page(), 1);
  values[3] = 1;
  panel.eval(values);
  EXPECT_EQ(shown(panel), (Shown{{"d"}, {blue}}));
  if (windowed()) {
    EXPECT_EQ(std::string(panel.window->label()), "Outputs");
    EXPECT_EQ(panel.window->w(), 240);
    EXPECT_EQ(panel.browser->y(), 30);
    // The page buttons work through their callbacks.
    panel.my_moins_button()->do_callback();
    EXPECT_EQ(panel.page(), 0);
    screenshot(panel.window, "output_panel");
    panel.my_plus_button()->do_callback();
    EXPECT_EQ(panel.page(), 1);
  }
}

// Heights that give no row, or more rows than the boxes once held, page
// like any other: at least one row, and a box for every row shown.
TEST_P(Panels, OutputPanelOfAnyHeight)
{
  for (int h : {0, 70, 100, 101}) {
    OFD_simulator_output panel(h, "low");
    EXPECT_EQ(panel.rows(), 1) << h;
    panel.add("x");
    panel.add("y");
    EXPECT_EQ(panel.page(), 1) << h;
    EXPECT_EQ(shown(panel), (Shown{{"y"}, {red}})) << h;
  }
  const int rows = 32769;
  Fl_Window parent(300, 300);
  OFD_simulator_output panel(&parent, 10, 85 + 16 * rows, "tall");
  parent.end();
  EXPECT_EQ(panel.rows(), rows);
  for (int i = 0; i <= rows; ++i)
    panel.add("s" + std::to_string(i));
  EXPECT_EQ(panel.page(), 1);
  EXPECT_EQ(shown(panel).names, std::vector<std::string>{"s32769"});
  panel.previous_page();
  EXPECT_EQ(panel.shown_names().size(), static_cast<std::size_t>(rows));
  EXPECT_TRUE(panel.row_shown(rows - 1));
  if (windowed()) {
    EXPECT_EQ(panel.row_boxes.size(), static_cast<std::size_t>(rows));
  }
}

TEST_P(Panels, BddOutputPanelColoursFromTheState)
{
  bddpp_manager manager;
  const bdd x = manager.New_var_last("x"), y = manager.New_var_last("y"), z = manager.New_var_last("z");
  bddpp_manager other;
  const bdd foreign = other.New_var_last("x");
  {
    OFD_bdd_simulator_output panel(&manager, three_rows, "state");
    panel.add(x);
    panel.add(y);
    ::testing::internal::CaptureStderr();
    panel.add(manager.Bdd_one());
    panel.add(manager.Bdd_zero());
    panel.add(foreign);
    panel.add(bdd());
    const std::string refused = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(refused, std::string(4, '\0').replace(0, 4, "") +
                           "OFD_bdd_simulator_output::add(): not a variable of the panel's manager, ignored\n"
                           "OFD_bdd_simulator_output::add(): not a variable of the panel's manager, ignored\n"
                           "OFD_bdd_simulator_output::add(): not a variable of the panel's manager, ignored\n"
                           "OFD_bdd_simulator_output::add(): not a variable of the panel's manager, ignored\n");
    panel.add(z);
    EXPECT_EQ(panel.count(), 3);
    EXPECT_EQ(panel.positions, (std::list<long>{0, 1, 2}));
    const Fl_Color untouched = panel.row_colour(0);
    EXPECT_EQ(shown(panel), (Shown{{"x", "y", "z"}, {untouched, untouched, untouched}}));
    panel.bdds_eval(manager.Bdd_and(x, manager.Bdd_not(y)));
    EXPECT_EQ(shown(panel), (Shown{{"x", "y", "z"}, {blue, yellow, red}}));
    EXPECT_EQ(panel.bdd_true(x), 1);
    EXPECT_EQ(panel.bdd_true(y), 0);
    EXPECT_EQ(panel.bdd_true(z), 1);
    panel.bdds_eval(manager.Bdd_one());
    EXPECT_EQ(shown(panel), (Shown{{"x", "y", "z"}, {red, red, red}}));
    panel.bdds_eval(x);
    panel.bdds_eval(manager.Bdd_zero());
    EXPECT_EQ(shown(panel), (Shown{{"x", "y", "z"}, {red, red, red}}));
  }
  {
    // One row per page: paging keeps the box colour until the next state.
    OFD_bdd_simulator_output panel(&manager, 101, "paged");
    panel.add(x);
    panel.add(y);
    panel.previous_page();
    panel.bdds_eval(x);
    EXPECT_EQ(shown(panel), (Shown{{"x"}, {blue}}));
    panel.next_page();
    EXPECT_EQ(shown(panel), (Shown{{"y"}, {blue}}));
    panel.bdds_eval(x);
    EXPECT_EQ(shown(panel), (Shown{{"y"}, {red}}));
  }
}

TEST_P(Panels, OutputPanelsInAParentWindow)
{
  bddpp_manager manager;
  const bdd v = manager.New_var_last("v");
  Fl_Window parent(600, 300, "simulation");
  OFD_simulator_output plain(&parent, 0, 300, "plain");
  OFD_bdd_simulator_output symbolic(&parent, &manager, 300, 300, "symbolic");
  parent.end();
  plain.add("p");
  symbolic.add(v);
  EXPECT_EQ(shown(plain).names, std::vector<std::string>{"p"});
  EXPECT_EQ(shown(symbolic).names, std::vector<std::string>{"v"});
  if (windowed()) {
    EXPECT_EQ(plain.window, &parent);
    EXPECT_EQ(symbolic.browser->x(), 320);
    EXPECT_EQ(symbolic.my_plus_button()->x(), 450);
    EXPECT_TRUE(robot::shows(&parent, "symbolic"));
    parent.show();
    screenshot(&parent, "output_panels_in_parent");
  }
}

TEST_P(Panels, InputPanelsWithoutAnAnswerReadAsQuit)
{
  bddpp_manager manager;
  const bdd a = manager.New_var_last("a");
  OFD_simulator_input plain(200);
  plain.add("a");
  OFD_bdd_simulator_input symbolic(&manager, 200);
  symbolic.add(a);
  // Closed through the window manager (or never shown, without a display):
  // no answer can ever come, so the panels read as "QUIT" instead of
  // waiting forever.
  if (plain.window) {
    plain.window->hide();
    symbolic.window->hide();
  }
  int init = 5, quit = 5, values[1] = {9};
  plain.check(&init, &quit, values);
  EXPECT_EQ(quit, 1);
  EXPECT_EQ(init, 5);
  EXPECT_EQ(values[0], 9);
  quit = 5;
  plain.eval(&quit, values);
  EXPECT_EQ(quit, 1);
  quit = 5;
  EXPECT_EQ(symbolic.check(&init, &quit), bdd());
  EXPECT_EQ(quit, 1);
  EXPECT_EQ(plain.names, std::list<std::string>{"a"});
  EXPECT_EQ(symbolic.variables, std::list<long>{0});
}

class InputPanels : public ::testing::Test {
 protected:
  void SetUp() override
  {
    fl_dialogs_force_headless(false);
    if (fl_dialogs_headless())
      return test_environment::missing("display", "no display");
  }
};

namespace {

Script::Action press_when_shown(OFD_simulator_input_base& panel, Fl_Widget* OFD_simulator_input_base::*button,
                                std::function<void()> before = [] {})
{
  return [&panel, button, before] {
    if (!panel.window->shown())
      return false;
    before();
    robot::press(static_cast<Fl_Button*>(panel.*button));
    return true;
  };
}

std::vector<int> marks(Fl_Check_Browser* list)
{
  std::vector<int> m;
  for (int i = 1; i <= list->nitems(); ++i)
    m.push_back(list->checked(i));
  return m;
}

}  // namespace

TEST_F(InputPanels, GoInitAndQuit)
{
  OFD_simulator_input panel(300);
  for (const char* name : {"a", "b", "c"})
    panel.add(name);
  EXPECT_EQ(panel.signals->nitems(), 3);
  EXPECT_EQ(panel.window->w(), 400);
  EXPECT_EQ(panel.go_button->y(), 270);
  EXPECT_EQ(std::string(panel.window->label()), "Inputs Pannel");
  int init = 5, quit = 5, values[3] = {9, 9, 9};
  {
    Script script({press_when_shown(panel, &OFD_simulator_input_base::go_button, [&] {
      panel.signals->checked(1, 1);
      panel.signals->checked(2, 1);
      panel.sticky->checked(2, 1);
      screenshot(panel.window, "input_panel");
    })});
    panel.check(&init, &quit, values);
    EXPECT_FALSE(script.timed_out());
  }
  EXPECT_EQ(quit, 0);
  EXPECT_EQ(init, 0);
  EXPECT_EQ(std::vector<int>(values, values + 3), (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(marks(panel.signals), (std::vector<int>{0, 1, 0}));  // the sticky one stays
  {
    Script script({press_when_shown(panel, &OFD_simulator_input_base::init_button)});
    panel.check(&init, &quit, values);
    EXPECT_FALSE(script.timed_out());
  }
  EXPECT_EQ(init, 1);
  EXPECT_EQ(quit, 0);
  EXPECT_EQ(marks(panel.signals), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(marks(panel.sticky), (std::vector<int>{0, 1, 0}));
  // eval shows a given vector.
  int shown_values[3] = {1, 0, 1};
  panel.eval(&quit, shown_values);
  EXPECT_EQ(quit, 0);
  EXPECT_EQ(marks(panel.signals), (std::vector<int>{1, 0, 1}));
  {
    init = 5;
    Script script({press_when_shown(panel, &OFD_simulator_input_base::quit_button)});
    panel.check(&init, &quit, values);
    EXPECT_FALSE(script.timed_out());
  }
  // "QUIT" leaves the init flag alone, but the passes that read no button
  // before it have set both flags to 0.
  EXPECT_EQ(quit, 1);
  EXPECT_EQ(init, 0);
}

TEST_F(InputPanels, ClosingTheWindowEndsAWaitingCheck)
{
  OFD_simulator_input panel(200);
  panel.add("a");
  Script script({[&] {
    if (!panel.window->shown())
      return false;
    panel.window->do_callback();  // the window manager's close box
    return true;
  }});
  int init = 5, quit = 5, values[1] = {9};
  panel.check(&init, &quit, values);
  EXPECT_FALSE(script.timed_out());
  EXPECT_EQ(quit, 1);
}

TEST_F(InputPanels, BddPanelGivesTheMinterm)
{
  bddpp_manager manager;
  const bdd a = manager.New_var_last("a"), b = manager.New_var_last("b");
  OFD_bdd_simulator_input panel(&manager, 200);
  panel.add(a);
  ::testing::internal::CaptureStderr();
  panel.add(manager.Bdd_one());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "OFD_bdd_simulator_input::add(): not a variable of the panel's manager, ignored\n");
  panel.add(b);
  EXPECT_EQ(panel.count, 2);
  EXPECT_EQ(panel.signals->nitems(), 2);
  EXPECT_EQ(std::string(panel.signals->text(2)), "b");

  // One poll without a button: the null handle, both flags 0.
  int init = 5, quit = 5;
  EXPECT_EQ(panel.check(&init, &quit), bdd());
  EXPECT_EQ(init, 0);
  EXPECT_EQ(quit, 0);

  Script script({press_when_shown(panel, &OFD_simulator_input_base::go_button,
                                  [&] { panel.signals->checked(1, 1); })});
  bdd result;
  // The caller's loop: the panel polls once per call and never waits.
  for (int polls = 0; polls < 5000 && result == bdd() && !quit; ++polls) {
    Fl::wait(0.005);
    result = panel.check(&init, &quit);
  }
  EXPECT_FALSE(script.timed_out());
  EXPECT_EQ(result, manager.Bdd_and(a, manager.Bdd_not(b)));
  EXPECT_EQ(marks(panel.signals), (std::vector<int>{0, 0}));

  // Without inputs "GO" gives the constant true.
  OFD_bdd_simulator_input empty(&manager, 200);
  Script go({press_when_shown(empty, &OFD_simulator_input_base::go_button)});
  result = bdd();
  quit = 0;
  for (int polls = 0; polls < 5000 && result == bdd() && !quit; ++polls) {
    Fl::wait(0.005);
    result = empty.check(&init, &quit);
  }
  EXPECT_EQ(result, manager.Bdd_one());
}

class OutputPanelWidgets : public ::testing::Test {
 protected:
  void SetUp() override
  {
    fl_dialogs_force_headless(false);
    if (fl_dialogs_headless())
      return test_environment::missing("display", "no display");
  }
};

// A panel built into a parent window leaves its widgets there when it goes;
// its page buttons must not reach the panel any more.
TEST_F(OutputPanelWidgets, PageButtonsOutliveAPanelInAParentWindow)
{
  bddpp_manager manager;
  const bdd v = manager.New_var_last("v");
  Fl_Window parent(600, 300);
  std::vector<Fl_Widget*> buttons;
  {
    OFD_simulator_output plain(&parent, 0, 300, "plain");
    OFD_bdd_simulator_output symbolic(&parent, &manager, 300, 300, "symbolic");
    parent.end();
    plain.add("p");
    symbolic.add(v);
    buttons = {plain.my_plus_button(), plain.my_moins_button(), symbolic.my_plus_button(),
               symbolic.my_moins_button()};
  }
  for (Fl_Widget* button : buttons)
    button->do_callback();
  EXPECT_FALSE(parent.shown());
}

// Box k stands beside line k of the browser on every row of a tall panel:
// a click at the height of box k's middle, in the browser, lands on line k.
TEST_F(OutputPanelWidgets, EveryRowBoxStandsBesideItsLine)
{
  const int rows = 40;
  OFD_simulator_output panel(85 + 16 * rows, "tall");
  for (int i = 0; i < rows; ++i)
    panel.add("signal " + std::to_string(i));
  ASSERT_EQ(panel.rows(), rows);
  ASSERT_TRUE(robot::drawn_within(panel.window, 10));
  panel.browser->type(FL_HOLD_BROWSER);  // so that a click selects the line under it
  for (int k = 0; k < rows; ++k) {
    const Fl_Box* box = panel.row_boxes[static_cast<std::size_t>(k)];
    const int middle = box->y() + box->h() / 2;
    EXPECT_LT(box->y() + box->h(), panel.browser->y() + panel.browser->h()) << k;
    robot::click(panel.window, panel.browser->x() + 40, middle);
    EXPECT_EQ(panel.browser->value(), k + 1) << k;
  }
}

// On screen after eval: the colour beside a row's name is that row's.
TEST_F(OutputPanelWidgets, TheColourBesideANameIsItsOwn)
{
  const int rows = 20;
  OFD_simulator_output panel(85 + 16 * rows, "colours");
  std::vector<int> values(rows, 0);
  for (int i = 0; i < rows; ++i)
    panel.add("s" + std::to_string(i));
  values[12] = 1;
  panel.eval(values.data());
  const int x = panel.browser->x() + 3, y = panel.browser->y() + 3;
  const int w = 100, h = panel.browser->h() - 6;  // the names, short of any scroll bar
  ASSERT_TRUE(robot::drawn_within(panel.window, 10));
  panel.window->make_current();
  std::vector<uchar> names, boxes;
  uchar* rgb = fl_read_image(nullptr, x, y, w, h);
  ASSERT_NE(rgb, nullptr);
  names.assign(rgb, rgb + w * h * 3);
  delete[] rgb;
  rgb = fl_read_image(nullptr, 0, y, 20, h);  // the column of the boxes
  ASSERT_NE(rgb, nullptr);
  boxes.assign(rgb, rgb + 20 * h * 3);
  delete[] rgb;
  screenshot(panel.window, "output_panel_colours");

  // The names' text, one band of dark rows per line.
  const std::vector<Band> bands = ink_bands(names, w, h);
  ASSERT_EQ(bands.size(), static_cast<std::size_t>(rows));
  auto beside = [&](int line) {
    const Band& band = bands[static_cast<std::size_t>(line)];
    const int row = (band.top + band.bottom) / 2;
    const std::size_t at = static_cast<std::size_t>((row * 20 + 12) * 3);
    return std::vector<int>{boxes[at], boxes[at + 1], boxes[at + 2]};
  };
  uchar r, g, b;
  Fl::get_color(blue, r, g, b);
  const std::vector<int> blue_rgb = {r, g, b};
  Fl::get_color(yellow, r, g, b);
  const std::vector<int> yellow_rgb = {r, g, b};
  EXPECT_EQ(beside(12), blue_rgb);
  for (int line : {0, 11, 13, 19})
    EXPECT_EQ(beside(line), yellow_rgb) << line;
}

// A name that begins like the browser's codes ("@B88" a red background,
// "@C7" a colour) is shown as the characters it is made of, in both output
// panels: no line painted red, and ink as wide as the whole name.
TEST_F(OutputPanelWidgets, NamesBeginningWithAnAtSignAreShownLiterally)
{
  const std::string name = "@B88@C7x";
  bddpp_manager manager;
  const bdd variable = manager.New_var_last(name);
  OFD_simulator_output plain(three_rows, "plain");
  plain.add(name);
  OFD_bdd_simulator_output symbolic(&manager, three_rows, "symbolic");
  symbolic.add(variable);
  uchar r, g, b;
  Fl::get_color(red, r, g, b);
  for (OFD_simulator_output_base* panel : {static_cast<OFD_simulator_output_base*>(&plain),
                                           static_cast<OFD_simulator_output_base*>(&symbolic)}) {
    const std::string which = panel->window->label();
    EXPECT_EQ(shown(*panel).names, std::vector<std::string>{name}) << which;
    // The browser's inside, short of its frame and of any scroll bar.
    const int x = panel->browser->x() + 3, y = panel->browser->y() + 3;
    const int w = 150, h = panel->browser->h() - 6;
    ASSERT_TRUE(robot::drawn_within(panel->window, 10)) << which;
    panel->window->make_current();
    uchar* rgb = fl_read_image(nullptr, x, y, w, h);
    ASSERT_NE(rgb, nullptr) << which;
    const std::vector<uchar> seen(rgb, rgb + w * h * 3);
    delete[] rgb;
    screenshot(panel->window, "output_panel_at_sign_" + which);
    int red_pixels = 0;
    for (std::size_t at = 0; at < seen.size(); at += 3)
      red_pixels += seen[at] == r && seen[at + 1] == g && seen[at + 2] == b;
    EXPECT_EQ(red_pixels, 0) << which;
    const std::vector<Band> bands = ink_bands(seen, w, h);
    ASSERT_EQ(bands.size(), 1u) << which;
    fl_font(panel->browser->textfont(), panel->browser->textsize());
    EXPECT_NEAR(bands[0].right - bands[0].left + 1, fl_width(name.c_str()), fl_width('m')) << which;
  }
}

namespace {

bool covers(const Fl_Window* a, const Fl_Window* b)
{
  return a->x() < b->x() + b->w() && b->x() < a->x() + a->w() && a->y() < b->y() + b->h() &&
         b->y() < a->y() + a->h();
}

}  // namespace

// An input panel and two output panels in their own windows, shown in every
// order: none covers another, and each answers the user's clicks while the
// others are open ("-" and "+" of both output panels, then "GO", then
// "QUIT" of the input panel).
TEST_F(InputPanels, PanelsSideBySideAllAnswer)
{
  int order[] = {0, 1, 2};  // 0 the input panel, 1 and 2 the output panels
  do {
    const std::string shown_as = std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]);
    std::unique_ptr<OFD_simulator_input> input;
    std::unique_ptr<OFD_simulator_output> outputs[2];
    for (int which : order) {
      if (which == 0) {
        input = std::make_unique<OFD_simulator_input>(300);
        input->add("a");
      } else {
        auto& output = outputs[which - 1];
        output = std::make_unique<OFD_simulator_output>(three_rows, which == 1 ? "first" : "second");
        for (const char* name : {"p", "q", "r", "s"})
          output->add(name);  // the fourth moves it to page 1
      }
    }
    const std::vector<Fl_Window*> windows = {input->window, outputs[0]->window, outputs[1]->window};
    int sx, sy, sw, sh;
    Fl::screen_work_area(sx, sy, sw, sh, windows[0]->x(), windows[0]->y());
    for (std::size_t i = 0; i < windows.size(); ++i) {
      EXPECT_GE(windows[i]->x(), sx) << shown_as;
      EXPECT_GE(windows[i]->y(), sy) << shown_as;
      EXPECT_LE(windows[i]->x() + windows[i]->w(), sx + sw) << shown_as;
      EXPECT_LE(windows[i]->y() + windows[i]->h(), sy + sh) << shown_as;
      for (std::size_t j = 0; j < i; ++j)
        EXPECT_FALSE(covers(windows[i], windows[j])) << shown_as << " " << i << " over " << j;
    }

    std::vector<int> pages;
    auto page_click = [&](OFD_simulator_output& output, Fl_Widget* button) {
      return [&pages, &output, button] {
        robot::click(button);
        pages.push_back(output.page());
        return true;
      };
    };
    int init = 5, quit = 5, values[1] = {9};
    {
      Script script({
          page_click(*outputs[0], outputs[0]->my_moins_button()),
          page_click(*outputs[1], outputs[1]->my_moins_button()),
          page_click(*outputs[0], outputs[0]->my_plus_button()),
          page_click(*outputs[1], outputs[1]->my_plus_button()),
          [&] {
            input->signals->checked(1, 1);
            robot::click(input->go_button);
            return true;
          },
      });
      input->check(&init, &quit, values);
      EXPECT_FALSE(script.timed_out()) << shown_as;
    }
    EXPECT_EQ(pages, (std::vector<int>{0, 0, 1, 1})) << shown_as;
    EXPECT_EQ(quit, 0) << shown_as;
    EXPECT_EQ(values[0], 1) << shown_as;
    {
      Script script({[&] {
        robot::click(input->quit_button);
        return true;
      }});
      input->check(&init, &quit, values);
      EXPECT_FALSE(script.timed_out()) << shown_as;
    }
    EXPECT_EQ(quit, 1) << shown_as;
  } while (std::next_permutation(std::begin(order), std::end(order)));
}
