#include "automaton/b_automaton.h"
#include "dialogs/formspp.h"
#include "tests/automaton/automaton_builder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Register s fed by s' = s xor a; local l = a and b; outputs o = l and
// p = s or l; the input x is read by nothing.
struct StepTest : ::testing::Test {
  AutomatonBuilder b{{"s"}, {"a", "b", "x"}, {"o", "p"}, {"l"}};
  b_automaton* a = nullptr;

  void SetUp() override {
    fl_dialogs_force_headless(true);
    const bdd s = b.v("s"), in_a = b.v("a");
    b.eq("s'", b.Or(b.And(s, b.Not(in_a)), b.And(b.Not(s), in_a)));
    b.eq("l", b.And(in_a, b.v("b")));
    b.eq("o", b.v("l"));
    b.eq("p", b.Or(s, b.v("l")));
    a = b.build();
  }
  void TearDown() override { fl_dialogs_force_headless(false); }

  // The step on two arrays and on one array in place must agree.
  int step(std::vector<int>& values, int report = 0) {
    std::vector<int> in_place = values;
    std::vector<int> result(values.size(), -1);
    const int done = a->evaluation_etat_suivant(values.data(), report, result.data());
    EXPECT_EQ(a->evaluation_etat_suivant(in_place.data(), 0, in_place.data()), done);
    EXPECT_EQ(in_place, result);
    values = result;
    return done;
  }
};

TEST_F(StepTest, DeterminedStepMovesTheNextStateIn)
{
  std::vector<int> v = b.values({{"s", 0}, {"a", 1}, {"b", 1}});
  ASSERT_EQ(step(v), 1);
  // s, s', a, b, x, o, p, l: the new state, its next value, the inputs as
  // given (x still undetermined) and the computed outputs and local.
  EXPECT_EQ(v, (std::vector<int>{1, 1, 1, 1, 2, 1, 1, 1}));
}

TEST_F(StepTest, ThreeValuedCases)
{
  struct Case {
    std::map<std::string, int> given;
    int done, l, o, p, s;
  } cases[] = {
      // a = 0 decides a and b whatever b is.
      {{{"s", 0}, {"a", 0}}, 1, 0, 0, 0, 0},
      // a = 1 leaves a and b open: l, o and p with it.
      {{{"s", 0}, {"a", 1}}, 0, 2, 2, 2, 0},
      // s = 1 decides p, but l and o stay open; the state slot keeps the
      // old state although s' is 0.
      {{{"s", 1}, {"a", 1}}, 0, 2, 2, 1, 1},
  };
  for (const Case& c : cases) {
    std::vector<int> v = b.values(c.given);
    EXPECT_EQ(step(v), c.done);
    EXPECT_EQ(b.at(v, "l"), c.l);
    EXPECT_EQ(b.at(v, "o"), c.o);
    EXPECT_EQ(b.at(v, "p"), c.p);
    EXPECT_EQ(b.at(v, "s"), c.s);
  }
}

TEST_F(StepTest, DiagnosticHasOneSectionPerOpenEquation)
{
  std::vector<int> v = b.values({{"s", 0}, {"a", 1}});
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(a->evaluation_etat_suivant(v.data(), 0, v.data()), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

  v = b.values({{"s", 0}, {"a", 1}});
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(a->evaluation_etat_suivant(v.data(), 1, v.data()), 0);
  const std::string section =
      "  depends on !s.s'.a\n\n and I don't know how to evaluate it!\n";
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "ERROR IN EVALUATION: \n\n because the variable l" + section +
                "ERROR IN EVALUATION: \n\n because the variable o" + section +
                "ERROR IN EVALUATION: \n\n because the variable p" + section + "\n");
}

TEST(StepEdges, UnreadLocalAndEmptyForest)
{
  fl_dialogs_force_headless(true);
  {
    // A local nobody reads must be determined all the same.
    AutomatonBuilder b{{}, {"a", "x"}, {"o"}, {"k"}};
    b.eq("o", b.v("a"));
    b.eq("k", b.And(b.v("a"), b.v("x")));
    b_automaton* a = b.build();
    std::vector<int> v = b.values({{"a", 0}});
    EXPECT_EQ(a->evaluation_etat_suivant(v.data(), 0, v.data()), 1);
    v = b.values({{"a", 1}});
    EXPECT_EQ(a->evaluation_etat_suivant(v.data(), 0, v.data()), 0);
    EXPECT_EQ(b.at(v, "o"), 1);
    EXPECT_EQ(b.at(v, "k"), 2);
  }
  {
    AutomatonBuilder b{{"s"}, {"a"}, {"o"}};
    b_automaton* a = b.build({1});
    std::vector<int> in = b.values({{"s", 1}, {"a", 0}});
    std::vector<int> out(in.size(), -1);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(a->evaluation_etat_suivant(in.data(), 0, out.data()), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(out, in);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(a->evaluation_etat_suivant(in.data(), 1, out.data()), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "ERROR IN SORTING EQUATIONS ... \n");
  }
  fl_dialogs_force_headless(false);
}

}  // namespace
