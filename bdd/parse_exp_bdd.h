// Boolean expression text to BDD.
//
// Text:        [ "<" priority ">" ] expression
// expression:  expression (or | xor | xnor) term | term
// term:        term and factor | factor
// factor:      "(" expression ")" | not factor | name | "0" | "1"
//
// Operators: "and" "AND" "." "&"; "or" "OR" "+" "|"; "not" "NOT" "!" "~";
// "xor" "XOR"; "xnor" "XNOR". "[" and "]" are parentheses. A priority is
// "other" or "default" (-1), "1", or a run of decimal digits. Names are
// runs of letters, digits, "_", ".", "," and "@" and must be variables of
// the manager; the parser never creates variables.
//
// At the top level the parse stops with the expression read so far as soon
// as the next token continues neither it nor its last term ("a b" is a).
#ifndef TREKGEN_BDD_PARSE_EXP_BDD_H
#define TREKGEN_BDD_PARSE_EXP_BDD_H

#include "bdd/bddpp.h"

#include <string>

// Token codes returned by exp_bddlex.
enum exp_bdd_token {
  EXP_BDD_END = 0,
  EXP_BDD_OR = 258,
  EXP_BDD_AND = 259,
  EXP_BDD_XOR = 260,
  EXP_BDD_XNOR = 261,
  EXP_BDD_NOT = 264,
  EXP_BDD_OPEN = 265,
  EXP_BDD_CLOSE = 266,
  EXP_BDD_OPEN_ANGLE = 267,
  EXP_BDD_CLOSE_ANGLE = 268,
  EXP_BDD_NAME = 269,
  EXP_BDD_ZERO = 270,
  EXP_BDD_ONE = 271
};

// One parser per text: construct, parse once, read bddexpression() and
// prio() when parse() gave 0, destroy. Constructing a parser makes it the
// current one (pexp_bdd_parser), which the token function and the grammar
// use, so one text is parsed at a time.
class class_exp_bdd_parser {
 public:
  explicit class_exp_bdd_parser(bddpp_manager* manager);
  ~class_exp_bdd_parser();
  class_exp_bdd_parser(const class_exp_bdd_parser&) = delete;
  class_exp_bdd_parser& operator=(const class_exp_bdd_parser&) = delete;

  // 0 accepted, 1 error, 2 parser stack exhausted.
  int parse(const std::string& text);
  // A copy of the result of a successful parse (the null handle otherwise).
  bdd bddexpression() const;
  // 0 without priority, -1 for "other" or "default", else the value written.
  int prio() const { return priority; }

  bddpp_manager* manager;  // not owned
  std::string rest;        // the text being split into tokens
  std::size_t next = 0;    // where in `rest` the next token is looked for
  std::string token;       // last token returned by exp_bddlex
  int priority;
  bdd* result;             // owned; null until a parse succeeds
};

// The current parser; null when none is alive.
extern class_exp_bdd_parser* pexp_bdd_parser;

// Next token code of the current parser; the argument is not used.
int exp_bddlex(void* value = nullptr);
// Runs the grammar on the current parser; returns as parse().
int exp_bddparse();
// Writes the message and a newline on the standard error stream.
void exp_bdderror(const char* message);

#endif  // TREKGEN_BDD_PARSE_EXP_BDD_H
