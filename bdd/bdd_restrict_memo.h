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

#include <cstddef>
#include <cstdint>
#include <vector>

// A result: node and link type.
struct bdd_memo_result {
  bdd_node* node;
  int link;
};

template <class V>
class bdd_call_memo {
 public:
  explicit bdd_call_memo(bool on) : table_(on ? take() : nullptr) {}
  bdd_call_memo(bdd_call_memo&& other) noexcept : table_(other.table_) { other.table_ = nullptr; }
  bdd_call_memo(const bdd_call_memo&) = delete;
  bdd_call_memo& operator=(const bdd_call_memo&) = delete;
  bdd_call_memo& operator=(bdd_call_memo&&) = delete;
  ~bdd_call_memo() {
    if (table_) give(table_);
  }
  static std::uintptr_t key(const bdd_node* x, int link) { return bdd_cache::tag(x, link); }
  bool find(std::uintptr_t k, V& v) const {
    if (!table_) return false;
    const table& t = *table_;
    for (std::size_t i = t.place(k);; i = (i + 1) & t.mask) {
      const slot& s = t.slots[i];
      if (s.stamp != t.stamp) return false;
      if (s.key == k) {
        v = s.value;
        return true;
      }
    }
  }
  // A key is stored once: the recursions store a sub-problem only after
  // finding it missing.
  void store(std::uintptr_t k, const V& v) {
    if (!table_) return;
    table& t = *table_;
    if (2 * (t.count + 1) > t.slots.size()) t.grow();
    t.put(k, v);
  }

 private:
  // Open addressing in a table that the thread keeps from one call to the
  // next: an entry belongs to the call when it carries the table's current
  // stamp, so that a new call starts from an empty table without clearing
  // it, and no entry is a separate allocation. Calls that run inside one
  // another (an operation that asks for another) take tables of their own.
  struct slot {
    std::uintptr_t key;
    unsigned stamp;
    V value;
  };
  struct table {
    std::vector<slot> slots;
    std::size_t mask = 0;
    unsigned stamp = 0;
    std::size_t count = 0;
    std::size_t place(std::uintptr_t k) const {
      return static_cast<std::size_t>((static_cast<std::uint64_t>(k) * 0x9E3779B97F4A7C15ull) >> 32) &
             mask;
    }
    void put(std::uintptr_t k, const V& v) {
      std::size_t i = place(k);
      while (slots[i].stamp == stamp) i = (i + 1) & mask;
      slots[i] = slot{k, stamp, v};
      ++count;
    }
    void start() {
      count = 0;
      if (++stamp == 0) {
        // After 2^32 calls the old stamps could come back: cleared once.
        for (slot& s : slots) s.stamp = 0;
        stamp = 1;
      }
    }
    void grow() {
      std::vector<slot> old(slots.size() < 64 ? 64 : 2 * slots.size(), slot{0, 0, V{}});
      old.swap(slots);
      mask = slots.size() - 1;
      const unsigned was = stamp;
      count = 0;
      // The new slots carry stamp 0; the live entries move over with the
      // current stamp, which is never 0.
      for (const slot& s : old)
        if (s.stamp == was) put(s.key, s.value);
    }
  };
  // Tables larger than this go back to the system when their call ends.
  static constexpr std::size_t kept_slots = std::size_t{1} << 16;
  static std::vector<table*>& pool() {
    thread_local struct owner {
      std::vector<table*> tables;
      ~owner() {
        for (table* t : tables) delete t;
      }
    } held;
    return held.tables;
  }
  static table* take() {
    std::vector<table*>& free = pool();
    table* t;
    if (free.empty()) {
      t = new table;
    } else {
      t = free.back();
      free.pop_back();
    }
    t->start();
    if (t->slots.empty()) t->grow();
    return t;
  }
  static void give(table* t) {
    if (t->slots.size() > kept_slots) {
      delete t;
      return;
    }
    pool().push_back(t);
  }

  table* table_;
};

// Writes the literals of the cube (link, x) into `values` (count
// entries, the others left as they are), as Bdd_node_to_literals does after
// setting every entry to 2, and appends the positions written to `written`.
void Bdd_cube_into_values(int link, bdd_node* x, int* values, long count,
                          std::vector<long>& written);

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
