// Collection of a manager's unreferenced nodes during a long computation.
#ifndef TREKGEN_AUTOMATON_NODE_COLLECTOR_H
#define TREKGEN_AUTOMATON_NODE_COLLECTOR_H

#include "bdd/bddpp.h"

// The unreferenced nodes are collected when the nodes made since the last
// collection pass a floor and twice the nodes then alive: the work stays
// in proportion to the nodes made, and memory follows what the handles
// hold, not the length of the run. Collecting shows in no text: global ids
// are never given twice.
class node_collector {
 public:
  explicit node_collector(bddpp_manager* m) : m_(m), mark_(m->next_global_id) {}
  void maybe_collect()
  {
    const long made = m_->next_global_id - mark_;
    if (made < floor || made < 2 * alive_)
      return;
    m_->Bdd_gc();
    mark_ = m_->next_global_id;
    alive_ = m_->unique_table ? static_cast<long>(m_->unique_table->size()) : 0;
  }

 private:
  static constexpr long floor = 1L << 18;
  bddpp_manager* m_;
  long mark_;
  long alive_ = 0;
};

#endif
