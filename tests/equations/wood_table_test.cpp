// The forest table: arrays, registration, look-ups, removal, variable
// insertion, copies.
#include "forest_fixture.h"

namespace {

using WoodTableTest = ForestTest;

// Each case pairs a number of variables made on the manager with the array_length the wood takes
// from it. 5 rounds up to 8, 8 stays 8, and 0 still gives a length of 1.
TEST(WoodTable, ArrayLengthIsAPowerOfTwo) {
  const long cases[][2] = {{0, 1}, {1, 1}, {2, 2}, {5, 8}, {8, 8}};
  for (const auto& c : cases) {
    bddpp_manager* m = new bddpp_manager();
    // The variables exist on the manager before the wood is built, so the constructor sizes its
    // arrays from the manager's count.
    for (long i = 0; i < c[0]; ++i) m->New_var_last("v" + std::to_string(i));
    Bddexpressionwood w(m);
    EXPECT_EQ(w.array_length, c[1]) << c[0] << " variables";
    EXPECT_EQ(w.Nb_bdd_vars(), c[0]);
  }
}

TEST_F(WoodTableTest, GrowthKeepsEquationsAndUsers) {
  // Eight variables fill an array of length 8 exactly, so declaring one more variable must double
  // it to 16.
  declare({"v0", "v1", "v2", "v3", "v4", "v5", "v6", "v7"});
  EXPECT_EQ(w.array_length, 8);
  // eq registers x = v0 and v6 at position 7, so positions 0 and 6 each list 7 among their users.
  Bddexpression* e = eq("v7", And(v("v0"), v("v6")));
  declare({"v8"});
  EXPECT_EQ(w.array_length, 16);
  EXPECT_EQ(w.Nb_bdd_vars(), 9);
  // After the growth, position 7 still holds the same equation pointer and the users sets survive,
  // while the new position 8 starts empty.
  EXPECT_EQ(at(7), e);
  EXPECT_EQ(users(0), S({7}));
  EXPECT_EQ(users(6), S({7}));
  EXPECT_EQ(at(8), nullptr);
  // Index_new_var_last returns the new variable's position, which is 9 after v0 to v8.
  EXPECT_EQ(w.Index_new_var_last("v9"), 9);
}

TEST_F(WoodTableTest, Registration) {
  declare({"a", "b", "x"});
  Bddexpression* first = eq("x", And(v("a"), v("b")));
  // Learning an equation already registered at its position leaves the count at one instead of
  // adding a duplicate.
  w.learn_expression(first);
  EXPECT_EQ(w.exp_number(), 1);
  EXPECT_EQ(users(0), S({2}));

  // A second equation takes the position over; the first goes back to its
  // creator.
  Bddexpression* second = eq("x", Not(v("b")));
  EXPECT_EQ(at(2), second);
  EXPECT_EQ(w.exp_number(), 1);
  // The first equation read a and b while the second reads only b. So a loses 2 as a user, and b
  // keeps it through the second equation.
  EXPECT_TRUE(users(0).empty());
  EXPECT_EQ(users(1), S({2}));
  // The table no longer holds the first equation, so the test deletes it itself.
  delete first;

  testing::internal::CaptureStderr();
  // A constant left member counts as no left member, so learn_expression reports it and does not
  // register it.
  Bddexpression constant("k", &w, one(), v("a"), 0, 0);
  // A null pointer gets its own message, no expression.
  w.learn_expression(nullptr);
  // A missing left member is first refused by the manager's position query.
  Bddexpression missing("m", &w, bdd(), v("a"), 0, 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "INTERNAL ERROR in Bddexpressionwood::learn_expression():\n"
            "no left member in expression\n\n"
            "INTERNAL ERROR in Bddexpressionwood::learn_expression():\n"
            "no expression !!!\n\n"
            "Error in bddpp_manager::Bdd_if_index(): bad Bdd manager or bdd not initialized!\n"
            "INTERNAL ERROR in Bddexpressionwood::learn_expression():\n"
            "no left member in expression\n\n");
  // None of the three refused equations was registered, so the count is still the second equation
  // alone.
  EXPECT_EQ(w.exp_number(), 1);
}

TEST_F(WoodTableTest, LookUps) {
  declare({"a", "b", "x"});
  Bddexpression* b = eq("b", Not(v("a")));
  Bddexpression* x = eq("x", v("b"));
  // Renaming the equation to out separates its name from the name of its variable, x, and the name
  // and bddname look-ups below tell them apart.
  x->name = "out";
  // exp takes a rank among registered equations (0 for b's, 1 for x's), while exp_by_index takes a
  // variable position, and position 0 (a) has no equation.
  EXPECT_EQ(w.exp(0), b);
  EXPECT_EQ(w.exp(1), x);
  EXPECT_EQ(w.exp_by_index(0), nullptr);
  EXPECT_EQ(w.exp_by_bdd(v("x")), x);
  EXPECT_EQ(w.exp_by_bddname("x"), x);
  EXPECT_EQ(w.exp_by_name("out"), x);
  EXPECT_EQ(w.Index_exp_by_name("out"), 2);
  EXPECT_EQ(w.Name_exp_by_index(2), "out");
  EXPECT_EQ(w.Name_exp_by_index(0), "");
  EXPECT_EQ(w.Name_exp_by_bdd(v("x")), "out");
  EXPECT_EQ(w.Bddname_exp_by_index(2), "x");
  // Bddname_exp_by_bdd gives the variable's name even for a, which has no equation.
  EXPECT_EQ(w.Bddname_exp_by_bdd(v("a")), "a");

  testing::internal::CaptureStderr();
  // Each failing look-up writes one line to stderr and returns null, -1 or an empty string.
  EXPECT_EQ(w.exp(2), nullptr);
  EXPECT_EQ(w.exp_by_index(3), nullptr);
  EXPECT_EQ(w.exp_by_bddname("zz"), nullptr);
  EXPECT_EQ(w.exp_by_name("zz"), nullptr);
  EXPECT_EQ(w.Index_exp_by_name("zz"), -1);
  EXPECT_EQ(w.Name_exp_by_index(-1), "");
  EXPECT_EQ(w.Bddname_exp_by_index(5), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ERROR in Bddexpressionwood::exp(): 2 bad number ...\npossible: {1,2}\n"
            "ERROR in Bddexpressionwood::exp_by_index : id `3' not found!\n"
            "ERROR in Bddexpressionwood::exp_by_bddname : `zz' not found!\n"
            "ERROR in Bddexpressionwood::exp_by_name : `zz' not found!\n"
            "ERROR in Bddexpressionwood::Index_exp_by_name : `zz' not found!\n"
            "ERROR: in Bddexpressionwood::Name_exp_by_index(): index -1 not found!\n"
            "ERROR: in Bddexpressionwood::Bddname_exp_by_index(): id 5 not found!\n");
}

TEST_F(WoodTableTest, ForgetAndClean) {
  declare({"a", "b", "x", "k"});
  eq("b", Not(v("a")));
  eq("x", v("b"));
  eq("k", one());
  // x gets a late date of 4 so the test can see whether forgetting resets it.
  w.late_dates[2] = 4;
  w.forget_expression_by_bddid(1);  // read by x: stays
  EXPECT_NE(at(1), nullptr);
  // x is read by nothing, so forgetting it removes the equation, drops 2 from b's users and resets
  // its late date to 0.
  w.forget_expression_by_bddid(2);
  EXPECT_EQ(at(2), nullptr);
  EXPECT_TRUE(users(1).empty());
  EXPECT_EQ(late(2), 0);
  EXPECT_EQ(w.exp_ids, S({1, 3}));

  eq("x", v("b"));
  w.late_dates[2] = 4;
  // The absolute form removes the equation but leaves the users and late dates untouched.
  w.absolute_forget_expression_by_bddid(2);
  EXPECT_EQ(at(2), nullptr);
  EXPECT_EQ(users(1), S({2}));  // left as it was
  EXPECT_EQ(late(2), 4);

  testing::internal::CaptureStderr();
  w.forget_expression_by_bddid(9);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error in Bddexpressionwood::forget_expression_by_bddid(): \n"
            "9 value not found ...\n");

  // clean drops what neither reads nor is read, unless kept.
  std::list<long> keep{3};
  // k (3) reads nothing and nothing reads it, but it is kept. b (1) still lists x as a user after
  // the absolute forget, so it stays too.
  w.clean(keep);
  EXPECT_EQ(w.exp_ids, S({1, 3}));
  std::set<long> none;
  w.users[1].clear();
  // With nothing kept, k goes, and b stays because it reads a, even with its users cleared. clean
  // accepts a list or a set of positions.
  w.clean(none);
  EXPECT_EQ(w.exp_ids, S({1}));
}

TEST_F(WoodTableTest, InsertingAVariableShiftsEverything) {
  declare({"a", "b", "x"});
  eq("b", Not(v("a")));
  eq("x", v("b"));
  // For the chain a, b, x the result is 3, the level count that Nb_level still reports after the
  // insertion.
  EXPECT_EQ(w.compute_dates(), 3);
  // Inserting n at position 0 moves a, b and x to 1, 2 and 3, and renumbers the equations, users
  // and dependences to match.
  bdd n = w.New_var_before_by_index(0, "n");
  EXPECT_EQ(m().Index_var_by_bdd(n), 0);
  EXPECT_EQ(at(0), nullptr);
  EXPECT_EQ(w.exp_ids, S({2, 3}));
  EXPECT_EQ(users(1), S({2}));
  EXPECT_EQ(users(2), S({3}));
  EXPECT_EQ(at(3)->dependances, S({2}));
  // The dates stay computed, so the late dates move with their variables.
  EXPECT_EQ(w.Nb_level(), 3);
  // The late dates before insertion were a 2, b 1, x 0. They now sit at positions 1 to 3, and n
  // takes 0.
  EXPECT_EQ(late(0), 0);
  EXPECT_EQ(late(1), 2);
  EXPECT_EQ(late(2), 1);
  EXPECT_EQ(late(3), 0);
  EXPECT_EQ(w.latest_sort(), L({2, 3}));

  // z goes in after x, so x's equation stays at position 3.
  w.New_var_after_by_bdd(v("x"), "z");
  EXPECT_EQ(w.Nb_bdd_vars(), 5);
  EXPECT_EQ(at(3)->name, "x");

  testing::internal::CaptureStderr();
  // The name a is already in use. The wood expects 6 variables while the manager reports 5, and no
  // position moves.
  w.New_var_before_by_index(0, "a");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Internal error in update_bdd_vars(nouv_index):\nawaited 6 variables, found: 5\n");
  EXPECT_EQ(w.exp_ids, S({2, 3}));
}

TEST_F(WoodTableTest, CopySharingTheManagerCreatesNoNode) {
  declare({"a", "b", "x", "y"});
  eq("x", And(v("a"), Not(v("b"))));
  eq("y", Or(v("x"), v("a")), 0, 3);
  w.compute_dates();
  const long nodes = m().Bdd_total_size();
  // With shared_manager set, the copy reuses the manager. The node count is read beforehand to
  // show the copy makes no new node.
  w.shared_manager = 1;
  {
    Bddexpressionwood copy(&w);
    EXPECT_EQ(copy.manager, w.manager);
    EXPECT_EQ(m().Bdd_total_size(), nodes);
    // The copy holds its own equation objects over the same bdd.
    EXPECT_NE(copy.Exp_table()[2], at(2));
    EXPECT_EQ(copy.Exp_table()[2]->expression, at(2)->expression);
    EXPECT_EQ(copy.users[0], users(0));
    EXPECT_EQ(copy.late_dates[0], late(0));
    EXPECT_EQ(copy.Nb_level(), w.Nb_level());
  }
  // With the flag cleared, the next copy builds a manager of its own.
  w.shared_manager = 0;
  // The manager outlived the copy.
  EXPECT_EQ(And(v("a"), Not(v("b"))), at(2)->expression);

  Bddexpressionwood own(&w);
  EXPECT_NE(own.manager, w.manager);
  EXPECT_EQ(own.manager->Name_var_by_index(3), "y");
  // The copied bdd belongs to the new manager, and y keeps its dependences on a (0) and x (2).
  EXPECT_EQ(own.Exp_table()[3]->expression.manager_ref(), own.manager);
  EXPECT_EQ(own.Exp_table()[3]->dependances, S({0, 2}));
  EXPECT_EQ(own.exp_ids, S({2, 3}));

  Bddexpressionwood assigned;
  // Assignment copies own's two equations into a default-built wood.
  assigned = own;
  EXPECT_EQ(assigned.exp_number(), 2);
  EXPECT_EQ(assigned.Exp_table()[2]->name, "x");
}

// A forest whose manager gained variables behind its back still copies whole.
TEST_F(WoodTableTest, CopyOfAForestLaggingItsManager) {
  declare({"a", "x"});
  eq("x", Not(v("a")));
  // These variables are made directly on the manager, so the wood still counts 2 while the manager
  // has 7.
  for (int i = 0; i < 5; ++i) m().New_var_last("late" + std::to_string(i));
  EXPECT_EQ(w.Nb_bdd_vars(), 2);
  Bddexpressionwood copy(&w);
  // The copy takes all 7 of the manager's variables, rounds the array up to 8 and leaves the new
  // positions without equations.
  EXPECT_EQ(copy.Nb_bdd_vars(), 7);
  EXPECT_EQ(copy.array_length, 8);
  EXPECT_EQ(copy.exp_ids, S({1}));
  EXPECT_EQ(copy.users[0], S({1}));
  EXPECT_EQ(copy.Exp_table()[6], nullptr);
}

TEST_F(WoodTableTest, DependenciesRebuiltAndUsedVariables) {
  declare({"a", "b", "x", "y"});
  eq("x", v("a"));
  eq("y", And(v("x"), v("b")));
  // The users table is altered to disagree with the equations: a gains y (3), which does not read
  // it, and b loses y.
  w.users[0].insert(3);
  w.users[1].clear();
  testing::internal::CaptureStderr();
  // Each mismatch goes to stderr as the computed set followed by the found set.
  w.coherence_dependances_check(std::cout);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "incoherence sur table des amonts pour la variable 0: calcule: {2} trouve{2,3}\n"
            "incoherence sur table des amonts pour la variable 1: calcule: {3} trouve{}\n");
  // Rebuilding the users from the equations restores both sets, so the second check writes
  // nothing.
  w.internal_global_build_dependances();
  testing::internal::CaptureStderr();
  w.coherence_dependances_check(std::cout);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // Here all four positions are reported: a and b are read, and x and y have equations.
  EXPECT_EQ(w.Set_of_index_used_variables(), S({0, 1, 2, 3}));
}

TEST_F(WoodTableTest, SharedFlagLeavesTheManagerToItsOwner) {
  bddpp_manager* shared = new bddpp_manager();
  {
    Bddexpressionwood f(shared);
    // With the flag set, destroying f leaves the manager to the test, which deletes it after the
    // block.
    f.shared_manager = 1;
    bdd a = f.New_var_last("a");
    bdd x = f.New_var_last("x");
    new Bddexpression("x", &f, x, shared->Bdd_not(a), 0, 0);
  }
  // The manager still holds f's two variables after f is gone.
  EXPECT_EQ(shared->variables_number, 2);
  EXPECT_EQ(shared->Name_var_by_index(1), "x");
  delete shared;
}

}  // namespace
