// Older date computation over a plain array of equations.
#include "forest_fixture.h"

#include <string>
#include <vector>

namespace {

using PertTest = ForestTest;

// The array lists y before x, yet x still gets early date 1 and y early date 2, so the dates
// follow what each equation reads and not the array order.
TEST_F(PertTest, ChainGetsTheDatesOfTheForest) {
  declare({"a", "x", "y"});
  eq("x", Not(v("a")));
  eq("y", And(v("x"), v("a")));
  Bddexpression* equations[] = {at(2), at(1)};
  EXPECT_EQ(PERT_original_version(2, equations), 3);
  EXPECT_EQ(early(1), 1);
  EXPECT_EQ(early(2), 2);
  EXPECT_EQ(late(1), 1);
  EXPECT_EQ(late(2), 0);

  // The same over an array of objects: the copies get the dates.
  std::vector<Bddexpression> objects{*at(1), *at(2)};
  // The copies' dates are cleared first, so dates 1 and 2 afterwards can only have been written by
  // this call.
  objects[0].early_date = 0;
  objects[1].early_date = 0;
  EXPECT_EQ(PERT_original_version(2, objects.data()), 3);
  EXPECT_EQ(objects[0].early_date, 1);
  EXPECT_EQ(objects[1].early_date, 2);

  // A count of zero or below dates nothing and returns 0.
  EXPECT_EQ(PERT_original_version(0, equations), 0);
  EXPECT_EQ(PERT_original_version(-1, objects.data()), 0);
}

// a and b read each other, so the call returns -1 and prints a header line, one line per equation
// and a closing blank line.
TEST_F(PertTest, CycleIsReportedOnTheStandardOutput) {
  declare({"a", "b"});
  eq("a", Not(v("b")));
  eq("b", v("a"));
  Bddexpression* equations[] = {at(0), at(1)};
  testing::internal::CaptureStdout();
  EXPECT_EQ(PERT_original_version(2, equations), -1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("CYCLE DE CAUSALITE SUR:\n", 0), 0u) << out;
  EXPECT_NE(out.find("<a> [type:0]a = !b"), std::string::npos) << out;
  EXPECT_NE(out.find("<b> [type:0]b = a"), std::string::npos) << out;
  EXPECT_EQ(out.substr(out.size() - 2), "\n\n");
  EXPECT_EQ(early(0), 0);  // the equations keep their dates
}

// Equations outside the first manager, or without forest, take no part.
TEST_F(PertTest, EquationsOutsideTheManagerTakeNoPart) {
  declare({"a", "x"});
  eq("x", Not(v("a")));
  // A second forest with its own manager; its equation o4 carries early date 9.
  Bddexpressionwood other;
  for (int i = 0; i < 5; ++i) other.New_var_last("o" + std::to_string(i));
  bdd o4 = other.manager->Bdd_var_by_index(4);
  Bddexpression* foreign = new Bddexpression("o4", &other, o4, other.manager->Bdd_one(), 9, 0);
  Bddexpression free_equation;
  // Only at(1) belongs to the first manager, so only it is dated; the free equation and the null
  // entry are skipped, and the result is 2.
  Bddexpression* equations[] = {&free_equation, at(1), foreign, nullptr};
  EXPECT_EQ(PERT_original_version(4, equations), 2);
  EXPECT_EQ(early(1), 1);
  EXPECT_EQ(foreign->early_date, 9);

  Bddexpression* nobody[] = {&free_equation};
  EXPECT_EQ(PERT_original_version(1, nobody), 0);
}

TEST_F(PertTest, Helpers) {
  declare({"a", "x"});
  eq("x", Not(v("a")));
  long early[2] = {0, 0};
  int overflow = 7;
  // x reads a, so x's date rises from 0 to 1 and the call returns 1; repeating it changes nothing
  // and returns 0.
  EXPECT_EQ(learn_upstream_dependance(2, early, *at(1), &overflow), 1);
  EXPECT_EQ(early[1], 1);
  EXPECT_EQ(overflow, 0);
  EXPECT_EQ(learn_upstream_dependance(2, early, *at(1), &overflow), 0);
  long raised[2] = {3, 0};
  EXPECT_EQ(learn_upstream_dependance(2, raised, *at(1), &overflow), 1);
  EXPECT_EQ(overflow, 1);  // 4 >= 2n
  long late[2] = {0, 0};
  // The downstream pass goes the other way: a is read by x, so a's date rises to 1.
  EXPECT_EQ(learn_downstream_dependance(2, late, *at(1), &overflow), 1);
  EXPECT_EQ(late[0], 1);

  Bddexpression free_equation;
  testing::internal::CaptureStderr();
  EXPECT_EQ(learn_upstream_dependance(2, early, free_equation, &overflow), 0);
  // With n = 1, position 1 of x falls outside the table, so the call reports an error and returns
  // 0.
  EXPECT_EQ(learn_downstream_dependance(1, late, *at(1), &overflow), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "INTERNAL ERROR in learn_upstream_dependance()\n"
            "INTERNAL ERROR in learn_downstream_dependance()\n");

  // Each array is shifted down by its own minimum, 3 for a and 2 for b, and the call returns 5
  // here.
  long a[3] = {3, 5, 4}, b[3] = {2, 2, 7};
  EXPECT_EQ(normalise_min_min(3, a, b), 5);
  EXPECT_EQ(std::vector<long>(a, a + 3), std::vector<long>({0, 2, 1}));
  EXPECT_EQ(std::vector<long>(b, b + 3), std::vector<long>({0, 0, 5}));
  EXPECT_EQ(normalise_min_min(0, a, b), 0);
}

}  // namespace
