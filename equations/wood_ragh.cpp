// The raghc texts (the compiled equations with numbered variables: a shared
// node section and one line per equation, or numbered covers) and the ragha
// text (per numbered variable, its closures restricted to a visible set and
// its critical paths).
//
// Both go through the equations by ascending position, not in the equation
// order, and print the dates. The caller's table gives every covered
// position its number.
#include "equations/Bddexpression.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <vector>

namespace {

// Path sums wrap as 32-bit numbers, as in the critical-path walks.
long add32(long a, long b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// The caller's table covers the forest's positions. When the manager has
// variables the forest does not cover yet, a right member may still read
// them: the node lines and covers then get a copy that gives those
// positions -1 (no number) instead of reading past the caller's table.
struct number_table {
  long* entries = nullptr;
  std::vector<long> padded;

  number_table(long* table, long covered, const bddpp_manager* m) : entries(table) {
    const long declared = m ? m->variables_number : 0;
    if (declared <= covered || covered < 0) return;
    padded.assign(static_cast<std::size_t>(declared), -1);
    std::copy(table, table + covered, padded.begin());
    entries = padded.data();
  }
};

void write_set(std::ostream& os, const std::vector<long>& s) {
  os << "{";
  for (std::size_t k = 0; k < s.size(); ++k) os << (k ? "," : "") << s[k];
  os << "}";
}

void sort_unique(std::vector<long>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

// One pass over a successor relation of the positions 0 .. n - 1: whether a
// walk from a position can meet a cycle, the longest chain below it (in
// edges), and the positions in an order where successors come first.
// `edges(p)` gives the candidate successors of p, `takes(q)` keeps those the
// relation follows (q must then lie in 0 .. n - 1). Iterative, so that long
// chains do not deepen the call stack.
struct relation_pass {
  std::vector<char> acyclic;
  std::vector<long> height;
  std::vector<long> order;

  // True when the walks from p, started at depth 1 with the bound n, meet
  // neither a cycle nor the bound: their results are then the memoised ones.
  bool memo_ok(long p, long n) const {
    const std::size_t k = static_cast<std::size_t>(p);
    return acyclic[k] && height[k] + 1 < n;
  }
};

template <class Edges, class Takes>
relation_pass analyse(long n, Edges edges, Takes takes) {
  relation_pass r;
  const std::size_t size = static_cast<std::size_t>(n);
  r.acyclic.assign(size, 1);
  r.height.assign(size, 0);
  r.order.reserve(size);
  std::vector<char> state(size, 0);  // 0 new, 1 open, 2 done
  struct frame {
    long p;
    std::set<long>::const_iterator next, end;
  };
  std::vector<frame> stack;
  auto open = [&](long p) {
    state[static_cast<std::size_t>(p)] = 1;
    const std::set<long>& s = edges(p);
    stack.push_back(frame{p, s.begin(), s.end()});
  };
  for (long start = 0; start < n; ++start) {
    if (state[static_cast<std::size_t>(start)]) continue;
    open(start);
    while (!stack.empty()) {
      frame& f = stack.back();
      if (f.next == f.end) {
        state[static_cast<std::size_t>(f.p)] = 2;
        r.order.push_back(f.p);
        stack.pop_back();
        continue;
      }
      const long q = *f.next++;
      if (!takes(q)) continue;
      const char s = state[static_cast<std::size_t>(q)];
      if (s == 1)
        r.acyclic[static_cast<std::size_t>(f.p)] = 0;  // q is on the walk: a cycle
      else if (s == 0)
        open(q);  // invalidates f
    }
  }
  // Successors finish first, except an open one, which already made its
  // predecessor cyclic.
  for (long p : r.order) {
    const std::size_t k = static_cast<std::size_t>(p);
    for (long q : edges(p)) {
      if (!takes(q)) continue;
      const std::size_t j = static_cast<std::size_t>(q);
      if (!r.acyclic[j]) r.acyclic[k] = 0;
      r.height[k] = std::max(r.height[k], r.height[j] + 1);
    }
  }
  return r;
}

const std::set<long> no_position;

}  // namespace

std::set<long> set_reencoding(const std::set<long>& s, long* table) {
  std::set<long> result;
  for (long x : s) result.insert(table[x]);
  return result;
}

// ---------------------------------------------------------------------------
// raghc equation lines
// ---------------------------------------------------------------------------
namespace {

// Early date, late date, number, ":", root node number and link type (or
// -3,-3 without right member): the part common to both node forms. False
// when the equation has no line.
bool raghc_line_head(std::ostream& os, const Bddexpression& e, long position, long* table) {
  const Bddexpressionwood* w = e.wood;
  if (!w || !w->manager || position < 0 || position >= w->nb_vars) return false;
  os << e.early_date << " " << e.getLateDate() << " " << table[position] << ":";
  if (e.expression.manager_ref() && e.expression.node())
    os << e.expression.node()->node_number() << "," << e.expression.link_type();
  else
    os << "-3,-3";
  return true;
}

}  // namespace

void Bddexpression::put_raghc(std::ostream& os, long* table) const {
  if (!raghc_line_head(os, *this, own_position(), table)) return;
  os << ",(";
  for (long d : dependances)
    os << (d >= 0 && d < wood->nb_vars ? table[d] : -1) << " ";
  os << ")";
}

void Bddexpression::put_raghc_2_0_4(std::ostream& os, long* table) const {
  raghc_line_head(os, *this, own_position(), table);
}

namespace {

// Dates, then the numbered cover; `table` covers every variable of the
// manager.
void raghc_cover(std::ostream& os, const Bddexpression& e, long* table, int strategy) {
  const Bddexpressionwood* w = e.wood;
  if (!w || !w->manager || !e.variable.node() || !e.expression.node()) return;
  os << e.early_date << " " << e.getLateDate() << std::endl;
  w->manager->RAGHC_print(os, table, e.variable, e.expression, strategy);
}

}  // namespace

void Bddexpression::put_raghc_0_3_0(std::ostream& os, long* table, int strategy) const {
  if (!wood) return;
  number_table numbers(table, wood->nb_vars, wood->manager);
  raghc_cover(os, *this, numbers.entries, strategy);
}

// ---------------------------------------------------------------------------
// raghc texts
// ---------------------------------------------------------------------------
namespace {

enum class raghc_form { nodes, nodes_2_0_4, covers_0_3_0 };

// The comment body of an equation: the documentation form (node array
// "node") in the main form, the one-line Lustre form in the others.
void comment_body(std::ostream& os, const Bddexpression& e, raghc_form form, int strategy) {
  if (form == raghc_form::nodes)
    e.put_doc(os, "node");
  else
    e.put_lustre_compatibilite(os, form == raghc_form::nodes_2_0_4 ? 1 : strategy);
}

void raghc_text(const Bddexpressionwood& w, std::ostream& os, long* table, int comments,
                raghc_form form, int strategy) {
  auto equation = [&w](long p) {
    return p >= 0 && p < w.nb_vars ? w.exp_table[static_cast<std::size_t>(p)] : nullptr;
  };
  number_table numbers(table, w.nb_vars, w.manager);
  if (form != raghc_form::covers_0_3_0) {
    if (!w.manager) return;
    std::list<bdd> roots;
    for (long p : w.exp_ids)
      if (equation(p) && table[p] != -1) roots.push_back(equation(p)->expression);
    // Numbers the roots' nodes and leaves them marked: a comment's
    // documentation form then writes only the final assignment of a root
    // listed here.
    w.manager->Print_bdds_list_by_nodes_list(os, roots, numbers.entries);
    os << "expressions:" << std::endl;
  }
  for (long p : w.exp_ids) {
    const Bddexpression* e = equation(p);
    if (!e) continue;
    if (table[p] == -1) {
      if (!comments) continue;
      os << "// no generate expression about:" << p << ":";
      comment_body(os, *e, form, strategy);
      os << std::endl << std::endl;
      continue;
    }
    if (comments) {
      os << "// expression " << p << ":";
      comment_body(os, *e, form, strategy);
      os << std::endl;
    }
    switch (form) {
      case raghc_form::nodes: e->put_raghc(os, numbers.entries); break;
      case raghc_form::nodes_2_0_4: e->put_raghc_2_0_4(os, numbers.entries); break;
      case raghc_form::covers_0_3_0: raghc_cover(os, *e, numbers.entries, strategy); break;
    }
    os << std::endl;
  }
}

}  // namespace

void Bddexpressionwood::Put_raghc(std::ostream& os, long* table, int comments) const {
  raghc_text(*this, os, table, comments, raghc_form::nodes, 1);
}

void Bddexpressionwood::Put_raghc_2_0_4(std::ostream& os, long* table, int comments) const {
  raghc_text(*this, os, table, comments, raghc_form::nodes_2_0_4, 1);
}

void Bddexpressionwood::Put_raghc_0_3_0(std::ostream& os, long* table, int strategy,
                                        int comments) const {
  raghc_text(*this, os, table, comments, raghc_form::covers_0_3_0, strategy);
}

// ---------------------------------------------------------------------------
// ragha text
// ---------------------------------------------------------------------------
// The closures and critical paths of every position come from one memoised
// pass per relation over the positions from which no cycle and no depth
// bound can be met (there the walks warn about nothing and their results
// are those of the pass). From the other positions the walks themselves run,
// at the place of the text where they belong, so that their warnings come
// out in the same order; the upward critical path then cuts a cycle with its
// warning instead of inlining equations: a writer changes nothing.
void Bddexpressionwood::ragha_text(std::ostream& os, long* table,
                                   const std::set<long>& visible, const std::string* base) {
  const long n = nb_vars;
  if (n <= 0) return;
  const std::size_t size = static_cast<std::size_t>(n);
  std::vector<char> seen(size, 0);  // visible positions the table covers
  for (long x : visible)
    if (x >= 0 && x < n) seen[static_cast<std::size_t>(x)] = 1;
  auto shown = [&](long x) { return x >= 0 && x < n && seen[static_cast<std::size_t>(x)]; };
  auto in_range = [n](long q) { return q >= 0 && q < n; };
  auto holding = [this](long q) { return holds(q); };
  auto readers = [this](long p) -> const std::set<long>& { return users_of(p); };
  auto reads = [this](long p) -> const std::set<long>& {
    return holds(p) ? at(p)->dependances : no_position;
  };

  // Upward (what an equation reads): the closure and the critical path follow
  // the same relation. Downward: the closure follows every reader, the
  // critical path only readers that hold an equation.
  const relation_pass up = analyse(n, reads, holding);
  const relation_pass down_all = analyse(n, readers, in_range);
  const relation_pass down_held = analyse(n, readers, holding);

  std::vector<std::vector<long>> up_set(size), down_set(size);
  std::vector<long> up_best(size, 0), down_best(size, 0);
  for (long p : up.order) {
    if (!holds(p) || !up.memo_ok(p, n)) continue;
    const std::size_t k = static_cast<std::size_t>(p);
    const long own = at(p)->W;
    long best = own;
    std::vector<long>& mine = up_set[k];
    for (long d : at(p)->dependances) {
      if (shown(d)) mine.push_back(table[d]);
      if (!holds(d)) continue;
      const std::size_t j = static_cast<std::size_t>(d);
      mine.insert(mine.end(), up_set[j].begin(), up_set[j].end());
      best = std::max(best, add32(own, up_best[j]));
    }
    sort_unique(mine);
    up_best[k] = best;
  }
  for (long p : down_all.order) {
    if (!down_all.memo_ok(p, n)) continue;
    std::vector<long>& mine = down_set[static_cast<std::size_t>(p)];
    for (long r : users_of(p)) {
      if (shown(r)) mine.push_back(table[r]);
      if (!in_range(r)) continue;
      const std::vector<long>& below = down_set[static_cast<std::size_t>(r)];
      mine.insert(mine.end(), below.begin(), below.end());
    }
    sort_unique(mine);
  }
  for (long p : down_held.order) {
    if (!down_held.memo_ok(p, n)) continue;
    long best = 0;
    for (long r : users_of(p))
      if (holds(r))
        best = std::max(best, add32(at(r)->W, down_best[static_cast<std::size_t>(r)]));
    down_best[static_cast<std::size_t>(p)] = best;
  }

  auto restricted = [&](const std::set<long>& closure) {
    std::vector<long> v;
    for (long x : closure)
      if (shown(x)) v.push_back(table[x]);
    sort_unique(v);
    return v;
  };

  for (long i = 0; i < n; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    std::set<long> none;
    const std::vector<long> down =
        down_all.memo_ok(i, n) ? down_set[k] : restricted(down_dependances(i, 1, none));
    const std::vector<long> upward = !holds(i) || up.memo_ok(i, n)
                                         ? up_set[k]
                                         : restricted(up_dependances(i, 1, none));
    if (table[i] < 0) continue;
    const long d = down_held.memo_ok(i, n) ? down_best[k] : down_critical_walk(i, 1, 0);
    long u = 1;
    if (holds(i)) u = up.memo_ok(i, n) ? add32(1, up_best[k]) : up_critical_walk(i, 1, 1, false);
    os << table[i] << " : ";
    write_set(os, upward);
    os << ":" << u << ", ";
    write_set(os, down);
    os << ":" << d;
    if (base) {
      os << "[\"" << *base << ".raghc:" << table[i] << "\"]";
    } else if (holds(i) && !at(i)->ExpDef.empty()) {
      os << "[\"" << at(i)->ExpDef << "\"]";
    }
    os << ";" << std::endl;
  }
}

void Bddexpressionwood::Put_ragha(std::ostream& os, long* table, const std::set<long>& visible,
                                  int, std::string base) {
  ragha_text(os, table, visible, &base);
}

void Bddexpressionwood::Put_ragha(std::ostream& os, long* table, const std::set<long>& visible,
                                  int) {
  ragha_text(os, table, visible, nullptr);
}
