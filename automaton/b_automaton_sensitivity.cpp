// Input sensitivity: the split of the input space, under one state, into
// conditions under each of which every equation has one determined value.
// Both operations trace their work on the standard error stream.
#include "automaton/b_automaton.h"

#include <deque>
#include <iostream>
#include <list>
#include <set>

namespace {

void trace_sop(bddpp_manager* m, const bdd& f)
{
  m->Print_sop("+", ".", "!", "", std::cerr, f, 2);
}

// The literals of a cube, top variable first, each as a function.
std::list<bdd> cube_literals(bddpp_manager* m, bdd cube)
{
  std::list<bdd> literals;
  while (!m->Bdd_is_one_tautologic(cube) && !m->Bdd_is_zero_tautologic(cube)) {
    const bdd variable = m->Bdd_if(cube);
    const bdd high = m->Bdd_then(cube);
    if (m->Bdd_is_zero_tautologic(high)) {
      literals.push_back(m->Bdd_not(variable));
      cube = m->Bdd_else(cube);
    } else {
      literals.push_back(variable);
      cube = high;
    }
  }
  return literals;
}

}  // namespace

std::list<bdd> b_automaton::old_sensibilite_entrees(bdd state)
{
  std::cerr << "call sensibilite_entrees()" << std::endl;
  bddpp_manager* m = manager_associe();

  // A copy that shares the automaton's manager: the copy inherits the
  // flag, so destroying it leaves the manager alone.
  const int saved_flag = wood->shared_manager;
  wood->shared_manager = 1;
  Bddexpressionwood* work = new Bddexpressionwood(wood);
  work->reduce_expressions(state);

  std::list<bdd> conditions;
  if (work->global_tautology()) {
    conditions.push_back(m->Bdd_one());
  } else {
    const std::list<long> order = work->latest_sort();
    Bddexpression** table = work->Exp_table();
    std::deque<bdd> pending;
    pending.push_back(m->Bdd_one());
    while (!pending.empty()) {
      const bdd condition = pending.front();
      pending.pop_front();
      std::cerr << "---> " << pending.size() << ": ";
      trace_sop(m, condition);
      std::cerr << std::endl;

      // `known` also holds the value of every equation decided so far, so
      // that equations reading locals, outputs or next states see them.
      bdd known = condition;
      bool blocked = false;
      for (long position : order) {
        Bddexpression* equation = table[position];
        if (!equation)
          continue;
        const bdd rest = m->Bdd_reduce(equation->expression, known);
        if (m->Bdd_is_tautology(rest, 0)) {
          known = m->Bdd_and(known, m->Bdd_not(equation->variable));
        } else if (m->Bdd_is_tautology(rest, 1)) {
          known = m->Bdd_and(known, equation->variable);
        } else {
          std::cerr << "evaluation impossible pour: ";
          Print_debug_bdd(std::cerr, rest);
          std::cerr << std::endl;
          // The split must leave cubes: restricting by anything else would
          // merge the behaviours of its paths. So the implicant e = l1.l2...
          // is followed by !l1, l1.!l2, ... rather than by !e.
          const bdd implicant = m->Bdd_one_implicant(rest);
          std::list<bdd> parts{m->Bdd_and(implicant, condition)};
          bdd prefix = condition;
          for (const bdd& literal : cube_literals(m, implicant)) {
            parts.push_back(m->Bdd_and(prefix, m->Bdd_not(literal)));
            prefix = m->Bdd_and(prefix, literal);
          }
          for (const bdd& part : parts) {
            pending.push_back(part);
            std::cerr << "   empilement de ";
            trace_sop(m, part);
            std::cerr << std::endl;
          }
          blocked = true;
          break;
        }
      }
      if (!blocked) {
        std::cerr << "Adding :";
        trace_sop(m, condition);
        std::cerr << std::endl;
        conditions.push_back(condition);
      }
    }
  }

  wood->shared_manager = saved_flag;
  delete work;
  return conditions;
}

std::list<bdd> b_automaton::sensibilite_entrees(bdd state, long index)
{
  bddpp_manager* m = manager_associe();
  std::cerr << "call sensibilite_entrees()" << std::endl;
  std::cerr << "SENSIBILITE ENTREES pour ETAT:" << std::endl;
  trace_sop(m, state);
  std::cerr << std::endl;

  const std::list<long> order = wood->latest_sort();
  std::set<long> start;
  const std::set<long> dependencies = wood->up_dependances(index, 0, start);
  Bddexpression** table = wood->Exp_table();

  std::list<bdd> conditions;
  std::deque<bdd> pending;
  pending.push_back(m->Bdd_one());
  while (!pending.empty()) {
    const bdd condition = pending.front();
    pending.pop_front();
    bdd known = m->Bdd_and(condition, state);
    std::cerr << "---> " << pending.size() << ": ";
    trace_sop(m, condition);
    std::cerr << std::endl;

    bool blocked = false;
    for (long position : order) {
      if (!dependencies.count(position))
        continue;
      Bddexpression* equation = table[position];
      if (!equation)
        continue;
      const bdd rest = m->Bdd_reduce(equation->expression, known);
      if (m->Bdd_is_tautology(rest, 0)) {
        known = m->Bdd_and(known, m->Bdd_not(equation->variable));
      } else if (m->Bdd_is_tautology(rest, 1)) {
        known = m->Bdd_and(known, equation->variable);
      } else {
        std::cerr << "exp bloquante:" << *equation << std::endl;
        std::cerr << "apres reduction: ";
        trace_sop(m, rest);
        std::cerr << std::endl;
        const bdd variable = m->Bdd_if(rest);
        pending.push_back(m->Bdd_and(variable, condition));
        pending.push_back(m->Bdd_and(m->Bdd_not(variable), condition));
        blocked = true;
        break;
      }
    }
    if (!blocked)
      conditions.push_back(condition);
  }
  std::cerr << "sensibilite terminee ..." << std::endl;
  return conditions;
}
