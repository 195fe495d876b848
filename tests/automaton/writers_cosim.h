// Co-simulation of the automaton's generated texts with their real
// consumers: a circuit is read and sorted, a random input sequence is run
// from the initial state through the automaton's own value-array evaluation,
// and each generated text, built by its consumer with a small driver, must
// give the same outputs at every step.
#ifndef TREKGEN_TESTS_AUTOMATON_WRITERS_COSIM_H
#define TREKGEN_TESTS_AUTOMATON_WRITERS_COSIM_H

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <list>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../consumer_tools.h"
#include "automaton/b_automaton.h"
#include "automaton/lex.blif.h"
#include "automaton/parse_blif.h"
#include "dialogs/formspp.h"

namespace cosim {

// TREKGEN_SOURCE_DIR is pasted next to a string literal, so it has to expand to a string literal
// itself.
inline std::string examples_dir() { return TREKGEN_SOURCE_DIR "/examples"; }
inline std::string public_dir() { return TREKGEN_SOURCE_DIR "/../shared/circuits"; }

// The circuit read the way the tool reads it, and sorted; null when the
// reader refuses it. What the reader traces is dropped.
inline std::unique_ptr<b_automaton> read_blif(const std::string& path)
{
  // Newline mode is reset and dialogs are forced headless while reading; headless mode is switched
  // off again after the parser block ends.
  lex_blif_newline_mode = 0;
  fl_dialogs_force_headless(true);
  std::unique_ptr<b_automaton> automaton;
  {
    class_blif_parser reader;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream log;
    blifFlexLexer lexer(&in, &log);
    reader.lexer = &lexer;
    std::fstream trace;
    ::testing::internal::CaptureStderr();
    // The lexer is restarted on the same stream between the preparse and the parse.
    reader.preparse(path.c_str());
    lexer.yyrestart(&in);
    const int status = reader.parse(trace, 0);
    ::testing::internal::GetCapturedStderr();
    // A zero status hands reader.automaton to the returned pointer; any other status deletes it
    // here.
    if (status == 0)
      automaton.reset(reader.automaton);
    else
      delete reader.automaton;
  }
  fl_dialogs_force_headless(false);
  // Only a successfully read automaton is sorted; a null result is returned unchanged.
  if (automaton)
    automaton->sort();
  return automaton;
}

// Every public circuit, by base name, when the folder is there.
inline std::vector<std::string> public_circuits()
{
  std::vector<std::string> names;
  // When the folder is missing the list is empty, so a test looping over public circuits runs no
  // case.
  if (!std::filesystem::is_directory(public_dir()))
    return names;
  for (const auto& entry : std::filesystem::directory_iterator(public_dir()))
    if (entry.path().extension() == ".blif")
      names.push_back(entry.path().stem().string());
  // Sorting gives the same circuit order on every run, since directory iteration order is
  // unspecified.
  std::sort(names.begin(), names.end());
  return names;
}

inline std::string example_path(const std::string& name)
{
  return examples_dir() + "/" + name + ".blif";
}
inline std::string public_path(const std::string& name)
{
  return public_dir() + "/" + name + ".blif";
}

// One string of '0' and '1' per step: the inputs, in input order.
using Sequence = std::vector<std::string>;

// Each bit is the low bit of a Mersenne Twister seeded with seed, so the same seed, input count
// and step count always give the same sequence.
inline Sequence random_sequence(int inputs, int steps, unsigned seed)
{
  std::mt19937 random(seed);
  Sequence sequence;
  for (int s = 0; s < steps; ++s) {
    std::string line;
    for (int k = 0; k < inputs; ++k)
      line += (random() & 1) != 0 ? '1' : '0';
    sequence.push_back(line);
  }
  return sequence;
}

// The outputs of every step, one string of '0' and '1' per step in output
// order, by the automaton's own evaluation. A register that starts
// undetermined starts at 0, as every generated text starts it.
inline std::vector<std::string> evaluate(b_automaton& a, const Sequence& sequence)
{
  const int n = a.nb_state_vars();
  // The value arrays span every manager variable, with 2 meaning undetermined. Inputs start at 2n
  // and outputs follow them: with n = 3 and 2 inputs, the first output is at position 8.
  const long count = a.manager_associe()->variables_number;
  const long first_input = 2L * n;
  const long first_output = first_input + a.nb_inputs();
  std::vector<int> values(static_cast<std::size_t>(count), 2);
  std::vector<int> result(static_cast<std::size_t>(count), 2);
  a.etat_init(values.data());
  for (int i = 0; i < n; ++i)
    if (values[i] == 2)
      values[i] = 0;
  std::vector<std::string> outputs;
  for (const std::string& step : sequence) {
    // Before each step everything past the present state is reset to 2, so no next-state, input or
    // output value from the previous step leaks in.
    for (long p = n; p < count; ++p)
      values[static_cast<std::size_t>(p)] = 2;
    for (std::size_t k = 0; k < step.size(); ++k)
      values[static_cast<std::size_t>(first_input) + k] = step[k] - '0';
    // The value-array evaluation must report 1 at every step.
    EXPECT_EQ(a.evaluation_etat_suivant(values.data(), 0, result.data()), 1);
    std::string line;
    for (int j = 0; j < a.nb_outputs(); ++j)
      line += static_cast<char>('0' + result[static_cast<std::size_t>(first_output + j)]);
    outputs.push_back(line);
    // The whole result becomes the next values; only its first n entries survive the reset above,
    // so they carry the state into the next step.
    values = result;
  }
  return outputs;
}

inline std::vector<std::string> lines_of(const std::string& text)
{
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    lines.push_back(line);
  return lines;
}

// The consumer's lines that start with "out " are its outputs, one per step.
inline std::vector<std::string> reported_outputs(const std::string& text)
{
  std::vector<std::string> outputs;
  for (const std::string& line : lines_of(text))
    if (line.rfind("out ", 0) == 0)
      outputs.push_back(line.substr(4));
  return outputs;
}

// ---- C ------------------------------------------------------------------------------

// A driver that resets, then calls the step once per input line.
inline std::string c_driver(b_automaton& a, const std::string& model, const Sequence& sequence,
                            const std::string& header)
{
  std::ostringstream d;
  // Step strings go into a null-terminated array, so the generated loop stops at the 0 entry.
  d << "#include <stdio.h>\n#include \"" << header << "\"\n";
  d << "static const char* const tb_steps[] = {";
  for (const std::string& s : sequence)
    d << "\"" << s << "\", ";
  d << "0};\n";
  // Arguments are the inputs by value, then the output pointers; two inputs and one output give
  // "tb_in[0], tb_in[1], &tb_out[0]". A comma is left off only before the very first argument.
  std::string call;
  for (int k = 0; k < a.nb_inputs(); ++k)
    call += (k == 0 ? "" : ", ") + std::string("tb_in[") + std::to_string(k) + "]";
  for (int j = 0; j < a.nb_outputs(); ++j)
    call += (j == 0 && a.nb_inputs() == 0 ? "" : ", ") + std::string("&tb_out[") +
            std::to_string(j) + "]";
  // Both arrays get one extra slot, so neither has length zero when there are no inputs or
  // outputs. Outputs are set to 7 before each step, so any output the step does not write prints
  // as '?'.
  d << "int main(void)\n{\n"
    << "  int tb_in[" << a.nb_inputs() + 1 << "], tb_out[" << a.nb_outputs() + 1 << "];\n"
    << "  " << model << "_reset_automaton(" << call << ");\n"
    << "  for (int s = 0; tb_steps[s]; ++s) {\n"
    << "    for (int k = 0; k < " << a.nb_inputs() << "; ++k) tb_in[k] = tb_steps[s][k] == '1';\n"
    << "    for (int j = 0; j < " << a.nb_outputs() << "; ++j) tb_out[j] = 7;\n"
    << "    " << model << "_automaton(" << call << ");\n"
    << "    printf(\"out \");\n"
    << "    for (int j = 0; j < " << a.nb_outputs()
    << "; ++j) putchar(tb_out[j] == 0 ? '0' : tb_out[j] == 1 ? '1' : '?');\n"
    << "    putchar('\\n');\n  }\n  return 0;\n}\n";
  return d.str();
}

// ---- Arduino sketch on the host -------------------------------------------------------

// Stubs for the user functions: inputs read the current step, actions
// record the outputs ('?' when an ordinary output got no call, '0' for a
// pulse output that was not called).
inline std::string ino_driver(b_automaton& a, const Sequence& sequence,
                              const std::list<std::string>& pulses)
{
  std::ostringstream d;
  d << "#include <cstdio>\n";
  d << "static const char* const tb_steps[] = {";
  for (const std::string& s : sequence)
    d << "\"" << s << "\", ";
  d << "0};\n";
  // tb_out has one byte past the outputs for the terminating zero written before each loop, so the
  // line prints with %s.
  d << "static int tb_step = 0;\nstatic char tb_out[" << a.nb_outputs() + 1 << "];\n";
  d << "void setup();\nvoid loop();\n";
  d << "void my_setup(void) {}\nvoid my_before(void) {}\nvoid my_after(void) {}\n";
  for (int k = 0; k < a.nb_inputs(); ++k)
    d << "int " << a.nom_input(k) << "(void) { return tb_steps[tb_step][" << k
      << "] == '1'; }\n";
  for (int j = 0; j < a.nb_outputs(); ++j) {
    const std::string o = a.nom_output(j);
    // A pulse output is a single function whose first call turns '0' into '1'. Other outputs get
    // _true and _false functions that write only over '?'. In both kinds, a second call leaves
    // '!'.
    if (std::find(pulses.begin(), pulses.end(), o) != pulses.end())
      d << "void " << o << "(void) { tb_out[" << j << "] = tb_out[" << j
        << "] == '0' ? '1' : '!'; }\n";
    else
      d << "void " << o << "_true(void) { tb_out[" << j << "] = tb_out[" << j
        << "] == '?' ? '1' : '!'; }\n"
        << "void " << o << "_false(void) { tb_out[" << j << "] = tb_out[" << j
        << "] == '?' ? '0' : '!'; }\n";
  }
  // setup runs once, then loop runs once per step, with tb_step indexing the line that the input
  // stubs read.
  d << "int main()\n{\n  setup();\n"
    << "  for (tb_step = 0; tb_steps[tb_step]; ++tb_step) {\n";
  for (int j = 0; j < a.nb_outputs(); ++j) {
    const bool pulse =
        std::find(pulses.begin(), pulses.end(), a.nom_output(j)) != pulses.end();
    // Each step presets outputs: '0' for pulses, since no call means no pulse, and '?' for the
    // others, so a missing call shows up.
    d << "    tb_out[" << j << "] = '" << (pulse ? '0' : '?') << "';\n";
  }
  d << "    tb_out[" << a.nb_outputs() << "] = 0;\n"
    << "    loop();\n    std::printf(\"out %s\\n\", tb_out);\n  }\n  return 0;\n}\n";
  return d.str();
}

// ---- C# ---------------------------------------------------------------------------------

inline std::string csharp_driver(b_automaton& a, const std::string& model,
                                 const Sequence& sequence)
{
  // Inputs are set through P_ properties, each Automaton() call is one step, and outputs are read
  // as booleans through GS_ properties, so this driver never prints '?'.
  std::ostringstream d;
  d << "using System;\npublic class TbDriver {\n  public static void Main() {\n"
    << "    string[] steps = {";
  for (const std::string& s : sequence)
    d << "\"" << s << "\", ";
  d << "};\n    " << model << " m = new " << model << "();\n"
    << "    foreach (string s in steps) {\n";
  for (int k = 0; k < a.nb_inputs(); ++k)
    d << "      m.P_" << a.nom_input(k) << " = s[" << k << "] == '1';\n";
  d << "      m.Automaton();\n      string o = \"out \";\n";
  for (int j = 0; j < a.nb_outputs(); ++j)
    d << "      o += m.GS_" << a.nom_output(j) << " ? \"1\" : \"0\";\n";
  d << "      Console.WriteLine(o);\n    }\n  }\n}\n";
  return d.str();
}

// ---- VHDL ------------------------------------------------------------------------------

// A testbench: reset, then per step the inputs, a rising and a falling
// clock edge, and the outputs written on the standard output.
inline std::string vhdl_testbench(b_automaton& a, const std::string& model,
                                  const Sequence& sequence, bool std_logic)
{
  // With std_logic, the ieee std_logic type and its library are used; otherwise plain bit.
  const std::string type = std_logic ? "std_logic" : "bit";
  std::ostringstream t;
  if (std_logic)
    t << "library ieee;\nuse ieee.std_logic_1164.all;\n";
  t << "use std.textio.all;\nentity tb is\nend tb;\narchitecture tb_a of tb is\n";
  // Clock, reset and inputs start at '0'; outputs get no initial value, so under std_logic an
  // output the design never drives prints as '?' through tb_ch.
  t << "  signal tb_reset, tb_clk : " << type << " := '0';\n";
  for (int k = 0; k < a.nb_inputs(); ++k)
    t << "  signal tb_i" << k << " : " << type << " := '0';\n";
  for (int j = 0; j < a.nb_outputs(); ++j)
    t << "  signal tb_o" << j << " : " << type << ";\n";
  t << "  function tb_ch(b : " << type << ") return character is\n  begin\n"
    << "    if b = '1' then return '1'; elsif b = '0' then return '0'; else return '?'; end if;\n"
    << "  end tb_ch;\n";
  // Ports are bound by name: the inputs, then reset and clk, then the outputs, using the
  // automaton's own names.
  t << "begin\n  dut: entity work." << model << " port map (";
  for (int k = 0; k < a.nb_inputs(); ++k)
    t << a.nom_input(k) << " => tb_i" << k << ", ";
  t << "reset => tb_reset, clk => tb_clk";
  for (int j = 0; j < a.nb_outputs(); ++j)
    t << ", " << a.nom_output(j) << " => tb_o" << j;
  t << ");\n  process\n    variable l : line;\n  begin\n"
    << "    tb_reset <= '0'; wait for 1 ns; tb_reset <= '1'; wait for 1 ns;\n";
  for (const std::string& s : sequence) {
    for (std::size_t k = 0; k < s.size(); ++k)
      t << "    tb_i" << k << " <= '" << s[k] << "';\n";
    // Each step waits 1 ns after setting the inputs, raises the clock, waits, lowers it and waits
    // again, so the outputs are written after a full clock period.
    t << "    wait for 1 ns; tb_clk <= '1'; wait for 1 ns; tb_clk <= '0'; wait for 1 ns;\n"
      << "    write(l, string'(\"out \"));\n";
    for (int j = 0; j < a.nb_outputs(); ++j)
      t << "    write(l, tb_ch(tb_o" << j << "));\n";
    t << "    writeline(output, l);\n";
  }
  // The final unconditioned wait suspends the process for good, ending its stimulus.
  t << "    wait;\n  end process;\nend tb_a;\n";
  return t.str();
}

// ---- SystemC ---------------------------------------------------------------------------

inline std::string systemc_main(b_automaton& a, const std::string& model,
                                const Sequence& sequence)
{
  std::ostringstream m;
  m << "#include <systemc.h>\n#include <cstdio>\n#include \"" << model << ".h\"\n";
  m << "int sc_main(int, char*[])\n{\n";
  m << "  sc_signal<bool> tb_reset, tb_clk;\n";
  for (int k = 0; k < a.nb_inputs(); ++k)
    m << "  sc_signal<bool> tb_i" << k << ";\n";
  for (int j = 0; j < a.nb_outputs(); ++j)
    m << "  sc_signal<bool> tb_o" << j << ";\n";
  m << "  " << model << " dut(\"dut\");\n";
  for (int k = 0; k < a.nb_inputs(); ++k)
    m << "  dut." << a.nom_input(k) << "(tb_i" << k << ");\n";
  m << "  dut.reset(tb_reset);\n  dut.clk(tb_clk);\n";
  for (int j = 0; j < a.nb_outputs(); ++j)
    m << "  dut." << a.nom_output(j) << "(tb_o" << j << ");\n";
  m << "  static const char* const steps[] = {";
  for (const std::string& s : sequence)
    m << "\"" << s << "\", ";
  m << "0};\n";
  // Reset is held true for 1 ns, then false for 1 ns, before the first step.
  m << "  tb_reset.write(true);\n  sc_start(1, SC_NS);\n"
    << "  tb_reset.write(false);\n  sc_start(1, SC_NS);\n"
    << "  for (int s = 0; steps[s]; ++s) {\n";
  for (int k = 0; k < a.nb_inputs(); ++k)
    m << "    tb_i" << k << ".write(steps[s][" << k << "] == '1');\n";
  // Outputs are printed 1 ns after the rising edge, then the clock is lowered for another 1 ns.
  // They are read as bool, so no '?' can appear.
  m << "    sc_start(1, SC_NS);\n    tb_clk.write(true);\n    sc_start(1, SC_NS);\n"
    << "    std::printf(\"out \");\n";
  for (int j = 0; j < a.nb_outputs(); ++j)
    m << "    std::putchar(tb_o" << j << ".read() ? '1' : '0');\n";
  m << "    std::putchar('\\n');\n"
    << "    tb_clk.write(false);\n    sc_start(1, SC_NS);\n  }\n  return 0;\n}\n";
  return m.str();
}

}  // namespace cosim

#endif
