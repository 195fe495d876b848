// Runs the built trekgen binary in a scratch folder of its own, without a
// display (its windows then write their texts on the standard error
// stream), and keeps its standard streams and exit status.
#ifndef TREKGEN_TESTS_TOOL_TREKGEN_RUN_H
#define TREKGEN_TESTS_TOOL_TREKGEN_RUN_H

#include <gtest/gtest.h>

#include "tests/consumer_tools.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

struct TrekgenResult {
  int status = -1;
  std::string out;
  std::string err;
};

class TrekgenRun : public ::testing::Test {
 protected:
  void SetUp() override
  {
    scratch = std::make_unique<consumer::Scratch>();
    ASSERT_FALSE(scratch->dir().empty());
    dir = scratch->dir();
  }
  void TearDown() override { scratch.reset(); }

  std::string path(const std::string& name) const { return scratch->path(name); }
  void write(const std::string& name, const std::string& text) const
  {
    scratch->write(name, text);
  }
  std::string read(const std::string& name) const { return scratch->read(name); }
  bool exists(const std::string& name) const { return scratch->exists(name); }

  // `out_to` replaces the capture of the standard output (e.g. /dev/full).
  TrekgenResult run(const std::vector<std::string>& args, const std::string& out_to = "") const
  {
    return shell("", "", args, out_to.empty() ? std::string() : ">" + out_to);
  }

  // The tool run by the shell in the scratch folder: `setup` first (in the
  // same shell, so that a ulimit holds for the tool), `environment` set,
  // `redirections` after the usual ones (so that they win).
  TrekgenResult shell(const std::string& setup, const std::string& environment,
                      const std::vector<std::string>& args,
                      const std::string& redirections = "") const
  {
    std::string command = "cd " + quote(dir) + " && " +
                          (setup.empty() ? std::string() : setup + " && ") + "env -u DISPLAY " +
                          environment + " " +
                          (limit_seconds > 0
                               ? "timeout -s KILL " + std::to_string(limit_seconds) + " "
                               : std::string()) +
                          quote(TREKGEN_BINARY_DIR "/tool/trekgen");
    for (const std::string& a : args)
      command += " " + quote(a);
    command += " </dev/null >run.out 2>run.err " + redirections;
    const int raw = std::system(command.c_str());
    TrekgenResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = read("run.out");
    r.err = read("run.err");
    std::filesystem::remove(path("run.out"));
    std::filesystem::remove(path("run.err"));
    return r;
  }

  std::string dir;
  // When above 0, a run still going after that many seconds is killed
  // (status 137).
  int limit_seconds = 0;

 private:
  static std::string quote(const std::string& text) { return consumer::quote(text); }
  std::unique_ptr<consumer::Scratch> scratch;
};

#endif
