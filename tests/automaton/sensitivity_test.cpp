#include "automaton/b_automaton.h"
#include "automaton/cube_literals.h"
#include "tests/automaton/automaton_builder.h"

#include <gtest/gtest.h>

#include <list>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs f and returns what it wrote on the error stream.
template <class F>
std::string trace_of(F f)
{
  ::testing::internal::CaptureStderr();
  f();
  return ::testing::internal::GetCapturedStderr();
}

TEST(InputSensitivity, StateDecidesEverything)
{
  // Under s the next state and the output no longer read the input.
  AutomatonBuilder b{{"s"}, {"a"}, {"o"}};
  b.eq("s'", b.Or(b.v("s"), b.v("a")));
  b.eq("o", b.And(b.Not(b.v("s")), b.v("a")));
  b_automaton* a = b.build();
  std::list<bdd> conditions;
  EXPECT_EQ(trace_of([&] { conditions = a->old_sensibilite_entrees(b.v("s")); }),
            "call sensibilite_entrees()\n");
  EXPECT_EQ(conditions, std::list<bdd>{b.m->Bdd_one()});
  EXPECT_EQ(a->wood_associee()->shared_manager, 0);
}

TEST(InputSensitivity, OutputEqualToAnInput)
{
  AutomatonBuilder b{{"s"}, {"a"}, {"o"}};
  b.eq("s'", b.v("s"));
  b.eq("o", b.v("a"));
  b_automaton* a = b.build();
  std::list<bdd> conditions;
  EXPECT_EQ(trace_of([&] { conditions = a->old_sensibilite_entrees(b.Not(b.v("s"))); }),
            "call sensibilite_entrees()\n"
            "---> 0: 1\n"
            "evaluation impossible pour: a\n"
            "   empilement de a\n"
            "   empilement de !a\n"
            "---> 1: a\n"
            "Adding :a\n"
            "---> 0: !a\n"
            "Adding :!a\n");
  EXPECT_EQ(conditions, (std::list<bdd>{b.v("a"), b.Not(b.v("a"))}));
}

TEST(InputSensitivity, WideImplicantSplitsIntoCubes)
{
  // o1 = a and b blocks on the implicant a.b; its complement is split into
  // !a and a.!b, so that o2 = a is decided exactly in each condition: the
  // condition !(a.b) taken as a whole would give o2 = 0 for a = 1.
  AutomatonBuilder b{{}, {"a", "b"}, {"o1", "o2"}};
  const bdd x = b.v("a"), y = b.v("b");
  b.eq("o1", b.And(x, y));
  b.eq("o2", x);
  b_automaton* a = b.build();
  std::list<bdd> conditions;
  const std::string trace =
      trace_of([&] { conditions = a->old_sensibilite_entrees(b.m->Bdd_one()); });
  EXPECT_EQ(conditions, (std::list<bdd>{b.And(x, y), b.Not(x), b.And(x, b.Not(y))}));
  EXPECT_NE(trace.find("evaluation impossible pour: a . b\n"
                       "   empilement de a.b\n"
                       "   empilement de !a\n"
                       "   empilement de a.!b\n"),
            std::string::npos)
      << trace;
}

TEST(InputSensitivity, LocalsAreDecidedBeforeTheirReaders)
{
  // The output reads the local; the conditions hold inputs only.
  AutomatonBuilder b{{"s"}, {"a", "c"}, {"o"}, {"l"}};
  b.eq("s'", b.And(b.v("s"), b.v("a")));
  b.eq("l", b.And(b.v("s"), b.v("a")));
  b.eq("o", b.Or(b.v("l"), b.v("c")));
  b_automaton* a = b.build({1});
  std::list<bdd> conditions;
  trace_of([&] { conditions = a->old_sensibilite_entrees(b.v("s")); });
  const bdd in_a = b.v("a"), in_c = b.v("c");
  EXPECT_EQ(conditions, (std::list<bdd>{in_a, b.And(b.Not(in_a), in_c),
                                        b.And(b.Not(in_a), b.Not(in_c))}));
}

TEST(InputSensitivity, VariantFollowsTheDependenciesOfOneVariable)
{
  AutomatonBuilder b{{"s"}, {"a", "b", "c"}, {"o", "q"}, {"l"}};
  b.eq("s'", b.v("c"));
  b.eq("l", b.And(b.v("a"), b.v("b")));
  b.eq("o", b.Or(b.v("l"), b.v("s")));
  b.eq("q", b.v("c"));
  b_automaton* a = b.build();
  const bdd state = b.Not(b.v("s"));
  std::list<bdd> conditions;
  const std::string trace = trace_of([&] {
    conditions = a->sensibilite_entrees(state, b.m->Index_var_by_name("o"));
  });
  // Only l lies below o; it splits on its top variable, then on b.
  const bdd x = b.v("a"), y = b.v("b");
  EXPECT_EQ(conditions, (std::list<bdd>{b.Not(x), b.And(x, y), b.And(x, b.Not(y))}));
  EXPECT_EQ(trace.rfind("call sensibilite_entrees()\nSENSIBILITE ENTREES pour ETAT:\n!s\n"
                        "---> 0: 1\nexp bloquante:",
                        0),
            0u)
      << trace;
  EXPECT_NE(trace.find("apres reduction: a.b\n"), std::string::npos);
  EXPECT_NE(trace.find("apres reduction: b\n"), std::string::npos);
  EXPECT_EQ(trace.substr(trace.size() - 26), "\nsensibilite terminee ...\n");

  // An input has no equation below it: one condition after one line.
  EXPECT_EQ(trace_of([&] {
              conditions = a->sensibilite_entrees(state, b.m->Index_var_by_name("a"));
            }),
            "call sensibilite_entrees()\nSENSIBILITE ENTREES pour ETAT:\n!s\n"
            "---> 0: 1\nsensibilite terminee ...\n");
  EXPECT_EQ(conditions, std::list<bdd>{b.m->Bdd_one()});
}


// A split over 17 inputs, breadth first, leaves 2^17 conditions waiting at
// its widest, whose texts outgrow what is kept of them between their push
// and their turn: every condition is named the same when it is pushed, when
// it is taken and when it is added, and names the cube it is.
TEST(InputSensitivity, WideSplitNamesEveryConditionAlike)
{
  std::list<std::string> inputs, outputs;
  const int n = 17;
  for (int i = 0; i < n; ++i) {
    inputs.push_back("input_" + std::to_string(i));
    outputs.push_back("o" + std::to_string(i));
  }
  AutomatonBuilder b{{}, inputs, outputs};
  for (int i = 0; i < n; ++i)
    b.eq("o" + std::to_string(i), b.v("input_" + std::to_string(i)));
  b_automaton* a = b.build();
  std::list<bdd> conditions;
  const std::string trace =
      trace_of([&] { conditions = a->old_sensibilite_entrees(b.m->Bdd_one()); });
  ASSERT_EQ(conditions.size(), std::size_t{1} << n);

  std::vector<std::string> pushed{"1"}, taken, added;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("   empilement de ", 0) == 0)
      pushed.push_back(line.substr(17));
    else if (line.rfind("---> ", 0) == 0)
      taken.push_back(line.substr(line.find(": ") + 2));
    else if (line.rfind("Adding :", 0) == 0)
      added.push_back(line.substr(8));
  }
  ASSERT_EQ(taken.size(), pushed.size());
  for (std::size_t k = 0; k < taken.size(); ++k)
    ASSERT_EQ(taken[k], pushed[k]) << "condition " << k;
  ASSERT_EQ(added.size(), conditions.size());
  std::size_t k = 0;
  for (const bdd& c : conditions) {
    std::string text;
    ASSERT_TRUE(cube_product_text(c, ".", "!", "", text));
    ASSERT_EQ(added[k++], text);
  }
}

}  // namespace
