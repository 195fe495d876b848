// The cube texts read off the nodes against the engine's own writers, on
// random cubes and on functions that are no cubes, under every strategy
// and operator set the trace and the listing use.
#include "automaton/cube_literals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

struct Writer {
  const char* or_op;
  const char* and_op;
  const char* not_prefix;
  int strategy;
};

// The listing (strategy 1), the trace (strategy 2) and the trace's debug
// text (strategy 0).
const Writer writers[] = {
    {" or ", " and ", "not ", 1},
    {"+", ".", "!", 2},
    {" + ", " . ", "!", 0},
};

class CubeText : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // Positions differ from creation numbers: some variables are put in
    // front of others made earlier.
    for (int i = 0; i < 10; ++i)
      vars.push_back(m.New_var_last("v" + std::to_string(i)));
    vars.push_back(m.New_var_before(0L, "first"));
    vars.push_back(m.New_var_after(3L, "middle_name"));
    vars.push_back(m.New_var_before(5L, "x"));
  }

  bdd random_cube(std::mt19937& random)
  {
    bdd cube = m.Bdd_one();
    std::vector<std::size_t> order(vars.size());
    for (std::size_t i = 0; i < order.size(); ++i)
      order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    const std::size_t literals = random() % (vars.size() + 1);
    for (std::size_t k = 0; k < literals; ++k) {
      const bdd v = vars[order[k]];
      cube = m.Bdd_and(cube, random() % 2 ? v : m.Bdd_not(v));
    }
    return cube;
  }

  bddpp_manager m;
  std::vector<bdd> vars;
};

TEST_F(CubeText, EveryCubeReadsAsTheEngineWritesIt)
{
  std::mt19937 random(1234);
  std::vector<bdd> functions{m.Bdd_one(), m.Bdd_zero()};
  for (int i = 0; i < 400; ++i)
    functions.push_back(random_cube(random));
  for (const bdd& f : functions) {
    for (const Writer& w : writers) {
      const std::string engine = m.Print_sop_to_String(w.or_op, w.and_op, w.not_prefix, "", f,
                                                       w.strategy);
      std::string text;
      ASSERT_TRUE(cube_product_text(f, w.and_op, w.not_prefix, "", text)) << engine;
      EXPECT_EQ(text, engine) << "strategy " << w.strategy;
    }
    // The literals are the cube's value array.
    if (m.Bdd_is_zero_tautologic(f))
      continue;
    std::vector<int> want(static_cast<std::size_t>(m.variables_number));
    m.Bdd_to_literals(f, want.data());
    std::vector<int> got(want.size(), 2);
    EXPECT_TRUE(for_each_cube_literal(
        f, [&](long p, bool positive) { got[static_cast<std::size_t>(p)] = positive; }));
    EXPECT_EQ(got, want);
    // The literal functions, top first, make the cube again.
    bdd again = m.Bdd_one();
    for (const bdd& literal : cube_literals(&m, f))
      again = m.Bdd_and(again, literal);
    EXPECT_EQ(again, f);
  }
}

TEST_F(CubeText, OtherFunctionsAreLeftToTheEngine)
{
  std::mt19937 random(99);
  int refused = 0;
  for (int i = 0; i < 300; ++i) {
    const bdd a = random_cube(random);
    const bdd b = random_cube(random);
    const bdd f = i % 3 == 0 ? m.Bdd_or(a, b) : i % 3 == 1 ? m.Bdd_xor(a, b) : m.Bdd_not(a);
    std::string text;
    const bool cube = cube_product_text(f, " and ", "not ", "", text);
    const std::string engine = m.Print_sop_to_String(" or ", " and ", "not ", "", f, 1);
    // A function is a cube exactly when its cover is one product.
    EXPECT_EQ(cube, engine.find(" or ") == std::string::npos) << engine;
    if (cube) {
      EXPECT_EQ(text, engine);
    }
    refused += cube ? 0 : 1;
  }
  EXPECT_GT(refused, 100);
  // Without a node there is nothing to read.
  std::string text;
  EXPECT_FALSE(cube_product_text(bdd(), " and ", "not ", "", text));
}

// The constant read off a walk along a value array is the engine's
// restriction by that array whenever the walk finds one, and the walk
// gives up (2) only at an open entry. Random functions of every shape, complemented or
// not, under arrays of every density, including entries other than 0, 1
// and 2 (which the restriction reads as 0).
TEST_F(CubeText, RestrictionWalkAgreesWithTheEngine)
{
  std::mt19937 random(4321);
  int walked = 0, left = 0;
  for (int i = 0; i < 600; ++i) {
    const bdd a = random_cube(random);
    const bdd b = random_cube(random);
    const bdd c = random_cube(random);
    const bdd g = i % 4 == 0   ? m.Bdd_or(a, b)
                  : i % 4 == 1 ? m.Bdd_xor(m.Bdd_or(a, c), b)
                  : i % 4 == 2 ? m.Bdd_not(m.Bdd_and(a, m.Bdd_or(b, c)))
                               : a;
    const bdd f = random() % 2 ? g : m.Bdd_not(g);
    std::vector<int> values(static_cast<std::size_t>(m.variables_number));
    const unsigned open = random() % 4;  // in quarters: 0 to 3 of 4 entries open
    for (int& v : values)
      v = random() % 4 < open ? 2 : random() % 5 == 0 ? 3 : static_cast<int>(random() % 2);
    int link = 1;
    bdd_node* node = m.Bdd_cube_reduce(f.link_type(), f.node(), values.data(), link);
    const bdd engine(&m, link, node);
    const int got = restricted_constant(&m, f, values.data());
    if (got == 2) {
      ++left;
      // Only an open entry stops the walk of a function of this manager.
      EXPECT_NE(std::count(values.begin(), values.end(), 2), 0) << "function " << i;
      continue;
    }
    ++walked;
    EXPECT_TRUE(m.Bdd_is_tautology(engine, got)) << "function " << i;
  }
  EXPECT_GT(walked, 100);
  EXPECT_GT(left, 100);
  // No node, or a node of another manager: left to the engine.
  bddpp_manager other;
  const bdd elsewhere = other.New_var_last("y");
  std::vector<int> values(static_cast<std::size_t>(m.variables_number), 1);
  EXPECT_EQ(restricted_constant(&m, bdd(), values.data()), 2);
  EXPECT_EQ(restricted_constant(&m, elsewhere, values.data()), 2);
  EXPECT_EQ(restricted_constant(&m, m.Bdd_zero(), values.data()), 0);
  EXPECT_EQ(restricted_constant(&m, m.Bdd_one(), values.data()), 1);
}

}  // namespace
