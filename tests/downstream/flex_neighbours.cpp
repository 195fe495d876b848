// A program with a flex scanner of its own beside the BLIF scanner, both
// declared in this one file: the BLIF scanner's header before the program's
// scanner class when BLIF_FIRST is 1, after it when 0. The program's class
// is flex's yyFlexLexer, or wordFlexLexer declared the way flex declares
// one of several scanners when WORD_PREFIX is 1.
//   flex_neighbours <circuit.blif>
// Exit 0 when both scanners work: the program's counts the words of a text,
// the BLIF scanner reads the circuit.
#if BLIF_FIRST
#include "read_blif.h"
#endif

#if WORD_PREFIX
#undef yyFlexLexer
#define yyFlexLexer wordFlexLexer
#include <FlexLexer.h>
#undef yyFlexLexer
using words_lexer = wordFlexLexer;
#else
#include <FlexLexer.h>
using words_lexer = yyFlexLexer;
#endif

#if !BLIF_FIRST
#include "read_blif.h"
#endif

#include <iostream>
#include <sstream>

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::cerr << "usage: flex_neighbours <circuit.blif>\n";
    return 2;
  }
  std::istringstream text("three short words.");
  std::ostringstream echo;
  words_lexer words(&text, &echo);
  int count = 0;
  while (words.yylex() != 0)
    ++count;
  const std::unique_ptr<b_automaton> automaton = read_blif(argv[1]);
  std::cout << count << " words; the circuit was " << (automaton ? "read" : "refused") << "\n";
  return count == 3 && automaton ? 0 : 1;
}
