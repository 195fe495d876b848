// Explicit Mealy machine: numbered states, typed inputs, named actions and
// transitions whose conditions and actions are BDDs over one manager that
// the caller owns (inputs and actions are both variables of it).
//
// At construction every state's outgoing transitions are compiled into one
// decision tree: an inner node tests one input variable (right son: true,
// left son: false), a leaf names the next state and the emitted actions.
// Variables are tested in decreasing order of the number of the state's
// conditions that read them (lowest position first on a tie), so a tree has
// up to 2^v leaves when a state's conditions read v variables: that growth
// is inherent to the form. Where no condition holds a leaf goes to state 0
// and emits nothing; where two hold, the later transition wins and the
// overlap is reported on the error stream.
#ifndef TREKGEN_EXPLICIT_FSM_H
#define TREKGEN_EXPLICIT_FSM_H

#include <list>
#include <ostream>
#include <string>

#include "bdd/bddpp.h"
#include "explicit/FSM_input.h"
#include "explicit/FSM_transition.h"
#include "utilities/bin_tree.h"

class FSM {
 public:
  // manager, name, initial state, final state, inputs, action names,
  // transitions. States are 0 .. one more than the largest state number of a
  // transition (negative numbers name no state and get no tree). The manager
  // must not be null: the process ends with a message otherwise.
  FSM(bddpp_manager* manager, std::string name, int initial_state, int final_state,
      const std::list<FSM_input>& inputs, const std::list<std::string>& actions,
      const std::list<FSM_transition>& transitions);
  // Releases every tree from its root with all its nodes; the manager stays.
  ~FSM();
  FSM(const FSM&) = delete;
  FSM& operator=(const FSM&) = delete;

  bddpp_manager* get_manager() const { return manager; }
  const std::string& get_name() const { return name; }
  int get_initial_state() const { return initial_state; }
  int get_final_state() const { return final_state; }
  int get_states_number() const { return states_number; }
  int get_actions_number() const { return actions_number; }
  int get_inputs_number() const { return inputs_number; }
  int get_transitions_number() const { return transitions_number; }
  // "?" with a message out of range.
  std::string get_action(int a) const;
  std::string get_input(int k) const;
  // The tree of a state, its cursor on the root (the writers leave it there).
  // Out of range: a message and the tree of state 0, or null when the
  // machine has no state at all.
  BTree<FSM_dec_node>* get_decision_tree_state(int state) const;

  // ---- writers -------------------------------------------------------------------
  // OC5 automaton text; flushes the stream.
  void OC5_put(std::ostream& out) const;
  // SCT chart text; flushes and returns the stream.
  std::ostream& SCT_put(std::ostream& out) const;

  friend std::ostream& operator<<(std::ostream& os, const FSM& fsm);

 private:
  bddpp_manager* manager;  // not owned
  std::string name;
  int inputs_number;
  FSM_input* inputs;
  int variables_number;  // the manager's variable count at construction
  int transitions_number;
  FSM_transition* transitions;
  bdd* expressions;  // each transition's condition (constant 0 for a null one)
  BTree<FSM_dec_node>** decision_trees;  // one per state
  int states_number;
  int initial_state;
  int final_state;
  int actions_number;
  std::string* actions;
};

// The tree of `state` (used in messages) over the k conditions, targets and
// actions given, testing the positions of `order` first to last; a new tree
// whose cursor is on its root. `variables_number` is not read.
BTree<FSM_dec_node>* decision_tree_construction(int state, const std::list<long>& order,
                                                bddpp_manager* manager, int k,
                                                int variables_number, bdd* conditions,
                                                int* targets, bdd* actions);

// One tree in OC5 action-tree syntax from its cursor down; `numbers` maps a
// variable position to its OC5 number. The cursor ends where it started.
void decision_tree_put_OC5(std::ostream& out, BTree<FSM_dec_node>& tree, long* numbers);

// One tree as indented if/then/else text from its cursor down, at `depth`
// (two blanks a level); no end of line after the last line.
void decision_tree_put_debug(std::ostream& out, bddpp_manager& manager,
                             BTree<FSM_dec_node>& tree, int depth);

// Two blanks per level for a positive level.
void indentation_rec(std::ostream& out, int level);

#endif
