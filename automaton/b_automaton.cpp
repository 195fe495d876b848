// The automaton's life cycle, counts, names and variables.
#include <iostream>

#include "automaton/b_automaton.h"

b_automaton::b_automaton(b_autom_dec* dec, int* init, bdd assertion_,
                         bdd invariant_)
    : state_vars(dec->state_vars),
      next_state_vars(dec->next_state_vars),
      inputs(dec->inputs),
      outputs(dec->outputs),
      locals(dec->locals),
      state_vars_number(dec->state_vars_number),
      inputs_number(dec->inputs_number),
      outputs_number(dec->outputs_number),
      locals_number(dec->locals_number),
      levels_number(0),
      wood(dec->wood),
      initial_values(new int[dec->state_vars_number]),
      assertion(assertion_),
      invariant(invariant_)
{
  // The declaration's destructor checks this flag, so clearing it leaves the arrays and the
  // forest, now shared by pointer with this automaton, to be freed only here; without it both
  // objects would delete them.
  dec->owns_parts = false;
  // A null `init` leaves every register at 2, unknown; otherwise exactly N entries are read from
  // it.
  for (int i = 0; i < state_vars_number; ++i)
    initial_values[i] = init != nullptr ? init[i] : 2;
  // Run last, once `wood` and the counts are in place, since it reads both.
  keep_outputs_registers_equations();
}

b_automaton::~b_automaton()
{
  delete[] state_vars;
  delete[] next_state_vars;
  delete[] inputs;
  delete[] outputs;
  delete[] locals;
  delete[] initial_values;
  // The handles hold nodes of the manager that the forest deletes.
  assertion = bdd();
  invariant = bdd();
  if (wood != nullptr) {
    // With the flag cleared, deleting the forest also deletes its manager, which is why the
    // handles above are emptied first.
    wood->shared_manager = 0;
    delete wood;
  }
}

void b_automaton::set_common_bdd_manager(int flag)
{
  if (wood != nullptr)
    wood->shared_manager = flag;
}

void b_automaton::keep_outputs_registers_equations()
{
  // An automaton without a forest has no equations to mark.
  if (wood == nullptr)
    return;
  const long n = state_vars_number;
  // From the layout: state variables, next-state variables and inputs come before the outputs, so
  // with N = 3 and I = 2 the marks fall on positions 3..5 and from 8 on.
  const long first_output = 2 * n + inputs_number;
  Bddexpression** table = wood->Exp_table();
  auto mark = [&](long first, long count) {
    // Positions past the forest's variable count are not read, and variables without an equation
    // are skipped.
    for (long p = first; p < first + count && p < wood->Nb_bdd_vars(); ++p)
      if (table[p] != nullptr)
        table[p]->setUserType(1);
  };
  mark(n, n);
  mark(first_output, outputs_number);
}

int b_automaton::nb_state_vars()
{
  return state_vars_number;
}

int b_automaton::nb_inputs()
{
  return inputs_number;
}

int b_automaton::nb_outputs()
{
  return outputs_number;
}

int b_automaton::nb_locals()
{
  return locals_number;
}

int b_automaton::nb_equ_def() const
{
  // Gives 0 rather than reading through a null forest.
  return wood != nullptr ? static_cast<int>(wood->exp_number()) : 0;
}

Bddexpression* b_automaton::equ_def(int i)
{
  return wood->exp(i);
}

bddpp_manager* b_automaton::manager_associe()
{
  return wood->manager;
}

Bddexpressionwood* b_automaton::wood_associee()
{
  return wood;
}

namespace {

// Shared bounds check of the name accessors: outside 0..count-1 it writes a message naming
// `operation` to the error stream and answers false.
bool in_range(int i, int count, const char* operation)
{
  if (i >= 0 && i < count)
    return true;
  std::cerr << "dans b_automaton::" << operation << "() : indice hors limite !"
            << std::endl;
  return false;
}

std::string name_at(const std::string* names, int count, int i,
                    const char* operation)
{
  // Gives "?" instead of reading outside the array.
  return in_range(i, count, operation) ? names[i] : std::string("?");
}

int first_position(const std::string* names, int count,
                   const std::string& name)
{
  // With repeated names only the lowest position is ever found.
  for (int i = 0; i < count; ++i)
    if (names[i] == name)
      return i;
  return -1;
}

}  // namespace

std::string b_automaton::nom_state_var(int i)
{
  return name_at(state_vars, state_vars_number, i, "nom_state_var");
}

std::string b_automaton::nom_next_state_var(int i)
{
  return name_at(next_state_vars, state_vars_number, i, "nom_next_state_var");
}

std::string b_automaton::nom_input(int i)
{
  return name_at(inputs, inputs_number, i, "nom_input");
}

std::string b_automaton::nom_output(int i)
{
  return name_at(outputs, outputs_number, i, "nom_output");
}

std::string b_automaton::nom_local(int i)
{
  return name_at(locals, locals_number, i, "nom_local");
}

void b_automaton::change_nom_input(int i, const std::string& name)
{
  // Out of range the array is left as it was, after the message.
  if (in_range(i, inputs_number, "change_nom_input"))
    inputs[i] = name;
}

void b_automaton::change_nom_output(int i, const std::string& name)
{
  if (in_range(i, outputs_number, "change_nom_output"))
    outputs[i] = name;
}

int b_automaton::num_input(const std::string& name)
{
  return first_position(inputs, inputs_number, name);
}

int b_automaton::num_output(const std::string& name)
{
  return first_position(outputs, outputs_number, name);
}

int b_automaton::num_local(const std::string& name)
{
  return first_position(locals, locals_number, name);
}

long b_automaton::ident_associe(bdd f)
{
  return manager_associe()->Index_var_by_bdd(f);
}

long b_automaton::ident_associe(const std::string& name)
{
  return manager_associe()->Index_var_by_name(name);
}

bdd b_automaton::bdd_ident_associe(const std::string& name)
{
  return manager_associe()->Bdd_var_by_name(name);
}

std::string b_automaton::nom_ident_associe(bdd f)
{
  return manager_associe()->Name_var_by_bdd(f);
}

std::string b_automaton::nom_associe(long index)
{
  return manager_associe()->Name_var_by_index(index);
}

bdd b_automaton::bdd_exp_ident_associe(const std::string& name)
{
  const long p = ident_associe(name);
  // A name the manager does not know gives a negative position, which, like a position without an
  // equation, yields the null handle.
  if (p < 0 || p >= wood->Nb_bdd_vars() || wood->Exp_table()[p] == nullptr)
    return bdd();
  return wood->Exp_table()[p]->expression;
}
