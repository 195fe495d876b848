// Lustre texts of equations: node networks with an array or with one name
// per node, the nodes such a text uses, and the one-line form.
#include "equations/Bddexpression.h"
#include "equations/wood_writers_common.h"

#include <algorithm>
#include <ostream>
#include <string>

using namespace wood_writers;

namespace {

void lustre_equation(const Bddexpression& e, std::ostream& os, const std::string& array,
                     bool arrayless) {
  bddpp_manager* m = writable(e);
  if (!m) return;
  const std::string left = "   " + m->Name_var_by_bdd(e.variable);
  if (m->Bdd_is_var(e.expression)) {
    os << left << "= " << m->Name_var_by_bdd(e.expression) << ";";
    return;
  }
  // The arrayless form names each node `array_id`; the array form names it `array[id]`. The
  // assignment below must use the same naming so it refers to what was printed.
  if (arrayless)
    m->Print_node_for_eval_arrayless(" or ", " and ", "not ", "", "", "", "false", ";", array,
                                     os, e.expression.node());
  else
    m->Print_node_for_eval(" or ", " and ", "not ", "", "", "", "false", ";", array, os,
                           e.expression.node());
  // Lustre negation is the word "not ", used when the root link type is -1.
  os << left << (e.expression.link_type() == -1 ? "= not " : "= ") << array;
  if (arrayless)
    os << "_" << e.expression.node()->global_id << ";";
  else
    os << "[" << e.expression.node()->global_id << "];";
}

}  // namespace

void Bddexpression::put_lustre(std::ostream& os, const std::string& array) const {
  lustre_equation(*this, os, array, false);
}

void Bddexpression::put_lustre_arrayless(std::ostream& os, const std::string& array) const {
  lustre_equation(*this, os, array, true);
}

void Bddexpressionwood::Put_lustre(std::ostream& os, const std::string& array) const {
  node_network(*this, os, [&](const Bddexpression& e) { e.put_lustre(os, array); });
}

void Bddexpressionwood::Put_lustre_arrayless(std::ostream& os, const std::string& array) const {
  node_network(*this, os, [&](const Bddexpression& e) { e.put_lustre_arrayless(os, array); });
}

void Bddexpression::Lustre_writing_node_used(std::vector<int>& used) const {
  bddpp_manager* m = writable(*this);
  // A single-variable right member reads no node, so it records nothing.
  if (!m || m->Bdd_is_var(expression)) return;
  const std::size_t total = static_cast<std::size_t>(m->Bdd_total_size());
  // The vector is grown to the manager's total size with zero-filled new entries, so the node walk
  // can index any node. It is never shrunk.
  if (used.size() < total) used.resize(total, 0);
  expression.node()->Lustre_writing_node_used(used.data(), m->constant_node);
}

// The size is the largest of n (a negative n counts as 0), the manager's total and the current
// size, and only the first n entries are zeroed. For example, n=5, a total of 12 and an empty
// vector give 12 zeros; entries past n that were already there are kept.
void Bddexpressionwood::Lustre_writing_node_used(long n, std::vector<int>& used) const {
  std::size_t size = static_cast<std::size_t>(std::max(n, 0L));
  if (manager) size = std::max(size, static_cast<std::size_t>(manager->Bdd_total_size()));
  if (used.size() < size) used.resize(size, 0);
  std::fill(used.begin(), used.begin() + std::max(n, 0L), 0);
  // Without a manager, the vector is still sized and cleared but nothing is recorded.
  if (!manager) return;
  manager->Bdd_global_clear_marks();
  for (long p : earliest_sort()) at(p)->Lustre_writing_node_used(used);
}

void Bddexpression::put_lustre_compatibilite(std::ostream& os, int strategy) const {
  bddpp_manager* m = writable(*this);
  if (!m) return;
  os << "  " << m->Name_var_by_bdd(variable) << "= ";
  // A one-line sum-of-products form written with Lustre operators, with no node array.
  m->Print_sop(" or ", " and ", "not ", "", os, expression, strategy);
  os << ";";
}
