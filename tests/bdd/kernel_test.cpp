// Nodes, handles, the unique table, references, garbage collection, marks
// and numbering.
#include "bdd/bddpp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct KernelAb : ::testing::Test {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
};

}  // namespace

TEST(BddKernel, NewManagerAndFirstVariables) {
  bddpp_manager m;
  EXPECT_EQ(m.Bdd_total_size(), 2);
  EXPECT_EQ(m.Bdd_node_one()->global_id, 1);
  EXPECT_EQ(m.Bdd_node_one()->signature(), -1);
  EXPECT_EQ(m.Bdd_node_one()->refs_number, 1);
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  EXPECT_EQ(a.node()->global_id, 2);
  EXPECT_EQ(a.node()->signature(), 2097154);
  EXPECT_EQ(b.node()->global_id, 3);
  EXPECT_EQ(b.node()->signature(), 2199025352706LL);
  EXPECT_EQ(m.Bdd_total_size(), 4);
  EXPECT_EQ(m.Bdd_node_one()->refs_number, 1);  // variable nodes do not count
}

TEST_F(KernelAb, ConjunctionIsNodeFourAndNumbering) {
  bdd f = m.Bdd_and(a, b);
  ASSERT_EQ(f.node()->global_id, 4);
  EXPECT_EQ(f.node()->signature(), 6291458);
  EXPECT_EQ(f.link_type(), 1);
  EXPECT_EQ(f.node()->then_node, b.node());
  EXPECT_EQ(f.node()->else_node, m.Bdd_node_one());
  EXPECT_EQ(f.node()->else_link_type, -1);
  EXPECT_EQ(m.Bdd_size(f), 3);
  EXPECT_EQ(f.node()->node_number(), 0);
  EXPECT_EQ(b.node()->node_number(), 1);
  EXPECT_EQ(m.Bdd_node_one()->node_number(), 2);
  EXPECT_EQ(m.Bdd_size(a), 2);
  EXPECT_EQ(m.Bdd_size(m.Bdd_one()), 1);
  EXPECT_EQ(m.Bdd_size(m.Bdd_zero()), 1);
  EXPECT_TRUE(m.Bdd_is_correct(f));
}

TEST_F(KernelAb, HandlesCountReferences) {
  EXPECT_NE(m.Bdd_one(), m.Bdd_zero());
  EXPECT_EQ(m.Bdd_one().node(), m.Bdd_zero().node());
  bddpp_manager other;
  EXPECT_NE(m.Bdd_one(), other.Bdd_one());

  const int base = a.node()->refs_number;
  {
    bdd copy(a);
    EXPECT_EQ(copy, a);
    EXPECT_EQ(a.node()->refs_number, base + 1);
    copy = copy;
    copy = a;
    copy = m.Bdd_not(a);  // same node
    EXPECT_EQ(a.node()->refs_number, base + 1);
    copy = b;
    EXPECT_EQ(a.node()->refs_number, base);
    bdd moved(std::move(copy));
    EXPECT_EQ(copy, bdd());  // NOLINT(bugprone-use-after-move): the source is the null handle
    EXPECT_EQ(b.node()->refs_number, 2);
    moved = bdd(a);
    EXPECT_EQ(b.node()->refs_number, 1);
    EXPECT_EQ(a.node()->refs_number, base + 1);
  }
  EXPECT_EQ(a.node()->refs_number, base);
  bdd null_handle;
  EXPECT_EQ(null_handle.manager_ref(), nullptr);
  EXPECT_EQ(null_handle.link_type(), 0);
  EXPECT_EQ(null_handle.node(), nullptr);
}

TEST_F(KernelAb, CofactorsAndTopVariable) {
  EXPECT_EQ(m.Bdd_then(a), m.Bdd_one());
  EXPECT_EQ(m.Bdd_else(a), m.Bdd_zero());
  EXPECT_EQ(m.Bdd_then(m.Bdd_not(a)), m.Bdd_zero());
  EXPECT_EQ(m.Bdd_else(m.Bdd_not(a)), m.Bdd_one());
  EXPECT_EQ(m.Bdd_if(m.Bdd_and(a, b)), a);
  testing::internal::CaptureStderr();
  EXPECT_EQ(m.Bdd_if(m.Bdd_one()), m.Bdd_zero());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "\ncalling bddpp_manager::Bdd_if() with bdd index= -1 :out of range!\n");
}

TEST_F(KernelAb, CofactorOfAConstantEndsTheProcess) {
  EXPECT_EXIT(m.Bdd_then(m.Bdd_one()), ::testing::ExitedWithCode(1),
              "ERROR in Bdd_then\\(\\): calling with a tautologic function!");
  EXPECT_EXIT(m.Bdd_else(m.Bdd_zero()), ::testing::ExitedWithCode(1),
              "ERROR in Bdd_else\\(\\): calling with a tautologic function!");
}

TEST_F(KernelAb, FindOrCreate) {
  bdd_node* one = m.Bdd_node_one();
  int link = 1;
  EXPECT_EQ(m.Find_or_create_bdd_node(0, 1, -1, one, one, link), a.node());
  EXPECT_EQ(link, 1);
  link = 1;
  EXPECT_EQ(m.Find_or_create_bdd_node(1, -1, 1, one, one, link), b.node());
  EXPECT_EQ(link, -1);
  link = 1;
  EXPECT_EQ(m.Find_or_create_bdd_node(1, 1, 1, one, one, link), one);
  link = 1;
  EXPECT_EQ(m.Find_or_create_bdd_node(-1, 1, 1, one, one, link), one);
  EXPECT_EQ(m.Find_or_create_bdd_node(-2, 1, 1, one, one, link), nullptr);

  link = 1;
  bdd_node* x = m.Find_or_create_bdd_node(0, 1, -1, b.node(), one, link);
  link = 1;
  bdd_node* y = m.Find_or_create_bdd_node(0, 1, -1, b.node(), one, link);
  EXPECT_EQ(x, y);
  EXPECT_EQ(x->global_id, 4);
  EXPECT_EQ(m.Bdd_total_size(), 5);
  EXPECT_EQ(x->refs_number, 0);
  EXPECT_EQ(b.node()->refs_number, 2);  // the handle and node 4
}

TEST_F(KernelAb, FindOrCreateOrderViolationEndsTheProcess) {
  int link = 1;
  EXPECT_EXIT(m.Find_or_create_bdd_node(1, 1, -1, a.node(), m.Bdd_node_one(), link),
              ::testing::ExitedWithCode(1),
              "FATAL ERROR: Bad call of bddpp_manager::Find_or_create_bdd_node\\(\\):\n"
              "  index 1 is not less than  its then node index \\(0\\)");
  EXPECT_EXIT(m.Find_or_create_bdd_node(1, 1, -1, m.Bdd_node_one(), b.node(), link),
              ::testing::ExitedWithCode(1), "is not less than  its else node index \\(1\\)");
  EXPECT_EXIT(m.Find_or_create_bdd_node(2, 1, -1, a.node(), m.Bdd_node_one(), link),
              ::testing::ExitedWithCode(1), "index 2 is not a position of the manager");
}

TEST_F(KernelAb, GarbageCollection) {
  bdd c = m.New_var_last("c");
  {
    bdd f = m.Bdd_and(a, m.Bdd_and(b, c));  // b and c: node 5, then node 6
    ASSERT_EQ(f.node()->global_id, 6);
  }
  std::ostringstream before;
  m.Bdd_stats(before);
  EXPECT_NE(before.str().find("Map Nodes number: 5 --> useless: 1"), std::string::npos);
  m.Bdd_gc();
  EXPECT_EQ(m.unique_table->size(), 3u);  // node 6, then node 5 in a second sweep
  EXPECT_EQ(m.gc_calls, 1);
  EXPECT_EQ(m.Bdd_and(a, b).node()->global_id, 7);
  std::ostringstream after;
  m.Bdd_stats(after);
  EXPECT_NE(after.str().find("number of garbage collector calls: 1\n"), std::string::npos);
  // Variable nodes stay whatever their count.
  EXPECT_EQ(m.Bdd_var_by_name("c"), c);
}

TEST_F(KernelAb, ComputedTableForgetsCollectedNodes) {
  // a and b is remembered; once collected, it must be made again as a new node.
  { bdd f = m.Bdd_and(a, b); }
  m.Bdd_gc();
  bdd g = m.Bdd_and(a, b);
  EXPECT_EQ(g.node()->global_id, 5);
  EXPECT_TRUE(m.Bdd_is_correct(g));
  EXPECT_EQ(m.Bdd_then(g), b);
}

// A look-up hint names the node last found with an else child; once that
// node leaves the table (taken out, replaced or collected), the same tuple
// must give what the table gives, as it does without hints.
TEST_F(KernelAb, LookupHintsFollowTheTable) {
  m.set_lookup_hints(bddpp_manager::hint_mode::on);
  bdd c = m.New_var_last("c");
  const long va = a.node()->var_id;
  auto make = [&] {  // a ? c : not b, whose else child is b
    int link = 1;
    return m.Find_or_create_bdd_node(0, 1, -1, c.node(), b.node(), link);
  };
  bdd_node* x = make();
  EXPECT_EQ(make(), x);

  // Taken out: the next look-up makes a new node.
  bdd keep_x(&m, 1, x);
  m.Map_suppress(x);
  bdd_node* y = make();
  EXPECT_NE(y, x);
  EXPECT_EQ(y->global_id, x->global_id + 1);

  // Replaced: the look-up finds the node that took its place.
  bdd keep_y(&m, 1, y);
  bdd_node* z = new (&m) bdd_node(&m, m.next_global_id++, va, 0, -1, c.node(), b.node());
  ++c.node()->refs_number;  // as Find_or_create_bdd_node counts a new node's children
  ++b.node()->refs_number;
  EXPECT_EQ(make(), z);

  // Collected: its block goes back to the store (where sanitizer builds
  // catch any read of it), and the look-up makes the node again.
  const long z_id = z->global_id;
  m.Bdd_gc();
  bdd_node* w = make();
  EXPECT_EQ(w->global_id, z_id + 1);
  EXPECT_TRUE(m.Bdd_is_correct(bdd(&m, 1, w)));
}

TEST_F(KernelAb, CorrectnessCheck) {
  EXPECT_TRUE(m.Bdd_is_correct(m.Bdd_or(a, m.Bdd_not(b))));
  // A hand-made node whose then child is above it, taken out of the table
  // again before it goes.
  bdd_node bad(&m, m.next_global_id++, 1, 0, -1, a.node(), m.Bdd_node_one());
  ++a.node()->refs_number;
  ++m.Bdd_node_one()->refs_number;
  EXPECT_FALSE(bad.is_correct());
  EXPECT_FALSE(m.Bdd_is_correct(bdd(&m, 1, &bad)));
  m.Map_suppress(&bad);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(m.Bdd_is_correct(bdd()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Warning: call  bddpp_manager::Bdd_is_correct() with a null reference!\n");
}

TEST_F(KernelAb, MarksAndNumbering) {
  bdd f = m.Bdd_or(m.Bdd_and(a, b), m.Bdd_and(m.Bdd_not(a), m.Bdd_not(b)));
  m.Bdd_global_clear_marks();
  long n = m.Bdd_incremental_id(f.node(), 10);
  EXPECT_EQ(n, 13);  // f, b, constant
  EXPECT_EQ(f.node()->mark, 1);
  EXPECT_EQ(m.Bdd_incremental_id(f.node(), 20), 20);  // marked: nothing numbered
  m.Bdd_clear_marks(f);
  EXPECT_EQ(f.node()->mark, 0);
  EXPECT_EQ(b.node()->mark, 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(m.Bdd_incremental_id(nullptr, 7), 7);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Warning: call bddpp_manager::Bdd_incremental_id() with null reference!\n");

  std::vector<int> used(m.Bdd_total_size(), 0);
  m.Bdd_global_clear_marks();
  f.node()->Lustre_writing_node_used(used.data(), nullptr);
  EXPECT_EQ(used[1], 1);
  EXPECT_EQ(used[3], 1);
  EXPECT_EQ(used[f.node()->global_id], 1);
  EXPECT_EQ(used[2], 0);
}

TEST(BddKernel, SignatureAndDebugText) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  EXPECT_EQ(bdd_node_signature(-1, 1, nullptr, nullptr), -1);
  EXPECT_EQ(bdd_node_signature(-3, 1, nullptr, nullptr), -3);
  std::ostringstream text;
  text << a;
  EXPECT_NE(text.str().find(", link type =1, adr node= "), std::string::npos);
  EXPECT_NE(text.str().find(", node signature: 2097154"), std::string::npos);
  std::ostringstream null_text;
  null_text << bdd();
  EXPECT_EQ(null_text.str().substr(null_text.str().size() - 2), ", ");
  bdd_node plain;
  EXPECT_EQ(plain.var_id, -3);
  EXPECT_EQ(plain.signature(), -3);
  EXPECT_EQ(plain.global_id, 0);
  EXPECT_FALSE(plain.is_correct());
}

TEST(BddKernel, Placeholders) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  testing::internal::CaptureStderr();
  m.Bdd_var_reorder();
  EXPECT_EQ(m.Bdd_dup(a), a);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "bddpp_manager::Bdd_var_reorder(void) A FAIRE\n"
            "Warning: bddpp_manager::Bdd_dup() is became useless ...\n");
  EXPECT_EQ(m.Bdd_version(), "4.7");
  EXPECT_EQ(Bdd_version(), "4.7");
  EXPECT_EQ(m.Max_number_of_terms(), 1000000);
}

// Past 2^20 global ids the packed key of a node can equal the key of
// another node; look-ups must still find the node of the exact tuple.
TEST(BddKernel, UniqueTableStaysExactPastTwentyBitGlobalIds) {
  bddpp_manager m;
  bdd a = m.New_var_last("a"), b = m.New_var_last("b");
  bdd c = m.New_var_last("c"), d = m.New_var_last("d");
  bdd z = m.Bdd_and(b, c);  // var b, then c (global id 4), else constant
  m.next_global_id = (1L << 20) + 4;
  bdd w = m.Bdd_and(c, d);
  ASSERT_EQ(w.node()->global_id, (1L << 20) + 4);
  bdd y = m.Bdd_and(a, w);  // var a, then global id 2^20 + 4: same packed key as z
  EXPECT_EQ(y.node()->signature(), z.node()->signature());
  EXPECT_NE(y.node(), z.node());
  EXPECT_EQ(m.Bdd_if(y), a);
  EXPECT_EQ(m.Bdd_then(y), w);
  EXPECT_EQ(m.Bdd_and(a, w), y);
  EXPECT_EQ(m.Bdd_and(b, c), z);
  EXPECT_EQ(m.unique_table->size(), 7u);
  std::ostringstream stats;
  m.Bdd_stats(stats);  // both nodes listed
  EXPECT_NE(stats.str().find("Map Nodes number: 7"), std::string::npos);
}

// Nodes of a variable inserted above the others have larger keys than
// their children: destroying in key order would free children first.
TEST(BddKernel, DestructionNeverTouchesAFreedNode) {
  auto m = std::make_unique<bddpp_manager>();
  bdd a = m->New_var_last("a"), b = m->New_var_last("b");
  bdd c = m->New_var_before(0L, "c");
  bdd f = m->Bdd_or(m->Bdd_and(c, m->Bdd_and(a, b)), m->Bdd_and(m->Bdd_not(c), b));
  EXPECT_TRUE(m->Bdd_is_correct(f));
  f = bdd();
  a = b = c = bdd();
  m.reset();  // AddressSanitizer reports any use after free
}

// Collection empties slots in the middle of the table's probe runs: every
// node left must still be found on its tuple, and a conjunction of kept
// operands must find its kept result instead of making a second node.
TEST(BddKernel, UniqueTableFindsEveryNodeLeftByACollection) {
  bddpp_manager m;
  std::vector<bdd> v;
  for (int i = 0; i < 10; ++i) v.push_back(m.New_var_last("v" + std::to_string(i)));
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  struct kept_and {
    bdd f, g, r;
  };
  std::vector<kept_and> kept;
  for (int i = 0; i < 300; ++i) {
    bdd f = m.Bdd_zero(), g = m.Bdd_zero();
    for (int t = 0; t < 3; ++t) {
      bdd cube = m.Bdd_one(), other = m.Bdd_one();
      for (int k = 0; k < 4; ++k) {
        bdd x = v[next(1000) % 10], y = v[next(1000) % 10];
        cube = m.Bdd_and(cube, next(2) ? x : m.Bdd_not(x));
        other = m.Bdd_and(other, next(2) ? y : m.Bdd_not(y));
      }
      f = m.Bdd_or(f, cube);
      g = m.Bdd_or(g, other);
    }
    bdd r = m.Bdd_and(f, g);
    if (i % 4 == 0) kept.push_back({f, g, r});
  }
  const std::size_t before = m.unique_table->size();
  m.Bdd_gc();
  ASSERT_LT(m.unique_table->size(), before);
  std::size_t listed = 0;
  m.unique_table->for_each([&](bdd_node* x) {
    ++listed;
    EXPECT_EQ(m.unique_table->find(x->var_id, x->else_link_type, x->then_node, x->else_node), x);
  });
  EXPECT_EQ(listed, m.unique_table->size());
  const long next_id = m.next_global_id;
  for (const kept_and& k : kept) EXPECT_EQ(m.Bdd_and(k.f, k.g), k.r);
  EXPECT_EQ(m.next_global_id, next_id);
}

// A collection frees whole dead diagrams down to the nodes that kept
// functions still share, and leaves every surviving node counting exactly
// its surviving parents and handles; nodes made afterwards reuse the freed
// storage and still take fresh global ids.
TEST(BddKernel, CollectionKeepsTheCountsOfSharedNodes) {
  bddpp_manager m;
  std::vector<bdd> v;
  for (int i = 0; i < 12; ++i) v.push_back(m.New_var_last("v" + std::to_string(i)));
  std::uint32_t seed = 777;
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  auto random_function = [&] {
    bdd f = m.Bdd_zero();
    for (int c = 0; c < 6; ++c) {
      bdd cube = m.Bdd_one();
      for (int k = 0; k < 4; ++k) {
        const bdd& x = v[next(12)];
        cube = m.Bdd_and(cube, next(2) ? x : m.Bdd_not(x));
      }
      f = m.Bdd_or(f, cube);
    }
    return f;
  };
  std::vector<bdd> kept;
  for (int i = 0; i < 400; ++i) {
    bdd f = random_function();
    if (i % 10 == 0) kept.push_back(f);
  }
  const std::size_t before = m.unique_table->size();
  m.Bdd_gc();
  ASSERT_LT(m.unique_table->size(), before / 2);

  auto check_counts = [&] {
    std::map<const bdd_node*, int> expected;
    m.unique_table->for_each([&](bdd_node* x) { expected[x]; });
    m.unique_table->for_each([&](bdd_node* x) {
      for (const bdd_node* c : {x->then_node, x->else_node})
        if (expected.count(c)) ++expected[c];
    });
    for (const bdd& f : kept)
      if (expected.count(f.node())) ++expected[f.node()];
    for (const auto& [x, count] : expected) {
      if (m.variable_nodes[x->var_id] == x) continue;  // association entries count too
      EXPECT_EQ(x->refs_number, count) << "node " << x->global_id;
      EXPECT_EQ(m.unique_table->find(x->var_id, x->else_link_type, x->then_node, x->else_node), x);
    }
  };
  check_counts();

  const long first_new = m.next_global_id;
  for (int i = 0; i < 50; ++i) kept.push_back(random_function());
  std::set<long> ids;
  m.unique_table->for_each([&](bdd_node* x) {
    EXPECT_TRUE(ids.insert(x->global_id).second) << "global id " << x->global_id << " twice";
  });
  EXPECT_GT(m.next_global_id, first_new);
  check_counts();
  kept.resize(5);
  m.Bdd_gc();
  check_counts();
}

// Global ids are 32-bit numbers: the last one is given, then the manager
// stops with a message rather than give one twice.
TEST(BddKernel, ManagerStopsWhenGlobalIdsRunOut) {
  bddpp_manager m;
  bdd a = m.New_var_last("a"), b = m.New_var_last("b");
  m.next_global_id = INT32_MAX;
  bdd f = m.Bdd_and(a, b);
  EXPECT_EQ(f.node()->global_id, INT32_MAX);
  EXPECT_EQ(m.Bdd_and(b, a), f);  // found, not made
  EXPECT_EXIT(m.Bdd_and(a, m.Bdd_not(b)), ::testing::ExitedWithCode(1),
              "FATAL ERROR: bddpp_manager: no global id left for a new node");
  EXPECT_EXIT(m.New_var_last("c"), ::testing::ExitedWithCode(1), "no global id left");
}
