// The real display probe, in a fresh process that has no display: the
// viewer and the panels must not let the toolkit end the process.
#include <gtest/gtest.h>

#include "dialogs/formspp.h"
#include "viewer/afficheur.h"
#include "viewer/simulator.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void run_without_display()
{
  unsetenv("DISPLAY");
  std::vector<std::string> lines = {"#C 3 ", "abc#def"};
  OFD_afficheur viewer(nullptr, 1);
  viewer.activation(lines.data(), 2, "no display", "");
  OFD_simulator_output output(200, "outputs");
  output.add("o");
  int values[] = {1};
  output.eval(values);
  OFD_simulator_input input(200);
  input.add("i");
  int init = 0;
  int quit = 0;
  input.check(&init, &quit, values);
  const bool ok = fl_dialogs_headless() && viewer.browser_lines().size() == 2 && quit == 1 &&
                  output.row_colour(0) == 216;
  std::exit(ok ? 42 : 1);
}

}  // namespace

TEST(ViewerNoDisplay, ViewerAndPanelsWorkWithoutTheToolkit)
{
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(run_without_display(), ::testing::ExitedWithCode(42),
              "no display\n-------------------------------------------------------\nabc#def\n");
}
