// Restriction, quantification, projection, composition and renaming.
#include "bdd/bddpp.h"
#include "tests/bdd/cubes_test_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Restrict = Four_vars_out_of_order;

// a, b, c created in order (variable nodes 2, 3, 4), for pinned ids.
struct RestrictAbc : ::testing::Test {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  bdd c = m.New_var_last("c");
};

}  // namespace

TEST_F(Restrict, CubeRestriction) {
  bdd f = Or(And(x0, x1), And(And(Not(x0), x1), x2));
  const long next = m.Bdd_total_size();
  // Both sides become x1: its own node, not a node of x0 over two equal children.
  EXPECT_EQ(m.Bdd_cube_reduce(f, x2), x1);
  EXPECT_EQ(m.Bdd_total_size(), next);
  EXPECT_EQ(m.Bdd_cube_reduce(f, Not(x1)), zero);
  EXPECT_EQ(m.Bdd_cube_reduce(f, And(Not(x0), Not(x2))), zero);
  EXPECT_EQ(m.Bdd_cube_reduce(Not(f), And(x1, Not(x3))), Not(Or(x0, x2)));
  EXPECT_EQ(m.Bdd_cube_reduce(f, one), f);
  EXPECT_EQ(m.Bdd_cube_reduce(f, zero), f);
  EXPECT_EQ(m.Bdd_cube_reduce(one, x2), one);
  EXPECT_EQ(m.Bdd_cube_reduce(zero, x2), zero);
  // A function that is no cube restricts by the literals of one path.
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(m.Bdd_cube_reduce(f, Or(x0, x2)), x1);  // x0 = 0, x2 = 1
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Warning 1: Bddpp_manager::Bdd_node_to_literals() not used with a cube ...\n");

  std::vector<int> v{2, 1, 2, 0};
  int link = 0;
  bdd_node* r = m.Bdd_cube_reduce(-1, f.node(), v.data(), link);
  EXPECT_EQ(bdd(&m, link, r), Not(Or(x0, x2)));
}

TEST_F(Restrict, EvalAndAwaitedValues) {
  bdd f = And(x0, x1);
  struct Case {
    std::vector<int> values;
    bdd result;
  } cases[] = {
      {{1, 2, 2, 2}, x1},
      {{0, 2, 2, 2}, zero},
      {{2, 2, 2, 2}, f},
      {{1, 1, 0, 7}, one},  // entries other than 0 and 1 leave the variable free
  };
  for (Case& c : cases) EXPECT_EQ(m.Bdd_eval(f, c.values.data()), c.result);

  bdd g = And(x0, Not(x1));
  EXPECT_EQ(m.Variable_true_awaited(g, 1), 0);
  EXPECT_EQ(m.Variable_false_awaited(g, 1), 1);
  EXPECT_EQ(m.Variable_true_awaited(g, 0), 1);
  EXPECT_EQ(m.Variable_false_awaited(g, 0), 0);
  for (long p : {2L, 3L, -1L, 4L, 100L}) {
    EXPECT_EQ(m.Variable_true_awaited(g, p), 0) << p;
    EXPECT_EQ(m.Variable_false_awaited(g, p), 0) << p;
  }
}

TEST_F(Restrict, Quantification) {
  bdd f = And(x0, x1);
  EXPECT_EQ(m.Bdd_exist(f, x1), x0);
  EXPECT_EQ(m.Bdd_exist(f, Not(x1)), x0);
  EXPECT_EQ(m.Bdd_forall(f, x1), zero);
  EXPECT_EQ(m.Bdd_forall(Or(x0, x1), x1), x0);
  EXPECT_EQ(m.Bdd_exist(Xor(x2, x3), x3), one);
  EXPECT_EQ(m.Bdd_forall(Xor(x2, x3), Not(x2)), zero);
  // No literal, or a variable f does not depend on: f itself.
  EXPECT_EQ(m.Bdd_exist(f, And(x0, x1)), f);
  EXPECT_EQ(m.Bdd_forall(f, one), f);
  EXPECT_EQ(m.Bdd_exist(f, x3), f);
}

TEST_F(Restrict, RestrictionByAFunction) {
  EXPECT_EQ(m.Bdd_reduce(x0, x1), x0);
  EXPECT_EQ(m.Bdd_reduce(x0, one), x0);
  EXPECT_EQ(m.Bdd_reduce(x0, zero), x0);
  EXPECT_EQ(m.Bdd_reduce(And(x0, x1), x1), x0);
  // Path cubes x0, then not x0 and x1: not x1 and 1.
  EXPECT_EQ(m.Bdd_reduce(Xor(x0, x1), Or(x0, x1)), Not(x1));
  // Path cubes x2 and not x3 (giving x1), then not x2 and x3 (giving 1).
  EXPECT_EQ(m.Bdd_reduce(Or(And(x1, x2), And(Not(x2), x3)), Xor(x2, x3)), x1);
}

TEST_F(Restrict, ProjectionOnTheFirstVariables) {
  EXPECT_EQ(m.Bdd_keep_first_variables(And(x0, x2), 1), x0);
  EXPECT_EQ(m.Bdd_keep_first_variables(And(Not(x1), Xor(x0, x3)), 2), Not(x1));
  EXPECT_EQ(m.Bdd_keep_first_variables(Or(And(x0, x3), And(x1, Not(x3))), 2), Or(x0, x1));
  for (bdd f : {And(x0, x2), Not(And(x0, x2)), Xor(x1, x3), x3})
    EXPECT_EQ(m.Bdd_keep_first_variables(f, 0), one);
  for (long c : {4L, 9L}) EXPECT_EQ(m.Bdd_keep_first_variables(Xor(x1, x3), c), Xor(x1, x3));
  EXPECT_EQ(m.Bdd_keep_first_variables(zero, 0), zero);
  EXPECT_EQ(m.Bdd_keep_first_variables(one, 2), one);
}

TEST_F(Restrict, CompositionAndRenaming) {
  EXPECT_EQ(m.Bdd_compose(And(x0, x1), x1, Not(x2)), And(x0, Not(x2)));
  EXPECT_EQ(m.Bdd_compose(Xor(x1, x3), x3, x1), zero);
  EXPECT_EQ(m.Bdd_compose(Or(x2, x3), x2, And(x0, x3)), x3);
  EXPECT_EQ(m.Bdd_compose(x0, x1, x2), x0);
  EXPECT_EQ(m.Bdd_compose(one, x1, x2), one);
  for (const bdd& v : {Not(x1), And(x0, x1), one}) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(m.Bdd_compose(x1, v, x2), zero);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Warning in bddpp_manager::Bdd_compose(): second parametre is not a variable!\n");
  }

  long swap[] = {2, 3, 0, 1};
  EXPECT_EQ(m.Bdd_replace_vars(And(x0, Not(x1)), swap), And(x2, Not(x3)));
  EXPECT_EQ(m.Bdd_replace_vars(Or(And(x0, Not(x1)), x2), swap), Or(And(x2, Not(x3)), x0));
  long drop[] = {0, -1, 2, 3};
  EXPECT_EQ(m.Bdd_replace_vars(And(x0, Not(x1)), drop), zero);
  EXPECT_EQ(m.Bdd_replace_vars(Or(x1, x3), drop), one);
  long same[] = {1, 1, 2, 3};
  EXPECT_EQ(m.Bdd_replace_vars(Xor(x0, x1), same), zero);
  EXPECT_EQ(m.Bdd_replace_vars(one, swap), one);
}

TEST_F(RestrictAbc, PinnedIds) {
  bdd f = m.Bdd_and(a, b);  // node 5
  bdd r = m.Bdd_compose(f, b, m.Bdd_not(c));
  // Only a and not c is new, made as node 6 = not (a ? c : 1).
  EXPECT_EQ(r, m.Bdd_and(a, m.Bdd_not(c)));
  EXPECT_EQ(r.node()->global_id, 6);
  EXPECT_EQ(r.link_type(), -1);
  EXPECT_EQ(m.Bdd_total_size(), 7);

  // Restriction makes nodes only where both sides differ, directly: g by
  // not a is a node already there; g by c needs one new node, not a or b.
  bdd g = m.Bdd_or(m.Bdd_and(a, b), m.Bdd_and(m.Bdd_not(a), m.Bdd_or(b, c)));
  const long next = m.Bdd_total_size();
  EXPECT_EQ(m.Bdd_cube_reduce(g, m.Bdd_not(a)), m.Bdd_or(b, c));
  EXPECT_EQ(m.Bdd_total_size(), next);
  bdd h = m.Bdd_cube_reduce(g, c);
  EXPECT_EQ(h.node()->global_id, next);
  EXPECT_EQ(m.Bdd_total_size(), next + 1);
  EXPECT_EQ(h, m.Bdd_or(m.Bdd_not(a), b));

  // Renaming onto a variable above the others.
  long table[] = {0, 1, 0};
  EXPECT_EQ(m.Bdd_replace_vars(m.Bdd_and(c, m.Bdd_not(b)), table), m.Bdd_and(a, m.Bdd_not(b)));
}

TEST(BddRestrict, RenamingBuildsTheElseSideFirst) {
  bddpp_manager m;
  bdd a = m.New_var_last("a"), b = m.New_var_last("b"), c = m.New_var_last("c"),
      d = m.New_var_last("d");
  bdd f = m.Bdd_ite(a, m.Bdd_and(b, c), m.Bdd_or(b, c));
  const long next = m.Bdd_total_size();
  long table[] = {0, 2, 3, 3};  // b to c, c to d
  bdd r = m.Bdd_replace_vars(f, table);
  // Else side b or c: not c and d, then c or d; then side b and c: c and d;
  // then the three functions of the top if-then-else.
  EXPECT_EQ(m.Bdd_and(m.Bdd_not(c), d).node()->global_id, next);
  EXPECT_EQ(m.Bdd_or(c, d).node()->global_id, next + 1);
  EXPECT_EQ(m.Bdd_and(c, d).node()->global_id, next + 2);
  EXPECT_EQ(r.node()->global_id, next + 5);
  EXPECT_EQ(r, m.Bdd_ite(a, m.Bdd_and(c, d), m.Bdd_or(c, d)));
  EXPECT_EQ(m.Bdd_total_size(), next + 6);
}

TEST(BddRestrictDeath, NullOperandsEnd) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  EXPECT_EXIT(m.Bdd_cube_reduce(bdd(), a), ::testing::ExitedWithCode(1),
              "^Error in Bdd_cube_reduce\\(\\): bdd has a Null pointer!\n$");
  EXPECT_EXIT(m.Bdd_cube_reduce(a, bdd()), ::testing::ExitedWithCode(1),
              "^Error in Bdd_cube_reduce\\(\\): assertion has a Null pointer!\n$");
  std::vector<int> v{2};
  int link;
  EXPECT_EXIT(m.Bdd_cube_reduce(1, nullptr, v.data(), link), ::testing::ExitedWithCode(1),
              "bdd has a Null pointer!");
  // A renaming table entry that is no position: the look-up's message, then
  // the conjunction refuses the missing variable.
  long table[] = {5};
  EXPECT_EXIT(m.Bdd_replace_vars(a, table), ::testing::ExitedWithCode(1),
              "calling bddpp_manager::Bdd_var_by_index\\(\\) with index= 5 :out of range!\n"
              "ERROR: call bddpp_manager::Bdd_and\\(\\) with null reference");
  // A handle without node has no position to read the table at.
  EXPECT_EXIT(m.Bdd_replace_vars(bdd(), table), ::testing::ExitedWithCode(1),
              "^ERROR in Bdd_else\\(\\): calling with a tautologic function!\n$");
}

namespace {

// Global ids name nodes in generated code, so the order in which an
// operation makes its new nodes shows: the then side first, and the steps
// in their order. Each test starts afresh.
struct CreationOrder : ::testing::Test {
  bddpp_manager m;
  bdd a = m.New_var_last("a"), b = m.New_var_last("b"), c = m.New_var_last("c"),
      d = m.New_var_last("d"), e = m.New_var_last("e");
  static long Id(const bdd& f) { return f.node()->global_id; }
  bdd And(const bdd& f, const bdd& g) { return m.Bdd_and(f, g); }
  bdd Or(const bdd& f, const bdd& g) { return m.Bdd_or(f, g); }
  bdd Not(const bdd& f) { return m.Bdd_not(f); }
};

}  // namespace

TEST_F(CreationOrder, Restriction) {
  // By c: then side b and not d, else side b or d, then the top.
  bdd f = m.Bdd_ite(a, And(b, m.Bdd_xor(c, d)), Or(b, And(c, d)));
  const long next = m.Bdd_total_size();
  bdd r = m.Bdd_cube_reduce(f, c);
  EXPECT_EQ(m.Bdd_total_size(), next + 3);
  EXPECT_EQ(Id(And(b, Not(d))), next);
  EXPECT_EQ(Id(Or(b, d)), next + 1);
  EXPECT_EQ(Id(r), next + 2);
  EXPECT_EQ(r, m.Bdd_ite(a, And(b, Not(d)), Or(b, d)));
}

TEST_F(CreationOrder, Projection) {
  // On a, b, c: b and c is the first new node, before the else side's b or c.
  bdd f = m.Bdd_ite(a, And(b, And(c, d)), Or(b, And(c, e)));
  const long next = m.Bdd_total_size();
  bdd r = m.Bdd_keep_first_variables(f, 3);
  EXPECT_EQ(Id(And(b, c)), next);
  EXPECT_GT(Id(Or(b, c)), next);
  EXPECT_EQ(r, m.Bdd_ite(a, And(b, c), Or(b, c)));
}

TEST_F(CreationOrder, Composition) {
  // e replaced by d: c and d (then side) before c and not d.
  bdd f = m.Bdd_ite(a, And(b, And(c, e)), Or(b, And(c, Not(e))));
  const long next = m.Bdd_total_size();
  bdd r = m.Bdd_compose(f, e, d);
  EXPECT_EQ(Id(And(c, d)), next);
  EXPECT_GT(Id(And(c, Not(d))), next);
  EXPECT_EQ(r, m.Bdd_ite(a, And(b, And(c, d)), Or(b, And(c, Not(d)))));
}

TEST_F(CreationOrder, Quantification) {
  bdd f = m.Bdd_ite(a, And(b, m.Bdd_xor(c, d)), Or(b, And(c, d)));
  // The restriction by c (three new nodes, as above) before the one by not c.
  long next = m.Bdd_total_size();
  bdd r = m.Bdd_exist(f, c);
  EXPECT_EQ(Id(And(b, Not(d))), next);
  EXPECT_EQ(Id(And(b, d)), next + 3);
  EXPECT_EQ(r, m.Bdd_ite(a, b, Or(b, d)));
}

TEST_F(CreationOrder, RestrictionByAFunction) {
  bdd f = m.Bdd_ite(a, And(b, m.Bdd_xor(c, d)), Or(b, And(c, d)));
  bdd g = Or(c, e);
  // Path cube c: f by c first, then the rest not c and e, then f by that.
  const long next = m.Bdd_total_size();
  bdd r = m.Bdd_reduce(f, g);
  EXPECT_EQ(Id(And(b, Not(d))), next);
  EXPECT_EQ(Id(And(Not(c), e)), next + 3);
  EXPECT_EQ(Id(And(b, d)), next + 4);
  EXPECT_EQ(r, m.Bdd_and(m.Bdd_cube_reduce(f, c), m.Bdd_cube_reduce(f, Not(c))));
}
