// FBA and transition dumps; node enumeration and naming for net lists.
#include <gtest/gtest.h>

#include <sstream>

#include "explicit/FBA.h"

namespace {

using names = std::list<std::string>;

// Streams any value through its operator<< into a string, so a whole dump or transition can be
// compared with one EXPECT_EQ.
template <class T>
std::string text(const T& x) {
  std::ostringstream os;
  os << x;
  return os.str();
}

// One real transition from state 1 to state 2 guarded by c. Bit i of a state number is state
// variable i, so state 1 is Xa and not Xb, and state 2 forces a to 0 and b to 1. The guard folded
// with the source state, Xa.!Xb.c, therefore appears in forcing-to-0 entry 0, in forcing-to-1
// entry 1, and as the emission of x.
TEST(FBADump, WholeAutomaton) {
  std::set<int> init{1};
  FBA fba("m", init, {FSM_input(FSM_pure, "c"), FSM_input(FSM_bool, "d")}, names{"x"},
          names{"a", "b"});
  bddpp_manager* m = fba.get_manager();
  const bdd c = m->Bdd_var_by_name("c");
  // A condition of one makes x emitted whenever the transition fires, so its emission entry equals
  // the folded guard.
  bdd acts[1] = {m->Bdd_one()};
  fba.add_evolution(FBA_real_transition(&fba, 1, 2, acts, c));
  EXPECT_EQ(text(fba),
            "NOM: m\n\n"
            "nombre d'entrees: 2\n\n"
            "table des entrees\nn  (type,nom)\n0 (pure,c)\n1 (bool,d)\n\n"
            "nombre de variables d'etat: 2\n\n"
            "table des variables d'etat\nn  nom\n0: a\n1: b\n\n"
            "table des BDDs de base\nn  nom\n0: Xa\n1: Xb\n2: Xanext\n3: Xbnext\n4: c\n5: d\n\n"
            "nombre d'actions: 1\nn  nom\n0: x\n\n"
            "etat initial: \nXa= 0 \nXb= 1 \n\n\n"
            "table des BDDs de forcage a 0\nn  expression\n0: Xa.!Xb.c\n1: 0\n\n"
            "table des BDDs de forcage a 1\nn  expression\n0: 0\n1: Xa.!Xb.c\n\n"
            "table des BDDs des emissions d'actions\nn  expression\n0: Xa.!Xb.c\n");
}

// Even with no inputs, variables, actions or initial state, every heading and table title is
// written, each followed by an empty table.
TEST(FBADump, EmptyAutomatonWritesEveryHeading) {
  std::set<int> init;
  FBA fba("e", init, {}, names{}, names{});
  EXPECT_EQ(text(fba),
            "NOM: e\n\nnombre d'entrees: 0\n\ntable des entrees\nn  (type,nom)\n\n"
            "nombre de variables d'etat: 0\n\ntable des variables d'etat\nn  nom\n\n"
            "table des BDDs de base\nn  nom\n\nnombre d'actions: 0\nn  nom\n\n"
            "etat initial: \n\n\n"
            "table des BDDs de forcage a 0\nn  expression\n\n"
            "table des BDDs de forcage a 1\nn  expression\n\n"
            "table des BDDs des emissions d'actions\nn  expression\n");
}

// The real form prints state numbers and the set form prints brace lists of variable indices; the
// action list prints each action number with its condition.
TEST(FBADump, Transitions) {
  std::set<int> init;
  FBA fba("m", init, {FSM_input(FSM_pure, "c")}, names{"x", "y"}, names{"a", "b"});
  bddpp_manager* m = fba.get_manager();
  const bdd c = m->Bdd_var_by_name("c");
  bdd acts[2] = {m->Bdd_one(), m->Bdd_not(c)};
  EXPECT_EQ(text(FBA_real_transition(&fba, 1, 2, acts, c)),
            "[ initial: 1, final:2, cond: c, cond actions : 0--> 1 1--> !c ]\n");
  EXPECT_EQ(text(FBA_transition(&fba, {0, 1}, {}, acts, m->Bdd_zero())),
            "[ initial: {0,1}, final:{}, cond: 0, cond actions : 0--> 1 1--> !c ]\n");
  FBA silent("s", init, {}, names{}, names{"a"});
  // An automaton with no actions takes a null conditions pointer, and its transition prints an
  // empty action list.
  EXPECT_EQ(text(FBA_transition(&silent, {}, {0}, nullptr, silent.get_manager()->Bdd_one())),
            "[ initial: {}, final:{0}, cond: 1, cond actions : ]\n");
}

// One state variable a and two pure inputs p and q, with no actions.
struct FBAEnumeration : testing::Test {
  std::set<int> init;
  FBA fba{"m", init, {FSM_input(FSM_pure, "p"), FSM_input(FSM_pure, "q")}, names{}, names{"a"}};
  bddpp_manager* m = fba.get_manager();
  bdd Xa = m->Bdd_var_by_name("Xa"), p = m->Bdd_var_by_name("p"), q = m->Bdd_var_by_name("q");
};

// Constants and a null handle add nothing. A function adds its non-constant nodes in post order,
// children before the parent, so p.q gives q then p.q. A function and its negation are distinct
// entries.
TEST_F(FBAEnumeration, PostOrderWithEachPolarityOnce) {
  std::list<bdd> nodes;
  for (const bdd& f : {m->Bdd_zero(), m->Bdd_one(), bdd()}) fba.enumeration_bdd(nodes, f);
  EXPECT_TRUE(nodes.empty());
  fba.enumeration_bdd(nodes, Xa);
  EXPECT_EQ(nodes, (std::list<bdd>{Xa}));

  nodes.clear();
  const bdd pq = m->Bdd_and(p, q);
  fba.enumeration_bdd(nodes, pq);
  EXPECT_EQ(nodes, (std::list<bdd>{q, pq}));
  nodes.clear();
  fba.enumeration_bdd(nodes, m->Bdd_not(pq));
  EXPECT_EQ(nodes, (std::list<bdd>{m->Bdd_not(q), m->Bdd_not(pq)}));
  // Further roots extend the list without repeating entries.
  fba.enumeration_bdd(nodes, pq);
  fba.enumeration_bdd(nodes, m->Bdd_or(Xa, pq));
  EXPECT_EQ(nodes, (std::list<bdd>{m->Bdd_not(q), m->Bdd_not(pq), q, pq, m->Bdd_or(Xa, pq)}));
}

// Against the plain recursion: on random functions, the list is the same
// as a walk that scans the list for every node.
TEST_F(FBAEnumeration, SameListAsTheLinearScan) {
  // The reference walk stops at a null node, at the manager's one node, or at a handle already in
  // the list, found by scanning it. Otherwise it visits the then and else branches before
  // appending f.
  std::function<void(std::list<bdd>&, const bdd&)> plain = [&](std::list<bdd>& l, const bdd& f) {
    if (f.node() == nullptr || f.node() == m->Bdd_node_one()) return;
    for (const bdd& g : l)
      if (g == f) return;
    plain(l, m->Bdd_then(f));
    plain(l, m->Bdd_else(f));
    l.push_back(f);
  };
  const bdd vars[3] = {Xa, p, q};
  std::list<bdd> mine, theirs;
  // Steps of 7 give 37 truth tables over three variables. Bit b of t selects minterm b; for
  // example, t = 8 gives only minterm 3.
  for (unsigned t = 1; t < 256; t += 7) {
    bdd f = m->Bdd_zero();
    for (unsigned b = 0; b < 8; ++b)
      if ((t >> b) & 1u) f = m->Bdd_or(f, m->Minterm(static_cast<int>(b), 3, const_cast<bdd*>(vars)));
    // Both lists grow across all functions, so the test also checks that a later root skips nodes
    // listed for earlier ones.
    fba.enumeration_bdd(mine, f);
    plain(theirs, f);
  }
  EXPECT_EQ(mine, theirs);
}

// Only the first size entries are searched, and the last match wins: p.q sits at indices 2 and 5,
// giving 5 with size 6 and 2 with size 5. The result is -1 when nothing matches, when size is 0,
// and for the constant one.
TEST_F(FBAEnumeration, NumbersAndNames) {
  const bdd pq = m->Bdd_and(p, q), notXa = m->Bdd_not(Xa);
  bdd table[6] = {q, p, pq, notXa, q, pq};
  EXPECT_EQ(fba.internal_enum_numero_associee_bdd(pq, table, 6), 5);
  EXPECT_EQ(fba.internal_enum_numero_associee_bdd(pq, table, 5), 2);
  EXPECT_EQ(fba.internal_enum_numero_associee_bdd(pq, table, 0), -1);
  EXPECT_EQ(fba.internal_enum_numero_associee_bdd(m->Bdd_one(), table, 6), -1);
  EXPECT_EQ(fba.internal_enum_numero_associee_bdd(m->Bdd_or(p, q), table, 6), -1);
  // A listed function is named "wire" plus its index, and "wire?" when it lies past size.
  // Variables keep their own names, even when listed or with a null table, and the constants are
  // "0" and "1".
  EXPECT_EQ(fba.internal_enum_nom_associee_bdd(notXa, table, 6), "wire3");
  EXPECT_EQ(fba.internal_enum_nom_associee_bdd(notXa, table, 3), "wire?");
  EXPECT_EQ(fba.internal_enum_nom_associee_bdd(pq, table, 6), "wire5");
  EXPECT_EQ(fba.internal_enum_nom_associee_bdd(p, table, 6), "p");
  EXPECT_EQ(fba.internal_enum_nom_associee_bdd(Xa, nullptr, 0), "Xa");
  EXPECT_EQ(fba.internal_enum_nom_associee_bdd(m->Bdd_zero(), table, 6), "0");
  EXPECT_EQ(fba.internal_enum_nom_associee_bdd(m->Bdd_one(), table, 6), "1");
}

}  // namespace
