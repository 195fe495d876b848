// The memo of the states' input conditions: a state it can keep is split
// once, whatever room is left for first meetings, and a state met again
// writes the trace of its split again as it was.
#include "tool/conditions_memo.h"

#include "dialogs/formspp.h"
#include "tests/automaton/blif_load.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const counter = R"(.model counter
.inputs en
.outputs carry zero
.latch n0 c0 0
.latch n1 c1 0
.names c0 en n0
10 1
01 1
.names c0 en up
11 1
.names c1 up n1
10 1
01 1
.names c1 up carry
11 1
.names c0 c1 zero
00 1
.end
)";

// Two states of the counter, as the exploration keys them.
const std::string first_state("\0\0", 2);
const std::string second_state("\1\0", 2);

class ConditionsMemo : public ::testing::Test {
 protected:
  void SetUp() override
  {
    fl_dialogs_force_headless(true);
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path = ::testing::TempDir() + "conditions_memo_" + info->name() + ".blif";
    {
      std::ofstream out(path, std::ios::binary);
      out << counter;
    }
    automaton = load_blif(path, path + ".log");
    ASSERT_TRUE(automaton);
    automaton->sort();
  }
  void TearDown() override
  {
    fl_dialogs_force_headless(false);
    std::remove(path.c_str());
    std::remove((path + ".log").c_str());
  }

  // The state's conditions from the memo, and the trace it wrote.
  std::shared_ptr<state_conditions> meet(conditions_memo& memo, const std::string& key,
                                         std::string& trace)
  {
    std::string diagnostic;
    ::testing::internal::CaptureStderr();
    std::shared_ptr<state_conditions> e = memo.of(*automaton, key, diagnostic);
    trace = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(e) << diagnostic;
    return e;
  }

  std::string path;
  std::unique_ptr<b_automaton> automaton;
};

TEST_F(ConditionsMemo, AStateThatCanBeKeptIsSplitOnce)
{
  // What each state weighs, and the size of its trace, from a memo with
  // the usual rooms.
  conditions_memo probe;
  std::string trace;
  const std::size_t first_weight = meet(probe, first_state, trace)->weight;
  const std::size_t second_trace = meet(probe, second_state, trace)->trace.size();
  ASSERT_GT(second_trace, 16u);

  const std::size_t plenty = std::size_t{1} << 20;
  struct Case {
    const char* what;
    conditions_memo::rooms rooms;
    std::size_t splits;       // of the second state, met three times
  };
  const Case cases[] = {
      // The first state takes nearly all the room for first meetings: the
      // second has less left than its trace, and is kept all the same.
      {"room for first meetings nearly taken",
       {plenty, plenty, first_weight + second_trace / 2}, 1},
      {"room for first meetings open", {plenty, plenty, plenty}, 1},
      // Without the room, a state is noted at its first meeting and kept
      // at the second.
      {"no room for first meetings", {plenty, plenty, 0}, 2},
      // A trace over the limit is never kept: the state is split each time.
      {"trace over the limit", {second_trace - 1, plenty, plenty}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    conditions_memo memo(c.rooms);
    std::string first_trace;
    ASSERT_TRUE(meet(memo, first_state, first_trace));
    // Every object handed out is held, so that none can come back at the
    // address of one that was let go.
    std::vector<std::shared_ptr<state_conditions>> met;
    std::set<const state_conditions*> splits;
    std::vector<std::string> traces;
    for (int meeting = 0; meeting < 3; ++meeting) {
      std::string t;
      met.push_back(meet(memo, second_state, t));
      ASSERT_TRUE(met.back());
      splits.insert(met.back().get());
      traces.push_back(t);
    }
    EXPECT_EQ(splits.size(), c.splits);
    EXPECT_EQ(met.back()->kept, c.splits < 3);
    for (const std::string& t : traces)
      EXPECT_EQ(t, traces.front());
    EXPECT_EQ(traces.front().size(), second_trace);
  }
}

}  // namespace
