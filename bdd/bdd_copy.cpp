// Copies of functions across managers (by position, through a position map,
// by name) and the copy of a manager's variables into a new manager.
#include "bdd/bddpp.h"

#include "bdd/bdd_restrict_memo.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <unordered_map>
#include <vector>

namespace {

void Bad_call() { std::cerr << "ERROR: Bad call of Bdd_isomorphe() !" << std::endl; }

inline long Position(const bdd_node* x) { return x->manager()->positions[x->var_id]; }

// Position of a destination node, the constant node counting as -1.
inline long Destination_position(const bdd_node* x) {
  return x->var_id == -1 ? -1 : Position(x);
}

// Checks that every variable of x has a place in the destination: the same
// position (no map: the copy by position) or the position the map gives. A
// copy that would reach outside the destination's variables, or a copy
// through a map without map, is refused as a whole rather than building a
// wrong function or reading past its arrays.
bool Fits(bddpp_manager* destination, bddpp_manager* source, bdd_node* x, const long* map) {
  for (long id : source->Node_support(x)) {
    const long p = source->positions[id];
    const long q = map ? map[p] : p;
    if (q < 0 || q >= destination->variables_number) return false;
  }
  return true;
}

enum class by { position, map, name };

// Node-level copy. Where the destination's order does not keep the order of
// a node and its children, the node is rebuilt through the connectives and
// its result keeps one extra reference per rebuilding.
//
// With the destination's computed table switched on, each source node is
// copied once: a later request would only find the nodes already made. The
// extra references are then added afterwards, as many per node as the plain
// copy (which copies a shared node once per path) would have added.
struct node_copier {
  bddpp_manager* d;
  bddpp_manager* s;
  by mode;
  const long* map;
  bool remember;

  struct copied {
    bdd_node* result;
    bool rebuilt;
  };
  std::unordered_map<bdd_node*, copied> done;

  bdd_node* Run(bdd_node* x) {
    if (x == s->Bdd_node_one()) return d->Bdd_node_one();
    if (remember) {
      auto known = done.find(x);
      if (known != done.end()) return known->second.result;
    }
    // By name the variable is found (or made) before the children are copied.
    long id = -1;
    if (mode == by::name) {
      const std::string name = s->names[x->var_id];  // the arrays may grow below
      id = d->Id_var_by_name(name);
      if (id < 0) id = d->New_node_var_last(name)->var_id;
    }
    bdd_node* t = Run(x->then_node);
    bdd_node* e = Run(x->else_node);
    const long p = Position(x);
    long q = p;
    if (mode == by::map) q = map[p];
    if (mode == by::name) q = d->positions[id];
    bdd_node* r;
    bool rebuilt = false;
    // A map that sends two variables to one can make the two children the
    // same function; such a node would not be reduced, so it goes through the
    // connectives, which give the child itself.
    const bool same_children = t == e && x->else_link_type == 1;
    if (mode == by::position ||
        (q < Destination_position(t) && q < Destination_position(e) && !same_children)) {
      int k = 1;
      r = d->Find_or_create_bdd_node(q, 1, x->else_link_type, t, e, k);
    } else {
      bdd th(d, 1, t), el(d, x->else_link_type, e);
      bdd v = mode == by::map ? d->Bdd_var_by_index(q) : d->Bdd_var_by_id(id);
      bdd low = d->Bdd_and(d->Bdd_not(v), el);
      bdd high = d->Bdd_and(v, th);
      r = d->Bdd_or(low, high).node();
      rebuilt = true;
      if (!remember) ++r->refs_number;
    }
    if (remember) done.emplace(x, copied{r, rebuilt});
    return r;
  }

  // Adds the extra references of the rebuilt nodes, once per path from the
  // root. Counts wrap as the plain per-path increments would.
  void Add_references(bdd_node* root) {
    if (!remember || root == s->Bdd_node_one()) return;
    std::vector<bdd_node*> order;
    order.reserve(done.size());
    for (const auto& entry : done) order.push_back(entry.first);
    // Parents have smaller positions than their children.
    std::sort(order.begin(), order.end(), [](const bdd_node* a, const bdd_node* b) {
      return Position(a) < Position(b);
    });
    std::unordered_map<bdd_node*, std::uint32_t> paths;
    paths[root] = 1;
    for (bdd_node* x : order) {
      const std::uint32_t n = paths[x];
      for (bdd_node* c : {x->then_node, x->else_node})
        if (c != s->Bdd_node_one()) paths[c] += n;
      const copied& cx = done[x];
      if (cx.rebuilt)
        cx.result->refs_number = static_cast<int>(
            static_cast<std::uint32_t>(cx.result->refs_number) + n);
    }
  }
};

bdd_node* Copy_node(bddpp_manager* destination, bddpp_manager* source, bdd_node* x, by mode,
                    const long* map) {
  if (!destination) return nullptr;
  if (!source) return destination->Bdd_node_one();
  if (!x) {
    Bad_call();
    return nullptr;
  }
  if ((mode == by::map && !map) ||
      (mode != by::name && !Fits(destination, source, x, map))) {
    Bad_call();
    return nullptr;
  }
  node_copier c{destination, source, mode, map, destination->cache_enabled(), {}};
  bdd_node* r = c.Run(x);
  c.Add_references(x);
  return r;
}

bdd Copy_handle(bddpp_manager* destination, bddpp_manager* source, const bdd& f, by mode) {
  if (!destination) return bdd();
  bdd_node* r = Copy_node(destination, source, f.node(), mode, nullptr);
  if (!r) return destination->Bdd_zero();
  return bdd(destination, f.link_type(), r);
}


}  // namespace

bdd_node* Bdd_isomorphe(bddpp_manager* destination, bddpp_manager* source, bdd_node* x) {
  return Copy_node(destination, source, x, by::position, nullptr);
}

bdd Bdd_isomorphe(bddpp_manager* destination, bddpp_manager* source, bdd f) {
  return Copy_handle(destination, source, f, by::position);
}

bdd_node* Bdd_isomorphe(bddpp_manager* destination, bddpp_manager* source, bdd_node* x,
                        long* map) {
  return Copy_node(destination, source, x, by::map, map);
}

bdd Bdd_isomorphe(bddpp_manager* destination, bddpp_manager* source, bdd& f, long* map) {
  if (!destination) return bdd();
  if (!f.node() || !source || !map || !Fits(destination, source, f.node(), map)) {
    Bad_call();
    return destination->Bdd_zero();
  }
  return bdd_map_copier(destination, source, map).Run(f);
}

bdd_node* Bdd_isomorphe_by_name(bddpp_manager* destination, bddpp_manager* source,
                                bdd_node* x) {
  return Copy_node(destination, source, x, by::name, nullptr);
}

bdd Bdd_isomorphe_by_name(bddpp_manager* destination, bddpp_manager* source, bdd f) {
  return Copy_handle(destination, source, f, by::name);
}

// ---------------------------------------------------------------------------
// Copy of a manager's variables
// ---------------------------------------------------------------------------
bddpp_manager::bddpp_manager(bddpp_manager* other) {
  if (!other) {
    Init_empty_kernel(16);
    return;
  }
  Init_empty_kernel(other->capacity);
  name_map = other->name_map;
  for (long i = 0; i < other->variables_number; ++i) {
    names[i] = other->names[i];
    Make_variable_node(i);
    positions[i] = other->positions[i];
    creation_numbers[i] = other->creation_numbers[i];
  }
  variables_number = other->variables_number;
  // Copies of a manager work as the manager does.
  set_cache(other->cache_enabled());
}
