// Early and late dates, causality-loop detection and the two evaluation
// orders.
#include "equations/Bddexpression.h"

#include <algorithm>
#include <iostream>
#include <utility>
#include <vector>

long Bddexpressionwood::compute_dates() {
  update_bdd_vars();
  if (nb_level != 0 || nb_vars <= 0) return nb_level;
  for (long p = 0; p < nb_vars; ++p) late_of(p) = 0;
  for (long p = 0; p < nb_vars; ++p)
    dates_step(p, "ERREUR dans compute_date(): nombre de variables trop grand :");
  return nb_level;
}

long Bddexpressionwood::compute_dates(std::list<long>& positions) {
  update_bdd_vars();
  if (nb_level <= 0) {
    nb_level = compute_dates();
    return nb_level;
  }
  for (long b : positions)
    if (b >= 0 && b < nb_vars)
      dates_step(b, "ERREUR dans compute_date(list ident): numero de variables trop grand :");
  return nb_level;
}

// One position of the date computation: its readers get later early dates,
// the variables it reads earlier late dates. The dates of p are read again
// for every neighbour, since a cycle through p may have raised them.
void Bddexpressionwood::dates_step(long p, const char* message) {
  const std::set<long>& readers = users_of(p);
  if (!readers.empty()) {
    for (long r : readers) {
      if (r < 0 || r >= nb_vars) {
        std::cerr << message << r << ">= " << nb_vars << std::endl;
        continue;
      }
      early_propagation(r, (at(p) ? at(p)->early_date : 0) + 1);
    }
  } else if (at(p) && nb_level < at(p)->early_date + 1) {
    nb_level = at(p)->early_date + 1;
  }
  if (!at(p)) return;
  const std::set<long> reads(at(p)->dependances);
  for (long d : reads)
    if (d >= 0 && d < nb_vars) late_propagation(d, late_of(p) + 1);
}

// Both propagations are depth-first walks that visit the neighbours of a
// position in ascending order and descend from a date they have just
// raised; they keep their own stack of positions in progress, so that a
// chain of any length costs memory, not call depth. The order of the
// visits is that of the recursive definition, so the bound 2N stops them
// at the same dates.
namespace {

struct propagation_frame {
  long date;
  std::set<long>::const_iterator next, end;
};

}  // namespace

void Bddexpressionwood::early_propagation(long p, long date) {
  std::vector<propagation_frame> stack;
  // Raises the early date at q; true when the walk goes on to its readers.
  auto raise = [this](long q, long d) {
    if (!holds(q) || at(q)->early_date >= d) return false;
    at(q)->early_date = d;
    if (nb_level < d + 1) nb_level = d + 1;
    return nb_level <= 2 * nb_vars;
  };
  if (raise(p, date)) stack.push_back({date, users_of(p).begin(), users_of(p).end()});
  while (!stack.empty()) {
    propagation_frame& top = stack.back();
    if (top.next == top.end) {
      stack.pop_back();
      continue;
    }
    const long r = *top.next++;
    const long d = top.date + 1;
    if (r >= 0 && r < nb_vars && raise(r, d))
      stack.push_back({d, users_of(r).begin(), users_of(r).end()});
  }
}

void Bddexpressionwood::late_propagation(long p, long date) {
  std::vector<propagation_frame> stack;
  // Raises the late date of q; true when the walk goes on to what its
  // equation reads. Propagation never changes a dependency set, so it is
  // walked in place.
  auto raise = [this](long q, long d) {
    if (q < 0 || q >= nb_vars) return false;
    if (!(d > late_of(q) || late_of(q) == 0)) return false;
    late_of(q) = d;
    if (nb_level < d + 1) nb_level = d + 1;
    return at(q) != nullptr && nb_level <= 2 * nb_vars;
  };
  if (raise(p, date))
    stack.push_back({date, at(p)->dependances.begin(), at(p)->dependances.end()});
  while (!stack.empty()) {
    propagation_frame& top = stack.back();
    if (top.next == top.end) {
      stack.pop_back();
      continue;
    }
    const long d = *top.next++;
    const long next_date = top.date + 1;
    if (d >= 0 && d < nb_vars && raise(d, next_date))
      stack.push_back({next_date, at(d)->dependances.begin(), at(d)->dependances.end()});
  }
}

std::list<long> Bddexpressionwood::loop_detection() {
  if (nb_level == 0) compute_dates();
  std::list<long> loops;
  if (nb_level <= nb_vars || nb_vars <= 0) return loops;
  for (long i = 0; i < nb_vars; ++i)
    if (at(i) && (at(i)->early_date > nb_vars || late_of(i) > nb_vars)) loops.push_back(i);
  return loops;
}

// Positions holding an equation whose date lies in 0 .. level count, by
// date (ascending for early dates, descending for late dates), ties by
// ascending position: a counting sort on the dates.
std::list<long> Bddexpressionwood::sort_by(bool early) const {
  std::vector<std::pair<long, long>> dated;  // (date, position), positions ascending
  dated.reserve(exp_ids.size());
  for (long p : exp_ids) {
    if (!holds(p)) continue;
    const long d = early ? at(p)->early_date : late_of(p);
    if (d >= 0 && d <= nb_level) dated.emplace_back(d, p);
  }
  std::list<long> order;
  auto key = [early, this](long d) { return early ? d : nb_level - d; };
  if (static_cast<std::size_t>(nb_level) <= 2 * dated.size() + 64) {
    std::vector<std::size_t> start(static_cast<std::size_t>(nb_level) + 2, 0);
    for (const auto& x : dated) ++start[static_cast<std::size_t>(key(x.first)) + 1];
    for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    std::vector<long> sorted(dated.size());
    for (const auto& x : dated) sorted[start[static_cast<std::size_t>(key(x.first))]++] = x.second;
    order.assign(sorted.begin(), sorted.end());
  } else {
    std::stable_sort(dated.begin(), dated.end(),
                     [&key](const std::pair<long, long>& x, const std::pair<long, long>& y) {
                       return key(x.first) < key(y.first);
                     });
    for (const auto& x : dated) order.push_back(x.second);
  }
  return order;
}

std::list<long> Bddexpressionwood::earliest_sort() const { return sort_by(true); }

std::list<long> Bddexpressionwood::latest_sort() const { return sort_by(false); }

long PERT(Bddexpressionwood* forest) { return forest->compute_dates(); }

void affiche_level(long n, bddpp_manager* manager, long* values) {
  for (long i = 0; i < n; ++i)
    std::cout << manager->Name_var_by_index(i) << ":" << values[i] << " ";
  std::cout << std::endl;
}
