// Human-readable reports: one-line dump of an equation, forest statistics
// and dump, consistency check of the users sets.
#include "equations/Bddexpression.h"

#include "utilities/Stringpp.h"
#include "utilities/list_set.h"

#include <iostream>
#include <map>
#include <sstream>
#include <vector>

namespace {

// Everything of the one-line dump after its head. The string form writes
// the weight and the user type as unsigned 32-bit numbers.
void dump_body(std::ostream& os, const Bddexpression& e, bool unsigned_numbers) {
  // Without a forest there is no manager to name the variable or print a sum of products, so only
  // an abstraction writes its call, and the weight and user type are left out entirely.
  if (!e.wood) {
    if (e.abstraction) os << "- = " << e.ExpDef << "()";
    return;
  }
  bddpp_manager* m = e.wood->manager;
  // With a forest but no manager, the left side is always written as "-" and the right side is
  // either the abstraction's call or "--".
  if (!m) {
    os << "- = ";
    if (e.abstraction)
      os << e.ExpDef << "()";
    else
      os << "--";
  } else {
    if (e.variable.manager_ref() && e.variable.node())
      os << m->Name_var_by_bdd(e.variable);
    else
      os << "-";
    os << " = ";
    // A right member with a node is printed as a sum of products; an abstraction then adds a
    // warning after it instead of replacing it.
    if (e.expression.manager_ref() && e.expression.node()) {
      m->Print_sop(" + ", " * ", "!", "", os, e.expression, 1);
      if (e.abstraction) os << "warning ABSTRACTION by " << e.ExpDef << "()!";
    } else if (e.abstraction) {
      os << e.ExpDef << "()";
    } else {
      os << "--";
    }
  }
  // Only the string form goes through unslong2S after a cast to unsigned long, so a negative W or
  // user type is not written with a minus sign there.
  if (unsigned_numbers)
    os << "  weight: " << unslong2S(static_cast<unsigned long>(e.W))
       << " usertype: " << unslong2S(static_cast<unsigned long>(e.user_type));
  else
    os << "  weight: " << e.W << " usertype: " << e.user_type;
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const Bddexpression& e) {
  // The object's address tells apart equations of the same name in the stream dump;
  // debug_in_string writes no address.
  os << "(" << static_cast<const void*>(&e) << ") <" << e.name << "> [type:" << e.user_type
     << "]";
  dump_body(os, e, false);
  return os;
}

std::string Bddexpression::debug_in_string() const {
  std::ostringstream os;
  os << "<" << name << "> ";
  dump_body(os, *this, true);
  return os.str();
}

void Bddexpressionwood::stat(std::ostream& os) const {
  const long declared = manager ? manager->variables_number : 0;
  os << "wood Bddexpression statistics:" << std::endl;
  os << "  - adress: " << static_cast<const void*>(this) << std::endl;
  os << "  - bbd variables number of the bdd manager: " << declared << std::endl;
  os << "  - variables number used : " << nb_vars << std::endl;
  // A mismatch is reported on the same stream as the statistics, and the report goes on.
  if (declared != nb_vars)
    os << "INTERNAL ERROR: bdd variables number doesn't corresponding !!!" << std::endl;
  os << "  - arrays's length  : " << array_length << std::endl;
  os << "  - expression ids set " << exp_ids << std::endl;
  os << "  - nb levels " << nb_level << std::endl;
  // Positions by date, gathered once rather than rescanned for each level.
  std::map<long, std::vector<long>> by_early, by_late;
  // Only held positions of exp_ids are grouped, and only levels 0 to nb_level are printed: an
  // early date of 5 with nb_level 3 appears in no level line.
  for (long p : exp_ids) {
    if (!holds(p)) continue;
    by_early[at(p)->early_date].push_back(p);
    by_late[late_of(p)].push_back(p);
  }
  auto positions_at = [&os](const std::map<long, std::vector<long>>& by, long level) {
    auto found = by.find(level);
    if (found == by.end()) return;
    for (long p : found->second) os << p << " ";
  };
  for (long level = 0; level <= nb_level; ++level) {
    os << "      level: " << level << std::endl;
    os << "        early date: ";
    positions_at(by_early, level);
    os << std::endl;
    os << "        late date: ";
    positions_at(by_late, level);
    os << std::endl;
  }
  os << std::endl;
  os << "   earliest date sorting:" << std::endl;
  for (long p : earliest_sort()) os << p << " ";
  os << std::endl << std::endl;
  os << "   latest date sorting:" << std::endl;
  for (long p : latest_sort()) os << p << " ";
  os << std::endl << std::endl;
}

std::ostream& operator<<(std::ostream& os, const Bddexpressionwood& forest) {
  forest.stat(os);
  os << "Equations list:" << std::endl;
  // Every position below nb_vars gets a line; one without an equation shows its manager name, an
  // early date of 0 and its late_dates entry.
  for (long i = 0; i < forest.nb_vars; ++i) {
    os << i << ": ";
    const Bddexpression* e = forest.exp_table[static_cast<std::size_t>(i)];
    if (e) {
      os << *e << " dates (" << e->early_date << "," << e->getLateDate() << ")"
         << " from vars " << e->dependances;
    } else {
      os << (forest.manager ? forest.manager->Name_var_by_index(i) : std::string())
         << " = - dates (0," << forest.late_dates[static_cast<std::size_t>(i)] << ")";
    }
    // users is indexed for each position, so it must hold at least nb_vars sets.
    os << "  to vars " << forest.users[static_cast<std::size_t>(i)] << std::endl;
  }
  return os;
}

void Bddexpressionwood::coherence_dependances_check(std::ostream&) const {
  // Rebuilds the users relation from the dependances, so that position i is a user of d when i
  // reads d. For example, if 4 reads {1,2}, then 4 lands in computed[1] and computed[2]. Positions
  // outside 0 to nb_vars - 1 are skipped, and each position whose stored set differs is reported
  // on std::cerr.
  std::vector<std::set<long>> computed(static_cast<std::size_t>(nb_vars));
  for (long i = 0; i < nb_vars; ++i) {
    if (!at(i)) continue;
    for (long d : at(i)->dependances)
      if (d >= 0 && d < nb_vars) computed[static_cast<std::size_t>(d)].insert(i);
  }
  for (long c = 0; c < nb_vars; ++c) {
    const std::set<long>& mine = computed[static_cast<std::size_t>(c)];
    const std::set<long>& stored = users[static_cast<std::size_t>(c)];
    if (mine != stored)
      std::cerr << "incoherence sur table des amonts pour la variable " << c
                << ": calcule: " << mine << " trouve" << stored << std::endl;
  }
}
