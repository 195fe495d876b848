// Key of a BDD handle of one manager in hash containers: the node and the
// link polarity. Functions of one manager are canonical, so two handles with
// the same key are the same function, and equivalence needs no BDD walk.
#ifndef TREKGEN_EXPLICIT_FBA_NODE_KEY_H
#define TREKGEN_EXPLICIT_FBA_NODE_KEY_H

#include <cstddef>
#include <functional>

#include "bdd/bddpp.h"

namespace fba_internal {

struct handle_key {
  bdd_node* node;
  int link;
  bool operator==(const handle_key& o) const { return node == o.node && link == o.link; }
};

struct handle_key_hash {
  std::size_t operator()(const handle_key& k) const {
    return std::hash<const void*>()(k.node) * 2 + (k.link == 1 ? 1 : 0);
  }
};

inline handle_key key_of(const bdd& f) { return {f.node(), f.link_type()}; }

}  // namespace fba_internal

#endif
