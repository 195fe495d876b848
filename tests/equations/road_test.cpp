// One explored state of the test-path generator: a copy sharing the
// manager, restricted under the state, asked whether it is constant, and
// walked in latest order.
#include "forest_fixture.h"

namespace {

// s0, s1 state; i0, i1 inputs; t local; n0, n1 next states; o output.
void build_circuit(Bddexpressionwood& w) {
  bddpp_manager& m = *w.manager;
  bdd s0 = w.New_var_last("s0"), s1 = w.New_var_last("s1");
  bdd i0 = w.New_var_last("i0"), i1 = w.New_var_last("i1");
  bdd t = w.New_var_last("t"), n0 = w.New_var_last("n0");
  bdd n1 = w.New_var_last("n1"), o = w.New_var_last("o");
  new Bddexpression("t", &w, t, m.Bdd_and(i0, s0), 0, 0);
  new Bddexpression("n0", &w, n0, m.Bdd_or(t, m.Bdd_and(s1, i1)), 0, 0, 1);
  new Bddexpression("n1", &w, n1, m.Bdd_and(m.Bdd_not(s0), i0), 0, 0, 1);
  new Bddexpression("o", &w, o, m.Bdd_xor(t, s1), 0, 0, 1);
}

TEST(MainRoad, ExploredState) {
  Bddexpressionwood w;
  build_circuit(w);
  bddpp_manager& m = *w.manager;
  EXPECT_EQ(w.compute_dates(), 3);
  EXPECT_EQ(w.earliest_sort(), L({4, 6, 5, 7}));
  EXPECT_EQ(w.latest_sort(), L({4, 5, 6, 7}));
  bdd state = m.Bdd_and(m.Bdd_var_by_index(0), m.Bdd_not(m.Bdd_var_by_index(1)));

  const long nodes = m.Bdd_total_size();
  const int old_flag = w.shared_manager;
  w.shared_manager = 1;
  Bddexpressionwood* copy = new Bddexpressionwood(&w);
  w.shared_manager = old_flag;
  EXPECT_EQ(m.Bdd_total_size(), nodes);

  copy->reduce_expressions(state);
  Bddexpression** e = copy->Exp_table();
  bdd i0 = m.Bdd_var_by_index(2), t = m.Bdd_var_by_index(4);
  EXPECT_EQ(e[4]->expression, i0);
  EXPECT_EQ(e[5]->expression, t);
  EXPECT_EQ(e[6]->expression, m.Bdd_zero());
  EXPECT_EQ(e[7]->expression, t);
  EXPECT_EQ(copy->users[0], S({}));
  EXPECT_EQ(copy->users[4], S({5, 7}));
  EXPECT_EQ(copy->global_tautology(), 0);
  EXPECT_EQ(copy->latest_sort(), L({4, 5, 6, 7}));

  // The original is untouched and its manager survives the copy.
  delete copy;
  EXPECT_EQ(w.Exp_table()[4]->expression, m.Bdd_and(i0, m.Bdd_var_by_index(0)));
}

// Restricting each right member by a state cube in the same order, in a
// forest built the same way, makes the very same nodes.
TEST(MainRoad, StateCubeRestrictionMatchesGeneralRestriction) {
  Bddexpressionwood w, ref;
  for (Bddexpressionwood* f : {&w, &ref}) {
    build_circuit(*f);
    // u needs new nodes once restricted.
    bddpp_manager& m = *f->manager;
    bdd s0 = m.Bdd_var_by_index(0), s1 = m.Bdd_var_by_index(1);
    bdd i0 = m.Bdd_var_by_index(2), i1 = m.Bdd_var_by_index(3);
    bdd u = f->New_var_last("u");
    bdd g = m.Bdd_or(m.Bdd_ite(s0, i0, i1), m.Bdd_and(s1, i0));
    new Bddexpression("u", f, u, g, 0, 0);
  }
  bddpp_manager& m = *w.manager;
  bddpp_manager& r = *ref.manager;
  bdd cube = m.Bdd_and(m.Bdd_not(m.Bdd_var_by_index(1)), m.Bdd_var_by_index(3));
  bdd ref_cube = r.Bdd_and(r.Bdd_not(r.Bdd_var_by_index(1)), r.Bdd_var_by_index(3));
  const long before = m.Bdd_total_size();
  std::list<int> keep{1};
  w.reduce_expressions(cube, keep);
  EXPECT_GT(m.Bdd_total_size(), before);
  for (long p = 4; p < 9; ++p) {
    bdd f = r.Bdd_reduce(ref.Exp_table()[p]->expression, ref_cube);
    const bdd& g = w.Exp_table()[p]->expression;
    EXPECT_EQ(g.link_type(), f.link_type()) << p;
    EXPECT_EQ(g.node()->global_id, f.node()->global_id) << p;
  }
  EXPECT_EQ(m.Bdd_total_size(), r.Bdd_total_size());
}

}  // namespace
