// Weighted critical paths, dependency closures, the tree of what an
// equation reads, and the inlining of a local into its readers.
#include "equations/Bddexpression.h"

#include "utilities/list_set.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>

namespace {

// Path sums wrap as 32-bit numbers, like every `long` of the saved results.
long add32(long a, long b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

void cycle_warning(const char* who, const char* recursion) {
  std::cerr << "WARNING in Bddexpressionwood::" << who << "():" << std::endl
            << "   possible " << recursion << " due to a signals cycle" << std::endl;
}

// Memo of one acyclic walk: best sum below a position and the length of the
// longest chain below it.
struct memo_entry {
  long best = 0;
  long height = 0;
  int state = 0;  // 0 new, 1 on the walk, 2 done
};

}  // namespace

// ---------------------------------------------------------------------------
// Critical paths
// ---------------------------------------------------------------------------
// Without a cycle below the position, and while the walk would never reach
// the bound, the path is a longest-path computation with one visit per
// position; the plain walk (whose warnings and inlining are observable) is
// kept for every other case.
bool Bddexpressionwood::down_memo(long position, long depth, long& best) {
  if (position < 0 || position >= nb_vars) {
    best = 0;
    return true;
  }
  std::map<long, memo_entry> memo;
  bool cyclic = false;
  auto visit = [&](auto&& self, long p) -> void {
    memo_entry& m = memo[p];
    m.state = 1;
    long b = 0, h = 0;
    for (long r : users_of(p)) {
      if (cyclic) return;
      if (!holds(r)) continue;
      memo_entry& c = memo[r];
      if (c.state == 1) {
        cyclic = true;
        return;
      }
      if (c.state == 0) self(self, r);
      if (cyclic) return;
      const memo_entry& done = memo[r];
      b = std::max(b, add32(at(r)->W, done.best));
      h = std::max(h, done.height + 1);
    }
    memo_entry& mine = memo[p];
    mine.best = b;
    mine.height = h;
    mine.state = 2;
  };
  visit(visit, position);
  if (cyclic) return false;
  const memo_entry& top = memo[position];
  if (top.height > 0 && depth + top.height - 1 >= nb_vars) return false;
  best = top.best;
  return true;
}

bool Bddexpressionwood::up_memo(long position, long depth, long& best) {
  if (!holds(position)) {
    best = 0;
    return true;
  }
  std::map<long, memo_entry> memo;
  bool cyclic = false;
  auto visit = [&](auto&& self, long p) -> void {
    memo_entry& m = memo[p];
    m.state = 1;
    const long own = at(p)->W;
    long b = own, h = 0;
    for (long d : at(p)->dependances) {
      if (cyclic) return;
      if (!holds(d)) continue;
      memo_entry& c = memo[d];
      if (c.state == 1) {
        cyclic = true;
        return;
      }
      if (c.state == 0) self(self, d);
      if (cyclic) return;
      const memo_entry& done = memo[d];
      b = std::max(b, add32(own, done.best));
      h = std::max(h, done.height + 1);
    }
    memo_entry& mine = memo[p];
    mine.best = b;
    mine.height = h;
    mine.state = 2;
  };
  visit(visit, position);
  if (cyclic) return false;
  const memo_entry& top = memo[position];
  if (depth + top.height >= nb_vars) return false;
  best = top.best;
  return true;
}

long Bddexpressionwood::down_critical_path(long position, long depth, long w) {
  long best = 0;
  if (down_memo(position, depth, best)) return add32(w, best);
  return down_critical_walk(position, depth, w);
}

long Bddexpressionwood::down_critical_walk(long position, long depth, long w) {
  long best = 0;
  if (position < 0 || position >= nb_vars) return w;
  for (long r : users_of(position)) {
    if (!holds(r)) continue;
    if (depth < nb_vars)
      best = std::max(best, down_critical_walk(r, depth + 1, at(r)->W));
    else
      cycle_warning("down_critical_path", "infinite recursion");
  }
  return add32(w, best);
}

long Bddexpressionwood::up_critical_path(long position, long depth, long w) {
  long best = 0;
  if (up_memo(position, depth, best)) return holds(position) ? add32(w, best) : w;
  return up_critical_walk(position, depth, w, true);
}

long Bddexpressionwood::up_critical_walk(long position, long depth, long w,
                                         bool inline_on_cycle) {
  if (!holds(position)) return w;
  const std::set<long> reads(at(position)->dependances);
  const long own = at(position)->W;
  long best = own;
  if (inline_on_cycle && depth >= nb_vars) useless_local(position);
  for (long d : reads) {
    if (!holds(d)) continue;
    if (inline_on_cycle || depth < nb_vars)
      best = std::max(best, up_critical_walk(d, depth + 1, own, inline_on_cycle));
    else
      cycle_warning("up_critical_path", "infinite recursion");
  }
  return add32(w, best);
}

void Bddexpressionwood::walk_after_replacement(long a, const std::set<long>& reads) {
  down_critical_path(a, 0, 0);
  long best = 0;
  const bool quiet = up_memo(a, 0, best);
  for (long d : reads) {
    if (d < 0 || d >= nb_vars) continue;
    users_of(d).insert(a);
    if (!quiet) up_critical_walk(a, 0, 1, false);
  }
}

// ---------------------------------------------------------------------------
// Inlining of one local (the critical path's answer to a cycle)
// ---------------------------------------------------------------------------
void Bddexpressionwood::self_dependance_report(long v) {
  std::cerr << "ERROR: detected self-dependance about variable : " << v << " !!!" << std::endl;
  std::cerr << "in associated expression: " << *at(v) << std::endl << std::endl;
  std::cerr << "in associated wood:" << std::endl;
  std::cerr << *this << std::endl;
}

// The reader's right member with the local's variable replaced by its
// definition. An abstract reader has no right member to rewrite and is left
// as it is.
void Bddexpressionwood::compose_into(Bddexpression* reader, const Bddexpression* local) {
  if (reader->abstraction || !reader->expression.node() || local->abstraction ||
      !local->expression.node())
    return;
  reader->expression = manager->Bdd_compose(reader->expression, local->variable,
                                            local->expression);
}

void Bddexpressionwood::useless_local(long v) {
  if (!holds(v) || users_of(v).empty() || at(v)->dependances.empty()) return;
  Bddexpression* local = at(v);
  local->internal_build_dependances();
  if (local->dependances.count(v)) {
    self_dependance_report(v);
    std::exit(1);
  }
  inline_into_readers(v, true);
  users_of(v).clear();
}

// ---------------------------------------------------------------------------
// Closures
// ---------------------------------------------------------------------------
void Bddexpressionwood::down_dep_into(long a, long depth, std::set<long>& result) {
  if (a < 0 || a >= nb_vars) return;
  for (long r : users_of(a)) {
    if (result.count(r)) continue;
    result.insert(r);
    if (depth < nb_vars)
      down_dep_into(r, depth + 1, result);
    else
      cycle_warning("down_dependances", "infinite recusion");
  }
}

void Bddexpressionwood::up_dep_into(long p, long depth, std::set<long>& result) {
  if (!holds(p)) return;
  for (long d : at(p)->dependances) {
    if (result.count(d)) continue;
    result.insert(d);
    if (depth >= nb_vars)
      cycle_warning("up_dependances", "infinite recursion");
    else
      up_dep_into(d, depth + 1, result);
  }
}

std::set<long> Bddexpressionwood::down_dependances(long position, long depth,
                                                   std::set<long>& accumulated) {
  std::set<long> result(accumulated);
  down_dep_into(position, depth, result);
  return result;
}

std::set<long> Bddexpressionwood::up_dependances(long position, long depth,
                                                 std::set<long>& accumulated) {
  std::set<long> result(accumulated);
  up_dep_into(position, depth, result);
  return result;
}

// ---------------------------------------------------------------------------
// Tree of what an equation reads
// ---------------------------------------------------------------------------
void Bddexpressionwood::stat_early_dep(std::ostream& os, long position) {
  std::list<long> visited;
  internal_stat_early_dep(os, position, 0, &visited);
}

void Bddexpressionwood::internal_stat_early_dep(std::ostream& os, long p, int indent,
                                                std::list<long>* visited) {
  for (int i = 0; i < indent; ++i) os << "   ";
  if (indent > 0) os << "| ";
  const std::string name = manager ? manager->Name_var_by_index(p) : std::string();
  if (item_in(*visited, p)) {
    os << name << " (" << p << ") -->" << std::endl;
    return;
  }
  os << name << " (" << p << ")" << std::endl;
  visited->push_back(p);
  if (!holds(p)) return;
  const std::set<long> reads(at(p)->dependances);
  for (long d : reads) internal_stat_early_dep(os, d, indent + 1, visited);
}
