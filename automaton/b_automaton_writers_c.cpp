// Writers of the automaton as software: C code and header, an Arduino
// sketch and a C# class. The equations are a network of shared BDD nodes
// kept in an array, one element per node the manager ever made.
#include <list>
#include <set>
#include <string>
#include <vector>

#include "automaton/b_automaton.h"
#include "automaton/b_automaton_writers_common.h"
#include "utilities/list_set.h"

using automaton_writers::as_list;
using automaton_writers::has_equations;
using automaton_writers::outputs_read_inside;

namespace {

// "int M_a, int M_b, int *M_x, int *M_y": the same in both functions and
// both streams.
std::string c_parameters(const b_automaton& a, const std::string& prefix)
{
  std::string list;
  for (int k = 0; k < a.inputs_number; ++k)
    list += (k == 0 ? "int " : ", int ") + prefix + a.inputs[k];
  if (a.inputs_number > 0 && a.outputs_number > 0)
    list += ", ";
  for (int k = 0; k < a.outputs_number; ++k)
    list += (k == 0 ? "int *" : ", int *") + prefix + a.outputs[k];
  return list;
}

// Every name that the generated text may use, prefixed, so that a name the
// writer makes up avoids them all.
std::set<std::string> prefixed_names(const b_automaton& a, const std::string& prefix)
{
  std::set<std::string> names;
  bddpp_manager* m = a.wood != nullptr ? a.wood->manager : nullptr;
  if (m != nullptr)
    for (long p = 0; p < m->variables_number; ++p)
      names.insert(prefix + m->Name_var_by_index(p));
  return names;
}

std::string fresh_name(std::string name, const std::set<std::string>& taken)
{
  while (taken.count(name) != 0)
    name += '_';
  return name;
}

// The names, each after the prefix.
std::vector<std::string> prefixed(const std::string* names, int count, const std::string& prefix)
{
  std::vector<std::string> list;
  for (int i = 0; i < count; ++i)
    list.push_back(prefix + names[i]);
  return list;
}

// `head` and the first name, each further name on a line of its own after
// "," and the indentation, then ";" and an empty line. Nothing without names.
void put_declaration(std::ostream& out, const std::string& head,
                     const std::vector<std::string>& names, const std::string& indent)
{
  if (names.empty())
    return;
  out << head << names[0];
  for (std::size_t j = 1; j < names.size(); ++j)
    out << "," << '\n' << indent << names[j];
  out << ";" << '\n' << '\n';
}

// The registers' and next-state variables' fields, prefixed.
std::vector<std::string> register_fields(const b_automaton& a, const std::string& prefix)
{
  std::vector<std::string> fields = prefixed(a.state_vars, a.state_vars_number, prefix);
  for (const std::string& next : prefixed(a.next_state_vars, a.state_vars_number, prefix))
    fields.push_back(next);
  return fields;
}

// The C and Arduino statements that load the registers' initial values.
void put_register_resets(std::ostream& out, const b_automaton& a, const std::string& prefix)
{
  for (int i = 0; i < a.state_vars_number; ++i)
    out << "  " << prefix << a.state_vars[i] << "= " << (a.initial_values[i] == 1 ? "!0" : "0")
        << ";" << '\n';
}

// The C and Arduino block that moves each next state into its register.
void put_transitions(std::ostream& out, const b_automaton& a, const std::string& prefix)
{
  if (a.state_vars_number <= 0)
    return;
  out << "  /* internal transitions */" << '\n';
  for (int i = 0; i < a.state_vars_number; ++i)
    out << "  " << prefix << a.state_vars[i] << "= " << prefix << a.next_state_vars[i] << ";"
        << '\n';
  out << '\n';
}

// The action block that the sketch writes for an output whose value the
// frame keeps in a variable of its own.
void put_action(std::ostream& out, const std::string& condition, const std::string& name,
                bool pulse)
{
  out << "  if(" << condition << ")" << '\n' << "  {" << '\n';
  if (pulse) {
    out << "     " << name << "();" << '\n';
  } else {
    out << "     " << name << "_true();" << '\n'
        << "  }" << '\n'
        << "  else" << '\n'
        << "  {" << '\n'
        << "     " << name << "_false();" << '\n';
  }
  out << "  }" << '\n' << '\n';
}

}  // namespace

void b_automaton::C_put(std::ostream& code, std::ostream& header, int,
                        const std::string& model)
{
  const std::string prefix = model + "_";
  const std::string array = model + "_def_node";
  const std::string parameters = c_parameters(*this, prefix);

  // The registers and the next-state variables that feed them: the
  // equations assign each next-state variable under its own name.
  put_declaration(code, "int ", register_fields(*this, prefix), "    ");

  code << "void " << model << "_reset_automaton(" << parameters << ")" << '\n';
  header << "extern void " << model << "_reset_automaton(" << parameters << ");" << '\n'
         << '\n';
  code << "{" << '\n';
  put_register_resets(code, *this, prefix);
  code << "}" << '\n' << '\n';

  code << "void " << model << "_automaton(" << parameters << ")" << '\n';
  header << "extern void " << model << "_automaton(" << parameters << ");" << '\n' << '\n';
  code << "{" << '\n';

  // An output that the equations read is computed into a local of the
  // output's own name, in an inner block where that local hides the
  // pointer parameter, and handed out through a copy of the pointer: the
  // equations then read its value, not the pointer.
  const std::set<int> read_outputs = outputs_read_inside(*this);
  std::list<std::string> pointers;
  std::vector<std::string> handed_out;
  if (!read_outputs.empty()) {
    const std::set<std::string> taken = prefixed_names(*this, prefix);
    for (int k : read_outputs) {
      handed_out.push_back(fresh_name(prefix + outputs[k] + "_out", taken));
      code << "  int *" << handed_out.back() << "= " << prefix << outputs[k] << ";" << '\n';
    }
    code << "  {" << '\n';
  }
  for (int k = 0; k < outputs_number; ++k)
    if (read_outputs.count(k) == 0)
      pointers.push_back(outputs[k]);

  if (locals_number > 0) {
    code << "  int ";
    automaton_writers::put_joined(code, locals, locals_number, ", ", prefix);
    code << ";" << '\n' << '\n';
  }
  if (!read_outputs.empty()) {
    code << "  int ";
    bool first = true;
    for (int k : read_outputs) {
      code << (first ? "" : ", ") << prefix << outputs[k];
      first = false;
    }
    code << ";" << '\n' << '\n';
  }
  code << "  int " << array << "[" << manager_associe()->Bdd_total_size() << "];" << '\n';
  if (has_equations(wood)) {
    code << "  /* internal definitions */" << '\n';
    wood->Put_c(code, array, pointers, prefix, "");
    code << '\n';
  }
  if (!read_outputs.empty()) {
    std::size_t j = 0;
    for (int k : read_outputs)
      code << "  *" << handed_out[j++] << "= " << prefix << outputs[k] << ";" << '\n';
    code << '\n';
  }
  put_transitions(code, *this, prefix);
  if (!read_outputs.empty())
    code << "  }" << '\n';
  code << "}" << '\n' << '\n';
}

void b_automaton::INO_put_grafcet(std::ostream& out, int, const std::string& model,
                                  std::list<std::string>& pulse_outputs)
{
  const std::string prefix = model + "_";
  const std::string array = model + "_def_node";
  const int n = state_vars_number;
  bddpp_manager* m = manager_associe();

  out << "extern void my_setup(void);" << '\n'
      << "extern void my_before(void);" << '\n'
      << "extern void my_after(void);" << '\n';
  for (int k = 0; k < inputs_number; ++k)
    out << "extern int " << inputs[k] << "(void);" << '\n';
  for (int k = 0; k < outputs_number; ++k) {
    if (item_in(pulse_outputs, outputs[k]))
      out << "extern void " << outputs[k] << "(void);" << '\n';
    else
      out << "extern void " << outputs[k] << "_true(void);" << '\n'
          << "extern void " << outputs[k] << "_false(void);" << '\n';
  }
  out << '\n';

  put_declaration(out, "int ", prefixed(state_vars, n, prefix), "    ");
  out << "void setup()" << '\n' << "{" << '\n' << "  my_setup();" << '\n';
  put_register_resets(out, *this, prefix);
  out << "}" << '\n' << '\n';

  out << "void loop()" << '\n' << "{" << '\n';
  // The equations assign each next-state variable under its own name.
  put_declaration(out, "  int ", prefixed(next_state_vars, n, prefix), "      ");
  // An output that the equations read gets a variable like a local: the
  // equations assign and read it, and its action block follows them.
  const std::set<int> read_outputs = outputs_read_inside(*this);
  std::vector<std::string> variables = prefixed(locals, locals_number, prefix);
  for (const std::string& input : prefixed(inputs, inputs_number, prefix))
    variables.push_back(input);
  for (int k : read_outputs)
    variables.push_back(prefix + outputs[k]);
  put_declaration(out, "  int ", variables, "      ");
  out << "  int " << array << "[" << m->Bdd_total_size() << "];" << '\n' << '\n';
  out << "  /* user before() function call */" << '\n' << "  my_before();" << '\n' << '\n';
  out << "  /* inputs reading */" << '\n';
  for (int k = 0; k < inputs_number; ++k)
    out << "  " << prefix << inputs[k] << "=" << inputs[k] << "();" << '\n';
  out << '\n';

  if (has_equations(wood)) {
    // Kind 1 (the "_true"/"_false" pair) everywhere but at the listed
    // outputs; a listed name that names no output changes nothing.
    std::vector<int> kinds(static_cast<std::size_t>(m->variables_number), 1);
    for (int k = 0; k < outputs_number; ++k)
      if (item_in(pulse_outputs, outputs[k])) {
        const long p = m->Index_var_by_name(outputs[k]);
        if (p >= 0 && p < m->variables_number)
          kinds[static_cast<std::size_t>(p)] = 0;
      }
    std::list<std::string> actions;
    for (int k = 0; k < outputs_number; ++k)
      if (read_outputs.count(k) == 0)
        actions.push_back(outputs[k]);
    out << "  /* internal definitions */" << '\n';
    wood->Put_ino_grafcet(out, array, actions, prefix, "", kinds);
    for (int k : read_outputs)
      put_action(out, prefix + outputs[k], outputs[k], item_in(pulse_outputs, outputs[k]));
    out << '\n';
  }
  put_transitions(out, *this, prefix);
  out << "  /* user after() function call */" << '\n' << "  my_after();" << '\n';
  out << "}" << '\n' << '\n';
}

namespace {

const char* const rule =
    "//.............................................................................";

void put_heading(std::ostream& out, const char* title)
{
  out << rule << '\n' << title << '\n' << rule << '\n' << '\n';
}

// Property of an input ("P_") or an output ("GS_") over its private field.
void put_property(std::ostream& out, const std::string& name, bool output)
{
  out << " public bool " << (output ? "GS_" : "P_") << name << '\n'
      << " {" << '\n'
      << '\n'
      << "  " << " get " << "{" << '\n'
      << "   return " << name << ";" << '\n'
      << '\n'
      << "      }" << '\n'
      << '\n'
      << "  " << " set " << "{" << '\n';
  if (output)
    out << "    " << " if (value" << " != " << " " << name << ")" << "{" << '\n'
        << "       " << name << " = value" << ";" << '\n';
  else
    out << "    " << " if (value" << " != " << name << ")" << "{" << '\n'
        << "        " << name << " = value" << ";" << '\n';
  out << '\n'
      << "      }" << '\n'
      << "    }" << '\n'
      << "  }" << '\n'
      << '\n';
}

// One field per name and three empty lines; without names, `none` and two.
void put_fields(std::ostream& out, const std::string* names, int count, const char* none)
{
  if (count <= 0) {
    out << none << '\n' << '\n' << '\n';
    return;
  }
  for (int k = 0; k < count; ++k)
    out << "private bool " << names[k] << ";" << '\n';
  out << '\n' << '\n' << '\n';
}

// "// Initialisation methods of the automaton boolean <kind>:" and the head
// of the method.
void put_reset_head(std::ostream& out, const char* kind, const char* method)
{
  out << "// Initialisation methods of the automaton boolean " << kind << ":" << '\n'
      << '\n'
      << " private void " << method << "()" << '\n'
      << " {" << '\n'
      << '\n';
}

// A reset method that clears the fields, closed.
void put_reset_fields(std::ostream& out, const char* kind, const char* method,
                      const std::string* names, int count)
{
  put_reset_head(out, kind, method);
  for (int k = 0; k < count; ++k)
    out << "   " << names[k] << " = false" << ";" << '\n' << '\n';
  out << " }" << '\n' << '\n';
}

}  // namespace

void b_automaton::CSHARP_put(std::ostream& out, int, const std::string& model)
{
  const std::string prefix = model + "_";
  const std::string array = model + "_def_node";
  const int n = state_vars_number;

  put_heading(out, "// Libraries :");
  out << " using System; " << '\n';
  put_heading(out, "// Class :");
  out << " public class " << model << '\n' << " {" << '\n';
  put_heading(out, "// private attributs:");

  out << "// private input variables :" << '\n' << '\n';
  put_fields(out, inputs, inputs_number, "// No inputs ...");
  out << "// get & set methods for inputs from the FSM inputs :" << '\n' << '\n';
  for (int k = 0; k < inputs_number; ++k)
    put_property(out, inputs[k], false);
  out << '\n' << '\n';

  out << "// private output variables :" << '\n';
  put_fields(out, outputs, outputs_number, "// No output ...");

  // The registers and the next-state variables that feed them, under the
  // names the equations assign.
  out << "// private registers variables :" << '\n' << '\n';
  put_declaration(out, "private bool ", register_fields(*this, prefix), "   ");
  out << '\n' << '\n';

  put_heading(out, "//The constructor :");
  out << "public " << model << "()" << '\n'
      << "{" << '\n'
      << '\n'
      << "  " << "Reset_Automaton()" << ";" << '\n'
      << '\n'
      << "}" << '\n'
      << '\n';
  put_heading(out, "//The methods :");
  out << "// get & set methods for outputs from the FSM inputs :" << '\n' << '\n';
  for (int k = 0; k < outputs_number; ++k)
    put_property(out, outputs[k], true);
  out << '\n' << '\n';

  out << "// Initialisation of the automaton:" << '\n' << '\n';
  out << " private void " << "Reset_Automaton()" << '\n'
      << " {" << '\n'
      << '\n'
      << "  " << "Reset_Inputs()" << ";" << '\n'
      << "  " << "Reset_Outputs()" << ";" << '\n'
      << "  " << "Reset_Registers()" << ";" << '\n'
      << '\n'
      << " }" << '\n'
      << '\n';
  put_reset_fields(out, "inputs", "Reset_Inputs", inputs, inputs_number);
  put_reset_fields(out, "outputs", "Reset_Outputs", outputs, outputs_number);
  put_reset_head(out, "registers", "Reset_Registers");
  for (int i = 0; i < n; ++i)
    out << "  " << prefix << state_vars[i] << " = "
        << (initial_values[i] == 1 ? "!false" : "false") << ";" << '\n'
        << '\n';
  out << " }" << '\n' << '\n' << "// FSM Transition methods:" << '\n' << '\n';
  out << "public void " << "Automaton" << "()" << '\n'
      << " {" << '\n'
      << '\n'
      << "  " << "React()" << ";" << '\n'
      << "  " << "Next()" << ";" << '\n'
      << "  " << "Reset_Inputs()" << ";" << '\n'
      << '\n'
      << " }" << '\n'
      << '\n';
  out << "// Next state method computing:" << '\n' << '\n';
  out << "private void " << " React()" << '\n' << " {" << '\n' << '\n';
  // A C# array of bool, and the equations in C#: every variable they use
  // carries the prefix, so the inputs, locals and outputs get prefixed
  // locals here and the outputs are handed to their fields afterwards.
  out << "  bool[] " << array << " = new bool[" << manager_associe()->Bdd_total_size() << "];"
      << '\n';
  if (has_equations(wood)) {
    for (int k = 0; k < inputs_number; ++k)
      out << "  bool " << prefix << inputs[k] << " = " << inputs[k] << ";" << '\n';
    for (int k = 0; k < outputs_number; ++k)
      out << "  bool " << prefix << outputs[k] << " = false;" << '\n';
    for (int k = 0; k < locals_number; ++k)
      out << "  bool " << prefix << locals[k] << " = false;" << '\n';
    out << "// internal definitions " << '\n';
    wood->Put_csharp(out, array, prefix, "");
    for (int k = 0; k < outputs_number; ++k)
      out << "  " << outputs[k] << " = " << prefix << outputs[k] << ";" << '\n';
    out << '\n';
  }
  out << " }" << '\n' << '\n' << "// Changing method X=Xnext" << '\n' << '\n';
  out << "private void " << "Next" << "()" << '\n' << " {" << '\n' << '\n';
  for (int i = 0; i < n; ++i)
    out << "  " << prefix << state_vars[i] << " = " << prefix << next_state_vars[i] << ";"
        << '\n';
  if (n > 0)
    out << '\n';
  out << " }" << '\n' << '\n';
  out << "}" << '\n';
}
