/*
 * Tests used_mem and diff_used_mem by comparing their figure with the virtual size that ps reports
 * for the same process. Each test runs in a fresh temporary folder set up by the Probe fixture,
 * and each checks that the exchange file is gone once the probe returns. The second test points
 * PATH at a folder that holds only rm, so ps cannot be found, and expects a zero result. SetUp
 * must manage to change into the new folder, and TearDown returns to the saved folder before
 * deleting it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "utilities/Stringpp.h"
#include "utilities/stat_processus.h"
#include "tests/test_environment.h"

namespace {

// The tests assert that this name does not exist in the working folder after used_mem or
// diff_used_mem returns.
const char* const exchange = "stat_processus_used_mem.don";

bool file_exists(const char* name) {
  struct stat st;
  // stat returning 0 counts as present; any failure, not only absence, counts as missing.
  return stat(name, &st) == 0;
}

// The virtual size that ps reports for this process, read the same way.
int vsz_from_ps() {
  std::string cmd = "ps u -p " + std::to_string(getpid()) + " > own_report.txt";
  // If ps fails, the helper returns 0, and the distance check then compares against 0.
  if (std::system(cmd.c_str()) != 0) return 0;
  std::ifstream in("own_report.txt");
  std::string w, last;
  // Keeps the 16th word, or the last word read if there are fewer. The standard ps u header has 11
  // columns, so the 16th word is the VSZ field of the process row.
  for (int i = 0; i < 16 && in >> w; ++i) last = w;
  std::remove("own_report.txt");
  return static_cast<int>(Stol(last));
}

int wrapped_distance(int a, int b) {
  // The subtraction is done on unsigned values so it wraps instead of overflowing int; the result
  // is then cast back and its absolute value taken. Both a=5, b=3 and a=3, b=5 give 2.
  return std::abs(static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b)));
}

// Each probe runs in a folder of its own, since the exchange file has a
// fixed name.
class Probe : public testing::Test {
 protected:
  void SetUp() override {
    // Saved so that TearDown can return here before the temporary folder is removed.
    old = my_current_directory();
    char tmpl[] = "/tmp/trekgen_probe_XXXXXX";
    // mkdtemp rewrites the XXXXXX in place, so tmpl then holds the created path.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    ASSERT_EQ(chdir(dir.c_str()), 0);
  }
  void TearDown() override {
    ASSERT_EQ(chdir(old.c_str()), 0);
    // Runs after the chdir back, so the process is not inside the folder being deleted.
    std::system(("rm -rf " + dir).c_str());
  }
  std::string old, dir;
};

TEST_F(Probe, ReadsThePsReportAndRemovesTheExchangeFile) {
  if (std::system("command -v ps >/dev/null 2>&1") != 0)
    return test_environment::missing("ps", "no ps command");
  int measured = used_mem();
  EXPECT_FALSE(file_exists(exchange));
  EXPECT_NE(measured, 0);
  EXPECT_LT(wrapped_distance(measured, vsz_from_ps()), 200000);

  // The first difference is expected to be near an absolute reading, and a second one taken right
  // after it near zero.
  int first = diff_used_mem();
  EXPECT_LT(wrapped_distance(first, used_mem()), 200000);
  int second = diff_used_mem();
  EXPECT_LT(std::abs(second), 200000);
  EXPECT_FALSE(file_exists(exchange));
}

TEST_F(Probe, WithoutPsTheResultIsZero) {
  // A PATH holding rm but no ps.
  ASSERT_EQ(mkdir("bin", 0700), 0);
  // With PATH set below, rm is reachable but ps is not.
  ASSERT_EQ(symlink("/bin/rm", "bin/rm"), 0);
  std::string saved = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (dir + "/bin").c_str(), 1);
  // The failed shell lookup may print to stderr; that output is captured and thrown away.
  testing::internal::CaptureStderr();
  int v = used_mem();
  testing::internal::GetCapturedStderr();
  // PATH is restored before the expectations, so later tests see the original value.
  setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(v, 0);
  EXPECT_FALSE(file_exists(exchange));
}

}  // namespace
