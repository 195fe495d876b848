// Restriction, quantification, composition, evaluation and copies give the
// same results, global ids, reference counts and statistics reports with the
// computed table on and off.
#include "bdd/bddpp.h"
#include "tests/bdd/diff_trace.h"
#include "tests/bdd/stats_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Runs 700 seeded random steps on manager m with its computed table set to cache, and records
// every result, node count and statistics report in a Trace. The copy and by_name managers receive
// copies along the way. Two runs with the same seed draw the same random numbers, so their Traces
// can be compared entry by entry.
Trace Workload(bool cache, unsigned seed) {
  bddpp_manager m;
  m.set_cache(cache);
  std::mt19937 rng(seed);
  std::vector<bdd> vars;
  // Seven variables are appended, then w0 is inserted before position 3 and w1 before position 0.
  // Positions therefore differ from creation order, and n counts all of them.
  for (int i = 0; i < 7; ++i) vars.push_back(m.New_var_last("v" + std::to_string(i)));
  vars.push_back(m.New_var_before(3L, "w0"));
  vars.push_back(m.New_var_before(0L, "w1"));
  const long n = m.variables_number;
  // pool starts as the variables and later also holds step results. any() draws from the whole
  // pool; var() draws only variables, for operands that must be one.
  std::vector<bdd> pool(vars);
  auto any = [&]() -> const bdd& { return pool[rng() % pool.size()]; };
  auto var = [&]() -> const bdd& { return vars[rng() % vars.size()]; };
  auto values = [&] {
    // One entry per variable, each in 0..3.
    std::vector<int> v(static_cast<std::size_t>(n));
    for (int& x : v) x = static_cast<int>(rng() % 4);  // 3 reads as 0 or as absent
    return v;
  };

  // copy is built from m and receives the copies of cases 12 and 13. by_name knows only v5 and v1,
  // in that order, for case 14.
  bddpp_manager copy(&m);
  bddpp_manager by_name;
  by_name.set_cache(cache);  // a new manager starts with its table on
  by_name.New_var_last("v5");
  by_name.New_var_last("v1");
  std::vector<long> shuffle(static_cast<std::size_t>(n));
  // Reverses the positions: for n = 9, entry 0 is 8 and entry 8 is 0.
  for (long i = 0; i < n; ++i) shuffle[i] = n - 1 - i;
  std::vector<bdd> kept;  // keeps copies alive, as callers do

  Trace t;
  for (int step = 0; step < 700; ++step) {
    bdd f = any(), g = any(), r;
    // Sixteen draws: cases 0 to 14, with 15 going to default.
    switch (rng() % 16) {
      case 0: r = m.Bdd_ite(f, g, any()); break;
      case 1: r = m.Bdd_xor(f, m.Bdd_and(g, any())); break;
      case 2: r = m.Bdd_cube_reduce(f, m.Bdd_one_implicant(g)); break;
      case 3: r = m.Bdd_reduce(f, g); break;
      // Quantifies over either a variable or its negation.
      case 4: r = m.Bdd_exist(f, rng() % 2 ? var() : m.Bdd_not(var())); break;
      case 5: r = m.Bdd_forall(f, var()); break;
      // The count runs from 0 to n inclusive, so both keeping none and keeping all occur.
      case 6: r = m.Bdd_keep_first_variables(f, static_cast<long>(rng() % (n + 1))); break;
      case 7: r = m.Bdd_compose(f, var(), g); break;
      case 8: {
        std::vector<long> table(static_cast<std::size_t>(n));
        // Each target is -1 or a position 0..n-1, so tables with -1 entries and repeated targets
        // occur.
        for (long& p : table) p = static_cast<long>(rng() % (n + 1)) - 1;
        r = m.Bdd_replace_vars(f, table.data());
        break;
      }
      case 9: {
        std::vector<int> v = values();
        r = m.Bdd_eval(f, v.data());
        t.values.push_back(m.Bdd_eval_for_literal(f, v.data()));
        break;
      }
      case 10: {
        r = m.Bdd_satisfy(f);
        std::vector<int> v(static_cast<std::size_t>(n));
        // The literals of the satisfying cube are recorded directly, since they are not a bdd that
        // Record sees.
        m.Bdd_to_literals(r, v.data());
        t.values.insert(t.values.end(), v.begin(), v.end());
        break;
      }
      case 11: {
        std::vector<int> v = values();
        r = m.Literals_to_bdd(v.data());
        t.values.push_back(m.Variable_true_awaited(f, static_cast<long>(rng() % n)));
        t.values.push_back(m.Variable_false_awaited(f, static_cast<long>(rng() % n)));
        break;
      }
      case 12: {
        // The copy into copy is recorded, then copied back so that r, which enters the pool,
        // belongs to m again.
        bdd c = Bdd_isomorphe(&copy, &m, f);
        Record(t, c);
        r = Bdd_isomorphe(&m, &copy, c);
        kept.push_back(c);
        break;
      }
      case 13: {
        // Both the handle overload and the node overload copy with the shuffled positions. The
        // node result's global_id is recorded, and r stays f so the pool keeps only nodes of m.
        bdd c = Bdd_isomorphe(&copy, &m, f, shuffle.data());
        Record(t, c);
        t.values.push_back(Bdd_isomorphe(&copy, &m, f.node(), shuffle.data())->global_id);
        kept.push_back(c);
        r = f;
        break;
      }
      case 14: {
        bdd c = Bdd_isomorphe_by_name(&by_name, &m, f);
        Record(t, c);
        kept.push_back(c);
        r = m.Bdd_one_implicant(f);
        break;
      }
      default: {
        bdd fn[3] = {var(), var(), var()};
        // fn may repeat a variable, since var() is drawn three times. The id and the function
        // rebuilt from it are both recorded.
        std::uint32_t id = m.Id_function_by_bdd(m.Bdd_or(f, fn[0]), 3, fn);
        t.values.push_back(id);
        r = m.Bdd_function_by_id(id, 3, fn);
        break;
      }
    }
    Record(t, r);
    // The nodes made by the step, intermediate ones included.
    for (bddpp_manager* x : {&m, &copy, &by_name}) t.values.push_back(x->Bdd_total_size());
    // The pool grows to 40, then a random slot is replaced. That draw happens in both runs alike,
    // because pool sizes do not depend on the table.
    if (pool.size() < 40)
      pool.push_back(r);
    else
      pool[rng() % pool.size()] = r;
    // At steps 174, 349, 524 and 699 the pool is cut to 12 and kept is cleared. This drops handles
    // before each collection, so the reports show what the collection freed.
    if (step % 175 == 174) {
      pool.resize(12);
      kept.clear();
      for (bddpp_manager* x : {&m, &copy, &by_name}) {
        x->Bdd_gc();
        t.stats.push_back(Stats_without_address(*x));
      }
    }
  }
  // Final reports of all three managers, after the last collection.
  for (bddpp_manager* x : {&m, &copy, &by_name}) t.stats.push_back(Stats_without_address(*x));
  return t;
}

}  // namespace

TEST(BddOpsCache, WorkloadIsTheSameBothWays) {
  ::testing::internal::CaptureStderr();  // the non-cube warnings of path restrictions
  // Each seed runs once with the table on and once with it off.
  for (unsigned seed : {3u, 11u, 2024u}) {
    Trace on = Workload(true, seed), off = Workload(false, seed);
    Expect_same_runs(on, off, seed);
  }
  ::testing::internal::GetCapturedStderr();
}
