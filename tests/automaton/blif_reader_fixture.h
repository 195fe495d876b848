// Runs the BLIF reader on a small circuit text written to a scratch file,
// the way the command-line tool drives it, and keeps what it wrote.
#ifndef TREKGEN_TESTS_AUTOMATON_BLIF_READER_FIXTURE_H
#define TREKGEN_TESTS_AUTOMATON_BLIF_READER_FIXTURE_H

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "automaton/b_automaton.h"
#include "automaton/lex.blif.h"
#include "automaton/parse_blif.h"
#include "dialogs/formspp.h"
#include "tests/automaton/blif_load.h"

class BlifReader : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // The mode is process-wide; a run of the tool starts at 0.
    lex_blif_newline_mode = 0;
    // Alerts then repeat their text on the error stream instead of waiting
    // for someone to close a window.
    fl_dialogs_force_headless(true);
    const ::testing::TestInfo* info =
        ::testing::UnitTest::GetInstance()->current_test_info();
    path = ::testing::TempDir() + "blif_" + info->test_suite_name() + "_" +
           info->name() + ".blif";
    log_path = path + ".log";
  }

  void TearDown() override
  {
    fl_dialogs_force_headless(false);
    std::remove(path.c_str());
    std::remove(log_path.c_str());
  }

  void write(const std::string& text)
  {
    std::ofstream out(path, std::ios::binary);
    out << text;
  }

  // First pass only; returns what it wrote on the error stream.
  std::string preparse(class_blif_parser& reader)
  {
    ::testing::internal::CaptureStderr();
    reader.preparse(path.c_str());
    return ::testing::internal::GetCapturedStderr();
  }

  // Both passes with the given trace level; `errors` receives the error
  // stream, `log` the echoed characters and the trace, `automaton` what an
  // accepted file gave.
  int read(const std::string& text, int level = 0)
  {
    write(text);
    class_blif_parser reader;
    std::fstream log(log_path, std::ios::out | std::ios::trunc);
    const int result = read_blif_passes(reader, path, log, level, errors);
    automaton.reset(reader.automaton);
    log.close();
    std::ifstream back(log_path, std::ios::binary);
    std::ostringstream all;
    all << back.rdbuf();
    this->log = all.str();
    if (reader.initial_values != nullptr)
      initial_values.assign(reader.initial_values,
                            reader.initial_values + reader.signals().states.size());
    return result;
  }

  // Both passes in a process of its own, for the roads that end it.
  void read_and_exit(const std::string& text)
  {
    write(text);
    class_blif_parser reader;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream log;
    blifFlexLexer lexer(&in, &log);
    reader.lexer = &lexer;
    reader.preparse(path.c_str());
    lexer.yyrestart(&in);
    std::fstream trace;
    reader.parse(trace, 0);
  }

  std::string path, log_path;
  std::string errors, log;
  std::vector<int> initial_values;
  std::unique_ptr<b_automaton> automaton;
};

// Two latches, two inputs, one output and one internal signal: the variable
// layout is sa, sb, na, nb, en, rst, q, t.
inline const char* const two_latches =
    ".model example\n"
    ".inputs en rst\n"
    ".outputs q\n"
    ".latch na sa 0\n"
    ".latch nb sb 1\n"
    ".names en sa na\n"
    "10 1\n"
    "01 1\n"
    ".names rst sb t\n"
    "01 1\n"
    ".names t nb\n"
    "1 1\n"
    ".names sa sb q\n"
    "11 1\n"
    ".end\n";

// A regular expression matching the text literally.
inline std::string literally(const std::string& text)
{
  std::string out;
  for (char c : text) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
      out += '\\';
    out += c;
  }
  return out;
}

#endif
