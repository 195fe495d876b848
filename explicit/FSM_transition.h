// Transitions of an explicit Mealy machine and the items of its decision
// trees.
//
// Both carry BDDs of one manager that the caller owns: the input condition
// and the actions, the actions being the product of the emitted action
// variables (so emitting nothing is the constant 1, and a null handle means
// "no actions" as well).
#ifndef TREKGEN_EXPLICIT_FSM_TRANSITION_H
#define TREKGEN_EXPLICIT_FSM_TRANSITION_H

#include <list>
#include <ostream>
#include <string>

#include "bdd/bddpp.h"

class FSM_transition {
 public:
  // With a manager, each BDD argument is kept when it is a valid handle and
  // left null otherwise; without one, both stay null.
  FSM_transition(bddpp_manager* manager = nullptr, int pre_state = 0, int post_state = 0,
                 bdd expression_trans = bdd(), bdd actions = bdd());
  FSM_transition(const FSM_transition& other);
  FSM_transition& operator=(const FSM_transition& other);
  ~FSM_transition();

  bddpp_manager* get_manager() const { return manager; }
  int get_pre_state() const { return pre_state; }
  int get_post_state() const { return post_state; }
  bdd get_expression_trans() const { return expression_trans; }
  bdd get_actions() const { return actions; }

  // Positions i (ascending) of the n action names whose variable the actions
  // depend on; names that are no variable of the manager are skipped.
  std::list<long> get_ident_actions_list(int n, std::string* names) const;

  friend bool operator==(const FSM_transition& x, const FSM_transition& y);

 private:
  void copy_from(const FSM_transition& other);

  bddpp_manager* manager;  // not owned
  int pre_state;
  int post_state;
  bdd expression_trans;
  bdd actions;
};

bool operator!=(const FSM_transition& x, const FSM_transition& y);

// "(pre,post,condition,actions)", sums of products with "+", "." and "!";
// without a manager the two BDD fields are left empty.
std::ostream& operator<<(std::ostream& os, const FSM_transition& t);

// Item of a decision-tree node: an inner node tests the variable at a
// position (right son: the variable true); a leaf (variable -1) holds the
// target state and the emitted actions.
class FSM_dec_node {
 public:
  FSM_dec_node();
  FSM_dec_node(bddpp_manager* manager, long variable, int target, bdd actions);
  FSM_dec_node(const FSM_dec_node& other);
  // The tree stores and returns items through this assignment: a leaf's
  // actions survive it whenever the source has a manager.
  FSM_dec_node& operator=(const FSM_dec_node& other);

  bddpp_manager* get_manager() const { return manager; }
  long get_variable() const { return variable; }
  int get_target() const { return target; }
  const bdd& get_actions() const { return actions; }

 private:
  bddpp_manager* manager;  // not owned
  long variable;           // position tested; -1 at a leaf
  int target;
  bdd actions;  // null at an inner node and where nothing is emitted
};

// "(variable, target, actions)", the actions as a sum of products when the
// node has a manager and actions.
std::ostream& operator<<(std::ostream& os, const FSM_dec_node& node);

#endif
