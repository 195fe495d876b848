// BLIF text of equations: one `.names` block per shared BDD node, then the
// block that gives the equation's variable the root's value.
#include "equations/Bddexpression.h"
#include "equations/wood_writers_common.h"

#include <ostream>
#include <string>

using namespace wood_writers;

// Writes nothing unless writable() finds a manager, a variable and a right member. When the right
// member is a single variable, it writes a two-line `.names` copy of that variable. Otherwise the
// manager first prints the node blocks, named from `prefix` and each node's global id, and then
// one block that drives the variable from the root node.
void Bddexpression::put_blif(std::ostream& os, const std::string& prefix) const {
  bddpp_manager* m = writable(*this);
  if (!m) return;
  const std::string left = m->Name_var_by_bdd(variable);
  if (m->Bdd_is_var(expression)) {
    os << ".names " << m->Name_var_by_bdd(expression) << " " << left;
    line_end(os);
    os << "1 1";
    line_end(os);
    return;
  }
  m->Print_node_for_eval_BLIF("", "", prefix, os, expression.node());
  os << ".names " << prefix << "_" << expression.node()->global_id << " " << left;
  line_end(os);
  // The cover "0 1" outputs 1 when the root's signal is 0, so a complemented link (link type -1)
  // becomes an inverter. Any other link type gives the buffer "1 1"; for example a root with id 9
  // and prefix "n" gives `.names n_9 x` followed by "0 1" when complemented.
  os << (expression.link_type() == -1 ? "0 1" : "1 1");
  line_end(os);
}

void Bddexpressionwood::Put_blif(std::ostream& os, const std::string& prefix) const {
  node_network(*this, os, [&](const Bddexpression& e) { e.put_blif(os, prefix); });
}

void Bddexpressionwood::Put_blif(std::ostream& os, const std::string& prefix,
                                 const std::vector<int>& mask) const {
  if (!manager) return;
  // The marks are cleared once before the loop, so the node printing of all the selected equations
  // shares one mark pass.
  manager->Bdd_global_clear_marks();
  for (long p : earliest_sort()) {
    // entry() returns 0 past the mask's end, so positions beyond the mask are skipped. The line
    // end below still runs for every position, so each skipped equation leaves an empty line.
    if (entry(mask, p) == 1) at(p)->put_blif(os, prefix);
    line_end(os);
  }
}

// ---------------------------------------------------------------------------
// Documentation with NuSMV-style node definitions, and the tree dump
// ---------------------------------------------------------------------------
void Bddexpression::put_doc(std::ostream& os, const std::string& array) const {
  if (!wood || !wood->manager) return;
  bddpp_manager* m = wood->manager;
  // A missing variable is reported in the text instead of being skipped, unlike the other writers.
  if (!present(variable)) {
    os << "   not defined!";
    return;
  }
  const std::string left = "   " + m->Name_var_by_bdd(variable);
  if (!present(expression)) {
    os << left << "= ???";
  } else if (m->Bdd_is_tautology(expression)) {
    // A constant right member reads as true for link type 1 and as false for any other link type.
    os << left << (expression.link_type() == 1 ? "= true;" : "= false;");
  } else if (m->Bdd_is_var(expression)) {
    os << left << "= " << m->Name_var_by_bdd(expression) << ";";
  } else {
    // Node definitions are indented by three spaces and named `array_id`. The variable then takes
    // the root's name, with "!" added when the link type is -1.
    m->Print_node_for_eval_NUSMV("", "", "   ", array, os, expression.node());
    os << left << (expression.link_type() == -1 ? "= !" : "= ") << array << "_"
       << expression.node()->global_id << ";";
  }
}

void Bddexpressionwood::Put_doc(std::ostream& os, const std::string& array) const {
  node_network(*this, os, [&](const Bddexpression& e) { e.put_doc(os, array); });
}

void Bddexpression::put_tree(std::ostream& os) const {
  bddpp_manager* m = writable(*this);
  if (!m) return;
  os << m->Name_var_by_bdd(variable) << "=";
  line_end(os);
  // The structure dump follows the "name=" header line and is taken from the whole right member,
  // not only its node.
  m->Print_bdd_structure(os, expression);
}
