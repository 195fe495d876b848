/*
 * Tests expressions_checker. The checker is given variables, operators with a kind number, and a
 * bracket pair; it then checks a space-separated text and returns 0 to accept or another code to
 * refuse. It also writes a token and state trace to stderr. The Checker fixture captures that
 * trace on each run so tests can compare it exactly.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "utilities/Stringexp.h"

namespace {

class Checker : public testing::Test {
 protected:
  void SetUp() override {
    c.add_variable("a");
    c.add_variable("b");
    // Kind 2 acts between operands, as "a + b" shows; kind 1 acts before one, as "- a" shows.
    c.add_operator("+", 2);
    c.add_operator("-", 1);
    c.add_factor("(", ")");
  }
  int run(const std::string& text) {
    // The capture wraps only this call, so each run replaces the previous trace.
    testing::internal::CaptureStderr();
    int r = c.check(text);
    trace = testing::internal::GetCapturedStderr();
    return r;
  }
  expressions_checker c;
  std::string trace;
};

TEST_F(Checker, AcceptsAndTraces) {
  EXPECT_EQ(run("a + b"), 0);
  EXPECT_EQ(trace, "tok=a state=2\ntok=+ state=1\ntok=b state=2\ntok= state=3\n");
}

TEST_F(Checker, ResultsTable) {
  struct Case {
    const char* text;
    int expected;
  };
  // "a - b" gives 5, like "a b", because "-" is registered only as a kind 1 operator.
  const Case cases[] = {
      {"- a", 0},     {"a b", 5},        {"( a + b )", 0}, {"( a", 5},   {"a )", 3},
      {"", 2},        {"+ a", 3},        {"a +", 6},       {"( ( a ) + b )", 0},
      {"a + b  ", 0}, {"a ) b", 3},      {"x", 3},         {"a - b", 5},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    EXPECT_EQ(run(k.text), k.expected);
  }
}

TEST_F(Checker, NestedTraceSitsInsideTheOpeningLine) {
  EXPECT_EQ(run("( a )"), 0);
  // The nested tokens are traced after "tok=(" but before that token's " state=2", so the bracket
  // content appears inside its opening line.
  EXPECT_EQ(trace, "tok=(tok=a state=2\ntok=) state=3\n state=2\ntok= state=3\n");
}

TEST_F(Checker, NumbersMakeEveryTokenAnOperand) {
  // Once numbers are accepted, unknown words and even operators pass as operands; an empty text is
  // still refused with 2.
  c.accept_numbers();
  EXPECT_EQ(run("12 + x"), 0);
  EXPECT_EQ(run("+ + a"), 0);
  EXPECT_EQ(run(""), 2);
}

TEST(CheckerKinds, FirstDeclaredKindWinsAndOddKindsAreRefused) {
  expressions_checker c;
  c.add_variable("a");
  c.add_operator("*", 2);
  // A second registration of "*" with kind 1 is ignored, and kind 7 is refused. As a result "?"
  // behaves as an unknown token.
  c.add_operator("*", 1);
  c.add_operator("?", 7);
  testing::internal::CaptureStderr();
  EXPECT_EQ(c.check("a * a"), 0);
  EXPECT_EQ(c.check("* a"), 3);
  EXPECT_EQ(c.check("a ? a"), 5);
  EXPECT_EQ(c.check("? a"), 3);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Stringtype("anything"), 2);
}

}  // namespace

namespace {

TEST_F(Checker, DeepNestingNeedsNoDeepCallStack) {
  const int n = 100000;
  std::string open, close;
  for (int i = 0; i < n; ++i) {
    open += "( ";
    close += " )";
  }
  // The trace of so many tokens is kept in memory rather than captured
  // through a file: one flushed line per token is far too slow there.
  std::ostringstream sink;
  // cerr is pointed at an in-memory buffer and restored before any expectation runs.
  std::streambuf* saved = std::cerr.rdbuf(sink.rdbuf());
  int closed = c.check(open + "a" + close);
  int unclosed = c.check(open + "a");
  std::cerr.rdbuf(saved);
  EXPECT_EQ(closed, 0);
  // With n = 100000 the unclosed case returns 1 + 200000 + 2 = 200003.
  EXPECT_EQ(unclosed, 1 + 2 * n + 2);  // the depth stays n
}

}  // namespace
