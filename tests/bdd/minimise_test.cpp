// Sums of products by the four strategies, the ternary tree, prime and
// essential implicants, the fixed covers and the simplifications.
#include "bdd/bddpp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <list>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A cube as one character per position: "1", "0" or "-".
std::string Pattern(bddpp_manager& m, const bdd& cube) {
  if (m.Bdd_is_one_tautologic(cube)) return "1";
  if (m.Bdd_is_zero_tautologic(cube)) return "0";
  std::vector<int> v(static_cast<std::size_t>(m.variables_number));
  m.Bdd_to_literals(cube, v.data());
  std::string s;
  for (int x : v) s += x == 1 ? '1' : x == 0 ? '0' : '-';
  return s;
}

std::string Patterns(bddpp_manager& m, const std::list<bdd>& cubes) {
  std::string s;
  for (const bdd& c : cubes) s += (s.empty() ? "" : " ") + Pattern(m, c);
  return s;
}

std::string Sop(bddpp_manager& m, const bdd& f, int strategy) {
  std::list<bdd> cubes;
  m.Bdd_sop(f, cubes, strategy);
  return Patterns(m, cubes);
}

bdd Disjunction(bddpp_manager& m, const std::list<bdd>& cubes) {
  bdd r = m.Bdd_zero();
  for (const bdd& c : cubes) r = m.Bdd_or(r, c);
  return r;
}

struct Minimise4 : ::testing::Test {
  bddpp_manager m;
  bdd x0 = m.New_var_last("x0");
  bdd x1 = m.New_var_last("x1");
  bdd x2 = m.New_var_last("x2");
  bdd x3 = m.New_var_last("x3");
  bdd Not(const bdd& f) { return m.Bdd_not(f); }
};

// The function of a 32-bit truth table over five new variables v0 to v4.
bdd Five_variable_function(bddpp_manager& m, std::uint32_t truth) {
  std::vector<bdd> v;
  for (int i = 0; i < 5; ++i) v.push_back(m.New_var_last("v" + std::to_string(i)));
  return m.Bdd_function_by_id(truth, 5, v.data());
}

// Every node the manager holds, by global id: "id:var,then,else" with the
// else id negative under a complemented edge. Two managers that made the
// same nodes in the same order agree.
std::vector<std::string> Node_fingerprint(bddpp_manager& m) {
  std::vector<const bdd_node*> nodes;
  m.unique_table->for_each([&](const bdd_node* x) { nodes.push_back(x); });
  std::sort(nodes.begin(), nodes.end(),
            [](const bdd_node* x, const bdd_node* y) { return x->global_id < y->global_id; });
  std::vector<std::string> s;
  for (const bdd_node* x : nodes)
    s.push_back(std::to_string(x->global_id) + ":" + std::to_string(x->var_id) + "," +
                std::to_string(x->then_node->global_id) + "," +
                std::to_string(x->else_link_type * x->else_node->global_id));
  return s;
}

// The first node where two managers differ, or "" when they made the same.
std::string First_node_difference(bddpp_manager& a, bddpp_manager& b) {
  const std::vector<std::string> x = Node_fingerprint(a), y = Node_fingerprint(b);
  for (std::size_t i = 0; i < x.size() || i < y.size(); ++i) {
    const std::string u = i < x.size() ? x[i] : "none", v = i < y.size() ? y[i] : "none";
    if (u != v) return u + " / " + v;
  }
  return "";
}

// Deterministic pseudo-random 32-bit numbers.
struct Lcg {
  std::uint32_t s;
  std::uint32_t operator()() { return s = s * 1664525u + 1013904223u; }
};

// The algorithms written plainly, each connective and test made in full, as
// references for the node-creation order of the engine's faster roads.
std::list<bdd> Plain_sop_1(bddpp_manager& m, const bdd& f) {
  std::list<bdd> paths;
  m.Bdd_sop_0(f, paths);
  std::vector<bdd> w;
  std::vector<int> present(static_cast<std::size_t>(m.variables_number));
  for (const bdd& c : paths) {
    bdd d = c;
    m.Present_variables(c, present.data());
    for (long i = 0; i < m.variables_number; ++i) {
      if (!present[static_cast<std::size_t>(i)]) continue;
      bdd t = m.Bdd_exist(d, m.Bdd_var_by_index(i));
      if (m.Bdd_is_one_tautologic(m.Bdd_reduce(f, t))) d = t;
    }
    w.push_back(d);
  }
  for (std::size_t k = 0; k < w.size(); ++k) {
    bdd s = m.Bdd_zero();
    for (std::size_t j = 0; j < w.size(); ++j)
      if (j != k) s = m.Bdd_or(s, w[j]);
    if (m.Bdd_equiv(s, f)) w[k] = m.Bdd_zero();
  }
  std::list<bdd> out;
  for (const bdd& c : w)
    if (!m.Bdd_is_zero_tautologic(c)) out.push_back(c);
  return out;
}

void Plain_implicants(bddpp_manager& m, const Tdd* t, const bdd& p, std::list<bdd>& found) {
  if (m.Bdd_is_zero_tautologic(t->top)) return;
  if (m.Bdd_is_one_tautologic(t->top)) {
    for (bdd& c : found)
      if (m.Bdd_imply(c, p)) {
        c = p;
        return;
      }
    found.push_back(p);
    return;
  }
  Plain_implicants(m, t->then_child, m.Bdd_and(p, t->top), found);
  Plain_implicants(m, t->else_child, m.Bdd_and(p, m.Bdd_not(t->top)), found);
  Plain_implicants(m, t->dont_care_child, p, found);
}

std::vector<bdd> Plain_primes(bddpp_manager& m, const bdd& f) {
  if (m.Bdd_is_tautology(f)) return {f};
  Tdd tree(&m, f);
  std::list<bdd> found;
  Plain_implicants(m, &tree, m.Bdd_one(), found);
  std::vector<bdd> w(found.begin(), found.end());
  for (std::size_t k = 0; k < w.size(); ++k)
    for (std::size_t j = k + 1; j < w.size(); ++j)
      if (m.Bdd_imply(w[j], w[k])) w[j] = m.Bdd_zero();
  std::vector<bdd> primes;
  for (const bdd& c : w)
    if (!m.Bdd_is_zero_tautologic(c)) primes.push_back(c);
  return primes;
}

std::list<bdd> Plain_sop_2(bddpp_manager& m, const bdd& f) {
  const std::vector<bdd> primes = Plain_primes(m, f);
  std::list<bdd> essential, others;
  for (std::size_t k = 0; k < primes.size(); ++k) {
    bdd s = m.Bdd_zero();
    for (std::size_t j = 0; j < primes.size(); ++j)
      if (j != k) s = m.Bdd_or(s, primes[j]);
    (m.Bdd_equiv(s, f) ? others : essential).push_back(primes[k]);
  }
  std::list<bdd> cubes;
  bdd cover = m.Bdd_zero();
  for (const bdd& e : essential) {
    cubes.push_back(e);
    cover = m.Bdd_or(cover, e);
  }
  bool stalled = false;
  while (!stalled && !m.Bdd_equiv(cover, f)) {
    stalled = true;
    for (const bdd& p : others)
      if (m.Bdds_excl(p, cover)) {
        cubes.push_back(p);
        cover = m.Bdd_or(cover, p);
        stalled = false;
        break;
      }
  }
  if (stalled)
    for (const bdd& p : others) {
      if (m.Bdd_equiv(cover, f)) break;
      bdd wider = m.Bdd_or(cover, p);
      if (!m.Bdd_equiv(wider, cover)) {
        cubes.push_back(p);
        cover = wider;
      }
    }
  std::list<bdd> first = Plain_sop_1(m, f);
  return first.size() < cubes.size() ? first : cubes;
}

}  // namespace

TEST_F(Minimise4, ConstantsUnderEveryStrategy) {
  for (int s : {0, 1, 2, 3, 7, -1}) {
    SCOPED_TRACE(s);
    EXPECT_EQ(Sop(m, m.Bdd_one(), s), "1");
    EXPECT_EQ(Sop(m, m.Bdd_zero(), s), s == 1 ? "0" : "");
  }
}

TEST_F(Minimise4, SmallCoversByStrategy) {
  bdd x = m.Bdd_xor(x0, x1);
  bdd o = m.Bdd_or(x0, x1);
  bdd f = m.Bdd_or(m.Bdd_and(x0, Not(x1)), x2);  // (x0 and not x1) or x2
  struct {
    bdd f;
    int strategy;
    const char* cover;
  } cases[] = {
      {x, 0, "10-- 01--"},       {o, 0, "1--- 01--"},     {o, 1, "1--- -1--"},
      {o, 2, "1--- -1--"},       {o, 7, "1--- 01--"},     {o, -1, "1--- 01--"},
      {f, 0, "111- 10-- 0-1-"},  {f, 1, "10-- --1-"},     {f, 2, "--1- 10--"},
      {f, 3, "--1- 10--"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.strategy) + " " + c.cover);
    EXPECT_EQ(Sop(m, c.f, c.strategy), c.cover);
  }
}

TEST_F(Minimise4, PrimeAndEssentialImplicants) {
  std::list<bdd> primes, essential, others;
  m.Bdd_prime_implicants(m.Bdd_or(x0, x1), primes);
  EXPECT_EQ(Patterns(m, primes), "1--- -1--");
  m.Bdd_essential_implicants(m.Bdd_or(x0, x1), essential, others);
  EXPECT_EQ(Patterns(m, essential), "1--- -1--");
  EXPECT_TRUE(others.empty());

  m.Bdd_prime_implicants(m.Bdd_zero(), primes);
  EXPECT_EQ(Patterns(m, primes), "0");
  m.Bdd_essential_implicants(m.Bdd_zero(), essential, others);
  EXPECT_TRUE(essential.empty());
  EXPECT_EQ(Patterns(m, others), "0");

  // x0 x1 + not x0 x2 + x1 x2: the consensus x1 x2 is prime but not essential.
  bdd f = m.Bdd_or(m.Bdd_and(x0, x1), m.Bdd_and(Not(x0), x2));
  m.Bdd_essential_implicants(f, essential, others);
  EXPECT_EQ(Patterns(m, essential), "11-- 0-1-");
  EXPECT_EQ(Patterns(m, others), "-11-");
}

TEST(BddTdd, TreeOfAConjunctionPrintsElevenLines) {
  bddpp_manager m;
  bdd a = m.New_var_last("a"), b = m.New_var_last("b");
  Tdd t(&m, m.Bdd_and(a, b));
  std::ostringstream out;
  t.Print_bdd_structure(out);
  EXPECT_EQ(out.str(),
            "if a\n  if b\n    1\n  else if !b\n    0\n  dont care b\n    0\n"
            "else if !a\n  0\ndont care a\n  0\n");
  std::list<bdd> primes;
  t.Bdd_prime_implicants(primes);
  ASSERT_EQ(primes.size(), 1u);
  EXPECT_EQ(primes.front(), m.Bdd_and(a, b));
}

TEST(BddTdd, WithoutManagerIsEmpty) {
  testing::internal::CaptureStderr();
  Tdd t(nullptr, bdd());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "in Tdd::Tdd() : error: bdd manager not yet created !\n");
  EXPECT_EQ(t.then_child, nullptr);
  std::list<bdd> primes;
  t.Bdd_prime_implicants(primes);
  EXPECT_TRUE(primes.empty());
}

// The manager draws primes from a tree whose equal subtrees are built once;
// the nodes it makes, and their order, are those of the plain tree.
TEST(BddTdd, SharedTreeMakesTheNodesOfThePlainTree) {
  Lcg rnd{7};
  for (int round = 0; round < 6; ++round) {
    const std::uint32_t truth = rnd();
    bddpp_manager plain, shared;
    bdd fp = Five_variable_function(plain, truth);
    bdd fs = Five_variable_function(shared, truth);
    std::list<bdd> pp, ps;
    {
      Tdd t(&plain, fp);
      t.Bdd_prime_implicants(pp);
    }
    shared.Bdd_prime_implicants(fs, ps);
    EXPECT_EQ(Patterns(plain, pp), Patterns(shared, ps));
    EXPECT_EQ(plain.Bdd_total_size(), shared.Bdd_total_size());
    EXPECT_EQ(First_node_difference(plain, shared), "");
  }
}

// Strategies 1 and 2 written plainly, every connective and test made in
// full: the engine's carried disjunctions, shared tree and skipped tests
// must make the same nodes in the same order, and the same cover.
TEST(BddMinimise, StrategiesMakeTheNodesOfThePlainOnes) {
  for (int strategy : {1, 2}) {
    Lcg rnd{31u * static_cast<std::uint32_t>(strategy)};
    for (int round = 0; round < 8; ++round) {
      SCOPED_TRACE(std::to_string(strategy) + " " + std::to_string(round));
      // Strategy 2 takes denser functions: more primes, more completions.
      const std::uint32_t truth = strategy == 1 ? rnd() : rnd() | rnd();
      bddpp_manager plain, engine;
      bdd fp = Five_variable_function(plain, truth);
      bdd fe = Five_variable_function(engine, truth);
      std::list<bdd> ce;
      engine.Bdd_sop(fe, ce, strategy);
      const std::list<bdd> cp = strategy == 1 ? Plain_sop_1(plain, fp) : Plain_sop_2(plain, fp);
      EXPECT_EQ(Patterns(plain, cp), Patterns(engine, ce));
      EXPECT_EQ(plain.Bdd_total_size(), engine.Bdd_total_size());
      EXPECT_EQ(First_node_difference(plain, engine), "");
    }
  }
}

TEST_F(Minimise4, EveryStrategyCoversTheFunction) {
  Lcg rnd{2024};
  bdd v[4] = {x0, x1, x2, x3};
  for (int round = 0; round < 12; ++round) {
    bdd f = m.Bdd_function_by_id(rnd() & 0xFFFF, 4, v);
    std::list<bdd> c1, c2;
    m.Bdd_sop(f, c1, 1);
    m.Bdd_sop(f, c2, 2);
    for (int s : {0, 1, 2, 3}) {
      std::list<bdd> c;
      m.Bdd_sop(f, c, s);
      EXPECT_EQ(Disjunction(m, c), f) << "strategy " << s;
      for (const bdd& cube : c) EXPECT_TRUE(m.Bdd_is_cube(cube));
    }
    EXPECT_LE(c2.size(), c1.size());
  }
}

// The 34 hand-made covers, each found from its function's truth table.
TEST_F(Minimise4, FixedCoversOfTheFourFirstVariables) {
  const struct {
    unsigned truth;
    const char* cover;
  } rows[] = {
      {0xF7BC, "-01- -0-1 1-1- 0--1 -100"},     {0xBFD2, "100- --01 111- 0-10 -0-1"},
      {0xDFF2, "-11- 10-0 --01 0-1-"},          {0xF77E, "--11 -100 10-- 0-1- 0--1"},
      {0xFD7A, "0-1- 0--1 -01- -1-1 1-00"},     {0xDFB6, "010- 10-0 001- -1-1 --01 111-"},
      {0xBDF6, "10-0 11-1 010- 00-1 1-1- --10"}, {0x7EFC, "-1-0 -01- 1-01 01--"},
      {0xBCF6, "-01- 1-1- 10-0 01-0 -101"},     {0xB7BE, "1-1- -01- 010- 1--0 -0-1"},
      {0xD7F6, "-11- 01-- 0-1- 10-0 -001"},     {0xF7EE, "0--1 -1-0 1-1- 10--"},
      {0x9BFA, "11-- 1-0- --10 00-1"},          {0xF96E, "--11 01-0 00-1 10-0 110-"},
      {0xF7BE, "-01- -0-1 010- --11 1--0"},     {0xBFF6, "--01 -01- 1-1- 10-- 01-0"},
      {0xDFFE, "-1-- 1--0 --01 0-1-"},          {0xBFDE, "001- -1-0 1--1 --01 1-0-"},
      {0xBCDE, "001- -1-0 -10- 1-00 1-11"},     {0x3FFE, "10-- -0-1 --10 -10-"},
      {0xF7AE, "0--1 -100 10-- 1-1-"},          {0xDFBE, "--01 001- -10- -1-1 1--0"},
      {0xC77E, "01-- -001 -010 1-00 -111"},     {0xDFE6, "0--1 --01 01-- -11- 10-0"},
      {0xE57E, "01-- 1-00 1-11 0-01 -010"},     {0xBEDE, "1-0- -10- 001- 1--1 -1-0"},
      {0x9F76, "11-1 10-0 01-0 001- --01"},     {0x57DE, "-1-0 0-1- 100- 0--1"},
      {0xDBF6, "01-0 11-1 00-1 -11- 100- --10"}, {0xDF36, "-1-1 010- 10-0 001- --01"},
      {0x9F7E, "11-1 10-0 00-1 0-10 1-0- -10-"}, {0xDEBC, "1-01 -10- 1-10 001- -1-1"},
      {0xDFFA, "0--1 --10 1-0- 11--"},          {0xBD6E, "00-1 01-0 -10- 1-11 10-0"},
  };
  bdd v[4] = {x0, x1, x2, x3};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.cover);
    EXPECT_EQ(Sop(m, m.Bdd_function_by_id(row.truth, 4, v), 3), row.cover);
  }
  // The same function one position lower is not in the table: strategy 2.
  bdd y4 = m.New_var_last("y4");
  bdd w[4] = {x1, x2, x3, y4};
  bdd shifted = m.Bdd_function_by_id(0xF7BC, 4, w);
  EXPECT_EQ(Sop(m, shifted, 3), Sop(m, shifted, 2));
}

// A cover already computed is not handed out once the variables changed: the
// fixed covers are those of whatever variables sit at positions 0 to 3.
TEST_F(Minimise4, FixedCoverFollowsAVariableInsertedOnTop) {
  bdd v[4] = {x0, x1, x2, x3};
  bdd f = m.Bdd_function_by_id(0xF7BC, 4, v);
  EXPECT_EQ(Sop(m, f, 3), "-01- -0-1 1-1- 0--1 -100");
  m.New_var_before(0, "top");
  EXPECT_EQ(Sop(m, f, 3), Sop(m, f, 2));
  EXPECT_NE(Sop(m, f, 3), "--01- --0-1 -1-1- -0--1 --100");
}

// A caller may choose strategy 3 in any manager; below four variables it
// is served by strategy 2 instead of ending the process.
TEST(BddMinimise, FixedCoverStrategyInASmallManager) {
  bddpp_manager m;
  bdd a = m.New_var_last("a"), b = m.New_var_last("b");
  bdd f = m.Bdd_or(m.Bdd_and(a, b), m.Bdd_and(m.Bdd_not(a), m.Bdd_not(b)));
  testing::internal::CaptureStderr();
  EXPECT_EQ(Sop(m, f, 3), Sop(m, f, 2));
  EXPECT_EQ(Sop(m, m.Bdd_zero(), 3), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(Minimise4, ObsoleteArrayFormStaysInsideTheArray) {
  bdd f = m.Bdd_xor(x0, x1);  // two cubes
  bdd room[3];
  testing::internal::CaptureStderr();
  EXPECT_EQ(m.Bdd_sop(f, room, 3, 0), 2);
  EXPECT_EQ(m.Bdd_sop(f, room, 1, 0), 1);
  EXPECT_EQ(m.Bdd_sop(f, nullptr, 5, 0), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("warning: calling obsolete version of bddpp_manager::Bdd_sop() ...\n"), 0u);
  EXPECT_NE(err.find("room for 1 of 2 cubes only"), std::string::npos);
  EXPECT_EQ(Pattern(m, room[0]), "10--");
  EXPECT_EQ(Pattern(m, room[1]), "01--");
  EXPECT_EQ(room[2], bdd());
}

TEST_F(Minimise4, FunctionOfAnotherManagerEndsTheProcess) {
  bddpp_manager other;
  bdd y = other.New_var_last("y");
  std::list<bdd> cubes;
  EXPECT_EXIT(m.Bdd_sop(y, cubes, 1), testing::ExitedWithCode(1),
              "ERROR in bddpp_manager::Bdd_sop\\(\\):\n   bdd : adr manager= .*, is not "
              "allocated or associated with a bad BDD manager...");
}

TEST_F(Minimise4, Simplifications) {
  EXPECT_EQ(m.Bdd_simplify(m.Bdd_and(x0, x1), Not(x0)), x0);
  for (const bdd& k : {m.Bdd_one(), m.Bdd_zero()}) {
    EXPECT_EQ(m.Bdd_simplify(k, x0), k);
    EXPECT_EQ(m.Bdd_simplify2(k, x0), k);
    EXPECT_EQ(m.Bdd_simplify3(k, x0), k);
  }
  // Each prime of x0 x1 + x2 x3 widens alone against not x0 and not x2.
  bdd f = m.Bdd_or(m.Bdd_and(x0, x1), m.Bdd_and(x2, x3));
  bdd g = m.Bdd_and(Not(x0), Not(x2));
  EXPECT_EQ(m.Bdd_simplify3(f, g), m.Bdd_or(x0, x2));
  bdd s = m.Bdd_simplify(f, g);
  EXPECT_TRUE(m.Bdd_imply(f, s));
  EXPECT_TRUE(m.Bdds_excl(s, g));
  // No variable of f was inserted above the others: nothing to try.
  EXPECT_EQ(m.Bdd_simplify2(f, g), f);
}

// The primes are all widened first; their disjunction is made afterwards.
TEST(BddMinimise, Simplify3WidensEveryPrimeBeforeJoiningThem) {
  auto plain_simplify3 = [](bddpp_manager& m, const bdd& f, const bdd& g) {
    std::list<bdd> primes;
    m.Bdd_prime_implicants(f, primes);
    std::vector<bdd> widened;
    for (const bdd& p : primes) {
      bdd r = p;
      for (long id : m.set_of_id_depend_on(p)) {
        bdd t = m.Bdd_exist(r, m.Bdd_var_by_id(id));
        if (m.Bdds_excl(t, g)) r = t;
      }
      widened.push_back(r);
    }
    bdd r = m.Bdd_zero();
    for (const bdd& w : widened) r = m.Bdd_or(r, w);
    return r;
  };
  Lcg rnd{5};
  for (int round = 0; round < 8; ++round) {
    const std::uint32_t on = rnd(), off = rnd() & ~on;
    bddpp_manager plain, engine;
    bdd fp = Five_variable_function(plain, on);
    bdd gp = Five_variable_function(plain, off);  // over v0..v4 again
    bdd fe = Five_variable_function(engine, on);
    bdd ge = Five_variable_function(engine, off);
    bdd rp = plain_simplify3(plain, fp, gp);
    bdd re = engine.Bdd_simplify3(fe, ge);
    EXPECT_EQ(rp.node()->global_id, re.node()->global_id);
    EXPECT_EQ(First_node_difference(plain, engine), "");
    EXPECT_TRUE(engine.Bdd_imply(fe, re));
    EXPECT_TRUE(engine.Bdds_excl(re, ge));
  }
}

// Cube lists already computed are handed out again only while a fresh
// computation would make no node: the ids and texts match a manager that
// keeps no results, also across a garbage collection.
TEST(BddMinimise, KeptCoversChangeNoIdNorText) {
  auto run = [](bool keep) {
    bddpp_manager m;
    m.set_cache(keep);
    std::vector<bdd> v;
    for (int i = 0; i < 6; ++i) v.push_back(m.New_var_last("v" + std::to_string(i)));
    Lcg rnd{99};
    std::vector<bdd> fs;
    for (int k = 0; k < 4; ++k) fs.push_back(m.Bdd_function_by_id(rnd(), 5, v.data()));
    std::ostringstream log;
    // The functions stay held; the collection frees what their covers made
    // on the way, which a new computation makes again under new ids.
    for (int round = 0; round < 3; ++round) {
      for (const bdd& f : fs)
        for (int pass = 0; pass < 2; ++pass)
          for (int s : {2, 1, 3, 0})
            log << m.Print_sop_to_String(" + ", ".", "!", "", f, s) << " @"
                << m.Bdd_total_size() << "\n";
      m.Bdd_gc();
    }
    return log.str();
  };
  EXPECT_EQ(run(true), run(false));
}
