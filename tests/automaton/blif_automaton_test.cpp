/*
 * Tests reading BLIF text into an automaton through the BlifReader fixture, whose read() returns 0
 * on success and leaves the automaton and the collected stderr in automaton and errors. They check
 * the variable layout (registers, next states, then inputs, outputs and locals in sorted order),
 * initial values, equations and their user types, the dump, a later table replacing an earlier
 * one, refused files, and a counter whose every equation is compared with a truth table over all
 * sixteen combinations of its free signals.
 */
#include "blif_reader_fixture.h"

#include <functional>
#include <map>
#include <vector>

namespace {

using BlifAutomaton = BlifReader;

// Each search restarts one character after the last match, so overlapping matches are counted:
// "aa" occurs twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& part)
{
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos;
       at = text.find(part, at + 1))
    ++count;
  return count;
}

TEST_F(BlifAutomaton, TwoLatchesReadIntoTheLayout)
{
  ASSERT_EQ(read(two_latches), 0) << errors;
  ASSERT_NE(automaton, nullptr);
  b_automaton& a = *automaton;
  // Each pass reports itself exactly once, which shows the file was read only once.
  EXPECT_EQ(occurrences(errors, "preparsing file ...\n"), 1u);
  EXPECT_EQ(occurrences(errors, "parsing terminated ...\n"), 1u);

  bddpp_manager* m = a.manager_associe();
  const char* const layout[] = {"sa", "sb", "na", "nb", "en", "rst", "q", "t"};
  ASSERT_EQ(m->variables_number, 8);
  for (long p = 0; p < 8; ++p)
    EXPECT_EQ(m->Name_var_by_index(p), layout[p]);
  EXPECT_EQ(a.nb_state_vars(), 2);
  EXPECT_EQ(a.nb_inputs(), 2);
  EXPECT_EQ(a.nb_outputs(), 1);
  EXPECT_EQ(a.nb_locals(), 1);
  EXPECT_EQ(a.valeur_initiale_state_var(0), 0);
  EXPECT_EQ(a.valeur_initiale_state_var(1), 1);
  EXPECT_TRUE(a.assertion == m->Bdd_one());
  EXPECT_TRUE(a.invariant == m->Bdd_zero());

  Bddexpression* na = a.wood_associee()->Exp_table()[2];
  ASSERT_NE(na, nullptr);
  const bdd en = m->Bdd_var_by_name("en"), sa = m->Bdd_var_by_name("sa");
  EXPECT_EQ(na->name, "na");
  EXPECT_TRUE(na->variable == m->Bdd_var_by_index(2));
  // The table for na works out to en xor sa.
  EXPECT_TRUE(na->expression ==
              m->Bdd_or(m->Bdd_and(en, m->Bdd_not(sa)),
                        m->Bdd_and(m->Bdd_not(en), sa)));
  // Registers (na, nb) and the output q get user type 1, and the local t gets 0.
  EXPECT_EQ(na->getUserType(), 1);
  Bddexpression** table = a.wood_associee()->Exp_table();
  EXPECT_EQ(table[3]->getUserType(), 1);  // nb
  EXPECT_EQ(table[6]->getUserType(), 1);  // q
  EXPECT_EQ(table[7]->getUserType(), 0);  // t

  std::vector<int> values(8, 9);
  // The return value 8 is the number of variables filled. The latch values 0 and 1 come first, and
  // every other entry is set to 2.
  EXPECT_EQ(a.etat_init(values.data()), 8);
  EXPECT_EQ(values, (std::vector<int>{0, 1, 2, 2, 2, 2, 2, 2}));

  std::ostringstream dump;
  dump << a;
  EXPECT_EQ(dump.str(),
            "state sa:na:0, sb:nb:1;\n\n"
            "inputs en, rst;\n\n"
            "outputs q;\n\n"
            "locals t;\n\n"
            "initial\n"
            "na' = 0\n"
            "nb' = 1\n\n"
            "definitions\n"
            "na = sa and not en or not sa and en;\n"
            "nb = t;\n"
            "q = sa and sb;\n"
            "t = sb and not rst;\n\n"
            "assertion 1;\n\n"
            "invariant 0;\n\n");
}

TEST_F(BlifAutomaton, ALaterBlockReplacesAnEarlierOne)
{
  // The second table for y replaces the first, with no error. Its single off-set row "00 0" makes
  // y false only when a and b are both 0, so y = a or b, and the automaton has one equation.
  ASSERT_EQ(read(".model m\n.inputs a b\n.outputs y\n"
                 ".names a b y\n11 1\n"
                 ".names a b y\n00 0\n"
                 ".end\n"),
            0)
      << errors;
  bddpp_manager* m = automaton->manager_associe();
  EXPECT_EQ(automaton->nb_equ_def(), 1);
  EXPECT_TRUE(automaton->bdd_exp_ident_associe("y") ==
              m->Bdd_or(m->Bdd_var_by_name("a"), m->Bdd_var_by_name("b")));
  EXPECT_EQ(automaton->equ_def(0)->getUserType(), 1);
}

TEST_F(BlifAutomaton, ARefusedFileBuildsNoAutomaton)
{
  // The tables already read stay with the declaration, which the reader
  // frees.
  EXPECT_EQ(read(".model m\n.inputs a\n.outputs y\n.names a y\n1 1\n"), 1);
  EXPECT_EQ(automaton, nullptr);
  // The automaton is complete at ".end", before the text after it is
  // refused; a refused file still leaves none to take.
  EXPECT_EQ(read(".model m\n.inputs a\n.outputs y\n.names a y\n1 1\n"
                 ".end\nmore\n"),
            1);
  EXPECT_EQ(automaton, nullptr);
  EXPECT_NE(errors.find("parsing terminated ...\n"
                        "syntax error, unexpected TOKEN_ident, expecting $end\n"),
            std::string::npos)
      << errors;
}

// A two-bit counter with enable and synchronous clear, written with the
// dialect's variety: off-set rows, don't cares, rows without output, a
// constant table, a table without rows, comments, a continued line and CR LF
// line ends.
const char* const counter =
    "# two-bit counter\r\n"
    ".model counter\r\n"
    ".inputs en clr\r\n"
    ".outputs carry zero\r\n"
    ".latch n1 c1 1\r\n"
    ".latch n0 c0 0\r\n"
    ".names en c0 clr n0 # next low bit\r\n"
    "\r\n"
    "11- 0\r\n"
    "--1 0\r\n"
    "00- 0\r\n"
    ".names en c0 c1 \\\r\n"
    "  clr n1\r\n"
    "1010 1\r\n"
    "0-10 1\r\n"
    "-010 1\r\n"
    "110 0\r\n"
    "# the top bit of a full count\r\n"
    ".names c0 c1 en carry\r\n"
    "111 1\r\n"
    ".names c0 c1 both\r\n"
    "11\r\n"
    ".names both zero\r\n"
    ".names never\r\n"
    "1\r\n"
    ".end\r\n";

// The latches come first in file order (c1, then c0), then their next states. After them come the
// inputs in sorted order (clr before en), the outputs and the locals. Six tables are read: n0, n1,
// carry, both, zero and never.
TEST_F(BlifAutomaton, ACounterReadEndToEnd)
{
  ASSERT_EQ(read(counter), 0) << errors;
  b_automaton& a = *automaton;
  bddpp_manager* m = a.manager_associe();
  const std::vector<std::string> layout{"c1", "c0", "n1", "n0", "clr", "en",
                                        "carry", "zero", "both", "never"};
  ASSERT_EQ(m->variables_number, static_cast<long>(layout.size()));
  for (std::size_t p = 0; p < layout.size(); ++p)
    EXPECT_EQ(m->Name_var_by_index(static_cast<long>(p)), layout[p]);
  EXPECT_EQ(a.valeur_initiale_state_var(0), 1);
  EXPECT_EQ(a.valeur_initiale_state_var(1), 0);
  EXPECT_EQ(a.nb_equ_def(), 6);
  EXPECT_TRUE(a.sort().empty());

  using signals = std::map<std::string, int>;
  // Each lambda is the truth table the dialect implies. The off-set rows for n0 make it 0 on en
  // and c0, on clr, and on not en and not c0, which leaves not clr and (c0 xor en). zero has no
  // rows, so it is 0, and never has the single row "1", so it is 1.
  const std::map<std::string, std::function<int(signals&)>> expected = {
      {"n0", [](signals& s) { return !s["clr"] && (s["c0"] ^ s["en"]); }},
      {"n1",
       [](signals& s) {
         return !s["clr"] && (s["c1"] ^ (s["c0"] && s["en"]));
       }},
      {"carry", [](signals& s) { return s["c0"] && s["c1"] && s["en"]; }},
      {"both", [](signals& s) { return s["c0"] && s["c1"]; }},
      {"zero", [](signals&) { return 0; }},
      {"never", [](signals&) { return 1; }},
  };
  const char* const free_signals[] = {"c1", "c0", "clr", "en"};
  // The sixteen patterns cover the four free signals: bit i sets free_signals[i], e.g. bits = 5
  // sets c1 = 1, c0 = 0, clr = 1, en = 0. Every other value stays 2, so the result must not depend
  // on those variables.
  for (int bits = 0; bits < 16; ++bits) {
    signals s;
    std::vector<int> values(layout.size(), 2);
    for (int i = 0; i < 4; ++i) {
      s[free_signals[i]] = (bits >> i) & 1;
      values[m->Index_var_by_name(free_signals[i])] = (bits >> i) & 1;
    }
    for (const auto& e : expected)
      EXPECT_EQ(m->Bdd_eval_for_literal(a.bdd_exp_ident_associe(e.first),
                                        values.data()),
                e.second(s))
          << e.first << " for inputs and state " << bits;
  }
}

}  // namespace
