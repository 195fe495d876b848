// Node-evaluation code: the statement texts of every form on a and b, one
// mark pass per text, shared nodes written once.
#include "bdd/bddpp.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Variables a and b (nodes 2 and 3), f = a and b (node 4).
struct CodeWriters : ::testing::Test {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  bdd f = m.Bdd_and(a, b);
  std::ostringstream out;

  void C(bdd_node* x) {
    m.Print_node_for_eval(" || ", " && ", "!", "", "", "", "0", ";", "node", out, x);
  }
  std::string Pass(void (CodeWriters::*write)(bdd_node*), bdd_node* x) {
    out.str("");
    m.Bdd_global_clear_marks();
    (this->*write)(x);
    return out.str();
  }
};

}  // namespace

TEST_F(CodeWriters, WorkedExampleInEveryForm) {
  ASSERT_EQ(f.node()->global_id, 4);
  EXPECT_EQ(Pass(&CodeWriters::C, f.node()),
            "  node[3]= b;\n"
            "   node[1]= !0;\n"
            "  node[4]= a && node[3] || !a && !node[1];\n");

  out.str("");
  m.Bdd_global_clear_marks();
  m.Print_node_for_eval_NUSMV("", "", "   ", "node", out, f.node());
  EXPECT_EQ(out.str(),
            "   node_3:= b;\n"
            "   node_1:= TRUE;\n"
            "   node_4:= a & node_3 | !a & !node_1;\n");

  out.str("");
  m.Bdd_global_clear_marks();
  m.Print_node_for_eval_VHDL("node", out, f.node());
  EXPECT_EQ(out.str(),
            "      node(1) <= '1';\n"
            "      node(4) <= (node(2) and node(3)) or (not node(2) and not node(1));\n");
  EXPECT_EQ(b.node()->mark, 1);  // marked although it got no line

  out.str("");
  m.Bdd_global_clear_marks();
  m.Print_node_for_eval_BLIF("", "", "node", out, f.node());
  EXPECT_EQ(out.str(),
            ".names b node_3\n1 1\n\n"
            ".names node_1\n1\n\n"
            ".names a node_3 node_1 node_4\n11- 1\n0-0 1\n\n");
}

TEST_F(CodeWriters, PrefixesSuffixesIndentationAndArraylessNames) {
  // a or not b: node 5 with a normal else edge to b's node. The root is
  // complemented; the writers give the node's own value all the same.
  bdd g = m.Bdd_not(m.Bdd_or(a, m.Bdd_not(b)));
  ASSERT_EQ(g.link_type(), -1);
  ASSERT_EQ(g.node()->global_id, 5);
  ASSERT_EQ(g.node()->else_link_type, -1);
  bdd h = m.Bdd_or(a, b);  // node 6: normal else edge
  ASSERT_EQ(h.node()->global_id, 6);
  ASSERT_EQ(h.node()->else_link_type, 1);

  m.Bdd_global_clear_marks();
  m.Print_node_for_eval("|", "&", "not(", ")", "v.", "'", "F", ";", "\t", "n", out, g.node());
  m.Print_node_for_eval("|", "&", "not(", ")", "v.", "'", "F", ";", "\t", "n", out, h.node());
  EXPECT_EQ(out.str(),
            "\tn[1]= not(F);\n"
            "\tn[3]= v.b';\n"
            "\tn[5]= v.a'&n[1]|not(v.a')&not(n[3]);\n"
            "\tn[6]= v.a'&n[1]|not(v.a')&n[3];\n");

  out.str("");
  m.Bdd_global_clear_marks();
  m.Print_node_for_eval_arrayless(" or ", " and ", "not ", "", "", "", "false", ";", "w", out,
                                  h.node());
  m.Print_node_for_eval_arrayless(" or ", " and ", "not ", "", "", "", "false", ";", ">", "w",
                                  out, f.node());
  EXPECT_EQ(out.str(),
            "   w_1= not false;\n"
            "  w_3= b;\n"
            "  w_6= a and w_1 or not a and w_3;\n"
            ">w_4= a and w_3 or not a and not w_1;\n");

  out.str("");
  m.Bdd_global_clear_marks();
  m.Print_node_for_eval_NUSMV("p.", "", "", "x", out, h.node());
  EXPECT_EQ(out.str(), "x_1:= TRUE;\nx_3:= p.b;\nx_6:= p.a & x_1 | !p.a & x_3;\n");

  out.str("");
  m.Bdd_global_clear_marks();
  m.Print_node_for_eval_BLIF("<", ">", "q", out, h.node());
  EXPECT_EQ(out.str(),
            ".names q_1\n1\n\n"
            ".names <b> q_3\n1 1\n\n"
            ".names <a> q_1 q_3 q_6\n11- 1\n0-1 1\n\n");

  EXPECT_EQ(g.vhdl_node_name("s"), "not s(5)");
  EXPECT_EQ(h.vhdl_node_name("s"), "s(6)");
}

TEST_F(CodeWriters, RootsAndMarkPasses) {
  // A constant root writes the constant statement only; a variable root
  // only its own statement.
  EXPECT_EQ(Pass(&CodeWriters::C, m.Bdd_zero().node()), "   node[1]= !0;\n");
  EXPECT_EQ(Pass(&CodeWriters::C, a.node()), "  node[2]= a;\n");
  EXPECT_EQ(Pass(&CodeWriters::C, nullptr), "");

  // Within one pass a root written again writes nothing, and a second root
  // writes only the nodes the first did not reach.
  bdd g = m.Bdd_or(f, m.Bdd_not(a));  // shares node 3 and the constant
  out.str("");
  m.Bdd_global_clear_marks();
  C(f.node());
  C(f.node());
  const std::string first = out.str();
  C(g.node());
  EXPECT_EQ(out.str().substr(0, first.size()), first);
  EXPECT_EQ(out.str().substr(first.size()),
            "  node[" + std::to_string(g.node()->global_id) + "]= a && node[3] || !a && node[1];\n");
  // A new pass writes everything again.
  EXPECT_EQ(Pass(&CodeWriters::C, f.node()), first);

  // The VHDL form writes no line for a variable node, root or not.
  out.str("");
  m.Bdd_global_clear_marks();
  m.Print_node_for_eval_VHDL("node", out, a.node());
  EXPECT_EQ(out.str(), "");
}

TEST_F(CodeWriters, VhdlInputLines) {
  m.Bdd_global_clear_marks();
  m.Print_node_for_eval_VHDL_reset_input("node", out, "b");
  EXPECT_EQ(b.node()->mark, 0);
  m.Print_node_for_eval_VHDL_input("in_", "_s", "node", out, "b");
  EXPECT_EQ(b.node()->mark, 1);
  m.Print_node_for_eval_VHDL_input("", "", "node", out, "nothing");
  m.Print_node_for_eval_VHDL_reset_input("node", out, "nothing");
  // b's node is already written by the input line: the function skips it.
  m.Print_node_for_eval_VHDL("node", out, f.node());
  EXPECT_EQ(out.str(),
            "      node(3) <= '0';\n"
            "      node(3) <= in_b_s;\n"
            "      node(1) <= '1';\n"
            "      node(4) <= (node(2) and node(3)) or (not node(2) and not node(1));\n");
}
