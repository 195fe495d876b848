// Texts without a consumer on this system (Lustre, Esterel, documentation)
// read back by the project's expression parser: every statement's right
// member is parsed and evaluated in text order over random inputs, and must
// give the forest's own values. Then the edge cases of the further writers.
#include "bdd/parse_exp_bdd.h"
#include "forest_fixture.h"
#include "writers_cosim.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using cosim::RandomForest;

namespace {

// Runs a text of statements "name= expression;" (also "name := ...",
// "name = ..."), one per line, on a scratch manager whose variables are the
// names met. Node references "n[12]" read as the name "n_12"; "false" and
// "true"/"TRUE" are constants.
class Reader {
 public:
  explicit Reader(const std::string& text) {
    static const std::regex element(R"(([A-Za-z]\w*)\[(\d+)\])");
    static const std::regex statement(R"(^\s*\*?\s*(\w+)\s*:?=\s*(.*?);?\s*$)");
    for (const std::string& raw : cosim::lines_of(text)) {
      if (raw.find_first_not_of(' ') == std::string::npos) continue;
      std::string line = std::regex_replace(raw, element, "$1_$2");
      line = std::regex_replace(line, std::regex(R"(\bfalse\b)"), "0");
      line = std::regex_replace(line, std::regex(R"(\b(TRUE|true)\b)"), "1");
      std::smatch m;
      if (!std::regex_match(line, m, statement)) {
        ADD_FAILURE() << "not a statement: " << raw;
        continue;
      }
      std::string rhs = m[2];
      known(m[1]);
      static const std::regex word(R"([A-Za-z_]\w*)");
      for (auto w = std::sregex_iterator(rhs.begin(), rhs.end(), word);
           w != std::sregex_iterator(); ++w)
        if (w->str() != "and" && w->str() != "or" && w->str() != "not") known(w->str());
      int code = 0;
      bdd f = s_.Parse_expression(rhs, &code);
      EXPECT_EQ(code, 0) << raw;
      program_.emplace_back(m[1], f);
    }
  }

  // The values after running the text from the given values.
  std::map<std::string, int> run(std::map<std::string, int> values) {
    for (const auto& st : program_) {
      std::vector<int> a(static_cast<std::size_t>(s_.variables_number), 2);
      for (const auto& v : values)
        if (s_.name_map.count(v.first)) a[s_.Index_var_by_name(v.first)] = v.second;
      values[st.first] = s_.Bdd_eval_for_literal(st.second, a.data());
    }
    return values;
  }

 private:
  void known(const std::string& name) {
    if (!s_.name_map.count(name)) s_.New_var_last(name);
  }
  bddpp_manager s_;
  std::vector<std::pair<std::string, bdd>> program_;
};

// Runs the text over the forest's steps and compares every defined variable.
void check(RandomForest& f, const std::string& text) {
  Reader r(text);
  const auto shown = f.defined();
  std::vector<std::string> got;
  std::vector<int> state(f.registers.size(), 0);
  for (const auto& in : f.steps) {
    std::map<std::string, int> v;
    for (std::size_t k = 0; k < f.inputs.size(); ++k) v[f.inputs[k]] = in[k];
    for (std::size_t k = 0; k < f.registers.size(); ++k) v[f.registers[k]] = state[k];
    v = r.run(v);
    std::string line;
    for (const std::string& y : shown) line += v.count(y) && v[y] == 1 ? '1' : '0';
    got.push_back(line);
    for (std::size_t k = 0; k < f.registers.size(); ++k) state[k] = v[f.nexts[k]];
  }
  EXPECT_EQ(got, f.expected(shown)) << text;
}

const unsigned seeds[] = {7, 8};

}  // namespace

TEST(WritersParseBack, SumOfProductForms) {
  for (unsigned seed : seeds) {
    RandomForest f(seed, 4, 2, 8, 3);
    for (int strategy : {0, 1, 2}) {
      std::ostringstream doc;
      f.w.Put_basic_doc(doc, strategy);
      check(f, doc.str());
    }
    std::ostringstream compat;
    for (long p : f.w.earliest_sort()) {
      f.w.Exp_table()[p]->put_lustre_compatibilite(compat, 1);
      compat << "\n";
    }
    check(f, compat.str());
    // Esterel blocks: "present [e] then / emit x / end present".
    std::ostringstream est;
    f.w.Put_esterel(est, 1);
    std::string text = est.str();
    text = std::regex_replace(text, std::regex(R"(\bnot tick\b)"), "0");
    text = std::regex_replace(text, std::regex(R"(\btick\b)"), "1");
    std::string statements;
    std::smatch m;
    static const std::regex block(R"(  present \[(.*)\] then\n    emit (\w+)\n  end present\n)");
    for (auto i = std::sregex_iterator(text.begin(), text.end(), block);
         i != std::sregex_iterator(); ++i)
      statements += (*i)[2].str() + " = " + (*i)[1].str() + ";\n";
    std::string joins;
    for (std::size_t k = 1; k < f.defined().size(); ++k) joins += "  ||\n";
    EXPECT_EQ(std::regex_replace(text, block, ""), joins);
    check(f, statements);
  }
}

TEST(WritersParseBack, NodeNetworkForms) {
  for (unsigned seed : seeds) {
    RandomForest f(seed + 10, 4, 2, 8, 3);
    std::ostringstream lustre, arrayless, doc;
    f.w.Put_lustre(lustre, "n");
    check(f, lustre.str());
    f.w.Put_lustre_arrayless(arrayless, "n");
    check(f, arrayless.str());
    // The two differ only in the node references.
    EXPECT_EQ(std::regex_replace(lustre.str(), std::regex(R"(n\[(\d+)\])"), "n_$1"),
              arrayless.str());
    f.w.Put_doc(doc, "node");
    check(f, doc.str());
  }
}

// The nodes marked used are exactly those the arrayless text names.
TEST(WritersParseBack, UsedNodesAreTheNodesTheLustreTextWrites) {
  RandomForest f(20, 4, 2, 8, 3);
  std::ostringstream text;
  f.w.Put_lustre_arrayless(text, "n");
  std::set<long> written;
  static const std::regex lhs(R"(^\s*n_(\d+)= )");
  for (const std::string& l : cosim::lines_of(text.str())) {
    std::smatch m;
    if (std::regex_search(l, m, lhs)) written.insert(std::stol(m[1]));
  }
  std::vector<int> used(3, 7);  // shorter than the node count: it grows
  f.w.Lustre_writing_node_used(3, used);
  ASSERT_EQ(used.size(), static_cast<std::size_t>(f.m().Bdd_total_size()));
  std::set<long> marked;
  for (std::size_t g = 0; g < used.size(); ++g)
    if (used[g] == 1) marked.insert(static_cast<long>(g));
  // Below variable nodes the walk goes on to the constant node.
  written.insert(1);
  EXPECT_EQ(marked, written);

  // Entries from n upwards keep their old values unless marked.
  std::vector<int> kept(used.size(), 7);
  f.w.Lustre_writing_node_used(2, kept);
  EXPECT_EQ(kept[0], 0);
  for (std::size_t g = 2; g < kept.size(); ++g)
    EXPECT_EQ(kept[g], marked.count(static_cast<long>(g)) ? 1 : 7) << g;
}

namespace {

struct FurtherText : ForestTest {
  std::ostringstream out;
  void SetUp() override { declare({"a", "b", "x", "y", "z"}); }
  std::string take() {
    std::string s = out.str();
    out.str("");
    return s;
  }
};

}  // namespace

TEST_F(FurtherText, CSharpIndentationAndAffixes) {
  eq("x", And(v("a"), v("b")));  // node 7
  eq("y", v("a"));
  w.compute_dates();
  for (auto [k, indent] : {std::pair<int, std::string>{3, "   "}, {0, "  "}, {-1, ""}}) {
    w.Put_csharp(out, "n", "m_", "_v", k);
    EXPECT_EQ(take(), indent + "n[3]= m_b_v;\n" + indent + "n[1]= !false;\n" + indent +
                          "n[7]= m_a_v && n[3] || !m_a_v && !n[1];\n" + indent +
                          "m_x_v= n[7];\n" + indent + "m_y_v= m_a_v;\n")
        << k;
  }
  w.Put_csharp(out, "n");
  EXPECT_EQ(take(), "  n[3]= b;\n  n[1]= !false;\n  n[7]= a && n[3] || !a && !n[1];\n"
                    "  x= n[7];\n  y= a;\n");
}

TEST_F(FurtherText, DocumentationCases) {
  eq("x", one());
  eq("y", zero());
  eq("z", Not(And(v("a"), v("b"))));
  w.compute_dates();
  w.Put_doc(out, "node");
  EXPECT_EQ(take(), "   x= true;\n   y= false;\n   node_3:= b;\n   node_1:= TRUE;\n"
                    "   node_7:= a & node_3 | !a & !node_1;\n   z= !node_7;\n");
  std::set<long> none;
  Bddexpression* abstract = new Bddexpression(m().Id_var_by_name("a"), &w, none, "def", 0, 0);
  abstract->put_doc(out, "node");
  EXPECT_EQ(take(), "   a= ???");
  Bddexpression no_variable(&w);
  no_variable.put_doc(out, "node");
  EXPECT_EQ(take(), "   not defined!");
}

TEST_F(FurtherText, CatVexaAndTree) {
  eq("z", And(v("a"), Not(v("b"))));
  eq("x", v("y"));
  w.compute_dates();
  at(4)->put_cat(out, "v", 0);
  EXPECT_EQ(take(), "   v[4]= v[0] && !v[1];");
  std::list<std::string> outputs;
  at(2)->put_vhdl_vexa(out, "n", outputs);
  EXPECT_EQ(take(), "      n(4) <= n(5);");
  at(2)->put_tree(out);
  std::ostringstream structure;
  m().Print_bdd_structure(structure, v("y"));
  EXPECT_EQ(take(), "x=\n" + structure.str());
}

// The vexa process: no output reset lines, updates in the rising-edge
// branch before the inputs, outputs after "-- actualisation"; an output
// without right member gets no line.
TEST_F(FurtherText, VexaProcess) {
  eq("x", And(v("a"), v("b")));  // node 7
  std::set<long> reads{0};
  new Bddexpression(m().Id_var_by_name("y"), &w, nullptr, &reads, 0, 0);
  w.compute_dates();
  std::list<std::string> inputs{"a", "b"}, outputs{"x", "y"}, reset{"r <= '0'"},
      update{"r <= n(7)"};
  w.Put_vhdl_vexa(out, "n", inputs, outputs, reset, update);
  EXPECT_EQ(take(),
            "process (reset,clk)\nbegin\n  if (reset = '0') then \n    r <= '0';\n"
            "      n(2) <= '0';\n      n(3) <= '0';\n  elsif ( clk'event and clk='1') then \n"
            "    r <= n(7);\n      n(2) <= a;\n      n(3) <= b;\n   end if;\nend process;\n\n"
            "-- actualisation\n      x <= n(7);\n      n(1) <= '1';\n"
            "      n(7) <= (n(2) and n(3)) or (not n(2) and not n(1));\n"
            "      -- final output evaluation of x in process\n\n");
}
