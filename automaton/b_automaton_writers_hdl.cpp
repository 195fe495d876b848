// Writers of the automaton as hardware descriptions: a VHDL design unit and
// a SystemC module (header and implementation).
#include <list>
#include <set>
#include <string>

#include "automaton/b_automaton.h"
#include "automaton/b_automaton_writers_common.h"

using automaton_writers::as_list;
using automaton_writers::has_equations;
using automaton_writers::outputs_read_inside;
using automaton_writers::put_joined;

void b_automaton::VHDL_put(std::ostream& out, int std_logic, const std::string& model)
{
  const std::string type = std_logic != 0 ? "std_logic" : "bit";
  const std::string array = model + "_node";
  const int n = state_vars_number;
  bddpp_manager* m = manager_associe();

  std::list<std::string> reset_lines;
  std::list<std::string> update_lines;
  std::set<long> signals;
  for (int i = 0; i < n; ++i) {
    reset_lines.push_back("  " + state_vars[i] + " <= " +
                          (initial_values[i] == 1 ? "'1'" : "'0'"));
    update_lines.push_back("  " + state_vars[i] + " <= " + next_state_vars[i]);
    signals.insert(i);
    signals.insert(n + i);
  }
  const long first_local = 2L * n + inputs_number + outputs_number;
  for (int j = 0; j < locals_number; ++j)
    signals.insert(first_local + j);

  out << "-- VHDL generation from " << model << '\n' << '\n';
  if (std_logic != 0)
    out << "LIBRARY ieee;" << '\n' << "USE ieee.std_logic_1164.all;" << '\n';
  out << "entity " << model << " is" << '\n';
  out << "  port(";
  put_joined(out, inputs, inputs_number, "", "", ", ");
  // The last port takes no ";": without outputs the clock is the last one.
  out << " reset, clk: in " << type << (outputs_number > 0 ? ";" : "") << '\n';
  if (outputs_number > 0) {
    out << "       ";
    put_joined(out, outputs, outputs_number, ", ");
    out << ": out " << type << ");" << '\n';
  } else {
    out << "     );" << '\n';
  }
  out << "end " << model << ";" << '\n' << '\n';
  out << "architecture " << model << "_a of " << model << " is" << '\n';
  out << "TYPE array_" << array << " IS ARRAY (" << m->Bdd_total_size() << " downto 0) OF "
      << type << " ;" << '\n';
  for (long p : signals)
    out << "signal " << m->Name_var_by_index(p) << " : " << type << ";" << '\n';
  out << "signal " << array << " : array_" << array << ";" << '\n' << '\n';
  out << "begin" << '\n' << "-- state and output computation" << '\n';
  std::list<std::string> inputs_list = as_list(inputs, inputs_number);
  std::list<std::string> outputs_list = as_list(outputs, outputs_number);
  if (wood != nullptr)
    wood->Put_vhdl(out, array, inputs_list, outputs_list, reset_lines, update_lines);
  out << "end " << model << "_a;" << '\n' << '\n';
}

void b_automaton::SYSTEMC_put(std::ostream& code, std::ostream& header, int strategy,
                              const std::string& model)
{
  const int n = state_vars_number;

  header << "#ifndef " << model << "_H" << '\n'
         << "#define " << model << "_H" << '\n'
         << '\n'
         << "#include <systemc.h>" << '\n'
         << '\n'
         << "SC_MODULE(" << model << ")" << '\n'
         << "{" << '\n'
         << "    // Port Declaration" << '\n';
  for (int k = 0; k < inputs_number; ++k)
    header << "    sc_in<bool> " << inputs[k] << ";" << '\n';
  header << "    sc_in<bool> reset;" << '\n' << "    sc_in<bool> clk;" << '\n';
  for (int k = 0; k < outputs_number; ++k)
    header << "    sc_out<bool> " << outputs[k] << ";" << '\n';
  header << '\n' << "   // Data Members" << '\n';
  for (int i = 0; i < n; ++i)
    header << "    sc_signal<bool> " << state_vars[i] << ";" << '\n';
  // Locals and next-state variables are computed and read within one run
  // of the process: a signal would show a later equation the value of the
  // previous step. Only the registers keep their value from step to step.
  for (int k = 0; k < locals_number; ++k)
    header << "    bool " << locals[k] << ";" << '\n';
  for (int i = 0; i < n; ++i)
    header << "    bool " << next_state_vars[i] << ";" << '\n';
  header << '\n'
         << "    // Constructor" << '\n'
         << "    SC_CTOR(" << model << ")" << '\n'
         << "    {" << '\n'
         << "      SC_METHOD(" << model << "_thread);" << '\n';
  for (int k = 0; k < inputs_number; ++k)
    header << "      sensitive(" << inputs[k] << ");" << '\n';
  header << "      sensitive(reset);" << '\n'
         << "      sensitive << clk.pos();" << '\n'
         << "    }" << '\n'
         << '\n'
         << "    // Processes" << '\n'
         << "    void " << model << "_thread();" << '\n'
         << "};" << '\n'
         << '\n'
         << "#endif" << '\n';

  code << "#include <systemc.h>" << '\n'
       << "#include \"" << model << ".h\"" << '\n'
       << '\n'
       << "// Processes" << '\n'
       << "void " << model << "::" << model << "_thread()" << '\n'
       << "{" << '\n'
       << "  // state and output computation" << '\n'
       << "  if (reset == !false){" << '\n';
  for (int k = 0; k < outputs_number; ++k)
    code << "    " << outputs[k] << " = false;" << '\n';
  code << '\n';
  for (int i = 0; i < n; ++i)
    code << "    " << state_vars[i] << " = " << (initial_values[i] == 1 ? "!false" : "false")
         << ";" << '\n';
  code << "  }" << '\n' << "  else if ( clk.event()){ " << '\n';
  // A port shows what was written to it only after the process returns: an
  // equation that reads an output would see the previous step. Such an
  // output is computed into a local of its own name, in a block where that
  // local hides the port, and the port is written from it at the block's end.
  const std::set<int> read_outputs = outputs_read_inside(*this);
  if (!read_outputs.empty()) {
    code << "    {" << '\n';
    for (int k : read_outputs)
      code << "    bool " << outputs[k] << " = this->" << outputs[k] << ";" << '\n';
  }
  if (has_equations(wood)) {
    code << " //internal definitions" << '\n';
    wood->Put_systemc(code, strategy);
    code << '\n';
  }
  if (!read_outputs.empty()) {
    for (int k : read_outputs)
      code << "    this->" << outputs[k] << " = " << outputs[k] << ";" << '\n';
    code << "    }" << '\n';
  }
  for (int i = 0; i < n; ++i)
    code << "    " << state_vars[i] << " = " << next_state_vars[i] << ";" << '\n';
  code << "  }" << '\n' << "};" << '\n';
}
