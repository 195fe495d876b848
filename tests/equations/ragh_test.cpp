// The raghc texts (node section and equation lines, numbered covers) and the
// ragha text. The raghc texts have no outside reader: they are read back
// here, their functions rebuilt as expression text and parsed by the
// engine's expression parser, and compared with the forest.
#include "forest_fixture.h"

#include "utilities/list_set.h"

#include <cstdio>
#include <map>
#include <random>
#include <sstream>
#include <vector>

namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// ---------------------------------------------------------------------------
// Exact texts on a small forest
// ---------------------------------------------------------------------------
// a, b inputs; x = a and b (early 5) at 2; y = not (a and b) at 3, the same
// root complemented; z abstract at 4; u = not a at 5, left out by the table.
struct RaghcTest : ForestTest {
  std::vector<long> table{10, 11, 12, 13, 14, -1};
  void SetUp() override {
    declare({"a", "b", "x", "y", "z", "u"});
    eq("x", And(v("a"), v("b")), 5, 0);
    eq("y", Not(And(v("a"), v("b"))), 1, 2);
    new Bddexpression("z", &w, v("z"), bdd(), "extern_z", 1, 0, 0);
    eq("u", Not(v("a")), 1, 0);
  }
};

TEST_F(RaghcTest, MainForm) {
  std::ostringstream out;
  w.Put_raghc(out, table.data(), 0);
  // Positions go up whatever the dates; the shared root has one set of
  // node lines; the abstract equation has no root; u is left out.
  EXPECT_EQ(out.str(),
            "3\n"
            "0: 10:1:2,-1\n"
            "1: 11:2:2,-1\n"
            "2: -1:-3:-3,1\n"
            "expressions:\n"
            "5 0 12:0,1,(10 11 )\n"
            "1 2 13:0,-1,(10 11 )\n"
            "1 0 14:-3,-3,()\n");
}

TEST_F(RaghcTest, Form_2_0_4) {
  std::ostringstream out;
  w.Put_raghc_2_0_4(out, table.data(), 0);
  EXPECT_EQ(out.str(),
            "3\n0: 10:1:2,-1\n1: 11:2:2,-1\n2: -1:-3:-3,1\n"
            "expressions:\n"
            "5 0 12:0,1\n"
            "1 2 13:0,-1\n"
            "1 0 14:-3,-3\n");
}

TEST_F(RaghcTest, Form_0_3_0) {
  std::ostringstream out;
  w.Put_raghc_0_3_0(out, table.data(), 1, 0);
  // The abstract equation leaves only the empty line that follows a cover.
  EXPECT_EQ(out.str(),
            "5 0\n10 11 12:\n1 1  1;\n\n"
            "1 2\n10 11 13:\n- 0  1,\n0 -  1;\n\n"
            "\n");
}

// Comments: the documentation form after the node section, whose marks
// leave a listed root only its final assignment; the node statements of a
// right member outside the section (u's, left out) stand on lines of their
// own. The other forms comment with the one-line Lustre form.
TEST_F(RaghcTest, Comments) {
  const std::string root = std::to_string(at(2)->expression.node()->global_id);
  const std::string a = std::to_string(v("a").node()->global_id);
  std::ostringstream main;
  w.Put_raghc(main, table.data(), 1);
  const std::string text = main.str();
  const std::string expressions = text.substr(text.find("expressions:\n"));
  EXPECT_EQ(expressions,
            "expressions:\n"
            "// expression 2:   x= node_" + root + ";\n"
            "5 0 12:0,1,(10 11 )\n"
            "// expression 3:   y= !node_" + root + ";\n"
            "1 2 13:0,-1,(10 11 )\n"
            "// expression 4:   z= ???\n"
            "1 0 14:-3,-3,()\n"
            "// no generate expression about:5:   node_" + a + ":= a;\n"
            "   u= !node_" + a + ";\n\n");

  std::ostringstream old;
  w.Put_raghc_2_0_4(old, table.data(), 1);
  const std::string text_2_0_4 = old.str();
  EXPECT_EQ(text_2_0_4.substr(text_2_0_4.find("expressions:\n")),
            "expressions:\n"
            "// expression 2:  x= a and b;\n"
            "5 0 12:0,1\n"
            "// expression 3:  y= not b or not a;\n"
            "1 2 13:0,-1\n"
            "// expression 4:\n"
            "1 0 14:-3,-3\n"
            "// no generate expression about:5:  u= not a;\n\n");

  std::ostringstream covers;
  w.Put_raghc_0_3_0(covers, table.data(), 1, 1);
  EXPECT_EQ(covers.str(),
            "// expression 2:  x= a and b;\n5 0\n10 11 12:\n1 1  1;\n\n"
            "// expression 3:  y= not b or not a;\n1 2\n10 11 13:\n- 0  1,\n0 -  1;\n\n"
            "// expression 4:\n\n"
            "// no generate expression about:5:  u= not a;\n\n");
}

TEST_F(RaghcTest, EquationLineOnItsOwn) {
  // The line of the example: dates 2 and 0, number 3, the complement of
  // node 5, reading the variables numbered 0 and 1; then one reading nothing.
  Bddexpression* x = at(2);
  x->setBddExp(Not(And(v("a"), v("b"))), 2, 0);
  ASSERT_EQ(x->expression.link_type(), -1);
  x->expression.node()->set_node_number(5);
  std::vector<long> numbers{0, 1, 3};
  std::ostringstream out;
  x->put_raghc(out, numbers.data());
  out << "|";
  x->setBddExp(zero(), 2, 0);
  const long kept = m().Bdd_node_one()->node_number();
  m().Bdd_node_one()->set_node_number(5);
  x->put_raghc(out, numbers.data());
  out << "|";
  x->put_raghc_2_0_4(out, numbers.data());
  m().Bdd_node_one()->set_node_number(kept);
  EXPECT_EQ(out.str(), "2 0 3:5,-1,(0 1 )|2 0 3:5,-1,()|2 0 3:5,-1");

  // No line without a variable of the forest's manager, nor without manager.
  Bddexpression loose(&w);
  std::ostringstream none;
  loose.put_raghc(none, numbers.data());
  loose.put_raghc_2_0_4(none, numbers.data());
  loose.put_raghc_0_3_0(none, numbers.data(), 1);
  Bddexpressionwood bare(static_cast<bddpp_manager*>(nullptr));
  bare.Put_raghc(none, numbers.data(), 0);
  bare.Put_raghc_2_0_4(none, numbers.data(), 0);
  EXPECT_EQ(none.str(), "");
}

// A right member that reads a variable the forest does not cover yet (the
// manager grew behind its back) gets -1 for it instead of a read past the
// caller's table.
TEST_F(RaghcTest, VariableBeyondTheCoveredCount) {
  bdd c = m().New_var_last("c");
  at(5)->expression = c;  // u = c, without telling the forest
  std::vector<long> numbers{10, 11, 12, 13, 14, 15};
  std::ostringstream out;
  w.Put_raghc(out, numbers.data(), 0);
  w.Put_raghc_0_3_0(out, numbers.data(), 1, 0);
  const std::string text = out.str();
  EXPECT_NE(text.find("3: -1:2:2,-1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("-1 15:\n1  1;\n"), std::string::npos) << text;
}

// ---------------------------------------------------------------------------
// Reading the raghc texts back
// ---------------------------------------------------------------------------
struct node_line {
  long position, then_node, else_node;
  int else_link;
};

// The node section as functions of the forest's manager: every node's text,
// its variable named through the inverse of the table, parsed by the
// engine's parser.
struct node_section {
  std::vector<node_line> nodes;
  std::map<long, std::string> names;  // number -> variable name
  std::map<long, std::string> texts;

  std::string text(long n) {
    auto found = texts.find(n);
    if (found != texts.end()) return found->second;
    const node_line& x = nodes.at(static_cast<std::size_t>(n));
    std::string t;
    if (x.position == -1 && x.then_node == -3) {
      t = "1";
    } else {
      const std::string& v = names.at(x.position);
      const std::string e = x.else_link == 1 ? "(" + text(x.else_node) + ")"
                                             : "not (" + text(x.else_node) + ")";
      t = "(" + v + " and (" + text(x.then_node) + ")) or (not " + v + " and " + e + ")";
    }
    texts[n] = t;
    return t;
  }
};

bdd parsed(bddpp_manager& m, const std::string& text) {
  int code = -1;
  bdd f = m.Parse_expression(text, &code);
  EXPECT_EQ(code, 0) << text;
  return f;
}

// Random forest: inputs at positions 0 .. 3, equations at 4 .. 9, each over
// the inputs and the equations before it. The table numbers the positions
// in a shuffled order; the last equation, which nothing reads, gets -1.
struct RandomForest : ForestTest {
  std::vector<long> table;
  std::mt19937 random;

  bdd random_function(long below) {
    std::uniform_int_distribution<long> pick(0, below - 1);
    std::uniform_int_distribution<int> op(0, 3);
    bdd f = m().Bdd_var_by_index(pick(random));
    for (int k = 0; k < 3; ++k) {
      bdd g = m().Bdd_var_by_index(pick(random));
      switch (op(random)) {
        case 0: f = And(f, g); break;
        case 1: f = Or(f, Not(g)); break;
        case 2: f = m().Bdd_xor(f, g); break;
        default: f = Not(And(f, g)); break;
      }
    }
    return f;
  }

  void build(unsigned seed) {
    random.seed(seed);
    declare({"i0", "i1", "i2", "i3", "e4", "e5", "e6", "e7", "e8", "e9"});
    for (long p = 4; p < 10; ++p) {
      const std::string name = "e" + std::to_string(p);
      bdd f = p == 6 ? (seed % 2 ? one() : zero()) : random_function(p);
      eq(name, f);
    }
    w.compute_dates();
    table.resize(10);
    for (long p = 0; p < 10; ++p) table[static_cast<std::size_t>(p)] = 3 * p + 7;
    std::shuffle(table.begin(), table.end() - 1, random);
    table[9] = -1;
  }
};

// Main and 2.0.4 forms: the node section gives each listed right member;
// every equation line points to its root, with the dates and (main form)
// the numbers of what it reads.
void check_node_form(RandomForest& t, bool with_reads) {
  std::ostringstream out;
  if (with_reads)
    t.w.Put_raghc(out, t.table.data(), 0);
  else
    t.w.Put_raghc_2_0_4(out, t.table.data(), 0);
  const std::vector<std::string> lines = lines_of(out.str());
  ASSERT_FALSE(lines.empty());
  const long count = std::stol(lines[0]);
  ASSERT_GT(lines.size(), static_cast<std::size_t>(count) + 1);
  node_section section;
  for (long p = 0; p < 10; ++p)
    section.names[t.table[static_cast<std::size_t>(p)]] = t.m().Name_var_by_index(p);
  for (long n = 0; n < count; ++n) {
    node_line x{};
    long number = -1;
    ASSERT_EQ(std::sscanf(lines[static_cast<std::size_t>(n + 1)].c_str(), "%ld: %ld:%ld:%ld,%d",
                          &number, &x.position, &x.then_node, &x.else_node, &x.else_link),
              5);
    EXPECT_EQ(number, n);
    section.nodes.push_back(x);
  }
  ASSERT_EQ(lines[static_cast<std::size_t>(count + 1)], "expressions:");
  std::size_t next = static_cast<std::size_t>(count + 2);
  for (long p : t.w.exp_ids) {
    const long number = t.table[static_cast<std::size_t>(p)];
    if (number == -1) continue;
    ASSERT_LT(next, lines.size());
    const std::string& line = lines[next++];
    const Bddexpression* e = t.at(p);
    long early = 0, late = 0, seen = 0, root = 0;
    int link = 0, used = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "%ld %ld %ld:%ld,%d%n", &early, &late, &seen, &root,
                          &link, &used),
              5)
        << line;
    EXPECT_EQ(seen, number);
    EXPECT_EQ(early, e->early_date);
    EXPECT_EQ(late, e->getLateDate());
    std::string text = section.text(root);
    if (link == -1) text = "not (" + text + ")";
    EXPECT_EQ(parsed(t.m(), text), e->expression) << line << "  " << text;
    std::string rest = line.substr(static_cast<std::size_t>(used));
    if (!with_reads) {
      EXPECT_EQ(rest, "");
      continue;
    }
    std::string reads = ",(";
    for (long d : e->dependances) reads += std::to_string(t.table[static_cast<std::size_t>(d)]) + " ";
    EXPECT_EQ(rest, reads + ")");
  }
  EXPECT_EQ(next, lines.size());
}

// 0.3.0 form: every cover, read back as a sum of products of the numbered
// variables, is the equation's right member.
void check_covers(RandomForest& t, int strategy) {
  std::ostringstream out;
  t.w.Put_raghc_0_3_0(out, t.table.data(), strategy, 0);
  const std::vector<std::string> lines = lines_of(out.str());
  std::map<long, std::string> names;
  for (long p = 0; p < 10; ++p) names[t.table[static_cast<std::size_t>(p)]] = t.m().Name_var_by_index(p);
  std::size_t k = 0;
  for (long p : t.w.exp_ids) {
    const long number = t.table[static_cast<std::size_t>(p)];
    if (number == -1) continue;
    const Bddexpression* e = t.at(p);
    ASSERT_LT(k + 2, lines.size());
    EXPECT_EQ(lines[k++], std::to_string(e->early_date) + " " + std::to_string(e->getLateDate()));
    std::istringstream header(lines[k++]);
    std::vector<long> columns;
    for (std::string word; header >> word;) {
      if (word.back() == ':') {
        EXPECT_EQ(std::stol(word), number);
      } else {
        columns.push_back(std::stol(word));
      }
    }
    std::string sum;
    for (;;) {
      ASSERT_LT(k, lines.size());
      const std::string row = lines[k++];
      const char end = row.back();
      ASSERT_TRUE(end == ',' || end == ';') << row;
      std::istringstream in(row.substr(0, row.size() - 1));
      std::vector<std::string> words;
      for (std::string word; in >> word;) words.push_back(word);
      std::string product;
      if (columns.empty()) {
        ASSERT_EQ(words.size(), 1u);
        product = words[0];
      } else {
        ASSERT_EQ(words.size(), columns.size() + 1) << row;
        EXPECT_EQ(words.back(), "1");
        product = "1";
        for (std::size_t c = 0; c < columns.size(); ++c) {
          if (words[c] == "-") continue;
          product += " and " + std::string(words[c] == "0" ? "not " : "") + names.at(columns[c]);
        }
      }
      sum += (sum.empty() ? "" : " or ") + product;
      if (end == ';') break;
    }
    EXPECT_EQ(parsed(t.m(), sum), e->expression) << sum;
    ASSERT_LT(k, lines.size());
    EXPECT_EQ(lines[k++], "");
  }
  EXPECT_EQ(k, lines.size());
}

TEST(RaghcReadBack, RandomForests) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    struct Forest : RandomForest {
      void TestBody() override {}
    } t;
    t.build(seed);
    check_node_form(t, true);
    check_node_form(t, false);
    check_covers(t, 1);
    check_covers(t, 2);
  }
}

// ---------------------------------------------------------------------------
// ragha
// ---------------------------------------------------------------------------
struct RaghaChainTest : ForestTest {
  void SetUp() override {
    declare({"a", "x", "y"});
    eq("x", Not(v("a")));
    eq("y", Not(v("x")));
  }
};

TEST_F(RaghaChainTest, BothOverloads) {
  std::vector<long> table{0, 1, 2};
  std::set<long> visible{0, 1, 2};
  std::ostringstream plain, named;
  w.Put_ragha(plain, table.data(), visible, 0);
  w.Put_ragha(named, table.data(), visible, 0, "net");
  // a holds no equation: no up set, up critical path 1.
  EXPECT_EQ(plain.str(),
            "0 : {}:1, {1,2}:2;\n"
            "1 : {0}:2, {2}:1;\n"
            "2 : {0,1}:3, {}:0;\n");
  EXPECT_EQ(named.str(),
            "0 : {}:1, {1,2}:2[\"net.raghc:0\"];\n"
            "1 : {0}:2, {2}:1[\"net.raghc:1\"];\n"
            "2 : {0,1}:3, {}:0[\"net.raghc:2\"];\n");
}

TEST_F(RaghaChainTest, VisibleSetNumbersAndDefinitions) {
  at(1)->setW(5);
  at(2)->setW(2);
  at(2)->setExpDef("g(x)");
  // x gets no line; only a and y may appear in the sets, under their numbers.
  std::vector<long> table{7, -2, 4};
  std::set<long> visible{0, 2};
  std::ostringstream out;
  w.Put_ragha(out, table.data(), visible, 0);
  EXPECT_EQ(out.str(),
            "7 : {}:1, {4}:7;\n"
            "4 : {7}:8, {}:0[\"g(x)\"];\n");
}

TEST(SetReencoding, CoincidingEntriesOnce) {
  std::vector<long> table{0, 0, 7, 3, 0, 7};
  EXPECT_EQ(set_reencoding(S({2, 5}), table.data()), S({7}));
  EXPECT_EQ(set_reencoding(S({2, 3}), table.data()), S({3, 7}));
  EXPECT_TRUE(set_reencoding(S({}), table.data()).empty());
}

// A cycle a = not b, b = not a: the writer cuts it with the warning pair
// instead of inlining one equation into the other (which would leave
// a = a and end the process); the forest is left as it was.
TEST_F(ForestTest, RaghaOnACycleOnlyReads) {
  declare({"a", "b"});
  eq("a", Not(v("b")));
  eq("b", Not(v("a")));
  std::ostringstream before;
  before << w;
  std::vector<long> table{0, 1};
  std::set<long> visible{0, 1};
  std::ostringstream out;
  testing::internal::CaptureStderr();
  w.Put_ragha(out, table.data(), visible, 0);
  const std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_EQ(out.str(),
            "0 : {0,1}:3, {0,1}:1;\n"
            "1 : {0,1}:3, {0,1}:1;\n");
  // Started at depth 1, every walk of the two-position forest meets the
  // bound once: closures first, then the critical paths.
  auto warning = [](const char* who, const char* recursion) {
    return std::string("WARNING in Bddexpressionwood::") + who + "():\n   possible " +
           recursion + " due to a signals cycle\n";
  };
  const std::string each = warning("down_dependances", "infinite recusion") +
                           warning("up_dependances", "infinite recursion") +
                           warning("down_critical_path", "infinite recursion") +
                           warning("up_critical_path", "infinite recursion");
  EXPECT_EQ(warnings, each + each);
  std::ostringstream after;
  after << w;
  EXPECT_EQ(after.str(), before.str());
  EXPECT_EQ(at(0)->expression, Not(v("b")));
  EXPECT_EQ(at(1)->expression, Not(v("a")));
}

// The memoised passes against the walks, position by position, on random
// forests with weights: in the part that reaches no cycle both give the
// same text; a cycle elsewhere in the forest leaves that part alone.
TEST(RaghaPasses, AgreeWithTheWalks) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    struct Forest : RandomForest {
      void TestBody() override {}
    } t;
    t.build(seed);
    std::uniform_int_distribution<long> weight(0, 6);
    for (long p : t.w.exp_ids) t.at(p)->setW(weight(t.random));
    if (seed % 3 == 0) {
      // The last equation, which the table leaves out, reads itself.
      t.at(9)->setBddExp(t.Or(t.v("e9"), t.v("i0")), 0, 0);
    }
    std::set<long> visible;
    for (long p = 0; p < 10; ++p)
      if (p % 3 != 1) visible.insert(p);
    std::ostringstream out;
    testing::internal::CaptureStderr();
    t.w.Put_ragha(out, t.table.data(), visible, 0);
    const std::vector<std::string> lines = lines_of(out.str());
    std::size_t k = 0;
    for (long i = 0; i < 10; ++i) {
      const long number = t.table[static_cast<std::size_t>(i)];
      if (number < 0) continue;
      ASSERT_LT(k, lines.size());
      const std::string& line = lines[k++];
      if (seed % 3 == 0 && i == 9) continue;  // reaches the cycle
      std::set<long> none;
      std::ostringstream expected;
      expected << number << " : "
               << set_reencoding(set_inter(t.w.up_dependances(i, 1, none), visible),
                                 t.table.data())
               << ":" << t.w.up_critical_path(i, 1, 1) << ", "
               << set_reencoding(set_inter(t.w.down_dependances(i, 1, none), visible),
                                 t.table.data())
               << ":" << t.w.down_critical_path(i, 1, 0) << ";";
      EXPECT_EQ(line, expected.str());
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(k, lines.size());
  }
}

}  // namespace
