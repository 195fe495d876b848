// Writers of the automaton as a BLIF netlist and as plain texts whose
// equations are sums of products: Lustre, the French documentation, RAGH,
// and the BAC placeholder.
#include <iostream>
#include <vector>

#include "automaton/b_automaton.h"
#include "automaton/b_automaton_writers_common.h"

using automaton_writers::has_equations;
using automaton_writers::put_joined;

namespace {

// The frame above the equations, shared by both BLIF writers; `keep` is
// null for the whole netlist.
void put_blif_head(std::ostream& out, const b_automaton& a, const std::string& model,
                   const int* keep)
{
  // keep is indexed by variable number: register i is at i and input k at 2n+k. An entry of 1
  // keeps that latch or input, and outputs are always listed.
  const int n = a.state_vars_number;
  out << ".model " << model << '\n';
  if (a.inputs_number > 0) {
    out << ".inputs";
    for (int k = 0; k < a.inputs_number; ++k)
      if (keep == nullptr || keep[2 * n + k] == 1)
        out << ' ' << a.inputs[k];
  }
  // This newline is written even without inputs, so the line after .model is then empty.
  out << '\n';
  if (a.outputs_number > 0) {
    out << ".outputs";
    for (int k = 0; k < a.outputs_number; ++k)
      out << ' ' << a.outputs[k];
    out << '\n';
  }
  // Each latch line is the next-state name, then the register, then the initial value; any value
  // other than 1 is written as 0.
  for (int i = 0; i < n; ++i)
    if (keep == nullptr || keep[i] == 1)
      out << ".latch " << a.next_state_vars[i] << ' ' << a.state_vars[i] << ' '
          << (a.initial_values[i] == 1 ? "1" : "0") << '\n';
  out << '\n';
}

void put_blif_tail(std::ostream& out)
{
  out << '\n' << ".end" << '\n' << '\n';
}

const char* truth(int value)
{
  return value == 1 ? "true" : "false";
}

}  // namespace

void b_automaton::BLIF_put(std::ostream& out, int, const std::string& model) const
{
  // A null keep writes every input and every latch.
  put_blif_head(out, *this, model, nullptr);
  if (wood != nullptr)
    wood->Put_blif(out, "node");
  put_blif_tail(out);
}

void b_automaton::BLIF_restrict_put(std::ostream& out, int, const std::string& model,
                                    int* keep) const
{
  put_blif_head(out, *this, model, keep);
  if (wood != nullptr) {
    // keep is copied into one entry per manager variable, so it must hold at least that many;
    // without a manager the vector is empty.
    const long count = wood->manager != nullptr ? wood->manager->variables_number : 0;
    wood->Put_blif(out, "node", std::vector<int>(keep, keep + count));
  }
  put_blif_tail(out);
}

void b_automaton::LUSTRE_put(std::ostream& out, int strategy, const std::string& model)
{
  const int n = state_vars_number;
  out << "node " << model;
  // A node needs a parameter, so a node without inputs gets the single parameter "useless".
  if (inputs_number == 0) {
    out << "(useless : bool)";
  } else {
    out << '(';
    put_joined(out, inputs, inputs_number, ", ");
    out << ": bool)";
  }
  out << '\n';
  if (outputs_number > 0) {
    out << "     returns (";
    put_joined(out, outputs, outputs_number, ", ");
    out << ": bool);";
  }
  out << '\n' << '\n';

  std::cerr << "nb_var locale detecte: " << locals_number << std::endl;
  std::cout << "nb_var locale detecte: " << locals_number << std::endl;

  // The next-state variables are defined by equations and read by pre():
  // they are locals of the node like the others.
  if (locals_number > 0 || n > 0) {
    out << "var ";
    put_joined(out, locals, locals_number, ", ");
    for (int i = 0; i < n; ++i)
      out << (locals_number > 0 || i > 0 ? ", " : "") << state_vars[i];
    for (int i = 0; i < n; ++i)
      out << ", " << next_state_vars[i];
    out << ": bool;";
  }
  out << '\n';
  out << "let" << '\n';
  // Each register equals its initial value at the first step and its previous next-state value
  // after that, for example "x= true-> pre(xn);".
  for (int i = 0; i < n; ++i)
    out << "  " << state_vars[i] << "= " << truth(initial_values[i]) << "-> pre("
        << next_state_vars[i] << ");" << '\n';
  out << '\n';
  if (has_equations(wood)) {
    out << "  /* internal definitions */" << '\n';
    wood->Put_basic_doc(out, strategy);
    out << '\n';
  }
  out << "tel" << '\n' << '\n';
}

void b_automaton::DOC_put(std::ostream& out, int strategy, const std::string& model)
{
  out << "module: " << model << '\n' << '\n';
  if (inputs_number == 0) {
    out << "Aucune Entree ...";
  } else {
    out << "Entree(s) booleenne(s): ";
    put_joined(out, inputs, inputs_number, ", ");
  }
  out << '\n' << '\n';
  if (outputs_number == 0) {
    out << "Aucune Sortie ...";
  } else {
    out << "Sortie(s) booleenne(s): ";
    put_joined(out, outputs, outputs_number, ", ");
  }
  out << '\n' << '\n';
  out << "Registre(s):" << '\n';
  for (int i = 0; i < state_vars_number; ++i) {
    const int v = initial_values[i];
    out << " - " << state_vars[i] << "valeur initiale: "
        << (v == 1 ? "true" : v == 0 ? "false" : "???") << ", prochaine valeur: "
        << next_state_vars[i] << '\n';
  }
  out << '\n';
  if (has_equations(wood)) {
    out << "Equation(s):" << '\n';
    wood->Put_basic_doc(out, strategy);
    out << '\n';
  }
  out << "fin de la documentation ..." << '\n' << '\n';
}

void b_automaton::RAGH_put(std::ostream& out, int strategy, const std::string& model)
{
  out << "module " << model << ":" << '\n';
  if (inputs_number > 0) {
    out << "Input: ";
    put_joined(out, inputs, inputs_number, ", ");
    out << ";" << '\n';
  }
  if (outputs_number > 0) {
    out << "Output: ";
    put_joined(out, outputs, outputs_number, ", ");
    out << ";" << '\n';
  }
  out << '\n';
  // Locals open a brace block that is closed just before "end".
  if (locals_number > 0) {
    out << "local ";
    put_joined(out, locals, locals_number, ", ");
    out << '\n' << "{" << '\n';
  } else {
    out << '\n';
  }
  out << "Mealy Machine" << '\n' << '\n';
  const int n = state_vars_number;
  if (n > 0) {
    out << "Register: " << '\n';
    // Only a register that starts at 1 is written "1": an undetermined
    // start is written like 0, as everywhere but in the documentation.
    for (int i = 0; i < n; ++i)
      out << state_vars[i] << " : " << (initial_values[i] == 1 ? "1" : "0") << " : "
          << next_state_vars[i] << (i + 1 < n ? "," : ";") << '\n';
    out << '\n';
  }
  if (has_equations(wood)) {
    wood->Put_basic_doc(out, strategy);
    out << '\n';
  }
  if (locals_number > 0)
    out << "}" << '\n';
  out << "end" << '\n' << '\n';
}

// Nothing is written to the stream; only a message goes to standard error.
void b_automaton::BAC_put(std::ostream&, int, const std::string&)
{
  std::cerr << "to do !" << std::endl;
}
