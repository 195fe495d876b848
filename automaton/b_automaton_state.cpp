// The automaton's initial state, assertion, output polarity, equation
// order and transfer of its functions into another manager.
#include <iostream>
#include <map>
#include <utility>

#include "automaton/b_automaton.h"

bdd b_automaton::bdd_etat_init()
{
  bddpp_manager* m = manager_associe();
  bdd state = m->Bdd_one();
  for (int i = 0; i < state_vars_number; ++i) {
    const bdd v = m->Bdd_var_by_index(i);
    state = m->Bdd_and(state, initial_values[i] == 1 ? v : m->Bdd_not(v));
  }
  return state;
}

long b_automaton::etat_init(int* values)
{
  const long count = wood != nullptr ? wood->Nb_bdd_vars() : state_vars_number;
  for (long p = 0; p < count; ++p)
    values[p] = p < state_vars_number ? initial_values[p] : 2;
  return count;
}

int b_automaton::valeur_initiale_state_var(int i)
{
  if (i >= 0 && i < state_vars_number)
    return initial_values[i];
  std::cerr << "Warning: call of b_automaton::valeur_initiale_state_var() with "
               "an id out of range ..."
            << std::endl;
  return 2;
}

int b_automaton::verifie_assertion(int* values)
{
  // A composition of automata without assertions has none: nothing is
  // excluded.
  if (assertion == bdd())
    return 1;
  return manager_associe()->Bdd_eval_for_literal(assertion, values);
}

void b_automaton::reverse_output(int i)
{
  // Any other position belongs to another role (a next state, an input, a
  // local), whose equation must not be negated.
  if (wood == nullptr || i < 0 || i >= outputs_number)
    return;
  wood->append_not_expression(2L * state_vars_number + inputs_number + i);
}

void b_automaton::change_assertion(const std::string& text)
{
  if (wood == nullptr)
    return;
  // Failure unless the parser says it accepted the text.
  int code = 1;
  bdd parsed = manager_associe()->Parse_expression(text, &code);
  if (code != 0) {
    std::cerr << "Error in parsing assertion ..." << std::endl;
    assertion = manager_associe()->Bdd_one();
  } else {
    assertion = parsed;
  }
}

std::list<long> b_automaton::sort()
{
  if (wood == nullptr)
    return std::list<long>();
  for (long p : wood->exp_ids) {
    Bddexpression* e = wood->Exp_table()[p];
    e->early_date = 0;
    e->setLateDate(0);
  }
  // Dates stored by an earlier sort would otherwise be kept as they are,
  // whatever changed in the equations since.
  wood->update_nb_level(0);
  levels_number = static_cast<int>(wood->compute_dates());
  return wood->loop_detection();
}

namespace {

// Rebuilds a function node by node. A sub-function reached again along
// another path is taken from `done`: rebuilding it again would repeat the
// same operations on nodes that already exist, so the result and the nodes
// of the target are the same.
class isomorphe_builder {
 public:
  isomorphe_builder(bddpp_manager* target, int* map)
      : target_(target), map_(map)
  {
  }

  bdd rebuild(const bdd& f)
  {
    bddpp_manager* source = f.manager_ref();
    if (source == nullptr || f.node() == nullptr)
      return bdd();
    if (source->Bdd_is_zero_tautologic(f))
      return target_->Bdd_zero();
    if (source->Bdd_is_one_tautologic(f))
      return target_->Bdd_one();
    const std::pair<bdd_node*, int> key(f.node(), f.link_type());
    auto known = done_.find(key);
    if (known != done_.end())
      return known->second;
    const long v = source->Bdd_if_index(f);
    const bdd then_part = rebuild(source->Bdd_then(f));
    const bdd else_part = rebuild(source->Bdd_else(f));
    const bdd c = target_->Bdd_var_by_index(map_[v]);
    const bdd low = target_->Bdd_and(target_->Bdd_not(c), else_part);
    const bdd high = target_->Bdd_and(c, then_part);
    bdd result = target_->Bdd_or(low, high);
    done_.emplace(key, result);
    return result;
  }

 private:
  bddpp_manager* target_;
  int* map_;
  std::map<std::pair<bdd_node*, int>, bdd> done_;
};

}  // namespace

bdd b_automaton::bdd_isomorphe(bddpp_manager* target, bdd f, int* map)
{
  isomorphe_builder builder(target, map);
  return builder.rebuild(f);
}
