// Reads a BLIF file as the command-line tool does, both passes over one
// stream, and hands over the automaton it gave: null when it was refused.
// What the reader writes on the error stream and in its log is dropped.
#ifndef TREKGEN_TESTS_AUTOMATON_BLIF_LOAD_H
#define TREKGEN_TESTS_AUTOMATON_BLIF_LOAD_H

#include "automaton/b_automaton.h"
#include "automaton/lex.blif.h"
#include "automaton/parse_blif.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

// Both passes of `reader` over the file at `path`, as the command-line tool
// drives them, echo and trace (at `level`) into `log`: the parser's status,
// with what the reader wrote on the error stream in `errors`.
inline int read_blif_passes(class_blif_parser& reader, const std::string& path,
                            std::fstream& log, int level, std::string& errors)
{
  std::ifstream in(path, std::ios::binary);
  blifFlexLexer lexer(&in, &log);
  reader.lexer = &lexer;
  ::testing::internal::CaptureStderr();
  reader.preparse(path.c_str());
  lexer.yyrestart(&in);
  const int status = reader.parse(log, level);
  errors = ::testing::internal::GetCapturedStderr();
  reader.lexer = nullptr;
  return status;
}

inline std::unique_ptr<b_automaton> load_blif(const std::string& path,
                                              const std::string& log_path)
{
  // The mode is process-wide; a run of the tool starts at 0.
  lex_blif_newline_mode = 0;
  class_blif_parser reader;
  std::fstream log(log_path, std::ios::out | std::ios::trunc);
  std::string errors;
  const int status = read_blif_passes(reader, path, log, 0, errors);
  std::unique_ptr<b_automaton> automaton(status == 0 ? reader.automaton : nullptr);
  reader.automaton = nullptr;
  return automaton;
}

#endif
