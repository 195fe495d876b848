// Reads a BLIF circuit the way the trekgen tool does: the reader's first pass
// by name, then the grammar through the scanner. Null when the file is
// refused; what the scanner cannot match goes to <file>.log.
#ifndef DOWNSTREAM_READ_BLIF_H
#define DOWNSTREAM_READ_BLIF_H

#include <trekgen/automaton/b_automaton.h>
#include <trekgen/automaton/lex.blif.h>
#include <trekgen/automaton/parse_blif.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

inline std::unique_ptr<b_automaton> read_blif(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::fstream log(path + ".log", std::ios::out | std::ios::trunc);
  if (!in || !log)
    return nullptr;
  class_blif_parser reader;
  blifFlexLexer scanner(&in, &log);
  reader.lexer = &scanner;
  reader.preparse(path.c_str());
  scanner.yyrestart(&in);
  if (reader.parse(log, 0) != 0)
    return nullptr;
  return std::unique_ptr<b_automaton>(reader.automaton);
}

// The C text of the circuit's automaton as the model, its header dropped;
// empty when the file is refused.
inline std::string circuit_as_c(const std::string& path, const std::string& model)
{
  const std::unique_ptr<b_automaton> automaton = read_blif(path);
  if (!automaton)
    return "";
  // The writers take the equations in the order of their dates.
  automaton->sort();
  std::ostringstream code, header;
  automaton->C_put(code, header, 0, model);
  return code.str();
}

#endif
