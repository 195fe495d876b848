// Weighted critical paths, dependency closures, the tree of what an
// equation reads, and the inlining of a local into its readers.
#include "equations/Bddexpression.h"

#include "utilities/list_set.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <vector>

namespace {

// Path sums wrap as 32-bit numbers, like every `long` of the saved results.
long add32(long a, long b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

void cycle_warning(const char* who, const char* recursion) {
  std::cerr << "WARNING in Bddexpressionwood::" << who << "():" << std::endl
            << "   possible " << recursion << " due to a signals cycle" << std::endl;
}

// Longest walk from a position along a successor relation, memoised per
// position: best(p) = max(base(p), edge(p, s) + best(s)) over the
// successors s that `takes` accepts, and the length of the longest chain.
// False when a cycle is met.
struct longest_walk {
  long best = 0;
  long height = 0;
};

template <typename Successors, typename Takes, typename Base, typename Edge>
bool longest_from(long start, Successors successors, Takes takes, Base base, Edge edge,
                  longest_walk& result) {
  struct entry {
    longest_walk walk;
    int state = 0;  // 0 new, 1 on the walk, 2 done
  };
  std::map<long, entry> memo;
  bool cyclic = false;
  auto visit = [&](auto&& self, long p) -> void {
    memo[p].state = 1;
    longest_walk mine{base(p), 0};
    for (long s : successors(p)) {
      if (!takes(s)) continue;
      const int state = memo[s].state;
      if (state == 1) cyclic = true;
      if (state == 0) self(self, s);
      if (cyclic) return;
      const longest_walk& below = memo[s].walk;
      mine.best = std::max(mine.best, add32(edge(p, s), below.best));
      mine.height = std::max(mine.height, below.height + 1);
    }
    memo[p].walk = mine;
    memo[p].state = 2;
  };
  visit(visit, start);
  if (cyclic) return false;
  result = memo[start].walk;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Critical paths
// ---------------------------------------------------------------------------
// Without a cycle below the position, and while the walk would never reach
// the bound, the path is a longest-path computation with one visit per
// position; the plain walk (whose warnings and inlining are observable) is
// kept for every other case.
bool Bddexpressionwood::down_memo(long position, long depth, long& best) {
  best = 0;
  if (position < 0 || position >= nb_vars) return true;
  longest_walk top;
  const bool acyclic = longest_from(
      position, [this](long p) -> const std::set<long>& { return users_of(p); },
      [this](long r) { return holds(r); }, [](long) { return 0L; },
      [this](long, long r) { return at(r)->W; }, top);
  // The last reader of a chain is followed from depth + height - 1.
  if (!acyclic || (top.height > 0 && depth + top.height - 1 >= nb_vars)) return false;
  best = top.best;
  return true;
}

bool Bddexpressionwood::up_memo(long position, long depth, long& best) {
  best = 0;
  if (!holds(position)) return true;
  longest_walk top;
  const bool acyclic = longest_from(
      position, [this](long p) -> const std::set<long>& { return at(p)->dependances; },
      [this](long d) { return holds(d); }, [this](long p) { return at(p)->W; },
      [this](long p, long) { return at(p)->W; }, top);
  // The last equation of a chain is reached at depth + height.
  if (!acyclic || depth + top.height >= nb_vars) return false;
  best = top.best;
  return true;
}

long Bddexpressionwood::down_critical_path(long position, long depth, long w) {
  long best = 0;
  if (down_memo(position, depth, best)) return add32(w, best);
  return down_critical_walk(position, depth, w);
}

// The critical walks keep their own stack of the positions in progress:
// a frame takes the largest answer of its children, and gives its own to
// its parent when its neighbours are done, in the order of the recursive
// definition.
long Bddexpressionwood::down_critical_walk(long position, long depth, long w) {
  if (position < 0 || position >= nb_vars) return w;
  struct frame {
    long depth, w, best;
    std::set<long>::const_iterator next, end;
  };
  std::vector<frame> stack{{depth, w, 0, users_of(position).begin(), users_of(position).end()}};
  for (;;) {
    frame& top = stack.back();
    if (top.next == top.end) {
      const long answer = add32(top.w, top.best);
      stack.pop_back();
      if (stack.empty()) return answer;
      stack.back().best = std::max(stack.back().best, answer);
      continue;
    }
    const long r = *top.next++;
    if (!holds(r)) continue;
    if (top.depth >= nb_vars) {
      cycle_warning("down_critical_path", "infinite recursion");
      continue;
    }
    const long child_w = at(r)->W;
    if (r < 0 || r >= nb_vars) {
      top.best = std::max(top.best, child_w);
      continue;
    }
    const long child_depth = top.depth + 1;
    stack.push_back({child_depth, child_w, 0, users_of(r).begin(), users_of(r).end()});
  }
}

long Bddexpressionwood::up_critical_path(long position, long depth, long w) {
  long best = 0;
  if (up_memo(position, depth, best)) return holds(position) ? add32(w, best) : w;
  return up_critical_walk(position, depth, w, true);
}

long Bddexpressionwood::up_critical_walk(long position, long depth, long w,
                                         bool inline_on_cycle) {
  if (!holds(position)) return w;
  struct frame {
    long depth, w, own, best;
    std::vector<long> reads;  // a copy: inlining may change the equation
    std::size_t next;
  };
  std::vector<frame> stack;
  // Opens the frame of a position holding an equation, inlining it first
  // when the walk stands at the bound.
  auto open = [&](long p, long d, long weight) {
    const std::set<long>& deps = at(p)->dependances;
    const long own = at(p)->W;
    stack.push_back({d, weight, own, own, std::vector<long>(deps.begin(), deps.end()), 0});
    if (inline_on_cycle && d >= nb_vars) useless_local(p);
  };
  open(position, depth, w);
  for (;;) {
    frame& top = stack.back();
    if (top.next == top.reads.size()) {
      const long answer = add32(top.w, top.best);
      stack.pop_back();
      if (stack.empty()) return answer;
      stack.back().best = std::max(stack.back().best, answer);
      continue;
    }
    const long d = top.reads[top.next++];
    if (!holds(d)) continue;
    if (!inline_on_cycle && top.depth >= nb_vars) {
      cycle_warning("up_critical_path", "infinite recursion");
      continue;
    }
    open(d, top.depth + 1, top.own);
  }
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
// Both closures walk depth first, neighbours in ascending order, with a
// stack of their own instead of one call per level: a chain of any length
// costs memory, not call depth. The visits, and so the warnings, are those
// of the recursive definition.
namespace {

struct closure_frame {
  long depth;
  std::set<long>::const_iterator next, end;
};

}  // namespace

void Bddexpressionwood::down_dep_into(long a, long depth, std::set<long>& result) {
  if (a < 0 || a >= nb_vars) return;
  std::vector<closure_frame> stack{{depth, users_of(a).begin(), users_of(a).end()}};
  while (!stack.empty()) {
    closure_frame& top = stack.back();
    if (top.next == top.end) {
      stack.pop_back();
      continue;
    }
    const long r = *top.next++;
    if (result.count(r)) continue;
    result.insert(r);
    if (top.depth < nb_vars) {
      if (r >= 0 && r < nb_vars)
        stack.push_back({top.depth + 1, users_of(r).begin(), users_of(r).end()});
    } else {
      cycle_warning("down_dependances", "infinite recusion");
    }
  }
}

void Bddexpressionwood::up_dep_into(long p, long depth, std::set<long>& result) {
  if (!holds(p)) return;
  std::vector<closure_frame> stack{{depth, at(p)->dependances.begin(), at(p)->dependances.end()}};
  while (!stack.empty()) {
    closure_frame& top = stack.back();
    if (top.next == top.end) {
      stack.pop_back();
      continue;
    }
    const long d = *top.next++;
    if (result.count(d)) continue;
    result.insert(d);
    if (top.depth >= nb_vars) {
      cycle_warning("up_dependances", "infinite recursion");
    } else if (holds(d)) {
      const long next_depth = top.depth + 1;
      stack.push_back({next_depth, at(d)->dependances.begin(), at(d)->dependances.end()});
    }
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
