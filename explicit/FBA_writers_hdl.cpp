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

// The end of both forms, from the clock edge that updates the automaton: the
// output ports (named with `port_prefix`) take the emissions, the registers
// their next values, and the next values are computed outside the process.
void put_vhdl_clocked_tail(std::ostream& os, bddpp_manager* m, const std::string& name,
                           const std::string& port_prefix, const std::string* actions,
                           const bdd* emissions, int actions_number,
                           const std::string* state_variables, const std::vector<bdd>& next,
                           int level) {
  const int n = static_cast<int>(next.size());
  for (int a = 0; a < actions_number; ++a)
    os << "    " << port_prefix << actions[a] << " <= " << vhdl_form(m, emissions[a], level)
       << ";\n";
  os << "\n";
  for (int i = 0; i < n; ++i)
    os << "    X" << state_variables[i] << " <= X" << state_variables[i] << "next;\n";
  os << "  end if;\n" << "end process;\n\n";
  os << "-- future computation\n";
  for (int i = 0; i < n; ++i)
    os << "  X" << state_variables[i] << "next" << " <= " << vhdl_form(m, next[i], level)
       << ";\n\n";
  os << "end " << name << "_a;\n\n";
  os.flush();
}

}  // namespace

void FBA::VHDL_grafcet_put(std::ostream& os, int use_std_logic, int level) const {
  const int n = state_variables_number;
  const std::vector<bdd> next = next_state_functions();
  const char* T = vhdl_type(use_std_logic);
  auto W = [this, level](const bdd& f) { return vhdl_form(manager, f, level); };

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
  os << " reset, clk: in " << T << (actions_number > 0 ? ";" : ");") << "\n";
  if (actions_number > 0) {
    os << "     ";
    for (int a = 0; a < actions_number; ++a) os << (a ? ", " : "") << actions[a];
    os << ": out " << T << ");\n";
  }
  os << "end " << name << ";\n\n";
  os << "architecture " << name << "_a of " << name << " is\n";
  if (n > 0) {
    os << "signal ";
    for (int i = 0; i < n; ++i) os << (i ? ", " : "") << "X" << state_variables[i];
    for (int i = 0; i < n; ++i) os << ", X" << state_variables[i] << "next";
    os << " :" << T << ";\n\n";
  }
  os << "begin\n"
     << "-- state and output computation\n"
     << "process (clk,reset)\n"
     << "begin\n"
     << "  if (reset = '0') then \n";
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
  os << "  elsif ( clk'event and clk='1') then \n";
  put_vhdl_clocked_tail(os, manager, name, "", actions, emissions, actions_number, state_variables,
                        next, level);
}

void FBA::VHDL_put(std::ostream& os, int use_std_logic, int level) const {
  const int n = state_variables_number;
  const std::vector<bdd> next = next_state_functions();
  const char* T = vhdl_type(use_std_logic);
  os << "-- VHDL generation from " << name << "\n\n";
  if (use_std_logic) os << "LIBRARY ieee;\n" << "USE ieee.std_logic_1164.all;\n";
  os << "entity " << name << " is\n";
  os << "  port(";
  for (int k = 0; k < inputs_number; ++k) os << name << "_" << inputs[k].my_name() << ", ";
  os << " " << name << "_reset, " << name << "_clk: in " << T << (actions_number > 0 ? ";" : ");")
     << "\n";
  if (actions_number > 0) {
    os << "     ";
    for (int a = 0; a < actions_number; ++a) os << (a ? ", " : "") << name << "_" << actions[a];
    os << ": out " << T << ");\n";
  }
  os << "end " << name << ";\n\n";
  os << "architecture " << name << "_a of " << name << " is\n";
  if (inputs_number + n > 0) {
    std::vector<std::string> signals, twins;
    for (int k = 0; k < inputs_number; ++k) signals.push_back(inputs[k].my_name());
    for (int i = 0; i < n; ++i) signals.push_back("X" + state_variables[i]);
    for (const std::string& s : signals) twins.push_back(s + "next");
    // Every signal gets a twin named with "next"; a register's is its next
    // value, an input's is read by nothing. An input's twin that is already
    // a name of the text (an input "go" beside an input "gonext") would be
    // declared twice, so it takes a numbered suffix instead.
    std::set<std::string> taken = {vhdl_key(name), vhdl_key(name + "_a"),
                                   vhdl_key(name + "_reset"), vhdl_key(name + "_clk")};
    for (int k = 0; k < inputs_number; ++k) taken.insert(vhdl_key(name + "_" + inputs[k].my_name()));
    for (int a = 0; a < actions_number; ++a) taken.insert(vhdl_key(name + "_" + actions[a]));
    for (const std::string& s : signals) taken.insert(vhdl_key(s));
    for (std::size_t s = static_cast<std::size_t>(inputs_number); s < twins.size(); ++s)
      taken.insert(vhdl_key(twins[s]));
    for (int k = 0; k < inputs_number; ++k) {
      const std::string base = twins[static_cast<std::size_t>(k)];
      std::string twin = base;
      for (int suffix = 1; taken.count(vhdl_key(twin)) > 0; ++suffix)
        twin = base + "_" + std::to_string(suffix);
      taken.insert(vhdl_key(twin));
      twins[static_cast<std::size_t>(k)] = twin;
    }
    os << "signal ";
    for (std::size_t s = 0; s < signals.size(); ++s) os << (s ? ", " : "") << signals[s];
    for (const std::string& t : twins) os << ", " << t;
    os << " :" << T << ";\n\n";
  }
  os << "begin\n"
     << "-- state and output computation\n"
     << "process (" << name << "_clk," << name << "_reset)\n"
     << "begin\n"
     << "  if (" << name << "_reset = '0') then \n";
  for (int a = 0; a < actions_number; ++a)
    os << "    " << name << "_" << actions[a] << " <= '0';\n";
  os << "\n";
  for (int i = 0; i < n; ++i)
    os << "    X" << state_variables[i] << " <= " << (variable_initialy_false(i) ? "'0'" : "'1'")
       << ";\n";
  os << "  elsif ( " << name << "_clk'event and " << name << "_clk='1') then \n";
  for (int k = 0; k < inputs_number; ++k)
    os << "    " << inputs[k].my_name() << " <= " << name << "_" << inputs[k].my_name() << ";\n";
  os << "  elsif ( " << name << "_clk'event and " << name << "_clk='0') then \n";
  put_vhdl_clocked_tail(os, manager, name, name + "_", actions, emissions, actions_number,
                        state_variables, next, level);
}
