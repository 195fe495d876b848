// Causality-loop breaking and the Shannon split of one equation.
#include "forest_fixture.h"

#include <sstream>
#include <string>

namespace {

struct LoopsTest : ForestTest {
  long pos(const std::string& name) { return m().Index_var_by_name(name); }
  bdd var(const std::string& name) { return m().Bdd_var_by_name(name); }
  bdd rhs(const std::string& name) { return at(pos(name))->expression; }
  bdd ite(const bdd& c, const bdd& t, const bdd& e) { return m().Bdd_ite(c, t, e); }

  // a = (s and x) or (not s and b), b = (s and a) or (not s and y): each
  // value of s opens the loop.
  void false_loop() {
    declare({"s", "x", "y", "a", "b"});
    eq("a", Or(And(v("s"), v("x")), And(Not(v("s")), v("b"))));
    eq("b", Or(And(v("s"), v("a")), And(Not(v("s")), v("y"))));
  }
};

TEST_F(LoopsTest, ForestWithoutLoopIsLeftAlone) {
  declare({"x", "y", "z"});
  eq("y", Not(v("x")));
  eq("z", And(v("x"), v("y")));
  int status = 7;
  EXPECT_TRUE(w.loop_breaking(S({0}), status).empty());
  EXPECT_EQ(status, 1);
  EXPECT_EQ(m().variables_number, 3);
  EXPECT_EQ(w.Nb_level(), 3);  // the dates were computed again
}

TEST_F(LoopsTest, FalseLoopIsBrokenOnTheInputReadMost) {
  false_loop();
  ASSERT_EQ(w.loop_detection(), L({3, 4}));
  int status = 0;
  EXPECT_EQ(w.loop_breaking(S({0, 1, 2}), status), S({5, 6, 7, 8}));
  EXPECT_EQ(status, 1);

  const char* names[] = {"a_s", "a_nots", "b_s", "b_nots"};
  const long dates[] = {1, 2, 2, 1};
  for (long i = 0; i < 4; ++i) {
    EXPECT_EQ(m().Name_var_by_index(5 + i), names[i]);
    EXPECT_EQ(at(5 + i)->name, names[i]);
    EXPECT_EQ(early(5 + i), dates[i]) << names[i];
  }
  EXPECT_EQ(rhs("a_s"), v("x"));
  EXPECT_EQ(rhs("a_nots"), var("b_nots"));
  EXPECT_EQ(rhs("b_s"), var("a_s"));
  EXPECT_EQ(rhs("b_nots"), v("y"));
  EXPECT_EQ(rhs("a"), ite(v("s"), var("a_s"), var("a_nots")));
  EXPECT_EQ(rhs("b"), ite(v("s"), var("b_s"), var("b_nots")));
  EXPECT_EQ(users(8), S({6, 4}));
  EXPECT_TRUE(w.loop_detection().empty());
  std::ostringstream check;
  w.coherence_dependances_check(check);
  EXPECT_EQ(check.str().find("ERROR"), std::string::npos) << check.str();
}

// A true loop stays closed whatever the inputs: every candidate is used,
// the lower one first on a tie, then the breaking gives up.
TEST_F(LoopsTest, TrueLoopUsesEveryCandidateThenGivesUp) {
  declare({"x", "y", "a", "b"});
  eq("a", And(v("b"), v("x")));
  eq("b", Or(v("a"), v("y")));
  int status = 1;
  const std::set<long> made = w.loop_breaking(S({0, 1}), status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(w.loop_detection().empty());
  // First pass on x (tie broken to the lower position), second on y.
  EXPECT_EQ(m().Name_var_by_index(4), "a_x");
  EXPECT_EQ(m().Name_var_by_index(5), "a_notx");
  EXPECT_GE(pos("a_x_y"), 8);
  for (long p : made) EXPECT_TRUE(at(p) != nullptr);
  EXPECT_EQ(rhs("a_notx"), zero());
}

// Only inputs and constants may be chosen; an equation reading something
// may not, even when it is a candidate read by the loop.
TEST_F(LoopsTest, ChoiceTakesInputsAndConstantsOnly) {
  declare({"k", "x", "y", "a", "b"});
  eq("k", one());
  eq("a", Or(And(v("k"), v("x")), And(Not(v("k")), v("b"))));
  eq("b", Or(And(v("k"), v("a")), And(Not(v("k")), v("y"))));
  int status = 1;
  EXPECT_TRUE(w.loop_breaking(S({3, 4}), status).empty());
  EXPECT_EQ(status, 0);
  EXPECT_EQ(m().variables_number, 5);

  EXPECT_EQ(w.loop_breaking(S({0, 3, 4}), status), S({5, 6, 7, 8}));
  EXPECT_EQ(status, 1);
  EXPECT_EQ(m().Name_var_by_index(5), "a_k");
}

TEST_F(LoopsTest, SplitRefusals) {
  declare({"x", "y", "z"});
  eq("y", Not(v("x")));
  std::set<long> reads = S({0});
  new Bddexpression(m().Id_var_by_name("z"), &w, reads, "F", 0, 0);
  const long before = m().variables_number;
  struct Case {
    long equation, v;
  } cases[] = {{2, 0}, {1, -1}, {1, 3}, {1, 100}};
  for (const Case& c : cases) {
    long p = 0, q = 0;
    const bdd old = at(c.equation)->expression;
    at(c.equation)->Shannon_expand(c.v, p, q);
    EXPECT_EQ(p, -3);
    EXPECT_EQ(q, -3);
    EXPECT_EQ(at(c.equation)->expression, old);
  }
  EXPECT_EQ(m().variables_number, before);

  Bddexpression free_equation;
  long p = 0, q = 0;
  free_equation.Shannon_expand(0, p, q);
  EXPECT_EQ(p, -3);
  EXPECT_EQ(q, -3);
}

// A second split of one equation on one variable must not reuse the first
// cofactors' variables: the new cofactors of ite(s, e_s, e_nots) are e_s and
// e_nots themselves, and the first cofactors keep their equations.
TEST_F(LoopsTest, SecondSplitMakesFreshVariables) {
  declare({"s", "a", "e"});
  eq("e", And(v("s"), v("a")));
  long p1, q1, p2, q2;
  at(2)->Shannon_expand(0, p1, q1);
  EXPECT_EQ(p1, 3);
  EXPECT_EQ(q1, 4);
  at(2)->Shannon_expand(0, p2, q2);
  EXPECT_EQ(p2, 5);
  EXPECT_EQ(q2, 6);
  EXPECT_EQ(m().Name_var_by_index(5), "e_s_1");
  EXPECT_EQ(m().Name_var_by_index(6), "e_nots_1");
  EXPECT_EQ(rhs("e_s"), v("a"));
  EXPECT_EQ(rhs("e_nots"), zero());
  EXPECT_EQ(rhs("e_s_1"), var("e_s"));
  EXPECT_EQ(rhs("e_nots_1"), var("e_nots"));
  EXPECT_EQ(rhs("e"), ite(v("s"), var("e_s_1"), var("e_nots_1")));
  EXPECT_EQ(w.exp_number(), 5);
}

// A free variable already named like a cofactor: the split takes a fresh
// name, and the cofactors still read the cofactors of their own case.
TEST_F(LoopsTest, CofactorNameAlreadyKnown) {
  false_loop();
  declare({"a_s"});
  int status = 0;
  EXPECT_EQ(w.loop_breaking(S({0, 1, 2}), status), S({6, 7, 8, 9}));
  EXPECT_EQ(status, 1);
  EXPECT_EQ(at(5), nullptr);
  EXPECT_EQ(rhs("a_s_1"), v("x"));
  EXPECT_EQ(rhs("a_nots"), var("b_nots"));
  EXPECT_EQ(rhs("b_s"), var("a_s_1"));
  EXPECT_EQ(rhs("b_nots"), v("y"));
  EXPECT_TRUE(w.loop_detection().empty());
}

}  // namespace
