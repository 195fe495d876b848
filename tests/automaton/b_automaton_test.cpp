/*
 * Tests the automaton declaration and the automaton built from it: variable positions, how the
 * automaton takes over the declaration's tables, naming and renaming by position, the initial
 * state, the assertion, output negation, equation sorting, moving BDDs to another manager, the
 * text dump and connectors. Most tests use small_automaton, which declares fixed names and builds
 * the automaton only on request, so equations must be added before build(). Out-of-range queries
 * are checked by capturing stderr and comparing the exact warning text.
 */
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "automaton/b_automaton.h"

namespace {

using names = std::list<std::string>;

// An automaton with two registers s0, s1 (fed by n0, n1), inputs a, b,
// outputs y, z and the local t; equations only where the test gives them.
struct small_automaton {
  // One initial value per register, by position: the default starts s0 at 1 and s1 at 0. Positions
  // are s0 0, s1 1, n0 2, n1 3, a 4, b 5, y 6, z 7, t 8, nine variables in all.
  explicit small_automaton(std::vector<int> init = {1, 0})
  {
    names states{"s0", "s1"}, nexts{"n0", "n1"}, ins{"a", "b"},
        outs{"y", "z"}, locs{"t"};
    // The manager belongs to the declaration, so m is only read from it here and is never freed by
    // this struct.
    dec = std::make_unique<b_autom_dec>(states, nexts, ins, outs, locs);
    m = dec->manager_associe();
    init_values = init;
  }
  bdd v(const std::string& name) { return m->Bdd_var_by_name(name); }
  void eq(const std::string& name, const bdd& f)
  {
    // The expression is not kept here; the declaration's forest holds it, and the automaton later
    // finds it in the forest's table at the variable's position.
    new Bddexpression(name, dec->wood_associee(), v(name), f, 0, 0);
  }
  b_automaton& build()
  {
    // The automaton starts with the constants 1 and 0 as its last two arguments; the dump test
    // shows the 0 printed as the invariant.
    automaton = std::make_unique<b_automaton>(dec.get(), init_values.data(),
                                              m->Bdd_one(), m->Bdd_zero());
    return *automaton;
  }
  // The automaton goes first, then the declaration that it emptied.
  std::unique_ptr<b_autom_dec> dec;
  // Members are destroyed in reverse order of declaration, so declaring this after dec is what
  // makes the automaton go first.
  std::unique_ptr<b_automaton> automaton;
  bddpp_manager* m = nullptr;
  std::vector<int> init_values;
};

// Inputs keep their list order, so b, a, B take positions 2, 3, 4, followed by y at 5 and t at 6.
// With sets the order is byte order, so "B" sorts before "a" and "b". An empty local set leaves a
// null array.
TEST(AutomatonDeclaration, LayoutOfBothForms)
{
  names state{"s"}, next{"n"}, in_list{"b", "a", "B"}, out_list{"y"},
      local_list{"t"};
  b_autom_dec listed(state, next, in_list, out_list, local_list);
  EXPECT_EQ(listed.ident_associe("s"), 0);
  EXPECT_EQ(listed.ident_associe("n"), 1);
  EXPECT_EQ(listed.ident_associe("b"), 2);
  EXPECT_EQ(listed.ident_associe("B"), 4);
  EXPECT_EQ(listed.ident_associe("t"), 6);
  EXPECT_EQ(listed.ident_associe("nothing"), -1);
  EXPECT_EQ(listed.inputs[0], "b");

  std::set<std::string> in_set{"b", "a", "B"}, out_set{"y"}, local_set;
  b_autom_dec sorted(state, next, in_set, out_set, local_set);
  EXPECT_EQ(sorted.ident_associe("B"), 2);
  EXPECT_EQ(sorted.ident_associe("a"), 3);
  EXPECT_EQ(sorted.ident_associe("b"), 4);
  EXPECT_EQ(sorted.locals, nullptr);
  EXPECT_EQ(sorted.locals_number, 0);
  EXPECT_EQ(sorted.nom_ident_associe(sorted.bdd_ident_associe("y")), "y");
  EXPECT_TRUE(sorted.bdd_ident_associe("nothing") ==
              sorted.manager_associe()->Bdd_zero());
}

// With no registers the state arrays are null and the inputs start at position 0.
TEST(AutomatonDeclaration, ACombinationalCircuitStartsWithItsInputs)
{
  names none, in_list{"a"}, out_list{"y"};
  b_autom_dec dec(none, none, in_list, out_list, none);
  EXPECT_EQ(dec.state_vars, nullptr);
  EXPECT_EQ(dec.next_state_vars, nullptr);
  EXPECT_EQ(dec.state_vars_number, 0);
  EXPECT_EQ(dec.ident_associe("a"), 0);
  EXPECT_EQ(dec.ident_associe("y"), 1);
}

// Adding a name that is already declared changes nothing, so the count stays at 4 (s, n, a, y).
// Each new name becomes a local at the end: t at 4 and u at 5, and the forest grows to six
// variables.
TEST(AutomatonDeclaration, AddIdent)
{
  names state{"s"}, next{"n"}, in_list{"a"}, out_list{"y"}, none;
  b_autom_dec dec(state, next, in_list, out_list, none);
  dec.add_ident("a");
  EXPECT_EQ(dec.locals_number, 0);
  EXPECT_EQ(dec.manager_associe()->variables_number, 4);
  dec.add_ident("t");
  dec.add_ident("u");
  ASSERT_EQ(dec.locals_number, 2);
  EXPECT_EQ(dec.locals[0], "t");
  EXPECT_EQ(dec.locals[1], "u");
  EXPECT_EQ(dec.ident_associe("u"), 5);
  EXPECT_EQ(dec.wood_associee()->Nb_bdd_vars(), 6);
}

// Two registers but only one next-state name. Each constructor form prints its own message and
// exits with code 1, and the anchored pattern requires that message to be the whole of stderr.
TEST(AutomatonDeclarationDeathTest, RegistersNeedOneNextStateEach)
{
  names state{"s0", "s1"}, next{"n0"}, none;
  std::set<std::string> no_names;
  EXPECT_EXIT(b_autom_dec(state, next, none, none, none),
              ::testing::ExitedWithCode(1),
              "^Parameters error in b_autom_dec::b_autom_dec\\(lists\\)\n$");
  EXPECT_EXIT(b_autom_dec(state, next, no_names, no_names, no_names),
              ::testing::ExitedWithCode(1),
              "^Parameters error in b_autom_dec::b_autom_dec\\(sets\\)\n$");
}

// The automaton shares the declaration's state array and forest (the pointers are equal) but
// copies the initial values. levels_number stays 0 until sort() runs, and the only equation, n0's,
// gives nb_equ_def 1.
TEST(Automaton, TakesOverTheDeclaration)
{
  small_automaton s;
  s.eq("n0", s.v("a"));
  b_automaton& a = s.build();
  s.init_values[0] = 0;  // the automaton has its own copy
  EXPECT_EQ(a.state_vars, s.dec->state_vars);
  EXPECT_EQ(a.wood_associee(), s.dec->wood_associee());
  EXPECT_EQ(a.manager_associe(), s.m);
  EXPECT_EQ(a.valeur_initiale_state_var(0), 1);
  EXPECT_EQ(a.levels_number, 0);
  EXPECT_EQ(a.nb_state_vars(), 2);
  EXPECT_EQ(a.nb_inputs(), 2);
  EXPECT_EQ(a.nb_outputs(), 2);
  EXPECT_EQ(a.nb_locals(), 1);
  EXPECT_EQ(a.nb_equ_def(), 1);
  // The destructor deletes the manager even when it was flagged shared;
  // the leak checker sees the difference.
  a.set_common_bdd_manager(1);
  EXPECT_EQ(a.wood_associee()->shared_manager, 1);
}

// The table is indexed by variable position. Equations of registers (n0 at 2, n1 at 3) and outputs
// (z at 7) get user type 1, while the local t at 8 gets 0. The output y has no equation, so its
// entry is null.
TEST(Automaton, RegisterAndOutputEquationsAreKept)
{
  small_automaton s;
  s.eq("n0", s.v("a"));
  s.eq("n1", s.v("s0"));
  s.eq("z", s.v("b"));  // output y has no equation
  s.eq("t", s.v("s1"));
  b_automaton& a = s.build();
  Bddexpression** table = a.wood_associee()->Exp_table();
  EXPECT_EQ(table[2]->getUserType(), 1);
  EXPECT_EQ(table[3]->getUserType(), 1);
  EXPECT_EQ(table[6], nullptr);
  EXPECT_EQ(table[7]->getUserType(), 1);
  EXPECT_EQ(table[8]->getUserType(), 0);
}

TEST(Automaton, NamesByPosition)
{
  small_automaton s;
  b_automaton& a = s.build();
  EXPECT_EQ(a.nom_state_var(1), "s1");
  EXPECT_EQ(a.nom_next_state_var(0), "n0");
  EXPECT_EQ(a.nom_input(1), "b");
  EXPECT_EQ(a.nom_output(0), "y");
  EXPECT_EQ(a.nom_local(0), "t");
  EXPECT_EQ(a.nom_associe(8), "t");
  EXPECT_EQ(a.ident_associe("z"), 7);
  EXPECT_EQ(a.ident_associe(a.bdd_ident_associe("b")), 5);
  EXPECT_EQ(a.nom_ident_associe(s.v("s1")), "s1");

  // Each row calls one name query through a member pointer, with a position just outside its
  // range. The query must return "?" and print a message that names that method.
  const struct {
    std::string (b_automaton::*query)(int);
    int position;
    const char* message;
  } outside[] = {
      {&b_automaton::nom_state_var, 2, "nom_state_var"},
      {&b_automaton::nom_next_state_var, -1, "nom_next_state_var"},
      {&b_automaton::nom_input, 2, "nom_input"},
      {&b_automaton::nom_output, 2, "nom_output"},
      {&b_automaton::nom_output, -1, "nom_output"},
      {&b_automaton::nom_local, 1, "nom_local"},
  };
  for (const auto& c : outside) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ((a.*c.query)(c.position), "?") << c.message;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              std::string("dans b_automaton::") + c.message +
                  "() : indice hors limite !\n");
  }
}

// Renaming the first input to "b" leaves two inputs named b, and num_input returns the first, 0.
// nom_associe(4) still gives "a", so the manager's names stay as they were. Renames out of range
// only print, so "x" is found neither as an input nor as an output, and -1 + -1 gives -2.
TEST(Automaton, RenamingTouchesOnlyTheNameArrays)
{
  small_automaton s;
  b_automaton& a = s.build();
  a.change_nom_input(0, "b");
  EXPECT_EQ(a.num_input("b"), 0);  // the first of two
  EXPECT_EQ(a.nom_associe(4), "a");
  a.change_nom_output(1, "out");
  EXPECT_EQ(a.num_output("out"), 1);
  EXPECT_EQ(a.num_output("z"), -1);
  EXPECT_EQ(a.num_local("t"), 0);
  EXPECT_EQ(a.num_local("a"), -1);

  ::testing::internal::CaptureStderr();
  a.change_nom_input(2, "x");
  a.change_nom_output(-1, "x");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "dans b_automaton::change_nom_input() : indice hors limite !\n"
            "dans b_automaton::change_nom_output() : indice hors limite !\n");
  EXPECT_EQ(a.num_input("x") + a.num_output("x"), -2);
}

// Initial values {1, 0} give the state function s0 and not s1. etat_init overwrites all nine
// entries, puts the register values first and 2 everywhere else, and returns 9.
TEST(Automaton, InitialState)
{
  small_automaton s({1, 0});
  b_automaton& a = s.build();
  EXPECT_TRUE(a.bdd_etat_init() ==
              s.m->Bdd_and(s.v("s0"), s.m->Bdd_not(s.v("s1"))));
  std::vector<int> values(9, 7);
  EXPECT_EQ(a.etat_init(values.data()), 9);
  EXPECT_EQ(values, (std::vector<int>{1, 0, 2, 2, 2, 2, 2, 2, 2}));

  ::testing::internal::CaptureStderr();
  EXPECT_EQ(a.valeur_initiale_state_var(2), 2);
  EXPECT_EQ(a.valeur_initiale_state_var(-1), 2);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Warning: call of b_automaton::valeur_initiale_state_var() with "
            "an id out of range ...\n"
            "Warning: call of b_automaton::valeur_initiale_state_var() with "
            "an id out of range ...\n");

  // An unknown initial value counts as 0 in the state function.
  small_automaton unknown({2, 1});
  // With {2, 1}, the unknown s0 is read as 0, so the result is not s0 and s1.
  EXPECT_TRUE(unknown.build().bdd_etat_init() ==
              unknown.m->Bdd_and(unknown.m->Bdd_not(unknown.v("s0")),
                                 unknown.v("s1")));

  names none, in_list{"a"};
  b_autom_dec combinational(none, none, in_list, none, none);
  bddpp_manager* m = combinational.manager_associe();
  // Without registers, the initial values may be null and the state function is the constant 1.
  b_automaton c(&combinational, nullptr, m->Bdd_one(), m->Bdd_zero());
  EXPECT_TRUE(c.bdd_etat_init() == m->Bdd_one());
}

// For "a and not s0" with every value 2 (unknown) the result is 2. Setting a (position 4) to 0
// gives 0, and then a = 1 with s0 = 0 gives 1.
TEST(Automaton, Assertion)
{
  small_automaton s;
  b_automaton& a = s.build();
  a.change_assertion("a and not s0");
  EXPECT_TRUE(a.assertion == s.m->Bdd_and(s.v("a"), s.m->Bdd_not(s.v("s0"))));
  std::vector<int> values(9, 2);
  EXPECT_EQ(a.verifie_assertion(values.data()), 2);
  values[4] = 0;
  EXPECT_EQ(a.verifie_assertion(values.data()), 0);
  values[4] = 1;
  values[0] = 0;
  EXPECT_EQ(a.verifie_assertion(values.data()), 1);
  // A composition of automata without assertions has the null handle.
  a.assertion = bdd();
  EXPECT_EQ(a.verifie_assertion(values.data()), 1);

  // Each refused text prints the parse error and leaves the assertion at the constant 1. The
  // assertion is set to "a" first so that this reset can be seen.
  for (const char* refused : {"a and", "unknown_name", ""}) {
    a.change_assertion("a");
    ::testing::internal::CaptureStderr();
    a.change_assertion(refused);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(
                  "Error in parsing assertion ...\n"),
              std::string::npos)
        << "'" << refused << "'";
    EXPECT_TRUE(a.assertion == s.m->Bdd_one()) << "'" << refused << "'";
  }
}

// Output 1 is z at position 7, so its equation becomes not b. The null handle returned for y shows
// that an output without an equation stays without one.
TEST(Automaton, ReverseOutputNegatesOnlyAnOutputEquation)
{
  small_automaton s;
  s.eq("n0", s.v("a"));
  s.eq("z", s.v("b"));
  s.eq("t", s.v("s1"));
  b_automaton& a = s.build();
  Bddexpression** table = a.wood_associee()->Exp_table();
  a.reverse_output(1);
  EXPECT_TRUE(table[7]->expression == s.m->Bdd_not(s.v("b")));
  a.reverse_output(0);  // y has no equation
  // Positions outside the outputs belong to the local t and the register
  // n0: their equations stay as they are.
  a.reverse_output(2);
  a.reverse_output(-4);
  EXPECT_TRUE(table[8]->expression == s.v("s1"));
  EXPECT_TRUE(table[2]->expression == s.v("a"));
  EXPECT_TRUE(a.bdd_exp_ident_associe("z") == s.m->Bdd_not(s.v("b")));
  EXPECT_TRUE(a.bdd_exp_ident_associe("y") == bdd());
}

// The equations chain t = a and s0, then y = t, then n0 = y or b. An empty result from sort()
// means no loop was found, and earliest_sort lists t, y, n0 (positions 8, 6, 2) in the order their
// inputs become ready.
TEST(Automaton, SortFindsLevelsAndLoops)
{
  small_automaton s;
  s.eq("t", s.m->Bdd_and(s.v("a"), s.v("s0")));
  s.eq("y", s.v("t"));
  s.eq("n0", s.m->Bdd_or(s.v("y"), s.v("b")));
  b_automaton& a = s.build();
  EXPECT_TRUE(a.sort().empty());
  const int levels = a.levels_number;
  EXPECT_GT(levels, 0);
  const std::list<long> order = a.wood_associee()->earliest_sort();
  EXPECT_EQ(order, (std::list<long>{8, 6, 2}));

  // A second sort starts again from the equations as they now are.
  new Bddexpression("n1", a.wood_associee(), s.v("n1"), s.v("n0"), 0, 0);
  // n1 = n0 depends on the last equation of the chain, so sorting again adds exactly one level.
  EXPECT_TRUE(a.sort().empty());
  EXPECT_EQ(a.levels_number, levels + 1);

  small_automaton looped;
  looped.eq("y", looped.v("t"));
  looped.eq("t", looped.m->Bdd_and(looped.v("y"), looped.v("a")));
  // y and t feed each other, so sort() returns the positions 6 and 8 of the equations on the loop.
  EXPECT_EQ(looped.build().sort(), (std::list<long>{6, 8}));
}

TEST(Automaton, BddIsomorpheRenamesVariables)
{
  small_automaton s;
  b_automaton& a = s.build();
  bddpp_manager* m = s.m;
  const bdd f = m->Bdd_or(m->Bdd_and(s.v("a"), m->Bdd_not(s.v("s0"))),
                          m->Bdd_and(m->Bdd_not(s.v("a")), s.v("t")));

  // A manager built from m; the lookups by name below show that it carries the same names.
  bddpp_manager copy(m);
  std::vector<int> identity{0, 1, 2, 3, 4, 5, 6, 7, 8};
  const bdd same = a.bdd_isomorphe(&copy, f, identity.data());
  auto in = [&](bddpp_manager& target, const char* name) {
    return target.Bdd_var_by_name(name);
  };
  EXPECT_EQ(same.manager_ref(), &copy);
  EXPECT_TRUE(same ==
              copy.Bdd_or(copy.Bdd_and(in(copy, "a"),
                                       copy.Bdd_not(in(copy, "s0"))),
                          copy.Bdd_and(copy.Bdd_not(in(copy, "a")),
                                       in(copy, "t"))));

  // a -> x0, s0 -> x2, t -> x1 in a manager of its own order.
  bddpp_manager other;
  const bdd x0 = other.New_var_last("x0"), x1 = other.New_var_last("x1"),
            x2 = other.New_var_last("x2");
  // map[i] is the target position of source variable i: a (4) goes to x0, s0 (0) to x2 and t (8)
  // to x1. The other entries stay -1, because f does not use those variables.
  std::vector<int> map(9, -1);
  map[4] = 0;
  map[0] = 2;
  map[8] = 1;
  EXPECT_TRUE(a.bdd_isomorphe(&other, f, map.data()) ==
              other.Bdd_or(other.Bdd_and(x0, other.Bdd_not(x2)),
                           other.Bdd_and(other.Bdd_not(x0), x1)));
  // The constants map to the target's constants, and a null handle stays null.
  EXPECT_TRUE(a.bdd_isomorphe(&other, m->Bdd_zero(), map.data()) ==
              other.Bdd_zero());
  EXPECT_TRUE(a.bdd_isomorphe(&other, m->Bdd_not(m->Bdd_zero()),
                              map.data()) == other.Bdd_one());
  EXPECT_TRUE(a.bdd_isomorphe(&other, bdd(), map.data()) == bdd());
}

TEST(Automaton, DumpWithFewerEquationsThanRegisters)
{
  // Register lines follow the equations in position order; where none is
  // left, the register's next-state name stands in.
  small_automaton s;
  s.eq("y", s.m->Bdd_and(s.v("a"), s.m->Bdd_not(s.v("s1"))));
  b_automaton& a = s.build();
  // With the null assertion the dump has no assertion line, while the invariant is still printed.
  a.assertion = bdd();
  std::ostringstream out;
  out << a;
  EXPECT_EQ(out.str(),
            "state s0:n0:1, s1:n1:0;\n\n"
            "inputs a, b;\n\n"
            "outputs y, z;\n\n"
            "locals t;\n\n"
            "initial\n"
            "y' = 1\n"
            "n1' = 0\n\n"
            "definitions\n"
            "y = not s1 and a;\n\n"
            "invariant 0;\n\n");
}

TEST(AutomatonConnector, FieldsAndText)
{
  std::ostringstream out;
  // The default connector has -1 in all four fields. The constructor's arguments print in order as
  // "0:2 --> 1:0", and the assignment copies every field.
  b_automaton_connector unset, wire(0, 2, 1, 0);
  out << unset << wire;
  EXPECT_EQ(out.str(), "-1:-1 --> -1:-1\n0:2 --> 1:0\n");
  unset = wire;
  EXPECT_EQ(unset.source_output, 2);
  EXPECT_EQ(unset.target_automaton, 1);
}

}  // namespace
