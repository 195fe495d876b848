// Association table: a function attached to each variable, substituted into
// functions on request.
//
// An entry stored here counts a reference on its node, as a handle would, so
// that Bdd_gc never frees a function the table still names. Entries naming
// the constant node or a variable node count none: those nodes live as long
// as the manager, and every variable starts with its own node as entry.
#include "bdd/bddpp.h"

#include <cstdlib>
#include <iostream>

namespace {

bool Empty(const bdd_association& e) { return e.node == nullptr; }

bdd Entry(bddpp_manager* m, long id) {
  const bdd_association& e = m->associations[id];
  return bdd(m, e.link, e.node);
}

bool Counted(const bddpp_manager* m, const bdd_node* x) {
  return x && x != m->constant_node &&
         !(x->var_id >= 0 && x->var_id < m->variables_number && m->variable_nodes[x->var_id] == x);
}

void Store(bddpp_manager* m, long id, const bdd& f) {
  bdd_association& e = m->associations[id];
  if (Counted(m, f.node())) ++f.node()->refs_number;
  if (Counted(m, e.node)) --e.node->refs_number;
  e.node = f.node();
  e.link = f.link_type();
}

// The entry of creation number id depends on that variable itself.
bool Self_dependent(bddpp_manager* m, long id) {
  return m->Bdd_node_depends_on(m->associations[id].node, m->variable_nodes[id]) != 0;
}

}  // namespace

bdd bddpp_manager::Bdd_follow_assoc(const bdd& f, int* self_dependent_position) {
  int position = -1;
  bdd result = f;
  if (f.manager_ref() != this) {
    // A function of another manager has no entries here.
  } else if (Bdd_is_var(f)) {
    const long x = f.node()->var_id;
    if (!Empty(associations[x])) {
      result = Entry(this, x);
      if (Self_dependent(this, x)) position = static_cast<int>(positions[x]);
    }
  } else if (f.node() && f.node() != constant_node) {
    // Variables brought in by a substitution are not followed further.
    const bdd_support support = Node_support(f.node());
    for (long y : support) {
      if (Empty(associations[y])) continue;
      if (Self_dependent(this, y)) {
        position = static_cast<int>(positions[y]);
      } else {
        result = Bdd_compose(result, bdd(this, 1, variable_nodes[y]), Entry(this, y));
      }
    }
  }
  if (self_dependent_position) *self_dependent_position = position;
  return result;
}

void bddpp_manager::Bdd_assoc_bdd_to_var(const bdd& g, const bdd& v) {
  // A node of another manager would dangle in the table once that manager
  // is gone: such a function is refused and the table left as it was.
  if (g.node() && (g.manager_ref() != this || g.node()->manager() != this)) {
    std::cerr << "error in bddpp_manager::Bdd_assoc_bdd_to_var(): first parameter is not a bdd "
                 "of this manager !"
              << std::endl;
    return;
  }
  if (v.manager_ref() == this && Bdd_is_var(v)) {
    const long x = v.node()->var_id;
    bdd c = g;
    for (long i = 0; i < variables_number; ++i) {
      const long y = creation_numbers[i];
      if (Empty(associations[y])) continue;
      const bdd y_var(this, 1, variable_nodes[y]);
      if (Bdd_depends_on(c, y_var) && !Self_dependent(this, y))
        c = Bdd_compose(c, y_var, Entry(this, y));
    }
    Store(this, x, c);
    const bdd x_var(this, 1, variable_nodes[x]);
    if (Bdd_depends_on(c, x_var)) return;
    for (long i = 0; i < variables_number; ++i) {
      const long z = creation_numbers[i];
      if (z == x || Empty(associations[z])) continue;
      if (!Bdd_node_depends_on(associations[z].node, v.node())) continue;
      Store(this, z, Bdd_compose(Entry(this, z), x_var, c));
    }
    return;
  }
  const bool constants = g.node() == constant_node && v.node() == constant_node;
  if (constants && g.link_type() == v.link_type()) return;
  std::cerr << "error in bddpp_manager::Bdd_assoc_bdd_to_var():" << std::endl
            << "     second parameter is not a var !" << std::endl
            << "replace from: ";
  Print_sop("+", ".", "!", "", std::cerr, v, 1);
  std::cerr << " by expression: ";
  Print_sop("+", ".", "!", "", std::cerr, g, 1);
  std::cerr << std::endl;
  std::exit(1);
}
