#include "utilities/Stringexp.h"

#include <iostream>

#include "utilities/Stringpp.h"
#include "utilities/list_set.h"

namespace {
enum { operand_expected = 1, operator_expected = 2, level_ended = 3, failed = 4 };
}

expressions_checker::expressions_checker() : numbers(0) {}

expressions_checker::~expressions_checker() = default;

void expressions_checker::add_operator(const std::string& op, int kind) {
  operators.push_back(op);
  kinds.push_back(kind);
}

void expressions_checker::add_factor(const std::string& opening, const std::string& closing) {
  openings.push_back(opening);
  closings.push_back(closing);
}

void expressions_checker::add_variable(const std::string& name) { variables.push_back(name); }

void expressions_checker::accept_numbers() { numbers = 1; }

int expressions_checker::check(const std::string& text) {
  int depth = 0, error = 0, position = 1;
  std::string rest = rec_check(text, &depth, &error, &position);
  return (rest.empty() && error == 0 && depth == 0) ? 0 : position;
}

std::string expressions_checker::rec_check(const std::string& text, int* depth, int* error,
                                           int* position) {
  int state = operand_expected;
  std::string remaining = text;
  for (;;) {
    std::string after;
    std::string tok = next_Stringtoken(remaining, ' ', &after);
    std::cerr << "tok=" << tok;
    bool end = tok.empty() || tok == " ";
    if (state == operand_expected) {
      if (end) state = failed;
      else if (numbers) state = operator_expected;
      else if (item_in(variables, tok)) state = operator_expected;
      else if (item_in(operators, tok))
        state = read_number(kinds, item_where(operators, tok)) == 1 ? operand_expected : failed;
      else if (item_in(openings, tok)) {
        ++*depth;
        after = rec_check(after, depth, error, position);
        state = *error ? failed : operator_expected;
      } else state = failed;
    } else {
      if (end) state = level_ended;
      else if (item_in(operators, tok))
        state = read_number(kinds, item_where(operators, tok)) == 2 ? operand_expected : failed;
      else if (item_in(closings, tok)) {
        --*depth;
        state = level_ended;
      } else state = failed;
    }
    std::cerr << " state=" << state << std::endl;
    remaining = after;
    if (state == level_ended) break;
    *position += static_cast<int>(tok.size()) + 1;
    if (state == failed) break;
  }
  if (state != level_ended) *error = 1;
  return remaining;
}

int Stringtype(const std::string&) { return 2; }
