/*
 * Tests b_automaton's clean-up and transformation methods on circuits built with AutomatonBuilder
 * or loaded from example BLIF files. useless_clean is checked on its stdout report, the use marks
 * it returns and the equations it deletes. forget_exist_inputs and forget_forall_inputs are
 * compared with a brute-force quantification made with the same manager's BDD calls. make_sortable
 * is checked on a loop that an input can open, on a circuit without loops, and on a loop it cannot
 * open. streams_of captures stdout and stderr around each call under test.
 */
#include "automaton/b_automaton.h"
#include "tests/automaton/automaton_builder.h"
#include "tests/automaton/automaton_ops_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <list>
#include <map>
#include <set>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using names = std::list<std::string>;

struct streams {
  std::string out, err;
};

// Starts both captures before f runs and reads both back after it, so anything f prints on either
// stream is returned.
template <class F>
streams streams_of(F f)
{
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  f();
  streams s;
  s.err = ::testing::internal::GetCapturedStderr();
  s.out = ::testing::internal::GetCapturedStdout();
  return s;
}

bool has_equation(b_automaton& a, const std::string& name)
{
  // The manager's index of the name also indexes the forest's expression table, and a null entry
  // there means the variable has no equation.
  const long p = a.manager_associe()->Index_var_by_name(name);
  return a.wood_associee()->Exp_table()[p] != nullptr;
}

TEST(UselessClean, DeletesEveryUselessEquationItReports)
{
  // v reads u and both are useless: v comes later in the order, so a
  // single ascending pass would refuse u while v still reads it.
  AutomatonBuilder b{{}, {"a", "b", "c"}, {"y"}, {"u", "v"}};
  b.eq("y", b.v("a"));
  b.eq("u", b.v("b"));
  b.eq("v", b.And(b.v("u"), b.v("c")));
  b_automaton* a = b.build();
  int* used = nullptr;
  // useless_clean prints its report on stdout and a notice on stderr, and returns a new[] array of
  // use marks that the caller must delete[].
  const streams s = streams_of([&] { used = a->useless_clean(); });
  ASSERT_NE(used, nullptr);
  EXPECT_EQ(s.out,
            "useless_clean report:\n"
            " variable: b\n variable: c\n variable: u\n variable: v\n"
            "\n4 useless variables identified ... cancelling\n"
            "0 useless latches identified ... cancelling\n");
  // rfind at position 0 succeeds only when stderr starts with this text.
  EXPECT_EQ(s.err.rfind("b_automaton::useless_clean() A CONTROLER ...\n0\n", 0), 0u) << s.err;
  // There is one mark per variable, in the order a, b, c, y, u, v, so only a and y are used.
  EXPECT_EQ(std::vector<int>(used, used + 6), (std::vector<int>{1, 0, 0, 1, 0, 0}));
  delete[] used;
  EXPECT_FALSE(has_equation(*a, "u"));
  EXPECT_FALSE(has_equation(*a, "v"));
  EXPECT_TRUE(has_equation(*a, "y"));
  EXPECT_EQ(a->nb_equ_def(), 1);
  // The deleted locals are now reported as variables without an equation.
  EXPECT_EQ(a->identify_undef_variables(), (names{"u", "v"}));
}

TEST(UselessClean, NeededRegisterKeepsItsTransition)
{
  // The output reads s, so s' and what it reads are needed; t is not
  // read and its register is a useless latch.
  AutomatonBuilder b{{"s", "t"}, {"a", "c"}, {"o"}, {"l"}};
  b.eq("s'", b.v("l"));
  b.eq("l", b.And(b.v("a"), b.v("s")));
  b.eq("t'", b.v("c"));
  b.eq("o", b.v("s"));
  b_automaton* a = b.build();
  int* used = nullptr;
  const streams s = streams_of([&] { used = a->useless_clean(); });
  // Three names are listed, but the counts split them into 2 useless variables and 1 useless
  // latch.
  EXPECT_EQ(s.out,
            "useless_clean report:\n"
            " variable: t\n variable: t'\n variable: c\n"
            "\n2 useless variables identified ... cancelling\n"
            "1 useless latches identified ... cancelling\n");
  delete[] used;
  EXPECT_TRUE(has_equation(*a, "s'"));
  EXPECT_TRUE(has_equation(*a, "l"));
  EXPECT_FALSE(has_equation(*a, "t'"));
  // Only t' loses its equation, and s keeps s' and everything s' reads.
  EXPECT_EQ(a->identify_undef_variables(), names{"t'"});
}

TEST(UselessClean, ForestWithoutVariables)
{
  AutomatonBuilder b{{}, {}, {}};
  b_automaton* a = b.build();
  // Any non-null value works here, so the test can see useless_clean return null for a forest
  // without variables.
  int* used = reinterpret_cast<int*>(1);
  const streams s = streams_of([&] { used = a->useless_clean(); });
  EXPECT_EQ(used, nullptr);
  EXPECT_EQ(s.err, "b_automaton::useless_clean() A CONTROLER ...\n");
  EXPECT_EQ(s.out, "");
}

TEST(InternalUseDetection, MarksWhatAnEquationReadsThroughLoops)
{
  AutomatonBuilder b{{}, {"a"}, {"y"}, {"p", "q"}};
  b.eq("y", b.v("p"));
  b.eq("p", b.And(b.v("q"), b.v("a")));
  b.eq("q", b.v("p"));
  b_automaton* a = b.build();
  // a, y, p, q: y reads p, p reads q and a.
  std::vector<int> used(4, 0);
  // The first call, from y, marks y, p, q and a through the p-q loop and returns 1. Later calls on
  // the same marks return 0, as do calls from the input a and from index 9, which lies past the
  // four variables.
  EXPECT_EQ(internal_use_detection(a->wood_associee(), used.data(), 1), 1);
  EXPECT_EQ(used, (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(internal_use_detection(a->wood_associee(), used.data(), 1), 0);
  EXPECT_EQ(internal_use_detection(a->wood_associee(), used.data(), 0), 0);  // an input
  EXPECT_EQ(internal_use_detection(a->wood_associee(), used.data(), 9), 0);
}

TEST(IdentifyUndefVariables, CompleteCircuitHasNone)
{
  // A complete example circuit gives every declared variable an equation.
  std::unique_ptr<b_automaton> a = ops::load_blif(ops::example("traffic"));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->identify_undef_variables(), names{});
}

// Right member of the named equation as a sum of products.
std::string text_of(b_automaton& a, const std::string& name)
{
  const bdd f = a.bdd_exp_ident_associe(name);
  return f == bdd() ? "<none>" : a.manager_associe()->Print_sop_to_String("+", ".", "!", "", f, 2);
}

TEST(ForgetInputs, QuantifiesEveryRightMember)
{
  for (bool universal : {false, true}) {
    AutomatonBuilder b{{"s", "t"}, {"a"}, {"y"}};
    // y = a.s + !a.t. Quantifying a away existentially gives s + t, and universally gives s.t.
    b.eq("y", b.Or(b.And(b.v("a"), b.v("s")), b.And(b.Not(b.v("a")), b.v("t"))));
    b_automaton* a = b.build();
    if (universal)
      a->forget_forall_inputs();
    else
      a->forget_exist_inputs();
    EXPECT_EQ(a->bdd_exp_ident_associe("y"),
              universal ? b.And(b.v("s"), b.v("t")) : b.Or(b.v("s"), b.v("t")));
  }
}

TEST(ForgetInputs, RegisterKeepsItsTransitionWhenItBecomesConstant)
{
  // d = a.s is read by the output: d = 0 is substituted into o, and d
  // keeps its equation.
  AutomatonBuilder b{{"s", "t"}, {"a"}, {"o"}};
  b.eq("s'", b.And(b.v("a"), b.v("s")));
  b.eq("t'", b.v("t"));
  b.eq("o", b.Or(b.v("s'"), b.v("t")));
  b_automaton* a = b.build();
  a->forget_forall_inputs();
  // Under forall, s' = a.s becomes 0, and since o reads s', o becomes 0 + t = t.
  EXPECT_EQ(text_of(*a, "s'"), "0");
  EXPECT_EQ(text_of(*a, "o"), "t");
  EXPECT_EQ(a->identify_undef_variables(), names{});

  // A local that becomes constant is substituted and deleted.
  AutomatonBuilder c{{"t"}, {"a"}, {"y"}, {"z"}};
  c.eq("t'", c.v("t"));
  c.eq("z", c.And(c.v("a"), c.v("t")));
  c.eq("y", c.Or(c.v("z"), c.v("t")));
  b_automaton* l = c.build();
  l->forget_forall_inputs();
  EXPECT_EQ(text_of(*l, "y"), "t");
  EXPECT_EQ(text_of(*l, "z"), "<none>");
}

// Forgetting the inputs by brute force, one input at a time: every right
// member becomes the disjunction (conjunction) of its two cofactors on the
// input; then a constant that another equation reads is substituted into
// it, and dropped when it is a local, until none is left to substitute.
void check_forget_by_brute_force(const std::string& path)
{
  std::unique_ptr<b_automaton> original = ops::load_blif(path);
  ASSERT_TRUE(original);
  bddpp_manager* o = original->manager_associe();
  // Variables are laid out as n present-state variables, n next-state variables, then the inputs,
  // the outputs and the locals, so first_local is the index of the first local.
  const int n = original->nb_state_vars(), inputs = original->nb_inputs();
  const long first_local = 2L * n + inputs + original->nb_outputs();
  for (bool universal : {false, true}) {
    SCOPED_TRACE(universal ? "forall" : "exist");
    std::map<long, bdd> brute;
    // Starts from every right member of the loaded circuit, keyed by its variable's index.
    for (long p : original->wood_associee()->exp_ids)
      brute[p] = original->wood_associee()->Exp_table()[p]->expression;
    for (int i = 0; i < inputs; ++i) {
      const bdd v = o->Bdd_var_by_index(2 * n + i);
      for (auto& c : brute) {
        // The cofactors on v and !v: their conjunction quantifies v universally and their
        // disjunction existentially.
        const bdd high = o->Bdd_reduce(c.second, v), low = o->Bdd_reduce(c.second, o->Bdd_not(v));
        c.second = universal ? o->Bdd_and(high, low) : o->Bdd_or(high, low);
      }
      // Repeats until no constant is left that some other equation still reads.
      for (bool changed = true; changed;) {
        changed = false;
        for (auto it = brute.begin(); it != brute.end();) {
          const bdd x = o->Bdd_var_by_index(it->first);
          bool read = false;
          for (const auto& r : brute)
            read = read || (r.first != it->first && o->Bdd_depends_on(r.second, x));
          // Bdd_is_tautology holds here for both constants, and only a constant that another
          // equation reads is substituted.
          if (!read || !o->Bdd_is_tautology(it->second)) {
            ++it;
            continue;
          }
          // Reducing by x when the member is 1, or by !x when it is 0, replaces x by its value in
          // every member, its own included.
          const bdd literal = o->Bdd_is_one_tautologic(it->second) ? x : o->Bdd_not(x);
          for (auto& r : brute)
            r.second = o->Bdd_reduce(r.second, literal);
          changed = true;
          // A local is dropped once it has been substituted, while state and output equations stay
          // even when constant.
          it = it->first >= first_local ? brute.erase(it) : std::next(it);
        }
      }
    }

    std::unique_ptr<b_automaton> a = ops::load_blif(path);
    if (universal)
      a->forget_forall_inputs();
    else
      a->forget_exist_inputs();
    bddpp_manager* m = a->manager_associe();
    // The real call must leave the same number of equations, each printing as the same sum of
    // products, and none may still read an input index.
    EXPECT_EQ(a->nb_equ_def(), static_cast<int>(brute.size()));
    for (const auto& c : brute) {
      const std::string name = o->Name_var_by_index(c.first);
      Bddexpression* e = a->wood_associee()->Exp_table()[c.first];
      ASSERT_NE(e, nullptr) << name;
      EXPECT_EQ(m->Print_sop_to_String("+", ".", "!", "", e->expression, 2),
                o->Print_sop_to_String("+", ".", "!", "", c.second, 2))
          << name;
      for (long v : m->set_of_index_depend_on(e->expression))
        EXPECT_FALSE(v >= 2 * n && v < 2 * n + inputs) << name;
    }
  }
}

TEST(ForgetInputs, MatchesQuantificationByBruteForce)
{
  for (const char* name : {"counter", "traffic"})
    check_forget_by_brute_force(ops::example(name));
  // A public circuit is checked only when public_circuit returns a non-empty path.
  for (const char* name : {"s27", "bbtas", "dk27"}) {
    const std::string path = ops::public_circuit(name);
    if (!path.empty())
      check_forget_by_brute_force(path);
  }
}

TEST(MakeSortable, FalseLoopIsBrokenOnTheInput)
{
  // y1 = a ? x : y2 and y2 = a ? y1 : z read each other, but for each
  // value of a only one reads the other: both are a ? x : z.
  AutomatonBuilder b{{}, {"a", "x", "z"}, {"y1", "y2"}};
  const bdd a = b.v("a");
  b.eq("y1", b.m->Bdd_ite(a, b.v("x"), b.v("y2")));
  b.eq("y2", b.m->Bdd_ite(a, b.v("y1"), b.v("z")));
  b_automaton* l = b.build();
  // A non-empty result from sort() means the two equations still form a loop.
  EXPECT_FALSE(l->sort().empty());

  const std::string path = ::testing::TempDir() + "make_sortable_trace.txt";
  std::fstream trace(path, std::ios::out | std::ios::trunc);
  int result = -1;
  // With both flags set to 1 the call prints its notice on stdout and writes the sorted forest
  // into trace, while the 0, 0 calls below print nothing.
  const streams s = streams_of([&] { result = l->make_sortable(1, 1, trace); });
  trace.close();
  std::ifstream back(path);
  const std::string dumped((std::istreambuf_iterator<char>(back)), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  EXPECT_EQ(result, 1);
  EXPECT_EQ(s.out, "call make_sortable process \n   terminated ...\n");
  EXPECT_EQ(dumped.rfind("sorted and expanded wood:\n", 0), 0u) << dumped;

  // The cofactor variables are new locals, after every other variable.
  const long count = l->manager_associe()->variables_number;
  ASSERT_GT(l->nb_locals(), 0);
  // There were five variables before the call, a, x, z, y1 and y2, and every variable added is a
  // local, numbered after them in order.
  EXPECT_EQ(count, 5 + l->nb_locals());
  for (int i = 0; i < l->nb_locals(); ++i)
    EXPECT_EQ(l->nom_local(i), l->nom_associe(5 + i));
  EXPECT_TRUE(l->sort().empty());
  // Bit 0 of in is a, bit 1 is x and bit 2 is z, so both outputs equal x when a is 1 and z
  // otherwise. For example in = 6 gives a = 0 and z = 1, so both outputs are 1.
  for (unsigned long in = 0; in < 8; ++in) {
    const std::vector<int> r = ops::step(*l, {}, in);
    const int expected = (in & 1u) ? static_cast<int>((in >> 1) & 1u) : static_cast<int>((in >> 2) & 1u);
    EXPECT_EQ(ops::value_of(*l, r, "y1"), expected) << in;
    EXPECT_EQ(ops::value_of(*l, r, "y2"), expected) << in;
  }
}

TEST(MakeSortable, NothingToBreak)
{
  std::unique_ptr<b_automaton> a = ops::load_blif(ops::example("traffic"));
  ASSERT_TRUE(a);
  std::fstream trace;
  const int locals = a->nb_locals();
  const int equations = a->nb_equ_def();
  int result = -1;
  const streams s = streams_of([&] { result = a->make_sortable(0, 0, trace); });
  // Status 1 with nothing printed and the counts unchanged when there is no loop to open.
  EXPECT_EQ(result, 1);
  EXPECT_EQ(s.out, "");
  EXPECT_EQ(a->nb_locals(), locals);
  EXPECT_EQ(a->nb_equ_def(), equations);
  EXPECT_TRUE(a->sort().empty());
}

TEST(MakeSortable, TrueLoopIsReportedAndKept)
{
  // p = NOT q and q = p read no input: no split can open the loop.
  AutomatonBuilder b{{}, {"a"}, {"y"}, {"p", "q"}};
  b.eq("p", b.Not(b.v("q")));
  b.eq("q", b.v("p"));
  b.eq("y", b.v("q"));
  b_automaton* l = b.build();
  std::fstream trace;
  int result = -1;
  streams_of([&] { result = l->make_sortable(0, 0, trace); });
  // Result 0 reports the loop as kept. No local or variable is added, and sort() still finds the
  // loop.
  EXPECT_EQ(result, 0);
  EXPECT_EQ(l->nb_locals(), 2);
  EXPECT_EQ(l->manager_associe()->variables_number, 4);
  EXPECT_FALSE(l->sort().empty());
}

TEST(ExportAwaitedInputs, OnlyWritesItsReminder)
{
  AutomatonBuilder b{{}, {"a"}, {"y"}};
  b.eq("y", b.v("a"));
  b_automaton* a = b.build();
  const streams s = streams_of([&] { a->export_awaited_inputs(); });
  // The call writes only this line and leaves the one equation in place.
  EXPECT_EQ(s.err, "A REVOIR ...\n");
  EXPECT_EQ(a->nb_equ_def(), 1);
}

}  // namespace
