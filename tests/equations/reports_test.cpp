// One-line dumps of equations, forest statistics and the forest dump.
#include "forest_fixture.h"

#include <sstream>

namespace {

// The pointer text as ostream writes it, used to build expected heads that carry an equation's
// address.
std::string address(const void* p) {
  std::ostringstream os;
  os << p;
  return os.str();
}

// Whatever operator<< writes for x.
template <typename T>
std::string text(const T& x) {
  std::ostringstream os;
  os << x;
  return os.str();
}

using ReportsTest = ForestTest;

TEST_F(ReportsTest, EquationDumps) {
  declare({"a", "b", "x"});
  Bddexpression* x = eq("x", And(v("a"), Not(v("b"))));
  // The stream form starts with the address, the name in angle brackets and the type.
  const std::string head = "(" + address(x) + ") <x> [type:0]";
  EXPECT_EQ(text(*x), head + "x = a * !b  weight: 1 usertype: 0");
  EXPECT_EQ(x->debug_in_string(), "<x> x = a * !b  weight: 1 usertype: 0");

  x->setExpDef("g");
  x->setUserType(-1);
  EXPECT_EQ(text(*x), "(" + address(x) + ") <x> [type:-1]x = a * !bwarning ABSTRACTION by g()!"
                      "  weight: 1 usertype: -1");
  // The same user type -1 that the stream form shows as -1 appears here as 4294967295, its 32-bit
  // unsigned value.
  EXPECT_EQ(x->debug_in_string(),
            "<x> x = a * !bwarning ABSTRACTION by g()!  weight: 1 usertype: 4294967295");

  Bddexpression* b = new Bddexpression("b", &w, v("b"), v("a"), std::string("f"), 0, 0, 0);
  EXPECT_EQ(text(*b), "(" + address(b) + ") <b> [type:0]b = f()  weight: 1 usertype: 0");

  // A forest without manager names no variable.
  Bddexpressionwood bare;
  bddpp_manager* own = bare.manager;
  // The manager is cleared only for the two prints and is put back before bare goes out of scope.
  bare.manager = nullptr;
  Bddexpression orphan(&bare);
  orphan.ExpDef = "k";
  EXPECT_EQ(text(orphan), "(" + address(&orphan) + ") <> [type:0]- = k()  weight: 1 usertype: 0");
  // Once the abstraction is reset, the definition text is no longer printed.
  orphan.setAbstraction(0);
  EXPECT_EQ(text(orphan), "(" + address(&orphan) + ") <> [type:0]- = --  weight: 1 usertype: 0");
  bare.manager = own;

  // Free equations: the head, then the definition only when abstract.
  Bddexpression free_equation;
  free_equation.name = "n";
  free_equation.ExpDef = "h";
  // An equation with no forest prints its head and an abstract definition, but no weight or user
  // type.
  EXPECT_EQ(text(free_equation), "(" + address(&free_equation) + ") <n> [type:0]- = h()");
  free_equation.setAbstraction(0);
  EXPECT_EQ(text(free_equation), "(" + address(&free_equation) + ") <n> [type:0]");
}

TEST_F(ReportsTest, StatisticsAndForestDump) {
  declare({"a", "x"});
  Bddexpression* x = eq("x", Not(v("a")));
  // Dates are computed first so the statistics list levels and both date sortings.
  w.compute_dates();
  const std::string stat =
      "wood Bddexpression statistics:\n"
      "  - adress: " + address(&w) + "\n"
      "  - bbd variables number of the bdd manager: 2\n"
      "  - variables number used : 2\n"
      "  - arrays's length  : 2\n"
      "  - expression ids set {1}\n"
      "  - nb levels 2\n"
      "      level: 0\n"
      "        early date: \n"
      "        late date: 1 \n"
      "      level: 1\n"
      "        early date: 1 \n"
      "        late date: \n"
      "      level: 2\n"
      "        early date: \n"
      "        late date: \n"
      "\n"
      "   earliest date sorting:\n"
      "1 \n"
      "\n"
      "   latest date sorting:\n"
      "1 \n"
      "\n";
  std::ostringstream os;
  w.stat(os);
  EXPECT_EQ(os.str(), stat);
  // The forest's stream form is the statistics followed by one line per slot, with dates and the
  // positions it is read from or reads.
  EXPECT_EQ(text(w), stat +
                         "Equations list:\n"
                         "0: a = - dates (0,1)  to vars {1}\n"
                         "1: (" + address(x) + ") <x> [type:0]x = !a  weight: 1 usertype: 0"
                         " dates (1,0) from vars {0}  to vars {}\n");

  // A manager that gained a variable behind the forest's back is flagged.
  m().New_var_last("z");
  w.update_nb_level(0);
  x->early_date = 0;
  std::ostringstream again;
  w.stat(again);
  // Only the mismatch line following the used-variable count is checked, not the whole report.
  EXPECT_NE(again.str().find("  - variables number used : 2\n"
                             "INTERNAL ERROR: bdd variables number doesn't corresponding !!!\n"),
            std::string::npos);
}

TEST_F(ReportsTest, LevelCountZeroGivesOneBlock) {
  declare({"a"});
  std::ostringstream os;
  w.stat(os);
  // With one variable and no equation, a level count of 0 still prints a single level-0 block.
  EXPECT_NE(os.str().find("  - nb levels 0\n      level: 0\n        early date: \n"
                          "        late date: \n\n   earliest"),
            std::string::npos);
}

}  // namespace
