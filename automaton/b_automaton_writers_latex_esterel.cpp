// Writers of the automaton as a LaTeX document (French) and as an Esterel
// module.
#include <string>

#include "automaton/b_automaton.h"
#include "automaton/b_automaton_writers_common.h"
#include "utilities/Stringpp.h"

using automaton_writers::has_equations;

// Writes a standalone French LaTeX article: a fixed preamble and heading, the model name as title,
// then sections for inputs, outputs, registers and equations. The strategy reaches only the
// equation writer.
void b_automaton::LATEX_put(std::ostream& out, int strategy, const std::string& model)
{
  out << "\\documentclass[11pt,a4paper]{article}" << '\n'
      << "\\usepackage[francais]{babel}" << '\n'
      << "\\usepackage{epsfig}" << '\n'
      << "\\usepackage{float}" << '\n'
      << "\\usepackage{amsmath}" << '\n'
      << "\\usepackage{amssymb}" << '\n'
      << "\\usepackage{times}" << '\n'
      << "\\setlength{\\textheight}{23.5cm}" << '\n'
      << "\\setlength{\\hoffset}{-2cm}" << '\n'
      << "\\setlength{\\oddsidemargin}{1cm}" << '\n'
      << "\\setlength{\\voffset}{-1cm}" << '\n'
      << "\\setlength{\\textwidth}{17cm}" << '\n'
      << '\n'
      << "\\pagestyle{empty}" << '\n'
      << '\n'
      << "\\begin{document}" << '\n'
      << "{\\bf \\noindent Universit\\'e de Marbrevale}\\" << '\n'
      << "\\vspace{1cm}" << '\n'
      << "\\begin{center}" << '\n'
      << "{\\huge module: " << latex_String_filter(model) << "}" << '\n'
      << "\\end{center}" << '\n';
  // An underscore starts a subscript in math mode, where every signal name
  // stands, and is refused in text, where the model name stands: all of
  // them go through the filter, not only the registers.
  if (inputs_number > 0) {
    // The inputs section and its list appear only when there is at least one input, so an empty
    // itemize is never written here.
    out << "\\section{Entr\\'ee(s) bool\\'eenne(s):} " << '\n' << "\\begin{itemize}" << '\n';
    for (int k = 0; k < inputs_number; ++k)
      out << "\\item $" << latex_String_filter(inputs[k]) << "$: " << '\n';
    out << "\\end{itemize}" << '\n' << '\n';
  }
  out << '\n';
  if (outputs_number > 0) {
    out << "\\section{Sortie(s) bool\\'eenne(s):} " << '\n' << "\\begin{itemize}" << '\n';
    for (int k = 0; k < outputs_number; ++k)
      out << "\\item $" << latex_String_filter(outputs[k]) << "$" << '\n';
    out << "\\end{itemize}" << '\n' << '\n';
  }
  // A list without items stops pdflatex: a circuit without registers keeps
  // the heading alone.
  const bool registers = state_vars_number > 0;
  out << "\\section{Registre(s):}" << '\n';
  if (registers)
    out << "\\begin{itemize}" << '\n';
  for (int i = 0; i < state_vars_number; ++i) {
    const int v = initial_values[i];
    out << "\\item $" << latex_String_filter(state_vars[i]) << "$ valeur initiale: $"
        << (v == 1 ? "true" : v == 0 ? "false" : "???") << "$"
        << ", nouvelle valeur sur front: $" << latex_String_filter(next_state_vars[i]) << "$"
        << '\n';
  }
  if (registers)
    out << "\\end{itemize}" << '\n';
  out << '\n';
  // The equations section appears only when has_equations accepts the tree; Put_latex then writes
  // the equations using the given strategy.
  if (has_equations(wood)) {
    out << "\\section{\\'Equation(s):}" << '\n';
    wood->Put_latex(out, strategy);
    out << '\n';
  }
  out << "\\end{document}" << '\n' << '\n';
}

// Writes an Esterel module: the input and output declarations, then one parallel branch per
// register, then the equations in a loop restarted at each tick. Each name after the first in a
// declaration goes on its own indented line.
void b_automaton::ESTEREL_put(std::ostream& out, int strategy, const std::string& model)
{
  const int n = state_vars_number;
  out << "module " << model << ":" << '\n';
  if (inputs_number > 0) {
    out << "input " << inputs[0];
    for (int k = 1; k < inputs_number; ++k)
      out << ", " << '\n' << "       " << inputs[k];
    out << ";";
  }
  out << '\n';
  if (outputs_number > 0) {
    out << "output " << outputs[0];
    for (int k = 1; k < outputs_number; ++k)
      out << ", " << '\n' << "        " << outputs[k];
    out << ";";
  }
  out << '\n' << '\n';

  const bool has_signals = n > 0 || locals_number > 0;
  if (has_signals) {
    out << "signal ";
    bool first = true;
    // The lambda puts a comma before every name but the first, across all three lists: state
    // variables, next-state variables, then locals.
    auto put = [&](const std::string& name) {
      out << (first ? "" : ", ") << name;
      first = false;
    };
    for (int i = 0; i < n; ++i)
      put(state_vars[i]);
    for (int i = 0; i < n; ++i)
      put(next_state_vars[i]);
    for (int k = 0; k < locals_number; ++k)
      put(locals[k]);
    out << " in" << '\n' << '\n';
  }

  const bool loop = has_equations(wood);
  for (int i = 0; i < n; ++i) {
    // Each register branch first emits its state signal when the initial value is 1. It then runs
    // my_pre with S renamed to the next-state signal and preS renamed to the state signal.
    out << "  [" << '\n';
    if (initial_values[i] == 1)
      out << "    emit " << state_vars[i] << ";" << '\n';
    out << "    run my_pre [signal " << next_state_vars[i] << " / S, " << "  " << state_vars[i]
        << " / preS]" << '\n'
        << "  ]" << '\n';
    // With three registers and equations, three separators are written, the last one before the
    // loop; without equations, two are written, so no branch is left dangling.
    if (i + 1 < n || loop)
      out << "  ||" << '\n';
  }
  out << '\n';
  if (loop) {
    out << "  loop" << '\n' << "    [" << '\n';
    wood->Put_esterel(out, strategy);
    out << '\n' << "    ]" << '\n' << "  each tick" << '\n';
  }
  out << '\n';
  if (has_signals)
    out << "end signal" << '\n';
  out << "end module" << '\n' << '\n';
}
