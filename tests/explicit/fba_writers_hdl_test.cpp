// The FBA's VHDL, BLIF and LaTeX texts: their layout on small automata, and
// their real consumers: ghdl runs both VHDL forms (bit and std_logic) against
// the step model, berkeley-abc counts the BLIF's ports and latches and proves
// it equal to a reference netlist from the initial state, yosys reads it, and
// pdflatex typesets the LaTeX document.
#include <gtest/gtest.h>

#include <iostream>
#include <list>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

#include "../consumer_tools.h"
#include "fba_writers_cosim.h"

namespace {

using names = std::list<std::string>;

using Small = fba_small;

// ---- VHDL -------------------------------------------------------------------------------

TEST(FBAWritersHdl, VhdlGrafcetText) {
  // The grafcet form in std_logic: the ieee libraries head the text and the ports take the plain
  // names. On reset, active at '0', Xa loads not x, its value after the initial state's step; on
  // the rising edge go is updated from Xa and x.
  Small s;
  std::ostringstream text;
  s.fba.VHDL_grafcet_put(text, 1, 1);
  EXPECT_EQ(text.str(),
            "-- VHDL generation by chartmill from m grafcet\n"
            "\n"
            "LIBRARY ieee;\n"
            "USE ieee.std_logic_1164.all;\n"
            "USE ieee.std_logic_unsigned.all;\n"
            "\n"
            "entity m is\n"
            "  port(x,  reset, clk: in std_logic;\n"
            "     go: out std_logic);\n"
            "end m;\n"
            "\n"
            "architecture m_a of m is\n"
            "signal Xa, Xanext :std_logic;\n"
            "\n"
            "begin\n"
            "-- state and output computation\n"
            "process (clk,reset)\n"
            "begin\n"
            "  if (reset = '0') then \n"
            "    go <= '0';\n"
            "\n"
            "    Xa <= (not x);\n"
            "  elsif ( clk'event and clk='1') then \n"
            "    go <= (Xa and x);\n"
            "\n"
            "    Xa <= Xanext;\n"
            "  end if;\n"
            "end process;\n"
            "\n"
            "-- future computation\n"
            "  Xanext <= (not x);\n"
            "\n"
            "end m_a;\n"
            "\n");
}

// The other form in bit carries the automaton's prefix on its ports. The input is sampled into
// signal x on the rising edge, and go and Xa change on the falling edge from that sample. Reset
// loads Xa with its initial value '1'.
TEST(FBAWritersHdl, VhdlText) {
  Small s;
  std::ostringstream text;
  s.fba.VHDL_put(text, 0, 1);
  EXPECT_EQ(text.str(),
            "-- VHDL generation from m\n"
            "\n"
            "entity m is\n"
            "  port(m_x,  m_reset, m_clk: in bit;\n"
            "     m_go: out bit);\n"
            "end m;\n"
            "\n"
            "architecture m_a of m is\n"
            "signal x, Xa, xnext, Xanext :bit;\n"
            "\n"
            "begin\n"
            "-- state and output computation\n"
            "process (m_clk,m_reset)\n"
            "begin\n"
            "  if (m_reset = '0') then \n"
            "    m_go <= '0';\n"
            "\n"
            "    Xa <= '1';\n"
            "  elsif ( m_clk'event and m_clk='1') then \n"
            "    x <= m_x;\n"
            "  elsif ( m_clk'event and m_clk='0') then \n"
            "    m_go <= (Xa and x);\n"
            "\n"
            "    Xa <= Xanext;\n"
            "  end if;\n"
            "end process;\n"
            "\n"
            "-- future computation\n"
            "  Xanext <= (not x);\n"
            "\n"
            "end m_a;\n"
            "\n");
}

// Several cubes each stand in parentheses; constants are quoted.
TEST(FBAWritersHdl, VhdlForms) {
  std::set<int> init;
  // Each of the four state codes moves to code 1 under any input, emitting go as x or y and never
  // as 0. Both texts use bit, so neither names a library.
  FBA fba("m", init, {FSM_input(FSM_pure, "x"), FSM_input(FSM_pure, "y")}, names{"go", "never"},
          names{"s", "t"});
  bddpp_manager* m = fba.get_manager();
  const bdd x = m->Bdd_var_by_name("x"), y = m->Bdd_var_by_name("y");
  bdd c[2] = {m->Bdd_or(x, y), m->Bdd_zero()};
  for (int from = 0; from < 4; ++from) fba.add_evolution(FBA_real_transition(&fba, from, 1, c, m->Bdd_one()));
  std::ostringstream bit, grafcet;
  fba.VHDL_put(bit, 0, 1);
  fba.VHDL_grafcet_put(grafcet, 0, 1);
  for (const std::string& text : {bit.str(), grafcet.str()}) {
    EXPECT_NE(text.find("Xsnext <= '1';\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Xtnext <= '0';\n"), std::string::npos) << text;
    EXPECT_NE(text.find("go <= (x) or (y);\n"), std::string::npos) << text;
    EXPECT_NE(text.find("never <= '0';\n\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("LIBRARY"), std::string::npos);
  }
  // The grafcet reset: s is 1 and t is 0 after the initial state's step.
  EXPECT_NE(grafcet.str().find("    Xs <= '1';\n    Xt <= '0';\n"), std::string::npos);
  // The bit form's reset loads the initial values instead, both 0 with an empty initial set.
  EXPECT_NE(bit.str().find("    Xs <= '0';\n    Xt <= '0';\n"), std::string::npos);
}

// Overlapping guards in the initial state: a from 1 goes to 0 under x and
// stays under 1, so it stays (both entries hold where x does). The reset
// value is the successor's, 1, and reads no register: it is loaded while
// the registers hold nothing yet.
TEST(FBAWritersHdl, VhdlGrafcetResetReadsNoRegister) {
  std::set<int> init{0};
  FBA fba("m", init, {FSM_input(FSM_pure, "x"), FSM_input(FSM_pure, "y")}, names{}, names{"a", "b"});
  bddpp_manager* m = fba.get_manager();
  const bdd x = m->Bdd_var_by_name("x"), y = m->Bdd_var_by_name("y");
  fba.add_evolution(FBA_real_transition(&fba, 1, 0, nullptr, x));
  fba.add_evolution(FBA_real_transition(&fba, 1, 1, nullptr, m->Bdd_one()));
  // The entry to code 2 under y is what gives b its reset value y.
  fba.add_evolution(FBA_real_transition(&fba, 1, 2, nullptr, y));
  std::ostringstream text;
  fba.VHDL_grafcet_put(text, 0, 1);
  EXPECT_NE(text.str().find("  if (reset = '0') then \n\n    Xa <= '1';\n    Xb <= (y);\n"),
            std::string::npos)
      << text.str();
}

// Without an output port the clock's line closes the interface list: a
// lone ");" after a ";" is refused by VHDL analysers.
TEST(FBAWritersHdl, VhdlWithoutActionsClosesThePortList) {
  std::set<int> init;
  FBA with_inputs("m", init, {FSM_input(FSM_pure, "x")}, names{}, names{"s"});
  FBA bare("b", init, {}, names{}, names{});
  std::ostringstream g, v, g0, v0;
  with_inputs.VHDL_grafcet_put(g, 0, 0);
  with_inputs.VHDL_put(v, 1, 0);
  bare.VHDL_grafcet_put(g0, 1, 0);
  bare.VHDL_put(v0, 0, 0);
  // The grafcet form in bit and the other form in std_logic, each with one input: the clock's line
  // ends the port list.
  EXPECT_NE(g.str().find("  port(x,  reset, clk: in bit);\nend m;\n"), std::string::npos) << g.str();
  EXPECT_NE(v.str().find("  port(m_x,  m_reset, m_clk: in std_logic);\nend m;\n"),
            std::string::npos)
      << v.str();
  // g0 is the grafcet form in std_logic with no inputs at all.
  EXPECT_NE(g0.str().find("  port( reset, clk: in std_logic);\nend b;\n"), std::string::npos);
  EXPECT_NE(v0.str().find("  port( b_reset, b_clk: in bit);\nend b;\n"), std::string::npos);
  // Inputs without state variables still get their signals.
  std::ostringstream only_inputs;
  FBA inputs_only("i", init, {FSM_input(FSM_pure, "x")}, names{}, names{});
  inputs_only.VHDL_put(only_inputs, 0, 0);
  // The bit form declares a signal and its next twin for the input even with no registers.
  EXPECT_NE(only_inputs.str().find("signal x, xnext :bit;\n"), std::string::npos);

  // Each file is only analysed. g0, the grafcet form in std_logic, uses ieee.std_logic_unsigned
  // and so needs -fsynopsys.
  REQUIRE_CONSUMER("ghdl");
  consumer::Scratch dir;
  dir.write("g.vhd", g.str());
  dir.write("v.vhd", v.str());
  dir.write("g0.vhd", g0.str());
  dir.write("v0.vhd", v0.str());
  const consumer::Result r =
      dir.run("ghdl -a g.vhd && ghdl -a v.vhd && ghdl -a -fsynopsys g0.vhd && ghdl -a v0.vhd");
  EXPECT_EQ(r.status, 0) << r.output;
}

// A quoted VHDL string of the bits: {1,0,1} gives "101" with its quotes.
std::string vhdl_word(const std::vector<int>& v) { return "\"" + fbacosim::bits(v) + "\""; }

// The ports of a design, in the order of its port list.
struct vhdl_ports {
  std::vector<std::string> inputs;
  std::string reset, clk;
  std::vector<std::string> actions;
};

// The ports when no name clashes: the grafcet form's are the plain names,
// the other form's carry the automaton's name.
vhdl_ports plain_ports(const FBA& fba, bool grafcet) {
  // For automaton m with input x, the other form's ports are m_x, m_reset and m_clk, and the
  // grafcet form's are x, reset and clk.
  const std::string prefix = grafcet ? "" : fba.get_name() + "_";
  vhdl_ports p;
  for (int j = 0; j < fba.get_inputs_number(); ++j) p.inputs.push_back(prefix + fba.get_input(j));
  p.reset = prefix + "reset";
  p.clk = prefix + "clk";
  for (int a = 0; a < fba.get_actions_number(); ++a) p.actions.push_back(prefix + fba.get_action(a));
  return p;
}

// A testbench holding the input vectors and the expected outputs as
// constants; a step that differs stops the simulation. Its own signals are
// numbered, so that no input name (clk, reset...) clashes with them.
std::string vhdl_testbench(const FBA& fba, const vhdl_ports& ports, bool grafcet, bool std_logic,
                           const std::vector<int>& reset_inputs,
                           const std::vector<std::vector<int>>& inputs,
                           const std::vector<std::string>& expected) {
  const std::string& name = fba.get_name();
  const int k = fba.get_inputs_number(), m = fba.get_actions_number();
  const std::string T = std_logic ? "std_logic" : "bit";
  const std::string W = std_logic ? "std_logic_vector" : "bit_vector";
  std::ostringstream tb;
  // std_logic needs ieee.std_logic_1164, while bit is predefined.
  if (std_logic) tb << "library ieee;\nuse ieee.std_logic_1164.all;\n";
  tb << "entity tb is\nend tb;\n\narchitecture t of tb is\n"
     << "  type ins is array (natural range <>) of " << W << "(0 to " << k - 1 << ");\n"
     << "  type outs is array (natural range <>) of " << W << "(0 to " << m - 1 << ");\n"
     << "  constant V : ins := (";
  for (std::size_t t = 0; t < inputs.size(); ++t) tb << (t ? ", " : "") << vhdl_word(inputs[t]);
  tb << ");\n  constant E : outs := (";
  for (std::size_t t = 0; t < expected.size(); ++t) tb << (t ? ", " : "") << "\"" << expected[t] << "\"";
  tb << ");\n  constant U : " << W << "(0 to " << k - 1 << ") := " << vhdl_word(reset_inputs)
     << ";\n";
  // Reset rests at '1', since the designs reset while it is '0'.
  tb << "  signal t_reset : " << T << " := '1';\n  signal t_clk : " << T << " := '0';\n";
  for (int j = 0; j < k; ++j) tb << "  signal t_i" << j << " : " << T << " := '0';\n";
  for (int a = 0; a < m; ++a) tb << "  signal t_o" << a << " : " << T << ";\n";
  tb << "begin\n  dut: entity work." << name << " port map (";
  for (int j = 0; j < k; ++j) tb << ports.inputs[j] << " => t_i" << j << ", ";
  tb << ports.reset << " => t_reset, " << ports.clk << " => t_clk";
  for (int a = 0; a < m; ++a) tb << ", " << ports.actions[a] << " => t_o" << a;
  tb << ");\n  process\n  begin\n";
  // The reset inputs U are applied before the low reset pulse, because the grafcet form loads
  // values that depend on the inputs.
  for (int j = 0; j < k; ++j) tb << "    t_i" << j << " <= U(" << j << ");\n";
  tb << "    wait for 5 ns;\n    t_reset <= '0';\n    wait for 5 ns;\n"
     << "    t_reset <= '1';\n    wait for 5 ns;\n"
     << "    for s in V'range loop\n";
  for (int j = 0; j < k; ++j) tb << "      t_i" << j << " <= V(s)(" << j << ");\n";
  // Each step sets its inputs, then raises the clock.
  tb << "      wait for 5 ns;\n      t_clk <= '1';\n      wait for 5 ns;\n";
  // The other form samples on the rising edge and updates outputs on the falling edge, so its
  // clock falls before the check. The grafcet form updates on the rising edge, so it is checked
  // there and its clock is lowered afterwards.
  if (!grafcet) tb << "      t_clk <= '0';\n      wait for 5 ns;\n";
  // severity failure stops the simulation with a nonzero status, reporting the step and the
  // action.
  for (int a = 0; a < m; ++a)
    tb << "      assert t_o" << a << " = E(s)(" << a << ") report \"step \" & "
       << "integer'image(s) & \" " << fba.get_action(a) << "\" severity failure;\n";
  if (grafcet) tb << "      t_clk <= '0';\n      wait for 5 ns;\n";
  // The report is reached only if no assertion stopped the run, and the closing wait ends the
  // process so the simulation finishes.
  tb << "    end loop;\n    report \"all steps agree\";\n    wait;\n  end process;\nend t;\n";
  return tb.str();
}

// The grafcet reset loads, per state variable, its value in the initial
// state's successor under the inputs held during reset: the testbench holds
// the first vector whose reset values the inputs fix alone (all of them,
// since no reset value reads the registers).
std::vector<int> grafcet_reset_inputs(const FBA& fba) {
  // Tries the input codes from 0 to 2^k-1 in turn; for each, the model's step from the initial
  // state gives the successor. Each state variable's reset value, built from its forcing tables
  // reduced by the initial state, is evaluated with only the inputs set. The first code where all
  // reset values match the successor is returned, and if none does the result is empty.
  bddpp_manager* m = fba.get_manager();
  const int n = fba.get_state_variables_number(), k = fba.get_inputs_number();
  for (unsigned code = 0; code < (1u << k); ++code) {
    const std::vector<int> u = fba_bits(code, k);
    const fba_step_result r = reference_step(fba, fba_initial_state(fba), u);
    // Every variable starts at 2, and only the inputs are set, at index 2n+j after the present and
    // next variables, so the registers are left unset.
    std::vector<int> values(static_cast<std::size_t>(m->variables_number), 2);
    for (int j = 0; j < k; ++j) values[2 * n + j] = u[j];
    bool fixed = true;
    for (int i = 0; i < n && fixed; ++i) {
      const bdd reset_value = m->Bdd_simplify3(m->Bdd_reduce(fba.get_forcage_1(i), fba.get_initial()),
                                               m->Bdd_reduce(fba.get_forcage_0(i), fba.get_initial()));
      fixed = m->Bdd_eval_for_literal(reset_value, values.data()) == r.next[i];
    }
    if (fixed) return u;
  }
  return {};
}

void check_vhdl(const fbacosim::Run& r, bool grafcet, bool std_logic, const vhdl_ports& ports) {
  const FBA& fba = *r.g.fba;
  SCOPED_TRACE(fba.get_name() + (grafcet ? " grafcet" : "") + (std_logic ? " std_logic" : " bit"));
  // The other form resets with all inputs at 0 into the run's start state, so the run's expected
  // lines serve as they are.
  std::vector<int> reset_inputs(static_cast<std::size_t>(fba.get_inputs_number()), 0);
  std::vector<std::string> expected = r.expected;
  if (grafcet) {
    // The grafcet reset leaves the registers at the successor under the reset inputs, so the
    // expected lines are recomputed from that state under the same vectors.
    reset_inputs = grafcet_reset_inputs(fba);
    ASSERT_FALSE(reset_inputs.empty()) << "no reset inputs fix the registers";
    const std::vector<int> start = reference_step(fba, r.start, reset_inputs).next;
    expected = fbacosim::expected_lines(fba, start, r.inputs);
  }
  std::ostringstream text;
  if (grafcet)
    fba.VHDL_grafcet_put(text, std_logic, 1);
  else
    fba.VHDL_put(text, std_logic, 1);
  consumer::Scratch dir;
  dir.write("gen.vhd", text.str());
  dir.write("tb.vhd",
            vhdl_testbench(fba, ports, grafcet, std_logic, reset_inputs, r.inputs, expected));
  // ieee.std_logic_unsigned, which the grafcet form uses with std_logic, is
  // a Synopsys library.
  const std::string opt = grafcet && std_logic ? " -fsynopsys" : "";
  const consumer::Result run = dir.run("ghdl -a" + opt + " gen.vhd tb.vhd && ghdl -e" + opt +
                                       " tb && ghdl -r" + opt + " tb");
  // Both a zero status and the final report are required.
  EXPECT_EQ(run.status, 0) << run.output << text.str();
  EXPECT_NE(run.output.find("all steps agree"), std::string::npos) << run.output;
}

void check_vhdl(const fbacosim::Run& r, bool grafcet, bool std_logic) {
  check_vhdl(r, grafcet, std_logic, plain_ports(*r.g.fba, grafcet));
}

TEST(FBAWritersHdl, VhdlDesignsStepLikeTheModel) {
  REQUIRE_CONSUMER("ghdl");
  // Each seeded case is run as four designs: both forms, each in bit and in std_logic.
  for (const auto& c : fbacosim::cases()) {
    const fbacosim::Run r = fbacosim::make_run(c.first, c.second);
    for (bool grafcet : {false, true})
      for (bool std_logic : {false, true}) check_vhdl(r, grafcet, std_logic);
  }
}

// An input's twin "Xnext" that is already a name of the text takes a free
// name: with inputs go and gonext, go's twin would declare gonext twice
// (VHDL reads GONEXT_1 as gonext_1 too).
TEST(FBAWritersHdl, VhdlInputTwinsDoNotClash) {
  fbacosim::Run r;
  std::set<int> init;
  r.g.fba = std::make_unique<FBA>(
      "m", init,
      std::list<FSM_input>{FSM_input(FSM_pure, "go"), FSM_input(FSM_pure, "gonext"),
                           FSM_input(FSM_pure, "GONEXT_1")},
      names{"ring"}, names{"s"});
  FBA& fba = *r.g.fba;
  bddpp_manager* m = fba.get_manager();
  const bdd go = m->Bdd_var_by_name("go"), gonext = m->Bdd_var_by_name("gonext"),
            third = m->Bdd_var_by_name("GONEXT_1");
  bdd ring[1] = {m->Bdd_and(gonext, third)};
  fba.add_evolution(FBA_real_transition(&fba, 0, 1, ring, go));
  fba.add_evolution(FBA_real_transition(&fba, 0, 0, nullptr, m->Bdd_not(go)));
  fba.add_evolution(FBA_real_transition(&fba, 1, 0, ring, gonext));
  fba.add_evolution(FBA_real_transition(&fba, 1, 1, nullptr, m->Bdd_not(gonext)));
  std::ostringstream text;
  fba.VHDL_put(text, 0, 1);
  // go's twin gonext is taken by an input, and gonext_1 is taken by GONEXT_1 without case, so go's
  // twin becomes gonext_2. gonext and GONEXT_1 keep gonextnext and GONEXT_1next.
  EXPECT_NE(text.str().find("signal go, gonext, GONEXT_1, Xs, gonext_2, gonextnext, "
                            "GONEXT_1next, Xsnext :bit;\n"),
            std::string::npos)
      << text.str();

  REQUIRE_CONSUMER("ghdl");
  // 30 steps of three inputs from seed 5. Only the other form, which holds the twins, is run, in
  // bit and in std_logic.
  r.inputs = fbacosim::random_inputs(5, 3, 30);
  r.start = fba_initial_state(fba);
  r.expected = fbacosim::expected_lines(fba, r.start, r.inputs);
  for (bool std_logic : {false, true}) check_vhdl(r, false, std_logic);
}

// Every other name the writers make takes a free name too, without case:
// inputs clk and reset would give a second clock or reset port, an input
// names_go would be both a signal and the port of input go, and an input
// names_A would be named like the architecture.
TEST(FBAWritersHdl, VhdlMadeNamesDoNotClash) {
  struct Case {
    std::vector<std::string> inputs;
    vhdl_ports prefixed, grafcet;
    std::string architecture;
  };
  // In the first case the inputs clk and reset take the grafcet ports' names, which become clk_1
  // and reset_1. In the prefixed form, input go's port names_go meets input names_go's signal and
  // becomes names_go_1. In the second case names_clk and names_clk_1 are taken by CLK's and
  // Clk_1's ports, so the clock becomes names_clk_2. Input names_A holds names_a without case, so
  // the architecture becomes names_a_1.
  const Case cases[] = {
      {{"clk", "reset", "go", "names_go"},
       {{"names_clk", "names_reset", "names_go_1", "names_names_go"}, "names_reset_1",
        "names_clk_1", {"names_ring"}},
       {{"clk", "reset", "go", "names_go"}, "reset_1", "clk_1", {"ring"}},
       "names_a"},
      {{"CLK", "Reset", "names_reset", "Clk_1", "names_A"},
       {{"names_CLK", "names_Reset_1", "names_names_reset", "names_Clk_1", "names_names_A"},
        "names_reset_2", "names_clk_2", {"names_ring"}},
       {{"CLK", "Reset", "names_reset", "Clk_1", "names_A"}, "reset_1", "clk_2", {"ring"}},
       "names_a_1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inputs[0]);
    fbacosim::Run r;
    std::set<int> init;
    std::list<FSM_input> inputs;
    for (const std::string& i : c.inputs) inputs.push_back(FSM_input(FSM_pure, i));
    r.g.fba = std::make_unique<FBA>("names", init, inputs, names{"ring"}, names{"s"});
    FBA& fba = *r.g.fba;
    bddpp_manager* m = fba.get_manager();
    std::vector<bdd> x;
    for (const std::string& i : c.inputs) x.push_back(m->Bdd_var_by_name(i));
    // Code 0 goes to 1 under the first two inputs together and comes back under the third or
    // fourth. Each entry emits ring from another input, so every input is read.
    const bdd up = m->Bdd_and(x[0], x[1]), down = m->Bdd_or(x[2], x[3]);
    bdd ring[4][1] = {{x[2]}, {x[3]}, {x[0]}, {m->Bdd_not(x[1])}};
    // A fifth input joins ring on the entry that keeps code 1.
    if (x.size() > 4) ring[3][0] = m->Bdd_or(ring[3][0], x[4]);
    fba.add_evolution(FBA_real_transition(&fba, 0, 1, ring[0], up));
    fba.add_evolution(FBA_real_transition(&fba, 0, 0, ring[1], m->Bdd_not(up)));
    fba.add_evolution(FBA_real_transition(&fba, 1, 0, ring[2], down));
    fba.add_evolution(FBA_real_transition(&fba, 1, 1, ring[3], m->Bdd_not(down)));
    std::ostringstream prefixed, grafcet;
    fba.VHDL_put(prefixed, 0, 1);
    fba.VHDL_grafcet_put(grafcet, 0, 1);
    // Both forms must take the same architecture name.
    for (const std::string& text : {prefixed.str(), grafcet.str()}) {
      EXPECT_NE(text.find("architecture " + c.architecture + " of names is\n"), std::string::npos)
          << text;
      EXPECT_NE(text.find("end " + c.architecture + ";\n"), std::string::npos) << text;
    }

    REQUIRE_CONSUMER("ghdl");
    r.inputs = fbacosim::random_inputs(9, fba.get_inputs_number(), 40);
    r.start = fba_initial_state(fba);
    r.expected = fbacosim::expected_lines(fba, r.start, r.inputs);
    for (bool std_logic : {false, true}) {
      // Each form is run with its own expected ports, in bit and in std_logic.
      check_vhdl(r, false, std_logic, c.prefixed);
      check_vhdl(r, true, std_logic, c.grafcet);
    }
  }
}

// ---- BLIF ------------------------------------------------------------------------------

// The end note goes to the standard error stream: a caller writing the
// model on the standard output stream gets nothing after ".end".
TEST(FBAWritersHdl, BlifTextAndItsEndNote) {
  Small s;
  std::ostringstream out, err;
  // cout and cerr are pointed at the string buffers and restored before any check, so neither
  // stream is left on a buffer destroyed at the end of the test.
  std::streambuf* old_out = std::cout.rdbuf(out.rdbuf());
  std::streambuf* old_err = std::cerr.rdbuf(err.rdbuf());
  s.fba.BLIF_put(std::cout, 1);
  std::cout.rdbuf(old_out);
  std::cerr.rdbuf(old_err);
  EXPECT_EQ(out.str(),
            ".model m\n"
            ".inputs x\n"
            ".outputs go\n"
            ".latch Xanext Xa 1\n"
            "\n"
            ".names  x Xanext\n"
            "0 1\n"
            "\n"
            ".names  Xa x go\n"
            "11 1\n"
            "\n"
            ".end\n"
            "\n");
  EXPECT_EQ(err.str(), "BLIF_PUT terminated ...\n");

  REQUIRE_CONSUMER("yosys");
  consumer::Scratch dir;
  dir.write("m.blif", out.str());
  // yosys must read the model and take it as the top module without error.
  const consumer::Result y = dir.run("yosys -q -p 'read_blif m.blif; hierarchy -auto-top'");
  EXPECT_EQ(y.status, 0) << y.output;
}

TEST(FBAWritersHdl, BlifAndFbaTextsOfAFreshAutomaton) {
  std::set<int> init{0};
  FBA fba("m", init, {}, names{"ring"}, names{"s"});
  std::ostringstream blif, text, err;
  // The end note is caught in err so it stays out of the test's output.
  std::streambuf* old_err = std::cerr.rdbuf(err.rdbuf());
  fba.BLIF_put(blif, 0);
  std::cerr.rdbuf(old_err);
  fba.FBA_put(text, 0);
  // With no transition, s's next value and ring are written as tables with no input columns.
  EXPECT_EQ(blif.str(),
            ".model m\n\n.outputs ring\n.latch Xsnext Xs 1\n\n"
            ".names  Xsnext\n0\n\n.names  ring\n0\n\n.end\n\n");
  EXPECT_EQ(text.str(),
            ".model m\n\n.outputs ring\n.latch Xsnext Xs 1\n\n"
            ".begin_falling\n.names  Xsnext\n0\n.end_falling\n\n"
            ".begin_rising\n.names  Xsnext\n0\n.end_rising\n\n"
            ".names  ring\n0\n\n.end\n\n");
  // Without actions or state variables, the falling and rising sections are still written, empty.
  FBA none("n", init, {FSM_input(FSM_pure, "x")}, names{}, names{});
  std::ostringstream empty;
  none.FBA_put(empty, 0);
  EXPECT_EQ(empty.str(),
            ".model n\n.inputs x\n\n.begin_falling\n.end_falling\n\n.begin_rising\n.end_rising\n\n"
            "\n.end\n\n");
}

TEST(FBAWritersHdl, FbaTextKeepsBothForcingTables) {
  Small s;
  std::ostringstream text;
  s.fba.FBA_put(text, 1);
  // Both forcing tables of Xa are kept, one between the falling markers and one between the rising
  // markers, and go follows them once.
  EXPECT_EQ(text.str(),
            ".model m\n.inputs x\n.outputs go\n.latch Xanext Xa 1\n\n"
            ".begin_falling\n.names  Xa x Xanext\n11 1\n.end_falling\n\n"
            ".begin_rising\n.names  Xa x Xanext\n10 1\n.end_rising\n\n"
            ".names  Xa x go\n11 1\n\n.end\n\n");
}

// A reference netlist written from the tables minterm by minterm: the
// forcing-to-1 entry drives each latch, and the emissions the outputs.
std::string minterm_table(bddpp_manager* m, const bdd& f, const std::string& out) {
  // Lists the variables f depends on, in index order, and enumerates all 2^c assignments of them,
  // bit c of code going to column c. Each assignment where f is 1 becomes a row: for f = Xa and x
  // over columns Xa, x, only code 3 gives "11 1". A constant 1 has no column and gives the row
  // "1", and a constant 0 gives no row.
  std::vector<int> present(static_cast<std::size_t>(m->variables_number));
  m->Present_variables(f, present.data());
  std::vector<long> columns;
  for (std::size_t p = 0; p < present.size(); ++p)
    if (present[p]) columns.push_back(static_cast<long>(p));
  std::ostringstream t;
  t << ".names";
  for (long p : columns) t << " " << m->Name_var_by_index(p);
  t << " " << out << "\n";
  // Variables outside the columns stay at 2.
  std::vector<int> values(present.size(), 2);
  for (unsigned code = 0; code < (1u << columns.size()); ++code) {
    std::string row;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      values[columns[c]] = (code >> c) & 1u;
      row += values[columns[c]] ? '1' : '0';
    }
    if (m->Bdd_eval_for_literal(f, values.data()) == 1) t << row << (row.empty() ? "1\n" : " 1\n");
  }
  return t.str();
}

std::string reference_blif(const FBA& fba) {
  bddpp_manager* m = fba.get_manager();
  const int n = fba.get_state_variables_number();
  std::ostringstream r;
  r << ".model " << fba.get_name() << "\n.inputs";
  for (int j = 0; j < fba.get_inputs_number(); ++j) r << " " << fba.get_input(j);
  r << "\n.outputs";
  for (int a = 0; a < fba.get_actions_number(); ++a) r << " " << fba.get_action(a);
  r << "\n";
  // Variable i is state variable i's present value and n+i its next value, so each latch runs from
  // the next name to the present one, with variable i's initial value.
  for (int i = 0; i < n; ++i)
    r << ".latch " << m->Name_var_by_index(n + i) << " " << m->Name_var_by_index(i) << " "
      << fba.variable_initialy_true(i) << "\n";
  for (int i = 0; i < n; ++i)
    r << minterm_table(m, fba.get_forcage_1(i), m->Name_var_by_index(n + i));
  for (int a = 0; a < fba.get_actions_number(); ++a)
    r << minterm_table(m, fba.get_emission(a), fba.get_action(a));
  r << ".end\n";
  return r.str();
}

TEST(FBAWritersHdl, BlifIsEquivalentToTheTablesFromTheInitialState) {
  REQUIRE_CONSUMER("berkeley-abc");
  REQUIRE_CONSUMER("yosys");
  for (const auto& c : fbacosim::cases()) {
    generated_fba g = random_complete_fba(c.first, c.second);
    const FBA& fba = *g.fba;
    SCOPED_TRACE(fba.get_name());
    std::ostringstream text, err;
    std::streambuf* old_err = std::cerr.rdbuf(err.rdbuf());
    fba.BLIF_put(text, 1);
    std::cerr.rdbuf(old_err);
    consumer::Scratch dir;
    dir.write("gen.blif", text.str());
    dir.write("ref.blif", reference_blif(fba));

    // print_stats gives the inputs, outputs and latches as "i/o = a/b" and "lat = c", which must
    // match the automaton's counts.
    const consumer::Result stats = dir.run("berkeley-abc -c 'read_blif gen.blif; print_stats'");
    ASSERT_EQ(stats.status, 0) << stats.output;
    std::smatch io;
    ASSERT_TRUE(std::regex_search(stats.output, io,
                                  std::regex("i/o\\s*=\\s*(\\d+)\\s*/\\s*(\\d+)\\s+lat\\s*=\\s*(\\d+)")))
        << stats.output;
    EXPECT_EQ(std::stoi(io[1]), fba.get_inputs_number()) << stats.output;
    EXPECT_EQ(std::stoi(io[2]), fba.get_actions_number()) << stats.output;
    EXPECT_EQ(std::stoi(io[3]), fba.get_state_variables_number()) << stats.output;

    // dsec checks that the two netlists are sequentially equivalent from their latches' initial
    // values.
    const consumer::Result sec = dir.run("berkeley-abc -c 'dsec ref.blif gen.blif'");
    EXPECT_EQ(sec.status, 0) << sec.output;
    EXPECT_NE(sec.output.find("Networks are equivalent"), std::string::npos)
        << sec.output << text.str() << reference_blif(fba);

    const consumer::Result y = dir.run("yosys -q -p 'read_blif gen.blif; hierarchy -auto-top'");
    EXPECT_EQ(y.status, 0) << y.output;
  }
}

// ---- LaTeX -----------------------------------------------------------------------------

// Every name goes through the filter, in math mode too: a raw a_b_c stops
// pdflatex ("Double subscript") and my_var prints as a subscript.
TEST(FBAWritersHdl, LatexFiltersEveryNameAndTypesets) {
  std::set<int> init{1};
  FBA fba("my_fba", init,
          {FSM_input(FSM_pure, "in_x"), FSM_input(FSM_bool, "b"), FSM_input(FSM_integer, "k"),
           FSM_input(FSM_undefined, "u")},
          names{"go_now", "never"}, names{"a_b_c", "my_var"});
  bddpp_manager* m = fba.get_manager();
  const bdd x = m->Bdd_var_by_name("in_x");
  // go_now's emission reads the next value of a_b_c, so a next variable's name must be filtered
  // too.
  bdd c[2] = {m->Bdd_not(m->Bdd_var_by_name("Xa_b_cnext")), m->Bdd_zero()};
  fba.add_evolution(FBA_real_transition(&fba, 2, 1, c, x));
  std::ostringstream text;
  fba.LATEX_put(text, 1);
  const std::string t = text.str();
  for (const char* line :
       {"{\\huge Automate: my\\_fba}\n", "\\item $in\\_x$: -\n", "\\item $b$: bool\n",
        "\\item $k$: integer\n", "\\item $u$: ???\n", "\\item $go\\_now$: bool\n",
        "\\item  $Xa\\_b\\_c$: valeur initiale :$0$, nouvelle valeur sur front: $Xa\\_b\\_c^+$\n",
        "\\item  $Xmy\\_var$: valeur initiale :$1$, nouvelle valeur sur front: $Xmy\\_var^+$\n",
        "\\item $Xa\\_b\\_c_1^+ = \\overline{Xa\\_b\\_c}.Xmy\\_var.in\\_x$\n",
        "\\item $Xmy\\_var_0^+ = \\overline{Xa\\_b\\_c}.Xmy\\_var.in\\_x$\n",
        "\\item  $Xa\\_b\\_cnext= Xa\\_b\\_c^+$\n", "\\item $never= 0$\n",
        "\\item $go\\_now= \\overline{Xa\\_b\\_c}.Xmy\\_var.\\overline{Xa\\_b\\_cnext}.in\\_x$\n"})
    EXPECT_NE(t.find(line), std::string::npos) << line << "\n" << t;
  // The first 40 characters are the class line and the start of the next one.
  EXPECT_EQ(t.substr(0, 40), "\\documentclass[11pt,a4paper]{article}\n\\u");
  EXPECT_NE(t.find("{\\bf \\noindent Universit\\'e de Marbrevale}\\\n\\vspace{1cm}\n"),
            std::string::npos);

  REQUIRE_CONSUMER("pdflatex");
  consumer::Scratch dir;
  dir.write("doc.tex", t);
  // nonstopmode keeps pdflatex from waiting for input and -halt-on-error stops it at the first
  // error, so the status shows whether the document typesets.
  const consumer::Result r = dir.run("pdflatex -interaction=nonstopmode -halt-on-error doc.tex");
  EXPECT_EQ(r.status, 0) << r.output.substr(0, 6000) << t;
  EXPECT_TRUE(dir.exists("doc.pdf"));
}

TEST(FBAWritersHdl, LatexWithoutStateVariables) {
  std::set<int> init;
  FBA fba("m", init, {}, names{"go"}, names{});
  std::ostringstream text;
  fba.LATEX_put(text, 0);
  const std::string t = text.str();
  // Without inputs or state variables, the input, flip-flop and paragraph parts are left out, and
  // the text goes from the outputs straight to the equations and the end.
  EXPECT_EQ(t.find("Bascule"), std::string::npos);
  EXPECT_EQ(t.find("paragraph"), std::string::npos);
  EXPECT_EQ(t.find("Entr\\'ee"), std::string::npos);
  EXPECT_NE(t.find("\\end{center}\n\\section{Sortie(s):} \n\\begin{itemize}\n\\item $go$: bool\n"
                   "\\end{itemize}\n\n\\section{\\'Equation de(s) variables locale(s) et des "
                   "sortie(s):}\n\\begin{itemize}\n\\item $go= 0$\n\\end{itemize}\n"
                   "\\end{document}\n\n"),
            std::string::npos)
      << t;
}

}  // namespace
