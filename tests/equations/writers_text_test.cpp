// Texts of the forest writers for the automaton languages on small forests:
// separators, shared nodes written once, constants and negated variables,
// equations that cannot be written, and the caller's arrays read safely.
#include "equations/Bddexpression.h"
#include "forest_fixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Inputs a, b (nodes 2, 3), then x, y, z (nodes 4, 5, 6).
struct WriterText : ForestTest {
  std::ostringstream out;
  std::list<std::string> none;
  void SetUp() override { declare({"a", "b", "x", "y", "z"}); }
  std::string take() {
    std::string s = out.str();
    out.str("");
    return s;
  }
};

TEST_F(WriterText, CSharesNodesAndMarksPointersAndInverseRoots) {
  eq("x", And(v("a"), v("b")));        // node 7
  eq("y", Not(And(v("a"), v("b"))));   // same node, inverse root
  eq("z", Not(v("a")));                // a negated variable is a network
  w.compute_dates();
  std::list<std::string> pointers{"y"};
  w.Put_c(out, "n", pointers, "M_", "");
  EXPECT_EQ(take(),
            "  n[3]= M_b;\n"
            "   n[1]= !0;\n"
            "  n[7]= M_a && n[3] || !M_a && !n[1];\n"
            "   M_x= n[7];\n"
            "  *M_y= !n[7];\n"
            "  n[2]= M_a;\n"
            "   M_z= !n[2];\n");
}

TEST_F(WriterText, ConstantsSingleVariablesAndUnwritableEquations) {
  eq("x", one());
  eq("y", zero());
  eq("z", v("a"));
  std::set<long> reads;
  new Bddexpression(m().Id_var_by_name("b"), &w, nullptr, &reads, 0, 0);  // abstract
  w.compute_dates();
  w.Put_c(out, "n", none, "", "");
  EXPECT_EQ(take(), "\n   n[1]= !0;\n   x= n[1];\n   y= !n[1];\n   z= a;\n");
  w.Put_basic_doc(out, 0);
  EXPECT_EQ(take(), ";\nx = 1;\ny = 0;\nz = a;\n");
  w.Put_systemc(out, 0);
  EXPECT_EQ(take(), "    \n    x = 1;\n    y = 0;\n    z = a;\n");
  w.Put_blif(out, "n");
  EXPECT_EQ(take(),
            "\n.names n_1\n1\n\n.names n_1 x\n1 1\n\n.names n_1 y\n0 1\n\n"
            ".names a z\n1 1\n\n");
  w.Put_latex(out, 0);
  EXPECT_EQ(take(),
            "\\begin{itemize}\n\\item \n\\item $x = 1$\n\\item $y = 0$\n\\item $z = a$\n"
            "\\end{itemize}\n");
  w.Put_esterel(out, 0);
  EXPECT_EQ(take(),
            "\n  ||\n  present [tick] then\n    emit x\n  end present\n"
            "  ||\n  present [not tick] then\n    emit y\n  end present\n"
            "  ||\n  present [a] then\n    emit z\n  end present\n");
}

TEST_F(WriterText, SumOfProductTextsAndEmptyForest) {
  w.Put_latex(out, 0);
  EXPECT_EQ(take(), "\\begin{itemize}\n\\end{itemize}\n");
  w.Put_esterel(out, 0);
  w.Put_c(out, "n", none, "", "");
  w.Put_blif(out, "n");
  EXPECT_EQ(take(), "");

  vars["a_1"] = w.New_var_last("a_1");
  eq("x", Or(And(v("a_1"), Not(v("b"))), v("y")));
  w.compute_dates();
  w.Put_basic_doc(out, 1);
  const std::string doc = take();
  EXPECT_EQ(doc.substr(0, 4), "x = ");
  w.Put_systemc(out, 1);
  const std::string sc = take();
  EXPECT_NE(sc.find("    x = "), std::string::npos);
  EXPECT_EQ(sc.find("<="), std::string::npos);
  EXPECT_NE(sc.find("! b"), std::string::npos);
  w.Put_latex(out, 1);
  const std::string tex = take();
  EXPECT_NE(tex.find("a\\_1"), std::string::npos);
  EXPECT_NE(tex.find("\\overline{b}"), std::string::npos);
}

TEST_F(WriterText, ArduinoActionBlocksAndShortPulseFlags) {
  eq("x", And(v("a"), v("b")));
  eq("y", v("a"));
  eq("z", Not(v("b")));
  w.compute_dates();
  std::list<std::string> actions{"x", "y", "z"};
  // Positions: x 2, y 3, z 4; the flags stop before z's position.
  std::vector<int> pulse{0, 0, 1, 0};
  w.Put_ino_grafcet(out, "n", actions, "M_", "", pulse);
  EXPECT_EQ(take(),
            "  n[3]= M_b;\n   n[1]= !0;\n  n[7]= M_a && n[3] || !M_a && !n[1];\n"
            "  if(n[7])\n  {\n     x_true();\n  }\n  else\n  {\n     x_false();\n  }\n\n"
            "  if(M_a)\n  {\n     y();\n  }\n\n"
            "  if(!n[3])\n  {\n     z();\n  }\n\n");
  w.Put_ino_grafcet(out, "n", none, "", "", {});
  EXPECT_EQ(take(), "  n[3]= b;\n   n[1]= !0;\n  n[7]= a && n[3] || !a && !n[1];\n"
                    "   x= n[7];\n   y= a;\n   z= !n[3];\n");
}

TEST_F(WriterText, BlifMaskSkipsEquationsButKeepsTheirLines) {
  eq("x", And(v("a"), v("b")));
  eq("y", Not(v("a")));
  w.compute_dates();
  w.Put_blif(out, "n", std::vector<int>{0, 0, 0});  // y's position 3 lies past the end
  EXPECT_EQ(take(), "\n\n");
  w.Put_blif(out, "n", std::vector<int>{0, 0, 0, 1});
  EXPECT_EQ(take(), "\n.names a n_2\n1 1\n\n.names n_2 y\n0 1\n\n");
}

// x = a and b is read by y = x or c: the element of x's variable node is
// assigned from x's root, so that y does not read an undriven element.
TEST_F(WriterText, VhdlAssignsTheElementsThatNoInputLineDrives) {
  vars["c"] = w.New_var_last("c");   // node 7
  vars["r"] = w.New_var_last("r");   // node 8, a register without equation
  eq("x", And(v("a"), v("b")));      // node 9
  eq("y", Or(v("x"), v("c")));
  eq("z", And(v("r"), v("a")));
  w.compute_dates();
  std::list<std::string> inputs{"a", "b", "c"}, outputs{"y"}, reset{"r <= '0'"},
      update{"r <= z"};
  w.Put_vhdl(out, "n", inputs, outputs, reset, update);
  const std::string text = take();
  const std::string head =
      "process (reset,clk)\nbegin\n  if (reset = '0') then \n    y <= '0';\n"
      "    r <= '0';\n      n(2) <= '0';\n      n(3) <= '0';\n      n(7) <= '0';\n"
      "  elsif ( clk'event and clk='1') then \n      n(2) <= a;\n      n(3) <= b;\n"
      "      n(7) <= c;\n  elsif ( clk'event and clk='0') then \n";
  ASSERT_EQ(text.substr(0, head.size()), head);
  const std::string rest = text.substr(head.size());
  EXPECT_NE(rest.find("    r <= z;\n   end if;\nend process;\n\n-- actualisation\n"
                      "      n(4) <= n(9);\n      n(8) <= r;\n"),
            std::string::npos)
      << rest;
  EXPECT_NE(rest.find("      -- final output evaluation of y in process\n"), std::string::npos);
}

// y = x copies the output x: an output port cannot be read in VHDL, so y
// reads x's element, which takes the value of x's root.
TEST_F(WriterText, VhdlReadsAnOutputThroughItsElement) {
  eq("x", And(v("a"), v("b")));  // node 7
  eq("y", v("x"));
  w.compute_dates();
  std::list<std::string> inputs{"a", "b"}, outputs{"x"}, empty;
  w.Put_vhdl(out, "n", inputs, outputs, empty, empty);
  const std::string text = take();
  EXPECT_NE(text.find("-- actualisation\n      n(4) <= n(7);\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n      y <= n(4);\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("<= x;"), std::string::npos) << text;
  w.manager->Bdd_global_clear_marks();
  at(3)->put_vhdl(out, "n", outputs);
  EXPECT_EQ(take(), "      y <= n(4);");
  std::list<std::string> none;
  at(3)->put_vhdl(out, "n", none);
  EXPECT_EQ(take(), "      y <= x;");
}

TEST_F(WriterText, VhdlOfInputsOnlyKeepsItsTextAndSkipsOutputsWithoutRightMember) {
  eq("x", Not(v("a")));
  std::set<long> reads{0};
  new Bddexpression(m().Id_var_by_name("y"), &w, nullptr, &reads, 0, 0);  // abstract output
  w.compute_dates();
  std::list<std::string> inputs{"a"}, outputs{"x", "y"}, empty;
  w.Put_vhdl(out, "n", inputs, outputs, empty, empty);
  EXPECT_EQ(take(),
            "process (reset,clk)\nbegin\n  if (reset = '0') then \n    x <= '0';\n"
            "    y <= '0';\n      n(2) <= '0';\n  elsif ( clk'event and clk='1') then \n"
            "      n(2) <= a;\n  elsif ( clk'event and clk='0') then \n"
            "      x <= not n(2);\n   end if;\nend process;\n\n-- actualisation\n"
            "      -- final output evaluation of x in process\n\n");
}

// Without a manager the node-network writers write nothing at all; the
// sum-of-products writers keep their frame.
TEST_F(WriterText, ForestWithoutManager) {
  bddpp_manager* kept = w.manager;
  w.manager = nullptr;
  std::list<std::string> names{"a"};
  w.Put_c(out, "n", names, "", "");
  w.Put_c(out, "n", names);
  w.Put_ino_grafcet(out, "n", names, "", "", {});
  w.Put_vhdl(out, "n", names, names, names, names);
  w.Put_vhdl_vexa(out, "n", names, names, names, names);
  w.Put_blif(out, "n");
  w.Put_blif(out, "n", {1});
  w.Put_lustre(out, "n");
  w.Put_lustre_arrayless(out, "n");
  w.Put_csharp(out, "n");
  w.Put_doc(out, "n");
  std::vector<int> used(4, 1);
  w.Lustre_writing_node_used(2, used);
  EXPECT_EQ(used, (std::vector<int>{0, 0, 1, 1}));
  EXPECT_EQ(take(), "");
  w.Put_latex(out, 0);
  EXPECT_EQ(take(), "\\begin{itemize}\n\\end{itemize}\n");
  w.manager = kept;
}

TEST_F(WriterText, WritersFollowTheEarlyDates) {
  eq("y", v("x"));
  eq("x", v("a"));
  w.compute_dates();
  w.Put_basic_doc(out, 0);
  EXPECT_EQ(take(), "x = a;\ny = x;\n");
  w.update_nb_level(0);
  for (long p : {2L, 3L}) at(p)->early_date = 0;
  at(3)->early_date = 5;  // past the level count: left out
  w.Put_basic_doc(out, 0);
  EXPECT_EQ(take(), "x = a;\n");
}

}  // namespace
