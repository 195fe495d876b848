// One path explored by the test generator: the states the automaton passes
// through, the input condition of each step and the outputs of each step,
// all functions of the automaton's manager, with the union of the states
// the path has visited.
//
// A record is a value: copies share the BDD nodes (reference counted) and
// the manager pointer, which the record never owns.
#ifndef TREKGEN_TOOL_FSM_CONTEXT_H
#define TREKGEN_TOOL_FSM_CONTEXT_H

#include "bdd/bddpp.h"

#include <list>
#include <ostream>
#include <string>
#include <unordered_map>
#include <utility>

// A function's identity within one manager: its node and its link type.
using FSM_function_key = std::pair<const bdd_node*, int>;
struct FSM_function_key_hash {
  std::size_t operator()(const FSM_function_key& k) const
  {
    return std::hash<const void*>()(k.first) ^ static_cast<std::size_t>(k.second + 1);
  }
};

// Texts of the functions already written in listings, so that the steps
// that many paths share are not turned into sums of products again. It
// holds a handle on every function it knows, which keeps the node (and so
// the key) from being freed and reused: it must go before the manager.
class FSM_context_texts {
 public:
  // The listing text of f ("0" and "1" for the constants).
  const std::string& text(bddpp_manager* manager, const bdd& f);

 private:
  struct entry {
    bdd function;
    std::string text;
  };
  std::unordered_map<FSM_function_key, entry, FSM_function_key_hash> texts_;
};

class FSM_context {
 public:
  // Empty lists, no manager, reached set the null handle.
  FSM_context();
  // Copies the three lists and sets the manager; the reached set is the
  // constant 0: the given states count as not visited.
  FSM_context(bddpp_manager* manager, std::list<bdd>& states, std::list<bdd>& inputs,
              std::list<bdd>& outputs);
  FSM_context(const FSM_context& other) = default;
  FSM_context& operator=(const FSM_context& other);
  ~FSM_context() = default;

  // Sets the manager and empties the reached set. Comes before add_state
  // and add_trans, which need the manager for the union.
  void define_manager(bddpp_manager* manager);
  void add_state(bdd state);
  // One step: the input condition, the outputs that are 1 and the state
  // reached.
  void add_trans(bdd condition, bdd outputs, bdd new_state);

  // Number of steps: states minus 1 (-1 without any state).
  int nb_trans() const;
  // The record must hold a state.
  bdd last_state();
  // Non-zero when every assignment the state covers was visited.
  int state_already_fund(bdd state);

  std::list<bdd> state() { return states_; }
  std::list<bdd> inputs() { return inputs_; }
  std::list<bdd> outputs() { return outputs_; }
  // Replace a list; the reached set stays as it is.
  void state(const std::list<bdd>& states);
  void inputs(const std::list<bdd>& inputs);
  void outputs(const std::list<bdd>& outputs);

  // The path listing: with a non-zero flag the initial state first and the
  // state reached by each step; one line per step.
  std::ostream& print(std::ostream& out, int with_states);
  // The same listing, taking the texts it already knows from `texts`.
  std::ostream& print(std::ostream& out, int with_states, FSM_context_texts& texts);

  friend bool operator==(const FSM_context& x, const FSM_context& y);

 private:
  std::ostream& write_listing(std::ostream& out, int with_states, FSM_context_texts* texts);

  std::list<bdd> states_;
  std::list<bdd> inputs_;
  std::list<bdd> outputs_;
  bddpp_manager* manager_;  // not owned
  bdd reached_;
};

bool operator==(const FSM_context& x, const FSM_context& y);
bool operator!=(const FSM_context& x, const FSM_context& y);

#endif
