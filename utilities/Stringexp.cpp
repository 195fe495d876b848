#include "utilities/Stringexp.h"

#include <iostream>
#include <vector>

#include "utilities/Stringpp.h"
#include "utilities/Stringpp_scan.h"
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
  // Sub-expressions are followed with a stack of the opening tokens still
  // open, innermost last, rather than by recursion, so that deeply nested
  // input cannot exhaust the call stack. The trace and the counters are those
  // of a recursive descent: the lines of a nested level sit between the
  // "tok=" part and the " state=" part of the line of its opening token.
  std::vector<std::size_t> open_tokens;
  int state = operand_expected;
  std::size_t at = 0;  // start of the text not read yet
  for (;;) {
    std::size_t begin, end;
    scan_Stringtoken(text, at, ' ', begin, end);
    std::string tok = text.substr(begin, end - begin);
    std::cerr << "tok=" << tok;
    at = end;
    bool last = tok.empty() || tok == " ";
    if (state == operand_expected) {
      if (last) state = failed;
      else if (numbers) state = operator_expected;
      else if (item_in(variables, tok)) state = operator_expected;
      else if (item_in(operators, tok))
        state = read_number(kinds, item_where(operators, tok)) == 1 ? operand_expected : failed;
      else if (item_in(openings, tok)) {
        ++*depth;
        open_tokens.push_back(tok.size());
        continue;  // the nested level starts, expecting an operand
      } else state = failed;
    } else {
      if (last) state = level_ended;
      else if (item_in(operators, tok))
        state = read_number(kinds, item_where(operators, tok)) == 2 ? operand_expected : failed;
      else if (item_in(closings, tok)) {
        --*depth;
        state = level_ended;
      } else state = failed;
    }
    std::cerr << " state=" << state << std::endl;
    if (state != level_ended) *position += static_cast<int>(tok.size()) + 1;
    if (state == operand_expected || state == operator_expected) continue;
    // This level is over; back in the enclosing one, its opening token is
    // read: the enclosing level fails with it or goes on after it.
    for (;;) {
      if (state != level_ended) *error = 1;
      if (open_tokens.empty()) return text.substr(at);
      std::size_t opening = open_tokens.back();
      open_tokens.pop_back();
      state = *error ? failed : operator_expected;
      std::cerr << " state=" << state << std::endl;
      *position += static_cast<int>(opening) + 1;
      if (state == operator_expected) break;
    }
  }
}

int Stringtype(const std::string&) { return 2; }
