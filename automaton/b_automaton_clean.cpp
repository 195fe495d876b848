// Preparing an automaton's forest: removal of what no output needs, the
// list of signals left without an equation, breaking of causality loops
// and quantification of the inputs.
#include "automaton/b_automaton.h"

#include <iostream>
#include <list>
#include <set>
#include <string>
#include <vector>

int internal_use_detection(Bddexpressionwood* wood, int* used, int index)
{
  Bddexpression** table = wood->Exp_table();
  const long count = wood->Nb_bdd_vars();
  if (index < 0 || index >= count || table[index] == nullptr)
    return 0;
  // Marks what the equation reads, then what those equations read, and so
  // on. A variable is marked before its own equation is visited, so each
  // equation is visited once and cycles end; the walk keeps its own stack
  // so that long chains of equations cannot exhaust the call stack.
  int marked = 0;
  std::vector<long> pending;
  for (long a : table[index]->set_of_index_used_variables()) {
    if (a < 0 || a >= count || used[a] != 0)
      continue;
    used[a] = 1;
    marked = 1;
    pending.push_back(a);
  }
  while (!pending.empty()) {
    const long x = pending.back();
    pending.pop_back();
    if (table[x] == nullptr)
      continue;
    for (long a : table[x]->set_of_index_used_variables()) {
      if (a < 0 || a >= count || used[a] != 0)
        continue;
      used[a] = 1;
      pending.push_back(a);
    }
  }
  return marked;
}

int* b_automaton::useless_clean()
{
  std::cerr << "b_automaton::useless_clean() A CONTROLER ..." << std::endl;
  const long n = wood != nullptr ? wood->Nb_bdd_vars() : 0;
  if (n <= 0)
    return nullptr;
  bddpp_manager* m = manager_associe();
  int* used = new int[n]();

  for (int i = 0; i < outputs_number; ++i) {
    std::cerr << i << std::endl;
    const long a = m->Index_var_by_name(outputs[i]);
    if (a >= 0 && a < n) {
      used[a] = 1;
      internal_use_detection(wood, used, static_cast<int>(a));
    }
  }
  // A needed register needs its transition: marking state variable i also
  // marks its next-state variable N+i, and with it what that equation reads.
  const long states = state_vars_number;
  bool grew = true;
  while (grew) {
    grew = false;
    for (long j = 0; j < n; ++j) {
      if (used[j] == 0)
        continue;
      if (j < states && states + j < n && used[states + j] == 0) {
        used[states + j] = 1;
        grew = true;
      }
      if (internal_use_detection(wood, used, static_cast<int>(j)) != 0)
        grew = true;
    }
  }

  std::cout << "useless_clean report:" << std::endl;
  long useless = 0, latches = 0;
  for (long i = 0; i < n; ++i) {
    if (used[i] != 0)
      continue;
    ++useless;
    std::cout << " variable: " << m->Name_var_by_index(i) << std::endl;
    wood->absolute_forget_expression_by_bddid(i);
    std::cerr << "en particulier ici ..." << std::endl;
    if (i >= states && i < 2 * states)
      ++latches;
  }
  // One ascending pass refuses an equation that a later useless one still
  // reads; those readers are gone now, so the passes go on, with the
  // readers' records brought up to date, until none can be deleted.
  bool deleted = true;
  while (deleted) {
    deleted = false;
    wood->internal_global_build_dependances();
    for (long i = 0; i < n; ++i) {
      if (used[i] != 0 || wood->Exp_table()[i] == nullptr)
        continue;
      wood->absolute_forget_expression_by_bddid(i);
      deleted = deleted || wood->Exp_table()[i] == nullptr;
    }
  }
  std::cout << std::endl;
  std::cout << useless - latches << " useless variables identified ... cancelling" << std::endl;
  std::cout << latches << " useless latches identified ... cancelling" << std::endl;
  return used;
}

std::list<std::string> b_automaton::identify_undef_variables()
{
  std::list<std::string> undefined;
  if (wood == nullptr)
    return undefined;
  bddpp_manager* m = manager_associe();
  Bddexpression** table = wood->Exp_table();
  const long count = wood->Nb_bdd_vars();
  const long n = state_vars_number;
  auto list_from = [&](long first, long end) {
    for (long p = first; p < end && p < count; ++p)
      if (table[p] == nullptr)
        undefined.push_back(m->Name_var_by_index(p));
  };
  list_from(n, 2 * n);
  list_from(2 * n + inputs_number, count);
  return undefined;
}

int b_automaton::make_sortable(int verbose, int dump, std::fstream& trace)
{
  if (verbose != 0)
    std::cout << "call make_sortable process " << std::endl;
  if (wood == nullptr)
    return 1;
  std::set<long> free_variables;
  const long first_input = 2L * state_vars_number;
  for (long p = first_input; p < first_input + inputs_number; ++p)
    free_variables.insert(p);
  // The dates are computed again from scratch by the loop breaking.
  for (long p : wood->exp_ids) {
    Bddexpression* e = wood->Exp_table()[p];
    e->early_date = 0;
    e->setLateDate(0);
  }
  wood->update_nb_level(0);
  int no_loop_left = 0;
  const std::set<long> created = wood->loop_breaking(free_variables, no_loop_left);

  // The cofactor variables come after every other one: they extend the
  // locals in the layout.
  if (!created.empty()) {
    bddpp_manager* m = manager_associe();
    std::string* extended = new std::string[static_cast<std::size_t>(locals_number) +
                                            created.size()];
    for (int l = 0; l < locals_number; ++l)
      extended[l] = locals[l];
    int l = locals_number;
    for (long p : created)
      extended[l++] = m->Name_var_by_index(p);
    delete[] locals;
    locals = extended;
    locals_number = l;
  }
  if (verbose != 0)
    std::cout << "   terminated ..." << std::endl;
  if (dump != 0)
    trace << "sorted and expanded wood:" << std::endl << *wood << std::endl;
  return no_loop_left;
}

namespace {

// Quantifies every input out of every right member, one input at a time,
// then propagates the constants. The next-state and output equations
// (user type 1) stay in the forest when they become constant: their value
// is still substituted into their readers, but deleting them would leave a
// register without transition or an output without function.
void forget_inputs(b_automaton& a, bool universal)
{
  Bddexpressionwood* wood = a.wood;
  if (wood == nullptr)
    return;
  bddpp_manager* m = wood->manager;
  std::list<int> keep{1};
  const long first = 2L * a.state_vars_number;
  for (int i = 0; i < a.inputs_number; ++i) {
    const bdd input = m->Bdd_var_by_index(first + i);
    const std::set<long> positions(wood->exp_ids);
    for (long p : positions) {
      Bddexpression* e = wood->Exp_table()[p];
      if (e == nullptr || e->abstraction || e->expression.node() == nullptr)
        continue;
      const bdd f = universal ? m->Bdd_forall(e->expression, input)
                              : m->Bdd_exist(e->expression, input);
      if (f == e->expression)
        continue;
      // Keeps the dates and the forest's records of readers in step.
      e->setBddExp(f, e->early_date, e->getLateDate());
    }
    wood->constants_propagation(keep);
  }
}

}  // namespace

void b_automaton::forget_exist_inputs()
{
  forget_inputs(*this, false);
}

void b_automaton::forget_forall_inputs()
{
  forget_inputs(*this, true);
}

void b_automaton::export_awaited_inputs()
{
  std::cerr << "A REVOIR ..." << std::endl;
}
