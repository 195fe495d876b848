// FBA writers of texts for readers and for synchronous languages: RAGH, BAC,
// French documentation, Lustre, Esterel and LaTeX.
#include <iostream>

#include "explicit/FBA.h"
#include "utilities/Stringpp.h"

// Returns one BDD per state variable, index i matching state_variables[i], built by the manager's
// Bdd_simplify3 from that variable's forcage_1 and forcage_0. Every writer here except ESTEREL_put
// calls it once, before writing any equation.
std::vector<bdd> FBA::next_state_functions() const {
  std::vector<bdd> next;
  next.reserve(static_cast<std::size_t>(state_variables_number));
  for (int i = 0; i < state_variables_number; ++i)
    next.push_back(manager->Bdd_simplify3(forcage_1[i], forcage_0[i]));
  return next;
}

namespace {

// Sum of products in the word syntax shared by RAGH, BAC, Lustre and the
// documentation: " or ", " and ", "not "; constants "0" and "1".
void put_words(bddpp_manager* m, std::ostream& os, const bdd& f, int level) {
  // The fourth argument closes a negation, which LATEX_put uses for \overline{...}; here it is
  // empty, so a negated literal reads "not x". The level is passed through unchanged.
  m->Print_sop(" or ", " and ", "not ", "", os, f, level);
}

// The next-state equations, a blank line and the emission equations, one
// "  name= words;" line each, as RAGH and Lustre write them.
void put_word_equations(bddpp_manager* m, std::ostream& os, const std::string* state_variables,
                        const std::vector<bdd>& next, const std::string* actions,
                        const bdd* emissions, int actions_number, int level) {
  // next holds state_variables_number entries, so i stays inside state_variables. The "X" prefix
  // and "next" suffix rebuild the names the callers declare, so state variable "a" gives the line
  // "  Xanext= ...;".
  for (std::size_t i = 0; i < next.size(); ++i) {
    os << "  X" << state_variables[i] << "next= ";
    put_words(m, os, next[i], level);
    os << ";\n";
  }
  os << "\n";
  // emissions[a] is the condition under which action a is emitted, written under the action's own
  // name.
  for (int a = 0; a < actions_number; ++a) {
    os << "  " << actions[a] << "= ";
    put_words(m, os, emissions[a], level);
    os << ";\n";
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// RAGH
// ---------------------------------------------------------------------------
void FBA::RAGH_put(std::ostream& os, int level) const {
  const int n = state_variables_number;
  // Computed once, before any text is written, and shared by all equations.
  const std::vector<bdd> next = next_state_functions();
  os << "module " << name << ":\n";
  // The Input and Output lists are left out entirely when they are empty. With inputs "a" and "b"
  // this writes "Input: a, b;".
  if (inputs_number > 0) {
    os << "Input: ";
    for (int k = 0; k < inputs_number; ++k) os << (k ? ", " : "") << inputs[k].my_name();
    os << ";\n";
  }
  if (actions_number > 0) {
    os << "Output: ";
    for (int a = 0; a < actions_number; ++a) os << (a ? ", " : "") << actions[a];
    os << ";\n";
  }
  os << "\n" << "Mealy Machine\n" << "Register:\n";
  // Each register line pairs the initial value with the next-state signal. Only the last line ends
  // with ";", so with n = 2 the first ends "," and the second ";".
  for (int i = 0; i < n; ++i)
    os << "  X" << state_variables[i] << ": " << (variable_initialy_false(i) ? "0" : "1") << ": X"
       << state_variables[i] << "next" << (i + 1 < n ? "," : ";") << "\n";
  os << "\n";
  put_word_equations(manager, os, state_variables, next, actions, emissions, actions_number,
                     level);
  os << "\n" << "end\n\n";
  os.flush();
}

// ---------------------------------------------------------------------------
// BAC
// ---------------------------------------------------------------------------
void FBA::BAC_put(std::ostream& os, int level) const {
  const int n = state_variables_number;
  // Writes the sections state, inputs, locals, initial, transition and definitions in that order;
  // each list section is left out when it has no names.
  const std::vector<bdd> next = next_state_functions();
  if (n > 0) {
    os << "state ";
    for (int i = 0; i < n; ++i) os << (i ? ", " : "") << "X" << state_variables[i];
    os << ";\n";
  }
  if (inputs_number > 0) {
    os << "inputs ";
    for (int k = 0; k < inputs_number; ++k) os << (k ? ", " : "") << inputs[k].my_name();
    os << ";\n";
  }
  // The flag is shared by both loops, so a comma goes only between names. With no state variable
  // and one action "o", this writes "locals o;".
  if (n + actions_number > 0) {
    os << "locals ";
    bool first = true;
    // first is cleared in the loop increment, so it turns false only after the first name is
    // written.
    for (int i = 0; i < n; ++i, first = false)
      os << (first ? "" : ", ") << "X" << state_variables[i] << "next";
    for (int a = 0; a < actions_number; ++a, first = false) os << (first ? "" : ", ") << actions[a];
    os << ";\n\n";
  }
  // Without state variables the initial state is the empty product.
  os << "initial ";
  if (n > 0)
    put_words(manager, os, initial, level);
  else
    os << "1";
  os << ";\n\n";
  os << "transition\n";
  // Each state variable takes its next-state local at the step, written as "Xs'= Xsnext;".
  for (int i = 0; i < n; ++i)
    os << "X" << state_variables[i] << "'= " << "X" << state_variables[i] << "next;\n";
  os << "\n" << "definitions\n";
  for (int i = 0; i < n; ++i) {
    os << "X" << state_variables[i] << "next= ";
    put_words(manager, os, next[i], level);
    os << ";\n";
  }
  os << "\n";
  // Action equations follow the next-state definitions after a blank line, as in RAGH.
  for (int a = 0; a < actions_number; ++a) {
    os << actions[a] << "= ";
    put_words(manager, os, emissions[a], level);
    os << ";\n";
  }
  os << "\n";
  os.flush();
}

// ---------------------------------------------------------------------------
// French documentation
// ---------------------------------------------------------------------------
void FBA::DOC_put(std::ostream& os, int level) const {
  const int n = state_variables_number;
  // Writes, in French, the inputs, outputs, locals, D flip-flops with their initial values,
  // next-state equations and emissions; an empty input or output list gets an explicit "Aucune"
  // line.
  const std::vector<bdd> next = next_state_functions();
  os << "nom de l'automate: \"" << name << "\"\n\n";
  if (inputs_number == 0) {
    os << "Aucune Entree ...\n";
  } else {
    os << "Entree(s) booleenne(s): ";
    for (int k = 0; k < inputs_number; ++k) os << (k ? ", " : "") << inputs[k].my_name();
    os << "\n";
  }
  os << "\n";
  if (actions_number == 0) {
    os << "Aucune Sortie ...\n";
  } else {
    os << "Sortie(s) booleenne(s): ";
    for (int a = 0; a < actions_number; ++a) os << (a ? ", " : "") << actions[a];
    os << "\n";
  }
  os << "\n";
  if (n > 0) {
    os << "Variable(s) locale(s): ";
    for (int i = 0; i < n; ++i) os << (i ? ", " : "") << "X" << state_variables[i];
    // The leading ", " is safe because this runs only when n > 0, so at least one name precedes
    // it.
    for (int i = 0; i < n; ++i) os << ", X" << state_variables[i] << "next";
    os << "\n\n";
  }
  // The header is written even when there is no state variable; the list under it is then empty.
  os << "Bascule(s) D: \n";
  for (int i = 0; i < n; ++i)
    os << "  X" << state_variables[i] << ": valeur initiale :"
       << (variable_initialy_false(i) ? "0" : "1") << ", nouvelle valeur sur front: X"
       << state_variables[i] << "next\n";
  os << "\n" << "Equation(s) d'etat futur associee(s):\n";
  // Each next-state equation is followed by the two functions it was built from: forcage_0 printed
  // as next0 and forcage_1 as next1.
  for (int i = 0; i < n; ++i) {
    os << "  X" << state_variables[i] << "next= ";
    put_words(manager, os, next[i], level);
    os << "\n" << "   construit a partir de:\n";
    os << "      X" << state_variables[i] << "next0= ";
    put_words(manager, os, forcage_0[i], level);
    os << "\n" << "      X" << state_variables[i] << "next1= ";
    put_words(manager, os, forcage_1[i], level);
    os << "\n";
  }
  os << "\n" << "Emission de(s) sortie(s):\n";
  for (int a = 0; a < actions_number; ++a) {
    os << " " << actions[a] << "= ";
    put_words(manager, os, emissions[a], level);
    os << "\n";
  }
  os << "\n" << "fin de la documentation ...\n\n";
  os.flush();
}

// ---------------------------------------------------------------------------
// Lustre
// ---------------------------------------------------------------------------
void FBA::LUSTRE_put(std::ostream& os, int level) const {
  const int n = state_variables_number;
  // The node takes its inputs, returns its actions, declares each state variable and its next
  // value as local bools, then defines them between let and tel.
  const std::vector<bdd> next = next_state_functions();
  os << "node " << name;
  if (inputs_number > 0) {
    os << "(";
    for (int k = 0; k < inputs_number; ++k) os << (k ? ", " : "") << inputs[k].my_name();
    // All inputs share one ": bool" type declaration. Without inputs the node has no parameter
    // list.
    os << ": bool)";
  }
  os << "\n";
  if (actions_number > 0) {
    os << "     returns (";
    for (int a = 0; a < actions_number; ++a) os << (a ? ", " : "") << actions[a];
    os << ": bool);\n";
  } else {
    // Without outputs no returns clause is written, only an empty line.
    os << "\n";
  }
  os << "\n";
  if (n > 0) {
    os << "var ";
    for (int i = 0; i < n; ++i) os << (i ? ", " : "") << "X" << state_variables[i];
    for (int i = 0; i < n; ++i) os << ", X" << state_variables[i] << "next";
    os << " :bool;\n\n";
  }
  os << "let\n";
  // A state variable is its initial value at the first instant and the previous next value
  // afterwards, e.g. "Xs= false-> pre(Xsnext);".
  for (int i = 0; i < n; ++i)
    os << "  X" << state_variables[i] << "= " << (variable_initialy_false(i) ? "false" : "true")
       << "-> pre(X" << state_variables[i] << "next);\n";
  os << "\n";
  put_word_equations(manager, os, state_variables, next, actions, emissions, actions_number,
                     level);
  os << "\n" << "tel\n\n";
  os.flush();
}

// ---------------------------------------------------------------------------
// Esterel
// ---------------------------------------------------------------------------
std::string local_FSM_bddtoexpesterel(bddpp_manager* manager, bdd f, int level) {
  // A constant condition becomes Esterel's tick: constant 0 gives "not tick", constant 1 gives
  // "tick", and anything else gives the same word syntax as the other writers.
  if (manager->Bdd_is_tautology(f, 0)) return "not tick";
  if (manager->Bdd_is_tautology(f, 1)) return "tick";
  return manager->Print_sop_to_String(" or ", " and ", "not ", "", f, level);
}

// Does not use next_state_functions. Instead, each state variable's next signal is emitted under
// forcage_1 inside a block aborted under forcage_0, and each action is emitted in parallel under
// its emission condition.
void FBA::ESTEREL_put(std::ostream& os, int level) const {
  const int n = state_variables_number;
  auto cond = [this, level](const bdd& f) { return local_FSM_bddtoexpesterel(manager, f, level); };
  os << "module " << name << ":\n";
  if (inputs_number > 0) {
    os << "input ";
    // A line break and blanks put each further name under the first one. The ";" is written only
    // when there are names, while the blank lines are always written.
    for (int k = 0; k < inputs_number; ++k) os << (k ? ", \n       " : "") << inputs[k].my_name();
    os << ";";
  }
  os << "\n\n";
  if (actions_number > 0) {
    os << "output ";
    for (int a = 0; a < actions_number; ++a) os << (a ? ", \n        " : "") << actions[a];
    os << ";";
  }
  os << "\n\n";
  if (n > 0) {
    os << "signal ";
    for (int i = 0; i < n; ++i) os << (i ? ", \n       " : "") << "X" << state_variables[i];
    for (int i = 0; i < n; ++i) os << ", \n       X" << state_variables[i] << "next";
    os << " in\n\n";
  }
  // Each state variable gets its own parallel branch, which emits Xs at the first instant when it
  // starts true and runs my_pre with Xsnext as S and Xs as preS. Every branch ends with "||", so
  // the loop that follows is the last branch.
  for (int i = 0; i < n; ++i) {
    os << "  [\n";
    if (!variable_initialy_false(i)) os << "    emit X" << state_variables[i] << ";\n";
    os << "    run my_pre [signal X" << state_variables[i] << "next / S, " << "X"
       << state_variables[i] << " / preS]\n";
    os << "  ]\n" << "  ||\n";
  }
  os << "\n" << "  loop\n" << "    [\n";
  for (int i = 0; i < n; ++i) {
    // "||" goes only between variable blocks, never before the first one.
    if (i > 0) os << "    ||\n";
    os << "    abort\n" << "    [\n";
    os << "      present [ " << cond(forcage_1[i]) << " ] then \n";
    os << "        emit X" << state_variables[i] << "next\n";
    os << "      end present\n";
    // The abort condition is forcage_0, so inside the block Xsnext is emitted only while forcage_0
    // does not hold and forcage_1 does.
    os << "    ] when [ " << cond(forcage_0[i]) << " ]\n";
  }
  os << "\n";
  for (int a = 0; a < actions_number; ++a) {
    // Actions whose emission condition is constant 0 are skipped, since they are never emitted.
    if (manager->Bdd_is_tautology(emissions[a], 0)) continue;
    os << "    ||\n";
    os << "    present [ " << cond(emissions[a]) << " ] then \n";
    os << "      emit " << actions[a] << "\n";
    os << "    end present\n";
  }
  // "each tick" restarts the whole loop body at every reaction.
  os << "    ]\n" << "  each tick\n\n";
  os << "end signal\n" << "end module\n\n";
  os.flush();
}

// ---------------------------------------------------------------------------
// LaTeX
// ---------------------------------------------------------------------------
void FBA::LATEX_put(std::ostream& os, int level) const {
  const int n = state_variables_number;
  const std::vector<bdd> next = next_state_functions();
  // Every name goes through the filter, in math mode too: a raw "_" there is
  // a subscript, and a name with two of them stops the typesetter.
  auto F = [](const std::string& text) { return latex_String_filter(text); };
  // The whole sum of products is filtered as one text: products are joined by " + " and literals
  // by ".", and a negated literal is wrapped in \overline{...}.
  auto E = [this, level](const bdd& f) {
    return latex_String_filter(
        manager->Print_sop_to_String(" + ", ".", "\\overline{", "}", f, level));
  };
  os << "\\documentclass[11pt,a4paper]{article}\n"
     << "\\usepackage[francais]{babel}\n"
     << "\\usepackage{epsfig}\n"
     << "\\usepackage{float}\n"
     << "\\usepackage{amsmath}\n"
     << "\\usepackage{amssymb}\n"
     << "\\usepackage{times}\n"
     << "\\setlength{\\textheight}{23.5cm}\n"
     << "\\setlength{\\hoffset}{-2cm}\n"
     << "\\setlength{\\oddsidemargin}{1cm}\n"
     << "\\setlength{\\voffset}{-1cm}\n"
     << "\\setlength{\\textwidth}{17cm}\n\n"
     << "\\pagestyle{empty}\n\n"
     << "\\begin{document}\n"
     << "{\\bf \\noindent Universit\\'e de Marbrevale}\\\n"
     << "\\vspace{1cm}\n"
     << "\\begin{center}\n"
     << "{\\huge Automate: " << F(name) << "}\n"
     << "\\end{center}\n";
  if (inputs_number > 0) {
    os << "\\section{Entr\\'ee(s):} \n" << "\\begin{itemize}\n";
    for (int k = 0; k < inputs_number; ++k) {
      const char* word = "???";
      switch (inputs[k].my_type()) {
        case FSM_pure:
          word = "-";
          break;
        case FSM_bool:
          word = "bool";
          break;
        case FSM_integer:
          word = "integer";
          break;
        default:
          break;
      }
      os << "\\item $" << F(inputs[k].my_name()) << "$: " << word << "\n";
    }
    os << "\\end{itemize}\n\n";
  }
  if (actions_number > 0) {
    os << "\\section{Sortie(s):} \n" << "\\begin{itemize}\n";
    for (int a = 0; a < actions_number; ++a) os << "\\item $" << F(actions[a]) << "$: bool\n";
    os << "\\end{itemize}\n\n";
  }
  if (n > 0) {
    os << "\\section{Bascule(s) D:} \n" << "\\begin{itemize}\n";
    // X^+ denotes a state variable's next value throughout the document.
    for (int i = 0; i < n; ++i)
      os << "\\item  $X" << F(state_variables[i]) << "$: valeur initiale :$"
         << (variable_initialy_false(i) ? "0" : "1") << "$, nouvelle valeur sur front: $X"
         << F(state_variables[i]) << "^+$\n";
    os << "\\end{itemize}\n\n";
    os << "\\paragraph{\\'Equation(s) d'\\'etat futur associee(s):}\n\n" << "\\begin{itemize}\n";
    for (int i = 0; i < n; ++i)
      os << "\\item $X" << F(state_variables[i]) << "^+ = " << E(next[i]) << "$\n";
    os << "\\end{itemize}\n";
    os << "\\paragraph{construit a partir de:}\n\n" << "\\begin{itemize}\n";
    for (int i = 0; i < n; ++i) {
      // The subscripts 1 and 0 mark forcage_1 and forcage_0, the two functions the next value is
      // built from.
      os << "\\item $X" << F(state_variables[i]) << "_1^+ = " << E(forcage_1[i]) << "$\n";
      os << "\\item $X" << F(state_variables[i]) << "_0^+ = " << E(forcage_0[i]) << "$\n";
    }
    os << "\\end{itemize}\n";
  }
  // This section is always written; with neither state variables nor actions its list is empty.
  os << "\\section{\\'Equation de(s) variables locale(s) et des sortie(s):}\n"
     << "\\begin{itemize}\n";
  // Equates each next-state local with the X^+ notation used in the sections above.
  for (int i = 0; i < n; ++i)
    os << "\\item  $X" << F(state_variables[i]) << "next= X" << F(state_variables[i]) << "^+$\n";
  for (int a = 0; a < actions_number; ++a)
    os << "\\item $" << F(actions[a]) << "= " << E(emissions[a]) << "$\n";
  os << "\\end{itemize}\n";
  os << "\\end{document}\n\n";
  os.flush();
}
