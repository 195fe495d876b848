/*
 * Tests the symbolic evaluation of a b_automaton. evaluation_etat_suivant takes a point BDD,
 * returns the next-state BDD and fills an outputs BDD. evaluation_etats_suivants splits a state
 * into disjoint input conditions, each with its own next state and outputs. Small hand-built
 * automata pin exact cases, including a register that another equation reads and a register with
 * no equation, which prints an error. check_against_value_arrays walks the states reached from the
 * initial state and compares every input minterm with the value-array step from ops. Stderr is
 * captured around each evaluation, so any printed diagnostic is either matched exactly or fails
 * the test.
 */
#include "automaton/b_automaton.h"
#include "tests/automaton/automaton_builder.h"
#include "tests/automaton/automaton_ops_support.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Runs f while gtest captures stderr and returns what was written, so a test can require that an
// evaluation printed nothing, or printed exactly one message.
template <class F>
std::string stderr_of(F f)
{
  ::testing::internal::CaptureStderr();
  f();
  return ::testing::internal::GetCapturedStderr();
}

// Result of one call to evaluation_etats_suivants: count says how many cases were filled, and
// entry i of each of the three vectors belongs to case i.
struct cases {
  int count = 0;
  std::vector<bdd> conditions, nexts, outputs;
};

cases all_cases(b_automaton& a, bdd state)
{
  // Room for every case: disjoint input cubes under a complete state.
  const std::size_t room = std::size_t{1} << a.nb_inputs();
  cases c;
  c.conditions.resize(room);
  c.nexts.resize(room);
  c.outputs.resize(room);
  // The raw arrays each hold 2^inputs entries, for example four with two inputs, and count reports
  // how many of those entries the call wrote.
  c.count = a.evaluation_etats_suivants(state, c.conditions.data(), c.nexts.data(),
                                        c.outputs.data());
  return c;
}

// A register read by another equation: input a, latch d q 0, d = a, o = d.
const char* const read_next_state =
    ".model readnext\n.inputs a\n.outputs o\n.latch d q 0\n"
    ".names a d\n1 1\n.names d o\n1 1\n.end\n";

TEST(SymbolicStep, NextStateReadByAnOutputKeepsItsLiteral)
{
  std::unique_ptr<b_automaton> a = ops::load_blif_text(read_next_state);
  ASSERT_TRUE(a);
  bddpp_manager* m = a->manager_associe();
  const bdd q = m->Bdd_var_by_name("q"), in = m->Bdd_var_by_name("a");
  const bdd o = m->Bdd_var_by_name("o");
  // The point fixes input a to 1 and register q to 0.
  bdd point = m->Bdd_and(in, m->Bdd_not(q));
  bdd outputs;
  std::string errors = stderr_of([&] {
    const bdd next = a->evaluation_etat_suivant(point, 0, &outputs);
    // Since d = a = 1, the next register value is the positive literal q.
    EXPECT_EQ(next, q);
  });
  // o reads d, the next-state function, so o must come out as its positive literal instead of
  // being left free.
  EXPECT_EQ(outputs, o);
  EXPECT_EQ(errors, "");
  EXPECT_EQ(a->wood_associee()->shared_manager, 0);
  // The automaton's own forest is untouched.
  EXPECT_EQ(a->nb_equ_def(), 2);
}

// Register t has no next-state equation, so evaluation cannot decide it; the test pins the exact
// message printed and the constant-one results.
TEST(SymbolicStep, FreeInputLeavesTheRegisterFree)
{
  AutomatonBuilder b{{"s", "t"}, {"a"}, {}};
  b.eq("s'", b.And(b.v("s"), b.v("a")));  // t' has no equation
  b_automaton* a = b.build();
  bdd point = b.v("s");
  bdd outputs;
  bdd next;
  const std::string errors =
      stderr_of([&] { next = a->evaluation_etat_suivant(point, 0, &outputs); });
  EXPECT_EQ(errors, "no possible evaluation for index 0\n");
  EXPECT_EQ(next, b.m->Bdd_one());
  EXPECT_EQ(outputs, b.m->Bdd_one());
}

// With s = 1, s' = s + a is 1 and o = !s.a is 0 whatever a is, so a single case whose condition is
// one covers every input.
TEST(SymbolicCases, StateDecidesEverything)
{
  AutomatonBuilder b{{"s"}, {"a"}, {"o"}};
  b.eq("s'", b.Or(b.v("s"), b.v("a")));
  b.eq("o", b.And(b.Not(b.v("s")), b.v("a")));
  b_automaton* a = b.build();
  cases c = all_cases(*a, b.v("s"));
  ASSERT_EQ(c.count, 1);
  EXPECT_EQ(c.conditions[0], b.m->Bdd_one());
  EXPECT_EQ(c.nexts[0], b.v("s"));
  EXPECT_EQ(c.outputs[0], b.Not(b.v("o")));
  EXPECT_EQ(a->wood_associee()->shared_manager, 0);
}

// With s = 0, o = a depends on the input, so two cases come out, a with o and !a with !o, and both
// keep s at 0.
TEST(SymbolicCases, OutputEqualToAnInput)
{
  AutomatonBuilder b{{"s"}, {"a"}, {"o"}};
  b.eq("s'", b.v("s"));
  b.eq("o", b.v("a"));
  b_automaton* a = b.build();
  cases c = all_cases(*a, b.Not(b.v("s")));
  ASSERT_EQ(c.count, 2);
  EXPECT_EQ(c.conditions[0], b.v("a"));
  EXPECT_EQ(c.outputs[0], b.v("o"));
  EXPECT_EQ(c.conditions[1], b.Not(b.v("a")));
  EXPECT_EQ(c.outputs[1], b.Not(b.v("o")));
  EXPECT_EQ(c.nexts[1], b.Not(b.v("s")));
}

TEST(SymbolicCases, WideImplicantSplitsIntoDisjointCubes)
{
  // o1 = a.b blocks on a.b; the rest is split into !a and a.!b, so that
  // o2 = a is decided in each case.
  AutomatonBuilder b{{}, {"a", "b"}, {"o1", "o2"}};
  const bdd x = b.v("a"), y = b.v("b");
  b.eq("o1", b.And(x, y));
  b.eq("o2", x);
  b_automaton* a = b.build();
  cases c = all_cases(*a, b.m->Bdd_one());
  // There are three cases, not four, because the !a half is not split on b: no output depends on b
  // there.
  ASSERT_EQ(c.count, 3);
  const bdd o1 = b.v("o1"), o2 = b.v("o2");
  EXPECT_EQ(c.conditions[0], b.And(x, y));
  EXPECT_EQ(c.outputs[0], b.And(o1, o2));
  EXPECT_EQ(c.conditions[1], b.Not(x));
  EXPECT_EQ(c.outputs[1], b.And(b.Not(o1), b.Not(o2)));
  EXPECT_EQ(c.conditions[2], b.And(x, b.Not(y)));
  EXPECT_EQ(c.outputs[2], b.And(b.Not(o1), o2));
}

// Every state reached within `depth` steps from the initial state.
std::vector<std::vector<int>> reached_states(b_automaton& a, int depth)
{
  const int n = a.nb_state_vars();
  std::vector<int> init(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    init[static_cast<std::size_t>(i)] = a.valeur_initiale_state_var(i) == 1 ? 1 : 0;
  std::set<std::vector<int>> seen{init};
  std::vector<std::vector<int>> frontier{init}, all{init};
  for (int d = 0; d < depth; ++d) {
    std::vector<std::vector<int>> next;
    for (const auto& s : frontier)
      for (unsigned long in = 0; in < (1ul << a.nb_inputs()); ++in) {
        const std::vector<int> r = ops::step(a, s, in);
        // Only the first n entries of the step result, the next-state values, make up the
        // successor state.
        std::vector<int> t(r.begin(), r.begin() + n);
        // The set keeps each state once, so a state found again at a later depth is neither listed
        // nor expanded a second time.
        if (seen.insert(t).second) {
          next.push_back(t);
          all.push_back(t);
        }
      }
    frontier = next;
  }
  return all;
}

// The cases of every reached state against value-array steps: conditions
// disjoint and covering, and each input minterm of a condition giving the
// case's outputs and next state; the point form agrees as well.
void check_against_value_arrays(b_automaton& a, int depth)
{
  bddpp_manager* m = a.manager_associe();
  const int n = a.nb_state_vars();
  // Value positions are n present-state variables, n next-state variables, the inputs, then the
  // outputs; with n = 2 and 3 inputs, the first output sits at 7.
  const long first_output = 2L * n + a.nb_inputs();
  for (const std::vector<int>& s : reached_states(a, depth)) {
    bdd state = ops::cube_of(m, s, 0, n);
    cases c;
    const std::string errors = stderr_of([&] { c = all_cases(a, state); });
    EXPECT_EQ(errors, "");
    ASSERT_GE(c.count, 1);
    bdd cover = m->Bdd_zero();
    for (int i = 0; i < c.count; ++i) {
      // Each condition must not meet the union of the earlier ones, which makes the cases pairwise
      // disjoint; the union must then be one.
      EXPECT_TRUE(m->Bdd_is_zero_tautologic(m->Bdd_and(cover, c.conditions[i])));
      cover = m->Bdd_or(cover, c.conditions[i]);
    }
    EXPECT_TRUE(m->Bdd_is_one_tautologic(cover));
    for (unsigned long in = 0; in < (1ul << a.nb_inputs()); ++in) {
      std::vector<int> values = ops::point(a, s, in);
      int found = -1;
      // The first condition true at this point picks the case; disjointness leaves at most one
      // such condition.
      for (int i = 0; i < c.count && found < 0; ++i)
        if (m->Bdd_eval_for_literal(c.conditions[i], values.data()) == 1)
          found = i;
      ASSERT_GE(found, 0);
      const std::vector<int> r = ops::step(a, s, in);
      // Takes the next-state values at positions n to 2n-1 and shifts them by -n onto the
      // present-state variables, the form in which the symbolic cases report next states.
      const bdd next = ops::cube_of(m, r, n, n, -n);
      const bdd outs = ops::cube_of(m, r, first_output, a.nb_outputs());
      EXPECT_EQ(c.nexts[found], next) << "input minterm " << in;
      EXPECT_EQ(c.outputs[found], outs) << "input minterm " << in;

      // The same full literal array, turned into a point, checks the point form against the same
      // step.
      bdd p = m->Literals_to_bdd(values.data());
      bdd point_outputs;
      EXPECT_EQ(a.evaluation_etat_suivant(p, 0, &point_outputs), next);
      EXPECT_EQ(point_outputs, outs);
    }
  }
}

TEST(SymbolicCases, AgreeWithValueArraysOnTheExamples)
{
  for (const char* name : {"counter", "toggle", "traffic"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<b_automaton> a = ops::load_blif(ops::example(name));
    ASSERT_TRUE(a);
    check_against_value_arrays(*a, 4);
  }
  std::unique_ptr<b_automaton> a = ops::load_blif_text(read_next_state);
  ASSERT_TRUE(a);
  check_against_value_arrays(*a, 2);
}

TEST(SymbolicCases, AgreeWithValueArraysOnPublicCircuits)
{
  // s27 reads its next state G11 in two other equations.
  for (const char* name : {"s27", "bbtas", "dk27"}) {
    const std::string path = ops::public_circuit(name);
    // An empty path means the circuit is absent, and that circuit is skipped.
    if (path.empty())
      continue;
    SCOPED_TRACE(name);
    std::unique_ptr<b_automaton> a = ops::load_blif(path);
    ASSERT_TRUE(a);
    check_against_value_arrays(*a, 3);
  }
}

}  // namespace
