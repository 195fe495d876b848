// FBA writers of VHDL: the grafcet form (plain port names, rising edge) and
// the prefixed form (inputs captured on the rising edge, update on the
// falling edge).
#include <cctype>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "explicit/FBA.h"

namespace {

// The VHDL form of f: '0' or '1' for a constant, otherwise every cube in
// parentheses joined by "or".
std::string vhdl_form(bddpp_manager* m, const bdd& f, int level) {
  if (m->Bdd_is_tautology(f, 0) || m->Bdd_is_tautology(f, 1))
    return "'" + m->Print_sop_to_String(") or (", " and ", "not ", "", f, level) + "'";
  return "(" + m->Print_sop_to_String(") or (", " and ", "not ", "", f, level) + ")";
}

const char* vhdl_type(int use_std_logic) { return use_std_logic ? "std_logic" : "bit"; }

// VHDL identifiers do not tell upper from lower case.
std::string vhdl_key(const std::string& identifier) {
  std::string key = identifier;
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

// The names of one VHDL text. The names the automaton holds are written as
// they are (the expressions read the inputs and registers by them); a name
// made around them that is already a name of the text would be declared
// twice, so it takes the first free numbered suffix instead.
class vhdl_names {
 public:
  void hold(const std::string& identifier) { taken.insert(vhdl_key(identifier)); }
  std::string make(const std::string& base) {
    std::string identifier = base;
    for (int suffix = 1; taken.count(vhdl_key(identifier)) > 0; ++suffix)
      identifier = base + "_" + std::to_string(suffix);
    taken.insert(vhdl_key(identifier));
    return identifier;
  }

 private:
  std::set<std::string> taken;
};

// The end of both forms, from the clock edge that updates the automaton: the
// output ports take the emissions, the registers their next values, and the
// next values are computed outside the process.
void put_vhdl_clocked_tail(std::ostream& os, bddpp_manager* m, const std::string& architecture,
                           const std::vector<std::string>& action_ports, const bdd* emissions,
                           const std::string* state_variables, const std::vector<bdd>& next,
                           int level) {
  const int n = static_cast<int>(next.size());
  for (std::size_t a = 0; a < action_ports.size(); ++a)
    os << "    " << action_ports[a] << " <= " << vhdl_form(m, emissions[a], level) << ";\n";
  os << "\n";
  for (int i = 0; i < n; ++i)
    os << "    X" << state_variables[i] << " <= X" << state_variables[i] << "next;\n";
  os << "  end if;\n" << "end process;\n\n";
  os << "-- future computation\n";
  for (int i = 0; i < n; ++i)
    os << "  X" << state_variables[i] << "next" << " <= " << vhdl_form(m, next[i], level)
       << ";\n\n";
  os << "end " << architecture << ";\n\n";
  os.flush();
}

}  // namespace

void FBA::VHDL_grafcet_put(std::ostream& os, int use_std_logic, int level) const {
  const int n = state_variables_number;
  const std::vector<bdd> next = next_state_functions();
  const char* T = vhdl_type(use_std_logic);
  auto W = [this, level](const bdd& f) { return vhdl_form(manager, f, level); };
  // The ports are the inputs and actions themselves: an input named clk
  // moves the clock's port, not the input's.
  vhdl_names names;
  names.hold(name);
  for (int k = 0; k < inputs_number; ++k) names.hold(inputs[k].my_name());
  for (int a = 0; a < actions_number; ++a) names.hold(actions[a]);
  for (int i = 0; i < n; ++i) {
    names.hold("X" + state_variables[i]);
    names.hold("X" + state_variables[i] + "next");
  }
  const std::string reset = names.make("reset"), clk = names.make("clk");
  const std::string architecture = names.make(name + "_a");

  os << "-- VHDL generation by chartmill from " << name << " grafcet\n\n";
  if (use_std_logic)
    os << "LIBRARY ieee;\n"
       << "USE ieee.std_logic_1164.all;\n"
       << "USE ieee.std_logic_unsigned.all;\n\n";
  os << "entity " << name << " is\n";
  os << "  port(";
  for (int k = 0; k < inputs_number; ++k) os << inputs[k].my_name() << ", ";
  // An interface list ends without ";": with no output port the clock's
  // line closes it.
  os << " " << reset << ", " << clk << ": in " << T << (actions_number > 0 ? ";" : ");") << "\n";
  if (actions_number > 0) {
    os << "     ";
    for (int a = 0; a < actions_number; ++a) os << (a ? ", " : "") << actions[a];
    os << ": out " << T << ");\n";
  }
  os << "end " << name << ";\n\n";
  os << "architecture " << architecture << " of " << name << " is\n";
  if (n > 0) {
    os << "signal ";
    for (int i = 0; i < n; ++i) os << (i ? ", " : "") << "X" << state_variables[i];
    for (int i = 0; i < n; ++i) os << ", X" << state_variables[i] << "next";
    os << " :" << T << ";\n\n";
  }
  os << "begin\n"
     << "-- state and output computation\n"
     << "process (" << clk << "," << reset << ")\n"
     << "begin\n"
     << "  if (" << reset << " = '0') then \n";
  for (int a = 0; a < actions_number; ++a) os << "    " << actions[a] << " <= '0';\n";
  os << "\n";
  // At reset a register takes its value in the initial state's successor
  // under the inputs of the moment. The two forcing conditions are taken in
  // the initial state (their cofactors by it) before they are merged: merged
  // as conjunctions with the initial state, two conditions that overlap there
  // would keep its literals, and the reset value would read the registers it
  // is loading.
  for (int i = 0; i < n; ++i) {
    const bdd reset_value = manager->Bdd_simplify3(manager->Bdd_reduce(forcage_1[i], initial),
                                                   manager->Bdd_reduce(forcage_0[i], initial));
    os << "    X" << state_variables[i] << " <= " << W(reset_value) << ";\n";
  }
  os << "  elsif ( " << clk << "'event and " << clk << "='1') then \n";
  put_vhdl_clocked_tail(os, manager, architecture,
                        std::vector<std::string>(actions, actions + actions_number), emissions,
                        state_variables, next, level);
}

void FBA::VHDL_put(std::ostream& os, int use_std_logic, int level) const {
  const int n = state_variables_number;
  const std::vector<bdd> next = next_state_functions();
  const char* T = vhdl_type(use_std_logic);
  // The inputs' signals and the registers keep their names; the ports, made
  // from the automaton's name, come next in the order of the port list, then
  // the architecture and the inputs' "next" twins. A register's twin is its
  // next value; an input's is read by nothing.
  vhdl_names names;
  names.hold(name);
  for (int k = 0; k < inputs_number; ++k) names.hold(inputs[k].my_name());
  for (int i = 0; i < n; ++i) {
    names.hold("X" + state_variables[i]);
    names.hold("X" + state_variables[i] + "next");
  }
  std::vector<std::string> input_ports, action_ports, input_twins;
  for (int k = 0; k < inputs_number; ++k)
    input_ports.push_back(names.make(name + "_" + inputs[k].my_name()));
  for (int a = 0; a < actions_number; ++a)
    action_ports.push_back(names.make(name + "_" + actions[a]));
  const std::string reset = names.make(name + "_reset"), clk = names.make(name + "_clk");
  const std::string architecture = names.make(name + "_a");
  for (int k = 0; k < inputs_number; ++k)
    input_twins.push_back(names.make(inputs[k].my_name() + "next"));

  os << "-- VHDL generation from " << name << "\n\n";
  if (use_std_logic) os << "LIBRARY ieee;\n" << "USE ieee.std_logic_1164.all;\n";
  os << "entity " << name << " is\n";
  os << "  port(";
  for (const std::string& port : input_ports) os << port << ", ";
  os << " " << reset << ", " << clk << ": in " << T << (actions_number > 0 ? ";" : ");") << "\n";
  if (actions_number > 0) {
    os << "     ";
    for (std::size_t a = 0; a < action_ports.size(); ++a) os << (a ? ", " : "") << action_ports[a];
    os << ": out " << T << ");\n";
  }
  os << "end " << name << ";\n\n";
  os << "architecture " << architecture << " of " << name << " is\n";
  if (inputs_number + n > 0) {
    os << "signal ";
    for (int k = 0; k < inputs_number; ++k) os << (k ? ", " : "") << inputs[k].my_name();
    for (int i = 0; i < n; ++i) os << (inputs_number + i ? ", " : "") << "X" << state_variables[i];
    for (const std::string& twin : input_twins) os << ", " << twin;
    for (int i = 0; i < n; ++i) os << ", X" << state_variables[i] << "next";
    os << " :" << T << ";\n\n";
  }
  os << "begin\n"
     << "-- state and output computation\n"
     << "process (" << clk << "," << reset << ")\n"
     << "begin\n"
     << "  if (" << reset << " = '0') then \n";
  for (const std::string& port : action_ports) os << "    " << port << " <= '0';\n";
  os << "\n";
  for (int i = 0; i < n; ++i)
    os << "    X" << state_variables[i] << " <= " << (variable_initialy_false(i) ? "'0'" : "'1'")
       << ";\n";
  os << "  elsif ( " << clk << "'event and " << clk << "='1') then \n";
  for (int k = 0; k < inputs_number; ++k)
    os << "    " << inputs[k].my_name() << " <= " << input_ports[static_cast<std::size_t>(k)]
       << ";\n";
  os << "  elsif ( " << clk << "'event and " << clk << "='0') then \n";
  put_vhdl_clocked_tail(os, manager, architecture, action_ports, emissions, state_variables, next,
                        level);
}
