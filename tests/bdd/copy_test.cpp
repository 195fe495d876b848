// Copies of functions across managers and the copy of a manager's variables.
#include "bdd/bddpp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

std::string Stderr_of(const std::function<void()>& run) {
  ::testing::internal::CaptureStderr();
  run();
  return ::testing::internal::GetCapturedStderr();
}

// a, b, c with c inserted before a: positions c 0, a 1, b 2; ids a 0, b 1, c 2.
struct Copies : ::testing::Test {
  bddpp_manager src;
  bdd a = src.New_var_last("a");
  bdd b = src.New_var_last("b");
  bdd c = src.New_var_before(0L, "c");
  bdd f = src.Bdd_or(src.Bdd_and(c, src.Bdd_not(b)), src.Bdd_xor(a, b));
};

const char bad_call[] = "ERROR: Bad call of Bdd_isomorphe() !\n";

}  // namespace

TEST_F(Copies, ManagerCopyHasTheVariablesOnly) {
  for (int i = 0; i < 15; ++i) src.New_var_last("v" + std::to_string(i));  // 18 variables
  bddpp_manager dst(&src);
  EXPECT_EQ(dst.variables_number, 18);
  EXPECT_EQ(dst.capacity, src.capacity);
  EXPECT_EQ(dst.capacity, 32);
  EXPECT_EQ(dst.Bdd_total_size(), 20);  // the constant, then one node per variable
  EXPECT_EQ(dst.unique_table->size(), 18u);
  for (const char* name : {"a", "b", "c", "v0", "v14"}) {
    EXPECT_EQ(dst.Index_var_by_name(name), src.Index_var_by_name(name)) << name;
    EXPECT_EQ(dst.Id_var_by_name(name), src.Id_var_by_name(name)) << name;
  }
  for (long i = 0; i < 18; ++i) {
    EXPECT_EQ(dst.Name_var_by_index(i), src.Name_var_by_index(i));
    EXPECT_EQ(dst.Bdd_var_by_id(i).node()->global_id, i + 2);
  }
  EXPECT_EQ(dst.Index_var_by_name("c"), 0);
  EXPECT_EQ(dst.gc_calls, 0);
  // New variables go on from the copied ones.
  EXPECT_EQ(dst.New_var_before(1L, "d").node()->var_id, 18);
  EXPECT_EQ(dst.Index_var_by_name("a"), 2);
}

TEST_F(Copies, ByPositionAndBack) {
  bddpp_manager dst(&src);
  bdd g = Bdd_isomorphe(&dst, &src, f);
  bdd da = dst.Bdd_var_by_name("a"), db = dst.Bdd_var_by_name("b"),
      dc = dst.Bdd_var_by_name("c");
  EXPECT_EQ(g, dst.Bdd_or(dst.Bdd_and(dc, dst.Bdd_not(db)), dst.Bdd_xor(da, db)));
  EXPECT_EQ(Bdd_isomorphe(&src, &dst, g), f);
  EXPECT_EQ(Bdd_isomorphe(&dst, &src, src.Bdd_not(f)), dst.Bdd_not(g));
  EXPECT_EQ(Bdd_isomorphe(&dst, &src, src.Bdd_one()), dst.Bdd_one());
  EXPECT_EQ(Bdd_isomorphe(&dst, &src, src.Bdd_zero()), dst.Bdd_zero());
  EXPECT_EQ(Bdd_isomorphe(&dst, &src, f.node()), g.node());
  // Every node is made directly: no reference beyond the handles and parents.
  EXPECT_EQ(g.node()->refs_number, 1);
}

TEST_F(Copies, ThroughAMap) {
  bddpp_manager dst(&src);
  long identity[] = {0, 1, 2};
  EXPECT_EQ(Bdd_isomorphe(&dst, &src, f, identity), Bdd_isomorphe(&dst, &src, f));
  bdd_node* n = Bdd_isomorphe(&dst, &src, f.node(), identity);
  EXPECT_EQ(bdd(&dst, f.link_type(), n), Bdd_isomorphe(&dst, &src, f));

  // Source a (position 1) to destination position 2 (b), b to 1 (a).
  long swap[] = {0, 2, 1};
  bdd h = src.Bdd_and(a, src.Bdd_not(b));
  bdd da = dst.Bdd_var_by_name("a"), db = dst.Bdd_var_by_name("b");
  bdd expected = dst.Bdd_and(db, dst.Bdd_not(da));
  EXPECT_EQ(Bdd_isomorphe(&dst, &src, h, swap), expected);
  EXPECT_EQ(bdd(&dst, h.link_type(), Bdd_isomorphe(&dst, &src, h.node(), swap)), expected);
  bdd nh = src.Bdd_not(h);
  EXPECT_EQ(Bdd_isomorphe(&dst, &src, nh, swap), dst.Bdd_not(expected));
}

TEST(BddCopies, RebuiltNodesKeepOneReferencePerPath) {
  // a and b: the node of a has the constant as a child, so even with the
  // identity map it is rebuilt through the connectives and keeps one extra
  // reference; so does the variable node of b below it.
  bddpp_manager src;
  bdd a = src.New_var_last("a"), b = src.New_var_last("b"), c = src.New_var_last("c");
  bdd f = src.Bdd_and(a, b);
  bddpp_manager dst(&src);
  long identity[] = {0, 1, 2};
  bdd_node* r = Bdd_isomorphe(&dst, &src, f.node(), identity);
  EXPECT_EQ(r->global_id, 5);
  EXPECT_EQ(r->refs_number, 1);
  EXPECT_EQ(dst.Bdd_var_by_index(1).node()->refs_number, 1 + 1 + 1);  // handle, parent, extra
  // A shared node reached by two paths is rebuilt twice: two extra references.
  // g = a ? (b and c) : not (b and c); the node of b and c is the child of both sides.
  bdd bc = src.Bdd_and(b, c);
  bdd g = src.Bdd_or(src.Bdd_and(a, bc), src.Bdd_and(src.Bdd_not(a), src.Bdd_not(bc)));
  ASSERT_EQ(g.node()->then_node, bc.node());
  ASSERT_EQ(g.node()->else_node, bc.node());
  for (bool cache : {true, false}) {
    bddpp_manager d(&src);
    d.set_cache(cache);
    bdd_node* x = Bdd_isomorphe(&d, &src, g.node(), identity);
    ASSERT_EQ(x->then_node, x->else_node);
    // Direct construction for the top node (both children below it), two
    // rebuildings of b and c (its child is the constant).
    EXPECT_EQ(x->refs_number, 0) << cache;
    EXPECT_EQ(x->then_node->refs_number, 2 + 2) << cache;
  }
}

TEST(BddCopies, ByNameCreatesMissingVariablesInMeetingOrder) {
  bddpp_manager src;
  bdd a = src.New_var_last("a"), b = src.New_var_last("b"), c = src.New_var_last("c"),
      d = src.New_var_last("d");
  // Top a; then side b and d; else side c and d.
  bdd f = src.Bdd_or(src.Bdd_and(a, src.Bdd_and(b, d)),
                     src.Bdd_and(src.Bdd_not(a), src.Bdd_and(c, d)));
  bddpp_manager dst;
  dst.New_var_last("x");
  bdd dc = dst.New_var_last("c");  // present, at another position
  bdd g = Bdd_isomorphe_by_name(&dst, &src, f);
  EXPECT_EQ(dst.variables_number, 5);
  EXPECT_EQ(dst.Name_var_by_index(2), "a");
  EXPECT_EQ(dst.Name_var_by_index(3), "b");
  EXPECT_EQ(dst.Name_var_by_index(4), "d");
  EXPECT_EQ(dst.Index_var_by_name("c"), 1);
  bdd da = dst.Bdd_var_by_name("a"), db = dst.Bdd_var_by_name("b"),
      dd = dst.Bdd_var_by_name("d");
  EXPECT_EQ(g, dst.Bdd_or(dst.Bdd_and(da, dst.Bdd_and(db, dd)),
                          dst.Bdd_and(dst.Bdd_not(da), dst.Bdd_and(dc, dd))));
  EXPECT_EQ(Bdd_isomorphe_by_name(&dst, &src, src.Bdd_not(f)), dst.Bdd_not(g));
  EXPECT_EQ(Bdd_isomorphe_by_name(&dst, &src, src.Bdd_zero()), dst.Bdd_zero());
  // And back: every name is known in the source.
  EXPECT_EQ(Bdd_isomorphe_by_name(&src, &dst, g), f);
  EXPECT_EQ(src.variables_number, 4);
}

TEST_F(Copies, BadCallsGiveZero) {
  bddpp_manager dst(&src);
  long identity[] = {0, 1, 2};
  bdd null_handle;
  EXPECT_EQ(Stderr_of([&] {
              EXPECT_EQ(Bdd_isomorphe(&dst, &src, null_handle, identity), dst.Bdd_zero());
            }),
            bad_call);
  EXPECT_EQ(Stderr_of([&] {
              EXPECT_EQ(Bdd_isomorphe(&dst, nullptr, f, identity), dst.Bdd_zero());
            }),
            bad_call);
  // Map entries outside the destination's positions, or a destination
  // without the source's positions: refused as a whole.
  long too_far[] = {0, 1, 3};
  long negative[] = {0, -1, 2};
  bddpp_manager small;
  small.New_var_last("p");
  const long before = dst.Bdd_total_size();
  std::string err = Stderr_of([&] {
    EXPECT_EQ(Bdd_isomorphe(&dst, &src, f, too_far), dst.Bdd_zero());
    EXPECT_EQ(Bdd_isomorphe(&dst, &src, f, negative), dst.Bdd_zero());
    EXPECT_EQ(Bdd_isomorphe(&dst, &src, f.node(), too_far), nullptr);
    EXPECT_EQ(Bdd_isomorphe(&small, &src, f), small.Bdd_zero());
    EXPECT_EQ(Bdd_isomorphe(&small, &src, f.node()), nullptr);
    EXPECT_EQ(Bdd_isomorphe(&dst, &src, null_handle), dst.Bdd_zero());
    // No map at all.
    EXPECT_EQ(Bdd_isomorphe(&dst, &src, f, nullptr), dst.Bdd_zero());
    EXPECT_EQ(Bdd_isomorphe(&dst, &src, f.node(), nullptr), nullptr);
  });
  std::string eight;
  for (int i = 0; i < 8; ++i) eight += bad_call;
  EXPECT_EQ(err, eight);
  EXPECT_EQ(dst.Bdd_total_size(), before);
  EXPECT_EQ(small.Bdd_total_size(), 3);
  // A map that only needs the positions f depends on is fine.
  EXPECT_EQ(Bdd_isomorphe(&small, &src, src.Bdd_not(c)), small.Bdd_not(small.Bdd_var_by_index(0)));
}

TEST(BddCopies, ByNameIntoTheSourceItselfWhileItsArraysGrow) {
  // A renamed variable is unknown to the name map, so the copy creates it,
  // and the seventeenth variable reallocates the arrays the name came from.
  bddpp_manager m;
  for (int i = 0; i < 16; ++i) m.New_var_last("v" + std::to_string(i));
  m.Change_name_by_id(3, "w");
  bdd f = m.Bdd_and(m.Bdd_var_by_id(3), m.Bdd_not(m.Bdd_var_by_id(5)));
  bdd g = Bdd_isomorphe_by_name(&m, &m, f);
  EXPECT_EQ(m.variables_number, 17);
  EXPECT_EQ(m.Name_var_by_index(16), "w");
  EXPECT_EQ(g, m.Bdd_and(m.Bdd_var_by_index(16), m.Bdd_not(m.Bdd_var_by_id(5))));
}

TEST(BddCopies, ThenSideNodesAreMadeFirst) {
  // Global ids of the copies: the then side's new nodes come first.
  bddpp_manager src;
  bdd a = src.New_var_last("a"), b = src.New_var_last("b"), c = src.New_var_last("c");
  bdd f = src.Bdd_ite(a, src.Bdd_and(b, c), src.Bdd_or(b, c));
  auto id = [](const bdd& g) { return g.node()->global_id; };

  {  // By position, every node made directly: b and c, b or c, the top.
    bddpp_manager dst(&src);
    bdd g = Bdd_isomorphe(&dst, &src, f);
    bdd db = dst.Bdd_var_by_index(1), dc = dst.Bdd_var_by_index(2);
    EXPECT_EQ(id(dst.Bdd_and(db, dc)), 5);
    EXPECT_EQ(id(dst.Bdd_or(db, dc)), 6);
    EXPECT_EQ(id(g), 7);
    EXPECT_EQ(dst.Bdd_total_size(), 8);
  }
  long identity[] = {0, 1, 2};
  {  // Through the map, by cofactors: b and c, then not b and c, then b or c.
    bddpp_manager dst(&src);
    Bdd_isomorphe(&dst, &src, f, identity);
    bdd db = dst.Bdd_var_by_index(1), dc = dst.Bdd_var_by_index(2);
    EXPECT_EQ(id(dst.Bdd_and(db, dc)), 5);
    EXPECT_EQ(id(dst.Bdd_and(dst.Bdd_not(db), dc)), 6);
    EXPECT_EQ(id(dst.Bdd_or(db, dc)), 7);
  }
  {  // Node by node through the map: b and c (rebuilt, its child c is a
     // variable) before the else side's nodes.
    bddpp_manager dst(&src);
    Bdd_isomorphe(&dst, &src, f.node(), identity);
    bdd db = dst.Bdd_var_by_index(1), dc = dst.Bdd_var_by_index(2);
    EXPECT_EQ(id(dst.Bdd_and(db, dc)), 5);
    EXPECT_GT(id(dst.Bdd_or(db, dc)), 5);
  }
}

// A map that sends two source variables to one destination variable can
// make a node's two children the same function; the node-level copy must
// still give the reduced (canonical) node.
TEST(BddCopies, NonInjectiveMapGivesTheReducedNode) {
  bddpp_manager src;
  bdd a = src.New_var_last("a"), b = src.New_var_last("b"), c = src.New_var_last("c");
  bdd f = src.Bdd_ite(a, b, c);
  long merge[] = {0, 1, 1};
  for (bool cache : {true, false}) {
    bddpp_manager dst(&src);
    dst.set_cache(cache);
    bdd db = dst.Bdd_var_by_index(1);
    bdd g(&dst, f.link_type(), Bdd_isomorphe(&dst, &src, f.node(), merge));
    EXPECT_EQ(g, db) << cache;
    EXPECT_EQ(dst.Bdd_is_var(g), 1) << cache;
    EXPECT_EQ(g, Bdd_isomorphe(&dst, &src, f, merge)) << cache;
  }
}

TEST(BddCopies, NonInjectiveMapsAgreeWithTheHandleLevelCopy) {
  constexpr int n = 8;
  std::uint32_t seed = 2024;
  auto next = [&seed](std::uint32_t k) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % k;
  };
  bddpp_manager src;
  std::vector<bdd> v;
  for (int i = 0; i < n; ++i) v.push_back(src.New_var_last("v" + std::to_string(i)));
  auto random_function = [&] {
    bdd f = src.Bdd_zero();
    for (int k = 0; k < 5; ++k) {
      bdd cube = src.Bdd_one();
      for (int l = 0; l < 3; ++l) {
        const bdd& x = v[next(n)];
        cube = src.Bdd_and(cube, next(2) ? x : src.Bdd_not(x));
      }
      f = next(3) ? src.Bdd_or(f, cube) : src.Bdd_xor(f, cube);
    }
    return f;
  };
  for (int round = 0; round < 300; ++round) {
    // Into a destination of fewer variables than the source: at least two
    // source positions share a destination position.
    const int m = 2 + static_cast<int>(next(n - 2));
    std::vector<long> map(n);
    for (long& q : map) q = next(m);
    bddpp_manager dst;
    for (int i = 0; i < m; ++i) dst.New_var_last("w" + std::to_string(i));
    dst.set_cache(round % 2 == 0);
    bdd f = random_function();
    bdd by_handles = Bdd_isomorphe(&dst, &src, f, map.data());
    bdd_node* r = Bdd_isomorphe(&dst, &src, f.node(), map.data());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(bdd(&dst, f.link_type(), r), by_handles) << "round " << round;
  }
}
