// The step keeps the equation order between calls and reads the values
// off the diagrams itself: both against the plain step (the order sorted
// at every call, every value from the manager's three-valued evaluation),
// on random value arrays, after changes of the forest that nobody
// announces, and on a forest whose caller answers for it.
#include "automaton/b_automaton.h"
#include "dialogs/formspp.h"
#include "tests/automaton/automaton_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

struct StepOrder : ::testing::Test {
  AutomatonBuilder b{{"s", "t"}, {"a", "b", "c"}, {"o", "p"}, {"l", "k"}};
  b_automaton* a = nullptr;
  bddpp_manager* m = nullptr;

  void SetUp() override
  {
    fl_dialogs_force_headless(true);
    const bdd s = b.v("s"), in_a = b.v("a");
    b.eq("s'", b.Or(b.And(s, b.Not(in_a)), b.And(b.Not(s), in_a)));
    b.eq("t'", b.Or(b.v("l"), b.v("t")));
    b.eq("l", b.And(in_a, b.v("b")));
    b.eq("k", b.Or(b.And(b.v("l"), b.Not(b.v("c"))), b.And(b.Not(b.v("l")), b.v("c"))));
    b.eq("o", b.v("k"));
    b.eq("p", b.Or(s, b.v("k")));
    a = b.build();
    m = a->manager_associe();
  }
  void TearDown() override { fl_dialogs_force_headless(false); }

  // The plain step.
  int reference(std::vector<int>& values)
  {
    Bddexpressionwood* w = a->wood;
    const std::list<long> order = w->earliest_sort();
    if (order.empty())
      return 0;
    const long count = m->variables_number;
    bool failed = false;
    for (long p : order) {
      Bddexpression* e = w->Exp_table()[p];
      if (!e)
        continue;
      const long left = e->variable.node() ? m->Bdd_if_index(e->variable) : -1;
      const bool stored = left >= 0 && left < count;
      if (stored)
        values[static_cast<std::size_t>(left)] = 2;
      const int v = m->Bdd_eval_for_literal(e->expression, values.data());
      if (stored)
        values[static_cast<std::size_t>(left)] = v;
      failed = failed || v == 2;
    }
    if (failed)
      return 0;
    const long n = a->nb_state_vars();
    for (long i = 0; i < n; ++i)
      values[static_cast<std::size_t>(i)] = values[static_cast<std::size_t>(n + i)];
    return 1;
  }

  // Random arrays (3 reads as 0, like any value but 1 and 2) through both.
  void agree(std::mt19937& random, int arrays)
  {
    for (int i = 0; i < arrays; ++i) {
      std::vector<int> values(static_cast<std::size_t>(m->variables_number));
      for (int& v : values)
        v = static_cast<int>(random() % 4);
      std::vector<int> want = values;
      std::vector<int> got(values.size(), -1);
      const int want_done = reference(want);
      EXPECT_EQ(a->evaluation_etat_suivant(values.data(), 0, got.data()), want_done);
      EXPECT_EQ(got, want);
    }
  }

  // Steps from random refinements of a random array prepared once, each
  // against the plain step and the unprepared step with its report; every
  // fourth array changes a decided entry, which is no refinement.
  void agree_prepared(std::mt19937& random, int bases, int steps,
                      const std::function<void()>& between = [] {}, bool fixed = false)
  {
    const std::size_t count = static_cast<std::size_t>(m->variables_number);
    for (int i = 0; i < bases; ++i) {
      std::vector<int> coarse(count);
      for (int& v : coarse)
        v = random() % 3 == 0 ? static_cast<int>(random() % 4) : 2;
      b_automaton_step_base base;
      a->prepare_step(coarse.data(), base, fixed);
      between();
      for (int j = 0; j < steps; ++j) {
        std::vector<int> values = coarse;
        for (int& v : values)
          if (v == 2 && random() % 2)
            v = static_cast<int>(random() % 4);
        if (j % 4 == 3)
          values[random() % count] = static_cast<int>(random() % 4);
        std::vector<int> want = values;
        const int want_done = reference(want);
        std::vector<int> plain(count, -1), got(count, -1);
        ::testing::internal::CaptureStderr();
        const int plain_done = a->evaluation_etat_suivant(values.data(), 1, plain.data());
        const std::string plain_report = ::testing::internal::GetCapturedStderr();
        ::testing::internal::CaptureStderr();
        const int got_done = a->evaluation_etat_suivant(base, values.data(), 1, got.data());
        const std::string got_report = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(got_done, want_done);
        EXPECT_EQ(got, want);
        EXPECT_EQ(plain_done, want_done);
        EXPECT_EQ(got_report, plain_report);
      }
    }
  }

  Bddexpression* equation(const char* name)
  {
    return a->wood->Exp_table()[m->Index_var_by_name(name)];
  }
};

TEST_F(StepOrder, RandomArraysStepAsThePlainStep)
{
  std::mt19937 random(7);
  agree(random, 500);
}

TEST_F(StepOrder, ForestChangesAreFollowed)
{
  std::mt19937 random(11);
  agree(random, 50);
  // l moved after its readers by a bare write of its date: k, o, p and t'
  // now read l as the array gives it.
  equation("l")->early_date = a->wood->nb_level;
  agree(random, 200);
  // Back where the sort put it, then one equation taken out.
  a->sort();
  agree(random, 50);
  a->wood->forget_expression_by_bddid(m->Index_var_by_name("k"));
  agree(random, 200);
  // Dates sorted again over what is left.
  a->sort();
  agree(random, 50);
}

TEST_F(StepOrder, PreparedStepsStepAsThePlainStep)
{
  std::mt19937 random(13);
  agree_prepared(random, 60, 20);
  // A base prepared before the forest changed is not read after it.
  agree_prepared(random, 20, 10, [&] {
    equation("l")->early_date = a->wood->nb_level;
  });
  a->sort();
  agree_prepared(random, 20, 10, [&] { a->sort(); });
}

TEST_F(StepOrder, BasesOnAFixedForestStepAsThePlainStep)
{
  // Steps of another automaton between them make and keep its own order:
  // a base whose caller answers for the forest keeps the one it was
  // prepared with.
  AutomatonBuilder other{{"x"}, {"i", "j"}, {"q"}, {"u"}};
  other.eq("u", other.And(other.v("i"), other.v("x")));
  other.eq("x'", other.Or(other.v("u"), other.v("j")));
  other.eq("q", other.Not(other.v("u")));
  b_automaton* o = other.build();
  std::vector<int> values(static_cast<std::size_t>(o->manager_associe()->variables_number), 1);
  std::vector<int> result(values.size());
  std::mt19937 random(17);
  agree_prepared(random, 40, 20, [] {}, true);
  agree_prepared(random, 40, 20, [&] {
    EXPECT_EQ(o->evaluation_etat_suivant(values.data(), 0, result.data()), 1);
  }, true);
  // A fixed base of one automaton is no base of another.
  b_automaton_step_base base;
  std::vector<int> coarse(static_cast<std::size_t>(m->variables_number), 0);
  a->prepare_step(coarse.data(), base, true);
  std::vector<int> got(values.size(), -1);
  EXPECT_EQ(o->evaluation_etat_suivant(base, values.data(), 0, got.data()), 1);
  EXPECT_EQ(got, result);
}

TEST_F(StepOrder, ConditionsKnowTheStepTheyComplete)
{
  // Every state, the registers' values made cubes; each condition's array
  // given to the step as what it knows gives the plain step's result.
  const std::size_t count = static_cast<std::size_t>(m->variables_number);
  const long s = m->Index_var_by_name("s"), t = m->Index_var_by_name("t");
  int steps = 0;
  for (int point = 0; point < 4; ++point) {
    std::vector<int> state(count, 2);
    state[static_cast<std::size_t>(s)] = point & 1;
    state[static_cast<std::size_t>(t)] = point >> 1;
    std::list<bdd> conditions;
    std::string diagnostic;
    b_automaton_decided decided;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(a->input_conditions(m->Literals_to_bdd(state.data()), conditions, diagnostic,
                                    decided));
    ::testing::internal::GetCapturedStderr();
    std::vector<char> known(count);
    EXPECT_FALSE(decided.values(conditions.size(), static_cast<long>(count), known.data()));
    EXPECT_FALSE(decided.values(0, static_cast<long>(count) + 1, known.data()));
    b_automaton_step_base base, fixed;
    a->prepare_step(state.data(), base);
    // A fixed base with every open equation known only writes the values.
    a->prepare_step(state.data(), fixed, true);
    std::size_t i = 0;
    for (const bdd& condition : conditions) {
      std::vector<int> values(count, 2);
      m->Bdd_to_literals(m->Bdd_and(condition, m->Literals_to_bdd(state.data())), values.data());
      std::vector<int> want = values, got(count, -1);
      const int want_done = reference(want);
      // The literals kept with the condition are its cube's.
      std::vector<int> literals(count, 2);
      long previous = -1;
      ASSERT_TRUE(decided.has_literals(i));
      ASSERT_TRUE(decided.for_each_literal(i, static_cast<long>(count),
                                           [&](long p, bool positive) {
                                             EXPECT_GT(p, previous);
                                             previous = p;
                                             literals[static_cast<std::size_t>(p)] = positive;
                                           }));
      EXPECT_TRUE(m->Literals_to_bdd(literals.data()) == condition);
      ASSERT_TRUE(decided.values(i, static_cast<long>(count), known.data()));
      EXPECT_EQ(a->evaluation_etat_suivant(base, known.data(), values.data(), 0, got.data()),
                want_done);
      // What was decided is what the step gives; the rest is open.
      for (std::size_t p = 0; p < count; ++p) {
        if (known[p] != 2) {
          EXPECT_EQ(known[p], want[p]) << m->Name_var_by_index(static_cast<long>(p));
        }
      }
      EXPECT_EQ(got, want);
      std::vector<int> in_place = values;
      EXPECT_EQ(a->evaluation_etat_suivant(fixed, known.data(), in_place.data(), 0,
                                           in_place.data()),
                want_done);
      EXPECT_EQ(in_place, want);
      // The same into a result apart from the array, and with a byte of
      // what the caller knows left open: the step then takes that equation.
      std::vector<int> apart(count, -1);
      EXPECT_EQ(a->evaluation_etat_suivant(fixed, known.data(), values.data(), 0, apart.data()),
                want_done);
      EXPECT_EQ(apart, want);
      // The same read from what the split holds, packed; and from a
      // condition it holds nothing for.
      std::vector<int> from_decided(count, -1);
      EXPECT_EQ(a->evaluation_etat_suivant(fixed, decided, i, values.data(), 0,
                                           from_decided.data()),
                want_done);
      EXPECT_EQ(from_decided, want);
      std::vector<int> from_nothing(count, -1);
      EXPECT_EQ(a->evaluation_etat_suivant(fixed, decided, conditions.size(), values.data(), 0,
                                           from_nothing.data()),
                want_done);
      EXPECT_EQ(from_nothing, want);
      for (std::size_t p = 0; p < count; ++p) {
        if (known[p] == 2)
          continue;
        std::vector<char> partial = known;
        partial[p] = 2;
        std::vector<int> from_partial(count, -1);
        EXPECT_EQ(a->evaluation_etat_suivant(fixed, partial.data(), values.data(), 0,
                                             from_partial.data()),
                  want_done);
        EXPECT_EQ(from_partial, want) << m->Name_var_by_index(static_cast<long>(p));
      }
      // A known value the step could not use (an output given by the
      // array) leaves the step to the equations.
      std::vector<int> given = values;
      given[static_cast<std::size_t>(m->Index_var_by_name("o"))] = 1;
      std::vector<int> plain = given, from_fixed(count, -1);
      EXPECT_EQ(a->evaluation_etat_suivant(fixed, known.data(), given.data(), 0,
                                           from_fixed.data()),
                reference(plain));
      EXPECT_EQ(from_fixed, plain);
      ++i;
      ++steps;
    }
  }
  EXPECT_GT(steps, 4);
}

TEST(DecidedValues, MaskedAppendPacksAsTheListedOne)
{
  // Counts around the four positions of a byte; values, out-of-range and
  // repeated positions at random: both appends hold the same values.
  std::mt19937 random(19);
  for (std::size_t count : {0u, 1u, 3u, 4u, 5u, 9u, 64u, 67u}) {
    b_automaton_decided listed, masked;
    for (int condition = 0; condition < 30; ++condition) {
      std::vector<int> values(count);
      for (int& v : values)
        v = static_cast<int>(random() % 3);
      std::vector<long> set;
      for (std::size_t k = 0; k < count / 2 + 2; ++k)
        set.push_back(static_cast<long>(random() % (count + 3)) - 1);
      listed.append(count, values, set, false);
      masked.append(count, values, b_automaton_decided::packed_mask(count, set));
    }
    ASSERT_EQ(listed.conditions(), masked.conditions());
    for (std::size_t c = 0; c < listed.conditions(); ++c) {
      std::vector<char> one(count + 1, 7), other(count + 1, 7);
      ASSERT_TRUE(listed.values(c, static_cast<long>(count), one.data()));
      ASSERT_TRUE(masked.values(c, static_cast<long>(count), other.data()));
      EXPECT_EQ(one, other) << count << " " << c;
      EXPECT_FALSE(masked.has_literals(c));
    }
  }
}

TEST(DecidedValues, LiteralsKeptWithTheValuesComeBackInOrder)
{
  // Positions split at random between values and literals, past the first
  // block and into the next ones: each condition gives back its values and
  // exactly its literals; a condition appended on another literal mask, or
  // without one, keeps none and holds its values only.
  std::mt19937 random(23);
  for (std::size_t count : {1u, 3u, 4u, 5u, 67u}) {
    std::vector<long> steps, others;
    for (std::size_t p = 0; p < count; ++p)
      (random() % 2 ? steps : others).push_back(static_cast<long>(p));
    std::vector<long> every(steps);
    every.insert(every.end(), others.begin(), others.end());
    const auto mask = b_automaton_decided::packed_mask(count, every);
    const auto literals = b_automaton_decided::packed_mask(count, others);
    const auto step_mask = b_automaton_decided::packed_mask(count, steps);
    const auto none = b_automaton_decided::packed_mask(count, {});
    const std::size_t conditions = count == 67 ? 300000 : 200;
    b_automaton_decided decided;
    std::vector<std::vector<int>> all;
    for (std::size_t c = 0; c < conditions; ++c) {
      std::vector<int> values(count);
      for (int& v : values)
        v = static_cast<int>(random() % 3);
      if (c % 7 == 3)
        decided.append(count, values, step_mask);
      else if (c % 7 == 5)
        decided.append(count, values, step_mask, none);  // another literal mask
      else
        decided.append(count, values, mask, literals);
      all.push_back(std::move(values));
    }
    ASSERT_EQ(decided.conditions(), conditions);
    for (std::size_t c = 0; c < conditions; c += count == 67 ? 97 : 1) {
      const bool kept = c % 7 != 3 && (c % 7 != 5 || others.empty());
      std::vector<int> want(count, 2), got(count, 2);
      for (long p : steps)
        want[static_cast<std::size_t>(p)] = all[c][static_cast<std::size_t>(p)];
      std::vector<char> held(count + 1, 7);
      ASSERT_TRUE(decided.values(c, static_cast<long>(count), held.data()));
      for (std::size_t p = 0; p < count; ++p)
        got[p] = held[p];
      if (kept)
        for (long p : others)
          want[static_cast<std::size_t>(p)] = all[c][static_cast<std::size_t>(p)];
      EXPECT_EQ(got, want) << count << " " << c;
      EXPECT_EQ(decided.has_literals(c), kept);
      std::vector<std::pair<long, bool>> listed, expected;
      for (long p : others)
        if (kept && all[c][static_cast<std::size_t>(p)] != 2)
          expected.push_back({p, all[c][static_cast<std::size_t>(p)] == 1});
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(decided.for_each_literal(c, static_cast<long>(count),
                                         [&](long p, bool positive) {
                                           listed.push_back({p, positive});
                                         }),
                kept);
      EXPECT_EQ(listed, expected) << count << " " << c;
      EXPECT_FALSE(decided.for_each_literal(c, static_cast<long>(count) + 1,
                                            [](long, bool) { FAIL(); }));
    }
    EXPECT_FALSE(decided.has_literals(conditions));
  }
  // A literal mask longer than a condition's bytes keeps no literal.
  b_automaton_decided decided;
  const std::vector<int> values(5, 1);
  const auto mask = b_automaton_decided::packed_mask(5, {0, 1, 2, 3, 4});
  std::vector<unsigned char> longer = b_automaton_decided::packed_mask(9, {5, 6, 7, 8});
  decided.append(5, values, mask, longer);
  EXPECT_FALSE(decided.has_literals(0));
  EXPECT_FALSE(decided.for_each_literal(0, 5, [](long, bool) { FAIL(); }));
}

}  // namespace
