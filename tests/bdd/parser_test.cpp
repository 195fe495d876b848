// Boolean expression text: precedence, keywords, priorities, refusals with
// their messages, and the parser stack bound.
#include "bdd/parse_exp_bdd.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Besides a, b and c, a variable named "a.b" exists, even though "." is also read as and, as in "a
// + b . c".
struct Parser : ::testing::Test {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  bdd c = m.New_var_last("c");
  bdd ab = m.New_var_last("a.b");

  // Parses through the overload with priority; code and priority start
  // with values no road gives, so an unwritten one shows.
  bdd Parse(const std::string& text, int& priority, int& code, std::string& err) {
    priority = 77;
    code = 77;
    // stderr is captured so that any message can be compared exactly, and an empty one proves
    // silence.
    testing::internal::CaptureStderr();
    bdd f = m.Parse_expression(text, &priority, &code);
    err = testing::internal::GetCapturedStderr();
    return f;
  }
  // Overload without the priority argument; only code is reset.
  bdd Parse(const std::string& text, int& code, std::string& err) {
    code = 77;
    testing::internal::CaptureStderr();
    bdd f = m.Parse_expression(text, &code);
    err = testing::internal::GetCapturedStderr();
    return f;
  }
};

}  // namespace

TEST_F(Parser, PrecedenceGroupingAndKeywords) {
  const bdd na = m.Bdd_not(a);
  // The cases show that and binds tighter than or, xor and xnor, which take their operands left to
  // right. Brackets of either kind close each other, and text after a complete expression and a
  // blank is dropped, as "a b" and "a or b c and a" show.
  struct Case {
    const char* text;
    bdd expected;
  } cases[] = {
      {"a", a},
      {"not a and b", m.Bdd_and(na, b)},
      {"a or b and c", m.Bdd_or(a, m.Bdd_and(b, c))},
      {"a xnor b xor c", m.Bdd_xor(m.Bdd_xnor(a, b), c)},
      {"a xor b or c", m.Bdd_or(m.Bdd_xor(a, b), c)},
      {"a and b or c and not a", m.Bdd_or(m.Bdd_and(a, b), m.Bdd_and(c, na))},
      {"not (a or b)", m.Bdd_not(m.Bdd_or(a, b))},
      {"not not a", a},
      {"NOT a AND b OR c XOR a XNOR b",
       m.Bdd_xnor(m.Bdd_xor(m.Bdd_or(m.Bdd_and(na, b), c), a), b)},
      {"!a&b|~c", m.Bdd_or(m.Bdd_and(na, b), m.Bdd_not(c))},
      {"a + b . c", m.Bdd_or(a, m.Bdd_and(b, c))},
      {"[a]", a},
      {"(a] and [b)", m.Bdd_and(a, b)},
      {"a.b", ab},
      {"a.b and c", m.Bdd_and(ab, c)},
      {"a b", a},
      {"a or b c and a", m.Bdd_or(a, b)},
      {"a or b   ", m.Bdd_or(a, b)},
      {"0", m.Bdd_zero()},
      {"1 and a", a},
      {"a or 0", a},
      {"a and not b or c", m.Bdd_or(m.Bdd_and(a, m.Bdd_not(b)), c)},
  };
  // Every case goes through both overloads. A text without a written priority yields priority 0.
  for (const Case& k : cases) {
    int priority, code;
    std::string err;
    bdd f = Parse(k.text, priority, code, err);
    EXPECT_EQ(f, k.expected) << k.text;
    EXPECT_EQ(code, 0) << k.text;
    EXPECT_EQ(priority, 0) << k.text;
    EXPECT_EQ(err, "") << k.text;
    f = Parse(k.text, code, err);
    EXPECT_EQ(f, k.expected) << k.text;
    EXPECT_EQ(code, 0) << k.text;
  }
}

// "<other>" and "<default>" give -1, and leading zeros are accepted up to the largest int.
TEST_F(Parser, Priorities) {
  struct Case {
    const char* text;
    int priority;
  } cases[] = {
      {"<other> a", -1}, {"<default> a", -1}, {"<12> a", 12}, {"<1> a", 1}, {"<00> a", 0},
      {"<2147483647> a", 2147483647}, {"<0002147483647> a", 2147483647},
  };
  for (const Case& k : cases) {
    int priority, code;
    std::string err;
    bdd f = Parse(k.text, priority, code, err);
    EXPECT_EQ(f, a) << k.text;
    EXPECT_EQ(code, 0) << k.text;
    EXPECT_EQ(priority, k.priority) << k.text;
    EXPECT_EQ(err, "") << k.text;
  }
  // Without a priority argument a written priority is refused, except one
  // whose value is 0.
  int code;
  std::string err;
  // "<00> a" passes because its value is 0. "<1> a" gives zero with code 1 and a message.
  EXPECT_EQ(Parse("<00> a", code, err), a);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Parse("<1> a", code, err), m.Bdd_zero());
  EXPECT_EQ(code, 1);
  EXPECT_EQ(err, "PARSING ERROR about expression: \"<1> a\": unknown symbols '<' and '>' \n");
}

// Every refusal returns the zero function with code 1 through both overloads, and leaves priority
// 0. The empty text is refused without any message.
TEST_F(Parser, RefusalsGiveZeroCodeOneAndTheirMessages) {
  const std::string pe = "PARSING ERROR about expression: ";
  struct Case {
    const char* text;
    std::string err;
  } cases[] = {
      {"", ""},
      {"a / b", pe + "\"a / b\": / char detection!\n"},
      {"(a / b", pe + "\"(a / b\": / char detection!\n"},
      {"(a", pe + "\"(a\": bad parenthesing!\n"},
      {"[a)", pe + "\"[a)\": bad parenthesing!\n"},
      {"a and", "syntax error\n" + pe + "\"a and\"\n"},
      {"(a b)", "syntax error\n" + pe + "\"(a b)\"\n"},
      {"a || b", "syntax error\n" + pe + "\"a || b\"\n"},
      {"a && b", "syntax error\n" + pe + "\"a && b\"\n"},
      {"()", "syntax error\n" + pe + "\"()\"\n"},
      {"<1>", "syntax error\n" + pe + "\"<1>\"\n"},
      {"<2 a", "syntax error\n" + pe + "\"<2 a\"\n"},
      {"x", "parsing error in expression: name \"x\" not identificated ...\n" + pe + "\"x\"\n"},
      {"And", "parsing error in expression: name \"And\" not identificated ...\n" + pe +
                  "\"And\"\n"},
      {"a and x or", "parsing error in expression: name \"x\" not identificated ...\n" + pe +
                         "\"a and x or\"\n"},
      {"a and ", "parsing error in expression: name \" \" not identificated ...\n" + pe +
                     "\"a and \"\n"},
      {"<0> a",
       "parsing error in expression: \"0\" is not a correct priority value ...\n" + pe +
           "\"<0> a\"\n"},
      {"<x> a", "parsing error in expression: name \"x\" is not a correct priority value ...\n" +
                    pe + "\"<x> a\"\n"},
      // Priorities past the largest int would wrap to another priority.
      {"<4294967297> a", "parsing error in expression: name \"4294967297\" is not a correct "
                         "priority value ...\n" + pe + "\"<4294967297> a\"\n"},
      {"<4294967295> a", "parsing error in expression: name \"4294967295\" is not a correct "
                         "priority value ...\n" + pe + "\"<4294967295> a\"\n"},
      {"<2147483648> a", "parsing error in expression: name \"2147483648\" is not a correct "
                         "priority value ...\n" + pe + "\"<2147483648> a\"\n"},
  };
  // The priority overload runs first, then the other; both must print the same message.
  for (const Case& k : cases) {
    int priority, code;
    std::string err;
    bdd f = Parse(k.text, priority, code, err);
    EXPECT_EQ(f, m.Bdd_zero()) << k.text;
    EXPECT_EQ(code, 1) << k.text;
    EXPECT_EQ(priority, 0) << k.text;
    EXPECT_EQ(err, k.err) << k.text;
    f = Parse(k.text, code, err);
    EXPECT_EQ(f, m.Bdd_zero()) << k.text;
    EXPECT_EQ(code, 1) << k.text;
    EXPECT_EQ(err, k.err) << k.text;
  }
}

// 5000 nested parentheses parse to a. 10000 overflow the parser stack, which is reported with code
// 2 and "memory exhausted" instead of code 1.
TEST_F(Parser, StackBound) {
  const auto nested = [](int n) {
    return std::string(n, '(') + "a" + std::string(n, ')');
  };
  int code;
  std::string err;
  EXPECT_EQ(Parse(nested(5000), code, err), a);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(err, "");

  const std::string deep = nested(10000);
  EXPECT_EQ(Parse(deep, code, err), m.Bdd_zero());
  EXPECT_EQ(code, 2);
  EXPECT_EQ(err, "memory exhausted\nPARSING ERROR about expression: \"" + deep + "\"\n");
}

// While p lives, pexp_bdd_parser points to it, and it holds a null expression until parse
// succeeds. Leaving the block resets the pointer to nullptr.
TEST_F(Parser, ParserObject) {
  {
    class_exp_bdd_parser p(&m);
    EXPECT_EQ(pexp_bdd_parser, &p);
    EXPECT_EQ(p.bddexpression(), bdd());
    EXPECT_EQ(p.parse("<12> a and b"), 0);
    EXPECT_EQ(p.bddexpression(), m.Bdd_and(a, b));
    EXPECT_EQ(p.prio(), 12);
  }
  EXPECT_EQ(pexp_bdd_parser, nullptr);
}

// For each strategy 0..2, the printed sum of products parses back to the same function, including
// the variable "a.b" and the constants.
TEST_F(Parser, SumsOfProductsReadBack) {
  const bdd functions[] = {m.Bdd_zero(),
                           m.Bdd_one(),
                           m.Bdd_not(a),
                           m.Bdd_or(m.Bdd_and(a, m.Bdd_not(b)), c),
                           m.Bdd_xor(m.Bdd_xnor(a, b), m.Bdd_or(c, ab))};
  for (const bdd& f : functions) {
    for (int strategy = 0; strategy <= 2; ++strategy) {
      const std::string text = m.Print_sop_to_String(" or ", " and ", "not ", "", f, strategy);
      int code;
      std::string err;
      EXPECT_EQ(Parse(text, code, err), f) << text;
      EXPECT_EQ(code, 0) << text;
    }
  }
}

// A text of a megabyte is read to its end, each token where it stands.
TEST_F(Parser, AMegabyteOfText) {
  std::string text;
  // 90000 copies of 12 characters give 1,080,000 characters; the doubled blank checks that runs of
  // spaces are skipped.
  for (int i = 0; i < 90000; ++i) text += "a and  b or ";
  text += "not c";
  ASSERT_GT(text.size(), std::size_t{1} << 20);
  int priority, code;
  std::string err;
  const bdd f = Parse(text, priority, code, err);
  // Only the first 200 characters of a failure message are shown.
  EXPECT_EQ(code, 0) << err.substr(0, 200);
  // Repeated identical products collapse by or, leaving (a and b) or not c.
  EXPECT_EQ(f, m.Bdd_or(m.Bdd_and(a, b), m.Bdd_not(c)));
}
