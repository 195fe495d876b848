// FBA transitions and their folding into the forcing and emission tables.
#include <iostream>

#include "explicit/FBA.h"

// ---------------------------------------------------------------------------
// Action conditions
// ---------------------------------------------------------------------------
FBA_action_conditions::FBA_action_conditions(const FBA* owner, const bdd* source)
    : count(owner ? owner->get_actions_number() : 0) {
  // The count clamps to 0 when there is no owner or the owner has no actions, and array then stays
  // null.
  if (count <= 0) {
    count = 0;
    return;
  }
  array = new bdd[count];
  // A non-null source must hold at least count entries. A null source gives constant 0 entries,
  // which emit_under ORs into emissions as nothing.
  for (int i = 0; i < count; ++i)
    array[i] = source ? source[i] : owner->get_manager()->Bdd_zero();
}

// The default member initializers make array null and count 0 first, so the assignment allocates
// other.count entries before copying.
FBA_action_conditions::FBA_action_conditions(const FBA_action_conditions& other) {
  *this = other;
}

FBA_action_conditions& FBA_action_conditions::operator=(const FBA_action_conditions& other) {
  if (this == &other) return *this;
  // The array is reallocated only when the counts differ; with equal counts the existing handles
  // are overwritten in place.
  if (count != other.count) {
    delete[] array;
    array = other.count > 0 ? new bdd[other.count] : nullptr;
    count = other.count;
  }
  for (int i = 0; i < count; ++i) array[i] = other.array[i];
  return *this;
}

bool operator==(const FBA_action_conditions& x, const FBA_action_conditions& y) {
  if (x.count != y.count) return false;
  for (int i = 0; i < x.count; ++i)
    if (x.array[i] != y.array[i]) return false;
  return true;
}

// ---------------------------------------------------------------------------
// Transitions
// ---------------------------------------------------------------------------
FBA_real_transition::FBA_real_transition(const FBA* owner_, int initial_, int final_,
                                         bdd* cond_actions_, bdd cond_)
    : owner(owner_),
      initial(initial_),
      final(final_),
      cond_actions(owner_, cond_actions_),
      cond(std::move(cond_)) {}

bool operator==(const FBA_real_transition& x, const FBA_real_transition& y) {
  return x.owner == y.owner && x.initial == y.initial && x.final == y.final && x.cond == y.cond &&
         x.cond_actions == y.cond_actions;
}

bool operator!=(const FBA_real_transition& x, const FBA_real_transition& y) { return !(x == y); }

FBA_transition::FBA_transition(const FBA* owner_, std::set<int> initial_, std::set<int> final_,
                               bdd* cond_actions_, bdd cond_)
    : owner(owner_),
      initial(std::move(initial_)),
      final(std::move(final_)),
      cond_actions(owner_, cond_actions_),
      cond(std::move(cond_)) {}

bool operator==(const FBA_transition& x, const FBA_transition& y) {
  return x.owner == y.owner && x.initial == y.initial && x.final == y.final && x.cond == y.cond &&
         x.cond_actions == y.cond_actions;
}

bool operator!=(const FBA_transition& x, const FBA_transition& y) { return !(x == y); }

// ---------------------------------------------------------------------------
// Folding
// ---------------------------------------------------------------------------
bool FBA::own(const bdd& f) const { return f.manager_ref() == manager && f.node() != nullptr; }

// With n of 31 or more, 1 << n would overflow an int, so every non-negative number is accepted.
// With n = 3, the accepted numbers are 0..7.
bool FBA::state_in_range(int number) const {
  if (number < 0) return false;
  if (state_variables_number >= 31) return true;
  return number < (1 << state_variables_number);
}

// first = 0 gives the minterm over the current-value variables, and first = n gives it over the
// next-value variables.
bdd FBA::state_minterm(int number, int first) const {
  const int n = state_variables_number;
  bdd* vars = n > 0 ? new bdd[n] : nullptr;
  for (int i = 0; i < n; ++i) vars[i] = manager->Bdd_var_by_index(first + i);
  bdd r = manager->Minterm(number, n, vars);
  delete[] vars;
  return r;
}

// Takes a reference to the chosen table entry, so the OR grows the stored condition and never
// replaces it.
void FBA::force(int i, bool one, const bdd& g) {
  bdd& entry = one ? forcage_1[i] : forcage_0[i];
  entry = manager->Bdd_or(entry, g);
}

namespace {
void report(const char* operation, const std::string& what) {
  std::cerr << "ERROR in FBA::" << operation << "(): " << what << std::endl;
}
}  // namespace

// g is restricted to the exact source state, then every variable is forced. For n = 3, initial {0}
// and final {0,2}, the term g.X0.!X1.!X2 goes into forcage_1[0], forcage_0[1] and forcage_1[2].
// Set members outside 0..n-1 are never asked for and are ignored.
bdd FBA::fold_between(bdd g, const std::set<int>& initial_, const std::set<int>& final_) {
  const int n = state_variables_number;
  for (int i = 0; i < n; ++i) {
    const bdd x = manager->Bdd_var_by_index(i);
    g = manager->Bdd_and(g, initial_.count(i) ? x : manager->Bdd_not(x));
  }
  for (int i = 0; i < n; ++i) force(i, final_.count(i) != 0, g);
  return g;
}

bool FBA::own_guard(const bdd& cond) const {
  if (own(cond)) return true;
  report("add_evolution", "the guard is not a function of this automaton, transition ignored");
  return false;
}

// The loop runs over this automaton's actions, not over count. A transition that carries fewer
// conditions has each missing entry reported. g already contains the source state.
void FBA::emit_under(const bdd* cond_actions, int count, const bdd& g) {
  for (int a = 0; a < actions_number; ++a) {
    if (a >= count || !own(cond_actions[a])) {
      report("add_evolution", "condition of action " + std::to_string(a) +
                                  " is not a function of this automaton, action ignored");
      continue;
    }
    emissions[a] = manager->Bdd_or(emissions[a], manager->Bdd_and(cond_actions[a], g));
  }
}

// The guard is checked first, then both states. The message names the initial state when it is out
// of range, otherwise the final state.
void FBA::add_evolution(FBA_real_transition t) {
  const int n = state_variables_number;
  if (!own_guard(t.cond)) return;
  if (!state_in_range(t.initial) || !state_in_range(t.final)) {
    report("add_evolution", "state number " +
                                std::to_string(state_in_range(t.initial) ? t.final : t.initial) +
                                " names no state of " + std::to_string(n) +
                                " state variables, transition ignored");
    return;
  }
  const bdd source = state_minterm(t.initial, 0);
  const bdd g = manager->Bdd_and(t.cond, source);
  int target = t.final;
  // Target bits are read from low to high. Target 5 with n = 3 forces 1, 0 and 1 onto variables 0,
  // 1 and 2.
  for (int i = 0; i < n; ++i) {
    force(i, (target & 1) != 0, g);
    target >>= 1;
  }
  emit_under(t.cond_actions.data(), t.cond_actions.size(), g);
}

// Unlike the numeric form, this form does no state range check, because the sets cannot name a
// state outside the automaton.
void FBA::add_evolution(FBA_transition t) {
  if (!own_guard(t.cond)) return;
  const bdd g = fold_between(t.cond, t.initial, t.final);
  emit_under(t.cond_actions.data(), t.cond_actions.size(), g);
}

void FBA::add_evolution(std::set<int>& initial_, std::set<int>& final_, std::set<int> actions_,
                        std::set<int> positive_inputs, std::set<int> negative_inputs) {
  const int n = state_variables_number;
  // The guard starts at constant 1. A bad input number drops only that literal, so the guard
  // becomes weaker rather than the transition being rejected. An input listed both positive and
  // negative makes the guard constant 0, and the fold adds nothing.
  bdd g = manager->Bdd_one();
  for (int k : positive_inputs) {
    if (k < 0 || k >= inputs_number) {
      report("add_evolution", "no input number " + std::to_string(k) + ", literal ignored");
      continue;
    }
    g = manager->Bdd_and(g, manager->Bdd_var_by_index(2 * n + k));
  }
  for (int k : negative_inputs) {
    if (k < 0 || k >= inputs_number) {
      report("add_evolution", "no input number " + std::to_string(k) + ", literal ignored");
      continue;
    }
    g = manager->Bdd_and(g, manager->Bdd_not(manager->Bdd_var_by_index(2 * n + k)));
  }
  g = fold_between(g, initial_, final_);
  // The listed actions are emitted whenever the transition fires, with no extra condition beyond
  // g.
  for (int a : actions_) {
    if (a < 0 || a >= actions_number) {
      report("add_evolution", "no action number " + std::to_string(a) + ", action ignored");
      continue;
    }
    emissions[a] = manager->Bdd_or(emissions[a], g);
  }
}

void FBA::add_post_evolution(int variable, int action, bdd cond) {
  const int n = state_variables_number;
  if (variable < 0 || variable >= n) {
    report("add_post_evolution", "no state variable number " + std::to_string(variable) +
                                     ", nothing emitted");
    return;
  }
  if (action < 0 || action >= actions_number) {
    report("add_post_evolution", "no action number " + std::to_string(action) +
                                     ", nothing emitted");
    return;
  }
  if (!own(cond)) {
    report("add_post_evolution", "the condition is not a function of this automaton");
    return;
  }
  // Position n + variable is the next-value variable. With n = 2 and variable 1, it is position 3,
  // so the emission depends on the step's result rather than on the current state.
  emissions[action] = manager->Bdd_or(
      emissions[action], manager->Bdd_and(manager->Bdd_var_by_index(n + variable), cond));
}

// The checks run in order (state, action, condition), and the first failure reports and returns
// without touching emissions.
void FBA::add_Moore_action(int state, int action, bdd cond) {
  const int n = state_variables_number;
  if (!state_in_range(state)) {
    report("add_Moore_action", "state number " + std::to_string(state) + " names no state of " +
                                   std::to_string(n) + " state variables, nothing emitted");
    return;
  }
  if (action < 0 || action >= actions_number) {
    report("add_Moore_action", "no action number " + std::to_string(action) +
                                   ", nothing emitted");
    return;
  }
  if (!own(cond)) {
    report("add_Moore_action", "the condition is not a function of this automaton");
    return;
  }
  // The minterm is taken over the next-value variables and has no source-state factor, so the
  // action is emitted on every step that reaches the state, from whatever state.
  emissions[action] =
      manager->Bdd_or(emissions[action], manager->Bdd_and(cond, state_minterm(state, n)));
}
