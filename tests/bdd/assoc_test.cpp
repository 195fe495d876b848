// Association table, node lists, the variables listing, the self-dependency
// report and truth tables.
#include "bdd/bddpp.h"

#include <gtest/gtest.h>

#include <list>
#include <sstream>
#include <string>

namespace {

struct Assoc : ::testing::Test {
  bddpp_manager m;
  bdd x0 = m.New_var_last("x0");
  bdd x1 = m.New_var_last("x1");
  bdd x2 = m.New_var_last("x2");
  bdd x3 = m.New_var_last("x3");
  int k = 99;
};

}  // namespace

TEST_F(Assoc, FollowReplacesVariablesAndReportsSelfDependence) {
  EXPECT_EQ(m.Bdd_follow_assoc(x3, &k), x3);
  EXPECT_EQ(k, 3);
  EXPECT_EQ(m.Bdd_follow_assoc(m.Bdd_one(), &k), m.Bdd_one());
  EXPECT_EQ(k, -1);

  m.Bdd_assoc_bdd_to_var(m.Bdd_not(x1), x0);
  EXPECT_EQ(m.Bdd_follow_assoc(m.Bdd_and(x0, x2), &k), m.Bdd_and(m.Bdd_not(x1), x2));
  EXPECT_EQ(k, 2);
  // A variable whose entry no longer names it is not self-dependent.
  EXPECT_EQ(m.Bdd_follow_assoc(x0, &k), m.Bdd_not(x1));
  EXPECT_EQ(k, -1);
}

TEST_F(Assoc, AssociationDependingOnItsVariable) {
  m.Bdd_assoc_bdd_to_var(m.Bdd_or(x0, x1), x0);
  EXPECT_EQ(m.Bdd_follow_assoc(x0, &k), m.Bdd_or(x0, x1));
  EXPECT_EQ(k, 0);
}

TEST_F(Assoc, NewAssociationResolvesAndIsResolvedIn) {
  // x0 := x1 and x2; then x1 := x3 flows into x0's entry.
  m.Bdd_assoc_bdd_to_var(m.Bdd_and(x1, x2), x0);
  m.Bdd_assoc_bdd_to_var(x3, x1);
  EXPECT_EQ(m.Bdd_follow_assoc(x0, &k), m.Bdd_and(x3, x2));
  EXPECT_EQ(k, -1);
  // A new association is resolved through the others: x2 := x0 or x1.
  m.Bdd_assoc_bdd_to_var(m.Bdd_or(x0, x1), x2);
  EXPECT_EQ(m.Bdd_follow_assoc(x2, &k), m.Bdd_or(m.Bdd_and(x3, x2), x3));
}

TEST_F(Assoc, ConstantsAndMisuse) {
  m.Bdd_assoc_bdd_to_var(m.Bdd_one(), m.Bdd_one());
  m.Bdd_assoc_bdd_to_var(m.Bdd_zero(), m.Bdd_zero());
  for (long id = 0; id < 4; ++id) EXPECT_EQ(m.associations[id].node, m.variable_nodes[id]);
  EXPECT_EXIT(m.Bdd_assoc_bdd_to_var(m.Bdd_zero(), m.Bdd_one()), testing::ExitedWithCode(1),
              "^error in bddpp_manager::Bdd_assoc_bdd_to_var\\(\\):\n"
              "     second parameter is not a var !\n"
              "replace from: 1 by expression: 0\n$");
  EXPECT_EXIT(m.Bdd_assoc_bdd_to_var(x1, m.Bdd_not(x0)), testing::ExitedWithCode(1),
              "replace from: !x0 by expression: x1\n$");
  // A variable of another manager names no entry of this one.
  bddpp_manager other;
  for (const char* name : {"o0", "o1", "o2", "o3", "o4"}) other.New_var_last(name);
  EXPECT_EXIT(m.Bdd_assoc_bdd_to_var(x1, other.Bdd_var_by_name("o4")),
              testing::ExitedWithCode(1), "second parameter is not a var !");
  EXPECT_EQ(m.Bdd_follow_assoc(other.Bdd_var_by_name("o0"), &k), other.Bdd_var_by_name("o0"));
  EXPECT_EQ(k, -1);
}

TEST_F(Assoc, FunctionOfAnotherManagerIsRefused) {
  // The table must never name a node that another manager owns: it would
  // dangle once that manager is gone.
  m.Bdd_assoc_bdd_to_var(m.Bdd_not(x1), x0);
  {
    bddpp_manager other;
    bdd o0 = other.New_var_last("o0");
    bdd o1 = other.New_var_last("o1");
    testing::internal::CaptureStderr();
    m.Bdd_assoc_bdd_to_var(other.Bdd_and(o0, o1), x0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "error in bddpp_manager::Bdd_assoc_bdd_to_var(): first parameter is not a bdd of "
              "this manager !\n");
  }
  EXPECT_EQ(m.Bdd_follow_assoc(m.Bdd_and(x0, x2), &k), m.Bdd_and(m.Bdd_not(x1), x2));
  EXPECT_EQ(k, 2);
}

TEST_F(Assoc, CollectionSparesAssociatedFunctions) {
  // The only holder of x1 and x2 (and of the node below it) is x0's entry.
  const long made = m.Bdd_total_size();
  m.Bdd_assoc_bdd_to_var(m.Bdd_and(x1, m.Bdd_or(x2, x3)), x0);
  const long after = m.Bdd_total_size();
  EXPECT_EQ(after, made + 2);
  m.Bdd_gc();
  // The entry still names a live node: following it needs no new node and
  // gives the function again.
  bdd f = m.Bdd_follow_assoc(x0, &k);
  EXPECT_TRUE(m.Bdd_is_correct(f));
  EXPECT_EQ(f, m.Bdd_and(x1, m.Bdd_or(x2, x3)));
  EXPECT_EQ(m.Bdd_total_size(), after);
  // Once the entry moves on, the old function may go.
  f = bdd();
  m.Bdd_assoc_bdd_to_var(x1, x0);
  m.Bdd_gc();
  EXPECT_EQ(m.unique_table->size(), 4u);
}

TEST_F(Assoc, VariablesListing) {
  std::ostringstream out;
  m.Bdd_assoc_bdd_to_var(m.Bdd_not(x2), x1);
  m.associations[3].node = nullptr;
  m.debug_variables(out);
  EXPECT_EQ(out.str(), "x0 --> x0\nx1 --> not x2\nx2 --> x2\nx3 --> NULL\n");
  // Entries stay with their variables when an insertion shifts positions;
  // the self-dependent position reported is the new one.
  m.New_var_before(0, "n");
  out.str("");
  m.debug_variables(out);
  EXPECT_EQ(out.str(), "n --> n\nx0 --> x0\nx1 --> not x2\nx2 --> x2\nx3 --> NULL\n");
  EXPECT_EQ(m.Bdd_follow_assoc(m.Bdd_and(x1, x0), &k), m.Bdd_and(m.Bdd_not(x2), x0));
  EXPECT_EQ(k, 1);
  bddpp_manager empty;
  std::ostringstream none;
  empty.debug_variables(none);
  EXPECT_EQ(none.str(), "");
}

TEST_F(Assoc, FixedPointReport) {
  std::ostringstream stable, oscillating, resolved;
  m.Print_Fixes_Points(stable, x0);
  EXPECT_EQ(stable.str(), "\n  ==> two stability points : x0'= 0, x0''= 1");

  m.Bdd_assoc_bdd_to_var(m.Bdd_not(x1), x1);
  m.Print_Fixes_Points(oscillating, x1);
  EXPECT_EQ(oscillating.str(),
            "\n  ==> oscillation on x1  for 1\n  ==> stabilisation when x1 = 0\n");

  m.Bdd_assoc_bdd_to_var(m.Bdd_not(x3), x2);
  m.Print_Fixes_Points(resolved, x2);
  EXPECT_EQ(resolved.str(), "x2 = x3'\n");
}

namespace {

struct NodeLists : ::testing::Test {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  bdd f = m.Bdd_and(a, b);  // node 4
  bdd g = m.Bdd_or(a, b);   // node 5: shares b and the constant
  std::ostringstream out;
};

}  // namespace

TEST_F(NodeLists, OneFunction) {
  m.Print_bdd_by_nodes_list(out, m.Bdd_one());
  m.Print_bdd_by_nodes_list(out, f);
  EXPECT_EQ(out.str(),
            "nombre de noeud trouves: 1\n0: -1:-3:-3,1\n"
            "nombre de noeud trouves: 3\n0: 0:1:2,-1\n1: 1:2:2,-1\n2: -1:-3:-3,1\n");
  long table[] = {7, 9};
  out.str("");
  m.Print_bdd_by_nodes_list(out, f, table);
  EXPECT_EQ(out.str(), "0: 7:1:2,-1\n1: 9:2:2,-1\n2: -1:-3:-3,1\n");
  EXPECT_EQ(f.node()->mark, 1);  // written nodes stay marked
}

TEST_F(NodeLists, SharedNodesListedOnceUnderTheFirstFunction) {
  const std::list<bdd> functions{f, bdd(), g};
  m.Print_bdds_list_by_nodes_list(out, functions);
  EXPECT_EQ(out.str(),
            "bdd_vars: \na,b;\nbdd_nodes: \n"
            "0: 0:1:2,-1\n1: 1:2:2,-1\n2: -1:-3:-3,1\n3: 0:2:1,1\n");
  long table[] = {7, 9};
  out.str("");
  m.Print_bdds_list_by_nodes_list(out, functions, table);
  EXPECT_EQ(out.str(), "4\n0: 7:1:2,-1\n1: 9:2:2,-1\n2: -1:-3:-3,1\n3: 7:2:1,1\n");
  EXPECT_EQ(g.node()->node_number(), 3);

  out.str("");
  m.Print_bdds_list_by_nodes_list(out, {});
  m.Print_bdds_list_by_nodes_list(out, {}, table);
  EXPECT_EQ(out.str(), "bdd_vars: \na,b;\nbdd_nodes: \n0\n");
}

TEST_F(NodeLists, TruthTables) {
  const bdd h = m.Bdd_and(a, m.Bdd_not(b));
  bdd both[] = {a, b};
  char text[5] = "....";
  m.Truth_table(h, 2, both, text);
  EXPECT_STREQ(text, "0100");  // bit 0 of the minterm number is a
  std::string one = "..";
  m.Truth_table(h, 1, both, &one[0]);
  EXPECT_EQ(one, "0?");
  m.Truth_table(h, 0, both, &one[0]);
  EXPECT_EQ(one, "??");
  m.Truth_table(h, 31, both, &one[0]);
  m.Truth_table(h, -1, both, &one[0]);
  EXPECT_EQ(one, "??");

  bdd values[2];
  m.Bdd_truth_table(h, 1, both, values);
  EXPECT_EQ(values[0], m.Bdd_zero());
  EXPECT_EQ(values[1], m.Bdd_not(b));
}
