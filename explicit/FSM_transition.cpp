/*
 * Implements transitions and decision-tree nodes, both holding BDD handles tied to a manager
 * pointer. A handle is kept only when a manager is set and the handle has both a manager and a
 * node; otherwise it becomes an empty bdd, which comparisons and printers treat as absent.
 * Equality always compares states and, when a manager is set, compares conditions and actions by
 * the manager's equivalence. The printers write sums of products with "+", "." and "!".
 */
#include "explicit/FSM_transition.h"

namespace {

bool valid(const bdd& f) { return f.manager_ref() != nullptr && f.node() != nullptr; }

// Equivalence of two handles that may be null: two null handles agree.
bool equivalent(bddpp_manager* m, const bdd& f, const bdd& g) {
  if (!valid(f) || !valid(g)) return valid(f) == valid(g);
  // Handles of another manager are not tested by m. They are compared with bdd's own ==.
  if (f.manager_ref() != m || g.manager_ref() != m) return f == g;
  return m->Bdd_equiv(f, g) != 0;
}

std::string sop(bddpp_manager* m, const bdd& f) {
  // An absent handle, or one of another manager, prints as the empty text.
  if (!valid(f) || f.manager_ref() != m) return "";
  return m->Print_sop_to_String("+", ".", "!", "", f, 1);
}

}  // namespace

// ---------------------------------------------------------------------------
// FSM_transition
// ---------------------------------------------------------------------------
FSM_transition::FSM_transition(bddpp_manager* m, int pre, int post, bdd expression, bdd acts)
    : manager(m), pre_state(pre), post_state(post) {
  // Without a manager, both the condition and the actions stay empty whatever was passed.
  if (manager) {
    if (valid(expression)) expression_trans = std::move(expression);
    if (valid(acts)) actions = std::move(acts);
  }
}

void FSM_transition::copy_from(const FSM_transition& other) {
  manager = other.manager;
  pre_state = other.pre_state;
  post_state = other.post_state;
  // Applies the constructor's rule again, so a copy never holds a handle without a manager.
  expression_trans = manager && valid(other.expression_trans) ? other.expression_trans : bdd();
  actions = manager && valid(other.actions) ? other.actions : bdd();
}

FSM_transition::FSM_transition(const FSM_transition& other)
    : manager(nullptr), pre_state(0), post_state(0) {
  copy_from(other);
}

FSM_transition& FSM_transition::operator=(const FSM_transition& other) {
  if (this != &other) copy_from(other);
  return *this;
}

FSM_transition::~FSM_transition() {
  actions = bdd();
  expression_trans = bdd();
}

// Returns the positions i in names, not manager positions, of the names whose variable the actions
// read. Names the manager does not know, which have a negative index, are skipped. With names
// {"a", "b"} and actions reading only b, the result is {1}.
std::list<long> FSM_transition::get_ident_actions_list(int n, std::string* names) const {
  std::list<long> positions;
  if (!manager || n <= 0 || !names || !valid(actions)) return positions;
  for (int i = 0; i < n; ++i) {
    const long p = manager->Index_var_by_name(names[i]);
    if (p >= 0 && manager->Variable_awaited(actions, p)) positions.push_back(i);
  }
  return positions;
}

bool operator==(const FSM_transition& x, const FSM_transition& y) {
  // Without a manager only the two states are compared, and y must have no manager either.
  if (!x.manager) return !y.manager && x.pre_state == y.pre_state && x.post_state == y.post_state;
  return x.manager == y.manager && equivalent(x.manager, x.expression_trans, y.expression_trans) &&
         equivalent(x.manager, x.actions, y.actions) && x.pre_state == y.pre_state &&
         x.post_state == y.post_state;
}

bool operator!=(const FSM_transition& x, const FSM_transition& y) { return !(x == y); }

std::ostream& operator<<(std::ostream& os, const FSM_transition& t) {
  bddpp_manager* m = t.get_manager();
  os << "(" << t.get_pre_state() << "," << t.get_post_state() << ",";
  if (m) os << sop(m, t.get_expression_trans());
  os << ",";
  if (m) os << sop(m, t.get_actions());
  return os << ")";
}

// ---------------------------------------------------------------------------
// FSM_dec_node
// ---------------------------------------------------------------------------
FSM_dec_node::FSM_dec_node() : manager(nullptr), variable(-1), target(0), actions() {}

// Variable -1 is what the tree builder uses to mark a leaf.
FSM_dec_node::FSM_dec_node(bddpp_manager* m, long v, int t, bdd a)
    : manager(m), variable(v), target(t), actions(m && valid(a) ? std::move(a) : bdd()) {}

FSM_dec_node::FSM_dec_node(const FSM_dec_node& other) : FSM_dec_node() { *this = other; }

FSM_dec_node& FSM_dec_node::operator=(const FSM_dec_node& other) {
  if (this == &other) return *this;
  manager = other.manager;
  variable = other.variable;
  target = other.target;
  actions = manager && valid(other.actions) ? other.actions : bdd();
  return *this;
}

std::ostream& operator<<(std::ostream& os, const FSM_dec_node& node) {
  os << "(" << node.get_variable() << ", " << node.get_target() << ", ";
  // Actions are printed only when the node has a manager and a valid handle, so "()" parts may be
  // empty.
  if (node.get_manager() && valid(node.get_actions()))
    node.get_manager()->Print_sop("+", ".", "!", "", os, node.get_actions(), 1);
  return os << ")";
}
