// Value arrays, cubes, evaluation, satisfying paths, implicants, function
// numbers and supports.
#include "bdd/bddpp.h"
#include "tests/bdd/cubes_test_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <set>
#include <string>
#include <vector>

namespace {

// Literals fills its vector with -7 before the call, so an entry the call leaves unwritten shows
// as -7. No expected vector below holds -7, so each test also checks that every position is
// written, with 1 for a positive literal, 0 for a negative one and 2 for an absent variable.
struct Cubes : Four_vars_out_of_order {
  std::vector<int> Literals(const bdd& f) {
    std::vector<int> v(4, -7);
    m.Bdd_to_literals(f, v.data());
    return v;
  }
};

std::string Stderr_of(const std::function<void()>& run) {
  ::testing::internal::CaptureStderr();
  run();
  return ::testing::internal::GetCapturedStderr();
}

}  // namespace

// x1 is created last (id 3) but is placed after position 0, so its position is 1; the tests below
// tell the two apart.
TEST_F(Cubes, FixtureHasPositionsUnlikeIds) {
  ASSERT_EQ(m.Index_var_by_name("x0"), 0);
  ASSERT_EQ(m.Index_var_by_name("x1"), 1);
  ASSERT_EQ(m.Index_var_by_name("x2"), 2);
  ASSERT_EQ(m.Index_var_by_name("x3"), 3);
  ASSERT_EQ(m.Id_var_by_name("x1"), 3);
}

TEST_F(Cubes, CubeToValueArrayAndLists) {
  // Entries follow positions, not creation ids: x0 and not x2 give 1 at position 0, 0 at position
  // 2, and 2 elsewhere.
  EXPECT_EQ(Literals(And(x0, Not(x2))), (std::vector<int>{1, 2, 0, 2}));
  EXPECT_EQ(Literals(And(Not(x3), x1)), (std::vector<int>{2, 1, 2, 0}));
  EXPECT_EQ(Literals(Not(x1)), (std::vector<int>{2, 0, 2, 2}));
  // Both lists start holding 9, and no 9 appears in the results, so the call empties them first.
  // Here x3, not x0, x1 and not x2 give positive positions {1, 3} and negative positions {0, 2},
  // each in increasing order.
  std::list<long> pos{9}, neg{9};
  m.Bdd_to_literals(And(And(x3, Not(x0)), And(x1, Not(x2))), pos, neg);
  EXPECT_EQ(pos, (std::list<long>{1, 3}));
  EXPECT_EQ(neg, (std::list<long>{0, 2}));
}

TEST_F(Cubes, ConstantsAndNullGiveNoLiteral) {
  // The constant 1 is the empty cube: every entry absent, no message.
  std::string err = Stderr_of([&] {
    EXPECT_EQ(Literals(one), (std::vector<int>{2, 2, 2, 2}));
    // The constant zero also yields all 2 with no message.
    EXPECT_EQ(Literals(zero), (std::vector<int>{2, 2, 2, 2}));
    std::list<long> pos{1}, neg{2};
    m.Bdd_to_literals(one, pos, neg);
    EXPECT_TRUE(pos.empty() && neg.empty());
  });
  EXPECT_EQ(err, "");
  // A null handle still yields all 2, but it prints one warning line.
  err = Stderr_of([&] { EXPECT_EQ(Literals(bdd()), (std::vector<int>{2, 2, 2, 2})); });
  EXPECT_EQ(err, "Warning: bddpp_manager::Bdd_node_to_literals() call with a NULL bdd node !\n");
}

// For a function that is not a cube, the call still writes the literals of one path. For Or(x0,
// x1) that path reaches x1 through the else edge of x0, which gives 0 for x0 and 1 for x1.
TEST_F(Cubes, NonCubesGiveOnePathWithWarnings) {
  const std::string w = " Bddpp_manager::Bdd_node_to_literals() not used with a cube ...\n";
  struct Case {
    bdd f;
    std::vector<int> values;
    std::string err;
  } cases[] = {
      {Or(x0, x1), {0, 1, 2, 2}, "Warning 1:" + w},
      // Then side first, one warning per node off the cube shape.
      {Or(And(x0, x1), x2), {1, 0, 1, 2}, "Warning 2:" + w + "Warning 1:" + w},
      {Xor(x0, x1), {1, 0, 2, 2}, "Warning 2:" + w},
      {Or(Not(x0), x1), {1, 1, 2, 2}, "Warning 3:" + w},
      // The complement carried down the else edge gives a negative literal.
      {Or(x1, Not(x2)), {2, 0, 0, 2}, "Warning 1:" + w},
  };
  for (const Case& c : cases) {
    std::vector<int> got;
    // Stderr is captured per case, so the exact warning text is compared together with the values.
    std::string err = Stderr_of([&] { got = Literals(c.f); });
    EXPECT_EQ(got, c.values);
    EXPECT_EQ(err, c.err);
  }
}

TEST_F(Cubes, LiteralsToBddAndMinterm) {
  std::vector<int> v{1, 3, 0, -1};  // 3 and -1 count as absent
  EXPECT_EQ(m.Literals_to_bdd(v.data()), And(x0, Not(x2)));
  // With every entry absent, Literals_to_bdd gives the constant one.
  std::vector<int> all2(4, 2);
  EXPECT_EQ(m.Literals_to_bdd(all2.data()), one);
  // This is a round trip: a cube turned into values and back gives the same function.
  std::vector<int> back = Literals(And(And(x3, Not(x1)), x0));
  EXPECT_EQ(m.Literals_to_bdd(back.data()), And(And(x3, Not(x1)), x0));

  bdd g[3] = {x0, x1, x2};
  // 5 is binary 101 over three functions, so g[0] and g[2] appear positively and g[1] negatively.
  EXPECT_EQ(m.Minterm(5, 3, g), And(And(x0, Not(x1)), x2));
  // A negative number gives zero, and zero functions give the empty minterm, one.
  EXPECT_EQ(m.Minterm(-1, 3, g), zero);
  EXPECT_EQ(m.Minterm(3, 0, g), one);
}

// In a fresh manager the constant and a, b, c take global ids 1 to 4, so the first new node gets
// id 5.
TEST(BddCubes, CubesAndMintermsBuildTopDown) {
  bddpp_manager n;
  bdd a = n.New_var_last("a"), b = n.New_var_last("b"), c = n.New_var_last("c");
  std::vector<int> v{0, 2, 1};
  bdd r = n.Literals_to_bdd(v.data());
  EXPECT_EQ(r, n.Bdd_and(n.Bdd_not(a), c));
  EXPECT_EQ(r.node()->global_id, 5);  // the one node of not a and c
  // A total size of 6 means building the cube made exactly one node.
  EXPECT_EQ(n.Bdd_total_size(), 6);
  // The factors are taken from the first function on: a and not b (6),
  // then its conjunction with c, which makes not b and c (7) and the top (8).
  bdd g[3] = {a, b, c};
  EXPECT_EQ(n.Minterm(5, 3, g).node()->global_id, 8);
  EXPECT_EQ(n.Bdd_and(a, n.Bdd_not(b)).node()->global_id, 6);
  // Only nodes 6, 7 and 8 were added, so the later conjunction of a and not b finds node 6 instead
  // of making it again.
  EXPECT_EQ(n.Bdd_total_size(), 9);
}

// The evaluation is three-valued: 1 and 0 when the partial values settle f, and 2 when they do
// not. For example, x0 and x1 with x0 = 1 and x1 absent gives 2.
TEST_F(Cubes, ThreeValuedEvaluation) {
  bdd f = And(x0, x1), g = Or(x0, x1);
  struct Case {
    bdd f;
    std::vector<int> values;
    int result;
  } cases[] = {
      {f, {0, 2, 2, 2}, 0}, {f, {1, 2, 2, 2}, 2}, {f, {1, 1, 2, 2}, 1},
      {g, {2, 1, 2, 2}, 1}, {g, {2, 0, 2, 2}, 2}, {Not(g), {2, 1, 2, 2}, 0},
      {Xor(x2, x3), {2, 2, 2, 2}, 2},       {one, {2, 2, 2, 2}, 1},
      {zero, {0, 0, 0, 0}, 0},
      // Entries other than 1 and 2 read as 0.
      {Not(x2), {2, 2, 5, 2}, 1},
  };
  for (const Case& c : cases) {
    std::vector<int> v = c.values;
    EXPECT_EQ(m.Bdd_eval_for_literal(c.f, v.data()), c.result);
  }
}

// q is the second variable of other, at a position that m does not have, and evaluating it through
// m exits with code 1.
TEST(BddCubesDeath, EvaluationOfAForeignNodeEnds) {
  bddpp_manager m, other;
  m.New_var_last("a");
  other.New_var_last("p");
  bdd q = other.New_var_last("q");
  std::vector<int> v{2};
  EXPECT_EXIT(m.Bdd_eval_for_literal(q, v.data()), ::testing::ExitedWithCode(1),
              "error in bddpp_manager::Bdd_eval\\(\\): unknown bdd type ...");
}

TEST_F(Cubes, SatisfyingPathAndImplicant) {
  // Bdd_satisfy follows the then edge first when it can reach one, so Or(x0, x1) gives x0, and
  // Or(Not(x0), And(x1, x3)) gives x0, x1 and x3.
  EXPECT_EQ(m.Bdd_satisfy(Or(x0, x1)), x0);
  EXPECT_EQ(m.Bdd_satisfy(And(Not(x0), x1)), And(Not(x0), x1));
  EXPECT_EQ(m.Bdd_satisfy(Or(Not(x0), And(x1, x3))), And(x0, And(x1, x3)));
  EXPECT_EQ(m.Bdd_satisfy(zero), zero);
  EXPECT_EQ(m.Bdd_satisfy(one), one);

  struct Case {
    bdd f, implicant;
  } cases[] = {
      {zero, zero},
      {one, one},
      {x2, x2},
      {Not(x2), Not(x2)},
      {Or(x0, x1), x0},
      {And(Not(x0), x3), And(Not(x0), x3)},
      {Xor(x0, x1), And(x0, Not(x1))},  // equal supports: then side
      // The then cofactor x1 has the smaller support.
      {Or(And(x0, x1), And(And(Not(x0), x2), x3)), And(x0, x1)},
      // The else cofactor x3 has the smaller support.
      {Or(And(And(x0, x1), x2), And(Not(x0), x3)), And(Not(x0), x3)},
      {Or(Not(x0), x1), Not(x0)},
  };
  // Each implicant must imply its function, whichever cofactor Bdd_one_implicant picks.
  for (const Case& c : cases) {
    bdd r = m.Bdd_one_implicant(c.f);
    EXPECT_EQ(r, c.implicant);
    EXPECT_TRUE(m.Bdd_imply(r, c.f));
  }
}

TEST(BddCubesDeath, ImplicantOfAForeignFunctionEnds) {
  bddpp_manager m, other;
  m.New_var_last("a");
  bdd p = other.New_var_last("p");
  EXPECT_EXIT(m.Bdd_one_implicant(p), ::testing::ExitedWithCode(1),
              "ERROR in bddpp_manager::Bdd_one_implicant\\(\\):\n   bdd : adr manager= .*, is "
              "not allocated or associated with a bad BDD manager...");
  // A null node passed to Bdd_OneSat also ends the process with code 1.
  EXPECT_EXIT(m.Bdd_OneSat(nullptr, 1, nullptr), ::testing::ExitedWithCode(1),
              "ERROR: call bddpp_manager::Bdd_OneSat\\(\\) with null reference");
}

TEST_F(Cubes, FunctionNumbers) {
  bdd g[6] = {x0, x1, x2, x3, x0, x1};
  // The number is the truth table of f over the first n functions, one bit per minterm. x0 over
  // one function is binary 10, which is 2.
  EXPECT_EQ(m.Id_function_by_bdd(x0, 1, g), 2u);
  // Five functions give 32 minterms, so one sets all 32 bits. Six functions would need 64 bits,
  // which is why the call below refuses.
  EXPECT_EQ(m.Id_function_by_bdd(one, 5, g), 0xFFFFFFFFu);
  EXPECT_EQ(m.Id_function_by_bdd(zero, 4, g), 0u);
  EXPECT_EQ(m.Id_function_by_bdd(one, 0, g), 1u);
  EXPECT_EQ(m.Id_function_by_bdd(one, -3, g), 1u);  // no function: the empty minterm
  std::string err = Stderr_of([&] { EXPECT_EQ(m.Id_function_by_bdd(one, 6, g), 0u); });
  EXPECT_EQ(err,
            "In bddpp_manager::Id_function_by_bdd(): number of variables (6) too big! avorted "
            "...\n");

  EXPECT_EQ(m.Bdd_function_by_id(0, 2, g), zero);
  // 6 is binary 0110: minterms 1 and 2 are true, which is the exclusive or.
  EXPECT_EQ(m.Bdd_function_by_id(6, 2, g), Xor(x0, x1));
  // Only the low 32 bits are a function number.
  EXPECT_EQ(m.Bdd_function_by_id(0x100000006ul, 2, g), Xor(x0, x1));
  // Each function over four functions (16 bits) goes to a number and back unchanged.
  for (bdd f : {And(x0, Not(x2)), Or(Xor(x1, x3), x2), one, zero}) {
    std::uint32_t id = m.Id_function_by_bdd(f, 4, g);
    EXPECT_EQ(m.Bdd_function_by_id(id, 4, g), f);
  }
}

TEST_F(Cubes, Supports) {
  bdd f = And(x1, Or(x3, Not(x0)));
  // Creation numbers: x0 is 1, x1 is 3, x3 is 2.
  EXPECT_EQ(m.set_of_id_depend_on(f), (std::set<long>{1, 2, 3}));
  EXPECT_EQ(m.set_of_index_depend_on(f), (std::set<long>{0, 1, 3}));
  EXPECT_EQ(m.set_of_index_depend_on(Not(f)), (std::set<long>{0, 1, 3}));
  std::vector<int> flags(4, 7);
  // Present_variables overwrites every entry of the array, setting 1 at each position f depends on
  // and 0 at the others.
  m.Present_variables(f, flags.data());
  EXPECT_EQ(flags, (std::vector<int>{1, 1, 0, 1}));
  m.Present_variables(one, flags.data());
  EXPECT_EQ(flags, (std::vector<int>{0, 0, 0, 0}));
  EXPECT_TRUE(m.set_of_id_depend_on(zero).empty());
  EXPECT_EQ(m.exists_common_variables(f, x2), 0);
  // The result is 1 here because f and Or(x2, x3) share x3.
  EXPECT_EQ(m.exists_common_variables(f, Or(x2, x3)), 1);
  EXPECT_EQ(m.exists_common_variables(one, f), 0);

  bddpp_manager other;
  bdd p = other.New_var_last("p");
  // A function of another manager gives an empty set and 0, with one warning for each call; both
  // warnings name set_of_index_depend_on.
  std::string err = Stderr_of([&] {
    EXPECT_TRUE(m.set_of_id_depend_on(p).empty());
    EXPECT_EQ(m.exists_common_variables(p, f), 0);
  });
  const std::string line =
      "Warning: call  bddpp_manager::set_of_index_depend_on() with a bad manager\n";
  EXPECT_EQ(err, line + line);
}

TEST(BddCubes, ForeignFunctionsNeverWritePastTheArray) {
  // Positions of another manager's nodes may lie beyond this manager's count.
  bddpp_manager m, other;
  m.New_var_last("a");
  other.New_var_last("p");
  other.New_var_last("q");
  bdd r = other.New_var_last("r");
  // r sits at position 2 of other while m has one position; the single entry is still written with
  // 2, and the vector keeps its size.
  std::vector<int> v{7};
  m.Bdd_to_literals(r, v.data());
  EXPECT_EQ(v, std::vector<int>{2});
  EXPECT_EQ(m.Bdd_satisfy(r), m.Bdd_one());
}
