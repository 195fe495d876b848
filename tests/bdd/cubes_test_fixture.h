// Fixture of the cube and restriction tests: x0..x3 at positions 0..3, but
// created out of order (ids: x2 0, x0 1, x3 2, x1 3), so that a mix-up of
// positions and creation numbers shows.
#ifndef TREKGEN_TESTS_BDD_CUBES_TEST_FIXTURE_H
#define TREKGEN_TESTS_BDD_CUBES_TEST_FIXTURE_H

#include "bdd/bddpp.h"

#include <gtest/gtest.h>

struct Four_vars_out_of_order : ::testing::Test {
  bddpp_manager m;
  bdd x2 = m.New_var_last("x2");
  bdd x0 = m.New_var_before(0L, "x0");
  bdd x3 = m.New_var_last("x3");
  bdd x1 = m.New_var_after(0L, "x1");
  bdd one = m.Bdd_one();
  bdd zero = m.Bdd_zero();
  bdd Not(const bdd& f) { return m.Bdd_not(f); }
  bdd And(const bdd& f, const bdd& g) { return m.Bdd_and(f, g); }
  bdd Or(const bdd& f, const bdd& g) { return m.Bdd_or(f, g); }
  bdd Xor(const bdd& f, const bdd& g) { return m.Bdd_xor(f, g); }
};

#endif  // TREKGEN_TESTS_BDD_CUBES_TEST_FIXTURE_H
