// FBA text dumps and the enumeration of BDD nodes for net lists.
#include <functional>
#include <iostream>
#include <unordered_set>

#include "explicit/FBA.h"
#include "explicit/FBA_node_key.h"
#include "utilities/list_set.h"

namespace {

// Text of a handle in a transition dump: an ownerless transition has no
// manager to print with, and a null guard has no text.
std::string sop_of(const FBA* owner, const bdd& f) {
  if (!owner || f.node() == nullptr) return "";
  if (f.manager_ref() != owner->get_manager()) return "?";
  return owner->my_bddtoa(f);
}

template <class Transition>
void put_cond_actions(std::ostream& os, const Transition& t) {
  os << ", cond: " << sop_of(t.get_owner(), t.get_cond()) << ", cond actions : ";
  for (int a = 0; a < t.get_cond_actions_number(); ++a)
    os << a << "--> " << sop_of(t.get_owner(), t.get_cond_action(a)) << " ";
  os << "]" << std::endl;
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const FBA_real_transition& t) {
  os << "[ initial: " << t.initial << ", final:" << t.final;
  put_cond_actions(os, t);
  return os;
}

std::ostream& operator<<(std::ostream& os, const FBA_transition& t) {
  os << "[ initial: " << t.initial << ", final:" << t.final;
  put_cond_actions(os, t);
  return os;
}

std::ostream& operator<<(std::ostream& os, const FBA& fba) {
  const int n = fba.state_variables_number;
  os << "NOM: " << fba.name << "\n\n";
  os << "nombre d'entrees: " << fba.inputs_number << "\n\n";
  os << "table des entrees\n" << "n  (type,nom)\n";
  for (int k = 0; k < fba.inputs_number; ++k) os << k << " " << fba.inputs[k] << "\n";
  os << "\n";
  os << "nombre de variables d'etat: " << n << "\n\n";
  os << "table des variables d'etat\n" << "n  nom\n";
  for (int i = 0; i < n; ++i) os << i << ": " << fba.state_variables[i] << "\n";
  os << "\n";
  os << "table des BDDs de base\n" << "n  nom\n";
  for (long i = 0; i < fba.manager->variables_number; ++i)
    os << i << ": " << fba.manager->Name_var_by_index(i) << "\n";
  os << "\n";
  os << "nombre d'actions: " << fba.actions_number << "\n" << "n  nom\n";
  for (int a = 0; a < fba.actions_number; ++a) os << a << ": " << fba.actions[a] << "\n";
  os << "\n";
  os << "etat initial: \n";
  for (int i = 0; i < n; ++i)
    os << fba.manager->Name_var_by_index(i) << "= " << (fba.variable_initialy_true(i) ? "1 " : "0 ")
       << "\n";
  os << "\n\n";
  os << "table des BDDs de forcage a 0\n" << "n  expression\n";
  for (int i = 0; i < n; ++i) os << i << ": " << fba.my_bddtoa(fba.forcage_0[i]) << "\n";
  os << "\n";
  os << "table des BDDs de forcage a 1\n" << "n  expression\n";
  for (int i = 0; i < n; ++i) os << i << ": " << fba.my_bddtoa(fba.forcage_1[i]) << "\n";
  os << "\n";
  os << "table des BDDs des emissions d'actions\n" << "n  expression\n";
  for (int a = 0; a < fba.actions_number; ++a)
    os << a << ": " << fba.my_bddtoa(fba.emissions[a]) << "\n";
  os.flush();
  return os;
}

// ---------------------------------------------------------------------------
// Node enumeration
// ---------------------------------------------------------------------------
using fba_internal::handle_key;
using fba_internal::handle_key_hash;
using fba_internal::key_of;

void FBA::enumeration_bdd(std::list<bdd>& nodes, bdd f) const {
  // The list may already hold entries from earlier roots: one pass over it
  // fills the set, and every node is then looked up in constant time.
  std::unordered_set<handle_key, handle_key_hash> listed;
  listed.reserve(nodes.size() * 2 + 16);
  for (const bdd& g : nodes)
    if (g.manager_ref() == manager) listed.insert(key_of(g));

  std::function<void(const bdd&)> walk = [&](const bdd& g) {
    if (g.manager_ref() == nullptr || g.node() == nullptr) return;
    if (g.node() == g.manager_ref()->Bdd_node_one()) return;  // constant 0 or 1
    if (g.manager_ref() != manager) {
      // A handle of another manager is compared by the list alone.
      if (item_in(nodes, g)) return;
    } else if (listed.count(key_of(g))) {
      return;
    }
    bddpp_manager* m = g.manager_ref();
    walk(m->Bdd_then(g));
    walk(m->Bdd_else(g));
    // The cofactors' walks may have listed g through another path only if g
    // were its own descendant, which a BDD never is.
    nodes.push_back(g);
    if (m == manager) listed.insert(key_of(g));
  };
  walk(f);
}

int FBA::internal_enum_numero_associee_bdd(bdd f, bdd* table, int count) const {
  if (count <= 0 || table == nullptr || f.node() == nullptr || f.manager_ref() == nullptr) return -1;
  bddpp_manager* m = f.manager_ref();
  if (f.node() == m->Bdd_node_one()) return -1;
  for (int i = count - 1; i >= 0; --i)
    if (table[i].manager_ref() == m && table[i].node() != nullptr && m->Bdd_equiv(table[i], f))
      return i;
  return -1;
}

std::string FBA::internal_enum_nom_associee_bdd(bdd f, bdd* table, int count) const {
  if (f.node() != nullptr && f.manager_ref() != nullptr) {
    bddpp_manager* m = f.manager_ref();
    if (m->Bdd_is_zero_tautologic(f)) return "0";
    if (m->Bdd_is_one_tautologic(f)) return "1";
    if (m->Bdd_is_var(f)) return m->Name_var_by_bdd(f);
  }
  const int i = internal_enum_numero_associee_bdd(f, table, count);
  return i < 0 ? "wire?" : "wire" + std::to_string(i);
}
