// Early and late dates, loop detection and the two orders.
#include "forest_fixture.h"

namespace {

using DatesTest = ForestTest;

TEST_F(DatesTest, SingleEquationAndChain) {
  declare({"a", "x", "y"});
  eq("x", Not(v("a")));
  EXPECT_EQ(PERT(&w), 2);
  EXPECT_EQ(early(1), 1);
  EXPECT_EQ(late(0), 1);
  EXPECT_EQ(late(1), 0);
  EXPECT_EQ(w.earliest_sort(), L({1}));
  EXPECT_EQ(w.latest_sort(), L({1}));

  eq("y", And(v("x"), v("a")));
  w.update_nb_level(0);
  EXPECT_EQ(w.compute_dates(), 3);
  EXPECT_EQ(early(1), 1);
  EXPECT_EQ(early(2), 2);
  EXPECT_EQ(late(0), 2);
  EXPECT_EQ(late(1), 1);
  EXPECT_EQ(late(2), 0);
  EXPECT_EQ(w.earliest_sort(), L({1, 2}));
  EXPECT_EQ(w.latest_sort(), L({1, 2}));
  EXPECT_TRUE(w.loop_detection().empty());
}

TEST_F(DatesTest, ConstantEquationComesFirst) {
  declare({"x", "y"});
  eq("x", one());
  eq("y", Not(v("x")));
  EXPECT_EQ(w.compute_dates(), 2);
  EXPECT_EQ(early(0), 0);
  EXPECT_EQ(early(1), 1);
  EXPECT_EQ(late(0), 1);
  EXPECT_EQ(w.earliest_sort(), L({0, 1}));
}

TEST_F(DatesTest, TwoEquationCycle) {
  declare({"a", "b"});
  eq("a", v("b"));
  eq("b", Not(v("a")));
  EXPECT_EQ(w.compute_dates(), 5);
  EXPECT_EQ(early(0), 4);
  EXPECT_EQ(early(1), 3);
  EXPECT_EQ(late(0), 2);
  EXPECT_EQ(late(1), 1);
  EXPECT_EQ(w.loop_detection(), L({0, 1}));
  EXPECT_EQ(w.earliest_sort(), L({1, 0}));
}

// The reader d of the cycle gets its date from a's final early date, which
// the propagation through the cycle raised after d was first reached.
TEST_F(DatesTest, CycleWithReader) {
  declare({"a", "b", "c", "d"});
  eq("a", And(v("b"), v("c")));
  eq("b", Not(v("a")));
  eq("d", Not(v("a")));
  EXPECT_EQ(w.loop_detection(), L({0, 1, 3}));
  EXPECT_EQ(w.Nb_level(), 10);
  EXPECT_EQ(early(0), 8);
  EXPECT_EQ(early(1), 7);
  EXPECT_EQ(early(3), 9);
}

TEST_F(DatesTest, DatesAreKeptUntilTheLevelCountIsReset) {
  declare({"a", "x", "y"});
  EXPECT_EQ(w.compute_dates(), 0);
  EXPECT_TRUE(w.earliest_sort().empty());
  EXPECT_TRUE(w.latest_sort().empty());

  eq("x", Not(v("a")));
  // Never computed: every early date is 0, so every equation is listed.
  eq("y", v("a"));
  EXPECT_EQ(w.earliest_sort(), L({1, 2}));
  EXPECT_EQ(w.compute_dates(), 2);
  at(2)->setBddExp(v("x"), 0, 0);
  EXPECT_EQ(w.compute_dates(), 2);
  EXPECT_EQ(early(2), 0);  // the setter's date stays until a recomputation
  w.update_nb_level(0);
  EXPECT_EQ(w.compute_dates(), 3);
  EXPECT_EQ(early(2), 2);
}

TEST_F(DatesTest, IncrementalFormKeepsComputedDates) {
  declare({"a", "x", "y"});
  eq("x", Not(v("a")));
  std::list<long> some{1};
  EXPECT_EQ(w.compute_dates(some), 2);  // not computed yet: full computation
  eq("y", v("x"));
  std::list<long> changed{1};
  EXPECT_EQ(w.compute_dates(changed), 3);
  EXPECT_EQ(early(2), 2);
  EXPECT_EQ(late(0), 1);
}

// The orders hold only the equations dated within 0 .. level count, by
// date then position; checked against a direct scan for small and large
// level counts.
TEST_F(DatesTest, OrdersAgainstDirectScan) {
  declare({"a", "b", "c", "d", "e", "f"});
  for (const char* n : {"a", "b", "c", "d", "e", "f"}) eq(n, one());
  const long earlies[] = {3, 1, -1, 1, 7, 0};
  const long lates[] = {0, 2, 2, 9, 1, -4};
  for (long p = 0; p < 6; ++p) {
    at(p)->early_date = earlies[p];
    w.late_dates[static_cast<std::size_t>(p)] = lates[p];
  }
  for (long level : {0L, 3L, 8L, 5000L}) {
    w.update_nb_level(level);
    std::list<long> early_scan, late_scan;
    for (long d = 0; d <= level; ++d)
      for (long p = 0; p < 6; ++p)
        if (earlies[p] == d) early_scan.push_back(p);
    for (long d = level; d >= 0; --d)
      for (long p = 0; p < 6; ++p)
        if (lates[p] == d) late_scan.push_back(p);
    EXPECT_EQ(w.earliest_sort(), early_scan) << "level " << level;
    EXPECT_EQ(w.latest_sort(), late_scan) << "level " << level;
  }
}

TEST_F(DatesTest, OutOfRangeReaderIsReported) {
  declare({"a", "x"});
  eq("x", Not(v("a")));
  w.users[0].insert(7);
  testing::internal::CaptureStderr();
  w.compute_dates();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ERREUR dans compute_date(): nombre de variables trop grand :7>= 2\n");
  EXPECT_EQ(early(1), 1);
}

TEST_F(DatesTest, AfficheLevel) {
  declare({"a", "b"});
  long values[] = {3, -1};
  testing::internal::CaptureStdout();
  affiche_level(2, &m(), values);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "a:3 b:-1 \n");
}

}  // namespace
