// Next states and outputs computed on BDDs: for one point, or for every
// behaviour from a state.
#include "automaton/b_automaton.h"
#include "automaton/cube_literals.h"

#include <deque>
#include <iostream>
#include <list>
#include <utility>
#include <vector>

namespace {

// Copies of the automaton's forest that share its manager: the flag is set
// for the copies (which inherit it, so deleting one leaves the manager
// alone) and given back when the session ends.
class working_forests {
 public:
  explicit working_forests(Bddexpressionwood* wood)
      : wood_(wood), saved_(wood->shared_manager)
  {
    wood_->shared_manager = 1;
  }
  ~working_forests() { wood_->shared_manager = saved_; }
  working_forests(const working_forests&) = delete;
  working_forests& operator=(const working_forests&) = delete;

 private:
  Bddexpressionwood* wood_;
  int saved_;
};

// The literal of `variable` that a constant right member gives; false when
// the equation is missing (`missing`) or its right member is not constant.
bool constant_literal(bddpp_manager* m, const Bddexpression* e, const bdd& variable,
                      bdd& cube, bool& missing)
{
  missing = e == nullptr || e->expression.node() == nullptr;
  if (missing)
    return false;
  if (m->Bdd_is_zero_tautologic(e->expression)) {
    cube = m->Bdd_and(cube, m->Bdd_not(variable));
    return true;
  }
  if (m->Bdd_is_one_tautologic(e->expression)) {
    cube = m->Bdd_and(cube, variable);
    return true;
  }
  return false;
}

const Bddexpression* equation_at(Bddexpressionwood* w, long p)
{
  return p >= 0 && p < w->Nb_bdd_vars() ? w->Exp_table()[p] : nullptr;
}

// Cube extraction from a working forest: literals on the state variables
// (the next-state cube has the form of a state) and on the outputs.
bdd next_state_cube(bddpp_manager* m, Bddexpressionwood* w, int n)
{
  bdd cube = m->Bdd_one();
  for (int i = 0; i < n; ++i) {
    bool missing = false;
    if (!constant_literal(m, equation_at(w, n + i), m->Bdd_var_by_index(i), cube, missing) &&
        !missing)
      std::cerr << "no possible evaluation for index " << i << std::endl;
  }
  return cube;
}

bdd output_cube(bddpp_manager* m, Bddexpressionwood* w, long first_output, int count)
{
  bdd cube = m->Bdd_one();
  for (int j = 0; j < count; ++j) {
    bool missing = false;
    const long p = first_output + j;
    if (!constant_literal(m, equation_at(w, p), m->Bdd_var_by_index(p), cube, missing) &&
        !missing)
      std::cerr << "no possible evaluation for output index " << j << std::endl;
  }
  return cube;
}

}  // namespace

bdd b_automaton::evaluation_etat_suivant(bdd& point, int, bdd* output_cube_out)
{
  bddpp_manager* m = manager_associe();
  const long first_output = 2L * state_vars_number + inputs_number;
  working_forests session(wood);
  Bddexpressionwood* w = new Bddexpressionwood(wood);
  // The next-state and output equations stay in the forest when they
  // become constant: with nothing kept, one that other equations read would
  // be substituted into them and deleted, and its literal lost.
  std::list<int> keep{1};
  w->reduce_expressions(point, keep);
  bdd next = next_state_cube(m, w, state_vars_number);
  if (output_cube_out != nullptr)
    *output_cube_out = output_cube(m, w, first_output, outputs_number);
  delete w;
  return next;
}

int b_automaton::evaluation_etats_suivants(bdd& state, bdd* conditions, bdd* next_states,
                                           bdd* output_cubes)
{
  bddpp_manager* m = manager_associe();
  const long first_output = 2L * state_vars_number + inputs_number;
  working_forests session(wood);
  std::list<int> keep{1};

  // A pending case: its forest, already restricted by its condition.
  std::deque<std::pair<Bddexpressionwood*, bdd>> pending;
  Bddexpressionwood* first = new Bddexpressionwood(wood);
  first->reduce_expressions(state, keep);
  pending.emplace_back(first, m->Bdd_one());

  int count = 0;
  while (!pending.empty()) {
    Bddexpressionwood* w = pending.front().first;
    const bdd g = pending.front().second;
    pending.pop_front();

    const bdd f = w->reduce_proposition_by_assertion();
    if (m->Bdd_is_one_tautologic(f)) {
      conditions[count] = g;
      next_states[count] = next_state_cube(m, w, state_vars_number);
      output_cubes[count] = output_cube(m, w, first_output, outputs_number);
      ++count;
      delete w;
      continue;
    }

    // f = l1.l2...lk, followed by the cubes !l1, l1.!l2, ..., l1...!lk:
    // restricting by !f itself, which is not a cube when k > 1, would
    // conjoin the cofactors of its paths and mix their behaviours. Each
    // part gets its own copy of the forest as it stood before f.
    const std::vector<bdd> literals = cube_literals(m, f);
    std::vector<std::pair<Bddexpressionwood*, bdd>> parts;
    bdd prefix = m->Bdd_one();
    for (const bdd& literal : literals) {
      parts.emplace_back(new Bddexpressionwood(w), m->Bdd_and(prefix, m->Bdd_not(literal)));
      prefix = m->Bdd_and(prefix, literal);
    }
    w->reduce_expressions(f, keep);
    pending.emplace_back(w, m->Bdd_and(f, g));
    for (auto& part : parts) {
      part.first->reduce_expressions(part.second, keep);
      pending.emplace_back(part.first, m->Bdd_and(part.second, g));
    }
  }
  return count;
}
