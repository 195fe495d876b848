// Helpers shared by the equation and forest writers.
#ifndef TREKGEN_EQUATIONS_WOOD_WRITERS_COMMON_H
#define TREKGEN_EQUATIONS_WOOD_WRITERS_COMMON_H

#include "equations/Bddexpression.h"

#include <list>
#include <ostream>
#include <string>
#include <unordered_set>
#include <vector>

namespace wood_writers {

inline bool present(const bdd& f) { return f.manager_ref() && f.node(); }

// The manager of an equation that can be written (its forest has a manager,
// its variable and right member are present), else null.
inline bddpp_manager* writable(const Bddexpression& e) {
  if (!e.wood || !e.wood->manager) return nullptr;
  if (!present(e.variable) || !present(e.expression)) return nullptr;
  return e.wood->manager;
}

// Every line end of the writers flushes the stream.
inline void line_end(std::ostream& os) { os << std::endl; }

// A name list searched once per name: made a hash set once per forest text.
class name_set {
 public:
  explicit name_set(const std::list<std::string>& names) : set_(names.begin(), names.end()) {}
  bool has(const std::string& name) const { return set_.count(name) != 0; }

 private:
  std::unordered_set<std::string> set_;
};

// Entry p of a caller's array, 0 past its end.
inline int entry(const std::vector<int>& v, long p) {
  return p >= 0 && static_cast<std::size_t>(p) < v.size() ? v[static_cast<std::size_t>(p)] : 0;
}

// The node-network pattern: nothing without a manager, else one mark pass and
// every equation of the order through `write`, a line end after each.
template <class Write>
void node_network(const Bddexpressionwood& w, std::ostream& os, Write write) {
  if (!w.manager) return;
  w.manager->Bdd_global_clear_marks();
  for (long p : w.earliest_sort()) {
    write(*w.exp_table[static_cast<std::size_t>(p)]);
    line_end(os);
  }
}

}  // namespace wood_writers

#endif
