/*
 * Tests the equivalence observer and the merge of two automata. equiv_observer builds an observer
 * over the output names two lists share, with a connector array wiring each shared output to an
 * observer input. observateur_equivalence joins two automata with that observer, and merge joins
 * two automata by wiring each output to the equally named input of the other. The checks read the
 * resulting interface lists and equations, then step merged and observed automata on random inputs
 * and compare them with a whole model or against equiv.
 */
#include "automaton/b_automaton.h"
#include "tests/automaton/automaton_builder.h"
#include "tests/automaton/automaton_ops_support.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using names = std::list<std::string>;

// Renders one connector through its stream operator, so that a whole connector array can be
// compared as a single string.
std::string connector_text(const b_automaton_connector& c)
{
  std::ostringstream out;
  out << c;
  return out.str();
}

TEST(EquivObserver, CommonOutputsInTheFirstListsOrder)
{
  // Only y and z are shared; w has no partner in the second list and gets no observer input.
  names first{"y", "z", "w"}, second{"z", "y"};
  int count = -1;
  b_automaton_connector* wires = nullptr;
  std::unique_ptr<b_automaton> observer(equiv_observer(first, second, &count, &wires));
  // count is the number of observer inputs, two per shared output.
  ASSERT_EQ(count, 4);
  std::string all;
  for (int i = 0; i < 5; ++i)
    all += connector_text(wires[i]);
  // Before each colon, 0 stands for the first list, 1 for the second and 2 for the observer. The
  // second list's y is its index 1 and z its index 0, yet the observer inputs follow the first
  // list's order, y then z. The fifth entry, all -1, ends the array, which is why five entries are
  // read from a count of 4.
  EXPECT_EQ(all, "0:0 --> 2:0\n1:1 --> 2:1\n0:1 --> 2:2\n1:0 --> 2:3\n-1:-1 --> -1:-1\n");
  // The caller owns the connector array and frees it with delete[].
  delete[] wires;
  EXPECT_EQ(observer->inputs_list(),
            (names{"equiv_observer_autom1_y", "equiv_observer_autom2_y", "equiv_observer_autom1_z",
                   "equiv_observer_autom2_z"}));
  EXPECT_EQ(observer->outputs_list(), names{"equiv"});
  EXPECT_EQ(observer->nb_state_vars(), 0);
  bddpp_manager* m = observer->manager_associe();
  // Index 4 comes right after the four inputs in the expression table.
  Bddexpression* equiv = observer->wood_associee()->Exp_table()[4];
  ASSERT_NE(equiv, nullptr);
  EXPECT_EQ(equiv->name, "equiv");
  EXPECT_EQ(equiv->getUserType(), 1);
  auto var = [m](const char* name) { return m->Bdd_var_by_name(name); };
  // equiv is 1 exactly when every pair of shared outputs agrees.
  EXPECT_EQ(equiv->expression,
            m->Bdd_and(m->Bdd_eq(var("equiv_observer_autom1_y"), var("equiv_observer_autom2_y")),
                       m->Bdd_eq(var("equiv_observer_autom1_z"), var("equiv_observer_autom2_z"))));
  EXPECT_EQ(observer->assertion, m->Bdd_one());
  EXPECT_EQ(observer->invariant, m->Bdd_zero());
}

TEST(EquivObserver, NoCommonOutput)
{
  AutomatonBuilder p{{}, {"a"}, {"o"}};
  p.eq("o", p.v("a"));
  AutomatonBuilder q{{}, {"b"}, {"r"}};
  q.eq("r", q.v("b"));
  names first{"o"}, second{"r"};
  int count = -1;
  b_automaton_connector* wires = nullptr;
  std::unique_ptr<b_automaton> observer(equiv_observer(first, second, &count, &wires));
  delete[] wires;
  // With nothing to compare, equiv is the constant one and the observer has no input.
  EXPECT_EQ(count, 0);
  EXPECT_EQ(observer->nb_inputs(), 0);
  EXPECT_EQ(observer->bdd_exp_ident_associe("equiv"), observer->manager_associe()->Bdd_one());

  // With no shared output, o and r stay outputs beside equiv; in check_self_equivalence, where all
  // outputs are shared, only equiv is left.
  std::unique_ptr<b_automaton> both(observateur_equivalence(p.build(), q.build()));
  EXPECT_EQ(both->inputs_list(), (names{"a", "b"}));
  EXPECT_EQ(both->outputs_list(), (names{"o", "r", "equiv"}));
  EXPECT_EQ(both->nb_locals(), 0);
  // A null operand gives a null result, as it does for either argument of merge.
  EXPECT_EQ(observateur_equivalence(p.automaton, nullptr), nullptr);
}

TEST(Merge, WiresOutputsToEquallyNamedInputs)
{
  AutomatonBuilder p{{}, {"x"}, {"y"}};
  p.eq("y", p.Not(p.v("x")));
  AutomatonBuilder q{{}, {"y"}, {"x"}};
  q.eq("x", q.v("y"));
  std::unique_ptr<b_automaton> merged(merge(p.build(), q.build()));
  // Each output meets the other's equally named input, so nothing stays free; all four names
  // become locals prefixed by their instance number.
  EXPECT_EQ(merged->inputs_list(), names{});
  EXPECT_EQ(merged->outputs_list(), names{});
  EXPECT_EQ(merged->locals_list(), (names{"inst0_x", "inst1_y", "inst0_y", "inst1_x"}));
  bddpp_manager* m = merged->manager_associe();
  // p's input inst0_x is defined as q's output x, and q's input inst1_y as p's output y.
  EXPECT_EQ(merged->bdd_exp_ident_associe("inst0_x"), m->Bdd_var_by_name("inst1_x"));
  EXPECT_EQ(merged->bdd_exp_ident_associe("inst1_y"), m->Bdd_var_by_name("inst0_y"));
  EXPECT_EQ(merge(p.automaton, nullptr), nullptr);
  EXPECT_EQ(merge(nullptr, p.automaton), nullptr);
}

// The two-bit counter of the examples, cut after its first bit: the low
// half counts and hands its carry to the high half.
const char* const low_half =
    ".model low\n.inputs en\n.outputs up zero0\n.latch n0 c0 0\n"
    ".names c0 en n0\n10 1\n01 1\n.names c0 en up\n11 1\n.names c0 zero0\n0 1\n.end\n";
const char* const high_half =
    ".model high\n.inputs up zero0\n.outputs carry zero\n.latch n1 c1 0\n"
    ".names c1 up n1\n10 1\n01 1\n.names c1 up carry\n11 1\n"
    ".names c1 zero0 zero\n01 1\n.end\n";

TEST(Merge, CounterSplitAcrossTwoFilesBehavesLikeTheWhole)
{
  std::unique_ptr<b_automaton> low = ops::load_blif_text(low_half);
  std::unique_ptr<b_automaton> high = ops::load_blif_text(high_half);
  std::unique_ptr<b_automaton> whole = ops::load_blif(ops::example("counter"));
  ASSERT_TRUE(low && high && whole);
  std::unique_ptr<b_automaton> merged(merge(low.get(), high.get()));
  EXPECT_EQ(merged->inputs_list(), names{"en"});
  EXPECT_EQ(merged->outputs_list(), (names{"carry", "zero"}));
  EXPECT_EQ(merged->state_vars_list(), (names{"inst0_c0", "inst1_c1"}));
  EXPECT_TRUE(merged->sort().empty());

  std::mt19937 random(7);
  std::vector<int> ws{0, 0}, ms{0, 0};
  for (int t = 0; t < 40; ++t) {
    // One random bit drives en on both models at each step.
    const unsigned long en = random() & 1u;
    const std::vector<int> w = ops::step(*whole, ws, en);
    const std::vector<int> r = ops::step(*merged, ms, en);
    for (const char* out : {"carry", "zero"})
      EXPECT_EQ(ops::value_of(*merged, r, out), ops::value_of(*whole, w, out)) << t;
    // The first two entries of each step's result are carried as the next state, and both models
    // must hold the same state bits after every step.
    ws.assign(w.begin(), w.begin() + 2);
    ms.assign(r.begin(), r.begin() + 2);
    EXPECT_EQ(ms, ws);
  }
}

// Steps the observer of a and b on random inputs; the step at which
// "equiv" first is 0, or -1.
int first_difference(b_automaton& observed, int steps, unsigned seed)
{
  std::mt19937 random(seed);
  std::vector<int> state(static_cast<std::size_t>(observed.nb_state_vars()));
  for (int i = 0; i < observed.nb_state_vars(); ++i)
    state[static_cast<std::size_t>(i)] = observed.valeur_initiale_state_var(i) == 1 ? 1 : 0;
  for (int t = 0; t < steps; ++t) {
    const std::vector<int> r = ops::step(observed, state, random());
    // Any value other than 1 counts as a difference and stops the run.
    if (ops::value_of(observed, r, "equiv") != 1)
      return t;
    // The leading entries of the result, as many as there are state variables, become the next
    // state.
    state.assign(r.begin(), r.begin() + static_cast<long>(state.size()));
  }
  return -1;
}

void check_self_equivalence(const std::string& path, int steps)
{
  std::unique_ptr<b_automaton> a = ops::load_blif(path);
  std::unique_ptr<b_automaton> b = ops::load_blif(path);
  ASSERT_TRUE(a && b);
  std::unique_ptr<b_automaton> observed(observateur_equivalence(a.get(), b.get()));
  EXPECT_TRUE(observed->sort().empty());
  EXPECT_EQ(observed->outputs_list(), names{"equiv"});
  // The observer constrains nothing: the assertion is a's AND b's.
  EXPECT_EQ(observed->assertion, observed->manager_associe()->Bdd_one());
  EXPECT_EQ(first_difference(*observed, steps, 11), -1);
  // The same automaton on both sides.
  std::unique_ptr<b_automaton> itself(observateur_equivalence(a.get(), a.get()));
  EXPECT_TRUE(itself->sort().empty());
  EXPECT_EQ(first_difference(*itself, steps, 5), -1);

  // One output of the copy reversed: the observer sees it.
  b->reverse_output(0);
  std::unique_ptr<b_automaton> wrong(observateur_equivalence(a.get(), b.get()));
  // sort runs before stepping, but its result is not checked here.
  wrong->sort();
  // Within the given number of steps, the reversed output must drive equiv away from 1 at least
  // once.
  EXPECT_GE(first_difference(*wrong, steps, 11), 0);
}

TEST(EquivObserver, AnAutomatonIsEquivalentToItself)
{
  for (const char* name : {"counter", "toggle", "traffic"}) {
    SCOPED_TRACE(name);
    check_self_equivalence(ops::example(name), 50);
  }
  for (const char* name : {"s27", "bbtas", "dk27", "s298"}) {
    const std::string path = ops::public_circuit(name);
    // A public circuit that cannot be found gives an empty path and is skipped rather than failed.
    if (path.empty())
      continue;
    SCOPED_TRACE(name);
    check_self_equivalence(path, 50);
  }
}

}  // namespace
