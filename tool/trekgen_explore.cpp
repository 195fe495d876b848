#include "tool/trekgen_explore.h"

#include "automaton/b_automaton.h"
#include "tool/FSM_context.h"
#include "utilities/list_set.h"

#include <algorithm>
#include <deque>
#include <vector>

bdd internal_b_automaton_filtre_sorties(bddpp_manager* manager, int* values,
                                        std::list<std::string>& names)
{
  bdd outputs = manager->Bdd_one();
  for (long p = 0; p < manager->variables_number; ++p)
    if (values[p] == 1 && item_in(names, manager->Name_var_by_index(p)))
      outputs = manager->Bdd_and(outputs, manager->Bdd_var_by_index(p));
  if (manager->Bdd_is_one_tautologic(outputs))
    return manager->Bdd_zero();
  return outputs;
}

namespace {

const char* const path_separator = "-----------------------------------------------";

}  // namespace

trekgen_exploration trekgen_explore(b_automaton& automaton, long diameter, int with_states,
                                    std::ostream& listing)
{
  trekgen_exploration result;
  automaton.sort();
  std::list<std::string> output_names;
  for (int i = 0; i < automaton.nb_outputs(); ++i)
    output_names.push_back(automaton.nom_output(i));
  bddpp_manager* m = automaton.manager_associe();
  const long state_count = automaton.nb_state_vars();
  std::vector<int> step(static_cast<std::size_t>(m->variables_number));
  std::vector<int> outcome(step.size());
  automaton.etat_init(step.data());

  FSM_context start;
  start.define_manager(m);
  start.add_state(m->Literals_to_bdd(step.data()));
  std::deque<FSM_context> open;
  open.push_back(start);

  while (!open.empty()) {
    FSM_context parent = open.back();
    open.pop_back();
    const bdd state = parent.last_state();
    for (const bdd& condition : automaton.old_sensibilite_entrees(state)) {
      if (m->Bdd_is_tautology(condition, 0))
        continue;
      m->Bdd_to_literals(m->Bdd_and(condition, state), step.data());
      if (!automaton.evaluation_etat_suivant(step.data(), 1, outcome.data())) {
        result.outcome = trekgen_exploration::step_failed;
        return result;
      }
      const bdd outputs = internal_b_automaton_filtre_sorties(m, outcome.data(), output_names);
      // The cube of the state entries alone is the cube of every entry with
      // the other variables quantified out, without building the long cube.
      std::fill(outcome.begin() + state_count, outcome.end(), 2);
      const bdd next = m->Literals_to_bdd(outcome.data());
      FSM_context child(parent);
      child.add_trans(condition, outputs, next);
      if (child.nb_trans() < diameter ||
          (diameter == -1 && !parent.state_already_fund(next))) {
        open.push_back(child);
        continue;
      }
      listing << "PATH: " << ++result.paths << std::endl;
      child.print(listing, with_states);
      listing << std::endl;
      listing << path_separator << std::endl;
      if (!listing) {
        result.outcome = trekgen_exploration::listing_failed;
        return result;
      }
    }
  }
  listing << "EXPLORATION TERMINATED FINDING " << result.paths << " PATHS... " << std::endl;
  if (!listing)
    result.outcome = trekgen_exploration::listing_failed;
  return result;
}
