// FBA writers of program code: C code and header, Arduino sketch, C# class.
#include <iostream>

#include "explicit/FBA.h"
#include "utilities/list_set.h"

// ---------------------------------------------------------------------------
// C
// ---------------------------------------------------------------------------
void FBA::c_put(std::ostream& code, std::ostream& header, int level) const {
  // The writer emits a definition file and a matching header; next holds one next-state function
  // per register, in the same order as state_variables, and every loop below indexes both arrays
  // by that shared position.
  const int n = state_variables_number;
  const std::vector<bdd> next = next_state_functions();
  const std::string prefix = name + "_";
  // expr writes f as a sum of products in C syntax: cubes joined by " || ", literals by " && ",
  // negation as "! ". Each variable name gets the automaton name plus "_" in front, so the
  // expressions read the globals and parameters declared below.
  auto expr = [&](std::ostream& os, const bdd& f) {
    manager->Print_sop_pref_suff(" || ", " && ", "! ", "", os, f, prefix.c_str(), "", level);
  };

  // params is built once and reused by both definitions and both header declarations, so the four
  // signatures cannot drift apart. Example: inputs a and b and action go on automaton m give "int
  // m_a, int m_b, int *m_go".
  std::string params;
  for (int k = 0; k < inputs_number; ++k)
    params += (k ? ", int " : "int ") + prefix + inputs[k].my_name();
  // The first action drops its leading comma only when no input came before it. With no inputs and
  // no actions, params stays empty and the functions take "()".
  for (int a = 0; a < actions_number; ++a)
    params += (a == 0 && inputs_number == 0 ? "int *" : ", int *") + prefix + actions[a];

  // Registers and their next twins become file-scope globals in the code stream only; the header
  // declares just the two functions. With no registers nothing is printed, since a bare "int ;"
  // would not compile.
  if (n > 0) {
    code << "int " << prefix << "X" << state_variables[0];
    for (int i = 1; i < n; ++i) code << ",\n    " << prefix << "X" << state_variables[i];
    for (int i = 0; i < n; ++i) code << ",\n    " << prefix << "X" << state_variables[i] << "next";
    code << ";\n\n";
  }
  code << "void " << name << "_reset_automaton(" << params << ")\n" << "{\n";
  header << "extern void " << name << "_reset_automaton(" << params << ");\n\n";
  // A register whose initial value is true is written as "!0". The parameters are accepted here
  // but not read.
  for (int i = 0; i < n; ++i)
    code << "  " << prefix << "X" << state_variables[i] << "= "
         << (variable_initialy_false(i) ? "0" : "!0") << ";\n";
  code << "}\n\n";

  code << "void " << name << "_automaton(" << params << ")\n" << "{\n";
  header << "extern void " << name << "_automaton(" << params << ");\n";
  // All next values are computed from the current registers before any register is overwritten.
  // Writing straight into the registers would let a later function read a register that has
  // already changed.
  for (int i = 0; i < n; ++i) {
    code << "  " << prefix << "X" << state_variables[i] << "next= ";
    expr(code, next[i]);
    code << ";\n";
  }
  code << "\n";
  // Emissions are also computed from the current registers and inputs, then stored through the
  // action pointers, so the caller must pass valid int addresses.
  for (int a = 0; a < actions_number; ++a) {
    code << "  *" << prefix << actions[a] << "= ";
    expr(code, emissions[a]);
    code << ";\n";
  }
  code << "\n";
  // The state is committed only after every next value and output exists, so each call is one
  // synchronous step.
  for (int i = 0; i < n; ++i)
    code << "  " << prefix << "X" << state_variables[i] << "= " << prefix << "X"
         << state_variables[i] << "next;\n";
  code << "}\n\n";
  code.flush();
  header.flush();
}

// ---------------------------------------------------------------------------
// Arduino sketch
// ---------------------------------------------------------------------------
void FBA::ino_put_grafcet(std::ostream& os, int level, std::list<std::string>& pulses) const {
  // Unlike the C writer, no header is produced: the user code the sketch calls is declared inline
  // as extern prototypes.
  const int n = state_variables_number;
  const std::vector<bdd> next = next_state_functions();
  const std::string prefix = name + "_";
  auto expr = [&](const bdd& f) {
    manager->Print_sop_pref_suff(" || ", " && ", "! ", "", os, f, prefix.c_str(), "", level);
  };
  // pulse[a] is true when the action's name appears in pulses. A pulse action gets one call while
  // its emission holds; any other action gets its _true or _false call on every loop.
  std::vector<bool> pulse(static_cast<std::size_t>(actions_number));
  for (int a = 0; a < actions_number; ++a) pulse[a] = item_in(pulses, actions[a]);

  // The sketch links against user functions: my_setup, my_before, my_after, one int reader per
  // input carrying the input's bare name, and the action callbacks.
  os << "extern void my_setup(void);\n"
     << "extern void my_before(void);\n"
     << "extern void my_after(void);\n";
  for (int k = 0; k < inputs_number; ++k) os << "extern int " << inputs[k].my_name() << "(void);\n";
  for (int a = 0; a < actions_number; ++a) {
    if (pulse[a])
      os << "extern void " << actions[a] << "(void);\n";
    else
      os << "extern void " << actions[a] << "_true(void);\n"
         << "extern void " << actions[a] << "_false(void);\n";
  }
  os << "\n";

  // Registers, input copies, action values and next twins share one int declaration. The prefix
  // keeps the copies apart from the readers: input b is read by b() into m_b.
  std::vector<std::string> globals;
  for (int i = 0; i < n; ++i) globals.push_back(prefix + "X" + state_variables[i]);
  for (int k = 0; k < inputs_number; ++k) globals.push_back(prefix + inputs[k].my_name());
  for (int a = 0; a < actions_number; ++a) globals.push_back(prefix + actions[a]);
  for (int i = 0; i < n; ++i) globals.push_back(prefix + "X" + state_variables[i] + "next");
  // When there are no registers, inputs or actions, the declaration is left out.
  if (!globals.empty()) {
    os << "int " << globals[0];
    for (std::size_t g = 1; g < globals.size(); ++g) os << ",\n    " << globals[g];
    os << ";\n\n";
  }

  os << "void setup()\n" << "{\n" << "  my_setup();\n";
  for (int i = 0; i < n; ++i)
    os << "  " << prefix << "X" << state_variables[i] << "= "
       << (variable_initialy_false(i) ? "0" : "!0") << ";\n";
  os << "}\n\n";

  // Each loop runs in order: my_before, sample every input once, compute all next values, evaluate
  // and dispatch each action, commit the registers, then my_after. Every expression therefore sees
  // the same sample of the inputs.
  os << "void loop()\n"
     << "{\n"
     << "  /* user before() function call */\n"
     << "  my_before();\n\n"
     << "  /* inputs reading */\n";
  for (int k = 0; k < inputs_number; ++k)
    os << "  " << prefix << inputs[k].my_name() << "= " << inputs[k].my_name() << "();\n";
  os << "\n";
  for (int i = 0; i < n; ++i) {
    os << "  " << prefix << "X" << state_variables[i] << "next= ";
    expr(next[i]);
    os << ";\n";
  }
  os << "\n";
  // Each action's value is stored in its global and dispatched at once. For a level action the
  // printed braces form an if/else around _true and _false, and the brace printed after the branch
  // closes whichever block was opened last.
  for (int a = 0; a < actions_number; ++a) {
    os << "  " << prefix << actions[a] << "= ";
    expr(emissions[a]);
    os << ";\n";
    os << "  if(" << prefix << actions[a] << ")\n" << "  {\n";
    if (pulse[a])
      os << "    " << actions[a] << "();\n";
    else
      os << "    " << actions[a] << "_true();\n"
         << "  }\n"
         << "  else\n"
         << "  {\n"
         << "    " << actions[a] << "_false();\n";
    os << "  }\n";
  }
  os << "\n";
  for (int i = 0; i < n; ++i)
    os << "  " << prefix << "X" << state_variables[i] << "= " << prefix << "X" << state_variables[i]
       << "next;\n";
  os << "  /* user after() function call */\n" << "  my_after();\n" << "}\n\n";
  os.flush();
}

// ---------------------------------------------------------------------------
// C#
// ---------------------------------------------------------------------------
namespace {

const char* const csharp_separator =
    "//....................................................................................";

// One get/set property over a private field.
void put_csharp_property(std::ostream& os, const std::string& property, const std::string& field,
                         bool output) {
  // The property name is the given prefix glued to the field name, such as P_ for inputs and GS_
  // for outputs. The setter assigns only when the value differs, and output changes only the
  // spacing of the text.
  os << " public bool " << property << field << "\n"
     << " {\n"
     << "\n"
     << "   get {\n"
     << "   return " << field << ";\n"
     << "\n"
     << "      }\n"
     << "\n"
     << "   set {\n"
     << "     if (value != " << (output ? " " : "") << field << "){\n"
     << (output ? "       " : "        ") << field << " = value;\n"
     << "\n"
     << "      }\n"
     << "    }\n"
     << "  }\n"
     << "\n";
}

}  // namespace

void FBA::CSHARP_put(std::ostream& os, int level) const {
  const int n = state_variables_number;
  const std::vector<bdd> next = next_state_functions();
  // C# assigns no number to a bool: the constants are written as literals.
  auto expr = [&](const bdd& f) {
    // Non-constant functions are printed with a " " prefix and no automaton name, so they refer to
    // the bare private fields declared by this writer.
    if (manager->Bdd_is_tautology(f, 0))
      os << "false";
    else if (manager->Bdd_is_tautology(f, 1))
      os << "true";
    else
      manager->Print_sop_pref_suff(" || ", " && ", "! ", "", os, f, " ", "", level);
  };
  // banner frames a title between two separator lines.
  auto banner = [&](const char* title) {
    os << csharp_separator << "\n" << title << "\n" << csharp_separator << "\n\n";
  };

  banner("// Libraries :");
  os << " using System; \n";
  banner("// Class :");
  os << " public class " << name << " {\n";
  banner("// private attributs:");
  os << "// private input variables :\n\n";
  // With no inputs, a comment line stands in for the field list.
  if (inputs_number == 0)
    os << "// No inputs ...";
  else
    for (int k = 0; k < inputs_number; ++k) os << "private bool " << inputs[k].my_name() << ";\n";
  os << "\n\n\n";
  os << "// get & set methods for inputs from the FSM inputs :\n\n";
  for (int k = 0; k < inputs_number; ++k) put_csharp_property(os, "P_", inputs[k].my_name(), false);
  os << "\n\n";
  os << "// private output variables :\n";
  if (actions_number == 0)
    os << "// No output ...";
  else
    for (int a = 0; a < actions_number; ++a) os << "private bool " << actions[a] << ";\n";
  os << "\n\n\n";
  os << "// private registers variables :\n\n";
  // Registers and their next twins share one private bool declaration, which is skipped when there
  // are no registers.
  if (n > 0) {
    os << "private bool X" << state_variables[0];
    for (int i = 1; i < n; ++i) os << ",\n   X" << state_variables[i];
    for (int i = 0; i < n; ++i) os << ",\n   X" << state_variables[i] << "next";
    os << ";\n\n";
  }
  os << "\n\n";

  banner("//The constructor :");
  // Because the constructor calls Reset_Automaton, a new instance starts with inputs and outputs
  // false and registers at their initial values.
  os << "public " << name << "()\n"
     << "{\n\n"
     << "  Reset_Automaton();\n\n"
     << "}\n\n";
  banner("//The methods :");
  os << "// get & set methods for outputs from the FSM inputs :\n\n";
  for (int a = 0; a < actions_number; ++a) put_csharp_property(os, "GS_", actions[a], true);
  os << "\n\n";

  os << "// Initialisation of the automaton:\n\n"
     << " private void Reset_Automaton() {\n\n"
     << "  Reset_Inputs();\n"
     << "  Reset_Outputs();\n"
     << "  Reset_Registers();\n\n"
     << " }\n\n";
  os << "// Initialisation methods of the automaton boolean inputs:\n\n"
     << " private void Reset_Inputs() {\n\n";
  for (int k = 0; k < inputs_number; ++k) os << "   " << inputs[k].my_name() << " = false;\n\n";
  os << " }\n\n";
  os << "// Initialisation methods of the automaton boolean outputs:\n\n"
     << " private void Reset_Outputs() {\n\n";
  for (int a = 0; a < actions_number; ++a) os << "   " << actions[a] << " = false;\n\n";
  os << " }\n\n";
  os << "// Initialisation methods of the automaton boolean registers:\n\n"
     << " private void Reset_Registers() {\n\n";
  // A register whose initial value is true is written as "!false".
  for (int i = 0; i < n; ++i)
    os << "  X" << state_variables[i] << " = " << (variable_initialy_false(i) ? "false" : "!false")
       << ";\n\n";
  os << " }\n\n";

  // Automaton runs React, then Next, then clears the inputs. A caller must set the inputs through
  // the P_ properties before every call, because an input not set again reads false.
  os << "// FSM Transition methods:\n\n"
     << "public void Automaton() {\n\n"
     << "  React();\n"
     << "  Next();\n"
     << "  Reset_Inputs();\n\n"
     << " }\n\n";
  os << "// Next state method computing:\n\n"
     << "private void  React() {\n\n";
  // React writes every next twin and output from the unchanged registers; the registers move only
  // in Next.
  for (int i = 0; i < n; ++i) {
    os << "  X" << state_variables[i] << "next = ";
    expr(next[i]);
    os << ";\n";
  }
  os << "\n\n";
  for (int a = 0; a < actions_number; ++a) {
    os << "   " << actions[a] << " = ";
    expr(emissions[a]);
    os << ";\n\n";
  }
  os << " }\n\n";
  os << "// Changing method X=Xnext\n\n"
     << "private void Next() {\n\n";
  for (int i = 0; i < n; ++i)
    os << "  X" << state_variables[i] << " = X" << state_variables[i] << "next;\n\n";
  os << "   }\n\n"
     << "}\n";
  os.flush();
}
