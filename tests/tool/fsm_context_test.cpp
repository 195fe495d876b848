#include "tool/FSM_context.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Variables in the automaton's layout: states s, t, then inputs i, j and
// the output o.
struct PathRecordTest : ::testing::Test {
  bddpp_manager m;
  bdd s, t, i, j, o;

  PathRecordTest() {
    s = m.New_var_last("s");
    t = m.New_var_last("t");
    i = m.New_var_last("i");
    j = m.New_var_last("j");
    o = m.New_var_last("o");
  }
  bdd Not(const bdd& f) { return m.Bdd_not(f); }
  bdd And(const bdd& f, const bdd& g) { return m.Bdd_and(f, g); }

  std::string text(FSM_context& c, int with_states) {
    std::ostringstream out;
    c.print(out, with_states);
    return out.str();
  }
};

TEST_F(PathRecordTest, ListsTwoStepsWithAndWithoutStates)
{
  FSM_context c;
  c.define_manager(&m);
  c.add_state(And(Not(s), Not(t)));
  c.add_trans(i, o, And(s, Not(t)));
  c.add_trans(And(Not(i), j), m.Bdd_zero(), And(Not(s), t));

  EXPECT_EQ(text(c, 1),
            "initial state: not s and not t\n"
            "- i  ---> o :: with new state: s and not t\n"
            "- not i and j  --->  :: with new state: not s and t\n");
  EXPECT_EQ(text(c, 0),
            "- i  ---> o ::\n"
            "- not i and j  --->  ::\n");
  EXPECT_EQ(c.nb_trans(), 2);
  EXPECT_EQ(c.last_state(), And(Not(s), t));

  // Texts kept from one listing serve the next ones unchanged.
  FSM_context_texts texts;
  for (int round = 0; round < 2; ++round) {
    std::ostringstream out;
    c.print(out, 1, texts);
    EXPECT_EQ(out.str(), text(c, 1));
  }
}

TEST_F(PathRecordTest, ShortRecordsAndConstants)
{
  FSM_context none;
  EXPECT_EQ(none.nb_trans(), -1);
  EXPECT_EQ(text(none, 1), "empty context ...\n");

  FSM_context start;
  start.define_manager(&m);
  start.add_state(Not(s));
  EXPECT_EQ(start.nb_trans(), 0);
  EXPECT_EQ(text(start, 1), "initial state: not s\n");
  EXPECT_EQ(text(start, 0), "");

  // A step under every input and with a state over no variable.
  start.add_trans(m.Bdd_one(), And(o, i), m.Bdd_one());
  EXPECT_EQ(text(start, 1),
            "initial state: not s\n"
            "- 1  ---> i and o :: with new state: 1\n");

  // A record holding states but no manager says so whatever it holds.
  std::list<bdd> states{s, t}, inputs{i}, outputs{o};
  FSM_context unmanaged(nullptr, states, inputs, outputs);
  EXPECT_EQ(text(unmanaged, 1), "empty context ...\n");
}

TEST_F(PathRecordTest, VisitedStates)
{
  FSM_context c;
  c.define_manager(&m);
  EXPECT_FALSE(c.state_already_fund(s));
  EXPECT_TRUE(c.state_already_fund(m.Bdd_zero()));

  c.add_state(s);
  EXPECT_TRUE(c.state_already_fund(s));
  EXPECT_TRUE(c.state_already_fund(And(s, t)));
  EXPECT_FALSE(c.state_already_fund(t));
  c.add_trans(i, o, And(Not(s), t));
  EXPECT_TRUE(c.state_already_fund(And(Not(s), t)));
  EXPECT_FALSE(c.state_already_fund(Not(s)));

  // The four-argument constructor does not count the states it is given.
  std::list<bdd> states{s, t}, inputs{i}, outputs{o};
  FSM_context given(&m, states, inputs, outputs);
  EXPECT_FALSE(given.state_already_fund(s));
  EXPECT_EQ(given.nb_trans(), 1);
}

TEST_F(PathRecordTest, CopiesAndComparison)
{
  FSM_context a;
  a.define_manager(&m);
  a.add_state(s);

  // A child extends its copy; the parent is untouched.
  FSM_context child(a);
  child.add_trans(i, o, t);
  EXPECT_EQ(a.nb_trans(), 0);
  EXPECT_EQ(child.nb_trans(), 1);
  EXPECT_NE(a, child);
  EXPECT_FALSE(a.state_already_fund(t));

  // Equal lists compare equal whatever the reached sets.
  std::list<bdd> states{s, t}, inputs{i}, outputs{o};
  FSM_context built(&m, states, inputs, outputs);
  EXPECT_EQ(built, child);
  EXPECT_EQ(built.state(), states);
  EXPECT_EQ(built.inputs(), inputs);
  EXPECT_EQ(built.outputs(), outputs);

  built.inputs(std::list<bdd>{j});
  EXPECT_NE(built, child);
  std::list<bdd> own = built.state();
  built.state(own);
  EXPECT_EQ(built.state(), states);

  FSM_context& self = built;
  built = self;
  EXPECT_EQ(built.nb_trans(), 1);
  a = child;
  EXPECT_EQ(a, child);
  EXPECT_TRUE(a.state_already_fund(t));
}

}  // namespace
