// The viewer window under a virtual X server, driven as a user would.
#include "dialogs/formspp.h"
#include "tests/test_environment.h"
#include "tests/consumer_tools.h"
#include "tests/dialogs/robot.h"
#include "tests/viewer/ink_bands.h"
#include "tests/viewer/screenshot.h"
#include "viewer/afficheur.h"

#include <FL/Fl_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/fl_draw.H>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <list>
#include <string>
#include <vector>

using robot::Script;

namespace {

class ViewerWindow : public ::testing::Test {
 protected:
  void SetUp() override
  {
    fl_dialogs_force_headless(false);
    if (fl_dialogs_headless())
      return test_environment::missing("display", "no display");
  }
};

std::vector<std::string> document()
{
  std::vector<std::string> lines = {"#C 6 T8 ", "#T", "name# value"};
  for (int i = 0; i < 80; ++i)
    lines.push_back("r" + std::to_string(i) + "# v" + std::to_string(i));
  return lines;
}

// What the window shows at a moment.
struct Seen {
  std::vector<std::string> lines;
  std::string label, input, title;
  bool parent_active = true;
  bool shown = false;
  bool operator==(const Seen& o) const { return lines == o.lines && label == o.label && input == o.input; }
};

Seen look(OFD_afficheur& v, Fl_Window* parent)
{
  Seen s;
  for (int i = 1; i <= v.browser->size(); ++i)
    s.lines.push_back(v.browser->text(i));
  s.label = v.page_label->label() ? v.page_label->label() : "";
  s.input = v.page_input->value();
  s.title = v.title->label() ? v.title->label() : "";
  s.parent_active = parent ? parent->active() != 0 : true;
  s.shown = v.window->shown() != 0;
  return s;
}

// Waits until the viewer is up, looks at it, then acts.
Script::Action when_up(OFD_afficheur& v, std::function<void()> act)
{
  return [&v, act] {
    if (!v.window->shown())
      return false;
    act();
    return true;
  };
}

}  // namespace

TEST_F(ViewerWindow, PagingGoButtonAndCancel)
{
  std::vector<std::string> lines = document();
  Fl_Window parent(200, 100, "parent");
  parent.end();
  parent.show();
  OFD_afficheur viewer(&parent, 1);
  std::vector<Seen> seen;
  auto record = [&] { seen.push_back(look(viewer, &parent)); };
  auto type_and_go = [&](const char* text) {
    return when_up(viewer, [&viewer, &record, text] {
      record();
      viewer.page_input->value(text);
      robot::press(static_cast<Fl_Button*>(viewer.go_button));
    });
  };
  Script script({
      when_up(viewer,
              [&] {
                record();
                screenshot(viewer.window, "viewer_page1");
                robot::press(robot::button(viewer.window, "next page"));
              }),
      when_up(viewer, [&] { record(); robot::press(robot::button(viewer.window, "next page")); }),
      when_up(viewer, [&] { record(); robot::press(robot::button(viewer.window, "previous page")); }),
      when_up(viewer, [&] { record(); robot::press(robot::button(viewer.window, "previous page")); }),
      type_and_go("2"),
      type_and_go("0"),
      type_and_go(""),
      type_and_go("1"),
      when_up(viewer, [&] { record(); robot::press(robot::button(viewer.window, "CANCEL")); }),
  });
  viewer.activation(lines.data(), static_cast<int>(lines.size()), "Results of run 7", "");
  EXPECT_FALSE(script.timed_out());
  EXPECT_TRUE(script.finished());
  EXPECT_TRUE(parent.active());
  EXPECT_FALSE(viewer.window->shown());
  ASSERT_EQ(seen.size(), 9u);

  const Seen& first = seen[0];
  EXPECT_FALSE(first.parent_active);
  EXPECT_EQ(first.title, "Results of run 7");
  EXPECT_EQ(first.label, "page 1 / 2    ");
  EXPECT_EQ(first.input, "1");
  ASSERT_EQ(first.lines.size(), 78u);
  EXPECT_EQ(first.lines[2], "@f@S14 name   value");
  EXPECT_EQ(first.lines, viewer.browser_lines());  // the state kept beside the browser
  const Seen& second = seen[1];
  EXPECT_EQ(second.label, "page 2 / 2    ");
  EXPECT_EQ(second.input, "2");
  EXPECT_EQ(second.lines.front(), "@f@S14 r75    v75");
  EXPECT_EQ(second.lines.size(), 5u);
  EXPECT_EQ(seen[2], second);  // next page on the last page: nothing
  EXPECT_EQ(seen[3], first);
  EXPECT_EQ(seen[4], first);   // previous page on page 0: nothing
  EXPECT_EQ(seen[5], second);  // "2", go
  seen[5].input = "0";
  EXPECT_EQ(seen[6], seen[5]);  // "0", go: nothing (the field keeps what was typed)
  seen[6].input = "";
  EXPECT_EQ(seen[7], seen[6]);  // "", go: nothing
  EXPECT_EQ(seen[8], first);    // "1", go
}

TEST_F(ViewerWindow, FrenchLabelsAndClosingThroughTheWindowManager)
{
  std::list<std::string> lines = {"#C 3 ", "abc"};
  OFD_afficheur viewer(nullptr, 0);
  std::vector<std::string> labels;
  Script script({when_up(viewer, [&] {
    labels = robot::button_labels(viewer.window);
    viewer.window->do_callback();  // what the window manager's close box does
  })});
  viewer.activation(lines, std::string(100, 'T'), "");
  EXPECT_FALSE(script.timed_out());
  EXPECT_FALSE(viewer.window->shown());
  EXPECT_EQ(labels, (std::vector<std::string>{"page suivante", "page precedente", "ANNULER", "fichier pdf",
                                              "fichier texte", ""}));
  EXPECT_EQ(std::string(viewer.title->label()), std::string(81, 'T'));
  EXPECT_EQ(viewer.window->w(), 920);
  EXPECT_EQ(viewer.window->h(), 700);
  EXPECT_EQ(viewer.title->y(), 20);  // the title above the browser, the buttons below
  EXPECT_EQ(viewer.browser->y(), 50);
  EXPECT_EQ(viewer.cancel_button->y(), 630);

  // The window is built once and serves the next activation too.
  Script again({when_up(viewer, [&] { robot::press(robot::button(viewer.window, "ANNULER")); })});
  viewer.activation(lines, "again", "");
  EXPECT_FALSE(again.timed_out());
  EXPECT_EQ(std::string(viewer.title->label()), "again");
}

TEST_F(ViewerWindow, ExportButtonsWriteFilesAndTellTheUser)
{
  consumer::Scratch dir;
  const std::filesystem::path old_dir = std::filesystem::current_path();
  std::filesystem::current_path(dir.dir());
  std::vector<std::string> lines = document();
  OFD_afficheur viewer(nullptr, 1);
  bool told_pdf = false, told_text = false;
  auto close_message = [](bool* told, const char* text) {
    return [=] {
      Fl_Window* w = robot::window_with("Close");
      if (!w)
        return false;
      *told = robot::shows(w, text);
      robot::press(robot::button(w, "Close"));
      return true;
    };
  };
  Script script({
      when_up(viewer, [&] { robot::press(robot::button(viewer.window, "pdf file")); }),
      close_message(&told_pdf, "generation of tmp.pdf file"),
      when_up(viewer, [&] { robot::press(robot::button(viewer.window, "text file")); }),
      close_message(&told_text, "generation of tmp.txt file"),
      when_up(viewer, [&] { robot::press(robot::button(viewer.window, "CANCEL")); }),
  });
  viewer.activation(lines.data(), static_cast<int>(lines.size()), "exports", "");
  std::filesystem::current_path(old_dir);
  EXPECT_FALSE(script.timed_out());
  EXPECT_TRUE(told_pdf);
  EXPECT_TRUE(told_text);
  EXPECT_EQ(dir.read("tmp.pdf").substr(0, 9), "%PDF-1.4\n");
  EXPECT_EQ(dir.read("tmp.txt").substr(0, 56), std::string(55, '-') + "\n");
}

// A row of 154 characters is 161 with the display prefix: its last
// character is the one skipped, and the next piece begins with what would
// be browser codes ("@B88" a red background, "@C7" a colour). The piece
// must show them as text, in the fixed-pitch font of the first piece.
TEST_F(ViewerWindow, WrappedPiecesShowAtSignsLiterallyInFixedPitch)
{
  const std::string tail = "@B88@C7sum = a@b";
  std::vector<std::string> lines = {"#C 300 ", std::string(154, 'x') + tail};
  OFD_afficheur viewer(nullptr, 1);
  // The top of the browser's inside, where its three lines are.
  const int x = viewer.browser->x() + 4, y = viewer.browser->y() + 4;
  const int w = viewer.browser->w() - 8, h = 100;
  std::vector<uchar> seen;
  Script script({[&] {
    if (!viewer.window->shown() || viewer.window->damage())
      return false;  // not drawn yet
    viewer.window->make_current();
    uchar* rgb = fl_read_image(nullptr, x, y, w, h);
    if (rgb)
      seen.assign(rgb, rgb + w * h * 3);
    delete[] rgb;
    screenshot(viewer.window, "viewer_wrapped_line");
    robot::press(robot::button(viewer.window, "CANCEL"));
    return true;
  }});
  viewer.activation(lines.data(), static_cast<int>(lines.size()), "wrapped", "");
  EXPECT_FALSE(script.timed_out());
  ASSERT_EQ(seen.size(), static_cast<std::size_t>(w * h * 3));

  uchar r, g, b;
  Fl::get_color(88, r, g, b);
  int red = 0;
  for (std::size_t at = 0; at < seen.size(); at += 3)
    red += seen[at] == r && seen[at + 1] == g && seen[at + 2] == b;
  EXPECT_EQ(red, 0);  // no line painted red

  // The empty header line shows nothing; then the row's first piece, then
  // the continuation, as wide as its sixteen characters in fixed pitch.
  const std::vector<Band> bands = ink_bands(seen, w, h);
  ASSERT_EQ(bands.size(), 2u);
  fl_font(FL_COURIER, 14);
  const double literal = fl_width(tail.c_str());
  const int width = bands[1].right - bands[1].left + 1;
  EXPECT_NEAR(width, literal, fl_width('m'));
  EXPECT_LT(bands[1].left, 8);  // it begins at the line's start
}
