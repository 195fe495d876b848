// Constant propagation, restriction, quantification and inlining.
#include "forest_fixture.h"

namespace {

using SimplifyTest = ForestTest;

TEST_F(SimplifyTest, ConstantPropagationDeletesUnlessKept) {
  for (bool kept : {false, true}) {
    Bddexpressionwood f;
    bdd x = f.New_var_last("x"), z = f.New_var_last("z"), y = f.New_var_last("y");
    new Bddexpression("x", &f, x, f.manager->Bdd_one(), 0, 0, 3);
    Bddexpression* ey = new Bddexpression("y", &f, y, f.manager->Bdd_and(x, z), 0, 0);
    std::list<int> keep;
    if (kept) keep.push_back(3);
    f.constants_propagation(keep);
    EXPECT_EQ(ey->expression, z);
    EXPECT_EQ(f.users[1], S({2}));
    EXPECT_TRUE(f.users[0].empty());
    EXPECT_EQ(f.exp_ids, kept ? S({0, 2}) : S({2}));
    EXPECT_EQ(f.Exp_table()[0] != nullptr, kept);
  }
}

TEST_F(SimplifyTest, ConstantsPropagateInTurn) {
  declare({"x", "z", "y", "u", "k"});
  eq("x", one());
  eq("y", Not(v("x")));            // becomes 0
  eq("u", Or(v("y"), v("z")));     // then z
  Bddexpression* k = eq("k", zero());  // read by nobody: stays
  w.constants_propagation();
  EXPECT_EQ(at(3)->expression, v("z"));
  EXPECT_EQ(w.exp_ids, S({3, 4}));
  EXPECT_EQ(at(4), k);
  EXPECT_EQ(users(1), S({3}));
  EXPECT_EQ(w.global_tautology(), 0);
  at(3)->setBddExp(one(), 0, 0);
  EXPECT_EQ(w.global_tautology(), 1);
}

TEST_F(SimplifyTest, GlobalTautology) {
  EXPECT_EQ(w.global_tautology(), 1);  // no equation
  declare({"x", "z", "y"});
  eq("x", zero());
  eq("y", Or(v("x"), Not(v("x"))));
  EXPECT_EQ(w.global_tautology(), 1);
  Bddexpression* a = new Bddexpression("z", &w, v("z"), one(), std::string("t"), 0, 0, 0);
  (void)a;
  EXPECT_EQ(w.global_tautology(), 0);  // an abstract equation is not constant
}

// An equation made abstract by a definition text keeps its right member:
// the questions look at that member, not at the flag.
TEST_F(SimplifyTest, AbstractEquationWithAConstantRightMember) {
  declare({"a", "z", "y"});
  eq("z", zero())->setExpDef("t");
  EXPECT_EQ(w.global_tautology(), 1);
  EXPECT_EQ(w.reduce_proposition_by_assertion(), one());
  eq("y", Not(v("a")));
  EXPECT_EQ(w.global_tautology(), 0);
  EXPECT_EQ(w.reduce_proposition_by_assertion(), Not(v("a")));
}

TEST_F(SimplifyTest, ReduceUnderCareAndQuantify) {
  struct Case {
    int op;  // 0 care x, 1 care NOT x, 2 exist x, 3 forall x
    bool y_is_z;
  };
  for (Case c : {Case{0, true}, Case{1, false}, Case{2, true}, Case{3, false}}) {
    Bddexpressionwood f;
    bddpp_manager& m = *f.manager;
    bdd x = f.New_var_last("x"), z = f.New_var_last("z"), y = f.New_var_last("y");
    bdd o = f.New_var_last("o");
    Bddexpression* ey = new Bddexpression("y", &f, y, m.Bdd_and(x, z), 0, 0);
    Bddexpression* eo = new Bddexpression("o", &f, o, m.Bdd_or(y, z), 0, 0);
    if (c.op == 0) f.reduce_expressions(x);
    if (c.op == 1) f.reduce_expressions(m.Bdd_not(x));
    if (c.op == 2) f.reduce_expressions_when_var_forgotten_by_exist_op(0);
    if (c.op == 3) f.reduce_expressions_when_var_forgotten_by_forall_op(0);
    EXPECT_TRUE(f.users[0].empty()) << c.op;
    if (c.y_is_z) {
      EXPECT_EQ(ey->expression, z) << c.op;
      EXPECT_EQ(f.users[1], S({2, 3})) << c.op;
    } else {
      // y became 0 and was propagated into o, then deleted.
      EXPECT_EQ(f.Exp_table()[2], nullptr) << c.op;
      EXPECT_EQ(eo->expression, z) << c.op;
      EXPECT_EQ(f.users[1], S({3})) << c.op;
    }
  }
}

TEST_F(SimplifyTest, CopiesAndCubeRestrictionsRebuildStaleDependencies) {
  // Dependencies written by hand that are not the right member's support:
  // a copy, and a restriction by a cube that leaves the right member as it
  // is, both make them again from the right member, readers included.
  declare({"a", "b", "c", "y", "z"});
  eq("y", And(v("a"), v("b")));
  eq("z", Or(v("c"), v("y")));
  at(3)->dependances = S({2});
  {
    w.shared_manager = 1;
    Bddexpressionwood copy(&w);
    EXPECT_EQ(copy.Exp_table()[3]->dependances, S({0, 1}));
    EXPECT_EQ(copy.Exp_table()[4]->dependances, S({2, 3}));
    w.shared_manager = 0;
  }
  w.reduce_expressions(v("c"));
  EXPECT_EQ(at(3)->dependances, S({0, 1}));
  EXPECT_EQ(at(3)->expression, And(v("a"), v("b")));
  EXPECT_EQ(users(0), S({3}));
  EXPECT_TRUE(users(2).empty());
  EXPECT_TRUE(users(3).empty());
}

TEST_F(SimplifyTest, PropositionQuestions) {
  declare({"a", "b", "x", "y"});
  eq("x", one());
  EXPECT_EQ(w.reduce_proposition_by_assertion(), one());
  EXPECT_EQ(w.reduce_proposition_by_variable(), -1);
  eq("y", Or(And(v("a"), v("b")), v("x")));
  w.compute_dates();
  // x comes first (late date 1) but is constant; y's implicant follows the
  // smaller support: NOT a, then x.
  EXPECT_EQ(w.reduce_proposition_by_assertion(), And(Not(v("a")), v("x")));
  EXPECT_EQ(w.reduce_proposition_by_variable(), -1);  // nothing reads y
  eq("b", Not(v("a")));
  new Bddexpression(&w, v("a"), one(), 0, 0);
  w.update_nb_level(0);
  w.compute_dates();
  // b (early 1, read by y) comes before y; a is constant and reads nothing.
  EXPECT_EQ(w.reduce_proposition_by_variable(), 0);
}

TEST_F(SimplifyTest, SuppressLocalsSparesKeptTypes) {
  declare({"a", "b", "x", "y", "o"});
  eq("x", Not(v("b")));
  eq("y", And(v("x"), v("a")));
  eq("o", v("y"), 0, 0, 1);
  std::list<int> keep{1};
  w.suppress_locals(keep);
  EXPECT_EQ(at(4)->expression, And(v("a"), Not(v("b"))));
  EXPECT_EQ(w.exp_ids, S({4}));
  EXPECT_EQ(users(0), S({4}));
  EXPECT_EQ(users(1), S({4}));
  EXPECT_TRUE(users(2).empty());
}

// A local that reads itself, or that an abstract equation reads, has no
// sound inlining: it is left where it is.
TEST_F(SimplifyTest, SuppressLocalsSkipsUninlinableLocals) {
  declare({"a", "s", "t", "r", "q"});
  eq("s", And(v("s"), v("a")));  // reads itself
  eq("r", Not(v("s")));
  eq("t", Not(v("a")));
  std::set<long> reads{2};
  new Bddexpression(m().Id_var_by_name("q"), &w, reads, "abs(t)", 0, 0);
  w.suppress_locals();
  w.suppress_local(2);
  EXPECT_EQ(w.exp_ids, S({1, 2, 3, 4}));
  EXPECT_EQ(at(3)->expression, Not(v("s")));
  EXPECT_EQ(at(1)->expression, And(v("s"), v("a")));
  EXPECT_EQ(users(2), S({4}));
}

TEST_F(SimplifyTest, SuppressWiresThenDatesFromCriticalPaths) {
  declare({"x", "c", "y", "z"});
  eq("y", v("x"));
  eq("z", Or(v("y"), v("c")));
  w.late_dates[2] = 5;
  w.suppress_wires();
  EXPECT_EQ(at(2), nullptr);
  EXPECT_EQ(late(2), 0);
  EXPECT_EQ(at(3)->expression, Or(v("x"), v("c")));
  EXPECT_EQ(at(3)->dependances, S({0, 1}));
  EXPECT_EQ(users(0), S({3}));
  EXPECT_EQ(early(3), 2);
  EXPECT_EQ(late(3), 0);
  EXPECT_EQ(w.Nb_level(), 0);
}

TEST_F(SimplifyTest, SuppressLocal) {
  declare({"a", "b", "x", "y", "s", "r"});
  eq("x", Not(v("a")));
  eq("y", And(v("x"), v("b")));
  eq("s", Or(v("s"), v("a")));
  eq("r", v("s"));
  w.suppress_local(3);  // nobody reads y
  EXPECT_NE(at(3), nullptr);

  testing::internal::CaptureStderr();
  w.suppress_local(4);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("ERROR: detected self-dependance about variable : 4 !!!\n"
                      "in associated expression: (", 0),
            0u);
  EXPECT_NE(err.find("in associated wood:\nwood Bddexpression statistics:"), std::string::npos);
  EXPECT_EQ(at(5)->expression, v("s"));

  w.suppress_local(2);
  EXPECT_EQ(at(2), nullptr);
  EXPECT_EQ(at(3)->expression, And(Not(v("a")), v("b")));
  EXPECT_EQ(users(0), S({3, 4}));
  EXPECT_TRUE(users(2).empty());
}

}  // namespace
