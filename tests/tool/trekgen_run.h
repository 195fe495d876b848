// Runs the tests' build of trekgen (the one with their hooks) in a scratch
// folder of its own, without a display (its windows then write their texts
// on the standard error stream), and keeps its standard streams and exit
// status.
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
    // The limit is on processor time: a loaded machine slows a run down
    // without bringing it nearer the limit, while a run that spins is still
    // stopped. With the soft and hard limits equal the kernel sends SIGKILL.
    std::string command = "cd " + quote(dir) + " && " +
                          (setup.empty() ? std::string() : setup + " && ") +
                          (limit_seconds > 0
                               ? "ulimit -t " + std::to_string(limit_seconds) + " && "
                               : std::string()) +
                          "env -u DISPLAY " + environment + " " +
                          quote(TREKGEN_HOOKED_TOOL);
    for (const std::string& a : args)
      command += " " + quote(a);
    command += " </dev/null >run.out 2>run.err " + redirections;
    const int raw = std::system(command.c_str());
    TrekgenResult r;
    // A shell that runs the tool in its own stead passes on its death by a
    // signal as is: counted as the shell would count it.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
    r.out = read("run.out");
    r.err = read("run.err");
    std::filesystem::remove(path("run.out"));
    std::filesystem::remove(path("run.err"));
    return r;
  }

  std::string dir;
  // When above 0, a run that has used that many seconds of processor time
  // is killed (status 137). Time spent waiting (on a loaded machine, or
  // blocked) does not count: ctest's own limit ends a run that hangs idle.
  int limit_seconds = 0;

 private:
  static std::string quote(const std::string& text) { return consumer::quote(text); }
  std::unique_ptr<consumer::Scratch> scratch;
};

#endif
