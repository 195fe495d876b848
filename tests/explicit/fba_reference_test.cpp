// The test-side step model and the generator of complete FBAs.
#include <gtest/gtest.h>

#include <sstream>

#include "fba_reference.h"

namespace {

using names = std::list<std::string>;

TEST(FBAReference, StepFollowsTheForcingEntries) {
  std::set<int> init;
  FBA fba("m", init, {FSM_input(FSM_pure, "c")}, names{"x"}, names{"a", "b"});
  bddpp_manager* m = fba.get_manager();
  const bdd c = m->Bdd_var_by_name("c");
  bdd none[1] = {m->Bdd_zero()};
  // From 0: to 1 under c, to 2 under 1 (overlapping where c holds).
  fba.add_evolution(FBA_real_transition(&fba, 0, 1, none, c));
  fba.add_evolution(FBA_real_transition(&fba, 0, 2, none, m->Bdd_one()));
  fba.add_post_evolution(1, 0, m->Bdd_one());  // x whenever b is 1 afterwards

  fba_step_result r = reference_step(fba, {0, 0}, {1});
  EXPECT_EQ(r.next, (std::vector<int>{1, 1}));  // overlap: 1 wins
  EXPECT_EQ(r.emitted, (std::vector<int>{1}));
  r = reference_step(fba, {0, 0}, {0});
  EXPECT_EQ(r.next, (std::vector<int>{0, 1}));
  // No transition from state 3: undetermined, and so is x.
  r = reference_step(fba, {1, 1}, {0});
  EXPECT_EQ(r.next, (std::vector<int>{2, 2}));
  EXPECT_EQ(r.emitted, (std::vector<int>{2}));
  EXPECT_EQ(fba_initial_state(fba), (std::vector<int>{0, 0}));
}

// Every reachable state is complete; across seeds, guards overlap and
// emissions read next values; a seed always gives the same automaton.
TEST(FBAReference, GeneratedAutomataAreComplete) {
  int overlaps = 0, next_readers = 0, undetermined_emissions = 0;
  for (unsigned seed = 1; seed <= 150; ++seed) {
    generated_fba g = random_complete_fba(seed);
    const FBA& fba = *g.fba;
    bddpp_manager* m = fba.get_manager();
    const int n = fba.get_state_variables_number(), k = fba.get_inputs_number();
    ASSERT_TRUE(g.reachable.count(0u) || !g.reachable.empty());
    for (unsigned s : g.reachable) {
      for (unsigned in = 0; in < (1u << k); ++in) {
        const fba_step_result r = reference_step(fba, fba_bits(s, n), fba_bits(in, k));
        unsigned next = 0;
        for (int i = 0; i < n; ++i) {
          ASSERT_NE(r.next[i], 2) << "seed " << seed << " state " << s << " inputs " << in;
          next |= static_cast<unsigned>(r.next[i]) << i;
        }
        EXPECT_TRUE(g.reachable.count(next)) << "seed " << seed;
        for (int e : r.emitted) undetermined_emissions += e == 2;
        // Overlap: both forcing entries of some variable hold here.
        std::vector<int> values(static_cast<std::size_t>(m->variables_number), 2);
        for (int i = 0; i < n; ++i) values[i] = (s >> i) & 1u;
        for (int j = 0; j < k; ++j) values[2 * n + j] = (in >> j) & 1u;
        for (int i = 0; i < n; ++i)
          if (m->Bdd_eval_for_literal(fba.get_forcage_0(i), values.data()) == 1 &&
              m->Bdd_eval_for_literal(fba.get_forcage_1(i), values.data()) == 1) {
            ++overlaps;
            break;
          }
      }
    }
    for (int a = 0; a < fba.get_actions_number(); ++a)
      for (int i = 0; i < n; ++i)
        if (m->Variable_awaited(fba.get_emission(a), n + i)) {
          ++next_readers;
          a = fba.get_actions_number();
          break;
        }
  }
  EXPECT_EQ(undetermined_emissions, 0);
  EXPECT_GT(overlaps, 20);
  EXPECT_GT(next_readers, 20);

  std::ostringstream first, again;
  first << *random_complete_fba(42).fba;
  again << *random_complete_fba(42).fba;
  EXPECT_EQ(first.str(), again.str());
  fba_shape big{4, 4, 3};
  generated_fba g = random_complete_fba(7, big);
  EXPECT_EQ(g.fba->get_bdd_termes_number(), 12);
}

}  // namespace
