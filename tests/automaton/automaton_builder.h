// Builds a small automaton by hand: names in the variable layout, then
// equations by name over the variables, then the sorted automaton. Handles
// kept by the builder are released before the automaton.
#ifndef TREKGEN_TESTS_AUTOMATON_AUTOMATON_BUILDER_H
#define TREKGEN_TESTS_AUTOMATON_AUTOMATON_BUILDER_H

#include "automaton/b_automaton.h"

#include <list>
#include <map>
#include <string>
#include <vector>

class AutomatonBuilder {
 public:
  // Next-state names are the state names followed by "'".
  AutomatonBuilder(std::list<std::string> states, std::list<std::string> inputs,
                   std::list<std::string> outputs, std::list<std::string> locals = {})
  {
    std::list<std::string> nexts;
    for (const std::string& s : states)
      nexts.push_back(s + "'");
    dec = new b_autom_dec(states, nexts, inputs, outputs, locals);
    m = dec->manager_associe();
    for (long p = 0; p < m->variables_number; ++p)
      vars[m->Name_var_by_index(p)] = m->Bdd_var_by_index(p);
  }
  ~AutomatonBuilder()
  {
    vars.clear();
    if (automaton)
      delete automaton;
    else
      delete dec;
  }
  AutomatonBuilder(const AutomatonBuilder&) = delete;
  AutomatonBuilder& operator=(const AutomatonBuilder&) = delete;

  bdd v(const std::string& name) { return vars.at(name); }
  bdd Not(const bdd& f) { return m->Bdd_not(f); }
  bdd And(const bdd& f, const bdd& g) { return m->Bdd_and(f, g); }
  bdd Or(const bdd& f, const bdd& g) { return m->Bdd_or(f, g); }

  // name = f; the forest owns the equation.
  void eq(const std::string& name, const bdd& f)
  {
    new Bddexpression(name, dec->wood_associee(), v(name), f, 0, 0);
  }

  // The automaton with the given initial values, sorted as a caller does
  // before evaluating.
  b_automaton* build(std::vector<int> init = {})
  {
    init.resize(static_cast<std::size_t>(dec->state_vars_number) + 1, 0);
    automaton = new b_automaton(dec, init.data(), m->Bdd_one(), m->Bdd_zero());
    delete dec;
    dec = nullptr;
    automaton->sort();
    return automaton;
  }

  // A value array over every variable, 2 where the map says nothing.
  std::vector<int> values(const std::map<std::string, int>& given)
  {
    std::vector<int> a(static_cast<std::size_t>(m->variables_number), 2);
    for (const auto& g : given)
      a[static_cast<std::size_t>(m->Index_var_by_name(g.first))] = g.second;
    return a;
  }
  int at(const std::vector<int>& a, const std::string& name)
  {
    return a[static_cast<std::size_t>(m->Index_var_by_name(name))];
  }

  b_autom_dec* dec = nullptr;
  b_automaton* automaton = nullptr;
  bddpp_manager* m = nullptr;
  std::map<std::string, bdd> vars;
};

#endif
