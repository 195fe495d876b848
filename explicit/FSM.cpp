// FSM construction and its decision trees.
#include "explicit/FSM.h"

#include <cstdlib>
#include <iostream>
#include <limits>
#include <vector>

#include "utilities/list_set.h"

namespace {

// Recursive construction over order[from..]: the same trees as walking the
// rest of the order list, without copying it at every level.
struct tree_builder {
  // State, targets and actions serve only the leaf and its overlap message; targets[i] and
  // actions[i] go with the i-th condition.
  int state;
  const std::vector<long>& order;
  bddpp_manager* manager;
  int k;
  int* targets;
  bdd* actions;

  // Walks order from position from. A variable that no remaining condition reads is skipped, with
  // no node. Otherwise a node tests it, with the right son built from the cofactors where it is
  // true and the left son from those where it is false. Example: conditions a.b and !a over order
  // [a, b] give a node a whose right son tests b and whose left son is a leaf going to the second
  // target.
  BTree<FSM_dec_node>* build(std::size_t from, const bdd* conditions) const {
    if (from == order.size()) return leaf(conditions);
    const long v = order[from];
    bool read = false;
    // Stops scanning at the first condition that reads v.
    for (int i = 0; i < k && !read; ++i) read = manager->Variable_awaited(conditions[i], v) != 0;
    if (!read) return build(from + 1, conditions);

    BTree<FSM_dec_node>* tree = new BTree<FSM_dec_node>(FSM_dec_node(manager, v, 0, bdd()));
    const bdd x = manager->Bdd_var_by_index(v);
    std::vector<bdd> cofactors(static_cast<std::size_t>(k));
    for (int i = 0; i < k; ++i) cofactors[i] = manager->Bdd_reduce(conditions[i], x);
    BTree<FSM_dec_node>* right = build(from + 1, cofactors.data());
    // Each son is built on its own BTree, linked under the node, and its BTree object is then
    // deleted.
    tree->link_right(*right);
    delete right;
    const bdd not_x = manager->Bdd_not(x);
    for (int i = 0; i < k; ++i) cofactors[i] = manager->Bdd_reduce(conditions[i], not_x);
    BTree<FSM_dec_node>* left = build(from + 1, cofactors.data());
    tree->link_left(*left);
    delete left;
    return tree;
  }

  // The leaf starts as variable -1, target 0 and an empty action. Each condition that has become
  // constant 1 overwrites it, so where several hold the last one in the array wins.
  BTree<FSM_dec_node>* leaf(const bdd* conditions) const {
    FSM_dec_node node(manager, -1, 0, bdd());
    int previous = -1;
    for (int i = 0; i < k; ++i) {
      // Conditions that are not constant 1 at this point do not hold on this path and are ignored.
      if (!manager->Bdd_is_tautology(conditions[i], 1)) continue;
      if (previous >= 0)
        std::cerr << "ERREUR DANS 'decision_tree_construction:" << std::endl
                  << "   BDDS NON DISJONCTIFS !" << std::endl
                  << "transition (" << state << "," << targets[i] << ")"
                  << " vis a vis de la transition (" << state << "," << targets[previous] << ")"
                  << std::endl
                  << std::endl;
      node = FSM_dec_node(manager, -1, targets[i], actions[i]);
      previous = i;
    }
    return new BTree<FSM_dec_node>(node);
  }
};

// Deletes a whole tree: its root node (found from the cursor), then the
// cursor object.
void release_tree(BTree<FSM_dec_node>* tree) {
  if (!tree) return;
  // Climbs father links from the cursor, so the whole tree is released even when its cursor is not
  // on the root.
  BTree_node<FSM_dec_node>* root = tree->current;
  while (root && root->father) root = root->father;
  delete root;
  delete tree;
}

}  // namespace

BTree<FSM_dec_node>* decision_tree_construction(int state, const std::list<long>& order,
                                                bddpp_manager* manager, int k, int,
                                                bdd* conditions, int* targets, bdd* actions) {
  // Copies the list into a vector so that build can index positions.
  const std::vector<long> positions(order.begin(), order.end());
  const tree_builder builder{state, positions, manager, k, targets, actions};
  return builder.build(0, conditions);
}

FSM::FSM(bddpp_manager* manager_, std::string name_, int initial, int final,
         const std::list<FSM_input>& inputs_, const std::list<std::string>& actions_,
         const std::list<FSM_transition>& transitions_)
    : manager(manager_),
      name(std::move(name_)),
      inputs_number(static_cast<int>(inputs_.size())),
      inputs(nullptr),
      variables_number(0),
      transitions_number(static_cast<int>(transitions_.size())),
      transitions(nullptr),
      expressions(nullptr),
      decision_trees(nullptr),
      states_number(0),
      initial_state(initial),
      final_state(final),
      actions_number(static_cast<int>(actions_.size())),
      actions(nullptr) {
  if (!manager) {
    std::cerr << "ERROR in FSM::FSM(): no BDD manager" << std::endl;
    std::exit(1);
  }
  // The arrays keep the lists' order, so a transition's number is its position in the list.
  inputs = array_convert(inputs_);
  transitions = array_convert(transitions_);
  actions = array_convert(actions_);
  variables_number = static_cast<int>(manager->variables_number);

  // A condition that is no function of the manager never fires.
  expressions = new bdd[transitions_number];
  for (int t = 0; t < transitions_number; ++t) {
    const bdd e = transitions[t].get_expression_trans();
    // Only a handle of this manager with a node is kept. A handle of another manager is replaced
    // too, not only a null one.
    expressions[t] = e.manager_ref() == manager && e.node() ? e : manager->Bdd_zero();
  }

  // Stays -1 without transitions, which makes states_number 0 and the tree array empty.
  int largest = -1;
  for (int t = 0; t < transitions_number; ++t) {
    if (transitions[t].get_pre_state() > largest) largest = transitions[t].get_pre_state();
    if (transitions[t].get_post_state() > largest) largest = transitions[t].get_post_state();
  }
  // The largest int cannot be counted past: that state gets no tree.
  states_number = largest < std::numeric_limits<int>::max() ? largest + 1 : largest;
  decision_trees = new BTree<FSM_dec_node>*[states_number > 0 ? states_number : 0];

  // Each state's transitions, in transition order.
  std::vector<std::vector<int>> outgoing(static_cast<std::size_t>(states_number));
  for (int t = 0; t < transitions_number; ++t) {
    const int s = transitions[t].get_pre_state();
    // Negative states, and a pre state equal to the largest int, fall outside 0..states_number-1
    // and get no transitions.
    if (s >= 0 && s < states_number) outgoing[s].push_back(t);
  }

  std::vector<int> presence(static_cast<std::size_t>(manager->variables_number));
  // Both vectors hold the same count, since variables_number was read from the manager just above.
  std::vector<int> counts(static_cast<std::size_t>(variables_number));
  for (int s = 0; s < states_number; ++s) {
    const std::vector<int>& collected = outgoing[s];
    const int k = static_cast<int>(collected.size());

    // Reset for each state, so a variable's count covers only this state's conditions.
    std::fill(counts.begin(), counts.end(), 0);
    for (int t : collected) {
      manager->Present_variables(expressions[t], presence.data());
      for (int v = 0; v < variables_number; ++v) counts[v] += presence[v];
    }
    std::list<long> order;
    // Repeatedly takes the highest count, keeping the lowest position on a tie because the
    // comparison is strict, then zeroes it. With counts [2, 0, 3] the order is 2, 0, and position
    // 1 is never tested.
    for (;;) {
      int best = 0;
      for (int v = 1; v < variables_number; ++v)
        if (counts[v] > counts[best]) best = v;
      // The variables_number test comes first, so counts[0] is not read when there are no
      // variables.
      if (variables_number == 0 || counts[best] == 0) break;
      order.push_back(best);
      counts[best] = 0;
    }

    // Built in transition order, so in an overlap the later transition of the state wins at the
    // leaf.
    std::vector<bdd> conditions(static_cast<std::size_t>(k)), acts(static_cast<std::size_t>(k));
    std::vector<int> targets(static_cast<std::size_t>(k));
    for (int i = 0; i < k; ++i) {
      conditions[i] = expressions[collected[i]];
      targets[i] = transitions[collected[i]].get_post_state();
      acts[i] = transitions[collected[i]].get_actions();
    }
    // A state with no outgoing transition has k = 0 and an empty order, which gives a single leaf
    // going to state 0 with no action.
    decision_trees[s] = decision_tree_construction(s, order, manager, k, variables_number,
                                                   conditions.data(), targets.data(), acts.data());
  }
}

FSM::~FSM() {
  // Trees are released before the array that points to them.
  for (int s = 0; s < states_number; ++s) release_tree(decision_trees[s]);
  delete[] decision_trees;
  delete[] expressions;
  delete[] transitions;
  delete[] inputs;
  delete[] actions;
}

std::string FSM::get_action(int a) const {
  if (a < 0 || a >= actions_number) {
    std::cerr << "ERREUR D'ACCES DANS 'get_action'" << std::endl;
    return "?";
  }
  return actions[a];
}

std::string FSM::get_input(int k) const {
  if (k < 0 || k >= inputs_number) {
    std::cerr << "ERREUR D'ACCES DANS 'get_inputs'" << std::endl;
    return "?";
  }
  return inputs[k].my_name();
}

BTree<FSM_dec_node>* FSM::get_decision_tree_state(int state) const {
  if (state < 0 || state >= states_number) {
    std::cerr << "ERREUR D'ACCES DANS 'FSM::get_decision_tree_state()'" << std::endl;
    // The fallback is state 0's tree, or null when there are no states.
    return states_number > 0 ? decision_trees[0] : nullptr;
  }
  return decision_trees[state];
}
