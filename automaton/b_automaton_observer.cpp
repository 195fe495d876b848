// Merge of two automata by signal names, and the equivalence observer of
// two automata on their common outputs.
#include "automaton/b_automaton.h"

#include <list>
#include <string>
#include <vector>

namespace {

// Position of the first occurrence of `name`, -1 when absent.
int position_in(const std::list<std::string>& names, const std::string& name)
{
  int p = 0;
  for (const std::string& x : names) {
    if (x == name)
      return p;
    ++p;
  }
  return -1;
}

}  // namespace

// Each input of one automaton is wired to the output of the other that has the same name. Each
// connector lists a member, an output position in it, the other member and that member's input
// position.
b_automaton* merge(b_automaton* a, b_automaton* b)
{
  if (a == nullptr || b == nullptr)
    return nullptr;
  const std::list<std::string> outputs_a = a->outputs_list();
  const std::list<std::string> outputs_b = b->outputs_list();
  std::vector<b_automaton_connector> wires;
  // For example, if a's input 2 is named like b's output 1, the connector (1, 1, 0, 2) is added.
  for (int i = 0; i < a->nb_inputs(); ++i) {
    // When names repeat, only the first matching output is used.
    const int p = position_in(outputs_b, a->inputs[i]);
    if (p >= 0)
      wires.emplace_back(1, p, 0, i);
  }
  for (int i = 0; i < b->nb_inputs(); ++i) {
    const int p = position_in(outputs_a, b->inputs[i]);
    if (p >= 0)
      wires.emplace_back(0, p, 1, i);
  }
  b_automaton* members[2] = {a, b};
  std::string prefixes[2] = {"inst0", "inst1"};
  // An empty wire list is passed as a null pointer rather than as the data of an empty vector.
  return new b_automaton(2, members, prefixes, static_cast<int>(wires.size()),
                         wires.empty() ? nullptr : wires.data());
}

// Builds an automaton whose inputs come in pairs, one pair per output name found in both lists,
// with one output, equiv. The connector array is handed to the caller, who owns it.
b_automaton* equiv_observer(std::list<std::string>& outputs1, std::list<std::string>& outputs2,
                            int* connector_count, b_automaton_connector** connectors)
{
  b_automaton_connector* wires = new b_automaton_connector[outputs1.size() + outputs2.size()];
  *connectors = wires;
  *connector_count = 0;

  std::list<std::string> inputs, common;
  int filled = 0;
  int p1 = 0;
  for (const std::string& x : outputs1) {
    const int p2 = position_in(outputs2, x);
    if (p2 >= 0) {
      // The m-th common name takes observer inputs 2m and 2m + 1. For the second common name (m =
      // 1), the connectors (0, p1, 2, 2) and (1, p2, 2, 3) are made.
      const int m = static_cast<int>(common.size());
      common.push_back(x);
      inputs.push_back("equiv_observer_autom1_" + x);
      inputs.push_back("equiv_observer_autom2_" + x);
      b_automaton_connector first(0, p1, 2, 2 * m), second(1, p2, 2, 2 * m + 1);
      wires[filled++] = first;
      wires[filled++] = second;
    }
    ++p1;
  }
  *connector_count = filled;

  std::list<std::string> none, outputs{"equiv"};
  b_autom_dec dec(none, none, inputs, outputs, none);
  bddpp_manager* m = dec.manager_associe();
  bdd equiv = m->Bdd_one();
  // This is the conjunction of one equality per common name. With no common name, equiv stays 1.
  for (const std::string& x : common)
    equiv = m->Bdd_and(equiv, m->Bdd_eq(m->Bdd_var_by_name("equiv_observer_autom1_" + x),
                                        m->Bdd_var_by_name("equiv_observer_autom2_" + x)));
  new Bddexpression("equiv", dec.wood_associee(),
                    m->Bdd_var_by_index(2 * static_cast<long>(common.size())), equiv, 0, 0, 1);
  // The observer constrains nothing: it carries the assertion 1 and the
  // invariant 0 of an automaton read from BLIF, so that the assertion of an
  // observed composition is the conjunction of the observed automata's.
  return new b_automaton(&dec, nullptr, m->Bdd_one(), m->Bdd_zero());
}

b_automaton* observateur_equivalence(b_automaton* a, b_automaton* b)
{
  if (a == nullptr || b == nullptr)
    return nullptr;
  std::list<std::string> outputs_a = a->outputs_list();
  std::list<std::string> outputs_b = b->outputs_list();
  int count = 0;
  b_automaton_connector* wires = nullptr;
  // Each common name adds two observer inputs and two connectors, so the observer's input count is
  // also the connector count used below.
  b_automaton* observer = equiv_observer(outputs_a, outputs_b, &count, &wires);
  // The member order 0, 1, 2 matches the member numbers that equiv_observer wrote into the
  // connectors.
  b_automaton* members[3] = {a, b, observer};
  std::string prefixes[3] = {"autom1", "autom2", "observer"};
  b_automaton* result = new b_automaton(3, members, prefixes, observer->nb_inputs(), wires);
  delete observer;
  delete[] wires;
  return result;
}
