// What a differential test of the computed tables records of one run, and
// the comparison of a run with the tables on against one with them off.
#ifndef TREKGEN_TESTS_BDD_DIFF_TRACE_H
#define TREKGEN_TESTS_BDD_DIFF_TRACE_H

#include "bdd/bddpp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct Trace {
  std::vector<long> values;  // results (global id and link), answers, node totals, in order
  std::vector<std::string> stats;
};

inline void Record(Trace& t, const bdd& f) {
  t.values.push_back(f.node() ? f.node()->global_id : 0);
  t.values.push_back(f.link_type());
}

inline void Expect_same_runs(const Trace& on, const Trace& off, unsigned seed) {
  EXPECT_EQ(on.values, off.values) << "seed " << seed;
  ASSERT_EQ(on.stats.size(), off.stats.size());
  for (std::size_t i = 0; i < on.stats.size(); ++i)
    EXPECT_EQ(on.stats[i], off.stats[i]) << "seed " << seed << ", report " << i;
}

#endif  // TREKGEN_TESTS_BDD_DIFF_TRACE_H
