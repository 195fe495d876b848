// Runs the real consumers of generated texts (compilers, simulators,
// typesetters, checkers) in a scratch folder of their own. A consumer that is
// not installed is a failure, never a skip: the generated text would otherwise
// go unproven without anybody noticing.
#ifndef TREKGEN_TESTS_CONSUMER_TOOLS_H
#define TREKGEN_TESTS_CONSUMER_TOOLS_H

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace consumer {

struct Result {
  // Exit status; 128 + the signal for a command killed by one (137 past the
  // time limit); -1 when the shell itself did not exit.
  int status = -1;
  std::string output;  // standard output and standard error, merged
};

// Single-quotes a word for the shell.
inline std::string quote(const std::string& text)
{
  std::string q = "'";
  for (char c : text)
    q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// True when `program` is found on the PATH.
inline bool installed(const std::string& program)
{
  const std::string command = "command -v " + quote(program) + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// A scratch folder, removed with everything in it when the object dies.
class Scratch {
 public:
  Scratch()
  {
    std::string pattern = ::testing::TempDir() + "consumer_XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr)
      dir_ = pattern;
  }
  ~Scratch()
  {
    if (!dir_.empty())
      std::filesystem::remove_all(dir_);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const std::string& dir() const { return dir_; }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  void write(const std::string& name, const std::string& text) const
  {
    std::ofstream out(path(name), std::ios::binary);
    out << text;
  }
  std::string read(const std::string& name) const
  {
    std::ifstream in(path(name), std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }

  // Runs a shell command inside the folder, with no standard input, and
  // keeps its merged output and exit status. Each process of the command may
  // use `seconds` of processor time: one that spins is killed, while a
  // machine busy with other work only makes the command slower. (A command
  // that waits idle for ever is left to ctest's own limit.)
  Result run(const std::string& command, int seconds = 300) const
  {
    const std::string full = "cd " + quote(dir_) + " && ulimit -t " + std::to_string(seconds) +
                             " && sh -c " + quote(command) + " </dev/null >.run.out 2>&1";
    const int raw = std::system(full.c_str());
    Result r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.output = read(".run.out");
    std::filesystem::remove(path(".run.out"));
    return r;
  }

 private:
  std::string dir_;
};

}  // namespace consumer

// Fails the current test (fatally) when a consumer program is missing.
#define REQUIRE_CONSUMER(program)                                                        \
  ASSERT_TRUE(consumer::installed(program))                                              \
      << "the consumer '" << (program) << "' is not installed: run `make deps` (the test " \
                                          "cannot prove the generated text without it)"

#endif
