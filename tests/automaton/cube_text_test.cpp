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

// The writer that keeps names in slots writes a cube's text as the engine
// does, and the text of a cube and one more literal, made from the cube's
// text, is the text of the conjunction wherever the literal falls (first,
// between, last, into the constant 1). A name longer than a slot is
// copied whole.
TEST_F(CubeText, TheSlotWriterWritesAsTheEngine)
{
  vars.push_back(m.New_var_before(2L, "a_name_longer_than_sixteen_bytes"));
  std::mt19937 random(99);
  int checked = 0;
  std::vector<cube_level> levels;
  for (const Writer& w : writers) {
    const cube_writer writer(&m, w.and_op, w.not_prefix, "]");
    for (int i = 0; i < 150; ++i) {
      const bdd cube = i == 0 ? m.Bdd_one() : random_cube(random);
      std::string cube_text, written = "kept:";
      ASSERT_TRUE(cube_product_text(cube, w.and_op, w.not_prefix, "]", cube_text));
      ASSERT_TRUE(read_cube_levels(cube, levels));
      writer.append(levels, written);
      EXPECT_EQ(written, "kept:" + cube_text);
      for (long p = 0; p < m.variables_number; ++p)
        for (bool positive : {true, false}) {
          const bdd v = m.Bdd_var_by_index(p);
          const bdd both = m.Bdd_and(cube, positive ? v : m.Bdd_not(v));
          std::string text = "kept:";
          const bool made = writer.append_with_literal(levels, cube_text, p, positive, text);
          // A literal the cube already has, or its complement, is refused.
          if (m.Bdd_is_zero_tautologic(both) || both == cube) {
            EXPECT_FALSE(made);
            EXPECT_EQ(text, "kept:");
            continue;
          }
          ASSERT_TRUE(made);
          std::string want;
          ASSERT_TRUE(cube_product_text(both, w.and_op, w.not_prefix, "]", want));
          EXPECT_EQ(text, "kept:" + want);
          ++checked;
        }
    }
  }
  EXPECT_GT(checked, 1000);
  // A text that is not the cube's is refused.
  const cube_writer writer(&m, ".", "!", "");
  std::string text;
  EXPECT_FALSE(writer.append_with_literal({}, "v0", 3, true, text));
  EXPECT_TRUE(text.empty());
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
  int walked = 0, left = 0, literals = 0, missed = 0;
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
    // A restriction the walk finds to be one literal is that variable's
    // node, and the engine makes no node for it.
    long position = -1;
    bool positive = false;
    const bool literal = restricted_literal(&m, f, values.data(), position, positive);
    const long before = m.next_global_id;
    int link = 1;
    bdd_node* node = m.Bdd_cube_reduce(f.link_type(), f.node(), values.data(), link);
    const bdd engine(&m, link, node);
    if (literal) {
      ++literals;
      const bdd v = m.Bdd_var_by_index(position);
      EXPECT_TRUE(engine == (positive ? v : m.Bdd_not(v))) << "function " << i;
      EXPECT_EQ(m.next_global_id, before) << "function " << i;
    } else if (m.Bdd_is_var(engine) || m.Bdd_is_negvar(engine)) {
      ++missed;
    }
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
  EXPECT_GT(literals, 10);
  EXPECT_GT(missed, 0);  // a literal below nodes the array leaves open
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

namespace {

// Two managers with the same variables, driven in step: every conjunction
// of cubes made with Bdd_and in one and with cube_and or cube_with_literal
// in the other must
// give the same node, with the same global id, and leave the next global
// id the same, through collections too.
TEST(CubeAnd, MakesTheNodesOfTheConjunction)
{
  bddpp_manager a, b;
  std::vector<bdd> pool_a, pool_b;
  for (int i = 0; i < 12; ++i) {
    const std::string name = "v" + std::to_string(i);
    // Positions differ from creation numbers in both alike.
    const bdd va = i % 3 == 2 ? a.New_var_before(0L, name) : a.New_var_last(name);
    const bdd vb = i % 3 == 2 ? b.New_var_before(0L, name) : b.New_var_last(name);
    pool_a.insert(pool_a.end(), {va, a.Bdd_not(va)});
    pool_b.insert(pool_b.end(), {vb, b.Bdd_not(vb)});
  }
  pool_a.insert(pool_a.end(), {a.Bdd_one(), a.Bdd_zero()});
  pool_b.insert(pool_b.end(), {b.Bdd_one(), b.Bdd_zero()});
  std::mt19937 random(7);
  int clashes = 0;
  for (int step = 0; step < 4000; ++step) {
    const std::size_t i = random() % pool_a.size(), j = random() % pool_a.size();
    const bdd ra = a.Bdd_and(pool_a[i], pool_a[j]);
    // Every other step with a literal: the cube built on the other cube's
    // levels, when it has no literal of that variable.
    bdd rb;
    std::vector<cube_level> levels, literal;
    if (step % 2 && read_cube_levels(pool_b[i], levels) && read_cube_levels(pool_b[j], literal) &&
        literal.size() == 1)
      rb = cube_with_literal(&b, levels, literal[0].position, literal[0].positive);
    if (!rb.node())
      rb = cube_and(&b, pool_b[i], pool_b[j]);
    ASSERT_TRUE(rb.node()) << "step " << step;
    ASSERT_EQ(rb.link_type(), ra.link_type()) << "step " << step;
    ASSERT_EQ(rb.node()->global_id, ra.node()->global_id) << "step " << step;
    ASSERT_EQ(b.next_global_id, a.next_global_id) << "step " << step;
    clashes += a.Bdd_is_zero_tautologic(ra) ? 1 : 0;
    if (!a.Bdd_is_zero_tautologic(ra) && pool_a.size() < 400) {
      pool_a.push_back(ra);
      pool_b.push_back(rb);
    }
    if (step % 500 == 499) {
      // Drop some cubes and collect: ids are never given twice, in both.
      for (int k = 0; k < 40 && pool_a.size() > 30; ++k) {
        const std::size_t at = 26 + random() % (pool_a.size() - 26);
        pool_a.erase(pool_a.begin() + static_cast<long>(at));
        pool_b.erase(pool_b.begin() + static_cast<long>(at));
      }
      a.Bdd_gc();
      b.Bdd_gc();
    }
  }
  EXPECT_GT(clashes, 0);
  // A function that is no cube: where the walk meets one of its nodes, it
  // is left to Bdd_and; where the literals end above it, the conjunction
  // is still the right one.
  const bdd either = b.Bdd_or(pool_b[0], pool_b[2]);
  int left = 0;
  for (std::size_t k = 0; k < 24; ++k)
    for (const bdd& r : {cube_and(&b, either, pool_b[k]), cube_and(&b, pool_b[k], either)}) {
      if (!r.node())
        ++left;
      else
        EXPECT_TRUE(r == b.Bdd_and(either, pool_b[k])) << k;
    }
  EXPECT_GT(left, 0);
}

}  // namespace
