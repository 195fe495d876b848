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

#endif
