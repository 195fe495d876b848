// Older date computation over a plain array of equations: repeated sweeps
// raise early and late dates until nothing moves, or until a date passes
// twice the number of variables, which only a causality cycle makes happen.
#include "equations/Bddexpression.h"

#include <iostream>
#include <set>
#include <vector>

namespace {

// Position of e's left variable in the manager of e's forest; -3 when it has
// none there.
long own_manager_position(const Bddexpression& e) {
  if (!e.wood || !e.wood->manager || !e.variable.node() ||
      e.variable.manager_ref() != e.wood->manager)
    return -3;
  return e.wood->manager->Node_position(e.variable.node());
}

// One sweep step of either direction. `upstream`: the equation's own date
// rises above every date it reads; otherwise the dates it reads rise above
// its own.
int learn_dependance(long n, long* dates, const Bddexpression& e, int* overflow, bool upstream,
                     const char* message) {
  int dummy = 0;
  if (!overflow) overflow = &dummy;
  *overflow = 0;
  const long p = own_manager_position(e);
  if (!dates || p < 0 || p >= n) {
    std::cerr << message << std::endl;
    return 0;
  }
  int raised = 0;
  const std::set<long> reads(e.dependances);
  for (long d : reads) {
    if (d < 0 || d >= n) continue;  // not a variable of the manager
    long& low = upstream ? dates[d] : dates[p];
    long& high = upstream ? dates[p] : dates[d];
    if (low >= high) {
      high = low + 1;
      raised = 1;
      if (high >= 2 * n) *overflow = 1;
    }
  }
  return raised;
}

// The equations given as an array, seen one by one through `at`.
template <class At>
long pert_over(long count, At at) {
  if (count < 1) return 0;
  // The manager of the first equation that has one; an equation outside it
  // takes no part, so that no date is written outside the work arrays.
  bddpp_manager* manager = nullptr;
  for (long i = 0; i < count && !manager; ++i) {
    const Bddexpression* e = at(i);
    if (e && e->wood) manager = e->wood->manager;
  }
  if (!manager) return 0;
  const long n = manager->variables_number;
  std::vector<Bddexpression*> taking_part;
  std::vector<long> position;
  for (long i = 0; i < count; ++i) {
    Bddexpression* e = at(i);
    if (!e || !e->wood || e->wood->manager != manager) continue;
    const long p = own_manager_position(*e);
    if (p < 0 || p >= n) continue;
    taking_part.push_back(e);
    position.push_back(p);
  }
  if (taking_part.empty()) return 0;

  std::vector<long> early(static_cast<std::size_t>(n), 0);
  std::vector<long> late(static_cast<std::size_t>(n), 0);
  for (std::size_t k = 0; k < taking_part.size(); ++k) {
    early[static_cast<std::size_t>(position[k])] = taking_part[k]->early_date;
    late[static_cast<std::size_t>(position[k])] = taking_part[k]->getLateDate();
  }

  // Each sweep starts again from the first equation after a raise.
  auto phase = [&taking_part, n](long* dates, bool upstream) {
    int overflow = 0;
    for (bool again = true; again;) {
      again = false;
      for (Bddexpression* e : taking_part) {
        const int raised =
            upstream ? learn_upstream_dependance(n, dates, *e, &overflow)
                     : learn_downstream_dependance(n, dates, *e, &overflow);
        if (overflow) return 1;
        if (raised) {
          again = true;
          break;
        }
      }
    }
    return 0;
  };
  const int up_overflow = phase(early.data(), true);
  const int down_overflow = phase(late.data(), false);

  if (up_overflow || down_overflow) {
    std::cout << "CYCLE DE CAUSALITE SUR:" << std::endl;
    for (std::size_t k = 0; k < taking_part.size(); ++k) {
      const auto p = static_cast<std::size_t>(position[k]);
      if (early[p] >= n && late[p] >= n) std::cout << *taking_part[k] << std::endl;
    }
    std::cout << std::endl;
    return -1;
  }
  const long levels = normalise_min_min(n, early.data(), late.data()) + 1;
  for (std::size_t k = 0; k < taking_part.size(); ++k) {
    const auto p = static_cast<std::size_t>(position[k]);
    taking_part[k]->early_date = early[p];
    taking_part[k]->setLateDate(late[p]);
  }
  return levels;
}

}  // namespace

int learn_upstream_dependance(long n, long* early, Bddexpression& e, int* overflow) {
  return learn_dependance(n, early, e, overflow, true,
                          "INTERNAL ERROR in learn_upstream_dependance()");
}

int learn_downstream_dependance(long n, long* late, Bddexpression& e, int* overflow) {
  return learn_dependance(n, late, e, overflow, false,
                          "INTERNAL ERROR in learn_downstream_dependance()");
}

long normalise_min_min(long n, long* a, long* b) {
  if (n < 1 || !a || !b) return 0;
  long min_a = a[0], min_b = b[0];
  for (long i = 1; i < n; ++i) {
    if (a[i] < min_a) min_a = a[i];
    if (b[i] < min_b) min_b = b[i];
  }
  long largest = 0;
  for (long i = 0; i < n; ++i) {
    a[i] -= min_a;
    b[i] -= min_b;
    if (a[i] > largest) largest = a[i];
    if (b[i] > largest) largest = b[i];
  }
  return largest;
}

long PERT_original_version(long count, Bddexpression** equations) {
  if (!equations) return 0;
  return pert_over(count, [equations](long i) { return equations[i]; });
}

long PERT_original_version(long count, Bddexpression* equations) {
  if (!equations) return 0;
  return pert_over(count, [equations](long i) { return &equations[i]; });
}
