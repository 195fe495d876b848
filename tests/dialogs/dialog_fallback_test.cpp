// Without a display every dialog writes its text on the error stream and
// returns what closing its window would.
#include "dialogs/formspp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

class DialogFallback : public ::testing::Test {
protected:
  void SetUp() override { fl_dialogs_force_headless(true); }
  void TearDown() override { fl_dialogs_force_headless(false); }
};

}  // namespace

TEST_F(DialogFallback, EachDialogWritesItsTextAndReturnsTheClosedResult)
{
  struct Case {
    const char* what;
    std::function<std::string()> call;  // the returned value, as text
    std::string error_text;
    std::string result;
  };
  const Case cases[] = {
      {"message", [] { fl_show_Smessages("done 100%s"); return std::string(); }, "done 100%s\n", ""},
      {"alert", [] { fl_show_Salert("bad\nworse"); return std::string(); }, "bad\nworse\n", ""},
      {"question", [] { return std::to_string(fl_show_Squestion("go on?", 1)); }, "go on?\n", "0"},
      {"text input", [] { return fl_show_Sinput("name", "start"); }, "name\n", ""},
      {"int input", [] { return std::to_string(fl_show_int("count", 7)); }, "count\n", "7"},
      {"int input, no prompt", [] { return std::to_string(fl_show_int(nullptr, -3)); }, "\n", "-3"},
      {"real input", [] { return std::to_string(fl_show_double("ratio", 2.5)); }, "ratio\n", "2.500000"},
      {"real input, string", [] { return std::to_string(fl_show_double(std::string("r"), -1.0)); }, "r\n",
       "-1.000000"},
      {"long text", [] { fl_show_Sbigmessages("a\n\nb\n", 80); return std::string(); }, "a\n\nb\n\n", ""},
      {"empty message", [] { fl_show_Smessages(""); return std::string(); }, "\n", ""},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    const std::string result = c.call();
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, c.error_text) << c.what;
    EXPECT_EQ(result, c.result) << c.what;
  }
}

// The real probe, in a fresh process that has no usable display: the toolkit
// must not end the process, and the texts must reach the error stream.
TEST(DialogFallbackProbe, NoDisplayFallsBackInsteadOfEndingTheProcess)
{
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  for (const char* display : {static_cast<const char*>(nullptr), ":987"}) {
    EXPECT_EXIT(
        {
          if (display)
            setenv("DISPLAY", display, 1);
          else
            unsetenv("DISPLAY");
          fl_show_Smessages("usage: here");
          fl_show_Sbigmessages("long", 10);
          const int answer = fl_show_Squestion("sure?", 0);
          std::exit(fl_dialogs_headless() && answer == 0 ? 42 : 1);
        },
        ::testing::ExitedWithCode(42), "usage: here\nlong\nsure\\?\n")
        << (display ? display : "unset");
  }
}
