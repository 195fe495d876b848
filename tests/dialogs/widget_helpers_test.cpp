// Widget text helpers and the waiting window.
#include <gtest/gtest.h>

#include "dialogs/formspp.h"
#include "dialogs/wait_form.h"
#include "dialogs/widget_texts.h"
#include "tests/test_environment.h"
#include "tests/dialogs/x_observer.h"

#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <memory>
#include <string>
#include <vector>

namespace {

// Fixture for tests that need a display: SetUp first clears any forced headless mode left by
// another test, then hands the case to test_environment::missing when fl_dialogs_headless() still
// reports no display.
class WidgetHelpers : public ::testing::Test {
 protected:
  void SetUp() override
  {
    fl_dialogs_force_headless(false);
    if (fl_dialogs_headless())
      return test_environment::missing("display", "no display");
  }
};

// Browser lines are numbered from 1 to size(), so the loop bound is inclusive.
std::vector<std::string> lines_of(Fl_Browser& b)
{
  std::vector<std::string> lines;
  for (int i = 1; i <= b.size(); ++i)
    lines.push_back(b.text(i));
  return lines;
}

}  // namespace

TEST(WidgetLabels, CutToAtMostMaxCharacters)
{
  // Each pair is a maximum and the expected label: 3 keeps "lab", 0 keeps nothing, 6 and 10 keep
  // all six characters of "labels", and -1 keeps the whole label too.
  const std::pair<int, const char*> cases[] = {{3, "lab"}, {0, ""}, {6, "labels"}, {10, "labels"}, {-1, "labels"}};
  for (const auto& c : cases) {
    Fl_Widget* w = nullptr;
    {
      // The group's constructor makes it current, so the new input becomes its child and goes when
      // the group leaves the block.
      Fl_Group group(0, 0, 10, 10);
      std::string label = "labels";
      w = new Fl_Input(0, 0, 5, 5);
      fl_set_object_Slabel(w, label, c.first);
      label = "gone";  // the widget keeps its own copy
      EXPECT_STREQ(w->label(), c.second) << c.first;
      group.end();
    }
  }
}

TEST(WidgetLabels, TextWidgetOwnsItsLabel)
{
  Fl_Group group(0, 0, 100, 100);
  Fl_Widget* text = nullptr;
  {
    std::string label = "caption 100%";
    text = fl_add_Stext(FL_NO_BOX, 1, 2, 30, 40, label);
  }
  group.end();
  EXPECT_STREQ(text->label(), "caption 100%");
  EXPECT_EQ(text->parent(), &group);
  EXPECT_EQ(text->align(), FL_ALIGN_LEFT);
  EXPECT_EQ((std::vector<int>{text->x(), text->y(), text->w(), text->h()}), (std::vector<int>{1, 2, 30, 40}));

  Fl_Input input(0, 0, 10, 10);
  // The source holds five bytes with a NUL as the third; value() read as a C string stops there,
  // giving "12".
  fl_set_Sinput(&input, std::string("12\0ab", 5));
  EXPECT_STREQ(input.value(), "12");
  fl_set_Sinput(&input, "page 3");
  EXPECT_STREQ(input.value(), "page 3");
}

TEST_F(WidgetHelpers, BrowserLines)
{
  Fl_Browser browser(0, 0, 100, 100);
  // The result is 1 when the line was appended and 0 when an identical line is already there;
  // "alph" shows a prefix does not match, and "@b x" shows the format prefix is compared as plain
  // text.
  EXPECT_EQ(fl_add_browser_Sline_if_new(&browser, "alpha"), 1);
  EXPECT_EQ(fl_add_browser_Sline_if_new(&browser, "alpha"), 0);
  EXPECT_EQ(fl_add_browser_Sline_if_new(&browser, "alpha "), 1);  // bytes, no trimming
  EXPECT_EQ(fl_add_browser_Sline_if_new(&browser, "Alpha"), 1);
  EXPECT_EQ(fl_add_browser_Sline_if_new(&browser, "alph"), 1);
  EXPECT_EQ(fl_add_browser_Sline_if_new(&browser, "@b x"), 1);
  EXPECT_EQ(fl_add_browser_Sline_if_new(&browser, "@b x"), 0);
  fl_add_browser_Sline(&browser, "alpha");
  fl_replace_browser_Sline(&browser, 1, "first");
  EXPECT_EQ(lines_of(browser), (std::vector<std::string>{"first", "alpha ", "Alpha", "alph", "@b x", "alpha"}));
}

TEST_F(WidgetHelpers, WaitingWindowShowsItsOwnCopyOfTheMessage)
{
  std::string message = "computing 50%";
  auto wait = std::make_unique<OFD_wait_form>(message);
  // Changing the caller's string after construction must leave the shown message unchanged.
  message = "changed";
  ASSERT_NE(wait->window, nullptr);
  EXPECT_TRUE(wait->window->shown());
  EXPECT_STREQ(wait->window->label(), "travail en cours ...");
  EXPECT_EQ(wait->window->w(), 600);
  EXPECT_EQ(wait->window->h(), 60);
  EXPECT_STREQ(wait->text->label(), "computing 50%");
  EXPECT_EQ(wait->text->y(), 10);
  Fl_Window* window = wait->window;
  // After reset the window must be gone from the toolkit's list even though it was hidden
  // beforehand.
  window->hide();  // already hidden: the destructor copes
  wait.reset();
  for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w))
    EXPECT_NE(w, window);
}

// The caller computes after the constructor returns and polls nothing: what
// the window shows then is what the server already has, read through a
// connection of its own.
TEST_F(WidgetHelpers, WaitingWindowIsDrawnWhenBuiltAndGoesWhenDestroyed)
{
  // A separate connection, so the pixels read are those the server holds, not those still queued
  // by the program.
  XObserver screen;
  ASSERT_TRUE(screen.open());
  auto wait = std::make_unique<OFD_wait_form>("computing the reachable states");
  const Window xid = fl_xid(wait->window);
  const std::vector<int> seen = screen.image(xid, 600, 60);
  ASSERT_EQ(seen.size(), 600u * 60u * 3u);
  auto rgb = [&seen](int x, int y) {
    // Three channels per pixel, row after row: (300, 5) starts at (5 * 600 + 300) * 3 = 9900.
    const std::size_t at = static_cast<std::size_t>((y * 600 + x) * 3);
    return std::vector<int>{seen[at], seen[at + 1], seen[at + 2]};
  };
  uchar r, g, b;
  Fl::get_color(FL_BACKGROUND_COLOR, r, g, b);
  const std::vector<int> face = {r, g, b};
  EXPECT_EQ(rgb(300, 5), face);  // the raised box, around the message
  EXPECT_EQ(rgb(20, 30), face);
  EXPECT_EQ(rgb(580, 55), face);
  // The message: dark text in the middle of the window, none at its ends.
  int ink = 0, ink_outside = 0;
  for (int y = 10; y < 50; ++y)
    for (int x = 10; x < 590; ++x) {
      const std::vector<int> p = rgb(x, y);
      // A pixel counts as ink when its channels sum below 288, a mean under 96; ink is expected
      // only for x between 150 and 450.
      if (p[0] + p[1] + p[2] < 3 * 96)
        ++(x > 150 && x < 450 ? ink : ink_outside);
    }
  EXPECT_GT(ink, 50);
  EXPECT_EQ(ink_outside, 0);

  wait.reset();
  EXPECT_TRUE(screen.gone_within(xid, std::chrono::seconds(5)));
}

TEST(WaitingWindowWithoutDisplay, WritesTheMessage)
{
  // Forced headless, the constructor builds no window and writes the message with a newline to the
  // standard error stream.
  fl_dialogs_force_headless(true);
  ::testing::internal::CaptureStderr();
  {
    OFD_wait_form wait("long work");
    EXPECT_EQ(wait.window, nullptr);
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "long work\n");
  // Restores the setting so later tests in the same process look for a display again.
  fl_dialogs_force_headless(false);
}
