// Connectives and tests, with the global ids of the nodes they make.
#include "bdd/bddpp.h"

#include <gtest/gtest.h>

namespace {

struct ConnectivesAbc : ::testing::Test {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  bdd c = m.New_var_last("c");
  bdd one = m.Bdd_one();
  bdd zero = m.Bdd_zero();
  bdd Not(const bdd& f) { return m.Bdd_not(f); }
};

}  // namespace

TEST_F(ConnectivesAbc, TerminalCasesMakeNoNode) {
  bdd f = m.Bdd_and(a, b);
  const long next = m.Bdd_total_size();
  for (const bdd& g : {a, Not(a), f, Not(f)}) {
    EXPECT_EQ(m.Bdd_and(g, one), g);
    EXPECT_EQ(m.Bdd_and(one, g), g);
    EXPECT_EQ(m.Bdd_and(g, zero), zero);
    EXPECT_EQ(m.Bdd_and(g, g), g);
    EXPECT_EQ(m.Bdd_and(g, Not(g)), zero);
    EXPECT_EQ(m.Bdd_or(g, zero), g);
    EXPECT_EQ(m.Bdd_or(zero, g), g);
    EXPECT_EQ(m.Bdd_or(g, one), one);
    EXPECT_EQ(m.Bdd_or(g, g), g);
    EXPECT_EQ(m.Bdd_or(g, Not(g)), one);
  }
  EXPECT_EQ(m.Bdd_total_size(), next);
}

TEST_F(ConnectivesAbc, CreationOrderOfAndOr) {
  bdd f = m.Bdd_and(a, b);
  EXPECT_EQ(f.node()->global_id, 5);  // c's variable node is 4 here
  bdd g = m.Bdd_or(a, b);
  EXPECT_EQ(g.node()->global_id, 6);
  EXPECT_EQ(g.link_type(), 1);
  EXPECT_EQ(g.node()->then_node, m.Bdd_node_one());
  EXPECT_EQ(g.node()->else_node, b.node());
  EXPECT_EQ(g.node()->else_link_type, 1);
  EXPECT_EQ(m.Bdd_not(f), bdd(&m, -1, f.node()));
  EXPECT_EQ(m.Bdd_and(b, a), f);
  EXPECT_EQ(m.Bdd_nand(a, b), Not(f));
  EXPECT_EQ(m.Bdd_nor(a, b), Not(g));
  EXPECT_EQ(m.Bdd_total_size(), 7);
}

TEST(BddConnectives, ExclusiveOrBuildsItsThreeFunctionsInOrder) {
  bddpp_manager m;
  bdd a = m.New_var_last("a"), b = m.New_var_last("b");
  bdd x = m.Bdd_xor(a, b);
  // a and not b (node 4 under inverse), not a and b (node 5), then their disjunction.
  EXPECT_EQ(m.Bdd_total_size(), 7);
  EXPECT_EQ(x.node()->global_id, 6);
  EXPECT_EQ(x.link_type(), -1);
  EXPECT_EQ(x.node()->then_node, b.node());
  EXPECT_EQ(x.node()->else_node, b.node());
  EXPECT_EQ(x.node()->else_link_type, -1);
  EXPECT_EQ(m.Bdd_and(a, m.Bdd_not(b)), bdd(&m, -1, m.unique_table->find(0, 1, b.node(), m.Bdd_node_one())));
  EXPECT_EQ(m.Bdd_xnor(a, b), m.Bdd_not(x));
  EXPECT_EQ(m.Bdd_eq(a, b), m.Bdd_xnor(a, b));
  EXPECT_EQ(m.Bdd_xor(a, a), m.Bdd_zero());
  EXPECT_EQ(m.Bdd_xnor(a, a), m.Bdd_one());
  EXPECT_EQ(m.Bdd_total_size(), 7);
}

TEST_F(ConnectivesAbc, IfThenElse) {
  bdd f = m.Bdd_or(a, c);
  EXPECT_EQ(m.Bdd_ite(f, one, zero), f);
  EXPECT_EQ(m.Bdd_ite(one, b, c), b);
  const long next = m.Bdd_total_size();
  bdd g = m.Bdd_ite(a, b, c);
  // a and b, then not a and c, then the disjunction: three new nodes in this order.
  EXPECT_EQ(m.Bdd_total_size(), next + 3);
  EXPECT_EQ(m.Bdd_and(a, b).node()->global_id, next);
  EXPECT_EQ(m.Bdd_and(Not(a), c).node()->global_id, next + 1);
  EXPECT_EQ(g.node()->global_id, next + 2);
  EXPECT_EQ(m.Bdd_ite(-1, 0, b, c), m.Bdd_or(m.Bdd_and(Not(a), b), m.Bdd_and(a, c)));
  EXPECT_EQ(m.Bdd_ite(1, -1, b, c), b);
  EXPECT_EQ(m.Bdd_ite(-1, -1, b, c), c);
  EXPECT_EQ(m.Bdd_implication(a, b), m.Bdd_or(Not(a), b));
}

TEST_F(ConnectivesAbc, IfThenElseWithABadPositionEndsTheProcess) {
  EXPECT_EXIT(m.Bdd_ite(1, 3, b, c), ::testing::ExitedWithCode(1),
              "ERROR: abnormal index in bddpp_manager::Bdd_ite\\(\\)\n"
              "ERROR: call bddpp_manager::Bdd_and\\(\\) with null reference\nBdd_and\\(");
  EXPECT_EXIT(m.Bdd_or(bdd(), a), ::testing::ExitedWithCode(1),
              "ERROR: call bddpp_manager::Bdd_or\\(\\) with null reference\n");
  EXPECT_EXIT(m.Bdd_and(a, bdd()), ::testing::ExitedWithCode(1),
              "ERROR: call bddpp_manager::Bdd_and\\(\\) with null reference\nBdd_and\\(.*,0\\)");
}

// Before, a constant of another manager was read at position -1 of this
// manager's order, and its variables became children of this manager's nodes.
TEST_F(ConnectivesAbc, OperandOfAnotherManagerEndsTheProcess) {
  bddpp_manager other;
  bdd x = other.New_var_last("x");
  EXPECT_EXIT(m.Bdd_and(a, other.Bdd_one()), ::testing::ExitedWithCode(1),
              "ERROR: call bddpp_manager::Bdd_and\\(\\) with a bdd of another manager\nBdd_and\\(");
  EXPECT_EXIT(m.Bdd_or(x, b), ::testing::ExitedWithCode(1),
              "ERROR: call bddpp_manager::Bdd_or\\(\\) with a bdd of another manager\nBdd_or\\(");
}

// The comparisons build exactly their functions, in their order: the
// equivalence the two conjunctions and the disjunction of the exclusive or,
// the implication one disjunction.
TEST(BddConnectives, ComparisonsMakeTheNodesOfTheirFunctions) {
  bddpp_manager m;
  bdd a = m.New_var_last("a"), b = m.New_var_last("b");
  EXPECT_FALSE(m.Bdd_imply(a, b));  // not a or b: node 4, complemented
  EXPECT_EQ(m.Bdd_total_size(), 5);
  EXPECT_EQ(m.Bdd_or(m.Bdd_not(a), b).node()->global_id, 4);
  EXPECT_FALSE(m.Bdd_equiv(a, b));  // a and not b found, not a and b, their disjunction
  EXPECT_EQ(m.Bdd_total_size(), 7);
  EXPECT_EQ(m.Bdd_and(a, m.Bdd_not(b)).node()->global_id, 4);
  EXPECT_EQ(m.Bdd_and(m.Bdd_not(a), b).node()->global_id, 5);
  EXPECT_EQ(m.Bdd_xor(a, b).node()->global_id, 6);
  EXPECT_TRUE(m.Bdd_imply(m.Bdd_and(a, b), a));  // a and b is node 7; no other node
  EXPECT_EQ(m.Bdd_total_size(), 8);
}

TEST_F(ConnectivesAbc, Comparisons) {
  bdd f = m.Bdd_and(a, m.Bdd_or(b, c));
  EXPECT_TRUE(m.Bdd_equiv(f, f));
  EXPECT_FALSE(m.Bdd_equiv(f, a));
  EXPECT_TRUE(m.Bdd_imply(zero, b));
  EXPECT_TRUE(m.Bdd_imply(f, one));
  EXPECT_TRUE(m.Bdd_imply(f, a));
  EXPECT_FALSE(m.Bdd_imply(a, f));
  EXPECT_TRUE(m.Bdds_excl(a, Not(a)));
  EXPECT_FALSE(m.Bdds_excl(a, b));
  EXPECT_TRUE(m.Bdds_exclude(f, Not(a)));
}

TEST_F(ConnectivesAbc, ConstantAndLiteralTests) {
  struct Case {
    bdd f;
    int one, zero, var, negvar, cube;
  };
  bdd ab = m.Bdd_and(a, b);
  const Case cases[] = {
      {one, 1, 0, 0, 0, 1},
      {zero, 0, 1, 0, 0, 1},
      {a, 0, 0, 1, 0, 1},
      {Not(a), 0, 0, 0, 1, 1},
      {ab, 0, 0, 0, 0, 1},
      {m.Bdd_and(a, Not(b)), 0, 0, 0, 0, 1},
      {m.Bdd_and(Not(a), m.Bdd_and(b, Not(c))), 0, 0, 0, 0, 1},
      {m.Bdd_or(a, b), 0, 0, 0, 0, 0},
      {Not(ab), 0, 0, 0, 0, 0},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(m.Bdd_is_tautology(k.f, 1), k.one);
    EXPECT_EQ(m.Bdd_is_one_tautologic(k.f), k.one);
    EXPECT_EQ(m.Bdd_is_tautology(k.f, 0), k.zero);
    EXPECT_EQ(m.Bdd_is_zero_tautologic(k.f), k.zero);
    EXPECT_EQ(m.Bdd_is_tautology(k.f), k.one | k.zero);
    EXPECT_EQ(m.Bdd_is_var(k.f), k.var);
    EXPECT_EQ(m.Bdd_is_negvar(k.f), k.negvar);
    EXPECT_EQ(m.Bdd_is_cube(k.f), k.cube);
  }
}

TEST_F(ConnectivesAbc, Dependencies) {
  bdd ab = m.Bdd_and(a, b);
  EXPECT_TRUE(m.Bdd_depends_on(ab, b));
  EXPECT_TRUE(m.Bdd_depends_on(ab, Not(a)));
  EXPECT_FALSE(m.Bdd_depends_on(ab, c));
  EXPECT_FALSE(m.Bdd_depends_on(one, c));
  EXPECT_TRUE(m.Variable_awaited(ab, 1));
  EXPECT_FALSE(m.Variable_awaited(ab, 2));
  EXPECT_FALSE(m.Variable_awaited(ab, -1));
  EXPECT_FALSE(m.Variable_awaited(ab, 3));
  const bdd_support& s = m.Node_support(m.Bdd_or(ab, c).node());
  EXPECT_EQ(s.ids(), (std::vector<long>{0, 1, 2}));
  EXPECT_TRUE(m.Node_support(m.Bdd_node_one()).empty());
  EXPECT_EQ(&m.Node_support(ab.node()), &m.Node_support(m.Bdd_or(a, b).node()));  // shared

  bddpp_manager other;
  bdd x = other.New_var_last("x");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(m.Bdd_depends_on(x, a));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error in bddpp_manager::Bdd_node_depends_on():  bad Bdd manager or bdd(s) not "
            "initialized!\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(m.Bdd_swap_vars(a, b, c), zero);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "bddpp_manager::Bdd_swap_vars(bdd f) A FAIRE\n");
}

// Nodes hold creation numbers, the order goes by position: a variable made
// last but inserted on top must come first in every result.
TEST(BddConnectives, OrderFollowsPositionsNotCreationNumbers) {
  bddpp_manager m;
  bdd a = m.New_var_last("a"), b = m.New_var_last("b");
  bdd c = m.New_var_before(0L, "c");   // id 2, position 0
  bdd d = m.New_var_before(b, "d");    // id 3, position 2, just above b
  bdd f = m.Bdd_or(m.Bdd_and(b, a), m.Bdd_and(c, d));
  EXPECT_TRUE(m.Bdd_is_correct(f));
  EXPECT_EQ(f.node()->var_id, 2);
  EXPECT_EQ(m.Bdd_then(f).node()->var_id, 0);  // c = 1: a and (d or b) ...
  EXPECT_EQ(m.Bdd_if_index(m.Bdd_then(f)), 1);
  bdd g = m.Bdd_and(b, d);
  EXPECT_EQ(g.node()->var_id, 3);
  EXPECT_EQ(m.Bdd_then(g), b);
  EXPECT_EQ(m.Bdd_ite(1, 2, m.Bdd_one(), m.Bdd_zero()), d);
}
