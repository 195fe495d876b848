// The VHDL (both processes), BLIF, SystemC and LaTeX texts of random forests
// before their real consumers: ghdl simulates a testbench, berkeley-abc
// proves the BLIF equivalent to a reference built from the two-level rows,
// g++ compiles and links SystemC, pdflatex typesets LaTeX.
#include "../consumer_tools.h"
#include "writers_cosim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using cosim::RandomForest;

namespace {

const unsigned seeds[] = {4, 5, 6};

std::string joined(const std::vector<std::string>& names, const std::string& sep) {
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : sep) + n;
  return s;
}

// A design entity whose body is the forest's VHDL text, and a testbench that
// resets it, then per step sets the inputs, gives a rising and a falling
// clock edge and writes the outputs.
std::string vhdl_design(RandomForest& f, const std::string& body,
                        const std::vector<std::string>& ports) {
  std::ostringstream v;
  v << "entity dut is\n  port (reset, clk : in bit;\n    " << joined(f.inputs, ", ")
    << " : in bit;\n    " << joined(ports, ", ") << " : out bit);\nend dut;\n\n"
    << "architecture a of dut is\n  signal n : bit_vector(0 to "
    << f.m().Bdd_total_size() - 1 << ");\n";
  std::vector<std::string> signals(f.registers);
  for (const std::vector<std::string>* group : {&f.locals, &f.nexts})
    for (const std::string& n : *group)
      if (std::find(ports.begin(), ports.end(), n) == ports.end()) signals.push_back(n);
  v << "  signal " << joined(signals, ", ") << " : bit;\nbegin\n" << body << "end a;\n\n";

  v << "use std.textio.all;\nentity tb is\nend tb;\n\narchitecture t of tb is\n"
    << "  signal reset, clk : bit := '0';\n  signal " << joined(f.inputs, ", ") << ", "
    << joined(ports, ", ") << " : bit;\n"
    << "  type vectors is array (natural range <>) of bit_vector(0 to "
    << f.inputs.size() - 1 << ");\n  constant V : vectors := (";
  for (std::size_t t = 0; t < f.steps.size(); ++t) {
    v << (t ? ", " : "") << t << " => \"";
    for (int x : f.steps[t]) v << x;
    v << "\"";
  }
  v << ");\nbegin\n  d : entity work.dut port map (reset => reset, clk => clk";
  for (const std::vector<std::string>* group :
       std::initializer_list<const std::vector<std::string>*>{&f.inputs, &ports})
    for (const std::string& n : *group) v << ", " << n << " => " << n;
  v << ");\n  process\n    variable l : line;\n  begin\n"
    << "    wait for 1 ns; reset <= '1'; wait for 1 ns;\n"
    << "    for t in V'range loop\n";
  for (std::size_t k = 0; k < f.inputs.size(); ++k)
    v << "      " << f.inputs[k] << " <= V(t)(" << k << ");\n";
  v << "      wait for 1 ns; clk <= '1'; wait for 1 ns; clk <= '0'; wait for 1 ns;\n";
  for (const std::string& o : ports) v << "      write(l, " << o << ");\n";
  v << "      writeline(output, l);\n    end loop;\n    wait;\n  end process;\nend t;\n";
  return v.str();
}

// `early_registers`: the registers take their next state at the rising edge,
// from the values before the step's inputs arrive; at the first edge those
// are the reset values, which acts as one more step of zero inputs first.
void run_vhdl(RandomForest& f, const std::string& body, const std::vector<std::string>& ports,
              bool early_registers) {
  const std::string design = vhdl_design(f, body, ports);
  consumer::Scratch dir;
  dir.write("t.vhd", design);
  const consumer::Result r = dir.run("ghdl -a t.vhd && ghdl -e tb && ghdl -r tb");
  ASSERT_EQ(r.status, 0) << r.output << design;
  if (early_registers) f.steps.insert(f.steps.begin(), std::vector<int>(f.inputs.size(), 0));
  std::vector<std::string> expected = f.expected(ports);
  if (early_registers) expected.erase(expected.begin());
  EXPECT_EQ(cosim::lines_of(r.output), expected) << design;
}

// The ports (the outputs and x_1, which other equations read) and the lists
// a VHDL process takes; `next(k)` is what register k takes at its update.
struct VhdlLists {
  std::vector<std::string> ports;
  std::list<std::string> inputs, outputs, reset, update;
};

template <class Next>
VhdlLists vhdl_lists(const RandomForest& f, Next next) {
  VhdlLists l;
  l.ports = f.outputs;
  l.ports.push_back("x_1");
  l.inputs.assign(f.inputs.begin(), f.inputs.end());
  l.outputs.assign(l.ports.begin(), l.ports.end());
  for (std::size_t k = 0; k < f.registers.size(); ++k) {
    l.reset.push_back(f.registers[k] + " <= '0'");
    l.update.push_back(f.registers[k] + " <= " + next(k));
  }
  return l;
}

}  // namespace

// Outputs read locals, next states read registers, and one output (x_1)
// is read by other equations: their node elements are driven by the lines
// after "-- actualisation".
TEST(WritersHdlCosim, VhdlProcessMatchesTheForest) {
  REQUIRE_CONSUMER("ghdl");
  for (unsigned seed : seeds) {
    RandomForest f(seed, 4, 2, 8, 3);
    const VhdlLists l = vhdl_lists(f, [&](std::size_t k) { return f.nexts[k]; });
    std::ostringstream text;
    f.w.Put_vhdl(text, "n", l.inputs, l.outputs, l.reset, l.update);
    run_vhdl(f, text.str(), l.ports, false);
  }
}

// The vexa form latches registers at the rising edge from the elements of
// their next-state variables and assigns the outputs outside the process.
TEST(WritersHdlCosim, VhdlVexaMatchesTheForest) {
  REQUIRE_CONSUMER("ghdl");
  for (unsigned seed : seeds) {
    RandomForest f(seed + 10, 4, 2, 8, 3);
    const VhdlLists l = vhdl_lists(f, [&](std::size_t k) {
      return "n(" + std::to_string(f.var(f.nexts[k]).node()->global_id) + ")";
    });
    std::ostringstream text;
    f.w.Put_vhdl_vexa(text, "n", l.inputs, l.outputs, l.reset, l.update);
    run_vhdl(f, text.str(), l.ports, true);
  }
}

TEST(WritersHdlCosim, BlifIsEquivalentToTheTwoLevelRows) {
  REQUIRE_CONSUMER("berkeley-abc");
  for (unsigned seed : seeds) {
    // Registers are left out: every variable without equation is an input.
    RandomForest f(seed + 20, 5, 0, 10, 4);
    const std::string head = ".model m\n.inputs " + joined(f.inputs, " ") + "\n.outputs " +
                             joined(f.defined(), " ") + "\n";
    std::ostringstream text, reference;
    f.w.Put_blif(text, "n");
    for (long p : f.w.earliest_sort())
      f.m().BLIF_print(reference, f.w.Exp_table()[p]->variable, f.w.Exp_table()[p]->expression,
                       1);
    consumer::Scratch dir;
    dir.write("dut.blif", head + text.str() + ".end\n");
    dir.write("ref.blif", head + reference.str() + ".end\n");
    const consumer::Result r = dir.run("berkeley-abc -c \"cec ref.blif dut.blif\"");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Networks are equivalent"), std::string::npos)
        << r.output << head << text.str();
  }
}

// The masked text with every entry 1 is the plain one; a mask that stops
// before the last output's position leaves that output out.
TEST(WritersHdlCosim, MaskedBlifLeavesOutTheMaskedEquations) {
  RandomForest f(30, 4, 0, 5, 2);
  std::ostringstream plain, all, masked;
  f.w.Put_blif(plain, "n");
  std::vector<int> mask(static_cast<std::size_t>(f.m().variables_number), 1);
  f.w.Put_blif(all, "n", mask);
  EXPECT_EQ(all.str(), plain.str());
  mask.pop_back();
  f.w.Put_blif(masked, "n", mask);
  EXPECT_EQ(masked.str().find(" " + f.outputs.back() + "\n"), std::string::npos);
  EXPECT_NE(masked.str().find(" " + f.outputs.front() + "\n"), std::string::npos);
}

// Equation lines run as bool statements in the order of the text.
TEST(WritersHdlCosim, SystemcLinesAssign) {
  REQUIRE_CONSUMER("g++");
  ASSERT_TRUE(std::ifstream("/usr/include/systemc.h").good()) << "libsystemc-dev is missing";
  RandomForest f(40, 5, 2, 9, 4);
  std::ostringstream text;
  f.w.Put_systemc(text, 1);
  const auto shown = f.defined();
  std::ostringstream p;
  p << "#include <systemc.h>\n#include <cstdio>\nint sc_main(int, char**) {\n  bool ";
  std::vector<std::string> all(f.inputs);
  all.insert(all.end(), f.registers.begin(), f.registers.end());
  for (const std::string& v : shown) all.push_back(v);
  for (std::size_t k = 0; k < all.size(); ++k) p << (k ? ", " : "") << all[k] << " = false";
  p << ";\n  static const char* V[] = " << cosim::c_vectors(f) << ";\n"
    << "  for (unsigned t = 0; t < sizeof V / sizeof V[0]; ++t) {\n";
  for (std::size_t k = 0; k < f.inputs.size(); ++k)
    p << "    " << f.inputs[k] << " = V[t][" << k << "] == '1';\n";
  p << text.str();
  for (const std::string& y : shown) p << "    std::printf(\"%d\", " << y << " ? 1 : 0);\n";
  p << "    std::printf(\"\\n\");\n";
  for (std::size_t k = 0; k < f.registers.size(); ++k)
    p << "    " << f.registers[k] << " = " << f.nexts[k] << ";\n";
  p << "  }\n  return 0;\n}\n";
  consumer::Scratch dir;
  dir.write("t.cpp", p.str());
  const consumer::Result built =
      dir.run("g++ -Wall -Wno-parentheses -Werror=unused-value -o t t.cpp -lsystemc");
  ASSERT_EQ(built.status, 0) << built.output << p.str();
  const consumer::Result ran = dir.run("./t");
  ASSERT_EQ(ran.status, 0) << ran.output;
  // SystemC prints its banner first.
  std::vector<std::string> lines;
  for (const std::string& l : cosim::lines_of(ran.output))
    if (!l.empty() && l.find_first_not_of("01") == std::string::npos) lines.push_back(l);
  EXPECT_EQ(lines, f.expected(shown)) << p.str();
}

// Names carry "_", which the filter escapes; the text holds no other
// character that LaTeX treats specially.
TEST(WritersHdlCosim, LatexTypesets) {
  REQUIRE_CONSUMER("pdflatex");
  RandomForest f(50, 4, 1, 6, 3);
  std::ostringstream text;
  f.w.Put_latex(text, 1);
  consumer::Scratch dir;
  dir.write("t.tex",
            "\\documentclass{article}\n\\begin{document}\n" + text.str() + "\\end{document}\n");
  const consumer::Result r = dir.run("pdflatex -interaction=nonstopmode -halt-on-error t.tex");
  EXPECT_EQ(r.status, 0) << r.output << text.str();
  EXPECT_TRUE(dir.exists("t.pdf"));
}
