// Causality-loop breaking: Shannon expansion of the looping equations on an
// input variable, so that each value of the input opens the loop.
#include "equations/Bddexpression.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// `base` when the manager does not know it yet, else `base` followed by "_"
// and the first number that makes it unknown. A known name would give back
// the existing variable, and the cofactor's equation would displace that
// variable's own equation.
std::string fresh_name(bddpp_manager* m, const std::string& base) {
  if (m->Index_var_by_name(base) < 0) return base;
  for (unsigned long k = 1;; ++k) {
    std::string candidate = base + "_" + std::to_string(k);
    if (m->Index_var_by_name(candidate) < 0) return candidate;
  }
}

}  // namespace

void Bddexpression::Shannon_expand(long v, long& positive, long& negative) {
  positive = -3;
  negative = -3;
  if (!wood || !wood->manager || abstraction || !expression.node()) return;
  bddpp_manager* m = wood->manager;
  if (v < 0 || v >= m->variables_number) return;

  bdd x = m->Bdd_var_by_index(v);
  const std::string V = m->Name_var_by_index(v);
  // The second name is chosen once the first variable exists, so the two
  // never coincide.
  bdd P = wood->New_var_last(fresh_name(m, name + "_" + V));
  bdd Q = wood->New_var_last(fresh_name(m, name + "_not" + V));

  bdd high = m->Bdd_cube_reduce(expression, x);
  bdd low = m->Bdd_cube_reduce(expression, m->Bdd_not(x));
  // Registered in the forest, which owns them from now on.
  new Bddexpression(wood, P, high, 0, 0);
  new Bddexpression(wood, Q, low, 0, 0);

  setBddExp(m->Bdd_ite(x, P, Q), 0, 0);
  positive = m->Index_var_by_bdd(P);
  negative = m->Index_var_by_bdd(Q);
}

std::set<long> Bddexpressionwood::loop_breaking(std::set<long> candidates, int& status) {
  std::set<long> created;
  std::set<long> excluded;
  for (long p = 0; p < nb_vars; ++p)
    if (!candidates.count(p)) excluded.insert(excluded.end(), p);

  nb_level = 0;
  std::list<long> loops = loop_detection();
  status = 1;

  while (!loops.empty() && status == 1) {
    // How many looping equations read each position.
    std::vector<int> counts(static_cast<std::size_t>(nb_vars), 0);
    for (long q : loops) {
      if (!holds(q)) continue;
      for (long d : at(q)->dependances)
        if (d >= 0 && d < nb_vars) ++counts[static_cast<std::size_t>(d)];
    }

    // An input or a constant read most often; ties to the lowest position.
    long chosen = -1;
    int best = 0;
    for (long p = 0; p < nb_vars; ++p) {
      if (excluded.count(p)) continue;
      if (holds(p) && !at(p)->dependances.empty()) continue;
      const int c = counts[static_cast<std::size_t>(p)];
      if (c >= 1 && c > best) {
        best = c;
        chosen = p;
      }
    }
    if (chosen < 0) {
      status = 0;
      break;
    }
    excluded.insert(chosen);

    // Renaming tables of the pass: each split equation's position maps to
    // its cofactor variable of the same case.
    const long M = nb_vars;
    std::vector<long> positive_map(static_cast<std::size_t>(M));
    for (long p = 0; p < M; ++p) positive_map[static_cast<std::size_t>(p)] = p;
    std::vector<long> negative_map(positive_map);
    std::vector<std::pair<long, long>> splits;
    for (long q : loops) {
      if (!holds(q)) continue;
      long pos = -3, neg = -3;
      at(q)->Shannon_expand(chosen, pos, neg);
      if (pos >= 0) {
        positive_map[static_cast<std::size_t>(q)] = pos;
        excluded.insert(pos);
        created.insert(pos);
      }
      if (neg >= 0) {
        negative_map[static_cast<std::size_t>(q)] = neg;
        excluded.insert(neg);
        created.insert(neg);
      }
      if (pos >= 0 && neg >= 0) splits.emplace_back(pos, neg);
    }

    // Inside each case, the cofactors read the cofactors of the same case.
    // The tables grow to the variables just made, which rename to themselves.
    for (long p = M; p < nb_vars; ++p) {
      positive_map.push_back(p);
      negative_map.push_back(p);
    }
    for (const auto& split : splits) {
      Bddexpression* high = at(split.first);
      high->setBddExp(manager->Bdd_replace_vars(high->expression, positive_map.data()), 0, 0);
      Bddexpression* low = at(split.second);
      low->setBddExp(manager->Bdd_replace_vars(low->expression, negative_map.data()), 0, 0);
    }

    nb_level = 0;
    loops = loop_detection();
  }
  return created;
}
