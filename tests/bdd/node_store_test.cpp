// The node store: nodes find their manager through the page they sit in,
// and keep their supports and numbers in side tables that a collection of
// other nodes leaves alone and that forget a freed node.
#include "bdd/bddpp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Sums of random cubes over v, enough of them to fill many pages.
std::vector<bdd> Random_functions(bddpp_manager& m, const std::vector<bdd>& v, int count,
                                  std::uint32_t seed) {
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  std::vector<bdd> functions;
  for (int i = 0; i < count; ++i) {
    bdd f = m.Bdd_zero();
    for (int t = 0; t < 4; ++t) {
      bdd cube = m.Bdd_one();
      for (int k = 0; k < 5; ++k) {
        const bdd& x = v[next(static_cast<std::uint32_t>(v.size()))];
        cube = m.Bdd_and(cube, next(2) ? x : m.Bdd_not(x));
      }
      f = m.Bdd_or(f, cube);
    }
    functions.push_back(f);
  }
  return functions;
}

std::vector<bdd> Variables(bddpp_manager& m, int n) {
  std::vector<bdd> v;
  for (int i = 0; i < n; ++i) v.push_back(m.New_var_last("v" + std::to_string(i)));
  return v;
}

// The variables tested at or below x, by a walk of its own.
std::set<long> Walked_support(const bdd_node* x) {
  std::set<long> ids;
  std::vector<const bdd_node*> stack{x};
  while (!stack.empty()) {
    const bdd_node* n = stack.back();
    stack.pop_back();
    if (n->var_id < 0) continue;
    ids.insert(n->var_id);
    stack.push_back(n->then_node);
    stack.push_back(n->else_node);
  }
  return ids;
}

}  // namespace

static_assert(sizeof(void*) != 8 || sizeof(bdd_node) == 32, "two nodes to a cache line");

// Two managers making nodes in turn fill pages of their own stores: every
// node, on whichever page, names its own manager.
TEST(BddNodeStore, EveryNodeNamesItsManagerAcrossPages) {
  bddpp_manager m, other;
  std::vector<bdd> v = Variables(m, 12), w = Variables(other, 12);
  std::vector<bdd> f, g;
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    for (const bdd& x : Random_functions(m, v, 10, seed)) f.push_back(x);
    for (const bdd& x : Random_functions(other, w, 10, seed + 100)) g.push_back(x);
  }
  // Many more nodes than a page holds.
  ASSERT_GT(m.unique_table->size(), 4 * bdd_node::page_bytes / sizeof(bdd_node));
  ASSERT_GT(other.unique_table->size(), 4 * bdd_node::page_bytes / sizeof(bdd_node));
  std::size_t wrong = 0;
  m.unique_table->for_each([&](bdd_node* x) { wrong += x->manager() != &m; });
  other.unique_table->for_each([&](bdd_node* x) { wrong += x->manager() != &other; });
  EXPECT_EQ(wrong, 0u);
  EXPECT_EQ(m.Bdd_node_one()->manager(), &m);
  EXPECT_EQ(other.Bdd_node_one()->manager(), &other);
}

// Supports and numbers of kept nodes survive the collection of the others;
// a freed node's go with it, so that a node made in its place starts with
// no number and gets its own support.
TEST(BddNodeStore, SupportsAndNumbersStayWithTheirNodesOnly) {
  bddpp_manager m;
  std::vector<bdd> v = Variables(m, 12);
  std::vector<bdd> functions = Random_functions(m, v, 60, 7);
  // Every node gets a support and a number (its global id).
  std::map<bdd_node*, std::pair<const bdd_support*, long>> before;
  m.unique_table->for_each([&](bdd_node* x) {
    x->set_node_number(x->global_id);
    before[x] = {&x->Support(), x->global_id};
  });
  // Half of the functions go.
  for (std::size_t i = 0; i < functions.size(); i += 2) functions[i] = bdd();
  m.Bdd_gc();
  std::set<bdd_node*> freed;
  for (const auto& entry : before) freed.insert(entry.first);
  m.unique_table->for_each([&](bdd_node* x) {
    freed.erase(x);
    ASSERT_TRUE(before.count(x));
    EXPECT_EQ(&x->Support(), before[x].first);
    EXPECT_EQ(x->node_number(), before[x].second);
  });
  ASSERT_FALSE(freed.empty());
  // New nodes take the freed blocks first.
  const long first_new = m.next_global_id;
  std::vector<bdd> more = Random_functions(m, v, 60, 99);
  std::size_t reused = 0;
  m.unique_table->for_each([&](bdd_node* x) {
    if (x->global_id < first_new) return;
    reused += freed.count(x);
    EXPECT_EQ(x->node_number(), 0);
    EXPECT_EQ(x->Support().to_set(), Walked_support(x));
  });
  EXPECT_GT(reused, 0u);
}

// A node made outside a store (on the stack, as a check may do) keeps its
// manager, support and number all the same; one made without a manager has
// none.
TEST(BddNodeStore, NodesOutsideAStoreKeepTheirEntries) {
  bddpp_manager m;
  bdd a = m.New_var_last("a"), b = m.New_var_last("b");
  {
    bdd_node x(&m, m.next_global_id++, 0, 0, -1, b.node(), m.Bdd_node_one());
    ++b.node()->refs_number;
    ++m.Bdd_node_one()->refs_number;
    EXPECT_EQ(x.manager(), &m);
    EXPECT_EQ(x.Support().to_set(), (std::set<long>{0, 1}));
    EXPECT_EQ(x.node_number(), 0);
    x.set_node_number(41);
    EXPECT_EQ(x.node_number(), 41);
    EXPECT_TRUE(m.Bdd_is_correct(bdd(&m, 1, &x)));
    EXPECT_EQ(x.node_number(), 1);
    m.Map_suppress(&x);
  }
  bdd_node plain;
  EXPECT_EQ(plain.manager(), nullptr);
  EXPECT_TRUE(plain.Support().empty());
  plain.set_node_number(3);
  EXPECT_EQ(plain.node_number(), 3);
  EXPECT_EQ(m.Node_position(&plain), -3);
}

#if defined(__SANITIZE_ADDRESS__)
// Blocks without a node are poisoned: reading a collected node, or a node of
// a manager that went, is reported.
TEST(BddNodeStore, UseOfAFreedNodeIsReported) {
  bdd_node* collected = nullptr;
  bddpp_manager m;
  bdd a = m.New_var_last("a"), b = m.New_var_last("b");
  {
    bdd f = m.Bdd_and(a, b);
    collected = f.node();
  }
  m.Bdd_gc();
  EXPECT_DEATH(
      {
        volatile int id = collected->var_id;
        (void)id;
      },
      "use-after-poison");
  bdd_node* orphan = nullptr;
  {
    auto gone = std::make_unique<bddpp_manager>();
    bdd c = gone->New_var_last("c"), d = gone->New_var_last("d");
    orphan = gone->Bdd_or(c, d).node();
  }
  EXPECT_DEATH(
      {
        volatile int id = orphan->var_id;
        (void)id;
      },
      "heap-use-after-free");
}
#endif
