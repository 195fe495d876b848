// One clock step of the automaton on value arrays, in three-valued logic.
#include "automaton/b_automaton.h"
#include "dialogs/formspp.h"

#include <algorithm>
#include <list>
#include <string>
#include <utility>
#include <vector>

namespace {

// Sums of products of the evaluation diagnostic.
std::string diagnostic_text(bddpp_manager* m, const bdd& f)
{
  return m->Print_sop_to_String_pref_suff("+", ".", "!", "", f, "", "", 1);
}

// The forest's evaluation order, computed again only when what it depends
// on changed: a caller steps one automaton many times over an unchanged
// forest, and the sort (with its list) would cost as much as the step.
// What the order depends on (the level count, the positions holding an
// equation and their early dates) is kept and compared in full, so the
// memo can never hand out the order of another forest or of older dates.
class evaluation_order {
 public:
  const std::vector<long>& of(const Bddexpressionwood& wood)
  {
    if (!still_valid(wood)) {
      key_.clear();
      for (long p : wood.exp_ids)
        key_.push_back(dated(wood, p));
      level_ = wood.nb_level;
      const std::list<long> order = wood.earliest_sort();
      order_.assign(order.begin(), order.end());
    }
    return order_;
  }

 private:
  // (position, early date), or (position, -1) where the table holds none.
  static std::pair<long, long> dated(const Bddexpressionwood& wood, long p)
  {
    const bool held = p >= 0 && p < wood.nb_vars &&
                      wood.exp_table[static_cast<std::size_t>(p)] != nullptr;
    return {p, held ? wood.exp_table[static_cast<std::size_t>(p)]->early_date : -1};
  }
  bool still_valid(const Bddexpressionwood& wood) const
  {
    if (level_ != wood.nb_level || key_.size() != wood.exp_ids.size())
      return false;
    auto k = key_.begin();
    for (long p : wood.exp_ids)
      if (*k++ != dated(wood, p))
        return false;
    return true;
  }

  long level_ = -1;
  std::vector<std::pair<long, long>> key_;
  std::vector<long> order_;
};

}  // namespace

int b_automaton::evaluation_etat_suivant(int* values, int report, int* result)
{
  bddpp_manager* m = manager_associe();
  const long count = m->variables_number;
  if (result != values)
    std::copy(values, values + count, result);

  static evaluation_order memo;
  const std::vector<long>& order = memo.of(*wood);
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
    const int value = m->Bdd_eval_for_literal(equation->expression, result);
    // Later equations read what this one gives, undetermined or not.
    const bool has_left = equation->variable.node() != nullptr;
    if (has_left) {
      const long left = m->Bdd_if_index(equation->variable);
      if (left >= 0 && left < count)
        result[left] = value;
    }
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
    diagnostic += diagnostic_text(m, m->Literals_to_bdd(result));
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
