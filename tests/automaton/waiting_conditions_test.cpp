// The queue of waiting conditions against a plain queue: the same
// functions come out in the same order, whether they waited in memory or
// in the file, under any interleaving of arrivals and departures.
#include "automaton/waiting_conditions.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>

namespace {

struct WaitingConditions : ::testing::Test {
  bddpp_manager m;
  std::mt19937 random{5};

  void SetUp() override
  {
    for (int i = 0; i < 12; ++i)
      m.New_var_last("x" + std::to_string(i));
  }

  // A random cube of up to 12 literals; now and then a constant.
  bdd cube()
  {
    switch (random() % 16) {
      case 0:
        return m.Bdd_one();
      case 1:
        return m.Bdd_zero();
      default:
        break;
    }
    bdd c = m.Bdd_one();
    for (long p = 0; p < 12; ++p) {
      const unsigned pick = random() % 3;
      if (pick == 2)
        continue;
      const bdd v = m.Bdd_var_by_index(p);
      c = m.Bdd_and(c, pick ? v : m.Bdd_not(v));
    }
    return c;
  }

  // Pushes and pops at random (more pushes first, then more pops), each
  // popped condition against the plain queue's.
  void agree(waiting_conditions& queue, int moves, bool with_other_functions)
  {
    std::deque<bdd> plain;
    for (int k = 0; k < moves; ++k) {
      const bool growing = k < moves / 2;
      if (random() % 10 < (growing ? 7u : 3u)) {
        bdd c = cube();
        if (with_other_functions && random() % 50 == 0)
          c = m.Bdd_or(m.Bdd_var_by_index(0), m.Bdd_var_by_index(1));  // no cube
        queue.push(c);
        plain.push_back(c);
      } else if (!plain.empty()) {
        bdd got;
        ASSERT_TRUE(queue.pop(got));
        EXPECT_EQ(got, plain.front());
        plain.pop_front();
      }
      ASSERT_EQ(queue.size(), plain.size());
    }
    while (!plain.empty()) {
      bdd got;
      ASSERT_TRUE(queue.pop(got));
      EXPECT_EQ(got, plain.front());
      plain.pop_front();
    }
    EXPECT_TRUE(queue.empty());
    bdd none;
    EXPECT_FALSE(queue.pop(none));
  }
};

TEST_F(WaitingConditions, ComeOutInTheirOrderThroughTheFile)
{
  waiting_conditions queue(&m, 8, 3);
  agree(queue, 4000, false);
  EXPECT_GT(queue.spilled(), 100u);
  // Emptied, it fills and spills again.
  const std::size_t before = queue.spilled();
  agree(queue, 2000, false);
  EXPECT_GT(queue.spilled(), before);
}

TEST_F(WaitingConditions, FunctionsThatAreNoCubesStayInMemory)
{
  waiting_conditions queue(&m, 8, 3);
  agree(queue, 4000, true);
}

TEST_F(WaitingConditions, ConditionsComeBackAfterACollection)
{
  waiting_conditions queue(&m, 4, 2);
  std::deque<std::string> texts;
  for (int k = 0; k < 200; ++k) {
    const bdd c = cube();
    queue.push(c);
    texts.push_back(m.Print_sop_to_String(" + ", ".", "!", "", c, 1));
  }
  // The nodes of the conditions in the file are no longer held.
  m.Bdd_gc();
  while (!texts.empty()) {
    bdd got;
    ASSERT_TRUE(queue.pop(got));
    EXPECT_EQ(m.Print_sop_to_String(" + ", ".", "!", "", got, 1), texts.front());
    texts.pop_front();
  }
}

}  // namespace
