// Small helpers shared by the automaton's text writers.
#ifndef TREKGEN_AUTOMATON_B_AUTOMATON_WRITERS_COMMON_H
#define TREKGEN_AUTOMATON_B_AUTOMATON_WRITERS_COMMON_H

#include <list>
#include <ostream>
#include <set>
#include <string>

#include "automaton/b_automaton.h"

namespace automaton_writers {

// Whether the forest exists and holds at least one equation: the writers
// hand it to a forest writer only then.
inline bool has_equations(const Bddexpressionwood* wood)
{
  return wood != nullptr && wood->exp_number() > 0;
}

// The names joined by `separator`, each between `before` and `after`.
inline void put_joined(std::ostream& out, const std::string* names, int count,
                       const std::string& separator, const std::string& before = "",
                       const std::string& after = "")
{
  for (int i = 0; i < count; ++i)
    out << (i == 0 ? "" : separator) << before << names[i] << after;
}

inline std::list<std::string> as_list(const std::string* names, int count)
{
  std::list<std::string> list;
  for (int i = 0; i < count; ++i)
    list.push_back(names[i]);
  return list;
}

// The outputs (by output number) that some equation reads: where a target
// language drives an output through something that cannot be read back (a
// pointer, an action call, a port), the frame keeps the value readable.
inline std::set<int> outputs_read_inside(const b_automaton& a)
{
  std::set<int> read;
  const Bddexpressionwood* wood = a.wood;
  if (wood == nullptr || a.outputs_number <= 0)
    return read;
  const long first = 2L * a.state_vars_number + a.inputs_number;
  for (long p : wood->exp_ids) {
    const Bddexpression* e = wood->exp_table[static_cast<std::size_t>(p)];
    if (e == nullptr)
      continue;
    for (long q : e->dependances)
      if (q != p && q >= first && q < first + a.outputs_number)
        read.insert(static_cast<int>(q - first));
  }
  return read;
}

}  // namespace automaton_writers

#endif
