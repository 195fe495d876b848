// Boolean expression parser: token function, LALR(1) driver over constant
// tables, and the manager's entry points.
#include "bdd/parse_exp_bdd.h"

#include "utilities/Stringpp.h"
#include "utilities/Stringpp_scan.h"

#include <climits>
#include <iostream>
#include <utility>
#include <vector>

class_exp_bdd_parser* pexp_bdd_parser = nullptr;

// ---------------------------------------------------------------------------
// Parser object
// ---------------------------------------------------------------------------
class_exp_bdd_parser::class_exp_bdd_parser(bddpp_manager* m)
    : manager(m), priority(0), result(nullptr) {
  pexp_bdd_parser = this;
}

class_exp_bdd_parser::~class_exp_bdd_parser() {
  delete result;
  // The token function and the grammar must never reach a dead parser.
  if (pexp_bdd_parser == this) pexp_bdd_parser = nullptr;
}

int class_exp_bdd_parser::parse(const std::string& text) {
  rest = text;
  next = 0;
  return exp_bddparse();
}

bdd class_exp_bdd_parser::bddexpression() const { return result ? *result : bdd(); }

void exp_bdderror(const char* message) { std::cerr << message << std::endl; }

// ---------------------------------------------------------------------------
// Tokens
// ---------------------------------------------------------------------------
namespace {

int Token_code(const std::string& t) {
  if (t.empty()) return EXP_BDD_END;
  if (t == "(" || t == "[") return EXP_BDD_OPEN;
  if (t == ")" || t == "]") return EXP_BDD_CLOSE;
  if (t == "<") return EXP_BDD_OPEN_ANGLE;
  if (t == ">") return EXP_BDD_CLOSE_ANGLE;
  if (t == "and" || t == "AND" || t == "." || t == "&") return EXP_BDD_AND;
  if (t == "or" || t == "OR" || t == "+" || t == "|") return EXP_BDD_OR;
  if (t == "not" || t == "NOT" || t == "!" || t == "~") return EXP_BDD_NOT;
  if (t == "xor" || t == "XOR") return EXP_BDD_XOR;
  if (t == "xnor" || t == "XNOR") return EXP_BDD_XNOR;
  if (t == "0") return EXP_BDD_ZERO;
  if (t == "1") return EXP_BDD_ONE;
  return EXP_BDD_NAME;
}

}  // namespace

int exp_bddlex(void*) {
  class_exp_bdd_parser* p = pexp_bdd_parser;
  if (!p) return EXP_BDD_END;
  // The text stays whole and a position walks through it, so that each
  // token costs its own length, not the length of what follows it.
  std::size_t begin, end;
  scan_Stringtoken(p->rest, p->next, ' ', begin, end);
  p->token.assign(p->rest, begin, end - begin);
  p->next = end;
  return Token_code(p->token);
}

// ---------------------------------------------------------------------------
// Grammar driver
//
// The automaton is the LALR(1) one of the grammar below, with default
// reductions: a state whose only action is one reduction reduces without
// reading a token, so a name or a priority is read from the current token
// before the next one is taken; a state with both shifts and one reduction
// reduces on every token it cannot shift. The stack bound is the same as a
// generated parser's (room for 10000 states).
//
//   r1  text       -> prio_part expression      (accepts at once)
//   r2  prio_part  -> (empty)
//   r3  prio_part  -> '<' priority '>'
//   r4  priority   -> ZERO                       (refused)
//   r5  priority   -> ONE
//   r6  priority   -> NAME
//   r7  expression -> expression OR term
//   r8  expression -> expression XOR term
//   r9  expression -> expression XNOR term
//   r10 expression -> term
//   r11 term       -> term AND factor
//   r12 term       -> factor
//   r13 factor     -> '(' expression ')'
//   r14 factor     -> NOT factor
//   r15 factor     -> NAME
//   r16 factor     -> ZERO
//   r17 factor     -> ONE
// ---------------------------------------------------------------------------
namespace {

enum Nonterminal { TEXT, PRIO_PART, PRIORITY, EXPRESSION, TERM, FACTOR };

struct Rule {
  Nonterminal lhs;
  int length;
};

const Rule kRules[18] = {
    {TEXT, 0},       {TEXT, 2},       {PRIO_PART, 0},  {PRIO_PART, 3},  {PRIORITY, 1},
    {PRIORITY, 1},   {PRIORITY, 1},   {EXPRESSION, 3}, {EXPRESSION, 3}, {EXPRESSION, 3},
    {EXPRESSION, 1}, {TERM, 3},       {TERM, 1},       {FACTOR, 3},     {FACTOR, 2},
    {FACTOR, 1},     {FACTOR, 1},     {FACTOR, 1}};

const int kStates = 29;

// Reduction of a state that reads no token; 0 when the state needs one.
const int kDefaulted[kStates] = {0, 0, 0, 0,  4, 5, 6,  0, 0, 0,  0,  15, 16, 17, 0,
                                 0, 12, 3, 0, 14, 0, 0, 0, 0, 13, 0, 0,  0,  11};

// Reduction taken on a token the state cannot shift; 0 means a syntax error.
const int kOnOther[kStates] = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
                               10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 8, 9, 0};

// Shift target of a state on a token, -1 when none.
int Shift(int state, int token) {
  switch (state) {
    case 0:
      return token == EXP_BDD_OPEN_ANGLE ? 1 : -1;
    case 1:
      if (token == EXP_BDD_ZERO) return 4;
      if (token == EXP_BDD_ONE) return 5;
      if (token == EXP_BDD_NAME) return 6;
      return -1;
    case 7:
      return token == EXP_BDD_CLOSE_ANGLE ? 17 : -1;
    case 3:
    case 9:
    case 10:
    case 20:
    case 21:
    case 22:
    case 23:
      // Beginning of a factor.
      switch (token) {
        case EXP_BDD_OPEN: return 9;
        case EXP_BDD_NOT: return 10;
        case EXP_BDD_NAME: return 11;
        case EXP_BDD_ZERO: return 12;
        case EXP_BDD_ONE: return 13;
        default: return -1;
      }
    case 14:
    case 18:
      switch (token) {
        case EXP_BDD_OR: return 20;
        case EXP_BDD_XOR: return 21;
        case EXP_BDD_XNOR: return 22;
        case EXP_BDD_CLOSE: return state == 18 ? 24 : -1;
        default: return -1;
      }
    case 15:
    case 25:
    case 26:
    case 27:
      return token == EXP_BDD_AND ? 23 : -1;
    default:
      return -1;
  }
}

int Goto(int state, Nonterminal n) {
  switch (n) {
    case TEXT: return 2;
    case PRIO_PART: return 3;
    case PRIORITY: return 7;
    case EXPRESSION: return state == 9 ? 18 : 14;
    case TERM:
      if (state == 20) return 25;
      if (state == 21) return 26;
      if (state == 22) return 27;
      return 15;
    case FACTOR:
      if (state == 10) return 19;
      if (state == 23) return 28;
      return 16;
  }
  return -1;
}

const std::size_t kMaxDepth = 10000;

struct Value {
  bdd f;
  int n = 0;
};

enum Outcome { GO_ON = -1, ACCEPTED = 0, FAILED = 1 };

// The value of a run of decimal digits when it fits a priority (an int);
// false for a larger one, which would otherwise wrap to another priority.
bool fits_priority(const std::string& digits, int& value) {
  long long v = 0;
  for (char c : digits) {
    v = v * 10 + (c - '0');
    if (v > INT_MAX) return false;
  }
  value = static_cast<int>(v);
  return true;
}

// Runs the action of rule r over the rule's values; the result goes to out.
Outcome Act(class_exp_bdd_parser* p, int r, Value* v, Value& out) {
  bddpp_manager* m = p->manager;
  switch (r) {
    case 1:
      p->priority = v[0].n;
      delete p->result;
      p->result = new bdd(v[1].f);
      return ACCEPTED;
    case 2: out.n = 0; break;
    case 3: out.n = v[1].n; break;
    case 4:
      std::cerr << "parsing error in expression: \"0\" is not a correct priority value ..."
                << std::endl;
      return FAILED;
    case 5: out.n = 1; break;
    case 6:
      if (p->token == "other" || p->token == "default") {
        out.n = -1;
      } else if (checkuint(p->token) && fits_priority(p->token, out.n)) {
      } else {
        std::cerr << "parsing error in expression: name \"" << p->token
                  << "\" is not a correct priority value ..." << std::endl;
        return FAILED;
      }
      break;
    case 7: out.f = m->Bdd_or(v[0].f, v[2].f); break;
    case 8: out.f = m->Bdd_xor(v[0].f, v[2].f); break;
    case 9: out.f = m->Bdd_xnor(v[0].f, v[2].f); break;
    case 10:
    case 12: out.f = v[0].f; break;
    case 11: out.f = m->Bdd_and(v[0].f, v[2].f); break;
    case 13: out.f = v[1].f; break;
    case 14: out.f = m->Bdd_not(v[1].f); break;
    case 15:
      if (m->Id_var_by_name(p->token) < 0) {
        std::cerr << "parsing error in expression: name \"" << p->token
                  << "\" not identificated ..." << std::endl;
        return FAILED;
      }
      out.f = m->Bdd_var_by_name(p->token);
      break;
    case 16: out.f = m->Bdd_zero(); break;
    case 17: out.f = m->Bdd_one(); break;
    default: break;
  }
  return GO_ON;
}

}  // namespace

int exp_bddparse() {
  class_exp_bdd_parser* p = pexp_bdd_parser;
  if (!p || !p->manager) return 1;
  std::vector<int> states{0};
  std::vector<Value> values(1);
  int lookahead = -1;  // no token read yet
  for (;;) {
    if (states.size() >= kMaxDepth) {
      exp_bdderror("memory exhausted");
      return 2;
    }
    const int s = states.back();
    int r = kDefaulted[s];
    if (!r) {
      if (lookahead < 0) lookahead = exp_bddlex();
      const int target = Shift(s, lookahead);
      if (target >= 0) {
        states.push_back(target);
        values.emplace_back();
        lookahead = -1;
        continue;
      }
      r = kOnOther[s];
      if (!r) {
        exp_bdderror("syntax error");
        return 1;
      }
    }
    const int len = kRules[r].length;
    Value out;
    const Outcome o = Act(p, r, values.data() + (values.size() - len), out);
    if (o != GO_ON) return o;
    states.resize(states.size() - len);
    values.resize(values.size() - len);
    states.push_back(Goto(states.back(), kRules[r].lhs));
    values.push_back(std::move(out));
  }
}

// ---------------------------------------------------------------------------
// Entry points of the manager
// ---------------------------------------------------------------------------
namespace {

void Refusal(const std::string& text, const char* why) {
  std::cerr << "PARSING ERROR about expression: \"" << text << "\"" << why << std::endl;
}

// Every road writes the result code: a refused text gives 1, so a caller
// that tests the code never mistakes a refusal for the constant 0.
bdd Parse(bddpp_manager* m, const std::string& text, int* priority, int* code) {
  auto set_code = [code](int c) {
    if (code) *code = c;
  };
  if (text.empty()) {
    set_code(1);
    return m->Bdd_zero();
  }
  if (text.find('/') != std::string::npos) {
    Refusal(text, ": / char detection!");
    set_code(1);
    return m->Bdd_zero();
  }
  if (char_occurences(text, '(') != char_occurences(text, ')')) {
    Refusal(text, ": bad parenthesing!");
    set_code(1);
    return m->Bdd_zero();
  }
  class_exp_bdd_parser parser(m);
  const int c = parser.parse(text);
  set_code(c);
  if (c != 0) {
    Refusal(text, "");
    return m->Bdd_zero();
  }
  if (priority) *priority = parser.prio();
  return parser.bddexpression();
}

}  // namespace

bdd bddpp_manager::Parse_expression(const std::string& text, int* priority, int* code) {
  if (priority) *priority = 0;
  return Parse(this, text, priority, code);
}

bdd bddpp_manager::Parse_expression(const std::string& text, int* code) {
  int priority = 0;
  bdd f = Parse(this, text, &priority, code);
  if (priority != 0) {
    Refusal(text, ": unknown symbols '<' and '>' ");
    if (code) *code = 1;
    return Bdd_zero();
  }
  return f;
}
