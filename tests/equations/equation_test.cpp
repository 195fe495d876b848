// The equation record: constructors, registration, setters, copies.
#include "forest_fixture.h"

namespace {

using EquationTest = ForestTest;

// A default equation has no forest, no BDD nodes and the abstract flag set, with weight 1 and
// dates 0 as the starting values that later tests compare against.
TEST(Equation, FreeEquations) {
  Bddexpression e;
  EXPECT_EQ(e.wood, nullptr);
  EXPECT_EQ(e.abstraction, 1);
  EXPECT_EQ(e.variable.node(), nullptr);
  EXPECT_EQ(e.expression.node(), nullptr);
  EXPECT_TRUE(e.name.empty());
  EXPECT_TRUE(e.ExpDef.empty());
  EXPECT_EQ(e.W, 1);
  EXPECT_EQ(e.early_date, 0);
  EXPECT_EQ(e.user_type, 0);
  EXPECT_TRUE(e.dependances.empty());
  EXPECT_EQ(e.getLateDate(), 0);
  EXPECT_EQ(e.my_bddname(), "");

  bddpp_manager m;
  bdd a = m.New_var_last("a");
  // Given a null forest, the named constructor keeps the name and the early date but stores
  // neither member, so the equation stays abstract.
  Bddexpression named("x", nullptr, a, m.Bdd_not(a), 4, 2);
  EXPECT_EQ(named.name, "x");
  EXPECT_EQ(named.early_date, 4);
  EXPECT_EQ(named.abstraction, 1);
  EXPECT_EQ(named.variable.node(), nullptr);
  EXPECT_EQ(named.expression.node(), nullptr);

  // A free equation takes its members through the free setters only.
  named.setBddExp(&m, m.Bdd_not(a));
  // The setter that takes a manager cleared the abstract flag and drew the dependencies from the
  // support of not a: a is index 0, so the set is {0}.
  EXPECT_EQ(named.abstraction, 0);
  EXPECT_EQ(named.dependances, S({0}));
  // With no forest, each of these three calls prints its own message, checked below in call order.
  testing::internal::CaptureStderr();
  named.setBddExp(m.Bdd_one(), 0, 0);
  named.append_not_exp();
  named.setLateDate(3);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "In Bddexpression::setBddExp(): \n   no wood defined! Aborted  ...\n"
            "In Bddexpression::append_not_exp(): \n   no wood defined! Aborted  ...\n"
            "internal error in Bddexpression::setLateDate(): no wood found!\n");
}

TEST_F(EquationTest, NamedConstructorRegisters) {
  declare({"a", "b", "x"});
  // Registering through the forest puts the equation at its variable's position, 2 for x, and adds
  // 2 to the users of each variable it reads.
  Bddexpression* x = eq("x", And(v("a"), Not(v("b"))), 0, 0);
  EXPECT_EQ(at(2), x);
  EXPECT_EQ(x->abstraction, 0);
  EXPECT_EQ(x->dependances, S({0, 1}));
  EXPECT_EQ(users(0), S({2}));
  EXPECT_EQ(users(1), S({2}));
  // With both dates at 0 the level count stays 0, and exp_ids holds exactly the new position.
  EXPECT_EQ(w.Nb_level(), 0);
  EXPECT_EQ(w.exp_ids, S({2}));

  // The late date goes to the forest's array after the level count was
  // raised by the early date.
  Bddexpression* y = new Bddexpression(&w, v("b"), v("a"), 3, 6);
  // This constructor takes no name and uses the name of the left member's variable, here b.
  EXPECT_EQ(y->name, "b");
  EXPECT_EQ(y->getLateDate(), 6);
  EXPECT_EQ(w.Nb_level(), 3);
  EXPECT_EQ(y->my_bddname(), "b");
}

TEST_F(EquationTest, AbstractEquations) {
  declare({"a", "b", "x", "y"});
  // With a definition text the equation is abstract: no right member is stored, no dependencies
  // are drawn, and user_type keeps the last argument, 2.
  Bddexpression* x =
      new Bddexpression("x", &w, v("x"), v("a"), std::string("f(a)"), 0, 0, 2);
  EXPECT_EQ(at(2), x);
  EXPECT_EQ(x->abstraction, 1);
  EXPECT_EQ(x->expression.node(), nullptr);
  EXPECT_TRUE(x->dependances.empty());
  EXPECT_EQ(x->user_type, 2);

  std::set<long> readers{0}, reads{1};
  const long id_y = m().Id_var_by_name("y");
  // The position-based constructor takes explicit sets: reads become y's dependencies and give
  // users(1) the value {3}, while readers become the users of y's own position 3.
  Bddexpression* y = new Bddexpression(id_y, &w, &readers, &reads, 1, 4);
  EXPECT_EQ(at(3), y);
  EXPECT_EQ(y->name, "y");
  EXPECT_EQ(y->dependances, S({1}));
  EXPECT_EQ(users(3), S({0}));  // the explicit readers
  EXPECT_EQ(users(1), S({3}));
  EXPECT_EQ(y->getLateDate(), 4);

  // The empty definition keeps the flag; a text makes even a BDD equation
  // abstract.
  Bddexpression* b = eq("b", Not(v("a")));
  b->setExpDef("");
  EXPECT_EQ(b->abstraction, 0);
  b->setExpDef("g(a)");
  EXPECT_EQ(b->abstraction, 1);
  EXPECT_EQ(b->getExpDef(), "g(a)");
}

TEST_F(EquationTest, RightMemberSetterKeepsUsersInStep) {
  declare({"a", "b", "c", "x"});
  Bddexpression* x = eq("x", And(v("a"), v("b")));
  // Replacing a and b with b or c takes x out of users(0), adds it under c and overwrites both
  // dates with 2 and 5.
  x->setBddExp(Or(v("b"), v("c")), 2, 5);
  EXPECT_TRUE(users(0).empty());
  EXPECT_EQ(users(1), S({3}));
  EXPECT_EQ(users(2), S({3}));
  EXPECT_EQ(x->dependances, S({1, 2}));
  EXPECT_EQ(x->early_date, 2);
  EXPECT_EQ(x->getLateDate(), 5);

  // Negation keeps the support, so the dependencies stay {1, 2}; the forest-level negation at
  // position 3 then negates again and gives back b or c.
  x->append_not_exp();
  EXPECT_EQ(x->expression, Not(Or(v("b"), v("c"))));
  EXPECT_EQ(x->dependances, S({1, 2}));
  w.append_not_expression(3);
  EXPECT_EQ(x->expression, Or(v("b"), v("c")));
}

TEST_F(EquationTest, CopiesAndEquality) {
  declare({"a", "x"});
  Bddexpression* x = eq("x", Not(v("a")), 2, 0);
  x->setW(4);
  // The copy keeps the forest pointer but is not registered: position 1 still holds x.
  Bddexpression copy(*x);
  EXPECT_EQ(at(1), x);
  EXPECT_EQ(copy.wood, &w);
  EXPECT_EQ(copy.expression, x->expression);
  EXPECT_EQ(copy.dependances, S({0}));
  EXPECT_TRUE(copy == *x);

  // Forest, dates and dependency set are not compared; the texts are.
  copy.early_date = 9;
  copy.dependances.clear();
  copy.wood = nullptr;
  EXPECT_TRUE(copy == *x);
  copy.ExpDef = "t";
  EXPECT_TRUE(copy != *x);

  Bddexpression assigned;
  // Assignment copies the right member and the weight 4 but leaves the table pointing at x.
  assigned = *x;
  EXPECT_EQ(assigned.expression, x->expression);
  EXPECT_EQ(assigned.W, 4);
  EXPECT_EQ(at(1), x);

  testing::internal::CaptureStderr();
  // A second setBddVar on an equation that already has a forest is refused with this message, and
  // the left member stays x.
  x->setBddVar(&m(), v("a"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "In Bddexpression::setBddVar(bddpp_manager *, bdd): \n"
            "   wood already defined! Aborted  ...\n");
  EXPECT_EQ(x->variable, v("x"));
}

TEST_F(EquationTest, CopyBetweenForestsRegistersInTheDestination) {
  declare({"a", "x"});
  Bddexpression* x = eq("x", Not(v("a")), 1, 0);
  // The destination forest works over a second manager built from the first; the copy's right
  // member is checked against variable 0 of that manager.
  bddpp_manager* other = new bddpp_manager(&m());
  Bddexpressionwood dest(other);
  // The copying constructor registers the copy in dest at x's position 1, builds its right member
  // in dest's manager, fills dest's users and raises dest's level count to the early date 1.
  Bddexpression* y = new Bddexpression(&w, &dest, *x);
  EXPECT_EQ(dest.Exp_table()[1], y);
  EXPECT_EQ(y->expression.manager_ref(), other);
  EXPECT_EQ(y->expression, other->Bdd_not(other->Bdd_var_by_index(0)));
  EXPECT_EQ(dest.users[0], S({1}));
  EXPECT_EQ(dest.Nb_level(), 1);
}

}  // namespace
