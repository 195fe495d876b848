// Per-call memory of the recursive operations on one function (restriction,
// projection, composition, renaming, evaluation, copies): each sub-function
// is expanded once per call. A sub-problem met again would only find its
// nodes already in the unique table, so remembering it changes no result,
// global id or creation order.
//
// The memory is exact and lives for one call: the manager's shared computed
// table is direct-mapped, and a lost entry of these recursions would expand
// the whole diagram below it again. It is off while the manager's computed
// table is switched off, so that the plain expansion can be compared with it.
#ifndef TREKGEN_BDD_BDD_RESTRICT_MEMO_H
#define TREKGEN_BDD_BDD_RESTRICT_MEMO_H

#include "bdd/bdd_cache.h"
#include "bdd/bddpp.h"

#include <cstdint>
#include <unordered_map>

// A result: node and link type.
struct bdd_memo_result {
  bdd_node* node;
  int link;
};

template <class V>
class bdd_call_memo {
 public:
  explicit bdd_call_memo(bool on) : on_(on) {}
  static std::uintptr_t key(const bdd_node* x, int link) { return bdd_cache::tag(x, link); }
  bool find(std::uintptr_t k, V& v) const {
    if (!on_) return false;
    auto at = map_.find(k);
    if (at == map_.end()) return false;
    v = at->second;
    return true;
  }
  void store(std::uintptr_t k, const V& v) {
    if (on_) map_.emplace(k, v);
  }

 private:
  bool on_;
  std::unordered_map<std::uintptr_t, V> map_;
};

// Follows the determined entries of a value array from x under link type a
// (entry 1: then side; any entry but 1 and 2: else side) down to the first
// node whose entry is 2 or to the constant node; p receives that node's
// position, -1 for the constant node. Position_of(x) gives a node's position
// (-1 for the constant node) and ends the process on a node it refuses.
template <class Position_of>
bdd_node* Bdd_follow_values(bdd_node* x, int& a, const int* values, long& p,
                            Position_of position_of) {
  for (;;) {
    p = position_of(x);
    if (p < 0) return x;
    const int v = values[p];
    if (v == 2) return x;
    if (v == 1) {
      x = x->then_node;
    } else {
      a *= x->else_link_type;
      x = x->else_node;
    }
  }
}

// The shape of the handle-level recursions: f is a function of the manager
// `from`, results are functions of `to`; constants give the constants of
// `to`, every other function is built once per call by Derived::Build(f, x)
// with x the node of f.
template <class Derived>
struct bdd_handle_recursion {
  bddpp_manager* from;
  bddpp_manager* to;
  bdd_call_memo<bdd_memo_result> memo;

  bdd_handle_recursion(bddpp_manager* source, bddpp_manager* destination)
      : from(source), to(destination), memo(destination->cache_enabled()) {}

  bdd Run(const bdd& f) {
    bdd_node* x = f.node();
    if (x == from->Bdd_node_one()) return bdd(to, f.link_type(), to->Bdd_node_one());
    const std::uintptr_t k = memo.key(x, f.link_type());
    bdd_memo_result r;
    if (memo.find(k, r)) return bdd(to, r.link, r.node);
    bdd result = static_cast<Derived*>(this)->Build(f, x);
    memo.store(k, {result.node(), result.link_type()});
    return result;
  }
};

// Renaming inside one manager through a table of positions (an entry of -1
// takes the variable as 1). One object may serve several functions: a node
// they share is then renamed once, as long as nothing is collected between
// the calls.
struct bdd_position_renamer : bdd_handle_recursion<bdd_position_renamer> {
  const long* table;
  bdd_position_renamer(bddpp_manager* manager, const long* t)
      : bdd_handle_recursion(manager, manager), table(t) {}

  bdd Build(const bdd& f, bdd_node* x) {
    const long p = to->Node_position(x);
    // A handle without node has no cofactor: its error ends the process. No
    // entry of the table belongs to a node without position.
    if (p < 0) to->Bdd_else(f);
    bdd y = to->Bdd_var_by_index(p < 0 ? p : table[p]);
    bdd r0 = Run(to->Bdd_else(f));
    bdd r1 = Run(to->Bdd_then(f));
    return to->Bdd_ite(y, r1, r0);
  }
};

// Copy into another manager through a position map, by Shannon expansion on
// cofactors; the caller has checked that every variable has a place. One
// object may serve several functions, as above.
struct bdd_map_copier : bdd_handle_recursion<bdd_map_copier> {
  const long* map;
  bdd_map_copier(bddpp_manager* destination, bddpp_manager* source, const long* m)
      : bdd_handle_recursion(source, destination), map(m) {}

  bdd Build(const bdd& f, bdd_node* x) {
    bdd t = Run(from->Bdd_then(f));
    bdd e = Run(from->Bdd_else(f));
    bdd v = to->Bdd_var_by_index(map[from->Node_position(x)]);
    bdd low = to->Bdd_and(to->Bdd_not(v), e);
    bdd high = to->Bdd_and(v, t);
    return to->Bdd_or(low, high);
  }
};

#endif  // TREKGEN_BDD_BDD_RESTRICT_MEMO_H
