// The automaton as readable text.
#include <iostream>

#include "automaton/b_automaton.h"

// Renders f as a sum of products through the manager, with " or ", " and " and " not " as the
// connectives; level is passed through unchanged.
std::string b_automaton::bddtoString(bdd f, int level)
{
  return manager_associe()->Print_sop_to_String(" or ", " and ", " not ", "",
                                                f, level);
}

// Writes the same sum of products as bddtoString, but straight to the stream and with "not "
// lacking a leading space; the stream is flushed before it is returned.
std::ostream& b_automaton::putbdd(bdd f, std::ostream& out, int level)
{
  manager_associe()->Print_sop(" or ", " and ", "not ", "", out, f, level);
  out.flush();
  return out;
}

namespace {

void put_names(std::ostream& out, const char* head, const std::string* names,
               int count)
{
  // A zero or negative count writes nothing, so an automaton without locals gets no empty "locals
  // ;" section.
  if (count <= 0)
    return;
  out << head;
  for (int i = 0; i < count; ++i)
    out << (i == 0 ? "" : ", ") << names[i];
  out << ";" << std::endl << std::endl;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, b_automaton& a)
{
  // Each register is written as its name, its next-state name and its initial value joined by
  // colons, for example "state x:xn:1, y:yn:0;".
  const int n = a.state_vars_number;
  if (n > 0) {
    out << "state ";
    for (int i = 0; i < n; ++i)
      out << (i == 0 ? "" : ", ") << a.state_vars[i] << ":"
          << a.next_state_vars[i] << ":" << a.initial_values[i];
    out << ";" << std::endl << std::endl;
  }
  put_names(out, "inputs ", a.inputs, a.inputs_number);
  put_names(out, "outputs ", a.outputs, a.outputs_number);
  put_names(out, "locals ", a.locals, a.locals_number);

  Bddexpressionwood* wood = a.wood;
  const std::set<long> none;
  // Without a forest an empty local set is used, so both loops below see no equations; the
  // reference stays valid because none outlives them.
  const std::set<long>& defined = wood != nullptr ? wood->exp_ids : none;

  // Line i names the i-th equation; in an automaton whose next-state
  // variables all have equations, that is the next state of register i.
  // Without enough equations the register's next-state name stands in.
  out << "initial" << std::endl;
  // The ids come from a std::set, so they are visited in ascending order, and each register takes
  // the next one.
  auto e = defined.begin();
  for (int i = 0; i < n; ++i) {
    if (e != defined.end())
      out << a.bddtoString(wood->Exp_table()[*e++]->variable, 2);
    else
      out << a.next_state_vars[i];
    out << "' = " << a.initial_values[i] << std::endl;
  }
  out << std::endl;

  if (!defined.empty()) {
    out << "definitions" << std::endl;
    for (long p : defined) {
      Bddexpression* equation = wood->Exp_table()[p];
      out << a.bddtoString(equation->variable, 2) << " = ";
      a.putbdd(equation->expression, out, 2);
      out << ";" << std::endl;
    }
    out << std::endl;
  }
  // A section is written only when its BDD differs from a default-constructed bdd().
  if (a.assertion != bdd())
    out << "assertion " << a.bddtoString(a.assertion, 2) << ";" << std::endl
        << std::endl;
  if (a.invariant != bdd())
    out << "invariant " << a.bddtoString(a.invariant, 2) << ";" << std::endl
        << std::endl;
  return out;
}
