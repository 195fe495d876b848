// Inclusion of one forest into another: suffix and map forms, over a shared
// manager and over managers of their own.
#include "forest_fixture.h"

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Name-based lookups into the receiving manager; named gives the equation stored at a variable's
// position.
struct IncludeTest : ForestTest {
  long pos(const std::string& name) { return m().Index_var_by_name(name); }
  bdd var(const std::string& name) { return m().Bdd_var_by_name(name); }
  Bddexpression* named(const std::string& variable) { return at(pos(variable)); }
};

// A source over a manager of its own: y = a and b, a and b free.
struct SeparateTest : IncludeTest {
  // The source forest has a manager of its own, separate from w's, so the included right members
  // are checked as BDDs of the receiving manager.
  Bddexpressionwood src;
  bdd a, b, y;
  void SetUp() override {
    a = src.New_var_last("a");
    b = src.New_var_last("b");
    y = src.New_var_last("y");
    // y sits at position 2 and reads a and b, with early date 3, late date 2 and user type 1: the
    // values each copy is checked to keep.
    Bddexpression* e = new Bddexpression("y", &src, y, src.manager->Bdd_and(a, b), 3, 2, 1);
    e->ExpDef = "F";  // a definition text beside a right member
    // The level count 4 is above y's early date, and the receiving forest is expected to end with
    // this count.
    src.update_nb_level(4);
    // r is declared in w first, so the images of the source variables land from position 1 on.
    declare({"r"});
  }
};

TEST_F(SeparateTest, SuffixGivesNewVariablesInSourceOrder) {
  // r gets an equation so that exp_ids shows both the existing position 0 and the copy at 3.
  eq("r", one());
  w.Include_wood_instance(src, std::string("_1"));
  // The suffix form makes one new variable per source variable, in source order: a_1, b_1 and y_1
  // at 1, 2 and 3.
  ASSERT_EQ(m().variables_number, 4);
  EXPECT_EQ(m().Name_var_by_index(1), "a_1");
  EXPECT_EQ(m().Name_var_by_index(2), "b_1");
  EXPECT_EQ(m().Name_var_by_index(3), "y_1");
  Bddexpression* c = at(3);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->name, "y_1");
  EXPECT_EQ(c->expression, And(var("a_1"), var("b_1")));
  EXPECT_EQ(c->abstraction, 0);
  EXPECT_EQ(c->ExpDef, "F");
  EXPECT_EQ(c->early_date, 3);
  EXPECT_EQ(late(3), 2);
  EXPECT_EQ(c->user_type, 1);
  // The dependencies are mapped to the positions of a_1 and b_1, and the copy is registered as
  // their reader.
  EXPECT_EQ(c->dependances, S({1, 2}));
  EXPECT_EQ(users(1), S({3}));
  EXPECT_EQ(w.exp_ids, S({0, 3}));
  EXPECT_EQ(w.Nb_level(), 4);
  // The source is unchanged.
  EXPECT_EQ(src.exp_number(), 1);
  EXPECT_EQ(src.manager->variables_number, 3);
  EXPECT_EQ(src.Exp_table()[2]->expression, src.manager->Bdd_and(a, b));
}

// An abstract equation named apart from its variable goes to its variable's
// new variable, and leaves the equation of the variable named like it alone.
TEST_F(SeparateTest, AbstractCopyFollowsItsVariable) {
  // x goes to position 3 of the source, with an abstract equation built from a readers set, a
  // reads set and the text G.
  bdd x = src.New_var_last("x");
  std::set<long> reads = S({0, 1});
  std::set<long> readers = S({2});
  Bddexpression* e = new Bddexpression(src.manager->Id_var_by_name("x"), &src, &readers, &reads,
                                       "G", 1, 0);
  // Renaming the equation E makes its suffixed name E_1, the name of a variable that w already has
  // with an equation of its own.
  e->name = "E";
  e->user_type = 5;
  declare({"E_1"});
  // keep must still be the equation at E_1's position after the inclusion.
  Bddexpression* keep = eq("E_1", Not(v("r")));

  w.Include_wood_instance(src, std::string("_1"));
  EXPECT_EQ(named("E_1"), keep);
  // The copy is found at the image of its variable, x_1, yet carries the suffixed equation name
  // E_1.
  Bddexpression* c = named("x_1");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->name, "E_1");
  EXPECT_EQ(c->abstraction, 1);
  EXPECT_EQ(c->expression.node(), nullptr);
  EXPECT_EQ(c->ExpDef, "G");
  EXPECT_EQ(c->user_type, 5);
  EXPECT_EQ(c->dependances, S({pos("a_1"), pos("b_1")}));
  // Its explicit reader follows it: the copy of y.
  EXPECT_TRUE(users(pos("x_1")).count(pos("y_1")));
}

// A name the map lacks keeps its name, with a warning, and the map gains
// the name with an empty entry.
TEST_F(SeparateTest, MapWithoutRenamingKeepsTheName) {
  // b is missing from the map, so the inclusion warns once and reuses the name b in the receiving
  // manager, where it lands at position 2.
  std::map<std::string, std::string> renaming{{"a", "a1"}, {"y", "y1"}};
  testing::internal::CaptureStderr();
  w.Include_wood_instance(src, &renaming);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "Warning: no renaming for : b\n");
  // at() shows that the map itself gained an entry for b holding the empty string.
  EXPECT_EQ(renaming.at("b"), "");
  EXPECT_EQ(m().Name_var_by_index(2), "b");
  ASSERT_NE(named("y1"), nullptr);
  EXPECT_EQ(named("y1")->expression, And(var("a1"), var("b")));
  // No variable came from that empty entry: the lookup of the empty name gives -1.
  EXPECT_EQ(m().Index_var_by_name(""), -1);
}

TEST_F(SeparateTest, UnrenamedEquationVariableWarns) {
  // y, the variable that carries the equation, is left out of the map; the same warning comes
  // three times and the copy keeps the name y.
  std::map<std::string, std::string> renaming{{"a", "a1"}, {"b", "b1"}};
  testing::internal::CaptureStderr();
  w.Include_wood_instance(src, &renaming);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Warning: no renaming for : y\nWarning: no renaming for : y\n"
            "Warning: no renaming for : y\n");
  ASSERT_NE(named("y"), nullptr);
  EXPECT_EQ(named("y")->name, "y");
  EXPECT_EQ(named("y")->expression, And(var("a1"), var("b1")));
}

// A source sharing the receiving forest's manager.
struct SharedTest : IncludeTest {
  // This source works over w's own manager; the fixture's TearDown lets it go before w.
  std::unique_ptr<Bddexpressionwood> src;
  void SetUp() override {
    declare({"a", "b", "y"});
    src.reset(new Bddexpressionwood(w.manager));
    // The source is flagged as sharing its manager with w.
    src->shared_manager = 1;
    // The source owns this equation, y = a and not b, with early date 2, late date 1 and user type
    // 1.
    new Bddexpression("y", src.get(), v("y"), And(v("a"), Not(v("b"))), 2, 1, 1);
  }
  // The handles in vars and the sharing source are released here, before the fixture's members are
  // destroyed.
  void TearDown() override {
    vars.clear();
    src.reset();
  }
};

TEST_F(SharedTest, SuffixCopiesIntoTheCommonManager) {
  // Over the common manager the suffixed variables come after a, b and y, at 3 to 5, and the copy
  // takes position 5.
  w.Include_wood_instance(*src, std::string("_1"));
  EXPECT_EQ(m().Name_var_by_index(3), "a_1");
  EXPECT_EQ(m().Name_var_by_index(4), "b_1");
  EXPECT_EQ(m().Name_var_by_index(5), "y_1");
  ASSERT_NE(at(5), nullptr);
  EXPECT_EQ(at(5)->expression, And(var("a_1"), Not(var("b_1"))));
  EXPECT_EQ(at(5)->early_date, 2);
  EXPECT_EQ(late(5), 1);
  // src sees all six variables through the common manager, but its only equation is still at 2.
  EXPECT_EQ(src->Nb_bdd_vars(), 6);
  EXPECT_EQ(src->exp_ids, S({2}));
  EXPECT_EQ(w.exp_ids, S({5}));
}

TEST_F(SharedTest, AbstractCopyReadsTheImages) {
  declare({"z"});
  // src is refreshed after z is declared in the shared manager, before an equation is registered
  // at z's position 3.
  src->update_bdd_vars();
  std::set<long> reads = S({0, 1});
  // This constructor takes the reads set by value along with the text H; the user type is set
  // afterwards through the table.
  new Bddexpression(m().Id_var_by_name("z"), src.get(), reads, "H", 1, 0);
  src->Exp_table()[3]->user_type = 4;
  w.Include_wood_instance(*src, std::string("_1"));
  Bddexpression* c = named("z_1");
  ASSERT_NE(c, nullptr);
  // Four suffixed variables follow the four originals, so z_1 is last, at 7.
  EXPECT_EQ(pos("z_1"), 7);
  EXPECT_EQ(c->abstraction, 1);
  EXPECT_EQ(c->dependances, S({pos("a_1"), pos("b_1")}));
  EXPECT_EQ(c->ExpDef, "H");
  EXPECT_EQ(c->user_type, 4);
  EXPECT_EQ(c->early_date, 1);
}

// With the empty suffix every variable is its own image: the copy takes the
// place of the receiving forest's equation of the same variable.
TEST_F(SharedTest, EmptySuffixDisplacesTheReceivingEquation) {
  eq("y", one());
  w.Include_wood_instance(*src, std::string());
  // No variable is added, and users(0) lists only position 2, which now holds the copy.
  EXPECT_EQ(m().variables_number, 3);
  EXPECT_EQ(at(2)->expression, And(v("a"), Not(v("b"))));
  EXPECT_EQ(users(0), S({2}));
}

TEST_F(SharedTest, MapKeepsUnrenamedReadVariables) {
  // Only y is renamed; a and b keep their names, the shared-manager notice comes first, and each
  // of the two names is warned about twice.
  std::map<std::string, std::string> renaming{{"y", "y1"}};
  testing::internal::CaptureStderr();
  w.Include_wood_instance(*src, &renaming);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err,
            "WOOD A INTEGRER avec meme Bdd_manager \n"
            "Warning: no renaming for : a\nWarning: no renaming for : b\n"
            "Warning: no renaming for : a\nWarning: no renaming for : b\n");
  // Only y1 is added, at 3, and it gets the copy of y's right member and y's late date.
  ASSERT_EQ(m().variables_number, 4);
  EXPECT_EQ(at(3)->expression, And(v("a"), Not(v("b"))));
  EXPECT_EQ(at(3)->name, "y1");
  EXPECT_EQ(late(3), 1);
}

TEST_F(SharedTest, MapWithoutRenamingOfAnEquationVariableEndsTheProcess) {
  // Over a shared manager, a missing name for the equation's own variable ends the process with
  // code 1 after the warnings and an error line.
  std::map<std::string, std::string> renaming{{"a", "a1"}, {"b", "b1"}};
  EXPECT_EXIT(w.Include_wood_instance(*src, &renaming), testing::ExitedWithCode(1),
              "WOOD A INTEGRER avec meme Bdd_manager \n"
              "Warning: no renaming for : y\nWarning: no renaming for : y\n"
              "Warning: no renaming for : y\nError: no renaming for : y\n");
}

// A defined equation without right member (no definition text, no BDD) is
// copied as it is on both roads, with nothing renamed and nothing written.
TEST_F(IncludeTest, RightMemberWithoutNodeStaysWithoutNode) {
  // y's right member is a bdd with no node and no text, and the equation still counts as not
  // abstract.
  declare({"a", "y"});
  eq("y", bdd());
  ASSERT_EQ(at(1)->abstraction, 0);
  // One source shares w's manager and the other has its own, so both roads of the inclusion meet
  // an empty right member.
  Bddexpressionwood shared_source(w.manager);
  shared_source.shared_manager = 1;
  new Bddexpression("y", &shared_source, v("y"), bdd(), 0, 0);
  Bddexpressionwood own_source;
  new Bddexpression("y", &own_source, own_source.New_var_last("y"), bdd(), 0, 0);

  testing::internal::CaptureStderr();
  w.Include_wood_instance(shared_source, std::string("_s"));
  w.Include_wood_instance(own_source, std::string("_o"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  for (const char* name : {"y_s", "y_o"}) {
    const Bddexpression* c = named(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_EQ(c->abstraction, 0) << name;
    EXPECT_EQ(c->expression.node(), nullptr) << name;
  }
  vars.clear();
}

TEST_F(IncludeTest, ForestIncludedIntoItself) {
  declare({"a", "y"});
  // User type 3 is given so the copy made from the forest itself can be checked to keep it.
  eq("y", Not(v("a")), 0, 0, 3);
  w.update_nb_level(0);
  // Including the forest in itself with a suffix adds y_c at 3 and leaves y at 1 untouched.
  w.Include_wood_instance(w, std::string("_c"));
  EXPECT_EQ(w.exp_ids, S({1, 3}));
  EXPECT_EQ(named("y_c")->expression, Not(var("a_c")));
  EXPECT_EQ(named("y_c")->user_type, 3);
  EXPECT_EQ(named("y")->expression, Not(v("a")));

  // The map form given a null map writes to stderr and adds no equation, so the count stays 2.
  std::map<std::string, std::string>* none = nullptr;
  testing::internal::CaptureStderr();
  w.Include_wood_instance(w, none);
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(w.exp_number(), 2);
}

// The inclusion renames every node once for all equations: it must make the
// nodes, in the same order, that renaming each equation by itself makes.
struct RandomForest {
  Bddexpressionwood w;
  // Six inputs and three random parts over them; the five outputs o0 to o4 each take the xor of
  // two parts, so they share subgraphs.
  void build(unsigned seed, bool also_copy_target) {
    std::mt19937 rng(seed);
    std::vector<bdd> xs;
    for (int i = 0; i < 6; ++i) xs.push_back(w.New_var_last("i" + std::to_string(i)));
    bddpp_manager& m = *w.manager;
    std::vector<bdd> shared_parts;
    for (int k = 0; k < 3; ++k) {
      bdd f = xs[rng() % 6];
      for (int j = 0; j < 4; ++j) {
        bdd g = rng() % 2 ? xs[rng() % 6] : m.Bdd_not(xs[rng() % 6]);
        f = rng() % 2 ? m.Bdd_and(f, g) : m.Bdd_or(f, g);
      }
      shared_parts.push_back(f);
    }
    for (int k = 0; k < 5; ++k) {
      bdd v = w.New_var_last("o" + std::to_string(k));
      bdd f = m.Bdd_xor(shared_parts[rng() % 3], shared_parts[rng() % 3]);
      new Bddexpression("o" + std::to_string(k), &w, v, f, 0, 0);
    }
    if (also_copy_target) w.New_var_last("t");
  }
};

TEST(IncludeRandom, RenamingOnceMakesTheNodesOfRenamingEachEquation) {
  for (unsigned seed : {1u, 2u, 3u}) {
    for (bool shared : {true, false}) {
      // Two identical sources per seed: one is included by the receiving forest, the other is
      // renamed by hand into the twin.
      RandomForest source, twin_source, receiving, twin;
      source.build(seed, false);
      twin_source.build(seed, false);
      // Both receivers start with t at 0, so the new suffixed variables come after it.
      receiving.w.New_var_last("t");
      twin.w.New_var_last("t");
      Bddexpressionwood* from = &source.w;
      Bddexpressionwood* twin_from = &twin_source.w;
      std::unique_ptr<Bddexpressionwood> shared_from, shared_twin_from;
      if (shared) {
        // Sources over the receiving managers, same equations.
        receiving.build(seed, false);
        twin.build(seed, false);
        receiving.w.shared_manager = 1;
        twin.w.shared_manager = 1;
        shared_from.reset(new Bddexpressionwood(receiving.w));
        shared_twin_from.reset(new Bddexpressionwood(twin.w));
        receiving.w.shared_manager = 0;
        twin.w.shared_manager = 0;
        from = shared_from.get();
        twin_from = shared_twin_from.get();
      }
      receiving.w.Include_wood_instance(*from, std::string("_n"));

      // The twin by hand, one renaming per equation.
      bddpp_manager& tm = *twin.w.manager;
      bddpp_manager& fm = *twin_from->manager;
      // Each variable the source uses maps to a new suffixed variable of the twin, and every other
      // index maps to itself; the 16 spare slots cover source indexes beyond the twin's count.
      const std::set<long> used = twin_from->Set_of_index_used_variables();
      std::vector<long> map(static_cast<std::size_t>(tm.variables_number + 16));
      for (std::size_t k = 0; k < map.size(); ++k) map[k] = static_cast<long>(k);
      for (long p : used)
        map[static_cast<std::size_t>(p)] =
            tm.Index_var_by_bdd(twin.w.New_var_last(fm.Name_var_by_index(p) + "_n"));
      std::vector<bdd> expected;
      for (long x : twin_from->exp_ids) {
        bdd f = twin_from->Exp_table()[x]->expression;
        // Over a common manager the variables are replaced in place; over separate managers
        // Bdd_isomorphe takes both managers.
        expected.push_back(shared ? tm.Bdd_replace_vars(f, map.data())
                                  : Bdd_isomorphe(&tm, &fm, f, map.data()));
      }
      // The twin's manager is collected before its total size is compared with the receiving
      // manager's.
      tm.Bdd_gc();

      bddpp_manager& rm = *receiving.w.manager;
      EXPECT_EQ(rm.Bdd_total_size(), tm.Bdd_total_size());
      std::size_t k = 0;
      for (long x : twin_from->exp_ids) {
        const std::string n = fm.Name_var_by_index(x) + "_n";
        Bddexpression* c = receiving.w.exp_by_bddname(n);
        ASSERT_NE(c, nullptr) << n;
        // Equal node ids and link types show that the inclusion made the same nodes in the same
        // order as renaming each equation by itself.
        EXPECT_EQ(c->expression.node()->global_id, expected[k].node()->global_id) << n;
        EXPECT_EQ(c->expression.link_type(), expected[k].link_type()) << n;
        ++k;
      }
      // The handles and the sharing sources are released before the RandomForest objects leave
      // scope.
      expected.clear();
      shared_from.reset();
      shared_twin_from.reset();
    }
  }
}

}  // namespace
