// C and Arduino sketch texts of equations: one statement per shared BDD node
// (elements of the node array), then the assignment of the root's element.
#include "equations/Bddexpression.h"
#include "equations/wood_writers_common.h"
#include "utilities/Stringpp.h"
#include "utilities/list_set.h"

#include <ostream>
#include <string>

using namespace wood_writers;

namespace {

// The C body of a writable equation; `star` when its variable is a pointer.
void c_equation(const Bddexpression& e, bddpp_manager* m, std::ostream& os,
                const std::string& array, bool star, const std::string& prefix,
                const std::string& suffix) {
  // "  *" and "   " are both three characters wide, so pointer and plain assignments line up. For
  // example, star with prefix "s." and name "x" gives "  *s.x".
  const std::string left =
      (star ? "  *" : "   ") + prefix + m->Name_var_by_bdd(e.variable) + suffix;
  // A single-variable right member becomes a direct copy with the same prefix and suffix on both
  // sides, and no node statements are written.
  if (m->Bdd_is_var(e.expression)) {
    os << left << "= " << prefix << m->Name_var_by_bdd(e.expression) << suffix << ";";
    return;
  }
  // The manager writes one C statement per node into the array, with "0" as the constant. The
  // variable then reads the root's element, negated for link type -1. For example, root id 7, link
  // -1 and array "n" give "   x= !n[7];".
  m->Print_node_for_eval(" || ", " && ", "!", "", prefix, suffix, "0", ";", array, os,
                         e.expression.node());
  os << left << (e.expression.link_type() == -1 ? "= !" : "= ") << array << "["
     << e.expression.node()->global_id << "];";
}

// The Arduino body of a writable equation; `action` when its variable is
// driven through action calls.
void ino_equation(const Bddexpression& e, bddpp_manager* m, std::ostream& os,
                  const std::string& array, bool action, const std::string& prefix,
                  const std::string& suffix, const std::vector<int>& pulse_flags) {
  // A variable that is not an action takes the plain C form, never with a pointer star.
  if (!action) {
    c_equation(e, m, os, array, false, prefix, suffix);
    return;
  }
  // The action name is used bare, with no prefix or suffix, because it forms the names of the
  // called functions.
  const std::string left = m->Name_var_by_bdd(e.variable);
  if (m->Bdd_is_var(e.expression)) {
    os << "  if(" << prefix << m->Name_var_by_bdd(e.expression) << suffix << ")";
  } else {
    m->Print_node_for_eval(" || ", " && ", "!", "", prefix, suffix, "0", ";", array, os,
                           e.expression.node());
    os << (e.expression.link_type() == -1 ? "  if(!" : "  if(") << array << "["
       << e.expression.node()->global_id << "])";
  }
  line_end(os);
  os << "  {";
  line_end(os);
  // The flag is looked up by the variable's index, and entry() gives 0 past the vector's end. With
  // flag 1 the text calls `name_true()` when the condition holds and `name_false()` otherwise.
  // With any other flag it only calls `name()` when the condition holds.
  if (entry(pulse_flags, m->Index_var_by_bdd(e.variable)) == 1) {
    os << "     " << left << "_true();";
    line_end(os);
    os << "  }";
    line_end(os);
    os << "  else";
    line_end(os);
    os << "  {";
    line_end(os);
    os << "     " << left << "_false();";
    line_end(os);
  } else {
    os << "     " << left << "();";
    line_end(os);
  }
  os << "  }";
  line_end(os);
}

}  // namespace

void Bddexpression::put_c(std::ostream& os, const std::string& array,
                          const std::list<std::string>& pointers, const std::string& prefix,
                          const std::string& suffix) const {
  bddpp_manager* m = writable(*this);
  if (!m) return;
  // The pointer list is searched once for this single equation; the forest writer below builds a
  // hash set instead.
  c_equation(*this, m, os, array, item_in(pointers, m->Name_var_by_bdd(variable)), prefix,
             suffix);
}

void Bddexpression::put_ino_grafcet(std::ostream& os, const std::string& array,
                                    const std::list<std::string>& actions,
                                    const std::string& prefix, const std::string& suffix,
                                    const std::vector<int>& pulse_flags) const {
  bddpp_manager* m = writable(*this);
  if (!m) return;
  ino_equation(*this, m, os, array, item_in(actions, m->Name_var_by_bdd(variable)), prefix,
               suffix, pulse_flags);
}

void Bddexpressionwood::Put_c(std::ostream& os, const std::string& array,
                              const std::list<std::string>& pointers, const std::string& prefix,
                              const std::string& suffix) const {
  // Building the set once means each equation's lookup is a hash lookup rather than a scan of the
  // list.
  const name_set star(pointers);
  node_network(*this, os, [&](const Bddexpression& e) {
    // An equation that is not writable writes nothing here, so node_network leaves only an empty
    // line for it.
    if (bddpp_manager* m = writable(e))
      c_equation(e, m, os, array, star.has(m->Name_var_by_bdd(e.variable)), prefix, suffix);
  });
}

void Bddexpressionwood::Put_ino_grafcet(std::ostream& os, const std::string& array,
                                        const std::list<std::string>& actions,
                                        const std::string& prefix, const std::string& suffix,
                                        const std::vector<int>& pulse_flags) const {
  const name_set act(actions);
  // The action names are built into a set once, and the pulse flags pass unchanged to every
  // equation.
  node_network(*this, os, [&](const Bddexpression& e) {
    if (bddpp_manager* m = writable(e))
      ino_equation(e, m, os, array, act.has(m->Name_var_by_bdd(e.variable)), prefix, suffix,
                   pulse_flags);
  });
}

// ---------------------------------------------------------------------------
// C without variable prefix, C# and the cat form
// ---------------------------------------------------------------------------
namespace {

// A positive k gives k spaces (k=4 gives "    "), 0 gives two spaces, and a negative k gives no
// indentation.
std::string csharp_indentation(int k) {
  if (k > 0) return std::string(static_cast<std::size_t>(k), ' ');
  return k == 0 ? "  " : "";
}

void csharp_equation(const Bddexpression& e, bddpp_manager* m, std::ostream& os,
                     const std::string& array, const std::string& prefix,
                     const std::string& suffix, int k) {
  const std::string indent = csharp_indentation(k);
  const std::string left = indent + prefix + m->Name_var_by_bdd(e.variable) + suffix;
  if (m->Bdd_is_var(e.expression)) {
    os << left << "= " << prefix << m->Name_var_by_bdd(e.expression) << suffix << ";";
    return;
  }
  // This form uses "false" as the constant, and the indentation is also passed to the node
  // printing, so node statements and the assignment share one margin.
  m->Print_node_for_eval(" || ", " && ", "!", "", prefix, suffix, "false", ";", indent, array,
                         os, e.expression.node());
  os << left << (e.expression.link_type() == -1 ? "= !" : "= ") << array << "["
     << e.expression.node()->global_id << "];";
}

}  // namespace

void Bddexpression::put_c(std::ostream& os, const std::string& array,
                          const std::list<std::string>& pointers) const {
  // This overload fills in an empty prefix and an empty suffix.
  put_c(os, array, pointers, "", "");
}

void Bddexpressionwood::Put_c(std::ostream& os, const std::string& array,
                              const std::list<std::string>& pointers) const {
  Put_c(os, array, pointers, "", "");
}

void Bddexpression::put_csharp(std::ostream& os, const std::string& array,
                               const std::string& prefix, const std::string& suffix,
                               int indentation) const {
  if (bddpp_manager* m = writable(*this))
    csharp_equation(*this, m, os, array, prefix, suffix, indentation);
}

void Bddexpression::put_csharp(std::ostream& os, const std::string& array,
                               int indentation) const {
  put_csharp(os, array, "", "", indentation);
}

void Bddexpression::put_csharp(std::ostream& os, const std::string& array) const {
  // An indentation of 0 means two spaces, through csharp_indentation.
  put_csharp(os, array, "", "", 0);
}

void Bddexpression::put_csharp(std::ostream& os, const std::string& array,
                               const std::string& prefix, const std::string& suffix) const {
  put_csharp(os, array, prefix, suffix, 0);
}

void Bddexpressionwood::Put_csharp(std::ostream& os, const std::string& array,
                                   const std::string& prefix, const std::string& suffix,
                                   int indentation) const {
  node_network(*this, os, [&](const Bddexpression& e) {
    e.put_csharp(os, array, prefix, suffix, indentation);
  });
}

void Bddexpressionwood::Put_csharp(std::ostream& os, const std::string& array,
                                   int indentation) const {
  Put_csharp(os, array, "", "", indentation);
}

void Bddexpressionwood::Put_csharp(std::ostream& os, const std::string& array) const {
  Put_csharp(os, array, "", "", 0);
}

void Bddexpressionwood::Put_csharp(std::ostream& os, const std::string& array,
                                   const std::string& prefix, const std::string& suffix) const {
  Put_csharp(os, array, prefix, suffix, 0);
}

void Bddexpression::put_cat(std::ostream& os, const std::string& array, int strategy) const {
  bddpp_manager* m = writable(*this);
  if (!m) return;
  // The left member is the array element at the variable's index, not its name. The right member
  // is a sum of products built by the given strategy.
  os << "   " << array << "["
     << unslong2S(static_cast<unsigned long>(m->Index_var_by_bdd(variable))) << "]= ";
  m->Print_cat_sop(" || ", " && ", "!", "", os, expression, array, strategy);
  os << ";";
}

void Bddexpressionwood::Put_cat(std::ostream& os, const std::string& array, int strategy) const {
  // There is no manager check and no mark pass here; each equation in order is written and
  // followed by a line end.
  for (long p : earliest_sort()) {
    at(p)->put_cat(os, array, strategy);
    line_end(os);
  }
}
