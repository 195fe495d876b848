// One clock step of the automaton on value arrays, in three-valued logic.
#include "automaton/b_automaton.h"
#include "dialogs/formspp.h"

#include <algorithm>
#include <list>
#include <string>

namespace {

// Sums of products of the evaluation diagnostic.
std::string diagnostic_text(bddpp_manager* m, const bdd& f)
{
  return m->Print_sop_to_String_pref_suff("+", ".", "!", "", f, "", "", 1);
}

// The cube of the determined entries of a value array, the function the
// manager's Literals_to_bdd gives, built from the bottom so that each
// literal joins in one step: from the top, every literal would rebuild the
// whole cube above it.
bdd determined_cube(bddpp_manager* m, const int* values, long count)
{
  bdd cube = m->Bdd_one();
  for (long p = count - 1; p >= 0; --p) {
    if (values[p] == 1)
      cube = m->Bdd_and(m->Bdd_var_by_index(p), cube);
    else if (values[p] == 0)
      cube = m->Bdd_and(m->Bdd_not(m->Bdd_var_by_index(p)), cube);
  }
  return cube;
}

}  // namespace

int b_automaton::evaluation_etat_suivant(int* values, int report, int* result)
{
  bddpp_manager* m = manager_associe();
  const long count = m->variables_number;
  if (result != values)
    std::copy(values, values + count, result);

  const std::list<long> order = wood->earliest_sort();
  if (order.empty()) {
    if (report)
      fl_show_Smessages("ERROR IN SORTING EQUATIONS ... ");
    return 0;
  }

  Bddexpression** table = wood->Exp_table();
  bool failed = false;
  std::string diagnostic;
  for (long position : order) {
    Bddexpression* equation = table[position];
    if (!equation)
      continue;
    const bool has_left = equation->variable.node() != nullptr;
    const long left = has_left ? m->Bdd_if_index(equation->variable) : -1;
    const bool stored = left >= 0 && left < count;
    // A variable is what its equation gives, not what the array held
    // before: a gate that reads itself must not be decided by a value
    // given for its own output.
    if (stored)
      result[left] = 2;
    const int value = m->Bdd_eval_for_literal(equation->expression, result);
    // Later equations read what this one gives, undetermined or not.
    if (stored)
      result[left] = value;
    if (value != 2)
      continue;
    failed = true;
    if (!report)
      continue;
    diagnostic += "ERROR IN EVALUATION: \n\n";
    if (!has_left) {
      diagnostic += " left member of equation  not defined\n";
      continue;
    }
    diagnostic += " because the variable ";
    diagnostic += diagnostic_text(m, equation->variable);
    diagnostic += "  depends on ";
    diagnostic += diagnostic_text(m, determined_cube(m, result, count));
    diagnostic += "\n\n and I don't know how to evaluate it!\n";
  }

  if (failed) {
    if (report)
      fl_show_Smessages(diagnostic);
    return 0;
  }
  const int n = nb_state_vars();
  for (int i = 0; i < n; ++i)
    result[i] = result[n + i];
  return 1;
}
