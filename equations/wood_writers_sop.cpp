// Sum-of-products texts of equations: Lustre/documentation/RAGH, SystemC,
// LaTeX and Esterel. These writers open no mark pass.
#include "equations/Bddexpression.h"
#include "equations/wood_writers_common.h"
#include "utilities/Stringpp.h"

#include <ostream>
#include <string>

using namespace wood_writers;

// No ";" is written here; Put_basic_doc adds it after each equation.
void Bddexpression::put_basic_doc(std::ostream& os, int strategy) const {
  bddpp_manager* m = writable(*this);
  if (!m) return;
  os << m->Name_var_by_bdd(variable) << " = ";
  m->Print_sop(" or ", " and ", "not ", "", os, expression, strategy);
}

// An assignment, not a comparison: `x <= e;` in C++ compares and drops the
// result, so the signal would never change.
void Bddexpression::put_systemc(std::ostream& os, int strategy) const {
  bddpp_manager* m = writable(*this);
  if (!m) return;
  os << m->Name_var_by_bdd(variable) << " = ";
  // C++ operators are used, with "! " followed by a space for negation.
  m->Print_sop(" || ", " && ", "! ", "", os, expression, strategy);
  os << ";";
}

void Bddexpression::put_latex(std::ostream& os, int strategy) const {
  bddpp_manager* m = writable(*this);
  if (!m) return;
  // Both the name and the whole sum-of-products text pass through latex_String_filter. Products
  // use "." and sums use "+".
  os << "$" << latex_String_filter(m->Name_var_by_bdd(variable)) << " = "
     << latex_String_filter(
            m->Print_sop_to_String(" + ", ".", "\\overline{", "}", expression, strategy))
     << "$";
}

void Bddexpression::put_esterel(std::ostream& os, int strategy) const {
  bddpp_manager* m = writable(*this);
  if (!m) return;
  // The condition is the Esterel sum of products of the right member, and the variable is emitted
  // when that condition is present.
  os << "  present [" << m->Print_sop_to_ESTEREL_String(expression, strategy) << "] then";
  line_end(os);
  os << "    emit " << m->Name_var_by_bdd(variable);
  line_end(os);
  os << "  end present";
}

void Bddexpressionwood::Put_basic_doc(std::ostream& os, int strategy) const {
  for (long p : earliest_sort()) {
    at(p)->put_basic_doc(os, strategy);
    // The ";" is written even when the equation is not writable, so such an equation gives a line
    // holding only ";".
    os << ";";
    line_end(os);
  }
}

void Bddexpressionwood::Put_systemc(std::ostream& os, int strategy) const {
  for (long p : earliest_sort()) {
    // The four-space indent is written before the check for a writable equation, so an unwritable
    // equation leaves a line of spaces.
    os << "    ";
    at(p)->put_systemc(os, strategy);
    line_end(os);
  }
}

void Bddexpressionwood::Put_latex(std::ostream& os, int strategy) const {
  os << "\\begin{itemize}";
  line_end(os);
  for (long p : earliest_sort()) {
    os << "\\item ";
    at(p)->put_latex(os, strategy);
    line_end(os);
  }
  os << "\\end{itemize}";
  line_end(os);
}

void Bddexpressionwood::Put_esterel(std::ostream& os, int strategy) const {
  bool first = true;
  for (long p : earliest_sort()) {
    if (!first) {
      // "||" separates the blocks, so it is written before every block except the first and never
      // at the end.
      os << "  ||";
      line_end(os);
    }
    first = false;
    at(p)->put_esterel(os, strategy);
    line_end(os);
  }
}
