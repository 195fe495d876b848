// Checks that a text is a well-formed expression over a declared vocabulary:
// prefix and infix operators, pairs of enclosing texts, variable names and,
// optionally, any token as an operand. Tokens are read with the blank as
// separator; each token and the state it leads to are traced on the error
// stream.
#ifndef TREKGEN_UTILITIES_STRINGEXP_H
#define TREKGEN_UTILITIES_STRINGEXP_H

#include <list>
#include <string>

class expressions_checker {
 public:
  expressions_checker();
  ~expressions_checker();

  // kind 1: prefix (stands where an operand is expected); 2: infix.
  void add_operator(const std::string& op, int kind);
  // Opening and closing texts are not paired: any closing text closes the
  // innermost open sub-expression.
  void add_factor(const std::string& opening, const std::string& closing);
  void add_variable(const std::string& name);
  // From now on every token is accepted where an operand is expected.
  void accept_numbers();

  // 0 when the text is accepted, otherwise a position counter pointing past
  // the token where checking stopped.
  int check(const std::string& text);
  // Checks one level; returns the text left unread.
  std::string rec_check(const std::string& text, int* depth, int* error, int* position);

 private:
  int numbers;
  std::list<int> kinds;
  std::list<std::string> operators;
  std::list<std::string> openings;
  std::list<std::string> closings;
  std::list<std::string> variables;
};

int Stringtype(const std::string& text);

#endif
