#include "tool/trekgen_explore.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

namespace {

TEST(OutputFilter, ConjunctionOfTheNamedVariablesAtOne)
{
  bddpp_manager m;
  m.New_var_last("s");
  m.New_var_last("a");
  const bdd o = m.New_var_last("o"), p = m.New_var_last("p");
  m.New_var_last("l");
  std::list<std::string> outputs{"p", "o"};
  struct Case {
    std::vector<int> values;  // s, a, o, p, l
    bdd expected;
  } cases[] = {
      {{1, 1, 1, 1, 1}, m.Bdd_and(o, p)},
      // Variables at 1 that are not outputs, and outputs at 0 or 2, give
      // nothing.
      {{1, 1, 0, 1, 1}, p},
      {{0, 0, 2, 0, 1}, m.Bdd_zero()},
  };
  for (Case& c : cases)
    EXPECT_EQ(internal_b_automaton_filtre_sorties(&m, c.values.data(), outputs), c.expected);
}

}  // namespace
