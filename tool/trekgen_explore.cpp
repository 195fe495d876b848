#include "tool/trekgen_explore.h"

#include "automaton/b_automaton.h"
#include "dialogs/formspp.h"
#include "tool/FSM_context.h"

#include <deque>
#include <iostream>
#include <streambuf>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// The positions of the variables named in the list, ascending.
std::vector<long> named_positions(bddpp_manager* manager, std::list<std::string>& names)
{
  const std::unordered_set<std::string> wanted(names.begin(), names.end());
  std::vector<long> positions;
  for (long p = 0; p < manager->variables_number; ++p)
    if (wanted.count(manager->Name_var_by_index(p)))
      positions.push_back(p);
  return positions;
}

// The conjunction of the variables at the positions whose entry is 1; the
// constant 0 when there is none.
bdd outputs_at_one(bddpp_manager* manager, const int* values,
                   const std::vector<long>& positions)
{
  bdd outputs = manager->Bdd_one();
  for (long p : positions)
    if (values[p] == 1)
      outputs = manager->Bdd_and(outputs, manager->Bdd_var_by_index(p));
  if (manager->Bdd_is_one_tautologic(outputs))
    return manager->Bdd_zero();
  return outputs;
}

// The cube of the first `count` entries of a value array (0 negative, 1
// positive literal, other values nothing): the function Literals_to_bdd
// gives for those entries, built from the bottom so that each literal
// joins in one step.
bdd first_entries_cube(bddpp_manager* manager, const int* values, long count)
{
  bdd cube = manager->Bdd_one();
  for (long p = count - 1; p >= 0; --p) {
    if (values[p] == 1)
      cube = manager->Bdd_and(manager->Bdd_var_by_index(p), cube);
    else if (values[p] == 0)
      cube = manager->Bdd_and(manager->Bdd_not(manager->Bdd_var_by_index(p)), cube);
  }
  return cube;
}

}  // namespace

bdd internal_b_automaton_filtre_sorties(bddpp_manager* manager, int* values,
                                        std::list<std::string>& names)
{
  return outputs_at_one(manager, values, named_positions(manager, names));
}

namespace {

const char* const path_separator = "-----------------------------------------------";

// Passes everything written to another buffer on at once, and keeps a copy.
class copying_buffer : public std::streambuf {
 public:
  copying_buffer(std::streambuf* target, std::string& copy) : target_(target), copy_(copy) {}

 protected:
  int_type overflow(int_type c) override
  {
    if (traits_type::eq_int_type(c, traits_type::eof()))
      return traits_type::not_eof(c);
    copy_.push_back(traits_type::to_char_type(c));
    return target_->sputc(traits_type::to_char_type(c));
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override
  {
    copy_.append(s, static_cast<std::size_t>(n));
    return target_->sputn(s, n);
  }
  int sync() override { return target_->pubsync(); }

 private:
  std::streambuf* target_;
  std::string& copy_;
};

// The input conditions of the states met so far. The automaton does not
// change while it is explored, so a state met again has the same
// conditions and the same trace: the trace is written again as it was,
// without walking the equations again. Traces are kept up to a budget;
// past it, new states are walked every time.
class conditions_memo {
 public:
  // False, with the diagnostic, when the split of the state's input space
  // stopped on a causality loop.
  bool of(b_automaton& automaton, const bdd& state, std::list<bdd>& conditions,
          std::string& diagnostic)
  {
    const auto found = known_.find({state.node(), state.link_type()});
    if (found != known_.end()) {
      std::cerr << found->second.trace;
      std::cerr.flush();
      conditions = found->second.conditions;
      return true;
    }
    entry e{state, {}, {}};
    copying_buffer copying(std::cerr.rdbuf(), e.trace);
    std::streambuf* const own = std::cerr.rdbuf(&copying);
    const bool complete = automaton.input_conditions(state, e.conditions, diagnostic);
    std::cerr.rdbuf(own);
    conditions = e.conditions;
    if (!complete)
      return false;
    if (e.trace.size() <= budget_) {
      budget_ -= e.trace.size();
      known_.emplace(std::make_pair(state.node(), state.link_type()), std::move(e));
    }
    return true;
  }

 private:
  struct entry {
    bdd state;  // keeps the key's node alive
    std::list<bdd> conditions;
    std::string trace;
  };
  std::unordered_map<FSM_function_key, entry, FSM_function_key_hash> known_;
  std::size_t budget_ = std::size_t{256} << 20;
};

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
  // The names are looked up once, not at every step.
  const std::vector<long> output_positions = named_positions(m, output_names);
  std::vector<int> step(static_cast<std::size_t>(m->variables_number));
  std::vector<int> outcome(step.size());
  automaton.etat_init(step.data());

  FSM_context start;
  start.define_manager(m);
  // The initial values fill the state positions only: their cube, built
  // from the bottom, is the cube of the whole array.
  start.add_state(first_entries_cube(m, step.data(), state_count));
  // Texts of the functions listed so far; its handles go when the
  // exploration ends, long before the manager.
  FSM_context_texts texts;
  conditions_memo memo;
  std::deque<FSM_context> open;
  open.push_back(start);

  while (!open.empty()) {
    FSM_context parent = open.back();
    open.pop_back();
    const bdd state = parent.last_state();
    std::list<bdd> conditions;
    std::string diagnostic;
    if (!memo.of(automaton, state, conditions, diagnostic)) {
      fl_show_Smessages(diagnostic);
      result.outcome = trekgen_exploration::step_failed;
      return result;
    }
    for (const bdd& condition : conditions) {
      if (m->Bdd_is_tautology(condition, 0))
        continue;
      m->Bdd_to_literals(m->Bdd_and(condition, state), step.data());
      if (!automaton.evaluation_etat_suivant(step.data(), 1, outcome.data())) {
        result.outcome = trekgen_exploration::step_failed;
        return result;
      }
      const bdd outputs = outputs_at_one(m, outcome.data(), output_positions);
      // The cube of the state entries alone is the cube of every entry with
      // the other variables quantified out, without building the long cube.
      const bdd next = first_entries_cube(m, outcome.data(), state_count);
      FSM_context child(parent);
      child.add_trans(condition, outputs, next);
      if (child.nb_trans() < diameter ||
          (diameter == -1 && !parent.state_already_fund(next))) {
        open.push_back(child);
        continue;
      }
      listing << "PATH: " << ++result.paths << std::endl;
      child.print(listing, with_states, texts);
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
