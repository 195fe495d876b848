// Forest table: construction, copies, array upkeep, variable creation,
// registration, look-ups and removal.
#include "equations/Bddexpression.h"

#include "equations/wood_sets.h"
#include "utilities/list_set.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace {

// Upper bound on the array length; grow_length_to doubles towards a count and aborts through
// too_many_variables as soon as a doubling passes it, and the constructor with a manager aborts on
// a larger variable count before sizing anything.
constexpr long kMaxLength = 1L << 29;

// Writes both lines to standard error and ends the process with status 1; it never returns, so
// callers need no code after it.
[[noreturn]] void too_many_variables(const char* who) {
  std::cerr << "in " << who << ": Nb bdd vars reached!" << std::endl
            << "program aborted ..." << std::endl;
  std::exit(1);
}

// A null manager counts as zero variables, so the constructors and update_bdd_vars treat a missing
// manager like an empty one.
long variables_of(const bddpp_manager* m) { return m ? m->variables_number : 0; }

}  // namespace

// ---------------------------------------------------------------------------
// Construction, copies, destruction
// ---------------------------------------------------------------------------
Bddexpressionwood::Bddexpressionwood() : manager(new bddpp_manager()) { resize_arrays(1); }

// The arrays get the smallest power of two that holds every variable, at least 1: for 5 variables
// the length goes 1, 2, 4, 8 and stops at 8. nb_vars is then the full count, so every variable is
// covered from the start, each with a null entry.
Bddexpressionwood::Bddexpressionwood(bddpp_manager* m) : manager(m) {
  const long n = variables_of(m);
  if (n > kMaxLength) too_many_variables("Bddexpression");
  long length = 1;
  while (length < n) length *= 2;
  array_length = length;
  resize_arrays(length);
  nb_vars = n;
}

// A null source gives the same state as the default constructor: a new manager and arrays of
// length 1.
Bddexpressionwood::Bddexpressionwood(Bddexpressionwood* source) {
  if (!source) {
    manager = new bddpp_manager();
    resize_arrays(1);
    return;
  }
  copy_content(*source);
}

Bddexpressionwood::Bddexpressionwood(const Bddexpressionwood& source) { copy_content(source); }

Bddexpressionwood& Bddexpressionwood::operator=(const Bddexpressionwood& source) {
  // The check matters: release_content would free the manager and the equations before
  // copy_content could read them.
  if (this == &source) return *this;
  release_content();
  copy_content(source);
  return *this;
}

Bddexpressionwood::~Bddexpressionwood() { release_content(); }

void Bddexpressionwood::resize_arrays(long length) {
  // The three arrays always share one length; new slots get a null equation, an empty readers set
  // and a late date of 0, and slots already there keep their content.
  const auto n = static_cast<std::size_t>(length);
  exp_table.resize(n, nullptr);
  users.resize(n);
  late_dates.resize(n, 0);
}

// Every handle of the equations must die before the manager they point into.
void Bddexpressionwood::release_content() {
  wood_sets::retire_users(users);
  late_dates.clear();
  // Bounded by both the covered count and the table size, so a table shorter than nb_vars is never
  // read past its end.
  for (long p = 0; p < nb_vars && p < static_cast<long>(exp_table.size()); ++p) {
    wood_sets::retire(at(p), p);
  }
  exp_table.clear();
  wood_sets::clear(exp_ids);
  // Only an unshared manager (shared_manager of 0) is deleted here; a shared one is only let go.
  if (shared_manager == 0) delete manager;
  manager = nullptr;
  nb_vars = 0;
}

void Bddexpressionwood::copy_content(const Bddexpressionwood& source) {
  nb_level = source.nb_level;
  shared_manager = source.shared_manager;
  // With a nonzero shared_manager both forests point to one manager; otherwise the copy gets its
  // own manager built from the source's, or a new empty one when the source has none.
  if (shared_manager != 0)
    manager = source.manager;
  else
    manager = source.manager ? new bddpp_manager(source.manager) : new bddpp_manager();
  wood_sets::assign(exp_ids, source.exp_ids);
  // The source's arrays cover only its covered count, which may lag behind
  // its manager's variables: copy what they cover, then grow.
  array_length = source.array_length;
  // The sets and equations of a forest given up before are assigned into.
  wood_sets::take_users(users);
  resize_arrays(array_length);
  // Positions from the covered count up to the array length get empty readers sets; positions
  // below it copy the source's set, going through wood_sets::unpark first when this slot's set is
  // empty and the source's is not.
  const long covered = source.nb_vars;
  nb_vars = covered;
  for (long p = 0; p < array_length; ++p) {
    if (p < covered) {
      const std::set<long>& from = source.users[static_cast<std::size_t>(p)];
      if (users_of(p).empty() && !from.empty()) wood_sets::unpark(p, users_of(p));
      wood_sets::assign(users_of(p), from);
    }
    else
      wood_sets::clear(users_of(p));
  }
  for (long p = 0; p < covered; ++p) late_of(p) = source.late_of(p);
  bddpp_manager* from = nullptr;
  for (long p = 0; p < covered; ++p) {
    const Bddexpression* e = source.at(p);
    Bddexpression* c = nullptr;
    if (e) {
      // The copy's equation comes from wood_sets::take_equation and is filled by copy_from, which
      // is given the manager of the source equation's own forest, or null when the equation has
      // none.
      c = wood_sets::take_equation(p);
      from = e->wood ? e->wood->manager : nullptr;
      c->copy_from(this, *e, from);
    }
    exp_table[static_cast<std::size_t>(p)] = c;
  }
  // Brings the covered count up to the new manager's variable count, which may exceed the source's
  // nb_vars.
  update_bdd_vars();
}

// ---------------------------------------------------------------------------
// Array upkeep and variables
// ---------------------------------------------------------------------------
void Bddexpressionwood::grow_length_to(long count) {
  // Doubles until the count fits: an array length of 8 and a count of 20 give 16, then 32.
  long length = array_length;
  while (length < count) {
    length *= 2;
    if (length > kMaxLength) too_many_variables("Bddexpressionwood");
  }
  array_length = length;
  resize_arrays(length);
}

void Bddexpressionwood::update_bdd_vars() {
  // Covers variables the manager appended since the last call; nothing changes when the count
  // already covers them.
  const long m = variables_of(manager);
  if (nb_vars >= m) return;
  if (array_length < m) {
    grow_length_to(m);
    // After a growth, the equations already covered rebuild their dependencies before the new
    // positions are cleared.
    for (long p = 0; p < nb_vars; ++p)
      if (at(p)) at(p)->internal_build_dependances();
  }
  for (long p = nb_vars; p < m; ++p) {
    exp_table[static_cast<std::size_t>(p)] = nullptr;
    users_of(p).clear();
    late_of(p) = 0;
  }
  nb_vars = m;
}

void Bddexpressionwood::update_bdd_vars(long s) {
  // Made for exactly one variable inserted at position s: any other change in the variable count
  // is reported and leaves the arrays untouched.
  const long m = variables_of(manager);
  if (m != nb_vars + 1) {
    std::cerr << "Internal error in update_bdd_vars(nouv_index):" << std::endl
              << "awaited " << nb_vars + 1 << " variables, found: " << m << std::endl;
    return;
  }
  if (array_length < m) grow_length_to(m);
  // Positions below s keep their number and the others move up by one: with s = 2 and m = 5, slot
  // 4 takes slot 3, slot 3 takes slot 2, slot 2 is cleared, and slots 1 and 0 keep their content
  // with their sets renumbered.
  auto shift = [s](long q) { return q < s ? q : q + 1; };
  auto shift_set = [&shift](const std::set<long>& in) {
    std::set<long> out;
    // shift preserves order, so the values come out ascending and the end hint makes each
    // insertion constant time.
    for (long q : in) out.insert(out.end(), shift(q));
    return out;
  };
  // From the top down, so that every entry is read before it is overwritten.
  for (long j = m - 1; j >= 0; --j) {
    const auto k = static_cast<std::size_t>(j);
    if (j == s) {
      exp_table[k] = nullptr;
      users[k].clear();
      late_dates[k] = 0;
    } else {
      const auto from = static_cast<std::size_t>(j > s ? j - 1 : j);
      exp_table[k] = exp_table[from];
      users[k] = shift_set(users[from]);
      // Late dates move with their variables: the level count still says the
      // dates are computed, so they must stay right.
      late_dates[k] = late_dates[from];
    }
  }
  exp_ids = shift_set(exp_ids);
  nb_vars = m;
  for (long p = 0; p < m; ++p) {
    Bddexpression* e = at(p);
    if (!e) continue;
    // An abstract equation has no right member to rebuild from, so its dependency numbers are
    // shifted as they stand; every other one recomputes them from its right member.
    if (e->abstraction)
      e->dependances = shift_set(e->dependances);
    else
      e->internal_build_dependances();
  }
}

bdd Bddexpressionwood::New_var_last(const std::string& name) {
  // The manager appends the variable, and update_bdd_vars then gives it an empty slot at the top.
  bdd v = manager->New_var_last(name);
  update_bdd_vars();
  return v;
}

long Bddexpressionwood::Index_new_var_last(const std::string& name) {
  bdd v = New_var_last(name);
  return manager->Index_var_by_bdd(v);
}

// The manager inserts the variable; the arrays open position s for it.
bdd Bddexpressionwood::insert_variable(const bdd& v, long s, bool after,
                                       const std::string& name) {
  // s is the position the new variable takes: before a variable at index 3 it is 3, after it 4,
  // and update_bdd_vars(s) moves every slot from s upwards to open it.
  bdd n = after ? manager->New_var_after(v, name) : manager->New_var_before(v, name);
  update_bdd_vars(s);
  return n;
}

bdd Bddexpressionwood::New_var_before_by_bdd(bdd v, const std::string& name) {
  return insert_variable(v, manager->Index_var_by_bdd(v), false, name);
}

bdd Bddexpressionwood::New_var_before_by_index(long p, const std::string& name) {
  return insert_variable(manager->Bdd_var_by_index(p), p, false, name);
}

bdd Bddexpressionwood::New_var_after_by_bdd(bdd v, const std::string& name) {
  return insert_variable(v, manager->Index_var_by_bdd(v) + 1, true, name);
}

bdd Bddexpressionwood::New_var_after_by_index(long p, const std::string& name) {
  return insert_variable(manager->Bdd_var_by_index(p), p + 1, true, name);
}

// ---------------------------------------------------------------------------
// Registration
// ---------------------------------------------------------------------------
void Bddexpressionwood::register_equation(Bddexpression* e, std::set<long>* readers) {
  static const char* const header = "INTERNAL ERROR in Bddexpressionwood::learn_expression():";
  if (!e) {
    std::cerr << header << std::endl << "no expression !!!" << std::endl << std::endl;
    return;
  }
  // The manager itself refuses a null handle or one of another manager.
  const long p = manager ? manager->Bdd_if_index(e->variable) : -3;
  if (p < 0 || p >= variables_of(manager)) {
    std::cerr << header << std::endl
              << (p < 0 ? "no left member in expression"
                        : "bdd variable doesn't exist in Bdd manager")
              << std::endl
              << std::endl;
    return;
  }
  // A variable the manager has but the arrays do not cover yet gets covered before its slot is
  // read.
  if (p >= nb_vars) update_bdd_vars();
  Bddexpression* old = at(p);
  if (old == e) return;
  // Registering the equation already held is a no-op; replacing another one withdraws the old
  // equation's position from its dependencies' readers, and only a newly filled position joins
  // exp_ids.
  if (old) {
    // The displaced equation goes back to its creator: callers may still
    // hold and delete it.
    for (long d : old->dependances)
      if (d >= 0 && d < nb_vars) users_of(d).erase(p);
  } else {
    exp_ids.insert(p);
  }
  exp_table[static_cast<std::size_t>(p)] = e;
  for (long d : e->dependances)
    if (d >= 0 && d < nb_vars) users_of(d).insert(p);
  // Readers given by the caller are added to those the dependencies give; numbers out of range are
  // ignored here as for dependencies.
  if (readers)
    for (long a : *readers)
      if (a >= 0 && a < nb_vars) users_of(p).insert(a);
  // The level count only rises, to the equation's early date or its position's late date when
  // either is larger.
  if (e->early_date > nb_level) nb_level = e->early_date;
  if (late_of(p) > nb_level) nb_level = late_of(p);
}

void Bddexpressionwood::learn_expression(Bddexpression* e) { register_equation(e, nullptr); }

void Bddexpressionwood::learn_abstract_expression(Bddexpression* e, std::set<long>* readers) {
  register_equation(e, readers);
}

// ---------------------------------------------------------------------------
// Look-ups
// ---------------------------------------------------------------------------
Bddexpression* Bddexpressionwood::exp(int n) {
  // Counts equations in ascending position order from 0: with equations at 2, 5 and 9, exp(1)
  // gives the one at 5. The scan is linear in the covered count.
  if (n >= 0 && n < exp_number()) {
    long seen = 0;
    for (long p = 0; p < nb_vars; ++p)
      if (at(p) && ++seen == n + 1L) return at(p);
  }
  std::cerr << "ERROR in Bddexpressionwood::exp(): " << n << " bad number ..." << std::endl
            << "possible: " << exp_ids << std::endl;
  return nullptr;
}

Bddexpression* Bddexpressionwood::exp_by_index(long p) {
  // Only the range is reported: a covered position with no equation returns null without a
  // message.
  if (p < 0 || p >= nb_vars) {
    std::cerr << "ERROR in Bddexpressionwood::exp_by_index : id `" << p << "' not found!"
              << std::endl;
    return nullptr;
  }
  return at(p);
}

Bddexpression* Bddexpressionwood::exp_by_bdd(bdd v) {
  const long p = manager->Index_var_by_bdd(v);
  if (p < 0 || p >= nb_vars) {
    std::cerr << "ERROR in Bddexpressionwood::exp_by_bdd : bdd not found!" << std::endl;
    return nullptr;
  }
  return at(p);
}

Bddexpression* Bddexpressionwood::exp_by_bddname(const std::string& name) {
  const long p = manager->Index_var_by_name(name);
  if (p < 0 || p >= nb_vars) {
    std::cerr << "ERROR in Bddexpressionwood::exp_by_bddname : `" << name << "' not found!"
              << std::endl;
    return nullptr;
  }
  return at(p);
}

Bddexpression* Bddexpressionwood::exp_by_name(const std::string& name) {
  // A linear scan; with duplicate names the lowest position wins.
  for (long p = 0; p < nb_vars; ++p)
    if (at(p) && at(p)->name == name) return at(p);
  std::cerr << "ERROR in Bddexpressionwood::exp_by_name : `" << name << "' not found!"
            << std::endl;
  return nullptr;
}

long Bddexpressionwood::Index_exp_by_name(const std::string& name) {
  for (long p = 0; p < nb_vars; ++p)
    if (at(p) && at(p)->name == name) return p;
  std::cerr << "ERROR in Bddexpressionwood::Index_exp_by_name : `" << name << "' not found!"
            << std::endl;
  return -1;
}

std::string Bddexpressionwood::Name_exp_by_index(long p) {
  if (p < 0 || p >= nb_vars) {
    std::cerr << "ERROR: in Bddexpressionwood::Name_exp_by_index(): index " << p
              << " not found!" << std::endl;
    return "";
  }
  // Both an out-of-range index (reported) and an empty slot (not reported) give an empty name.
  return at(p) ? at(p)->name : std::string();
}

std::string Bddexpressionwood::Name_exp_by_bdd(bdd v) {
  const long p = manager->Index_var_by_bdd(v);
  if (p < 0 || p >= nb_vars) {
    std::cerr << "ERROR: in Bddexpressionwood::Name_exp_by_bdd(): bdd not found!" << std::endl;
    return "";
  }
  return at(p) ? at(p)->name : std::string();
}

std::string Bddexpressionwood::Bddname_exp_by_index(long p) {
  if (p < 0 || p >= nb_vars) {
    std::cerr << "ERROR: in Bddexpressionwood::Bddname_exp_by_index(): id " << p
              << " not found!" << std::endl;
    return "";
  }
  return at(p) ? at(p)->my_bddname() : std::string();
}

// Asks the manager directly, with no range check against the covered count.
std::string Bddexpressionwood::Bddname_exp_by_bdd(bdd v) { return manager->Name_var_by_bdd(v); }

// ---------------------------------------------------------------------------
// Removal
// ---------------------------------------------------------------------------
void Bddexpressionwood::remove_equation(long p, bool clean_users) {
  if (p < 0 || p >= nb_vars) {
    std::cerr << "Error in Bddexpressionwood::forget_expression_by_bddid(): " << std::endl
              << p << " value not found ..." << std::endl;
    return;
  }
  Bddexpression* e = at(p);
  // An empty slot, or an equation some other equation still reads, is left in place without a
  // message.
  if (!e || !users_of(p).empty()) return;
  // Only the clean variant takes p out of its dependencies' readers sets and zeroes its late date;
  // the absolute variant leaves both.
  if (clean_users) {
    for (long d : e->dependances)
      if (d >= 0 && d < nb_vars) users_of(d).erase(p);
    late_of(p) = 0;
  }
  delete e;
  exp_table[static_cast<std::size_t>(p)] = nullptr;
  exp_ids.erase(p);
}

void Bddexpressionwood::forget_expression_by_bddid(long p) { remove_equation(p, true); }

void Bddexpressionwood::absolute_forget_expression_by_bddid(long p) {
  remove_equation(p, false);
}

namespace {

template <typename Keep>
void clean_forest(Bddexpressionwood& forest, const Keep& keep) {
  // Iterates over a copy, because dropping an equation erases it from exp_ids.
  const std::set<long> ids(forest.exp_ids);
  for (long p : ids) {
    if (p >= forest.nb_vars) continue;
    Bddexpression*& entry = forest.exp_table[static_cast<std::size_t>(p)];
    if (!entry) {
      std::cerr << "Warning in Bddexpressionwood::clean():  Expression for id var " << p
                << " should be existed ..." << std::endl;
      continue;
    }
    // An equation is dropped only when it is not kept, has no readers and reads nothing.
    if (!keep(p) && forest.users[static_cast<std::size_t>(p)].empty() &&
        entry->dependances.empty()) {
      // Nothing refers to a dropped equation any more: release it.
      delete entry;
      entry = nullptr;
      forest.exp_ids.erase(p);
    }
  }
}

}  // namespace

void Bddexpressionwood::clean(std::set<long>& keep) {
  clean_forest(*this, [&keep](long p) { return keep.count(p) != 0; });
}

void Bddexpressionwood::clean(std::list<long>& keep) {
  clean_forest(*this, [&keep](long p) { return item_in(keep, p); });
}

// ---------------------------------------------------------------------------
// Dependencies and the rest
// ---------------------------------------------------------------------------
void Bddexpressionwood::internal_global_build_dependances() {
  // The readers of each position, ascending, gathered by a counting sort
  // over the dependencies; each users set is then brought to its list in
  // place, which leaves a set that was right untouched.
  const auto n = static_cast<std::size_t>(std::max(0L, nb_vars));
  // Buffers of the thread: a large allocation per call would cost more than
  // the rebuild itself.
  thread_local std::vector<long> starts;
  thread_local std::vector<long> readers;
  thread_local std::vector<long> filled;
  // Counting sort: with equation 0 reading {2} and equation 1 reading {2, 3} over four positions,
  // the counts are [0,0,0,2,1], the prefix sums [0,0,0,2,3], so position 2 owns slots 0..1 and
  // position 3 owns slot 2.
  starts.assign(n + 1, 0);
  for (long p = 0; p < nb_vars; ++p) {
    Bddexpression* e = at(p);
    if (!e) continue;
    e->internal_build_dependances();
    for (long d : e->dependances)
      if (d >= 0 && d < nb_vars) ++starts[static_cast<std::size_t>(d) + 1];
  }
  for (std::size_t d = 0; d < n; ++d) starts[d + 1] += starts[d];
  readers.resize(static_cast<std::size_t>(starts[n]));
  // filled holds each position's next free slot, starting at its slice; since readers are visited
  // by ascending p, every slice comes out ascending.
  filled.assign(starts.begin(), starts.end() - 1);
  for (long p = 0; p < nb_vars; ++p) {
    const Bddexpression* e = at(p);
    if (!e) continue;
    for (long d : e->dependances) {
      if (d < 0 || d >= nb_vars) continue;
      long& next = filled[static_cast<std::size_t>(d)];
      readers[static_cast<std::size_t>(next++)] = p;
    }
  }
  for (std::size_t d = 0; d < n; ++d) {
    const long* first = readers.data() + starts[d];
    const long* last = readers.data() + starts[d + 1];
    std::set<long>& s = users[d];
    // A set is rewritten only when it differs from its slice: with the example above, position 2
    // becomes {0, 1} and position 3 becomes {1}.
    if (!wood_sets::holds_exactly(s, first, last)) wood_sets::assign(s, first, last);
  }
}

std::set<long> Bddexpressionwood::Set_of_index_used_variables() {
  std::set<long> all;
  // Union of the variables every registered equation uses; an id without an equation is reported
  // and skipped.
  for (long p : exp_ids) {
    if (!holds(p)) {
      std::cerr << "internal error in Bddexpressionwood::Set_of_index_used_variables(): "
                   "expression not found!!!   about id:"
                << p << std::endl;
      continue;
    }
    const std::set<long> used = at(p)->set_of_index_used_variables();
    all.insert(used.begin(), used.end());
  }
  return all;
}

void Bddexpressionwood::append_not_expression(long p) {
  // Does nothing for a position without an equation.
  if (holds(p)) at(p)->append_not_exp();
}

void Bddexpressionwood::delete_prefixe_names(const std::string&) {
  std::cerr << "a faire" << std::endl;
}
