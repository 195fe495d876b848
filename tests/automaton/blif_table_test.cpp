/*
 * Builds class_equation_blif tables from a list of names and rows of 0, 1 and 2, where 2 is a
 * don't-care, and checks the BDD that blif_table_function derives from them, the table's output
 * polarity and its overlong-row test.
 */
#include <gtest/gtest.h>

#include <list>
#include <string>

#include "automaton/parse_blif.h"
#include "bdd/bddpp.h"

namespace {

// The output is the last name. Each row gives one value per name, and a row may be shorter than
// the list of names.
class_equation_blif table(std::list<std::string> names,
                          std::list<std::list<int>> rows)
{
  class_equation_blif block;
  block.add_vars(names);
  block.add_pla(rows);
  return block;
}

TEST(BlifTable, RowsGiveOnSetOrOffSet)
{
  bddpp_manager m;
  const bdd a = m.New_var_last("a"), b = m.New_var_last("b");
  m.New_var_last("y");
  const bdd both = m.Bdd_and(a, b);
  const bdd neither = m.Bdd_and(m.Bdd_not(a), m.Bdd_not(b));
  // equal is true when a and b agree: it is the function the on-set rows give, and its negation is
  // what the off-set rows give.
  const bdd equal = m.Bdd_or(both, neither);
  const struct {
    const char* what;
    class_equation_blif block;
    bdd expected;
  } cases[] = {
      {"on-set rows", table({"a", "b", "y"}, {{1, 1, 1}, {0, 0, 1}}), equal},
      {"off-set rows", table({"a", "b", "y"}, {{1, 1, 0}, {0, 0, 0}}),
       m.Bdd_not(equal)},
      {"don't cares", table({"a", "b", "y"}, {{1, 2, 1}, {2, 1, 1}}),
       m.Bdd_or(a, b)},
      {"rows without output and a don't care output",
       table({"a", "b", "y"}, {{1}, {0, 1, 2}}),
       m.Bdd_or(a, m.Bdd_and(m.Bdd_not(a), b))},
      {"a constant 1", table({"y"}, {{1}}), m.Bdd_one()},
      {"a constant 0 from an off-set row", table({"y"}, {{0}}), m.Bdd_zero()},
      {"a table without rows", table({"a", "y"}, {}), m.Bdd_zero()},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(blif_table_function(m, c.block) == c.expected) << c.what;
}

TEST(BlifTable, PolarityAndRowLength)
{
  // Any row with output 0 makes the polarity -1. A row without an output value counts for neither
  // side, and a don't-care output, or no rows at all, gives 1.
  EXPECT_EQ(table({"a", "y"}, {{1, 1}, {0, 0}}).output_polarity(), -1);
  EXPECT_EQ(table({"a", "y"}, {{1}, {0, 0}}).output_polarity(), -1);
  EXPECT_EQ(table({"a", "y"}, {{0, 2}, {1, 1}}).output_polarity(), 1);
  EXPECT_EQ(table({"a", "y"}, {}).output_polarity(), 1);
  // A row shorter than the names is not overlong, and one longer than the names is.
  EXPECT_FALSE(table({"a", "y"}, {{1, 1}, {1}}).has_overlong_row());
  EXPECT_TRUE(table({"a", "y"}, {{1, 1}, {1, 0, 1}}).has_overlong_row());
}

}  // namespace
