// Reads a BLIF file into an automaton as the tool does, with the reader's
// progress lines silenced: the benchmarks print only their own lines.
#ifndef TREKGEN_BENCH_BENCH_BLIF_H
#define TREKGEN_BENCH_BENCH_BLIF_H

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "automaton/b_automaton.h"
#include "automaton/lex.blif.h"
#include "automaton/parse_blif.h"

namespace bench {

// Null when the file cannot be opened or is refused.
inline std::unique_ptr<b_automaton> load_blif(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open())
    return nullptr;
  std::ostringstream log;
  class_blif_parser reader;
  blifFlexLexer lexer(&in, &log);
  reader.lexer = &lexer;
  std::streambuf* saved = std::cerr.rdbuf(log.rdbuf());
  reader.preparse(path.c_str());
  lexer.yyrestart(&in);
  std::fstream trace;
  const int result = reader.parse(trace, 0);
  std::cerr.rdbuf(saved);
  std::unique_ptr<b_automaton> automaton(reader.automaton);
  if (result != 0)
    return nullptr;
  return automaton;
}

}  // namespace bench

#endif
