// PLA-style covers (BLIF, raghc) and products of array elements.
#include "bdd/bddpp.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace {

// a, b and y hold positions 0, 1 and 2. y is passed as the output of each cover, and out collects
// the text between resets.
struct Rows : ::testing::Test {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  bdd y = m.New_var_last("y");
  bdd nb = m.Bdd_not(b);
  std::ostringstream out;
};

}  // namespace

TEST_F(Rows, BlifBlocks) {
  // The header lists the support, then the output; each row is the input literals, a blank and the
  // output value.
  m.BLIF_print(out, y, m.Bdd_and(a, nb), 1);
  EXPECT_EQ(out.str(), ".names  a b y\n10 1\n");

  // A variable of the support absent from a product is a "-".
  bdd c = m.New_var_last("c");
  // out.str("") empties the stream before the next write.
  out.str("");
  m.BLIF_print(out, y, m.Bdd_and(a, m.Bdd_or(b, c)), 1);
  EXPECT_EQ(out.str(), ".names  a b c y\n11- 1\n1-1 1\n");

  // Constants: no input column.
  out.str("");
  // The one function writes row "1" and zero writes row "0", each with a header naming only y.
  m.BLIF_print(out, y, m.Bdd_one(), 1);
  m.BLIF_print(out, y, m.Bdd_zero(), 2);
  EXPECT_EQ(out.str(), ".names  y\n1\n.names  y\n0\n");
}

TEST_F(Rows, ColumnsFollowTheOrderNotTheCreation) {
  // c is created last but placed before position 0, so its column comes first.
  bdd c = m.New_var_before(0, "c");
  m.BLIF_print(out, y, m.Bdd_and(a, m.Bdd_not(c)), 1);
  EXPECT_EQ(out.str(), ".names  c a y\n01 1\n");
}

TEST_F(Rows, PlaStringsAndNumberedCovers) {
  // Each name is wrapped in "<" and ">", the header lies between "H " and "E\n", literal columns
  // end with "|", and the row ends with "L\n"; "R\n" shows nowhere in this output.
  m.PLA_print_pref_suff(out, y, m.Bdd_and(a, nb), "<", ">", "H ", "E\n", "R\n", "L\n", "|", 1);
  EXPECT_EQ(out.str(), "H <a> <b> <y>E\n1|0| 1L\n");

  // The table gives numbers to positions 0..2. Rows are separated by "," and the last one ends
  // with ";". Constants keep only the output number 12.
  long table[] = {10, 11, 12};
  out.str("");
  m.RAGHC_print(out, table, y, m.Bdd_and(a, nb), 1);
  EXPECT_EQ(out.str(), "10 11 12:\n1 0  1;\n");

  out.str("");
  m.RAGHC_print(out, table, y, m.Bdd_xor(a, b), 1);
  EXPECT_EQ(out.str(), "10 11 12:\n1 0  1,\n0 1  1;\n");

  out.str("");
  m.RAGHC_print(out, table, y, m.Bdd_zero(), 1);
  m.RAGHC_print(out, table, y, m.Bdd_one(), 1);
  EXPECT_EQ(out.str(), "12:\n0;\n12:\n1;\n");
}

TEST_F(Rows, ArrayElementProducts) {
  // Array elements are indexed by position: a is A[0], and b and y are v[1] and v[2]. With its
  // last argument 0, the sum is written as disjoint paths, so the second product repeats ~A[0].
  m.Print_cat_sop(" || ", " && ", "!", "", out, m.Bdd_and(a, nb), "A", 1);
  out << "/";
  m.Print_cat_sop(" || ", " && ", "!", "", out, m.Bdd_one(), "A", 1);
  out << "/";
  m.Print_cat_sop(" || ", " && ", "!", "", out, m.Bdd_zero(), "A", 0);
  out << "/";
  m.Print_cat_product("*", "not(", ")", out, m.Bdd_and(nb, y), "v");
  EXPECT_EQ(out.str(), "A[0] && !A[1]/1/0/not(v[1])*v[2]");

  out.str("");
  m.Print_cat_sop(" | ", "&", "~", "", out, m.Bdd_or(a, b), "A", 1);
  out << "/";
  m.Print_cat_sop(" | ", "&", "~", "", out, m.Bdd_or(a, b), "A", 0);
  EXPECT_EQ(out.str(), "A[0] | A[1]/A[0] | ~A[0]&A[1]");
}

TEST_F(Rows, NumberedProducts) {
  // Maps position to number: a and y to 3, b to 12. At offset 10, not a prints 13 (3 + 10) and not
  // b prints 2 (12 - 10). At offset 3, not a prints 6. With shift, a and y each print 23.
  const std::map<long, int> numbers{{0, 3}, {1, 12}, {2, 3}};
  struct Case {
    bdd cube;
    int offset;
    bool shift;
    const char* text;
  } cases[] = {
      {m.Bdd_not(a), 10, false, "13"},
      {nb, 10, false, "2"},
      {m.Bdd_and(a, nb), 10, false, "3,2"},
      {m.Bdd_and(a, y), 10, true, "23,23"},
      {m.Bdd_one(), 10, true, "1"},
      {m.Bdd_zero(), 10, true, "0"},
      {m.Bdd_not(a), 3, false, "6"},  // not greater than the offset
  };
  for (const Case& k : cases) {
    std::ostringstream o;
    m.Print_cat_product(o, k.cube, numbers, k.offset, k.shift);
    EXPECT_EQ(o.str(), k.text);
  }
  const std::map<long, int> partial{{0, 3}};
  // b's position 1 is absent from the map, so the process ends with code 1.
  EXPECT_EXIT(m.Print_cat_product(out, m.Bdd_and(a, b), partial, 10, false),
              testing::ExitedWithCode(1), "\\*\\*\\*\\*error:print_cat_product:1 is not a valid index \n");
}
