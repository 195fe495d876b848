// What some tests need from the machine they run on: an X display for the
// windows, openbox for the panels under a window manager, the ps command for
// the memory probe. Run by hand where one is missing, such a test skips. A
// run that provides them names them, separated by spaces, in
// TREKGEN_TEST_REQUIRED (`make test` sets "display openbox ps"); there a
// missing one fails the test, since a skip would hide that it never ran.
#ifndef TREKGEN_TESTS_TEST_ENVIRONMENT_H
#define TREKGEN_TESTS_TEST_ENVIRONMENT_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace test_environment {

inline std::string required_list()
{
  const char* list = std::getenv("TREKGEN_TEST_REQUIRED");
  return list ? list : "";
}

// True when the run says it provides `what`.
inline bool required(const std::string& what)
{
  std::istringstream words(required_list());
  for (std::string word; words >> word;)
    if (word == what)
      return true;
  return false;
}

// Marks the running test skipped for want of `what`, or failed when the run
// requires it. Call it from the test or its SetUp and return at once:
//   if (fl_dialogs_headless()) return test_environment::missing("display", "no display");
inline void missing(const std::string& what, const std::string& reason)
{
  if (required(what))
    GTEST_FAIL() << reason << ", although this run requires " << what
                 << " (TREKGEN_TEST_REQUIRED=\"" << required_list() << "\")";
  GTEST_SKIP() << reason;
}

}  // namespace test_environment

#endif
