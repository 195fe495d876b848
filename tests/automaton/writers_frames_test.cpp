// The frames the automaton's writers put around the equations: ports,
// declarations, registers, reset and step, and what each writes when a kind
// of signal is missing.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "../consumer_tools.h"
#include "automaton_builder.h"
#include "writers_cosim.h"

namespace {

// s (starts at 1) and t (undetermined) over inputs a, b, outputs x, y and
// the local l:  t' = 1, y = not b, l = s and a, x = t or l, s' = x.
b_automaton* sample(AutomatonBuilder& b)
{
  // Equations go in as l, x, y, s', t', but the writers checked below list them as t', y, l, x, s'
  // (see sample_equations), so expected texts follow the writers' order, not the order of these
  // calls.
  b.eq("l", b.And(b.v("a"), b.v("s")));
  b.eq("x", b.Or(b.v("l"), b.v("t")));
  b.eq("y", b.Not(b.v("b")));
  b.eq("s'", b.v("x"));
  // t' is the constant one: the text writers print it as "t' = 1", and Esterel tests it as
  // "present [tick]".
  b.eq("t'", b.m->Bdd_one());
  return b.build({1, 2});
}

// The fixture builds the sample once per test; its expectations name the states s, t, the inputs
// a, b, the outputs x, y and the local l.
struct SampleAutomaton : ::testing::Test {
  // b must be declared before a: members are initialised in declaration order, and sample(b) needs
  // a fully built builder.
  AutomatonBuilder b{{"s", "t"}, {"a", "b"}, {"x", "y"}, {"l"}};
  b_automaton* a = sample(b);
};

// Shared by the Lustre, documentation and RAGH expectations, which all print the equations in this
// order and with and/or/not.
const char* const sample_equations =
    "t' = 1;\n"
    "y = not b;\n"
    "l = s and a;\n"
    "x = t or l;\n"
    "s' = x;\n";

TEST(WriterFrames, BlifWithoutSignalsOrEquationsKeepsItsFrame)
{
  // Three empty lists: no registers, no inputs, no outputs, and no locals argument.
  AutomatonBuilder none({}, {}, {});
  std::ostringstream out;
  none.build()->BLIF_put(out, 0, "E");
  // Only the model line and .end carry text; every empty section still leaves its line.
  EXPECT_EQ(out.str(), ".model E\n\n\n\n.end\n\n");

  // An undetermined start is written like 0; no inputs leave an empty line.
  AutomatonBuilder reg({"s"}, {}, {"o"});
  std::ostringstream out2;
  // The single register gets start 2 (undetermined), and its latch line still ends in 0.
  reg.build({2})->BLIF_put(out2, 0, "R");
  EXPECT_EQ(out2.str(), ".model R\n\n.outputs o\n.latch s' s 0\n\n\n.end\n\n");
}

TEST_F(SampleAutomaton, BlifRestrictedByTheMask)
{
  // The mask has one flag per variable of the manager, indexed by Index_var_by_name; all zeros
  // here.
  const long count = b.m->variables_number;
  std::vector<int> keep(static_cast<std::size_t>(count), 0);
  std::ostringstream none;
  // Even with nothing kept, the .inputs keyword and the outputs line stay, and each equation
  // leaves an empty line.
  a->BLIF_restrict_put(none, 0, "M", keep.data());
  // Every equation of the order leaves its empty line; outputs stay listed.
  EXPECT_EQ(none.str(), ".model M\n.inputs\n.outputs x y\n\n\n\n\n\n\n\n.end\n\n");

  // Keeping b, t and y keeps the input b, the latch of t and y's equation; x's and s' equations
  // are left out even though x stays listed as an output.
  keep[static_cast<std::size_t>(b.m->Index_var_by_name("b"))] = 1;
  keep[static_cast<std::size_t>(b.m->Index_var_by_name("t"))] = 1;
  keep[static_cast<std::size_t>(b.m->Index_var_by_name("y"))] = 1;
  std::ostringstream some;
  a->BLIF_restrict_put(some, 0, "M", keep.data());
  const std::string text = some.str();
  // rfind(prefix, 0) == 0 checks that the text starts with prefix.
  EXPECT_EQ(text.rfind(".model M\n.inputs b\n.outputs x y\n.latch t' t 0\n\n", 0), 0u) << text;
  // y = not b is written as a cover row: b at 0 gives y at 1, hence " y\n0 1\n".
  EXPECT_NE(text.find(" y\n0 1\n"), std::string::npos) << text;
  EXPECT_EQ(text.find(" x\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("s'"), std::string::npos) << text;
}

// A mask keeping everything writes the plain text, which the co-simulations
// prove with berkeley-abc, yosys and the project's reader.
TEST_F(SampleAutomaton, BlifRestrictedByAFullMaskIsThePlainText)
{
  // All flags set: the restricted writer must give byte for byte the text of BLIF_put.
  std::vector<int> keep(static_cast<std::size_t>(b.m->variables_number), 1);
  std::ostringstream plain, restricted;
  a->BLIF_put(plain, 0, "M");
  a->BLIF_restrict_put(restricted, 0, "M", keep.data());
  EXPECT_EQ(restricted.str(), plain.str());
}

TEST_F(SampleAutomaton, LustreDeclaresTheNextStatesAndTracesOnBothStreams)
{
  // LUSTRE_put traces the number of locals on both stdout and stderr, so both are captured before
  // the call. Here the count is 1, for the single local l.
  std::ostringstream out;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  a->LUSTRE_put(out, 1, "M");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "nb_var locale detecte: 1\n");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "nb_var locale detecte: 1\n");
  // s starts at true and t at false; the next states s' and t' are declared as local vars beside l
  // and the registers.
  EXPECT_EQ(out.str(), std::string("node M(a, b: bool)\n"
                                   "     returns (x, y: bool);\n"
                                   "\n"
                                   "var l, s, t, s', t': bool;\n"
                                   "let\n"
                                   "  s= true-> pre(s');\n"
                                   "  t= false-> pre(t');\n"
                                   "\n"
                                   "  /* internal definitions */\n") +
                           sample_equations + "\ntel\n\n");

  // A node without inputs still gets a parameter: the writer puts "useless : bool" in its place.
  AutomatonBuilder bare({"r"}, {}, {});
  std::ostringstream out2;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  // Only the text is checked here, so the captured traces are read and dropped to keep them off
  // the test log.
  bare.build()->LUSTRE_put(out2, 1, "B");
  ::testing::internal::GetCapturedStdout();
  ::testing::internal::GetCapturedStderr();
  // build() without starts gives r the false start.
  EXPECT_EQ(out2.str(), "node B(useless : bool)\n\n\nvar r, r': bool;\nlet\n"
                        "  r= false-> pre(r');\n\ntel\n\n");
}

TEST_F(SampleAutomaton, DocumentationAndRagh)
{
  std::ostringstream doc;
  a->DOC_put(doc, 1, "M");
  EXPECT_EQ(doc.str(), std::string("module: M\n\n"
                                   "Entree(s) booleenne(s): a, b\n\n"
                                   "Sortie(s) booleenne(s): x, y\n\n"
                                   "Registre(s):\n"
                                   " - svaleur initiale: true, prochaine valeur: s'\n"
                                   " - tvaleur initiale: ???, prochaine valeur: t'\n"
                                   "\n"
                                   "Equation(s):\n") +
                           sample_equations + "\nfin de la documentation ...\n\n");

  // The undetermined start of t is written like 0.
  std::ostringstream ragh;
  // RAGH writes starts as 1 or 0, so the undetermined t gets 0.
  a->RAGH_put(ragh, 1, "M");
  EXPECT_EQ(ragh.str(), std::string("module M:\n"
                                    "Input: a, b;\n"
                                    "Output: x, y;\n"
                                    "\n"
                                    "local l\n"
                                    "{\n"
                                    "Mealy Machine\n"
                                    "\n"
                                    "Register: \n"
                                    "s : 1 : s',\n"
                                    "t : 0 : t';\n"
                                    "\n") +
                            sample_equations + "\n}\nend\n\n");

  AutomatonBuilder bare({}, {}, {});
  std::ostringstream doc2, ragh2;
  // An automaton with no signals at all: the documentation writes its "Aucune" placeholders, and
  // RAGH keeps only its frame.
  b_automaton* e = bare.build();
  e->DOC_put(doc2, 0, "E");
  e->RAGH_put(ragh2, 0, "E");
  EXPECT_EQ(doc2.str(), "module: E\n\nAucune Entree ...\n\nAucune Sortie ...\n\nRegistre(s):\n\n"
                        "fin de la documentation ...\n\n");
  EXPECT_EQ(ragh2.str(), "module E:\n\n\nMealy Machine\n\nend\n\n");
}

TEST_F(SampleAutomaton, BacWritesOnlyItsPlaceholder)
{
  std::ostringstream out;
  ::testing::internal::CaptureStderr();
  // Only stderr is captured; the stream handed to the writer must stay empty.
  a->BAC_put(out, 0, "M");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "to do !\n");
  EXPECT_EQ(out.str(), "");
}

TEST_F(SampleAutomaton, EsterelModule)
{
  std::ostringstream out;
  // s starts at 1, so it is emitted once before its my_pre branch, and t is not. The equations
  // follow as "||" branches inside a loop run each tick.
  a->ESTEREL_put(out, 1, "M");
  EXPECT_EQ(out.str(), "module M:\n"
                       "input a, \n"
                       "       b;\n"
                       "output x, \n"
                       "        y;\n"
                       "\n"
                       "signal s, t, s', t', l in\n"
                       "\n"
                       "  [\n"
                       "    emit s;\n"
                       "    run my_pre [signal s' / S,   s / preS]\n"
                       "  ]\n"
                       "  ||\n"
                       "  [\n"
                       "    run my_pre [signal t' / S,   t / preS]\n"
                       "  ]\n"
                       "  ||\n"
                       "\n"
                       "  loop\n"
                       "    [\n"
                       "  present [tick] then\n"
                       "    emit t'\n"
                       "  end present\n"
                       "  ||\n"
                       "  present [not b] then\n"
                       "    emit y\n"
                       "  end present\n"
                       "  ||\n"
                       "  present [s and a] then\n"
                       "    emit l\n"
                       "  end present\n"
                       "  ||\n"
                       "  present [t or l] then\n"
                       "    emit x\n"
                       "  end present\n"
                       "  ||\n"
                       "  present [x] then\n"
                       "    emit s'\n"
                       "  end present\n"
                       "\n"
                       "    ]\n"
                       "  each tick\n"
                       "\n"
                       "end signal\n"
                       "end module\n"
                       "\n");

  // Registers without equations: the last branch has no "||" after it.
  AutomatonBuilder regs({"r"}, {"i"}, {});
  std::ostringstream out2;
  // Registers with no equations give only the my_pre branches; the empty loop is not written.
  regs.build()->ESTEREL_put(out2, 1, "R");
  EXPECT_EQ(out2.str(), "module R:\ninput i;\n\n\nsignal r, r' in\n\n"
                        "  [\n    run my_pre [signal r' / S,   r / preS]\n  ]\n\n\n"
                        "end signal\nend module\n\n");

  // Purely combinational: no signal block, the loop alone.
  AutomatonBuilder comb({}, {"i"}, {"o"});
  // With no registers, no signal ... in block is opened, so the text holds the input, the output
  // and the loop alone.
  comb.eq("o", comb.v("i"));
  std::ostringstream out3;
  comb.build()->ESTEREL_put(out3, 1, "C");
  EXPECT_EQ(out3.str(), "module C:\ninput i;\noutput o;\n\n\n  loop\n    [\n"
                        "  present [i] then\n    emit o\n  end present\n\n    ]\n  each tick\n\n"
                        "end module\n\n");
}

TEST_F(SampleAutomaton, CDeclaresTheNextStatesTheEquationsAssign)
{
  std::ostringstream code, header;
  // Every name is prefixed with the model name plus an underscore, next states included.
  a->C_put(code, header, 0, "M");
  EXPECT_EQ(code.str().rfind("int M_s,\n    M_t,\n    M_s',\n    M_t';\n\n", 0), 0u);
  // The text must not contain "next" anywhere.
  EXPECT_EQ(code.str().find("next"), std::string::npos);
  // Both entry points take the inputs by value and the outputs by pointer, in input then output
  // order.
  EXPECT_EQ(header.str(), "extern void M_reset_automaton(int M_a, int M_b, int *M_x, int *M_y);\n\n"
                          "extern void M_automaton(int M_a, int M_b, int *M_x, int *M_y);\n\n");

  AutomatonBuilder bare({}, {}, {});
  b_automaton* e = bare.build();
  std::ostringstream code2, header2;
  e->C_put(code2, header2, 0, "E");
  // With no signals, the step function still declares its node array, sized by the manager's total
  // node count at the time of writing.
  EXPECT_EQ(code2.str(), "void E_reset_automaton()\n{\n}\n\nvoid E_automaton()\n{\n  int E_def_node[" +
                             std::to_string(bare.m->Bdd_total_size()) + "];\n}\n\n");
  EXPECT_EQ(header2.str(), "extern void E_reset_automaton();\n\nextern void E_automaton();\n\n");
}

TEST_F(SampleAutomaton, ArduinoPulseListOnlyChangesOutputs)
{
  // The pulse list names outputs that are written as calls to an external function rather than as
  // assignments.
  std::list<std::string> pulses{"y"};
  std::ostringstream out;
  a->INO_put_grafcet(out, 0, "M", pulses);
  const std::string text = out.str();
  // A pulsed output is declared as an extern void function, and no y_true routine is written for
  // it.
  EXPECT_NE(text.find("extern void y(void);\n"), std::string::npos);
  EXPECT_EQ(text.find("y_true"), std::string::npos);
  EXPECT_NE(text.find("  if(!M_def_node[7])\n  {\n     y();\n  }\n"), std::string::npos) << text;
  // The loop declares the next states as its own locals.
  EXPECT_NE(text.find("void loop()\n{\n  int M_s',\n      M_t';\n"), std::string::npos);

  // Names of a state, an input and of nothing at all change no kind.
  std::list<std::string> more{"y", "s", "a", "nothing"};
  std::ostringstream out2;
  a->INO_put_grafcet(out2, 0, "M", more);
  EXPECT_EQ(out2.str(), text);
}

TEST_F(SampleAutomaton, CSharpPropertiesFieldsAndResets)
{
  std::ostringstream out;
  a->CSHARP_put(out, 0, "M");
  const std::string text = out.str();
  // Each row is one piece of the class, searched for on its own: input properties are P_, output
  // properties are GS_, and s's start of 1 resets as "!false".
  const char* const rows[] = {
      " public bool P_a\n {\n\n   get {\n   return a;\n\n      }\n\n   set {\n"
      "     if (value != a){\n        a = value;\n\n      }\n    }\n  }\n\n",
      " public bool GS_y\n {\n\n   get {\n   return y;\n\n      }\n\n   set {\n"
      "     if (value !=  y){\n       y = value;\n\n      }\n    }\n  }\n\n\n\n",
      "// private output variables :\nprivate bool x;\nprivate bool y;\n\n\n\n"
      "// private registers variables :\n\nprivate bool M_s,\n   M_t,\n   M_s',\n   M_t';\n"
      "\n\n\n//....",
      "// Initialisation methods of the automaton boolean inputs:\n\n private void Reset_Inputs()"
      "\n {\n\n   a = false;\n\n   b = false;\n\n }\n\n"
      "// Initialisation methods of the automaton boolean outputs:\n\n private void "
      "Reset_Outputs()\n {\n\n   x = false;\n\n   y = false;\n\n }\n\n"
      "// Initialisation methods of the automaton boolean registers:\n\n private void "
      "Reset_Registers()\n {\n\n  M_s = !false;\n\n  M_t = false;\n\n }\n\n"
      "// FSM Transition methods:\n\n",
      "private void  React()\n {\n\n",
      "private void Next()\n {\n\n  M_s = M_s';\n  M_t = M_t';\n\n }\n\n}\n"};
  // On a miss, the message prints the row and then the whole text, for comparison.
  for (const char* row : rows)
    EXPECT_NE(text.find(row), std::string::npos) << row << "\n---\n" << text;
}

TEST_F(SampleAutomaton, SystemCHeaderComesFirst)
{
  std::ostringstream both;
  // The same stream is passed as code and header, which shows that the header is written first.
  a->SYSTEMC_put(both, both, 1, "M");
  const std::string text = both.str();
  EXPECT_EQ(text.rfind("#ifndef M_H\n", 0), 0u);
  // The include guard must close before the thread body starts.
  EXPECT_LT(text.find("#endif\n"), text.find("void M::M_thread()"));
  // Registers stay signals; locals and next states are plain members.
  EXPECT_NE(text.find("    sc_signal<bool> s;\n    sc_signal<bool> t;\n    bool l;\n"
                      "    bool s';\n    bool t';\n"),
            std::string::npos)
      << text;
}

// x is an output that s' reads: it is computed into a local that hides the
// port, and the port is written from it once the equations have run.
TEST_F(SampleAutomaton, SystemCReadOutputsGoThroughLocals)
{
  // The tail of the code file is compared whole, from the clocked branch to the end.
  std::ostringstream code, header;
  a->SYSTEMC_put(code, header, 1, "M");
  const std::string text = code.str();
  const std::string clocked =
      "  else if ( clk.event()){ \n"
      "    {\n"
      "    bool x = this->x;\n"
      " //internal definitions\n"
      "    t' = 1;\n"
      "    y = ! b;\n"
      "    l = s && a;\n"
      "    x = t || l;\n"
      "    s' = x;\n"
      "\n"
      "    this->x = x;\n"
      "    }\n"
      "    s = s';\n"
      "    t = t';\n"
      "  }\n"
      "};\n";
  // Without this check, text.size() - clocked.size() would wrap around and substr would throw
  // instead of failing.
  ASSERT_GE(text.size(), clocked.size());
  EXPECT_EQ(text.substr(text.size() - clocked.size()), clocked) << text;
  // The ports stay as they are.
  EXPECT_NE(header.str().find("    sc_out<bool> x;\n    sc_out<bool> y;\n"), std::string::npos);
}

// Any nonzero flag selects std_logic: 7 is used here, 1 in the co-simulations.
TEST_F(SampleAutomaton, VhdlTypeFlag)
{
  std::ostringstream bit, logic;
  a->VHDL_put(bit, 0, "M");
  a->VHDL_put(logic, 7, "M");
  EXPECT_EQ(bit.str().find("std_logic"), std::string::npos);
  EXPECT_EQ(bit.str().rfind("-- VHDL generation from M\n\nentity M is\n"
                            "  port(a, b,  reset, clk: in bit;\n       x, y: out bit);\n",
                            0),
            0u);
  // With std_logic the IEEE library clauses come between the heading and the entity.
  EXPECT_EQ(logic.str().rfind("-- VHDL generation from M\n\nLIBRARY ieee;\n"
                              "USE ieee.std_logic_1164.all;\nentity M is\n",
                              0),
            0u);
  // The node array runs from the total node count down to 0, so it holds one element more than
  // that count.
  const std::string total = std::to_string(b.m->Bdd_total_size());
  EXPECT_NE(bit.str().find("TYPE array_M_node IS ARRAY (" + total + " downto 0) OF bit ;\n"
                           "signal s : bit;\nsignal t : bit;\nsignal s' : bit;\n"
                           "signal t' : bit;\nsignal l : bit;\nsignal M_node : array_M_node;\n"),
            std::string::npos);
}

// A register that counts on its own: no input, no output.
const char* const portless_text =
    ".model portless\n"
    ".latch n s 1\n"
    ".names s n\n"
    "0 1\n"
    ".end\n";

// A circuit with one register and neither inputs nor outputs must still compile in C, C#, VHDL and
// SystemC.
TEST(WriterFrames, CircuitWithoutPortsBuildsInEveryLanguage)
{
  REQUIRE_CONSUMER("gcc");
  REQUIRE_CONSUMER("mcs");
  REQUIRE_CONSUMER("ghdl");
  consumer::Scratch dir;
  dir.write("portless.blif", portless_text);
  auto a = cosim::read_blif(dir.path("portless.blif"));
  ASSERT_TRUE(a);

  std::ostringstream c, h;
  a->C_put(c, h, 0, "portless");
  dir.write("portless.c", c.str());
  // Only the code file is compiled, with -c because it has no main; -Werror makes any warning a
  // failure.
  consumer::Result r = dir.run("gcc -Wall -Werror -c portless.c");
  EXPECT_EQ(r.status, 0) << r.output << c.str();

  std::ostringstream cs;
  // C# writes comment placeholders where the input and output members would go.
  a->CSHARP_put(cs, 0, "portless");
  EXPECT_NE(cs.str().find("// No inputs ...\n\n\n// get & set methods for inputs"),
            std::string::npos);
  EXPECT_NE(cs.str().find("// No output ...\n\n\n// private registers variables :"),
            std::string::npos);
  dir.write("portless.cs", cs.str());
  // Built as a library because the class has no entry point.
  r = dir.run("mcs -nologo -target:library portless.cs");
  EXPECT_EQ(r.status, 0) << r.output << cs.str();

  // Without outputs the port list ends at the clock.
  for (int std_logic : {0, 1}) {
    std::ostringstream v;
    a->VHDL_put(v, std_logic, "portless");
    EXPECT_NE(v.str().find("  port( reset, clk: in " +
                           std::string(std_logic ? "std_logic" : "bit") + "\n     );\n"),
              std::string::npos)
        << v.str();
    dir.write("portless.vhd", v.str());
    // Each flag value is analysed and elaborated with the file rewritten in place.
    r = dir.run("ghdl -a portless.vhd && ghdl -e portless");
    EXPECT_EQ(r.status, 0) << r.output << v.str();
  }

  std::ostringstream sc, sh;
  a->SYSTEMC_put(sc, sh, 0, "portless");
  dir.write("portless.cpp", sc.str());
  dir.write("portless.h", sh.str());
  // Only compiled with -c: there is no sc_main to link.
  r = dir.run("g++ -std=c++17 -c portless.cpp");
  EXPECT_EQ(r.status, 0) << r.output;
}

// Names with underscores in math mode: inputs and outputs too.
const char* const underscores_text =
    ".model under_scores\n"
    ".inputs in_a v13_D_6\n"
    ".outputs out_x\n"
    ".latch n_x st_1 0\n"
    ".names in_a v13_D_6 st_1 out_x\n"
    "111 1\n"
    ".names out_x n_x\n"
    "1 1\n"
    ".end\n";

TEST(WriterFrames, LatexTypesetsNamesWithUnderscores)
{
  REQUIRE_CONSUMER("pdflatex");
  consumer::Scratch dir;
  dir.write("u.blif", underscores_text);
  auto a = cosim::read_blif(dir.path("u.blif"));
  ASSERT_TRUE(a);
  a->initial_values[0] = 2;  // BLIF has no undetermined start
  std::ostringstream out;
  a->LATEX_put(out, 1, "under_scores");
  const std::string text = out.str();
  // Underscores are escaped as \_ inside math mode, for inputs, outputs and registers alike.
  EXPECT_NE(text.find("\\item $v13\\_D\\_6$: \n"), std::string::npos) << text;
  EXPECT_NE(text.find("\\item $out\\_x$\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\\item $st\\_1$ valeur initiale: $???$, nouvelle valeur sur front: "
                      "$n\\_x$\n"),
            std::string::npos)
      << text;
  dir.write("doc.tex", text);
  // nonstopmode lets pdflatex exit with a status instead of waiting for input on an error.
  const consumer::Result r = dir.run("pdflatex -interaction=nonstopmode doc.tex");
  EXPECT_EQ(r.status, 0) << r.output.substr(0, 4000);
  // A zero status alone is not taken as success; the PDF must be there as well.
  EXPECT_TRUE(dir.exists("doc.pdf"));
}

// A circuit without registers: the register section holds no empty list,
// which pdflatex refuses.
TEST(WriterFrames, LatexOfACombinationalCircuitTypesets)
{
  REQUIRE_CONSUMER("pdflatex");
  AutomatonBuilder comb({}, {"a", "b"}, {"o"});
  comb.eq("o", comb.And(comb.v("a"), comb.Not(comb.v("b"))));
  std::ostringstream out;
  comb.build()->LATEX_put(out, 1, "comb");
  const std::string text = out.str();
  // The register section header is followed at once by the next section, with no empty list
  // between them.
  EXPECT_NE(text.find("\\section{Registre(s):}\n\n\\section{"), std::string::npos) << text;
  consumer::Scratch dir;
  dir.write("doc.tex", text);
  const consumer::Result r = dir.run("pdflatex -interaction=nonstopmode doc.tex");
  EXPECT_EQ(r.status, 0) << r.output.substr(0, 4000);
}

// The LaTeX text of the circuit in `path` goes through pdflatex.
void expect_latex_typesets(const std::string& path, const std::string& name)
{
  // ASSERT_TRUE in this helper returns only from the helper, so a refused file fails its circuit
  // and the calling loop goes on.
  auto a = cosim::read_blif(path);
  ASSERT_TRUE(a) << name;
  std::ostringstream out;
  a->LATEX_put(out, 1, name);
  // Each circuit is typeset in a scratch folder of its own.
  consumer::Scratch dir;
  dir.write("doc.tex", out.str());
  const consumer::Result r = dir.run("pdflatex -interaction=nonstopmode doc.tex");
  EXPECT_EQ(r.status, 0) << name << ":\n" << r.output.substr(0, 4000);
}

TEST(WriterFrames, LatexOfTheExamplesTypesets)
{
  REQUIRE_CONSUMER("pdflatex");
  // The three examples are the same ones the co-simulations use.
  for (const char* name : {"counter", "traffic", "toggle"})
    expect_latex_typesets(cosim::example_path(name), name);
}

TEST(WriterFrames, LatexOfThePublicCircuitsTypesets)
{
  REQUIRE_CONSUMER("pdflatex");
  // If there are no public circuits, the loop runs zero times and the test passes with nothing
  // typeset.
  for (const std::string& name : cosim::public_circuits())
    expect_latex_typesets(cosim::public_path(name), name);
}

}  // namespace
