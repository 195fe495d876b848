// The declaration part of an automaton, and the connectors of a
// composition.
#include <cstdlib>
#include <iostream>

#include "automaton/b_automaton.h"
#include "utilities/list_set.h"

namespace {

// Appends each name as the next last variable of the forest's manager, in the container's order,
// so the order of the calls fixes each name's index.
template <class Names>
void create_variables(Bddexpressionwood* wood, const Names& names)
{
  for (const std::string& name : names)
    wood->New_var_last(name);
}

}  // namespace

b_autom_dec::b_autom_dec(std::list<std::string>& state,
                         std::list<std::string>& next,
                         std::list<std::string>& inputs_list,
                         std::list<std::string>& outputs_list,
                         std::list<std::string>& locals_list)
{
  // The registers come first, so state variable i gets index i and its next-state partner gets
  // index n + i, where n is the register count; inputs, outputs and locals follow in that order.
  build(state, next, "lists");
  take_ports(inputs_list, outputs_list, locals_list);
}

// A std::set is iterated in sorted order, so in this form the ports are numbered alphabetically
// rather than in the order the caller listed them.
b_autom_dec::b_autom_dec(std::list<std::string>& state,
                         std::list<std::string>& next,
                         std::set<std::string>& inputs_set,
                         std::set<std::string>& outputs_set,
                         std::set<std::string>& locals_set)
{
  build(state, next, "sets");
  take_ports(inputs_set, outputs_set, locals_set);
}

// Inputs, outputs and locals in the containers' order, after the registers.
template <class Names>
void b_autom_dec::take_ports(Names& inputs_names, Names& outputs_names,
                             Names& locals_names)
{
  inputs_number = static_cast<int>(inputs_names.size());
  outputs_number = static_cast<int>(outputs_names.size());
  locals_number = static_cast<int>(locals_names.size());
  inputs = array_convert(inputs_names);
  outputs = array_convert(outputs_names);
  locals = array_convert(locals_names);
  create_variables(wood, inputs_names);
  create_variables(wood, outputs_names);
  create_variables(wood, locals_names);
}

// The registers, the manager and the forest, common to both forms.
void b_autom_dec::build(std::list<std::string>& state,
                        std::list<std::string>& next, const char* form)
{
  // Every state variable needs exactly one next-state partner; a mismatch ends the whole process
  // rather than building a partial declaration.
  if (state.size() != next.size()) {
    std::cerr << "Parameters error in b_autom_dec::b_autom_dec(" << form << ")"
              << std::endl;
    std::exit(1);
  }
  // Marks the arrays and the forest as this object's own, so that the destructor frees them.
  owns_parts = true;
  state_vars_number = static_cast<int>(state.size());
  state_vars = array_convert(state);
  next_state_vars = array_convert(next);
  // Each declaration gets a fresh manager, so indices start at 0 here no matter what other
  // automata hold.
  wood = new Bddexpressionwood(new bddpp_manager());
  create_variables(wood, state);
  create_variables(wood, next);
}

b_autom_dec::~b_autom_dec()
{
  // An object that does not own its parts leaves them for their owner to free.
  if (!owns_parts)
    return;
  delete[] state_vars;
  delete[] next_state_vars;
  delete[] inputs;
  delete[] outputs;
  delete[] locals;
  delete wood;
}

void b_autom_dec::add_ident(const std::string& name)
{
  // A name that is already a variable of any kind is left as it is and is not added to the locals
  // again.
  if (manager_associe()->Index_var_by_name(name) != -1)
    return;
  wood->New_var_last(name);
  // The new local becomes the manager's last variable and the last entry of the locals; for
  // example, with 2 locals a 3-entry array is built, the old 2 names are copied in and the name
  // goes at position 2.
  std::string* grown = new std::string[locals_number + 1];
  for (int i = 0; i < locals_number; ++i)
    grown[i] = locals[i];
  grown[locals_number] = name;
  delete[] locals;
  locals = grown;
  ++locals_number;
}

bddpp_manager* b_autom_dec::manager_associe()
{
  return wood->manager;
}

Bddexpressionwood* b_autom_dec::wood_associee()
{
  return wood;
}

long b_autom_dec::ident_associe(bdd f)
{
  return manager_associe()->Index_var_by_bdd(f);
}

long b_autom_dec::ident_associe(const std::string& name)
{
  return manager_associe()->Index_var_by_name(name);
}

bdd b_autom_dec::bdd_ident_associe(const std::string& name)
{
  return manager_associe()->Bdd_var_by_name(name);
}

std::string b_autom_dec::nom_ident_associe(bdd f)
{
  return manager_associe()->Name_var_by_bdd(f);
}

// Every field starts at -1, which the composition's range check rejects, so a connector that was
// never filled in is reported and left out.
b_automaton_connector::b_automaton_connector()
    : source_automaton(-1), source_output(-1), target_automaton(-1),
      target_input(-1)
{
}

b_automaton_connector::b_automaton_connector(int source_automaton_,
                                             int source_output_,
                                             int target_automaton_,
                                             int target_input_)
    : source_automaton(source_automaton_), source_output(source_output_),
      target_automaton(target_automaton_), target_input(target_input_)
{
}

b_automaton_connector& b_automaton_connector::operator=(
    b_automaton_connector& other)
{
  source_automaton = other.source_automaton;
  source_output = other.source_output;
  target_automaton = other.target_automaton;
  target_input = other.target_input;
  return *this;
}

std::ostream& operator<<(std::ostream& out,
                         const b_automaton_connector& connector)
{
  // The connector is printed as "source:output --> target:input", followed by a line end.
  return out << connector.source_automaton << ":" << connector.source_output
             << " --> " << connector.target_automaton << ":"
             << connector.target_input << std::endl;
}
