// The BLIF scanner: cuts a circuit text into the grammar's tokens.
//
// Blanks and comments are skipped, every byte that fits no token (a carriage
// return, a dot that begins no keyword, the digits 2 to 9, brackets) is
// copied to the echo stream, and line breaks reach the grammar only where it
// needs them (see lex_blif_newline_mode). Carriage returns between line
// breaks are echoed too but leave the run of line breaks whole, so that CR LF
// files read like LF files.
#ifndef TREKGEN_AUTOMATON_LEX_BLIF_H
#define TREKGEN_AUTOMATON_LEX_BLIF_H

#include <iosfwd>

// The scanner's class, blifFlexLexer, declared as flex declares one of
// several scanners: <FlexLexer.h> read with yyFlexLexer naming the class.
// The macros yyFlexLexer and yyFlexLexerOnce are left as they were found, so
// that a program's own flex scanner may be declared before or after this
// header, and its generated source may include it. The scanner's own source
// has declared the class already and defines the guard first.
#ifndef TREKGEN_BLIF_FLEX_LEXER_DECLARED
#define TREKGEN_BLIF_FLEX_LEXER_DECLARED
#pragma push_macro("yyFlexLexer")
#pragma push_macro("yyFlexLexerOnce")
#undef yyFlexLexer
#define yyFlexLexer blifFlexLexer
#include <FlexLexer.h>
#pragma pop_macro("yyFlexLexerOnce")
#pragma pop_macro("yyFlexLexer")
#endif

// The token codes (TOKEN_NL = 258 ... TOKEN_ident = 268, 0 at the end).
#include "automaton/parse_blif.tab.h"

// Process-wide and never reset by a new or restarted scanner.
// 1: a run of line breaks is returned as TOKEN_NL.
// 0: the next run of line breaks is swallowed and sets the mode back to 1.
// ".names" sets 1 (its line and its rows end with TOKEN_NL); the other
// keywords set 0, so their lines end without a token.
extern int lex_blif_newline_mode;

// Sets the newline mode from a token code the way the keyword rules do:
// TOKEN_names sets 1, the other keywords set 0, any other code changes
// nothing.
void blif_context(int token);

#endif
