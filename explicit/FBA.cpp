// FBA construction, queries and maintenance.
#include "explicit/FBA.h"

#include <cstdlib>
#include <iostream>
#include <unordered_set>

#include "utilities/list_set.h"

namespace {

// Ends the process when two of the automaton's names clash: a repeated
// variable name would make New_var_last hand back the existing variable and
// shift every later position, and a repeated action name would be declared
// twice by every writer.
void check_names_distinct(const std::list<FSM_input>& inputs,
                          const std::list<std::string>& actions,
                          const std::list<std::string>& state_variables) {
  // Each name that will become a manager variable, or an identifier beside them in a writer, is
  // added here once; a failed insert means the name is already taken.
  std::unordered_set<std::string> seen;
  auto claim = [&seen](const std::string& n) {
    if (!seen.insert(n).second) {
      std::cerr << "ERROR in FBA::FBA(): the name " << n
                << " is given to two variables, inputs or actions" << std::endl;
      std::exit(1);
    }
  };
  // Prefix and suffix are applied before comparing. So state variables "b" and "bnext" clash,
  // because "X" + "b" + "next" and "X" + "bnext" are both "Xbnext".
  for (const std::string& s : state_variables) claim("X" + s);
  for (const std::string& s : state_variables) claim("X" + s + "next");
  for (const FSM_input& i : inputs) claim(i.my_name());
  for (const std::string& a : actions) claim(a);
}

}  // namespace

// Allocation and variable creation depend on the sizes of the three lists. An empty list leaves
// its arrays null, and the loops below then do nothing.
FBA::FBA(std::string name_, std::set<int>& initially_true, const std::list<FSM_input>& inputs_,
         const std::list<std::string>& actions_, const std::list<std::string>& state_variables_)
    : name(std::move(name_)),
      manager(nullptr),
      inputs_number(0),
      inputs(nullptr),
      state_variables_number(0),
      state_variables(nullptr),
      initial(),
      forcage_0(nullptr),
      forcage_1(nullptr),
      actions_number(0),
      actions(nullptr),
      emissions(nullptr) {
  // Runs before the manager exists, so a clash ends the process before anything is allocated.
  check_names_distinct(inputs_, actions_, state_variables_);
  manager = new bddpp_manager;

  inputs_number = static_cast<int>(inputs_.size());
  if (inputs_number > 0) inputs = array_convert(inputs_);

  const int n = static_cast<int>(state_variables_.size());
  state_variables_number = n;
  if (n > 0) {
    state_variables = array_convert(state_variables_);
    // Both forcing tables get one entry per state variable. Their entries are set to constant 0
    // below, once the manager has variables.
    forcage_0 = new bdd[n];
    forcage_1 = new bdd[n];
  }

  const int m = static_cast<int>(actions_.size());
  actions_number = m;
  if (m > 0) {
    actions = array_convert(actions_);
    emissions = new bdd[m];
  }

  // These three loops must run in this order, because positions are fixed by creation order. With
  // state variables a, b and one input i, the variables are Xa, Xb at 0 and 1, Xanext, Xbnext at 2
  // and 3, and i at 4. Bdd_var_by_index(i) below, and 2n + k in add_evolution, rely on this
  // layout.
  for (int i = 0; i < n; ++i) manager->New_var_last("X" + state_variables[i]);
  for (int i = 0; i < n; ++i) manager->New_var_last("X" + state_variables[i] + "next");
  for (int k = 0; k < inputs_number; ++k) manager->New_var_last(inputs[k].my_name());

  // Folding only ORs into the tables, so each entry must start as constant 0.
  for (int i = 0; i < n; ++i) {
    forcage_0[i] = manager->Bdd_zero();
    forcage_1[i] = manager->Bdd_zero();
  }
  for (int a = 0; a < m; ++a) emissions[a] = manager->Bdd_zero();

  // Builds the initial state as a full minterm over the current-value variables. With n = 2 and
  // initially_true = {1}, it is !Xa AND Xb. Members of initially_true outside 0..n-1 never match
  // any i and are ignored.
  for (int i = 0; i < n; ++i) {
    bdd literal = manager->Bdd_var_by_index(i);
    if (!item_in(initially_true, i)) literal = manager->Bdd_not(literal);
    // initial starts as the null handle, so the first literal is taken as is rather than AND-ed.
    if (initial.node() == nullptr)
      initial = literal;
    else
      initial = manager->Bdd_and(initial, literal);
  }
}

// The tables and emissions hold handles of the manager too, so every delete[] of a bdd array comes
// before the manager is deleted.
FBA::~FBA() {
  // Every handle goes before the manager that holds its node.
  initial = bdd();
  delete[] forcage_0;
  delete[] forcage_1;
  delete[] emissions;
  delete[] inputs;
  delete[] state_variables;
  delete[] actions;
  delete manager;
}

// ---------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------
std::string FBA::get_variable(int i) const {
  // Positions 0..n-1 hold the current-value variables, so the manager's name at i is "X" + the
  // i-th state variable.
  if (i < 0 || i >= state_variables_number) {
    std::cerr << "ERREUR d'acces dans FBA::get_variable()" << std::endl;
    return "?";
  }
  return manager->Name_var_by_index(i);
}

// initial is a full minterm, so initial AND the variable is constant 0 exactly when the variable
// is 0 initially. For an in-range i, exactly one of this function and variable_initialy_true
// returns 1.
int FBA::variable_initialy_false(int i) const {
  // The range check also keeps the null initial of an automaton with n = 0 out of the BDD
  // operations.
  if (i < 0 || i >= state_variables_number) return 0;
  return manager->Bdd_is_zero_tautologic(manager->Bdd_and(initial, manager->Bdd_var_by_index(i)))
             ? 1
             : 0;
}

int FBA::variable_initialy_true(int i) const {
  if (i < 0 || i >= state_variables_number) return 0;
  return manager->Bdd_is_zero_tautologic(
             manager->Bdd_and(initial, manager->Bdd_not(manager->Bdd_var_by_index(i))))
             ? 1
             : 0;
}

std::string FBA::get_action(int a) const {
  if (a < 0 || a >= actions_number) {
    std::cerr << "ERREUR d'acces dans FBA::get_action()" << std::endl;
    return "?";
  }
  return actions[a];
}

std::string FBA::get_input(int k) const {
  if (k < 0 || k >= inputs_number) {
    std::cerr << "ERREUR d'acces dans FBA::get_input()" << std::endl;
    return "?";
  }
  return inputs[k].my_name();
}

long FBA::get_bdd_nodes_number() const { return manager->Bdd_total_size(); }

int FBA::get_bdd_termes_number() const { return static_cast<int>(manager->variables_number); }

std::string FBA::my_bddtoa(bdd f) const {
  return manager->Print_sop_to_String("+ ", ".", "!", "", f, 1);
}

bdd FBA::termetobdd(const std::string& n) const { return manager->Bdd_var_by_name(n); }

std::string* FBA::my_table_bdd_nom_termes() const {
  const long count = manager->variables_number;
  // The count is 2n plus the number of inputs, so it is 0 only with no state variable and no
  // input.
  if (count == 0) return nullptr;
  std::string* names = new std::string[count];
  for (long i = 0; i < count; ++i) names[i] = manager->Name_var_by_index(i);
  return names;
}

bdd FBA::get_forcage_0(int i) const {
  if (i < 0 || i >= state_variables_number) {
    std::cerr << "ERREUR d'acces dans FBA::get_forcage_0()" << std::endl;
    // The null handle lets a caller tell a bad index from a real entry, which is never null once
    // the constructor has run.
    return bdd();
  }
  return forcage_0[i];
}

bdd FBA::get_forcage_1(int i) const {
  if (i < 0 || i >= state_variables_number) {
    std::cerr << "ERREUR d'acces dans FBA::get_forcage_1()" << std::endl;
    return bdd();
  }
  return forcage_1[i];
}

bdd FBA::get_emission(int a) const {
  if (a < 0 || a >= actions_number) {
    std::cerr << "ERREUR d'acces dans FBA::get_emission()" << std::endl;
    return bdd();
  }
  return emissions[a];
}

void FBA::bdd_var_reorder() { manager->Bdd_var_reorder(); }

void FBA::bdd_garbage_collector() { manager->Bdd_gc(); }
