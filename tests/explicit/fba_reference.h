// Test-side model of an FBA step and a seeded generator of small complete
// FBAs, for the tests of everything that reads an FBA's tables (the writers
// compare the code they generate against reference_step).
#ifndef TREKGEN_TESTS_EXPLICIT_FBA_REFERENCE_H
#define TREKGEN_TESTS_EXPLICIT_FBA_REFERENCE_H

#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "explicit/FBA.h"

// Values are 0, 1 or 2 (undetermined).
struct fba_step_result {
  std::vector<int> next;     // one per state variable
  std::vector<int> emitted;  // one per action
};

// One step of the automaton from `state` (one value per state variable) under
// `inputs` (one value per input): state variable i becomes 1 where entry i of
// forcage_1 holds, else 0 where entry i of forcage_0 holds, else it is
// undetermined (2); each emission is then evaluated on the state, the inputs
// and those next values.
fba_step_result reference_step(const FBA& fba, const std::vector<int>& state,
                               const std::vector<int>& inputs);

// The initial state, one value (0 or 1) per state variable.
std::vector<int> fba_initial_state(const FBA& fba);

// Bit i of `code` as value i, for `count` values.
std::vector<int> fba_bits(unsigned code, int count);

struct fba_shape {
  int state_variables = 2;  // 2n + inputs should stay small (<= 12)
  int inputs = 2;
  int actions = 2;
  // When set, one more action per state variable, obs_s0.., emitted exactly
  // when that state variable is 1 after the step (add_post_evolution under
  // 1), after the drawn ones: every writer's target then shows its state.
  bool observers = false;
};

struct generated_fba {
  std::unique_ptr<FBA> fba;
  // Codes (bit i = state variable i) of the states reachable from the initial
  // state: in each of them the guards cover every input assignment, so every
  // next value is determined there.
  std::set<unsigned> reachable;
};

// A small complete FBA drawn from the seed: state variables s0.., inputs i0..
// (pure or bool), actions o0... Transitions come in the three folding forms;
// some guards of a state overlap (towards different targets, where the next
// value is then 1), and some emissions read next-state variables, through
// action conditions, post actions or Moore actions. The same seed always
// gives the same automaton.
generated_fba random_complete_fba(unsigned seed, const fba_shape& shape);
// Shape drawn from the seed too: 1 to 3 state variables, 0 to 3 inputs and 0
// to 3 actions.
generated_fba random_complete_fba(unsigned seed);

// The small automaton of the writers' byte-exact texts: state variable a
// (initially 1), input x, action go; from a=1, x leads to a=0 and emits go,
// not x stays.
struct fba_small {
  std::set<int> init{0};
  FBA fba{"m", init, {FSM_input(FSM_pure, "x")}, std::list<std::string>{"go"},
          std::list<std::string>{"a"}};
  fba_small() {
    bddpp_manager* m = fba.get_manager();
    const bdd x = m->Bdd_var_by_name("x");
    bdd c[1] = {x};
    fba.add_evolution(FBA_real_transition(&fba, 1, 0, c, x));
    fba.add_evolution(FBA_real_transition(&fba, 1, 1, c, m->Bdd_not(x)));
  }
};

#endif
