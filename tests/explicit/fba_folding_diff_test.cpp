// Folding against a naive model: random transitions in the three forms, post
// and Moore actions; at every point of the variables each forcing and
// emission entry must equal the OR over the transitions that apply there.
#include <gtest/gtest.h>

#include <random>

#include "explicit/FBA.h"

namespace {

// A transition as the naive model sees it. From and to are state numbers whose bit i is state
// variable i. Pos and neg are input indices, and emitted is the set of action numbers; these three
// are used only by the literal-sets form.
struct naive_transition {
  unsigned from = 0, to = 0;
  bdd guard;
  std::vector<bdd> conds;  // one per action
  int form = 0;            // 0 real, 1 sets, 2 literal sets
  std::set<int> pos, neg, emitted;
};

// An extra emission: with moore set, number is a whole state number; otherwise it is a single
// state variable, read as in the check below.
struct naive_extra {
  bool moore = false;  // else a post action
  int number = 0;      // state (Moore) or state variable (post)
  int action = 0;
  bdd cond;
};

// n is 1 to 4 state variables and m is 0 to 3 actions. The bound on k keeps it at most 4, so the
// width 2n + k is at most 12 and the full enumeration below stays at most 4096 points per seed.
struct random_model {
  std::mt19937 rng;
  int n, k, m;
  explicit random_model(unsigned seed) : rng(seed) {
    n = 1 + below(4);
    k = below(std::min(5, 13 - 2 * n));
    m = below(4);
  }
  // Draws a value in 0..x-1 by modulo, returning 0 for x of 0 or 1 so the modulo never divides by
  // zero.
  int below(int x) { return x <= 1 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(x)); }

  // A random function: OR of up to three cubes over the positions given.
  bdd function(bddpp_manager* mg, const std::vector<long>& positions) {
    // With no positions, and in one draw out of five otherwise, the function is a constant, one or
    // zero with equal chance.
    if (positions.empty() || below(5) == 0) return below(2) ? mg->Bdd_one() : mg->Bdd_zero();
    bdd f = mg->Bdd_zero();
    // One to three cubes; each position enters a cube positively, negatively or not at all with
    // equal chance.
    for (int c = 1 + below(3); c > 0; --c) {
      bdd cube = mg->Bdd_one();
      for (long p : positions) {
        const int r = below(3);
        if (r == 0) cube = mg->Bdd_and(cube, mg->Bdd_var_by_index(p));
        if (r == 1) cube = mg->Bdd_and(cube, mg->Bdd_not(mg->Bdd_var_by_index(p)));
      }
      f = mg->Bdd_or(f, cube);
    }
    return f;
  }
};

// Turns a state number into the set of its set bits among the first count bits, e.g. ones(5, 3) =
// {0, 2}.
std::set<int> ones(unsigned code, int count) {
  std::set<int> s;
  for (int i = 0; i < count; ++i)
    if ((code >> i) & 1u) s.insert(i);
  return s;
}

// Builds an automaton from the drawn sizes only; it reads r without drawing, so two calls give the
// same layout. Initially only v0 is true.
std::unique_ptr<FBA> make(const random_model& r) {
  std::list<std::string> states, actions;
  std::list<FSM_input> inputs;
  for (int i = 0; i < r.n; ++i) states.push_back("v" + std::to_string(i));
  for (int j = 0; j < r.k; ++j) inputs.push_back(FSM_input(FSM_pure, "in" + std::to_string(j)));
  for (int a = 0; a < r.m; ++a) actions.push_back("act" + std::to_string(a));
  std::set<int> init{0};
  return std::unique_ptr<FBA>(new FBA("f", init, inputs, actions, states));
}

TEST(FBAFolding, AgreesWithANaiveModelAtEveryPoint) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    random_model r(seed);
    const int n = r.n, k = r.k, m = r.m;
    std::unique_ptr<FBA> real = make(r), sets = make(r);
    bddpp_manager* mg = real->get_manager();
    bddpp_manager* ms = sets->get_manager();
    // Positions 0..n-1 are present-state variables, n..2n-1 next-state variables and 2n onward
    // inputs. Guards skip the next-state block; action conditions may read every position.
    std::vector<long> guard_positions, cond_positions;
    for (long p = 0; p < 2 * n + k; ++p) {
      if (p < n || p >= 2 * n) guard_positions.push_back(p);
      cond_positions.push_back(p);
    }
    std::vector<naive_transition> trs;
    // Counts down from below(12) to 0, giving 1 to 12 transitions.
    for (int t = r.below(12); t >= 0; --t) {
      naive_transition x;
      x.from = static_cast<unsigned>(r.below(1 << n));
      x.to = static_cast<unsigned>(r.below(1 << n));
      x.form = r.below(3);
      // The literal form: the guard is the conjunction of its positive and negated inputs, at
      // position 2n + j, and each action is emitted unconditionally or not at all.
      if (x.form == 2) {
        x.guard = mg->Bdd_one();
        for (int j = 0; j < k; ++j) {
          const int c = r.below(3);
          if (c == 0) x.pos.insert(j);
          if (c == 1) x.neg.insert(j);
        }
        for (int j : x.pos) x.guard = mg->Bdd_and(x.guard, mg->Bdd_var_by_index(2 * n + j));
        for (int j : x.neg)
          x.guard = mg->Bdd_and(x.guard, mg->Bdd_not(mg->Bdd_var_by_index(2 * n + j)));
        for (int a = 0; a < m; ++a) {
          const bool on = r.below(2) != 0;
          if (on) x.emitted.insert(a);
          x.conds.push_back(on ? mg->Bdd_one() : mg->Bdd_zero());
        }
      } else {
        x.guard = r.function(mg, guard_positions);
        for (int a = 0; a < m; ++a) x.conds.push_back(r.function(mg, cond_positions));
      }
      trs.push_back(x);
    }
    std::vector<naive_extra> extras;
    // An extra needs an action number below m, so none are drawn when there are no actions.
    if (m > 0)
      for (int e = r.below(4); e > 0; --e) {
        naive_extra x;
        x.moore = r.below(2) != 0;
        // A Moore extra names one of the 2^n states; a post extra names one of the n state
        // variables.
        x.number = r.below(x.moore ? 1 << n : n);
        x.action = r.below(m);
        x.cond = r.function(mg, cond_positions);
        extras.push_back(x);
      }

    // Fold: the real FBA takes each transition in its drawn form, the other
    // one the sets form wherever the drawn form is the real one.
    for (const naive_transition& x : trs) {
      std::vector<bdd> sconds;
      // Carries the conditions and guard into the second automaton's manager, since each automaton
      // has its own.
      for (const bdd& c : x.conds) sconds.push_back(Bdd_isomorphe(ms, mg, c));
      const bdd sguard = Bdd_isomorphe(ms, mg, x.guard);
      std::set<int> src = ones(x.from, n), dst = ones(x.to, n);
      if (x.form == 2) {
        real->add_evolution(src, dst, x.emitted, x.pos, x.neg);
        sets->add_evolution(src, dst, x.emitted, x.pos, x.neg);
        continue;
      }
      // Form 0 passes the state numbers; form 1 passes the same states as bit sets.
      if (x.form == 0)
        real->add_evolution(FBA_real_transition(real.get(), static_cast<int>(x.from),
                                                static_cast<int>(x.to),
                                                const_cast<bdd*>(x.conds.data()), x.guard));
      else
        real->add_evolution(FBA_transition(real.get(), src, dst, const_cast<bdd*>(x.conds.data()),
                                           x.guard));
      // For forms 0 and 1 the second automaton always gets the sets form, so equal tables show
      // that the real and set forms fold alike.
      sets->add_evolution(FBA_transition(sets.get(), src, dst, sconds.data(), sguard));
    }
    for (const naive_extra& x : extras) {
      if (x.moore) {
        real->add_Moore_action(x.number, x.action, x.cond);
        sets->add_Moore_action(x.number, x.action, Bdd_isomorphe(ms, mg, x.cond));
      } else {
        real->add_post_evolution(x.number, x.action, x.cond);
        sets->add_post_evolution(x.number, x.action, Bdd_isomorphe(ms, mg, x.cond));
      }
    }

    // The second automaton's tables are carried back into the first manager before comparison.
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(Bdd_isomorphe(mg, ms, sets->get_forcage_0(i)), real->get_forcage_0(i));
      EXPECT_EQ(Bdd_isomorphe(mg, ms, sets->get_forcage_1(i)), real->get_forcage_1(i));
    }
    for (int a = 0; a < m; ++a)
      EXPECT_EQ(Bdd_isomorphe(mg, ms, sets->get_emission(a)), real->get_emission(a));

    const int width = 2 * n + k;
    std::vector<int> v(static_cast<std::size_t>(width));
    // Every assignment of the variables: bit p of point is the value at position p.
    for (unsigned point = 0; point < (1u << width); ++point) {
      for (int p = 0; p < width; ++p) v[p] = (point >> p) & 1u;
      // The low n bits are the present state, and the next n bits the next-state variables.
      const unsigned state = point & ((1u << n) - 1), next = (point >> n) & ((1u << n) - 1);
      std::vector<int> f0(n, 0), f1(n, 0), em(m, 0);
      // A transition applies when its source equals the present state and its guard holds. Each
      // variable is then forced to 1 or to 0 by the matching bit of the target, and each action is
      // emitted where its condition holds. Different transitions are ORed.
      for (const naive_transition& x : trs) {
        if (x.from != state || mg->Bdd_eval_for_literal(x.guard, v.data()) != 1) continue;
        for (int i = 0; i < n; ++i) ((x.to >> i) & 1u ? f1 : f0)[i] = 1;
        for (int a = 0; a < m; ++a)
          if (mg->Bdd_eval_for_literal(x.conds[a], v.data()) == 1) em[a] = 1;
      }
      for (const naive_extra& x : extras) {
        // A Moore extra holds when the next-state bits equal its state number, and a post extra
        // when its next-state variable is 1.
        const bool when = x.moore ? next == static_cast<unsigned>(x.number)
                                  : ((next >> x.number) & 1u) != 0;
        if (when && mg->Bdd_eval_for_literal(x.cond, v.data()) == 1) em[x.action] = 1;
      }
      // ASSERT stops at the first wrong point, reporting seed and point so the case can be
      // replayed.
      for (int i = 0; i < n; ++i) {
        ASSERT_EQ(mg->Bdd_eval_for_literal(real->get_forcage_0(i), v.data()), f0[i])
            << "seed " << seed << " point " << point << " forcage_0 " << i;
        ASSERT_EQ(mg->Bdd_eval_for_literal(real->get_forcage_1(i), v.data()), f1[i])
            << "seed " << seed << " point " << point << " forcage_1 " << i;
      }
      for (int a = 0; a < m; ++a)
        ASSERT_EQ(mg->Bdd_eval_for_literal(real->get_emission(a), v.data()), em[a])
            << "seed " << seed << " point " << point << " emission " << a;
    }
  }
}

}  // namespace
