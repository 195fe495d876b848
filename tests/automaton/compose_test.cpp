/*
 * Tests the b_automaton constructor that composes member automata under prefixes, with optional
 * connectors. Each test builds members with AutomatonBuilder, composes them through the compose
 * helper, and checks the composed variable lists, the renamed equations written as sums of
 * products, user types in the expression forest, and assertions and invariants. States, next
 * states and locals take their member's prefix. Unconnected inputs and outputs keep their names
 * and are shared between members. A connector turns its linked input and output into prefixed
 * locals.
 */
#include "automaton/b_automaton.h"
#include "tests/automaton/automaton_builder.h"
#include "tests/automaton/automaton_ops_support.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {

using names = std::list<std::string>;

// The right member of the named variable's equation, as a sum of products.
std::string equation_text(b_automaton& a, const std::string& name)
{
  const bdd f = a.bdd_exp_ident_associe(name);
  if (f == bdd())
    return "<none>";
  // Writes the cover with "+", "." and "!" under strategy 2, so an equation t or a reads "A_t+a".
  return a.manager_associe()->Print_sop_to_String("+", ".", "!", "", f, 2);
}

// The vectors are taken by value so their data() pointers stay valid for the whole constructor
// call. An empty connector list is passed as a null pointer with count 0. The returned pointer
// owns the composition.
std::unique_ptr<b_automaton> compose(std::vector<b_automaton*> members,
                                     std::vector<std::string> prefixes,
                                     std::vector<b_automaton_connector> wires = {})
{
  return std::unique_ptr<b_automaton>(new b_automaton(
      static_cast<int>(members.size()), members.data(), prefixes.data(),
      static_cast<int>(wires.size()), wires.empty() ? nullptr : wires.data()));
}

TEST(Composition, OneAutomatonIsRenamed)
{
  // The lists are states, inputs, outputs and locals, in that order.
  AutomatonBuilder b{{"s", "t"}, {"a"}, {"o"}, {"l"}};
  b.eq("s'", b.Or(b.v("t"), b.v("a")));
  b.eq("t'", b.v("l"));
  b.eq("l", b.And(b.v("s"), b.Not(b.v("a"))));
  b.eq("o", b.Or(b.v("l"), b.v("t")));
  // The initial values {1, 0} go to s and t, which is why state 0 starts at 1 and state 1 at 0.
  b_automaton* p = b.build({1, 0});
  std::unique_ptr<b_automaton> c = compose({p}, {"A"});
  EXPECT_EQ(c->state_vars_list(), (names{"A_s", "A_t"}));
  EXPECT_EQ(c->next_state_vars_list(), (names{"A_s'", "A_t'"}));
  EXPECT_EQ(c->inputs_list(), names{"a"});
  EXPECT_EQ(c->outputs_list(), names{"o"});
  EXPECT_EQ(c->locals_list(), names{"A_l"});
  EXPECT_EQ(c->valeur_initiale_state_var(0), 1);
  EXPECT_EQ(c->valeur_initiale_state_var(1), 0);
  // Positions run through states, next states, inputs, outputs and locals. Only the prefixed
  // groups are renamed.
  for (long p2 = 0; p2 < 7; ++p2)
    EXPECT_EQ(c->nom_associe(p2), std::vector<std::string>(
                                      {"A_s", "A_t", "A_s'", "A_t'", "a", "o", "A_l"})[p2]);
  EXPECT_EQ(equation_text(*c, "A_s'"), "A_t+a");
  EXPECT_EQ(equation_text(*c, "A_t'"), "A_l");
  EXPECT_EQ(equation_text(*c, "A_l"), "A_s.!a");
  EXPECT_EQ(equation_text(*c, "o"), "A_t+A_l");
  // Positions 2 and 5 hold A_s' and o, both of user type 1. Position 6 holds the local A_l, of
  // user type 0.
  EXPECT_EQ(c->wood_associee()->Exp_table()[2]->getUserType(), 1);
  EXPECT_EQ(c->wood_associee()->Exp_table()[5]->getUserType(), 1);
  EXPECT_EQ(c->wood_associee()->Exp_table()[6]->getUserType(), 0);
  // The composition owns a manager of its own and leaves the member as
  // it was.
  EXPECT_NE(c->manager_associe(), p->manager_associe());
  // The member still holds its four equations: s', t', l and o.
  EXPECT_EQ(p->nb_equ_def(), 4);
  // Assertions 1 and invariants 0 carry over.
  EXPECT_EQ(c->assertion, c->manager_associe()->Bdd_one());
  EXPECT_EQ(c->invariant, c->manager_associe()->Bdd_zero());
}

TEST(Composition, UnconnectedPortsAreSharedByName)
{
  // c is an input of both members and y an output of both, so each appears once in the
  // composition.
  AutomatonBuilder p{{}, {"c", "x"}, {"y"}};
  p.eq("y", p.And(p.v("c"), p.v("x")));
  AutomatonBuilder q{{}, {"c"}, {"y", "z"}};
  q.eq("y", q.Not(q.v("c")));
  q.eq("z", q.v("c"));
  std::unique_ptr<b_automaton> c = compose({p.build(), q.build()}, {"P", "Q"});
  EXPECT_EQ(c->inputs_list(), (names{"c", "x"}));
  EXPECT_EQ(c->outputs_list(), (names{"y", "z"}));
  EXPECT_EQ(c->nb_locals(), 0);
  // The two equations for the shared y are joined by or. c.x + !c reduces to x + !c.
  EXPECT_EQ(equation_text(*c, "y"), "x+!c");
  EXPECT_EQ(equation_text(*c, "z"), "c");
  // y counts once, so there are two equations.
  EXPECT_EQ(c->nb_equ_def(), 2);
}

// In each connector, member 0's output 0 (o) feeds member 1's input: input 0 (i) in the first and
// input 1 (j) in the second.
TEST(Composition, ConnectorsMakeLocalsAndWires)
{
  AutomatonBuilder p{{"s"}, {"a"}, {"o", "u"}, {"k"}};
  p.eq("s'", p.v("a"));
  p.eq("k", p.Not(p.v("s")));
  p.eq("o", p.v("k"));
  p.eq("u", p.v("s"));
  AutomatonBuilder q{{}, {"i", "j"}, {"r"}, {"h"}};
  q.eq("h", q.And(q.v("i"), q.v("j")));
  q.eq("r", q.v("h"));
  // o feeds both inputs of Q.
  std::unique_ptr<b_automaton> c =
      compose({p.build(), q.build()}, {"P", "Q"},
              {b_automaton_connector(0, 0, 1, 0), b_automaton_connector(0, 0, 1, 1)});
  EXPECT_EQ(c->inputs_list(), names{"a"});
  EXPECT_EQ(c->outputs_list(), (names{"u", "r"}));
  // Connected inputs come first, then connected outputs, then the members' own locals.
  EXPECT_EQ(c->locals_list(), (names{"Q_i", "Q_j", "P_o", "P_k", "Q_h"}));
  EXPECT_EQ(equation_text(*c, "Q_i"), "P_o");
  EXPECT_EQ(equation_text(*c, "Q_j"), "P_o");
  EXPECT_EQ(equation_text(*c, "P_o"), "P_k");
  EXPECT_EQ(equation_text(*c, "r"), "Q_h");
  // There are eight equations: P's s', k, o and u, Q's h and r, and the two wire equations Q_i and
  // Q_j.
  EXPECT_EQ(c->nb_equ_def(), 8);
  // The wire is a local, not a port: user type 0; the outputs keep 1.
  bddpp_manager* m = c->manager_associe();
  EXPECT_EQ(c->wood_associee()->Exp_table()[m->Index_var_by_name("Q_i")]->getUserType(), 0);
  EXPECT_EQ(c->wood_associee()->Exp_table()[m->Index_var_by_name("r")]->getUserType(), 1);

  // The composition steps like the two automata wired by hand.
  c->sort();
  // r = h = Q_i.Q_j = P_o = P_k = !s, so r is 1 - s whatever a is, and u copies s.
  for (int s = 0; s < 2; ++s) {
    const std::vector<int> r = ops::step(*c, {s}, 0);
    EXPECT_EQ(ops::value_of(*c, r, "r"), 1 - s);
    EXPECT_EQ(ops::value_of(*c, r, "u"), s);
  }
}

TEST(Composition, LaterConnectorToTheSameInputWins)
{
  AutomatonBuilder p{{}, {"a", "b"}, {"o1", "o2"}};
  p.eq("o1", p.v("a"));
  p.eq("o2", p.v("b"));
  AutomatonBuilder q{{}, {"i"}, {"r"}};
  q.eq("r", q.v("i"));
  // The first wire's equation is displaced and must not leak.
  std::unique_ptr<b_automaton> c =
      compose({p.build(), q.build()}, {"P", "Q"},
              {b_automaton_connector(0, 0, 1, 0), b_automaton_connector(0, 1, 1, 0)});
  // P_o1 stays a local even though no wire reads it any longer.
  EXPECT_EQ(c->locals_list(), (names{"Q_i", "P_o1", "P_o2"}));
  EXPECT_EQ(equation_text(*c, "Q_i"), "P_o2");
  // P_o1 has no users left, because its wire equation was replaced.
  EXPECT_TRUE(c->wood_associee()->users[static_cast<std::size_t>(
                                             c->manager_associe()->Index_var_by_name("P_o1"))]
                  .empty());
}

TEST(Composition, AssertionsAreConjoinedOrAbsent)
{
  AutomatonBuilder p{{}, {"a"}, {"o"}};
  p.eq("o", p.v("a"));
  AutomatonBuilder q{{}, {"b"}, {"r"}};
  q.eq("r", q.v("b"));
  b_automaton* pa = p.build();
  b_automaton* qa = q.build();
  pa->assertion = bdd();
  qa->assertion = bdd();
  pa->invariant = bdd();
  qa->invariant = bdd();
  // The composition has an assertion only if a member has one, and the same holds for invariants.
  std::unique_ptr<b_automaton> none = compose({pa, qa}, {"P", "Q"});
  EXPECT_EQ(none->assertion, bdd());
  EXPECT_EQ(none->invariant, bdd());

  pa->assertion = p.v("a");
  qa->assertion = q.Not(q.v("b"));
  std::unique_ptr<b_automaton> both = compose({pa, qa}, {"P", "Q"});
  bddpp_manager* m = both->manager_associe();
  EXPECT_EQ(both->assertion, m->Bdd_and(m->Bdd_var_by_name("a"),
                                        m->Bdd_not(m->Bdd_var_by_name("b"))));
  EXPECT_EQ(both->invariant, bdd());
  // Both members' assertions are cleared again after the check.
  pa->assertion = bdd();
  qa->assertion = bdd();
}

TEST(Composition, EmptyListsAndBadConnectors)
{
  AutomatonBuilder p{{"s"}, {}, {}};
  p.eq("s'", p.Not(p.v("s")));
  b_automaton* pa = p.build();
  EXPECT_EQ(pa->inputs_list(), names{});
  EXPECT_EQ(pa->locals_list(), names{});
  // A connector that names nothing is reported and left out.
  std::unique_ptr<b_automaton> c;
  ::testing::internal::CaptureStderr();
  // Member 0 has no outputs, so output 3 names nothing. The connector is written to stderr and
  // dropped, while the rest composes.
  c = compose({pa}, {"P"}, {b_automaton_connector(0, 3, 0, 0)});
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("connector 0:3 --> 0:0"), std::string::npos) << errors;
  EXPECT_EQ(c->state_vars_list(), names{"P_s"});
  EXPECT_EQ(equation_text(*c, "P_s'"), "!P_s");
}

}  // namespace

// Two composed variables of one name would be one variable of the manager,
// and every later position would be off by one: the process ends, naming
// the name.
TEST(CompositionDeathTest, ClashingNamesEndTheProcess)
{
  AutomatonBuilder p{{}, {"z"}, {"y"}, {"b"}};
  p.eq("b", p.v("z"));
  p.eq("y", p.v("b"));
  AutomatonBuilder q{{}, {"a", "P_b"}, {"z"}};
  q.eq("z", q.And(q.v("a"), q.v("P_b")));
  b_automaton* members[2] = {p.build(), q.build()};
  // z is a shared input of P and a shared output of Q.
  std::string prefixes[2] = {"P", "Q"};
  // The anchored pattern requires that exactly this line reaches stderr before exit code 1.
  EXPECT_EXIT(b_automaton(2, members, prefixes, 0, nullptr), ::testing::ExitedWithCode(1),
              "^ERROR in b_automaton composition: the name z is given to two composed "
              "variables\n$");
  // P's local b becomes P_b, the name of an input of Q.
  AutomatonBuilder r{{}, {"a", "P_b"}, {"w"}};
  r.eq("w", r.And(r.v("a"), r.v("P_b")));
  members[1] = r.build();
  EXPECT_EXIT(b_automaton(2, members, prefixes, 0, nullptr), ::testing::ExitedWithCode(1),
              "^ERROR in b_automaton composition: the name P_b is given to two composed "
              "variables\n$");
}
