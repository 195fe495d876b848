// A forest over its own manager, with helpers to declare variables and
// equations by name. Handles kept by a test die before the forest does.
#ifndef TREKGEN_TESTS_EQUATIONS_FOREST_FIXTURE_H
#define TREKGEN_TESTS_EQUATIONS_FOREST_FIXTURE_H

#include "equations/Bddexpression.h"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <set>
#include <string>

struct ForestTest : ::testing::Test {
  Bddexpressionwood w;
  std::map<std::string, bdd> vars;

  bddpp_manager& m() { return *w.manager; }

  // Variables created last in the order, one per name.
  void declare(std::initializer_list<const char*> names) {
    for (const char* n : names) vars[n] = w.New_var_last(n);
  }
  bdd v(const std::string& n) { return vars.at(n); }
  bdd Not(const bdd& f) { return m().Bdd_not(f); }
  bdd And(const bdd& f, const bdd& g) { return m().Bdd_and(f, g); }
  bdd Or(const bdd& f, const bdd& g) { return m().Bdd_or(f, g); }
  bdd one() { return m().Bdd_one(); }
  bdd zero() { return m().Bdd_zero(); }

  // Registers `name = f` (the forest owns it).
  Bddexpression* eq(const std::string& name, const bdd& f, long early = 0, long late = 0,
                    int type = 0) {
    return new Bddexpression(name, &w, v(name), f, early, late, type);
  }
  Bddexpression* at(long p) { return w.Exp_table()[p]; }
  long early(long p) { return at(p)->early_date; }
  long late(long p) { return w.late_dates[static_cast<std::size_t>(p)]; }
  const std::set<long>& users(long p) { return w.users[static_cast<std::size_t>(p)]; }
};

inline std::list<long> L(std::initializer_list<long> x) { return std::list<long>(x); }
inline std::set<long> S(std::initializer_list<long> x) { return std::set<long>(x); }

#endif
