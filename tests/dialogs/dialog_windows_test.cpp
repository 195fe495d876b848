// The dialogs in real windows (the suite runs under a virtual X server).
#include "dialogs/formspp.h"
#include "tests/test_environment.h"
#include "tests/dialogs/robot.h"

#include <FL/Fl_Multi_Browser.H>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

using robot::Script;

namespace {

class DialogWindows : public ::testing::Test {
protected:
  void SetUp() override
  {
    fl_dialogs_force_headless(false);
    if (fl_dialogs_headless())
      return test_environment::missing("display", "no display");
  }
};

// Waits for the dialog that has the given button, lets the look see or change
// it, then presses the button.
Script::Action then_press(const char* label, std::function<void(Fl_Window*)> look)
{
  return [=] {
    Fl_Window* w = robot::window_with(label);
    if (!w)
      return false;
    look(w);
    robot::press(robot::button(w, label));
    return true;
  };
}

Script::Action press(const char* label)
{
  return then_press(label, [](Fl_Window*) {});
}

// Types the text into the field of the dialog that has the given button,
// after checking what the field shows at first, then presses the button.
Script::Action type_and_press(std::string* shown_first, const std::string& text, const char* label)
{
  return then_press(label, [=](Fl_Window* w) {
    Fl_Input_* input = robot::field(w);
    if (shown_first)
      *shown_first = input ? input->value() : "<no field>";
    if (input)
      input->value(text.c_str());
  });
}

// Notes whether the dialog that has the given button shows the text exactly,
// then presses the button.
Script::Action check_text_and_press(bool* shown, const std::string& text, const char* label)
{
  return then_press(label, [=](Fl_Window* w) { *shown = robot::shows(w, text); });
}

std::string read_file(const std::string& name)
{
  std::ifstream in(name, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

}  // namespace

// A script that ran out of patience ends the dialogs shown after that too,
// so that a test whose action came too late fails instead of hanging.
TEST_F(DialogWindows, ScriptOutOfPatienceEndsLaterDialogsToo)
{
  Script script({[] { return false; }}, 5);
  fl_show_Smessages("first");
  EXPECT_TRUE(script.timed_out());
  fl_show_Smessages("second");
  fl_show_Sbigmessages("third", 20);
}

TEST_F(DialogWindows, MessageAndAlertShowPercentTextLiterally)
{
  const std::string text = "disk 50%s full %d";
  for (void (*show)(const std::string&) : {&fl_show_Smessages, &fl_show_Salert}) {
    bool literal = false;
    Script script({check_text_and_press(&literal, text, "Close")});
    show(text);
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(script.timed_out());
    EXPECT_TRUE(literal);
  }
}

TEST_F(DialogWindows, QuestionOffersNoAndYesOnly)
{
  for (int answer : {0, 1}) {
    std::vector<std::string> buttons;
    bool literal = false;
    Script script({[&] {
      Fl_Window* w = robot::window_with("Yes");
      if (!w)
        return false;
      buttons = robot::button_labels(w);
      literal = robot::shows(w, "continue 100%s?");
      robot::press(robot::button(w, answer ? "Yes" : "No"));
      return true;
    }});
    EXPECT_EQ(fl_show_Squestion("continue 100%s?", 3), answer);
    EXPECT_FALSE(script.timed_out());
    EXPECT_TRUE(literal);
    EXPECT_EQ(buttons.size(), 2u);
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), "No"), buttons.end());
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), "Yes"), buttons.end());
  }
}

TEST_F(DialogWindows, TextInputReturnsConfirmedTextOrEmptyWhenCancelled)
{
  std::string shown;
  {
    Script script({type_and_press(&shown, "typed", "OK")});
    EXPECT_EQ(fl_show_Sinput("name %s", "start"), "typed");
    EXPECT_EQ(shown, "start");
    EXPECT_FALSE(script.timed_out());
  }
  {
    Script script({type_and_press(nullptr, "typed", "Cancel")});
    EXPECT_EQ(fl_show_Sinput("name", "start"), "");
    EXPECT_FALSE(script.timed_out());
  }
}

TEST_F(DialogWindows, InputsShowTheirPromptLiterally)
{
  const char* prompt = "level 100%s %d";
  const std::function<void()> calls[] = {
      [=] { fl_show_Sinput(prompt, "x"); },
      [=] { fl_show_int(prompt, 1); },
      [=] { fl_show_double(prompt, 1.0); },
      [=] { fl_show_double(std::string(prompt), 1.0); },
  };
  for (const auto& call : calls) {
    bool literal = false;
    Script script({check_text_and_press(&literal, prompt, "Cancel")});
    call();
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(script.timed_out());
    EXPECT_TRUE(literal);
  }
}

TEST_F(DialogWindows, IntegerInputReadsLeadingNumber)
{
  struct Case {
    std::string typed;
    const char* button;
    int expected;
  };
  const Case cases[] = {
      {"12abc", "OK", 12},
      {" -40", "OK", -40},
      {"12", "Cancel", 7},
      {"abc", "OK", 7},
      {"", "OK", 7},
      {"99999999999", "OK", 7},
  };
  for (const Case& c : cases) {
    std::string shown;
    Script script({type_and_press(&shown, c.typed, c.button)});
    EXPECT_EQ(fl_show_int("count %s", 7), c.expected) << c.typed << " " << c.button;
    EXPECT_EQ(shown, "7");
    EXPECT_FALSE(script.timed_out());
  }
}

TEST_F(DialogWindows, RealInputReadsLeadingNumber)
{
  struct Case {
    std::string typed;
    const char* button;
    double expected;
  };
  const Case cases[] = {
      {"3.25x", "OK", 3.25},
      {"1e3", "OK", 1000.0},
      {"3.25", "Cancel", 2.5},
      {"x", "OK", 2.5},
  };
  for (const Case& c : cases) {
    std::string shown;
    Script script({type_and_press(&shown, c.typed, c.button)});
    EXPECT_EQ(fl_show_double(std::string("ratio"), 2.5), c.expected) << c.typed << " " << c.button;
    EXPECT_EQ(shown, "2.500000");
    EXPECT_FALSE(script.timed_out());
  }
  // A magnitude whose text is longer than a line still shows in full.
  std::string shown;
  Script script({type_and_press(&shown, "", "Cancel")});
  EXPECT_EQ(fl_show_double("big", 1e100), 1e100);
  char expected[400];
  std::snprintf(expected, sizeof expected, "%lf", 1e100);
  EXPECT_EQ(shown, expected);
}

namespace {

// x, y, width and height of a widget.
using Box = std::vector<int>;

Box box(const Fl_Widget* w)
{
  return w ? Box{w->x(), w->y(), w->w(), w->h()} : Box{};
}

struct Listing {
  int window_width = 0;
  int window_height = 0;
  bool modal = false;
  Box list, quit, save;
  std::vector<std::string> lines;
};

// Records the long-text window as it is shown.
Script::Action look_at_listing(Listing* seen)
{
  return [=] {
    Fl_Window* w = robot::window_with("Messages");
    if (!w)
      return false;
    seen->window_width = w->w();
    seen->window_height = w->h();
    seen->modal = w->modal();
    Fl_Multi_Browser* list = robot::widget<Fl_Multi_Browser>(w);
    seen->list = box(list);
    seen->quit = box(robot::button(w, "Quit"));
    seen->save = box(robot::button(w, "save"));
    for (int i = 1; list && i <= list->size(); ++i)
      seen->lines.push_back(list->text(i));
    return true;
  };
}

}  // namespace

TEST_F(DialogWindows, LongTextListsOneLinePerLineUntilQuit)
{
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a\n\nb\n", {"a", "", "b"}},
      {"", {""}},
      {"\n", {""}},
      {"x\ny", {"x", "y"}},
      // A leading '@' would start the list's formatting codes and eat
      // characters of the line; "@." keeps the rest as it is.
      {"@b bold?\n@@", {"@.@b bold?", "@.@@"}},
  };
  for (const Case& c : cases) {
    Listing seen;
    Script script({look_at_listing(&seen), press("Quit")});
    fl_show_Sbigmessages(c.text, 80);
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(script.timed_out());
    EXPECT_EQ(seen.window_width, 490);
    EXPECT_EQ(seen.lines, c.lines);
  }
}

TEST_F(DialogWindows, LongTextWindowLayout)
{
  Listing seen;
  Script script({look_at_listing(&seen), press("Quit")});
  fl_show_Sbigmessages("layout", 50);
  EXPECT_FALSE(script.timed_out());
  EXPECT_EQ(seen.window_width, 310);
  EXPECT_EQ(seen.window_height, 570);
  EXPECT_TRUE(seen.modal);
  EXPECT_EQ(seen.list, (Box{5, 10, 300, 500}));
  EXPECT_EQ(seen.quit, (Box{250, 530, 50, 30}));
  EXPECT_EQ(seen.save, (Box{80, 530, 50, 30}));
}

TEST_F(DialogWindows, LongTextWindowClosedWithoutQuitEndsTheCall)
{
  Fl_Button* quit = nullptr;
  int ticks_after_close = 0;
  bool still_polling = false;
  Script script({[&] {
                   Fl_Window* w = robot::window_with("Messages");
                   if (!w)
                     return false;
                   quit = robot::button(w, "Quit");
                   w->do_callback();  // what the window manager's close box does
                   return true;
                 },
                 // Still running long after the close: end the call through
                 // "Quit" so that the failure shows instead of a hang.
                 [&] {
                   if (++ticks_after_close < 100)
                     return false;
                   still_polling = true;
                   robot::press(quit);
                   return true;
                 }});
  fl_show_Sbigmessages("closing", 40);
  EXPECT_FALSE(still_polling);
  EXPECT_FALSE(script.timed_out());
  EXPECT_EQ(robot::window_with("Messages"), nullptr);
}

namespace {

// A fresh folder for saved files, removed with what it holds.
class SaveFolder {
public:
  SaveFolder()
  {
    char pattern[] = "/tmp/trekgen_dialogs_XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~SaveFolder()
  {
    std::remove((path_ + "/saved.txt").c_str());
    rmdir(path_.c_str());
  }
  const std::string& path() const { return path_; }

private:
  std::string path_;
};

// Presses "save", then answers the file selector with the name, or cancels
// it when the name is empty.
std::deque<Script::Action> save_as(const std::string& name)
{
  return {press("save"), [name] {
            Fl_Window* w = robot::window_with("save message");
            if (!w)
              return false;
            if (name.empty()) {
              robot::press(robot::button(w, "Cancel"));
            } else {
              robot::field(w)->value(name.c_str());
              robot::press(robot::button(w, "OK"));
            }
            return true;
          }};
}

}  // namespace

TEST_F(DialogWindows, LongTextSaveWritesTheTextUnchanged)
{
  SaveFolder folder;
  const std::string name = folder.path() + "/saved.txt";
  {
    std::ofstream old(name);
    old << "an older and much longer content";
  }
  std::deque<Script::Action> steps = save_as(name);
  bool still_up = false;
  steps.push_back([&] {
    still_up = robot::window_with("Messages") != nullptr;
    return true;
  });
  steps.push_back(press("Quit"));
  Script script(steps);
  fl_show_Sbigmessages("a\n\nb\n", 80);
  EXPECT_FALSE(script.timed_out());
  EXPECT_TRUE(still_up);
  EXPECT_EQ(read_file(name), "a\n\nb\n");
}

TEST_F(DialogWindows, LongTextCancelledSaveKeepsTheWindowUp)
{
  std::deque<Script::Action> steps = save_as("");
  Listing seen;
  steps.push_back(look_at_listing(&seen));
  steps.push_back(press("Quit"));
  Script script(steps);
  fl_show_Sbigmessages("kept", 40);
  EXPECT_TRUE(script.finished());
  EXPECT_FALSE(script.timed_out());
  EXPECT_EQ(seen.lines, std::vector<std::string>{"kept"});
}

TEST_F(DialogWindows, LongTextFailedSaveIsReported)
{
  SaveFolder folder;
  // A file that cannot be created, and one whose writing fails (full device).
  for (const std::string& name : {folder.path() + "/missing/saved.txt", std::string("/dev/full")}) {
    std::deque<Script::Action> steps = save_as(name);
    bool reported = false;
    steps.push_back(check_text_and_press(&reported, "cannot save the message in " + name, "Close"));
    steps.push_back(press("Quit"));
    Script script(steps);
    fl_show_Sbigmessages("lost?", 40);
    EXPECT_FALSE(script.timed_out()) << name;
    EXPECT_TRUE(reported) << name;
  }
}

namespace {

// While it is on, every pass of the event loop takes longer than a tick, as
// on a loaded machine: the script's next tick is then due in whatever pass
// comes next, wherever the toolkit runs that pass from.
class Stall {
public:
  Stall() { Fl::add_check(pass, this); }
  ~Stall() { Fl::remove_check(pass, this); }
  Stall(const Stall&) = delete;
  Stall& operator=(const Stall&) = delete;

  bool on = false;

private:
  static void pass(void* data)
  {
    if (static_cast<Stall*>(data)->on)
      usleep(30000);
  }
};

// The action, after which the stall is turned on or off.
Script::Action then_stall(Script::Action action, Stall& stall, bool on)
{
  return [action, &stall, on] {
    if (!action())
      return false;
    stall.on = on;
    return true;
  };
}

}  // namespace

// The file selector opens on the name saved last. Opening on an existing
// file, it runs the event loop twice before it is up for a user, and on a
// slow machine the script's ticks come in there. Answered once it is up, it
// ends.
TEST_F(DialogWindows, LongTextSelectorAnsweredOnASlowMachine)
{
  SaveFolder folder;
  const std::string name = folder.path() + "/saved.txt";
  Stall stall;
  std::deque<Script::Action> steps = save_as(name);
  const std::deque<Script::Action> again = save_as("");
  steps.push_back(then_stall(again[0], stall, true));
  steps.push_back(then_stall(again[1], stall, false));
  steps.push_back(press("Quit"));
  Script script(steps);
  fl_show_Sbigmessages("slow\n", 40);
  EXPECT_TRUE(script.finished());
  EXPECT_FALSE(script.timed_out());
  EXPECT_EQ(read_file(name), "slow\n");
}
