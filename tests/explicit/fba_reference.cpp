/*
 * Models one FBA step for tests and draws small complete FBAs from a seed. reference_step
 * evaluates the forcing entries and emissions on a value array laid out as current state at [0,n),
 * next state at [n,2n) and inputs from 2n. The generator walks states breadth-first from the
 * initial state, splits each state's input space into disjoint guard cubes and folds one
 * transition per cube, sometimes adding an overlapping one. It then re-steps the folded tables
 * through reference_step until no new state turns up. Every draw comes from one mt19937 engine, so
 * a seed fixes the automaton.
 */
#include "fba_reference.h"

#include <deque>
#include <random>

namespace {

// Deterministic draws that do not depend on the standard library's
// distributions.
struct draw {
  std::mt19937 engine;
  explicit draw(unsigned seed) : engine(seed) {}
  // Maps the raw engine output by modulo, so below(6) turns an output of 13 into 1; n <= 1 returns
  // 0 without advancing the engine.
  int below(int n) { return n <= 1 ? 0 : static_cast<int>(engine() % static_cast<unsigned>(n)); }
  bool chance(int percent) { return below(100) < percent; }
};

}  // namespace

std::vector<int> fba_bits(unsigned code, int count) {
  std::vector<int> v(count);
  // fba_bits(5, 3) gives {1, 0, 1}.
  for (int i = 0; i < count; ++i) v[i] = (code >> i) & 1u;
  return v;
}

fba_step_result reference_step(const FBA& fba, const std::vector<int>& state,
                               const std::vector<int>& inputs) {
  bddpp_manager* m = fba.get_manager();
  const int n = fba.get_state_variables_number();
  const int k = fba.get_inputs_number();
  // Every slot starts at 2, so next-state slots read as undetermined while the forcing entries are
  // evaluated.
  std::vector<int> values(static_cast<std::size_t>(m->variables_number), 2);
  for (int i = 0; i < n; ++i) values[i] = state.at(i);
  for (int j = 0; j < k; ++j) values[2 * n + j] = inputs.at(j);
  fba_step_result r;
  for (int i = 0; i < n; ++i) {
    int v = 2;
    // forcage_1 is tested first, so where both entries hold (overlapping guards) the next value is
    // 1.
    if (m->Bdd_eval_for_literal(fba.get_forcage_1(i), values.data()) == 1)
      v = 1;
    else if (m->Bdd_eval_for_literal(fba.get_forcage_0(i), values.data()) == 1)
      v = 0;
    r.next.push_back(v);
  }
  // Next values are filled in before emissions are evaluated, because conditions may read
  // next-state variables; an undetermined 2 stays 2 there.
  for (int i = 0; i < n; ++i) values[n + i] = r.next[i];
  for (int a = 0; a < fba.get_actions_number(); ++a)
    r.emitted.push_back(m->Bdd_eval_for_literal(fba.get_emission(a), values.data()));
  return r;
}

std::vector<int> fba_initial_state(const FBA& fba) {
  std::vector<int> v;
  for (int i = 0; i < fba.get_state_variables_number(); ++i)
    v.push_back(fba.variable_initialy_true(i));
  return v;
}

namespace {

// Shares one draw sequence and adds transitions straight into the FBA, so the call order of its
// methods fixes the result.
struct generator {
  draw d;
  FBA& fba;
  bddpp_manager* m;
  int n, k, actions;

  // `drawn_actions`: the actions the draws may emit (observers excluded).
  generator(unsigned seed, FBA& f, int drawn_actions)
      : d(seed),
        fba(f),
        m(f.get_manager()),
        n(f.get_state_variables_number()),
        k(f.get_inputs_number()),
        actions(drawn_actions) {}

  // Inputs sit at 2n + j and next-state variables at n + i, as in reference_step.
  bdd input(int j) { return m->Bdd_var_by_index(2 * n + j); }
  bdd next_var(int i) { return m->Bdd_var_by_index(n + i); }

  // A random literal of an input, or constant 1 without inputs.
  bdd input_literal() {
    if (k == 0) return m->Bdd_one();
    const bdd x = input(d.below(k));
    return d.chance(50) ? x : m->Bdd_not(x);
  }

  // Condition of one action when the transition fires; some read next values.
  bdd action_condition() {
    // Cases 0 and 1 both give zero, so about a third of conditions never emit; cases 4 and 5 read
    // a next-state variable when one exists.
    switch (d.below(6)) {
      case 0:
      case 1:
        return m->Bdd_zero();
      case 2:
        return m->Bdd_one();
      case 3:
        return input_literal();
      case 4:
        return n > 0 ? m->Bdd_or(input_literal(), next_var(d.below(n))) : input_literal();
      default:
        return n > 0 ? m->Bdd_and(m->Bdd_not(next_var(d.below(n))), input_literal())
                     : m->Bdd_one();
    }
  }

  // Splits the input space below `cube` into disjoint cubes that cover it.
  void partition(const bdd& cube, std::vector<bool> used, int depth,
                 std::vector<std::pair<bdd, std::pair<std::set<int>, std::set<int>>>>& out,
                 std::set<int> pos, std::set<int> neg) {
    std::vector<int> free;
    for (int j = 0; j < k; ++j)
      if (!used[j]) free.push_back(j);
    // Splitting stops with no free input, at depth 3 (so at most 8 cubes), or when the 85% (root)
    // or 55% (deeper) draw fails.
    if (free.empty() || depth >= 3 || !d.chance(depth == 0 ? 85 : 55)) {
      out.push_back({cube, {pos, neg}});
      return;
    }
    const int j = free[d.below(static_cast<int>(free.size()))];
    // `used` is a by-value copy, so each branch marks only its own path.
    used[j] = true;
    std::set<int> p2 = pos, n2 = neg;
    p2.insert(j);
    n2.insert(j);
    // The positive half records j in pos and the negative half in neg, so the two cubes are
    // disjoint and together cover `cube`.
    partition(m->Bdd_and(cube, input(j)), used, depth + 1, out, p2, neg);
    partition(m->Bdd_and(cube, m->Bdd_not(input(j))), used, depth + 1, out, pos, n2);
  }

  // ones(5, 3) gives {0, 2}.
  static std::set<int> ones(unsigned code, int count) {
    std::set<int> s;
    for (int i = 0; i < count; ++i)
      if ((code >> i) & 1u) s.insert(i);
    return s;
  }

  // Folds one transition in one of the three forms.
  void fold(unsigned from, unsigned to, const bdd& guard, const std::set<int>& pos,
            const std::set<int>& neg, bool literal_guard) {
    std::vector<bdd> conds(static_cast<std::size_t>(actions));
    // The literal form needs pos/neg literal sets, so it is drawn only for partition cubes; the
    // extra overlapping guards pass empty sets.
    const int form = d.below(literal_guard ? 3 : 2);
    if (form == 2) {
      // The literal form emits its actions under the bare guard.
      std::set<int> emitted;
      for (int a = 0; a < actions; ++a)
        if (d.chance(40)) emitted.insert(a);
      std::set<int> src = ones(from, n), dst = ones(to, n);
      fba.add_evolution(src, dst, emitted, pos, neg);
      return;
    }
    for (bdd& c : conds) c = action_condition();
    // Actions beyond the drawn ones (observers) are not emitted here.
    conds.resize(static_cast<std::size_t>(fba.get_actions_number()), m->Bdd_zero());
    // Form 0 takes the state codes as integers, form 1 the sets of state variables that are 1.
    if (form == 0)
      fba.add_evolution(FBA_real_transition(&fba, static_cast<int>(from), static_cast<int>(to),
                                            conds.data(), guard));
    else
      fba.add_evolution(FBA_transition(&fba, ones(from, n), ones(to, n), conds.data(), guard));
  }

  std::set<unsigned> run() {
    // With n = 2 there are 4 state codes.
    const unsigned states = 1u << n;
    unsigned initial = 0;
    for (int i = 0; i < n; ++i)
      if (fba.variable_initialy_true(i)) initial |= 1u << i;
    // A few favoured targets keep the reachable part small now and then.
    std::set<unsigned> reached{initial};
    std::deque<unsigned> todo{initial};
    std::set<unsigned> fresh;
    for (;;) {
      // Overlapping guards can lead to a state no draw chose, e.g. targets 01 and 10 under one
      // input give 11; every reached state is re-stepped on every input, and new states are queued
      // until none appear.
      if (todo.empty()) {
        // Overlapping guards lead where both targets' 1s meet: take in the
        // states that the folded tables actually reach.
        for (unsigned s : reached)
          for (unsigned in = 0; in < (1u << k); ++in) {
            const fba_step_result r = reference_step(fba, fba_bits(s, n), fba_bits(in, k));
            unsigned next = 0;
            for (int i = 0; i < n; ++i) next |= static_cast<unsigned>(r.next[i] == 1) << i;
            if (!reached.count(next)) fresh.insert(next);
          }
        if (fresh.empty()) break;
        for (unsigned t : fresh) {
          reached.insert(t);
          todo.push_back(t);
        }
        fresh.clear();
      }
      const unsigned s = todo.front();
      todo.pop_front();
      std::vector<std::pair<bdd, std::pair<std::set<int>, std::set<int>>>> cubes;
      partition(m->Bdd_one(), std::vector<bool>(static_cast<std::size_t>(k), false), 0, cubes, {},
                {});
      auto target = [&]() {
        // A 30% self-loop, else any state code; a target not yet reached is queued for its own
        // transitions.
        const unsigned t = d.chance(30) ? s : static_cast<unsigned>(d.below(static_cast<int>(states)));
        if (reached.insert(t).second) todo.push_back(t);
        return t;
      };
      for (auto& c : cubes) fold(s, target(), c.first, c.second.first, c.second.second, true);
      // Overlap: one more transition under a single literal, or under a
      // guard that mixes two literals.
      if (d.chance(40)) {
        bdd g = input_literal();
        if (d.chance(50)) g = m->Bdd_or(g, input_literal());
        fold(s, target(), g, {}, {}, false);
      }
    }
    // Post evolutions and Moore actions need at least one drawn action to index.
    if (actions > 0) {
      if (n > 0 && d.chance(50))
        fba.add_post_evolution(d.below(n), d.below(actions), input_literal());
      if (d.chance(50))
        fba.add_Moore_action(d.below(static_cast<int>(states)), d.below(actions),
                             d.chance(50) ? m->Bdd_one() : input_literal());
    }
    return reached;
  }
};

}  // namespace

generated_fba random_complete_fba(unsigned seed, const fba_shape& shape) {
  // Scrambling the seed keeps these draws apart from the generator's engine, which is seeded with
  // the bare seed.
  draw d(seed * 2654435761u + 17u);
  std::list<std::string> states, actions;
  std::list<FSM_input> inputs;
  for (int i = 0; i < shape.state_variables; ++i) states.push_back("s" + std::to_string(i));
  for (int j = 0; j < shape.inputs; ++j)
    inputs.push_back(FSM_input(d.chance(70) ? FSM_pure : FSM_bool, "i" + std::to_string(j)));
  for (int a = 0; a < shape.actions; ++a) actions.push_back("o" + std::to_string(a));
  // Observer actions follow the drawn ones, at indices shape.actions + i, and the generator is
  // told only of shape.actions.
  if (shape.observers)
    for (int i = 0; i < shape.state_variables; ++i) actions.push_back("obs_s" + std::to_string(i));
  std::set<int> initially_true;
  for (int i = 0; i < shape.state_variables; ++i)
    if (d.chance(40)) initially_true.insert(i);
  generated_fba g;
  g.fba.reset(new FBA("gen" + std::to_string(seed), initially_true, inputs, actions, states));
  generator gen(seed, *g.fba, shape.actions);
  g.reachable = gen.run();
  if (shape.observers)
    for (int i = 0; i < shape.state_variables; ++i)
      g.fba->add_post_evolution(i, shape.actions + i, g.fba->get_manager()->Bdd_one());
  return g;
}

generated_fba random_complete_fba(unsigned seed) {
  // A different scramble, so the shape draws differ from those in the other overload.
  draw d(seed ^ 0x5bd1e995u);
  fba_shape shape;
  // 1 to 3 state variables, 0 to 3 inputs and 0 to 3 actions.
  shape.state_variables = 1 + d.below(3);
  shape.inputs = d.below(4);
  shape.actions = d.below(4);
  return random_complete_fba(seed, shape);
}
