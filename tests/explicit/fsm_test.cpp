// Typed inputs, FSM transitions and tree items, FSM construction and trees.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "explicit/FSM.h"

namespace {

// Renders x through its operator<<, so the tests compare printed forms.
template <class T>
std::string text(const T& x) {
  std::ostringstream os;
  os << x;
  return os.str();
}

std::string captured_err(const std::function<void()>& f) {
  testing::internal::CaptureStderr();
  f();
  return testing::internal::GetCapturedStderr();
}

// An input prints as "(type,name)", and a type value outside the enum prints an empty type.
// Equality compares both type and name, and the name comparison is case-sensitive.
TEST(FSMInput, PrintCompareCopy) {
  EXPECT_EQ(text(FSM_input()), "(undefined,)");
  EXPECT_EQ(text(FSM_input(FSM_bool, "go")), "(bool,go)");
  EXPECT_EQ(text(FSM_input(static_cast<FSM_type_input>(7), "go")), "(,go)");
  EXPECT_EQ(FSM_input(FSM_pure, "go"), FSM_input(FSM_pure, "go"));
  EXPECT_NE(FSM_input(FSM_pure, "go"), FSM_input(FSM_bool, "go"));
  EXPECT_NE(FSM_input(FSM_pure, "go"), FSM_input(FSM_pure, "Go"));
  EXPECT_EQ(FSM_input(), FSM_input(FSM_undefined, ""));
  FSM_input a(FSM_integer, "n");
  FSM_input b(a);
  b = FSM_input(FSM_integer, "m");
  EXPECT_EQ(a.my_name(), "n");
  EXPECT_EQ(b.my_type(), FSM_integer);
}

// Inputs a, b, c and actions x, y, z as variables of one manager.
struct FSMBase : testing::Test {
  // The variables are created in order, so a, b and c sit at positions 0, 1 and 2. leaf_for value
  // vectors below are indexed that way.
  bddpp_manager mgr;
  bdd a = mgr.New_var_last("a"), b = mgr.New_var_last("b"), c = mgr.New_var_last("c");
  bdd x = mgr.New_var_last("x"), y = mgr.New_var_last("y"), z = mgr.New_var_last("z");
  bdd one = mgr.Bdd_one(), zero = mgr.Bdd_zero();
  std::list<FSM_input> inputs{FSM_input(FSM_pure, "a"), FSM_input(FSM_pure, "b"),
                              FSM_input(FSM_pure, "c")};
  std::list<std::string> actions{"x", "y", "z"};
};

TEST_F(FSMBase, TransitionsPrintCompareAndListActions) {
  // Without a manager, neither the condition nor the actions print.
  EXPECT_EQ(text(FSM_transition(nullptr, 2, 3, a, x)), "(2,3,,)");
  EXPECT_EQ(text(FSM_transition(&mgr, 2, 3, mgr.Bdd_and(a, mgr.Bdd_not(b)), x)), "(2,3,a.!b,x)");
  EXPECT_EQ(text(FSM_transition(&mgr, 1, 0, one, zero)), "(1,0,1,0)");

  bddpp_manager other;
  bdd oa = other.New_var_last("a"), ox = other.New_var_last("x");
  // Transitions from different managers differ even when their conditions have the same shape.
  EXPECT_NE(FSM_transition(&mgr, 1, 2, a, x), FSM_transition(&other, 1, 2, oa, ox));
  // Conditions are compared as functions, so a+b equals its De Morgan form.
  EXPECT_EQ(FSM_transition(&mgr, 1, 2, mgr.Bdd_or(a, b), x),
            FSM_transition(&mgr, 1, 2, mgr.Bdd_not(mgr.Bdd_and(mgr.Bdd_not(a), mgr.Bdd_not(b))), x));
  EXPECT_NE(FSM_transition(&mgr, 1, 2, a, x), FSM_transition(&mgr, 1, 2, a, y));
  EXPECT_NE(FSM_transition(&mgr, 1, 2, a, x), FSM_transition(&mgr, 1, 3, a, x));
  // With no manager, the condition and actions play no part in equality.
  EXPECT_EQ(FSM_transition(nullptr, 1, 2), FSM_transition(nullptr, 1, 2, a, x));
  EXPECT_NE(FSM_transition(nullptr, 1, 2), FSM_transition(&mgr, 1, 2));

  // Returns the positions of the names whose action is present: y.z gives {1, 3}, and "nothing" at
  // 2 is skipped. A count of 0 or a missing manager gives an empty list.
  std::string names[4] = {"x", "y", "nothing", "z"};
  EXPECT_TRUE(FSM_transition(&mgr, 0, 0, one, zero).get_ident_actions_list(4, names).empty());
  EXPECT_EQ(FSM_transition(&mgr, 0, 0, one, mgr.Bdd_and(y, z)).get_ident_actions_list(4, names),
            (std::list<long>{1, 3}));
  EXPECT_TRUE(FSM_transition(&mgr, 0, 0, one, y).get_ident_actions_list(0, names).empty());
  EXPECT_TRUE(FSM_transition(nullptr, 0, 0).get_ident_actions_list(4, names).empty());

  // Copies keep valid handles only, and only with a manager.
  FSM_transition t(&mgr, 4, 5, a, bdd());
  FSM_transition u;
  u = t;
  EXPECT_EQ(u.get_expression_trans(), a);
  EXPECT_EQ(u.get_actions().node(), nullptr);
  FSM_transition lost(nullptr, 4, 5, a, x);
  EXPECT_EQ(FSM_transition(lost).get_expression_trans().node(), nullptr);
}

TEST_F(FSMBase, DecisionNodesKeepTheirActionsThroughAssignment) {
  FSM_dec_node leaf(&mgr, -1, 3, mgr.Bdd_and(x, z));
  FSM_dec_node copy;
  copy = leaf;
  EXPECT_EQ(text(copy), text(leaf));
  EXPECT_EQ(text(copy), "(-1, 3, x.z)");
  EXPECT_EQ(text(FSM_dec_node()), "(-1, 0, )");
  BTree<FSM_dec_node> tree(leaf);
  EXPECT_EQ(tree.item_value().get_actions(), mgr.Bdd_and(x, z));
  delete tree.current;
}

// Walks a tree by input values (position -> 0/1); returns the leaf.
FSM_dec_node leaf_for(BTree<FSM_dec_node>& tree, const std::vector<int>& values) {
  BTree_node<FSM_dec_node>* node = tree.current;
  while (node->item.get_variable() != -1)
    node = values[node->item.get_variable()] ? node->right : node->left;
  FSM_dec_node r;
  r = node->item;
  return r;
}

// The highest state named is 4, so the machine has states 0..4. The two transitions of state 4
// overlap where a and b both hold, which causes the single stderr message expected below.
TEST_F(FSMBase, TreesOfTheSmallCases) {
  const std::list<FSM_transition> trs{
      FSM_transition(&mgr, 1, 2, a, x), FSM_transition(&mgr, 1, 3, mgr.Bdd_not(a), one),
      FSM_transition(&mgr, 4, 1, a, y), FSM_transition(&mgr, 4, 2, b, z)};
  std::string err;
  FSM* fsm = nullptr;
  err = captured_err([&] { fsm = new FSM(&mgr, "m", 1, 3, inputs, actions, trs); });
  EXPECT_EQ(err,
            "ERREUR DANS 'decision_tree_construction:\n   BDDS NON DISJONCTIFS !\n"
            "transition (4,2) vis a vis de la transition (4,1)\n\n");
  EXPECT_EQ(fsm->get_states_number(), 5);
  // State 0 has no transition: one leaf to 0, nothing emitted.
  BTree<FSM_dec_node>* t0 = fsm->get_decision_tree_state(0);
  EXPECT_EQ(text(t0->item_value()), "(-1, 0, )");
  EXPECT_EQ(t0->current->right, nullptr);
  // State 1: root tests a; right goes to 2 emitting x, left to 3.
  BTree<FSM_dec_node>* t1 = fsm->get_decision_tree_state(1);
  EXPECT_EQ(t1->item_value().get_variable(), 0);
  EXPECT_EQ(text(t1->current->right->item), "(-1, 2, x)");
  EXPECT_EQ(text(t1->current->left->item), "(-1, 3, 1)");
  // State 4: a (lower position) first; a and b both true keeps the later one.
  BTree<FSM_dec_node>* t4 = fsm->get_decision_tree_state(4);
  EXPECT_EQ(t4->item_value().get_variable(), 0);
  // a = 1 and b = 1 satisfy both transitions of state 4, and the later one, to 2, wins. With all
  // inputs 0, neither holds, so the leaf goes to 0 with null actions.
  EXPECT_EQ(leaf_for(*t4, {1, 1, 0}).get_target(), 2);
  EXPECT_EQ(leaf_for(*t4, {1, 0, 0}).get_target(), 1);
  EXPECT_EQ(leaf_for(*t4, {0, 1, 0}).get_target(), 2);
  EXPECT_EQ(leaf_for(*t4, {0, 0, 0}).get_target(), 0);
  EXPECT_EQ(leaf_for(*t4, {0, 0, 0}).get_actions().node(), nullptr);

  // Out-of-range accesses print a message. A state index past the end falls back to state 0's
  // tree, and an action or input index out of range gives "?".
  EXPECT_EQ(captured_err([&] { EXPECT_EQ(fsm->get_decision_tree_state(9), t0); }),
            "ERREUR D'ACCES DANS 'FSM::get_decision_tree_state()'\n");
  EXPECT_EQ(captured_err([&] { EXPECT_EQ(fsm->get_action(3), "?"); }),
            "ERREUR D'ACCES DANS 'get_action'\n");
  EXPECT_EQ(captured_err([&] { EXPECT_EQ(fsm->get_input(-1), "?"); }),
            "ERREUR D'ACCES DANS 'get_inputs'\n");
  EXPECT_EQ(fsm->get_input(2), "c");
  EXPECT_EQ(fsm->get_action(0), "x");
  EXPECT_EQ(fsm->get_final_state(), 3);
  delete fsm;
}

// The transition from state -2 adds no state, so only states 0 and 1 exist.
TEST_F(FSMBase, MoreReadVariableNearerTheRoot) {
  // c is read by both conditions, a by one: c is tested first.
  const std::list<FSM_transition> trs{
      FSM_transition(&mgr, 0, 1, mgr.Bdd_and(a, c), x),
      FSM_transition(&mgr, 0, 0, mgr.Bdd_not(c), one),
      FSM_transition(&mgr, -2, 0, one, one)};  // a negative state gets no tree
  FSM fsm(&mgr, "m", 0, 0, inputs, actions, trs);
  EXPECT_EQ(fsm.get_states_number(), 2);
  EXPECT_EQ(fsm.get_decision_tree_state(0)->item_value().get_variable(), 2);
}

// With no transitions, there are no states, and asking for a tree prints a message and returns
// nullptr.
TEST_F(FSMBase, NoTransitionNoState) {
  FSM fsm(&mgr, "m", 0, 0, inputs, actions, {});
  EXPECT_EQ(fsm.get_states_number(), 0);
  BTree<FSM_dec_node> sentinel;
  BTree<FSM_dec_node>* t = &sentinel;
  EXPECT_EQ(captured_err([&] { t = fsm.get_decision_tree_state(0); }),
            "ERREUR D'ACCES DANS 'FSM::get_decision_tree_state()'\n");
  EXPECT_EQ(t, nullptr);
}

TEST(FSMDeathTest, NoManager) {
  // A null manager makes the constructor exit with code 1 after printing the exact line the regex
  // matches.
  EXPECT_EXIT(FSM(nullptr, "m", 0, 0, {}, {}, {}), testing::ExitedWithCode(1),
              "^ERROR in FSM::FSM\\(\\): no BDD manager\n$");
}

}  // namespace
