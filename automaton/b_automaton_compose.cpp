// Synchronous composition of automata, and the name lists of each kind.
#include "automaton/b_automaton.h"

#include <cstdlib>
#include <iostream>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// One composed variable name and, for a sub-automaton's input or output,
// where its numbering-table entry goes.
struct pending_local {
  std::string name;
  int automaton;
  long sub_index;
};

std::string* names_array(const std::vector<std::string>& names)
{
  if (names.empty())
    return nullptr;
  std::string* array = new std::string[names.size()];
  for (std::size_t i = 0; i < names.size(); ++i)
    array[i] = names[i];
  return array;
}

std::list<std::string> names_list(const std::string* names, int count)
{
  std::list<std::string> list;
  for (int i = 0; i < count; ++i)
    list.push_back(names[i]);
  return list;
}

// Whether a connector names (automaton, number) on the given side.
bool targets(const b_automaton_connector& c, int automaton, int input)
{
  return c.target_automaton == automaton && c.target_input == input;
}

bool sources(const b_automaton_connector& c, int automaton, int output)
{
  return c.source_automaton == automaton && c.source_output == output;
}

bool translatable(const std::set<long>& support, long covered)
{
  for (long v : support)
    if (v < 0 || v >= covered)
      return false;
  return true;
}

// into := into AND f translated through `map` (f itself while `into` is
// the null handle); a null f changes nothing.
void conjoin_translated(b_automaton* a, const bdd& f, bddpp_manager* m,
                        std::vector<int>& map, bdd& into)
{
  if (f == bdd())
    return;
  bddpp_manager* source = f.manager_ref();
  if (!translatable(source->set_of_index_depend_on(f), static_cast<long>(map.size()))) {
    std::cerr << "b_automaton composition: an assertion or invariant reads variables outside "
                 "the declared signals; left out"
              << std::endl;
    return;
  }
  const bdd translated = a->bdd_isomorphe(m, f, map.data());
  into = into == bdd() ? translated : m->Bdd_and(into, translated);
}

}  // namespace

b_automaton::b_automaton(int k, b_automaton** automata, std::string* prefixes,
                         int connector_count, b_automaton_connector* connectors)
    : state_vars(nullptr),
      next_state_vars(nullptr),
      inputs(nullptr),
      outputs(nullptr),
      locals(nullptr),
      state_vars_number(0),
      inputs_number(0),
      outputs_number(0),
      locals_number(0),
      levels_number(0),
      wood(nullptr),
      initial_values(nullptr)
{
  if (k < 0 || automata == nullptr)
    k = 0;
  // A connector that names no existing sub-automaton, output or input
  // cannot be wired: it is reported and left out.
  std::vector<b_automaton_connector> wires;
  for (int c = 0; connectors != nullptr && c < connector_count; ++c) {
    const b_automaton_connector& w = connectors[c];
    const bool valid = w.source_automaton >= 0 && w.source_automaton < k &&
                       w.target_automaton >= 0 && w.target_automaton < k &&
                       w.source_output >= 0 &&
                       w.source_output < automata[w.source_automaton]->outputs_number &&
                       w.target_input >= 0 &&
                       w.target_input < automata[w.target_automaton]->inputs_number;
    if (valid)
      wires.push_back(w);
    else
      std::cerr << "b_automaton composition: connector " << w.source_automaton << ":"
                << w.source_output << " --> " << w.target_automaton << ":" << w.target_input
                << " names no existing output or input; left out" << std::endl;
  }
  auto layout_size = [](b_automaton* a) {
    return 2L * a->state_vars_number + a->inputs_number + a->outputs_number +
           a->locals_number;
  };
  // Numbering tables: sub-automaton variable index -> composed index.
  std::vector<std::vector<long>> table(static_cast<std::size_t>(k));
  for (int j = 0; j < k; ++j)
    table[static_cast<std::size_t>(j)].assign(static_cast<std::size_t>(layout_size(automata[j])),
                                              -1);

  // Registers.
  std::vector<std::string> states, nexts;
  std::vector<int> init;
  for (int j = 0; j < k; ++j)
    state_vars_number += automata[j]->state_vars_number;
  const long n = state_vars_number;
  for (int j = 0; j < k; ++j) {
    b_automaton* a = automata[j];
    std::vector<long>& t = table[static_cast<std::size_t>(j)];
    for (int i = 0; i < a->state_vars_number; ++i) {
      const long m = static_cast<long>(states.size());
      states.push_back(prefixes[j] + "_" + a->state_vars[i]);
      nexts.push_back(prefixes[j] + "_" + a->next_state_vars[i]);
      init.push_back(a->valeur_initiale_state_var(i));
      t[static_cast<std::size_t>(i)] = m;
      t[static_cast<std::size_t>(a->state_vars_number + i)] = n + m;
    }
  }

  // Inputs, then outputs: a wired one becomes a connection local under its
  // prefixed name; the others are shared by plain name, in order of first
  // appearance.
  std::vector<pending_local> wired_inputs, wired_outputs;
  std::vector<std::string> shared_inputs, shared_outputs;
  std::map<std::string, long> input_position, output_position;
  auto share = [](std::vector<std::string>& shared, std::map<std::string, long>& position,
                  const std::string& name) {
    auto known = position.emplace(name, static_cast<long>(shared.size()));
    if (known.second)
      shared.push_back(name);
    return known.first->second;
  };
  for (int j = 0; j < k; ++j) {
    b_automaton* a = automata[j];
    for (int i = 0; i < a->inputs_number; ++i) {
      const long sub = 2L * a->state_vars_number + i;
      bool wired = false;
      for (const b_automaton_connector& c : wires)
        wired = wired || targets(c, j, i);
      if (wired)
        wired_inputs.push_back({prefixes[j] + "_" + a->inputs[i], j, sub});
      else
        table[static_cast<std::size_t>(j)][static_cast<std::size_t>(sub)] =
            2 * n + share(shared_inputs, input_position, a->inputs[i]);
    }
  }
  inputs_number = static_cast<int>(shared_inputs.size());
  const long first_output = 2 * n + inputs_number;
  for (int j = 0; j < k; ++j) {
    b_automaton* a = automata[j];
    for (int o = 0; o < a->outputs_number; ++o) {
      const long sub = 2L * a->state_vars_number + a->inputs_number + o;
      bool wired = false;
      for (const b_automaton_connector& c : wires)
        wired = wired || sources(c, j, o);
      if (wired)
        wired_outputs.push_back({prefixes[j] + "_" + a->outputs[o], j, sub});
      else
        table[static_cast<std::size_t>(j)][static_cast<std::size_t>(sub)] =
            first_output + share(shared_outputs, output_position, a->outputs[o]);
    }
  }
  outputs_number = static_cast<int>(shared_outputs.size());
  const long first_local = first_output + outputs_number;

  // Locals: the connection locals, then each sub-automaton's own.
  std::vector<std::string> local_names;
  for (const pending_local& l : wired_inputs)
    local_names.push_back(l.name);
  for (const pending_local& l : wired_outputs)
    local_names.push_back(l.name);
  for (int j = 0; j < k; ++j) {
    b_automaton* a = automata[j];
    const long sub_first = 2L * a->state_vars_number + a->inputs_number + a->outputs_number;
    for (int l = 0; l < a->locals_number; ++l) {
      table[static_cast<std::size_t>(j)][static_cast<std::size_t>(sub_first + l)] =
          first_local + static_cast<long>(local_names.size());
      local_names.push_back(prefixes[j] + "_" + a->locals[l]);
    }
  }
  // A wired input or output is the first local that bears its name.
  std::map<std::string, long> local_position;
  for (std::size_t p = 0; p < local_names.size(); ++p)
    local_position.emplace(local_names[p], static_cast<long>(p));
  for (const auto* group : {&wired_inputs, &wired_outputs})
    for (const pending_local& l : *group)
      table[static_cast<std::size_t>(l.automaton)][static_cast<std::size_t>(l.sub_index)] =
          first_local + local_position.at(l.name);

  // Every composed name must be one variable of the new manager: a name met
  // twice would be handed back as the variable made first, and every later
  // position would stand for the wrong signal.
  std::set<std::string> taken;
  for (const auto* names : {&states, &nexts, &shared_inputs, &shared_outputs, &local_names})
    for (const std::string& name : *names)
      if (!taken.insert(name).second) {
        std::cerr << "ERROR in b_automaton composition: the name " << name
                  << " is given to two composed variables" << std::endl;
        std::exit(1);
      }

  state_vars = names_array(states);
  next_state_vars = names_array(nexts);
  inputs = names_array(shared_inputs);
  outputs = names_array(shared_outputs);
  locals = names_array(local_names);
  locals_number = static_cast<int>(local_names.size());
  initial_values = new int[states.size()];
  for (std::size_t i = 0; i < states.size(); ++i)
    initial_values[i] = init[i];

  // The composed manager and forest, with the variables in the layout.
  wood = new Bddexpressionwood(new bddpp_manager());
  for (const auto* names : {&states, &nexts, &shared_inputs, &shared_outputs, &local_names})
    for (const std::string& name : *names)
      wood->New_var_last(name);
  bddpp_manager* m = wood->manager;

  // Equations. Several drivers of one shared output meet at its position:
  // the output is the OR of their functions.
  std::vector<int> map;
  for (int j = 0; j < k; ++j) {
    b_automaton* a = automata[j];
    Bddexpressionwood* sub_wood = a->wood;
    const std::vector<long>& t = table[static_cast<std::size_t>(j)];
    map.assign(t.begin(), t.end());
    // Variables that the sub-automaton's layout does not cover have no
    // composed counterpart: an equation reading one is left out with a
    // message rather than rebuilt on a variable that does not exist.
    const long covered = static_cast<long>(map.size());
    if (sub_wood != nullptr) {
      for (long p : sub_wood->exp_ids) {
        Bddexpression* e = sub_wood->Exp_table()[p];
        if (e == nullptr || e->expression.node() == nullptr)
          continue;
        if (!translatable(e->set_of_index_used_variables(), covered)) {
          std::cerr << "b_automaton composition: equation of " << e->name << " of automaton "
                    << j << " reads variables outside its declared signals; left out"
                    << std::endl;
          continue;
        }
        const bdd left = a->bdd_isomorphe(m, e->variable, map.data());
        const bdd right = a->bdd_isomorphe(m, e->expression, map.data());
        const long position = m->Bdd_if_index(left);
        Bddexpression* existing =
            position >= 0 && position < wood->Nb_bdd_vars() ? wood->Exp_table()[position]
                                                           : nullptr;
        if (existing != nullptr)
          existing->setBddExp(m->Bdd_or(existing->expression, right));
        else
          new Bddexpression(wood, left, right, 0, 0);
      }
    }
  }

  // Wires: target input := source output, both locals now. A later
  // connector to the same input displaces the earlier wire, which the
  // forest hands back to us.
  for (const b_automaton_connector& w : wires) {
    b_automaton* source = automata[w.source_automaton];
    b_automaton* target = automata[w.target_automaton];
    const long to = table[static_cast<std::size_t>(w.target_automaton)][static_cast<std::size_t>(
        2L * target->state_vars_number + w.target_input)];
    const long from = table[static_cast<std::size_t>(w.source_automaton)][static_cast<std::size_t>(
        2L * source->state_vars_number + source->inputs_number + w.source_output)];
    Bddexpression* displaced = wood->Exp_table()[to];
    new Bddexpression(wood, m->Bdd_var_by_index(to), m->Bdd_var_by_index(from), 0, 0);
    if (displaced != nullptr && displaced != wood->Exp_table()[to])
      delete displaced;
  }

  // Assertions and invariants: the conjunction of those the members have;
  // the null handle when none has one.
  for (int j = 0; j < k; ++j) {
    b_automaton* a = automata[j];
    const std::vector<long>& t = table[static_cast<std::size_t>(j)];
    map.assign(t.begin(), t.end());
    conjoin_translated(a, a->assertion, m, map, assertion);
    conjoin_translated(a, a->invariant, m, map, invariant);
  }

  keep_outputs_registers_equations();
}

std::list<std::string> b_automaton::state_vars_list()
{
  return names_list(state_vars, state_vars_number);
}

std::list<std::string> b_automaton::next_state_vars_list()
{
  return names_list(next_state_vars, state_vars_number);
}

std::list<std::string> b_automaton::inputs_list()
{
  return names_list(inputs, inputs_number);
}

std::list<std::string> b_automaton::outputs_list()
{
  return names_list(outputs, outputs_number);
}

std::list<std::string> b_automaton::locals_list()
{
  return names_list(locals, locals_number);
}
