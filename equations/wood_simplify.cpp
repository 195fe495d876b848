// Forest simplifications: constant propagation, restriction and
// quantification of every right member, inlining of locals and wires.
#include "equations/Bddexpression.h"

#include "equations/wood_sets.h"
#include "utilities/list_set.h"

#include <algorithm>
#include <iostream>
#include <set>
#include <vector>

namespace {

enum restriction_mode { by_care = 0, by_exist = 1, by_forall = 2 };

bool has_right_member(const Bddexpression* e) {
  return e && !e->abstraction && e->expression.node();
}

// What Bdd_reduce gives for a literal, by the same cofactor walk, without
// its tests of the argument: a literal is a cube, and it shares a variable
// with f exactly when f's support holds the literal's variable.
bdd restricted_by_literal(bddpp_manager* m, const bdd& f, const bdd& literal) {
  if (f.manager_ref() != m || literal.manager_ref() != m) return m->Bdd_reduce(f, literal);
  if (!m->Node_support(f.node()).contains(literal.node()->var_id)) return f;
  return m->Bdd_cube_reduce(f, literal);
}

}  // namespace

// ---------------------------------------------------------------------------
// Constant propagation
// ---------------------------------------------------------------------------
void Bddexpressionwood::constants_propagation(std::list<int>& keep) {
  // Passes over the positions in ascending order, until one pass changes
  // nothing. A position can only start to count (a constant read by some
  // equation) by a substitution into it, so each pass visits the positions
  // that may count, in the same order and with the same substitutions as
  // full passes would: a reader above the position being propagated is
  // visited later in the same pass, a reader at or below it in the next. A
  // chain of constants whose positions run against it then costs its
  // length, not its length times the number of positions. The passes are
  // flags by position, swept upwards: a position only ever adds itself
  // ahead of the sweep or to the next pass.
  std::vector<long> removed;
  const auto n = static_cast<std::size_t>(std::max(0L, nb_vars));
  std::vector<char> this_pass(n, 0);
  std::vector<char> next_pass(n, 0);
  // Each pass sweeps from its lowest flag to its highest, which a flag set
  // ahead of the sweep may raise.
  long low = nb_vars, high = -1;
  long next_low = nb_vars, next_high = -1;
  for (long p : exp_ids) {
    if (p < 0 || p >= nb_vars) continue;
    this_pass[static_cast<std::size_t>(p)] = 1;
    low = std::min(low, p);
    high = std::max(high, p);
  }
  while (low <= high) {
    for (long p = low; p <= high; ++p) {
      if (!this_pass[static_cast<std::size_t>(p)]) continue;
      this_pass[static_cast<std::size_t>(p)] = 0;
      Bddexpression* e = at(p);
      if (!has_right_member(e) || users_of(p).empty()) continue;
      bdd literal;
      if (manager->Bdd_is_tautology(e->expression, 1))
        literal = manager->Bdd_var_by_index(p);
      else if (manager->Bdd_is_tautology(e->expression, 0))
        literal = manager->Bdd_not(manager->Bdd_var_by_index(p));
      else
        continue;
      for (long r : users_of(p)) {
        Bddexpression* reader = holds(r) ? at(r) : nullptr;
        if (!has_right_member(reader)) continue;
        reader->expression = restricted_by_literal(manager, reader->expression, literal);
        // Nothing below reads the dependencies before the rebuild at the end
        // makes them again from the final right members; only a right member
        // of another manager has them made here, for the warning it gives.
        if (reader->expression.manager_ref() != manager) reader->internal_build_dependances();
        if (!exp_ids.count(r)) continue;
        if (r > p) {
          this_pass[static_cast<std::size_t>(r)] = 1;
          high = std::max(high, r);
        } else {
          next_pass[static_cast<std::size_t>(r)] = 1;
          next_low = std::min(next_low, r);
          next_high = std::max(next_high, r);
        }
      }
      if (!item_in(keep, e->user_type)) {
        wood_sets::retire(e, p);
        exp_table[static_cast<std::size_t>(p)] = nullptr;
        removed.push_back(p);
      }
      // Emptied at once, so that p is taken only once until the rebuild.
      wood_sets::park(p, users_of(p));
    }
    std::swap(this_pass, next_pass);
    low = next_low;
    high = next_high;
    next_low = nb_vars;
    next_high = -1;
  }
  for (long p : removed) wood_sets::erase(exp_ids, p);
  internal_global_build_dependances();
}

void Bddexpressionwood::constants_propagation() {
  std::list<int> none;
  constants_propagation(none);
}

int Bddexpressionwood::global_tautology() {
  constants_propagation();
  for (long p : exp_ids) {
    if (!holds(p)) continue;
    // The right member is tested whatever the flag: an equation that a
    // definition text made abstract may still hold one.
    if (!manager->Bdd_is_tautology(at(p)->expression)) return 0;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Restriction and quantification of every right member
// ---------------------------------------------------------------------------
namespace {

// Whether a function of support `support` reads a variable the value array
// fixes: what the shared-support test of the function and the array's cube
// answers, without the support of the cube, which would cost the cube's
// length for every right member.
bool reads_a_literal_of(const std::vector<long>& support, const std::vector<int>& values) {
  for (long p : support)
    if (p >= 0 && p < static_cast<long>(values.size()) && values[static_cast<std::size_t>(p)] != 2)
      return true;
  return false;
}

// Whether f reads a variable the value array fixes, and whether its support
// is `dependances`, in one walk of the support; false when the positions of
// the support do not ascend (variables inserted before others), which the
// walk does not answer. `same` is only meaningful when f reads no literal.
bool support_walk(bddpp_manager* m, const bdd& f, const std::set<long>& dependances,
                  const std::vector<int>& values, bool& reads, bool& same) {
  const bdd_support& ids = m->Node_support(f.node());
  reads = false;
  same = dependances.size() == ids.size();
  auto d = dependances.begin();
  long last = -1;
  for (long id : ids) {
    const long q = m->positions[id];
    if (q <= last) return false;
    last = q;
    if (q < static_cast<long>(values.size()) && values[static_cast<std::size_t>(q)] != 2) {
      reads = true;
      return true;
    }
    if (same) {
      if (*d != q)
        same = false;
      else
        ++d;
    }
  }
  return true;
}

}  // namespace

// What set_of_index_used_variables gives, as an ascending run.
void Bddexpressionwood::used_variables(const Bddexpression* e, std::vector<long>& run) const {
  run.assign(e->dependances.begin(), e->dependances.end());
  if (!e->wood || !e->wood->manager || !e->variable.node()) return;
  const long own = e->own_position();
  if (own < 0) return;
  auto at = std::lower_bound(run.begin(), run.end(), own);
  if (at == run.end() || *at != own) run.insert(at, own);
}

void Bddexpressionwood::restrict_all(int mode, const bdd& by) {
  // A cube (a state, on the test-path generator's road) is read into a value
  // array once; each right member then takes a single cofactor walk, which
  // gives what restricting by the cube itself gives.
  std::vector<int> values;
  const bool cube = mode == by_care && by.node() && !manager->Bdd_is_tautology(by) &&
                    manager->Bdd_is_cube(by);
  if (cube) {
    values.assign(static_cast<std::size_t>(std::max(1L, manager->variables_number)), 2);
    manager->Bdd_to_literals(by, values.data());
  }
  // The variables an equation uses (its dependencies and its own position)
  // before and after its restriction, as ascending runs.
  std::vector<long> support;
  std::vector<long> before;
  std::vector<long> after;
  for (long p : exp_ids) {
    Bddexpression* e = holds(p) ? at(p) : nullptr;
    if (!has_right_member(e)) continue;
    const bdd& f = e->expression;
    bool reads = false;
    if (cube && !manager->Bdd_is_tautology(f)) {
      // A right member the cube leaves alone, whose dependencies are already
      // its support, keeps its dependencies and its readers: nothing to do
      // but what rebuilding them would have done to the arrays.
      // One walk of the support answers both questions while its positions
      // ascend; the support as a run answers them otherwise.
      bool same = false;
      if (f.manager_ref() != manager ||
          !support_walk(manager, f, e->dependances, values, reads, same)) {
        if (f.manager_ref() == manager) {
          wood_sets::support_positions(manager, f, support);
        } else {
          const std::set<long> other = manager->set_of_index_depend_on(f);
          support.assign(other.begin(), other.end());
        }
        reads = reads_a_literal_of(support, values);
        const long* first = support.data();
        same = wood_sets::holds_exactly(e->dependances, first, first + support.size());
      }
      if (!reads && same) {
        if (e->wood && e->wood->nb_vars < e->wood->Manager_variables()) e->wood->update_bdd_vars();
        continue;
      }
    }
    used_variables(e, before);
    if (mode == by_exist) {
      e->expression = manager->Bdd_exist(f, by);
    } else if (mode == by_forall) {
      e->expression = manager->Bdd_forall(f, by);
    } else if (!cube) {
      e->expression = manager->Bdd_reduce(f, by);
    } else if (reads) {
      int link = 1;
      bdd_node* x = manager->Bdd_cube_reduce(f.link_type(), f.node(), values.data(), link);
      e->expression = bdd(manager, link, x);
    }
    e->build_normal_dependances();
    used_variables(e, after);
    if (after == before) continue;
    // Both runs ascending: one merge finds what joined and what left.
    auto b = before.begin();
    auto a = after.begin();
    while (a != after.end() || b != before.end()) {
      if (b == before.end() || (a != after.end() && *a < *b)) {
        if (*a >= 0 && *a < nb_vars) wood_sets::insert(users_of(*a), p);
        ++a;
      } else if (a == after.end() || *b < *a) {
        if (*b >= 0 && *b < nb_vars) wood_sets::erase(users_of(*b), p);
        ++b;
      } else {
        ++a;
        ++b;
      }
    }
  }
}

void Bddexpressionwood::reduce_expressions(bdd care, std::list<int>& keep) {
  restrict_all(by_care, care);
  constants_propagation(keep);
}

void Bddexpressionwood::reduce_expressions(bdd care) {
  std::list<int> none;
  reduce_expressions(care, none);
}

void Bddexpressionwood::reduce_expressions_when_var_forgotten_by_exist_op(long v) {
  restrict_all(by_exist, manager->Bdd_var_by_index(v));
  constants_propagation();
}

void Bddexpressionwood::reduce_expressions_when_var_forgotten_by_forall_op(long v) {
  restrict_all(by_forall, manager->Bdd_var_by_index(v));
  constants_propagation();
}

// ---------------------------------------------------------------------------
// Questions for the reduction of a proposition
// ---------------------------------------------------------------------------
bdd Bddexpressionwood::reduce_proposition_by_assertion() {
  for (long p : latest_sort()) {
    const Bddexpression* e = at(p);
    if (!manager->Bdd_is_tautology(e->expression))
      return manager->Bdd_one_implicant(e->expression);
  }
  return manager->Bdd_one();
}

// The first equation by (early date, position) that is read and reads
// something, early date within 0 .. level count.
long Bddexpressionwood::reduce_proposition_by_variable() {
  if (nb_level < 0) return -1;
  long chosen = -1;
  for (long p : exp_ids) {
    if (!holds(p)) continue;
    const Bddexpression* e = at(p);
    if (e->early_date < 0 || e->early_date > nb_level) continue;
    if (users_of(p).empty() || e->dependances.empty()) continue;
    if (chosen < 0 || e->early_date < at(chosen)->early_date) chosen = p;
  }
  return chosen < 0 ? -1 : *at(chosen)->dependances.begin();
}

// ---------------------------------------------------------------------------
// Inlining
// ---------------------------------------------------------------------------
// Inlines the equation at v into every reader. With `rebuild`, each rewritten
// reader's dependency set is recomputed from its new right member; otherwise
// it is adjusted (v out, the dependency in), which is cheaper but may keep a
// dependency the composition made disappear.
void Bddexpressionwood::inline_into_readers(long v, bool rebuild) {
  const Bddexpression* local = at(v);
  const std::set<long> reads(local->dependances);
  for (long d : reads) {
    if (d < 0 || d >= nb_vars) continue;
    users_of(d).erase(v);
    std::vector<long> orphans;
    const std::set<long> readers(users_of(v));
    for (long r : readers) {
      if (holds(r)) {
        Bddexpression* reader = at(r);
        compose_into(reader, local);
        if (rebuild) {
          reader->internal_build_dependances();
        } else {
          reader->dependances.erase(v);
          reader->dependances.insert(d);
        }
      } else {
        orphans.push_back(r);
      }
      users_of(d).erase(v);
      users_of(d).insert(r);
    }
    for (long r : orphans) users_of(v).erase(r);
  }
}

void Bddexpressionwood::drop_inlined(long v) {
  delete at(v);
  exp_table[static_cast<std::size_t>(v)] = nullptr;
  users_of(v).clear();
  exp_ids.erase(v);
}

void Bddexpressionwood::clean_users_sets() {
  for (long i = 0; i < nb_vars; ++i) {
    std::set<long>& readers = users_of(i);
    for (auto it = readers.begin(); it != readers.end();) {
      if (!holds(*it) || !at(*it)->dependances.count(i))
        it = readers.erase(it);
      else
        ++it;
    }
  }
}

// Whether inlining v is sound: v must not read itself (its own readers would
// change under the walk), and every reader must have a right member for the
// composition to rewrite.
bool Bddexpressionwood::inlinable(long v) {
  if (users_of(v).count(v) || at(v)->dependances.count(v)) return false;
  for (long r : users_of(v))
    if (holds(r) && at(r)->abstraction) return false;
  return true;
}

void Bddexpressionwood::suppress_locals(std::list<int>& keep) {
  for (long i = 0; i < nb_vars; ++i) {
    const Bddexpression* e = holds(i) ? at(i) : nullptr;
    if (!e || e->abstraction || item_in(keep, e->user_type) || users_of(i).empty() ||
        e->dependances.empty() || !inlinable(i))
      continue;
    inline_into_readers(i, false);
    drop_inlined(i);
  }
  constants_propagation();
  clean_users_sets();
}

void Bddexpressionwood::suppress_locals() {
  std::list<int> none;
  suppress_locals(none);
}

void Bddexpressionwood::suppress_wires(std::list<int>& keep) {
  for (long i = 0; i < nb_vars; ++i) {
    const Bddexpression* e = holds(i) ? at(i) : nullptr;
    if (!e || e->abstraction || item_in(keep, e->user_type) || users_of(i).empty() ||
        e->dependances.size() != 1)
      continue;
    bool abstract_reader = false;
    for (long r : users_of(i))
      if (holds(r) && at(r)->abstraction) abstract_reader = true;
    if (abstract_reader) continue;
    inline_into_readers(i, false);
    drop_inlined(i);
    late_of(i) = 0;
  }
  constants_propagation();
  clean_users_sets();
  for (long c = 0; c < nb_vars; ++c) {
    if (!holds(c)) continue;
    at(c)->early_date = up_critical_path(c, 1, 1);
    if (!holds(c)) continue;
    at(c)->setLateDate(down_critical_path(c, 1, 0));
  }
}

void Bddexpressionwood::suppress_wires() {
  std::list<int> none;
  suppress_wires(none);
}

void Bddexpressionwood::suppress_local(long v) {
  if (!holds(v) || at(v)->abstraction || users_of(v).empty() || at(v)->dependances.empty())
    return;
  if (users_of(v).count(v) || at(v)->dependances.count(v)) {
    self_dependance_report(v);
    return;
  }
  if (!inlinable(v)) return;
  inline_into_readers(v, false);
  drop_inlined(v);
  constants_propagation();
  clean_users_sets();
}
