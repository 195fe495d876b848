// Structure dumps and the statistics report.
#include "bdd/bddpp.h"
#include "tests/bdd/stats_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace {

// Dashes returns a separator line of n dashes, as the statistics report ends its sections.
std::string Dashes(int n) { return std::string(n, '-') + "\n"; }

template <class Write>
std::string File_text(Write write) {
  // The writer runs on a temporary file, which is then rewound and read back byte by byte, so the
  // FILE overloads can be compared with the stream ones.
  std::FILE* f = std::tmpfile();
  write(f);
  std::rewind(f);
  std::string text;
  for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
  std::fclose(f);
  return text;
}

struct DumpsAbc : ::testing::Test {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd b = m.New_var_last("b");
  bdd c = m.New_var_last("c");
  bdd h = m.Bdd_and(b, c);
  // Bdd_not(h) is the same node as h with an inverse link, so both branches of f point at one
  // node.
  bdd f = m.Bdd_ite(a, h, m.Bdd_not(h));  // h shared by both branches
};

// Nodes are numbered in visit order from 0, and index is the position. The second visit of h
// prints only its number, inside the not( ) of the inverse edge.
const char* const shared_tree =
    "if a (node: 0,index: 0)\n"
    "  if b (node: 1,index: 1)\n"
    "    c (node: 2,index: 2)\n"
    "  else (not b)\n"
    "    not(\n"
    "        1 (node: 3,index: -1)\n"
    "       )\n"
    "else (not a)\n"
    "  not(\n"
    "      already found node: 1\n"
    "     )\n";

}  // namespace

TEST_F(DumpsAbc, NumberedTree) {
  std::ostringstream out;
  m.Print_bdd_structure(out, f);
  EXPECT_EQ(out.str(), shared_tree);
  // The stream and FILE overloads must produce identical text.
  EXPECT_EQ(File_text([&](std::FILE* file) { m.Print_bdd_structure(file, f); }), shared_tree);
  // The dump leaves no mark behind: a later walk that opens no pass of its
  // own still reaches every node.
  for (bdd_node* x : {f.node(), h.node(), c.node(), m.Bdd_node_one()}) EXPECT_EQ(x->mark, 0);
  // Numbering from 0 reaches 4, so all four nodes were unmarked and numbered.
  EXPECT_EQ(m.Bdd_incremental_id(f.node(), 0), 4);

  std::ostringstream negated;
  // A complemented handle wraps the whole tree in not( ), and numbering restarts at 0.
  m.Print_bdd_structure(negated, m.Bdd_not(h));
  EXPECT_EQ(negated.str(),
            "not(\n"
            "     if b (node: 0,index: 1)\n"
            "       c (node: 1,index: 2)\n"
            "     else (not b)\n"
            "       not(\n"
            "           1 (node: 2,index: -1)\n"
            "          )\n"
            "   )\n");
}

TEST_F(DumpsAbc, GlobalTreeWritesEveryPath) {
  std::ostringstream out;
  // The global dump prints global ids and expands the shared h again on every path instead of
  // printing "already found". Each deeper level indents by two more spaces inside not( ).
  m.Print_bdd_global_structure_loc(out, 0, f.node());
  const std::string h_tree_at_2 =
      "  if b (node: 5,index: 1)\n"
      "    c (node: 4,index: 2)\n"
      "  else (not b)\n"
      "    not(\n"
      "        1 (node: 1,index: -1)\n"
      "       )\n";
  std::string h_tree_at_6;
  std::istringstream lines(h_tree_at_2);
  // The else branch nests h two levels deeper, so its lines are the same lines indented by four
  // more spaces.
  for (std::string line; std::getline(lines, line);) h_tree_at_6 += "    " + line + "\n";
  EXPECT_EQ(out.str(), "if a (node: " + std::to_string(f.node()->global_id) +
                           ",index: 0)\n" + h_tree_at_2 + "else (not a)\n  not(\n" + h_tree_at_6 +
                           "     )\n");
  std::string file_text =
      File_text([&](std::FILE* file) { m.Print_bdd_global_structure_loc(file, 2, b.node()); });
  EXPECT_EQ(file_text, "  b (node: 3,global index: 1)\n");
}

TEST_F(DumpsAbc, NodeLines) {
  // Print_bdd_node shows the numbers set by the last numbering walk, so the sizes are computed
  // first.
  m.Bdd_node_size(f.node());  // numbers f 0, h 1, c 2, constant 3
  std::ostringstream out;
  m.Print_bdd_node(out, f.node());
  out << "|";
  m.Print_bdd_node(out, m.Bdd_node_one());
  out << "|";
  long table[] = {10, 11, 12};
  m.Print_bdd_node(out, h.node(), table);
  out << "|";
  m.Print_bdd_node(out, m.Bdd_node_one(), table);
  out << "|";
  Print_bdd_node(out, c.node());
  m.Print_bdd_node(out, nullptr);
  Print_bdd_node(out, nullptr);
  // Each node line reads number: position:then number:else number,else link. With a table, the
  // position is replaced by its table entry (h's position 1 becomes 11); the constant keeps -1,
  // and a null node prints nothing.
  EXPECT_EQ(out.str(), "0: 0:1:1,-1|3: -1:-3:-3,1|1: 11:2:3,-1|3: -1:-3:-3,1|2: 2:3:3,-1");

  std::ostringstream with_addresses, expected;
  m.Print_bdd_node_with_adress(with_addresses, c.node());
  const void* one = m.Bdd_node_one();
  // The address variant prints node addresses where the plain line prints numbers.
  expected << static_cast<const void*>(c.node()) << ": 2:" << one << ":" << one << ",-1";
  EXPECT_EQ(with_addresses.str(), expected.str());

  std::ostringstream chars;
  m.Chars('*', 3, chars);
  // A negative count writes nothing.
  m.Chars('*', -1, chars);
  EXPECT_EQ(chars.str(), "***");
}

TEST(BddDumps, StatisticsOfANewManager) {
  bddpp_manager m;
  // Stats_without_address replaces the manager address with "@" so the report can be compared
  // exactly.
  EXPECT_EQ(Stats_without_address(m, "@"),
            "BDD MANAGER statistics:\n"
            "memory adress: @ Version: 4.7\n"
            "bdd constant number: 1\n"
            "-: 1 --> -1\n"
            "bdd variables number: 0\n"
            "\n"
            "Map:\n"
            "global id: sign = var_index then_node else_node else_link_type (refs number)\n"
            "Finaly:\n"
            "Map Nodes number: 0 --> useless: 0\n"
            "Global references number: 0\n"
            "number of garbage collector calls: 0\n" +
                Dashes(46));
}

TEST(BddDumps, StatisticsListTheTableInKeyOrder) {
  bddpp_manager m;
  bdd a = m.New_var_last("a"), b = m.New_var_last("b");
  bdd f = m.Bdd_and(a, b);
  // The map lists nodes by increasing signature (2097154, 6291458, 2199025352706), so node 4 comes
  // before node 3.
  EXPECT_EQ(Stats_without_address(m, "@"),
            "BDD MANAGER statistics:\n"
            "memory adress: @ Version: 4.7\n"
            "bdd constant number: 1\n"
            "-: 1 --> -1\n"
            "bdd variables number: 2\n"
            "Index (Id): name --> signature\n"
            "0(0): a --> 2097154\n"
            "1(1): b --> 2199025352706\n"
            "\n"
            "Map:\n"
            "global id: sign = var_index then_node else_node else_link_type (refs number)\n"
            "2: 2097154 = 0 1 1 inverse (1)\n"
            "a (node: 2,index: 0)\n" +
                Dashes(43) +
                "4: 6291458 = 0 3 1 inverse (1)\n"
                "if a (node: 4,index: 0)\n"
                "  b (node: 3,index: 1)\n"
                "else (not a)\n"
                "  not(\n"
                "      1 (node: 1,index: -1)\n"
                "     )\n" +
                Dashes(43) +
                "3: 2199025352706 = 1 1 1 inverse (2)\n"
                "b (node: 3,index: 1)\n" +
                Dashes(43) +
                "Finaly:\n"
                "Map Nodes number: 3 --> useless: 0\n"
                "Global references number: 4\n"
                "number of garbage collector calls: 0\n" +
                Dashes(46));
}

TEST(BddDumps, StatisticsShowPositionsAfterInsertion) {
  bddpp_manager m;
  m.New_var_last("a");
  m.New_var_before(0L, "z");
  std::string s = Stats_without_address(m, "@");
  // After z is inserted before a, the variable list runs by position: z at position 0 with id 1,
  // then a at position 1 with id 0.
  EXPECT_NE(s.find("Index (Id): name --> signature\n"
                   "0(1): z --> 2199025352706\n"
                   "1(0): a --> 2097154\n"),
            std::string::npos);
}

// Trees and node lines show positions, not the creation numbers nodes store.
TEST(BddDumps, TreesShowPositionsAfterInsertion) {
  bddpp_manager m;
  bdd a = m.New_var_last("a");
  bdd c = m.New_var_before(0L, "c");  // creation number 1, position 0
  bdd f = m.Bdd_and(c, a);
  std::ostringstream tree;
  m.Print_bdd_structure(tree, f);
  EXPECT_EQ(tree.str(),
            "if c (node: 0,index: 0)\n"
            "  a (node: 1,index: 1)\n"
            "else (not c)\n"
            "  not(\n"
            "      1 (node: 2,index: -1)\n"
            "     )\n");
  std::ostringstream line;
  m.Print_bdd_node(line, f.node());
  // The node line shows c's position 0, even though c is the second variable created.
  EXPECT_EQ(line.str(), "0: 0:1:2,-1");
  std::ostringstream global;
  m.Print_bdd_global_structure_loc(global, 0, a.node());
  // a now sits at position 1, and its global id stays 2.
  EXPECT_EQ(global.str(), "a (node: 2,index: 1)\n");
}
