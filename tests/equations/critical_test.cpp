// Critical paths, dependency closures, the reading tree and right-member
// replacement.
#include "forest_fixture.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <vector>

namespace {

struct ChainTest : ForestTest {
  void SetUp() override {
    declare({"a", "x", "y"});
    eq("x", Not(v("a")));
    eq("y", Not(v("x")));
  }
};

TEST_F(ChainTest, CriticalPaths) {
  EXPECT_EQ(w.down_critical_path(1, 0, 0), 1);
  EXPECT_EQ(w.up_critical_path(2, 0, 1), 3);
  EXPECT_EQ(w.up_critical_path(1, 1, 1), 2);
  EXPECT_EQ(w.down_critical_path(2, 1, 0), 0);
  EXPECT_EQ(w.up_critical_path(0, 0, 4), 4);  // no equation at a
  at(1)->setW(5);
  at(2)->setW(2);
  EXPECT_EQ(w.up_critical_path(2, 0, 1), 8);
  EXPECT_EQ(w.down_critical_path(1, 0, 0), 2);
  EXPECT_EQ(w.down_critical_path(0, 0, 7), 14);
}

// Started deep enough, the upward walk reaches the bound even without a
// cycle and inlines what it stands on there.
TEST_F(ChainTest, UpwardWalkInlinesAtTheBound) {
  EXPECT_EQ(w.up_critical_path(2, 2, 1), 3);
  EXPECT_EQ(at(2)->expression, v("a"));
  EXPECT_EQ(at(2)->dependances, S({0}));
  EXPECT_TRUE(users(1).empty());
  EXPECT_NE(at(1), nullptr);  // the inlined equation stays, read by nothing
}

TEST_F(ChainTest, Closures) {
  std::set<long> none;
  EXPECT_EQ(w.up_dependances(2, 0, none), S({0, 1}));
  EXPECT_EQ(w.down_dependances(0, 0, none), S({1, 2}));
  std::set<long> seed{7};
  EXPECT_EQ(w.down_dependances(1, 0, seed), S({2, 7}));
}

// A chain as long as a large circuit's: the closures walk it to its end
// without one call per link.
TEST_F(ForestTest, ClosuresOfAHundredThousandLinks) {
  const long n = 100000;
  for (long k = 0; k < n; ++k) {
    const std::string name = "x" + std::to_string(k);
    vars[name] = w.New_var_last(name);
  }
  for (long k = 1; k < n; ++k)
    eq("x" + std::to_string(k), Not(v("x" + std::to_string(k - 1))));
  std::set<long> none;
  const std::set<long> up = w.up_dependances(n - 1, 0, none);
  EXPECT_EQ(up.size(), static_cast<std::size_t>(n - 1));
  EXPECT_EQ(*up.rbegin(), n - 2);
  const std::set<long> down = w.down_dependances(0, 0, none);
  EXPECT_EQ(down.size(), static_cast<std::size_t>(n - 1));
  EXPECT_EQ(*down.begin(), 1);
}

struct CycleTest : ForestTest {
  void SetUp() override {
    declare({"a", "b"});
    eq("a", Not(v("b")));
    eq("b", Not(v("a")));
  }
};

TEST_F(CycleTest, ClosuresStopWithoutWarning) {
  std::set<long> none;
  testing::internal::CaptureStderr();
  EXPECT_EQ(w.up_dependances(0, 0, none), S({0, 1}));
  EXPECT_EQ(w.down_dependances(0, 0, none), S({0, 1}));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(CycleTest, DownwardPathWarnsOnce) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(w.down_critical_path(0, 0, 0), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "WARNING in Bddexpressionwood::down_critical_path():\n"
            "   possible infinite recursion due to a signals cycle\n");
}

TEST_F(CycleTest, UpwardPathEndsOnSelfDependence) {
  EXPECT_EXIT(w.up_critical_path(0, 0, 1), testing::ExitedWithCode(1),
              "ERROR: detected self-dependance about variable : 1 !!!");
}

// A setter whose new right member closes a cycle warns and goes on: it
// never ends the process, and the forest is left consistent.
TEST(RightMemberCycle, SettersCutTheCycleWithAWarning) {
  for (int setter = 0; setter < 3; ++setter) {
    Bddexpressionwood w;
    bddpp_manager& m = *w.manager;
    bdd a = w.New_var_last("a"), b = w.New_var_last("b"), c = w.New_var_last("c");
    Bddexpression* ea = new Bddexpression("a", &w, a, m.Bdd_not(b), 0, 0);
    Bddexpression* eb = new Bddexpression("b", &w, b, c, 0, 0);
    testing::internal::CaptureStderr();
    if (setter == 0) eb->setBddExp(m.Bdd_not(a));
    if (setter == 1) eb->append_or_exp(m.Bdd_not(a));
    if (setter == 2) eb->append_and_exp(m.Bdd_not(a));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("WARNING in Bddexpressionwood::up_critical_path():\n"
                       "   possible infinite recursion due to a signals cycle\n"),
              std::string::npos)
        << setter;
    EXPECT_TRUE(eb->dependances.count(0)) << setter;
    EXPECT_EQ(w.users[0], S({1}));
    EXPECT_EQ(w.users[1], S({0}));
    EXPECT_EQ(ea->expression, m.Bdd_not(b));
  }
}

TEST_F(ChainTest, SettersKeepUsersInStep) {
  declare({"c"});
  testing::internal::CaptureStderr();
  at(2)->setBddExp(Or(v("a"), v("c")));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(users(1).empty());
  EXPECT_EQ(users(0), S({1, 2}));
  EXPECT_EQ(users(3), S({2}));
  at(2)->append_and_exp(zero());
  EXPECT_TRUE(at(2)->dependances.empty());
  EXPECT_EQ(users(0), S({1}));
  at(2)->append_or_exp(v("x"));
  EXPECT_EQ(at(2)->expression, v("x"));
  EXPECT_EQ(users(1), S({2}));

  Bddexpression free_equation;
  testing::internal::CaptureStderr();
  free_equation.setBddExp(one());
  free_equation.append_or_exp(one());
  free_equation.append_and_exp(one());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "In Bddexpression::setBddExp(): \n   no wood defined! Aborted  ...\n"
            "In Bddexpression::append_or_exp(): \n   no wood defined! Aborted  ...\n"
            "   no wood defined! Aborted  ...\n");

  // An equation of the forest without a left member: the manager reports
  // the position it cannot give, and no users set is touched.
  Bddexpression nameless(&w);
  testing::internal::CaptureStderr();
  nameless.setBddExp(v("a"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error in bddpp_manager::Bdd_if_index(): bad Bdd manager or bdd not initialized!\n");
  EXPECT_EQ(nameless.dependances, S({0}));
  EXPECT_EQ(users(0), S({1}));
}

TEST_F(ForestTest, ReadingTree) {
  declare({"a", "x1", "x2", "y"});
  eq("x1", Not(v("a")));
  eq("x2", v("a"));
  eq("y", And(v("x1"), v("x2")));
  std::ostringstream os;
  w.stat_early_dep(os, 3);
  EXPECT_EQ(os.str(),
            "y (3)\n"
            "   | x1 (1)\n"
            "      | a (0)\n"
            "   | x2 (2)\n"
            "      | a (0) -->\n");
}

TEST_F(ChainTest, UselessLocal) {
  w.useless_local(2);  // nobody reads y
  w.useless_local(0);  // no equation
  EXPECT_EQ(at(2)->expression, Not(v("x")));
  w.useless_local(1);
  EXPECT_EQ(at(2)->expression, v("a"));
  EXPECT_EQ(at(2)->dependances, S({0}));
  EXPECT_TRUE(users(1).empty());
  EXPECT_NE(at(1), nullptr);
}

}  // namespace

namespace {

// Forty levels of two equations, each reading both equations of the level
// below: 2^40 chains, so the paths must be measured once per position.
TEST_F(ForestTest, CriticalPathsOnAWideLadder) {
  const int levels = 40;
  declare({"i0", "i1"});
  std::string below_a = "i0", below_b = "i1";
  for (int k = 1; k <= levels; ++k) {
    const std::string a = "a" + std::to_string(k), b = "b" + std::to_string(k);
    declare({a.c_str(), b.c_str()});
    eq(a, And(v(below_a), v(below_b)));
    eq(b, Or(v(below_a), Not(v(below_b))));
    below_a = a;
    below_b = b;
  }
  at(5)->setW(10);  // b2
  const long top = 2 * levels;
  EXPECT_EQ(w.up_critical_path(top, 0, 1), 1 + levels + 9);
  EXPECT_EQ(w.down_critical_path(0, 0, 0), levels + 9);
  EXPECT_EQ(w.down_critical_path(top, 0, 0), 0);
}

}  // namespace

namespace {

// The critical paths as plain walks over the forest's fields, every chain
// followed (the downward one cut at the bound).
long walk_down(Bddexpressionwood& w, long p, long depth, long weight) {
  long best = 0;
  for (long r : w.users[static_cast<std::size_t>(p)]) {
    const Bddexpression* e = w.Exp_table()[r];
    if (e && depth < w.Nb_bdd_vars()) best = std::max(best, walk_down(w, r, depth + 1, e->W));
  }
  return weight + best;
}

long walk_up(Bddexpressionwood& w, long p, long weight) {
  const Bddexpression* e = w.Exp_table()[p];
  if (!e) return weight;
  long best = e->W;
  for (long d : e->dependances)
    if (w.Exp_table()[d]) best = std::max(best, walk_up(w, d, e->W));
  return weight + best;
}

// Random acyclic forests with weights of both signs, some positions free:
// the measured paths agree with the plain walks, also when the downward
// walk starts deep enough to be cut at the bound.
TEST(CriticalPaths, AgreeWithThePlainWalkOnAcyclicForests) {
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int round = 0; round < 100; ++round) {
    Bddexpressionwood w;
    bddpp_manager& m = *w.manager;
    const long n = 3 + next(9);
    std::vector<bdd> vars;
    for (long i = 0; i < n; ++i) vars.push_back(w.New_var_last("v" + std::to_string(i)));
    for (long i = 0; i < n; ++i) {
      if (next(4) == 0) continue;
      bdd f = m.Bdd_zero();
      for (long j = 0; j < i; ++j)
        if (next(3) == 0) f = m.Bdd_or(f, vars[static_cast<std::size_t>(j)]);
      Bddexpression* e = new Bddexpression("v", &w, vars[static_cast<std::size_t>(i)], f, 0, 0);
      e->setW(static_cast<long>(next(11)) - 3);
    }
    testing::internal::CaptureStderr();
    for (long p = 0; p < n; ++p) {
      for (long depth : {0L, 1L, n - 2}) {
        EXPECT_EQ(w.down_critical_path(p, depth, 2), walk_down(w, p, depth, 2))
            << "round " << round << " position " << p << " depth " << depth;
      }
      EXPECT_EQ(w.up_critical_path(p, 0, 1), walk_up(w, p, 1))
          << "round " << round << " position " << p;
    }
    testing::internal::GetCapturedStderr();
  }
}

}  // namespace
