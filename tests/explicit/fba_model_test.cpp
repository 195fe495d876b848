// FBA layout, queries and folding of transitions into the tables.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "explicit/FBA.h"

namespace {

using names = std::list<std::string>;

// Runs f with stderr captured and returns what it wrote, so tests can compare the exact error
// messages.
std::string captured_err(const std::function<void()>& f) {
  testing::internal::CaptureStderr();
  f();
  return testing::internal::GetCapturedStderr();
}

// State variables a and b, input c, actions x and y; set {1}.
struct FBATables : testing::Test {
  // The initial set lists the state variables that start true, so {1} gives !Xa.Xb, checked in
  // LayoutAndQueries.
  std::set<int> init{1};
  FBA fba{"m", init, {FSM_input(FSM_pure, "c")}, names{"x", "y"}, names{"a", "b"}};
  bddpp_manager* m = fba.get_manager();
  bdd Xa = m->Bdd_var_by_name("Xa"), Xb = m->Bdd_var_by_name("Xb");
  bdd Xan = m->Bdd_var_by_name("Xanext"), Xbn = m->Bdd_var_by_name("Xbnext");
  bdd c = m->Bdd_var_by_name("c");
  bdd zero = m->Bdd_zero(), one = m->Bdd_one();
  // All-zero action conditions for calls that only test range checks.
  bdd no_actions[2] = {zero, zero};

  // Both state variables and both actions of the fixture are checked, since each table has two
  // entries.
  void expect_tables(const std::vector<bdd>& f0, const std::vector<bdd>& f1,
                     const std::vector<bdd>& em) {
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(fba.get_forcage_0(i), f0[i]) << "forcage_0 " << i;
      EXPECT_EQ(fba.get_forcage_1(i), f1[i]) << "forcage_1 " << i;
      EXPECT_EQ(fba.get_emission(i), em[i]) << "emission " << i;
    }
  }
};

// Five terms: Xa and Xb, their next-state copies, then the input c, in that order.
TEST_F(FBATables, LayoutAndQueries) {
  EXPECT_EQ(fba.get_bdd_termes_number(), 5);
  // The name table is allocated with new[], and the caller frees it.
  std::string* t = fba.my_table_bdd_nom_termes();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ((std::vector<std::string>(t, t + 5)),
            (std::vector<std::string>{"Xa", "Xb", "Xanext", "Xbnext", "c"}));
  delete[] t;
  EXPECT_EQ(m->Index_var_by_name("c"), 4);  // inputs after every next-state variable
  EXPECT_EQ(fba.get_initial(), m->Bdd_and(m->Bdd_not(Xa), Xb));
  EXPECT_EQ(fba.variable_initialy_true(1), 1);
  EXPECT_EQ(fba.variable_initialy_true(0), 0);
  EXPECT_EQ(fba.variable_initialy_false(0), 1);
  EXPECT_EQ(fba.variable_initialy_false(1), 0);
  // Out-of-range indices give 0 from both initial-value queries, with no message.
  EXPECT_EQ(fba.variable_initialy_true(7), 0);
  EXPECT_EQ(fba.variable_initialy_false(-1), 0);
  EXPECT_EQ(fba.get_variable(0), "Xa");
  EXPECT_EQ(fba.get_action(1), "y");
  EXPECT_EQ(fba.get_input(0), "c");
  EXPECT_EQ(fba.termetobdd("Xbnext"), Xbn);
  // An unknown term name gives the zero function.
  EXPECT_EQ(fba.termetobdd("nothing"), zero);
  EXPECT_EQ(fba.get_bdd_nodes_number(), m->Bdd_total_size());
  expect_tables({zero, zero}, {zero, zero}, {zero, zero});

  // Each getter given an index outside its table prints one message on stderr and returns "?".
  struct bad_access {
    std::function<std::string()> call;
    const char* message;
  } cases[] = {
      {[&] { return fba.get_variable(2); }, "ERREUR d'acces dans FBA::get_variable()\n"},
      {[&] { return fba.get_variable(-1); }, "ERREUR d'acces dans FBA::get_variable()\n"},
      {[&] { return fba.get_action(2); }, "ERREUR d'acces dans FBA::get_action()\n"},
      {[&] { return fba.get_input(1); }, "ERREUR d'acces dans FBA::get_input()\n"},
  };
  for (const bad_access& b : cases) {
    std::string r;
    EXPECT_EQ(captured_err([&] { r = b.call(); }), b.message);
    EXPECT_EQ(r, "?");
  }
}

// With no state variables the initial set {0, 3} names nothing, and the initial function is a null
// handle. The input go is the only term. With neither inputs nor variables the name table is null,
// and reordering prints the manager's own message.
TEST(FBA, EmptyAutomaton) {
  std::set<int> init{0, 3};
  FBA fba("e", init, {FSM_input(FSM_bool, "go")}, names{}, names{});
  EXPECT_EQ(fba.get_initial().node(), nullptr);
  EXPECT_EQ(fba.get_bdd_termes_number(), 1);
  EXPECT_EQ(fba.get_state_variables_number(), 0);
  EXPECT_EQ(fba.get_actions_number(), 0);
  FBA none("n", init, {}, names{}, names{});
  EXPECT_EQ(none.my_table_bdd_nom_termes(), nullptr);
  EXPECT_EQ(captured_err([&] { none.bdd_var_reorder(); }),
            "bddpp_manager::Bdd_var_reorder(void) A FAIRE\n");
}

// Only entries within 0..1 count; -1 and 2 are dropped, leaving Xa.!Xb.
TEST(FBA, InitialSetOutsideTheVariablesIsIgnored) {
  std::set<int> init{-1, 0, 2};
  FBA fba("m", init, {}, names{}, names{"a", "b"});
  bddpp_manager* m = fba.get_manager();
  EXPECT_EQ(fba.get_initial(), m->Bdd_and(m->Bdd_var_by_index(0), m->Bdd_not(m->Bdd_var_by_index(1))));
}

// Constants print as "0" and "1". Other functions print as sums of products with "+ " between
// terms, "." between literals and "!" for negation. Substrings are searched because the order of
// the terms is not checked.
TEST(FBA, BddToText) {
  std::set<int> init;
  FBA fba("m", init, {FSM_input(FSM_pure, "c"), FSM_input(FSM_pure, "d")}, names{}, names{"a"});
  bddpp_manager* m = fba.get_manager();
  EXPECT_EQ(fba.my_bddtoa(m->Bdd_zero()), "0");
  EXPECT_EQ(fba.my_bddtoa(m->Bdd_one()), "1");
  const bdd f = m->Bdd_or(m->Bdd_and(m->Bdd_var_by_name("c"), m->Bdd_not(m->Bdd_var_by_name("d"))),
                          m->Bdd_var_by_name("Xa"));
  const std::string s = fba.my_bddtoa(f);
  EXPECT_NE(s.find("+ "), std::string::npos) << s;
  EXPECT_NE(s.find("c.!d"), std::string::npos) << s;
}

// Names that clash would shift the layout: the process ends, naming the name.
TEST(FBADeathTest, ClashingNamesEndTheProcess) {
  // Each case repeats one name across inputs, actions and state variables, counting the derived
  // names. For example, a state named "anext" becomes Xanext, the name of a's next-state variable.
  struct clash {
    std::list<FSM_input> inputs;
    names actions, states;
    const char* name;
  } cases[] = {
      {{}, {}, {"a", "anext"}, "Xanext"},
      {{FSM_input(FSM_pure, "Xa")}, {}, {"a"}, "Xa"},
      {{FSM_input(FSM_pure, "go"), FSM_input(FSM_bool, "go")}, {}, {"a"}, "go"},
      {{}, {}, {"a", "a"}, "Xa"},
      {{FSM_input(FSM_pure, "go")}, {"x", "x"}, {"a"}, "x"},
      {{FSM_input(FSM_pure, "go")}, {"go"}, {"a"}, "go"},
      {{}, {"Xanext"}, {"a"}, "Xanext"},
  };
  // The death test runs the constructor in a child process, which must exit with code 1 after
  // printing exactly the one message naming the clash.
  for (const clash& c : cases) {
    std::set<int> init;
    EXPECT_EXIT(FBA("m", init, c.inputs, c.actions, c.states), testing::ExitedWithCode(1),
                std::string("^ERROR in FBA::FBA\\(\\): the name ") + c.name +
                    " is given to two variables, inputs or actions\n$");
  }
}

// ---------------------------------------------------------------------------
// Folding
// ---------------------------------------------------------------------------
TEST_F(FBATables, RealTransitionFromOneToTwo) {
  // Bit 0 of state 1 and bit 1 of state 2 are set, so a is forced to 0 and b to 1 under g, the
  // guard ANDed with the source state. Action x, with condition one, emits g; action y, with
  // condition c, emits c.g = g.
  bdd acts[2] = {one, c};
  fba.add_evolution(FBA_real_transition(&fba, 1, 2, acts, c));
  const bdd g = m->Bdd_and(c, m->Bdd_and(Xa, m->Bdd_not(Xb)));
  expect_tables({g, zero}, {zero, g}, {g, g});
}

// State 1 as a set is {0} and state 2 is {1}, so the set form in a separate automaton gives the
// same tables up to manager translation.
TEST_F(FBATables, RealAndSetFormsGiveIdenticalTables) {
  bdd acts[2] = {zero, c};
  fba.add_evolution(FBA_real_transition(&fba, 1, 2, acts, c));
  std::vector<bdd> f0{fba.get_forcage_0(0), fba.get_forcage_0(1)};
  std::vector<bdd> f1{fba.get_forcage_1(0), fba.get_forcage_1(1)};
  std::vector<bdd> em{fba.get_emission(0), fba.get_emission(1)};

  std::set<int> init{1};
  FBA other("m", init, {FSM_input(FSM_pure, "c")}, names{"x", "y"}, names{"a", "b"});
  bddpp_manager* om = other.get_manager();
  const bdd oc = om->Bdd_var_by_name("c");
  bdd oacts[2] = {om->Bdd_zero(), oc};
  other.add_evolution(FBA_transition(&other, {0}, {1}, oacts, oc));
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Bdd_isomorphe(m, om, other.get_forcage_0(i)), f0[i]);
    EXPECT_EQ(Bdd_isomorphe(m, om, other.get_forcage_1(i)), f1[i]);
    EXPECT_EQ(Bdd_isomorphe(m, om, other.get_emission(i)), em[i]);
  }
  // Folding again changes nothing.
  fba.add_evolution(FBA_transition(&fba, {0}, {1}, acts, c));
  expect_tables(f0, f1, em);
}

// Literal form: the source {0,1} is Xa.Xb, the empty target forces both variables to 0, and no
// literals give a guard of one.
TEST_F(FBATables, LiteralFormAndExtraEmissions) {
  std::set<int> from{0, 1}, to{};
  fba.add_evolution(from, to, {}, {}, {});
  const bdd src = m->Bdd_and(Xa, Xb);
  expect_tables({src, src}, {zero, zero}, {zero, zero});

  std::set<int> from2{}, to2{0};
  // The source is the all-false state, the target sets only a, and input 0 is negated, so g2 =
  // !c.!Xa.!Xb. g2 forces a to 1 and b to 0, and emits action 1.
  fba.add_evolution(from2, to2, {1}, {}, {0});
  const bdd g2 = m->Bdd_and(m->Bdd_not(c), m->Bdd_and(m->Bdd_not(Xa), m->Bdd_not(Xb)));
  expect_tables({src, m->Bdd_or(src, g2)}, {g2, zero}, {zero, g2});

  // A Moore action reads the next-state variables: state 2 with condition one gives
  // !Xanext.Xbnext.
  fba.add_Moore_action(2, 0, one);
  const bdd moore = m->Bdd_and(m->Bdd_not(Xan), Xbn);
  EXPECT_EQ(fba.get_emission(0), moore);
  // A post action on variable 0 adds Xanext.c to the emission by OR.
  fba.add_post_evolution(0, 0, c);
  EXPECT_EQ(fba.get_emission(0), m->Bdd_or(moore, m->Bdd_and(Xan, c)));
}

// Out-of-range numbers are skipped with one message each; nothing is read or
// written past a table.
TEST_F(FBATables, OutOfRangeNumbersAreSkipped) {
  // Each bad call prints one line and changes no table. With two variables the state numbers run
  // 0..3, and a default transition has a null guard.
  struct bad_call {
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {[&] { fba.add_evolution(FBA_real_transition(&fba, -1, 2, no_actions, one)); },
       "ERROR in FBA::add_evolution(): state number -1 names no state of 2 state variables, "
       "transition ignored\n"},
      {[&] { fba.add_evolution(FBA_real_transition(&fba, 0, -1, no_actions, one)); },
       "ERROR in FBA::add_evolution(): state number -1 names no state of 2 state variables, "
       "transition ignored\n"},
      {[&] { fba.add_evolution(FBA_real_transition(&fba, 5, 0, no_actions, one)); },
       "ERROR in FBA::add_evolution(): state number 5 names no state of 2 state variables, "
       "transition ignored\n"},
      {[&] { fba.add_evolution(FBA_real_transition(&fba, 0, 4, no_actions, one)); },
       "ERROR in FBA::add_evolution(): state number 4 names no state of 2 state variables, "
       "transition ignored\n"},
      {[&] { fba.add_post_evolution(2, 0, one); },
       "ERROR in FBA::add_post_evolution(): no state variable number 2, nothing emitted\n"},
      {[&] { fba.add_post_evolution(-1, 0, one); },
       "ERROR in FBA::add_post_evolution(): no state variable number -1, nothing emitted\n"},
      {[&] { fba.add_post_evolution(0, 2, one); },
       "ERROR in FBA::add_post_evolution(): no action number 2, nothing emitted\n"},
      {[&] { fba.add_Moore_action(4, 0, one); },
       "ERROR in FBA::add_Moore_action(): state number 4 names no state of 2 state variables, "
       "nothing emitted\n"},
      {[&] { fba.add_Moore_action(0, -3, one); },
       "ERROR in FBA::add_Moore_action(): no action number -3, nothing emitted\n"},
      {[&] { fba.add_evolution(FBA_real_transition()); },
       "ERROR in FBA::add_evolution(): the guard is not a function of this automaton, "
       "transition ignored\n"},
      {[&] { fba.add_post_evolution(0, 0, bdd()); },
       "ERROR in FBA::add_post_evolution(): the condition is not a function of this automaton\n"},
  };
  for (const bad_call& b : cases) {
    EXPECT_EQ(captured_err(b.call), b.message);
    expect_tables({zero, zero}, {zero, zero}, {zero, zero});
  }
  // The literal form skips the bad input and the bad action, and folds the rest.
  std::set<int> s;
  // The bad inputs, 1 in pos and -2 in neg, are reported before the bad action 9. What remains is
  // the guard c.!Xa.!Xb, forcing both variables to 0 and emitting action 0.
  const std::string err = captured_err([&] { fba.add_evolution(s, s, {0, 9}, {1, 0}, {-2}); });
  EXPECT_EQ(err,
            "ERROR in FBA::add_evolution(): no input number 1, literal ignored\n"
            "ERROR in FBA::add_evolution(): no input number -2, literal ignored\n"
            "ERROR in FBA::add_evolution(): no action number 9, action ignored\n");
  const bdd g = m->Bdd_and(c, m->Bdd_and(m->Bdd_not(Xa), m->Bdd_not(Xb)));
  expect_tables({g, g}, {zero, zero}, {g, zero});
}

// A guard from another automaton makes the whole transition ignored, whatever its action count.
TEST_F(FBATables, ActionConditionsOfAnotherAutomatonAreSkipped) {
  std::set<int> init;
  FBA small("s", init, {}, names{"z"}, names{"a", "b"});
  bdd one_action[1] = {small.get_manager()->Bdd_one()};
  // A transition sized for one action, folded into an automaton of two: the
  // guard is foreign too, so nothing is folded.
  const std::string err =
      captured_err([&] { fba.add_evolution(FBA_real_transition(&small, 0, 0, one_action, small.get_manager()->Bdd_one())); });
  EXPECT_EQ(err,
            "ERROR in FBA::add_evolution(): the guard is not a function of this automaton, "
            "transition ignored\n");
  // A transition of this automaton whose action condition is a null handle.
  bdd acts[2] = {bdd(), one};
  // A null condition skips only that action. The rest still folds: state 0 to state 3 forces both
  // variables to 1 under g, and y emits g.
  const std::string err2 =
      captured_err([&] { fba.add_evolution(FBA_real_transition(&fba, 0, 3, acts, c)); });
  EXPECT_EQ(err2,
            "ERROR in FBA::add_evolution(): condition of action 0 is not a function of this "
            "automaton, action ignored\n");
  const bdd g = m->Bdd_and(c, m->Bdd_and(m->Bdd_not(Xa), m->Bdd_not(Xb)));
  expect_tables({zero, zero}, {g, g}, {zero, g});
}

// ---------------------------------------------------------------------------
// Transition objects
// ---------------------------------------------------------------------------
TEST_F(FBATables, DefaultTransitionsCopyAndCompare) {
  // Growing a vector copies default transitions, which have no owner.
  std::vector<FBA_real_transition> v(2);
  // Resizing copies default transitions, which must all compare equal. A default real transition
  // has no conditions and states of -1, and a default set transition has empty sets.
  v.resize(40);
  std::vector<FBA_transition> w(2);
  w.resize(40);
  EXPECT_EQ(v[0], v[39]);
  EXPECT_EQ(w[0], w[39]);
  EXPECT_EQ(v[0].get_cond_actions_number(), 0);
  EXPECT_EQ(v[0].get_initial(), -1);
  EXPECT_TRUE(w[0].get_initial().empty());

  bdd acts[2] = {one, c};
  FBA_real_transition t(&fba, 1, 2, acts, c);
  FBA_real_transition d;
  // Assigning an owned transition to a default one gives the destination the source's two
  // conditions.
  d = t;  // an ownerless destination takes the owner's count
  EXPECT_EQ(d, t);
  EXPECT_EQ(d.get_cond_actions_number(), 2);
  FBA_real_transition copy(t);
  EXPECT_EQ(copy, t);
  // Assigning a default transition resets the count to zero, and the result then differs from the
  // saved copy.
  t = FBA_real_transition();  // and back to none
  EXPECT_EQ(t.get_cond_actions_number(), 0);
  EXPECT_NE(t, copy);
  std::ostringstream os;
  os << t;
  EXPECT_EQ(os.str(), "[ initial: -1, final:-1, cond: , cond actions : ]\n");
}

// After assignment the condition count follows the source's owner: 3 from an automaton of three
// actions, then 2 again.
TEST_F(FBATables, AssignmentAcrossOwnersResizesTheConditions) {
  std::set<int> init;
  FBA three("t", init, {}, names{"p", "q", "r"}, names{"a"});
  bddpp_manager* tm = three.get_manager();
  bdd acts3[3] = {tm->Bdd_one(), tm->Bdd_zero(), tm->Bdd_one()};
  FBA_transition big(&three, {0}, {}, acts3, tm->Bdd_one());
  bdd acts2[2] = {one, zero};
  FBA_transition small(&fba, {0}, {1}, acts2, c);
  small = big;
  EXPECT_EQ(small, big);
  EXPECT_EQ(small.get_cond_actions_number(), 3);
  big = FBA_transition(&fba, {0}, {1}, acts2, c);
  EXPECT_EQ(big.get_cond_actions_number(), 2);
  EXPECT_EQ(big.get_cond_action(1), zero);
}

// Equality compares states, action conditions and owner; a twin automaton with identical names and
// layout still gives an unequal transition.
TEST_F(FBATables, TransitionEquality) {
  bdd acts[2] = {one, c}, other_acts[2] = {one, zero};
  FBA_real_transition t(&fba, 1, 2, acts, c);
  EXPECT_EQ(t, FBA_real_transition(&fba, 1, 2, acts, c));
  EXPECT_NE(t, FBA_real_transition(&fba, 1, 2, other_acts, c));
  EXPECT_NE(t, FBA_real_transition(&fba, 1, 3, acts, c));
  std::set<int> init{1};
  FBA twin("m", init, {FSM_input(FSM_pure, "c")}, names{"x", "y"}, names{"a", "b"});
  bdd twin_acts[2] = {twin.get_manager()->Bdd_one(), twin.get_manager()->Bdd_var_by_name("c")};
  EXPECT_NE(t, FBA_real_transition(&twin, 1, 2, twin_acts, twin.get_manager()->Bdd_var_by_name("c")));
  FBA_transition s(&fba, {0}, {1}, acts, c);
  EXPECT_EQ(s, FBA_transition(&fba, {0}, {1}, acts, c));
  EXPECT_NE(s, FBA_transition(&fba, {0}, {0, 1}, acts, c));
  EXPECT_NE(s, FBA_transition(&fba, {0}, {1}, other_acts, c));
}

// A default transition handed by value to add_evolution is copied on the way.
TEST_F(FBATables, DefaultTransitionByValueIsRefused) {
  // The copy made on the way keeps the null guard, so the transition is refused and the tables
  // stay zero.
  FBA_transition d;
  const std::string err = captured_err([&] { fba.add_evolution(d); });
  EXPECT_EQ(err,
            "ERROR in FBA::add_evolution(): the guard is not a function of this automaton, "
            "transition ignored\n");
  expect_tables({zero, zero}, {zero, zero}, {zero, zero});
}

}  // namespace
