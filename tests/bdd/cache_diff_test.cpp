// The computed table and the look-up hints must change nothing observable:
// the same scripted workload run with them on and off gives the same
// results, the same global ids and the same statistics report.
#include "bdd/bddpp.h"
#include "bench/nqueens.h"
#include "tests/bdd/diff_trace.h"
#include "tests/bdd/stats_text.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <vector>

namespace {

// Random connectives over a pool of functions, with variables inserted
// above others (also between operations) and collections in between.
using hints = bddpp_manager::hint_mode;

Trace Random_workload(bool cache, unsigned seed, hints mode = hints::automatic) {
  bddpp_manager m;
  m.set_cache(cache);
  m.set_lookup_hints(mode);
  std::mt19937 rng(seed);
  std::vector<bdd> pool;
  for (int i = 0; i < 6; ++i) pool.push_back(m.New_var_last("v" + std::to_string(i)));
  pool.push_back(m.New_var_before(2L, "w0"));
  pool.push_back(m.New_var_before(0L, "w1"));
  pool.push_back(m.New_var_after(4L, "w2"));
  Trace t;
  for (int step = 0; step < 1500; ++step) {
    const bdd& f = pool[rng() % pool.size()];
    const bdd& g = pool[rng() % pool.size()];
    const bdd& h = pool[rng() % pool.size()];
    bdd r;
    switch (rng() % 8) {
      case 0: r = m.Bdd_and(f, g); break;
      case 1: r = m.Bdd_or(f, m.Bdd_not(g)); break;
      case 2: r = m.Bdd_xor(f, g); break;
      case 3: r = m.Bdd_ite(f, g, h); break;
      case 4: r = m.Bdd_nand(f, g); break;
      case 5: r = m.Bdd_implication(f, g); break;
      case 6: r = m.Bdd_eq(f, h); break;
      default: r = m.Bdd_nor(g, h); break;
    }
    Record(t, r);
    t.values.push_back(m.Bdd_equiv(r, f) + 2 * m.Bdd_imply(f, r) + 4 * m.Bdds_excl(r, g));
    if (pool.size() < 60)
      pool.push_back(r);
    else
      pool[rng() % pool.size()] = r;
    if (step % 500 == 250) {
      // A variable inserted among the others while results are remembered.
      const long at = static_cast<long>(rng() % m.variables_number);
      pool.push_back(m.New_var_before(at, "u" + std::to_string(step)));
    }
    if (step % 300 == 299) {
      pool.resize(20);
      m.Bdd_gc();
      t.stats.push_back(Stats_without_address(m));
    }
  }
  t.stats.push_back(Stats_without_address(m));
  return t;
}

// The n-queens board: heavy sharing, where the table spares most work.
Trace Queens(bool cache, int n, hints mode = hints::automatic) {
  bddpp_manager m;
  m.set_cache(cache);
  m.set_lookup_hints(mode);
  Trace t;
  Nqueens(m, n, [&](const bdd& board) { Record(t, board); });
  t.stats.push_back(Stats_without_address(m));
  return t;
}

}  // namespace

TEST(BddCache, OnByDefault) {
  bddpp_manager m;
  EXPECT_TRUE(m.cache_enabled());
  EXPECT_NE(m.cache(), nullptr);
  m.set_cache(false);
  EXPECT_FALSE(m.cache_enabled());
  EXPECT_EQ(m.cache(), nullptr);
}

TEST(BddCache, RandomWorkloadIsTheSameBothWays) {
  for (unsigned seed : {1u, 7u, 42u}) {
    Trace on = Random_workload(true, seed), off = Random_workload(false, seed);
    Expect_same_runs(on, off, seed);
  }
}

TEST(BddCache, QueensAreTheSameBothWays) {
  Trace on = Queens(true, 5), off = Queens(false, 5);
  EXPECT_EQ(on.values, off.values);
  EXPECT_EQ(on.stats, off.stats);
}

// Without the computed table every sub-problem reaches the unique table, so
// the hints are asked the most.
TEST(BddLookupHints, RandomWorkloadIsTheSameWithAndWithout) {
  for (unsigned seed : {1u, 7u, 42u})
    for (bool cache : {true, false}) {
      Trace on = Random_workload(cache, seed, hints::on);
      Trace off = Random_workload(cache, seed, hints::off);
      Expect_same_runs(on, off, seed);
    }
}

// Eight queens outgrow the size from which a manager uses hints by itself;
// their report would be too long, so the nodes are compared field by field.
std::vector<long> Queens_nodes(int n, hints mode) {
  bddpp_manager m;
  m.set_lookup_hints(mode);
  std::vector<long> v;
  Nqueens(m, n, [&](const bdd& board) {
    v.push_back(board.node()->global_id);
    v.push_back(board.link_type());
  });
  for (bdd_node* x : m.unique_table->by_key())
    v.insert(v.end(), {x->global_id, x->then_node->global_id, x->else_node->global_id,
                       x->else_link_type, x->refs_number});
  v.push_back(m.Bdd_total_size());
  return v;
}

TEST(BddLookupHints, QueensAreTheSameInEveryMode) {
  const std::vector<long> off = Queens_nodes(8, hints::off);
  EXPECT_EQ(Queens_nodes(8, hints::on), off);
  EXPECT_EQ(Queens_nodes(8, hints::automatic), off);
}
