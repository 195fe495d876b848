// Computed table of a manager: a lossy, direct-mapped table from
// (operation, up to three operands) to a result (node and link type).
//
// It only ever spares a recursion whose result is already known: every node
// such a recursion would make is reachable from its result, so the nodes,
// their global ids and their creation order stay what they are without it.
// The manager clears it whenever Bdd_gc frees a node, so no entry names a
// freed node.
//
// Use from a recursive operation of the engine:
//
//   bdd_cache* c = manager->cache();          // null while switched off
//   std::uintptr_t a = bdd_cache::tag(x, link_x), b = ...;
//   if (c && c->find(op, a, b, 0, node, link)) return node;
//   ... compute ...
//   if (c) c->store(op, a, b, 0, node, link);
//
// Fixed operation codes are listed below; an operation whose key depends on
// more than three words (a value array, a renaming table) takes a fresh code
// per call with New_op(), so its entries can never be met by another call.
#ifndef TREKGEN_BDD_BDD_CACHE_H
#define TREKGEN_BDD_BDD_CACHE_H

#include <cstddef>
#include <cstdint>

class bdd_node;

class bdd_cache {
 public:
  enum : std::uint32_t {
    op_and = 1,  // conjunction; the disjunction uses it through De Morgan
    op_or = 2,   // free
    // Codes 3 to 63 are free for fixed-key operations of the engine
    // (restriction by a cube, quantification, composition, copies ...).
    first_fresh_op = 64
  };

  explicit bdd_cache(unsigned log2_size = 10);
  ~bdd_cache();
  bdd_cache(const bdd_cache&) = delete;
  bdd_cache& operator=(const bdd_cache&) = delete;

  // A node pointer with a link type folded into its low bit.
  static std::uintptr_t tag(const bdd_node* x, int link) {
    return reinterpret_cast<std::uintptr_t>(x) | (link < 0 ? 1u : 0u);
  }

  bool find(std::uint32_t op, std::uintptr_t a, std::uintptr_t b, std::uintptr_t c,
            bdd_node*& result, int& link) {
    if (c) return Find_wide(op, a, b, c, result, link);
    const entry& e = table_[slot(op, a, b, 0)];
    if (e.op != op || e.a != a || e.b != b) return false;
    result = e.result;
    link = e.link;
    return true;
  }

  void store(std::uint32_t op, std::uintptr_t a, std::uintptr_t b, std::uintptr_t c,
             bdd_node* result, int link) {
    if (c) return Store_wide(op, a, b, c, result, link);
    entry& e = table_[slot(op, a, b, 0)];
    e.op = op;
    e.link = link;
    e.a = a;
    e.b = b;
    e.result = result;
  }

  // Starts loading the entry of a key that find() will soon be asked for.
  void prefetch(std::uint32_t op, std::uintptr_t a, std::uintptr_t b, std::uintptr_t c) const {
    if (!c) __builtin_prefetch(&table_[slot(op, a, b, 0)]);
  }

  // The same in two steps, for a two-word key: place() names the entry the
  // key goes to, prefetch_at() starts loading it and find_at() reads it.
  // A place holds while size() stays the same: the table only changes when
  // it grows (as nodes are made).
  std::size_t place(std::uint32_t op, std::uintptr_t a, std::uintptr_t b) const {
    return slot(op, a, b, 0);
  }
  void prefetch_at(std::size_t i) const { __builtin_prefetch(&table_[i]); }
  bool find_at(std::size_t i, std::uint32_t op, std::uintptr_t a, std::uintptr_t b,
               bdd_node*& result, int& link) const {
    const entry& e = table_[i];
    if (e.op != op || e.a != a || e.b != b) return false;
    result = e.result;
    link = e.link;
    return true;
  }

  void store_at(std::size_t i, std::uint32_t op, std::uintptr_t a, std::uintptr_t b,
                bdd_node* result, int link) {
    entry& e = table_[i];
    e.op = op;
    e.link = link;
    e.a = a;
    e.b = b;
    e.result = result;
  }

  // Forgets every entry.
  void clear();
  // An operation code that no entry carries: for per-call keys.
  std::uint32_t New_op();
  // Grows the table (forgetting its entries) when the manager's node count
  // outgrows it; called by the manager as nodes are made.
  void Fit(std::size_t nodes) {
    if (nodes > limit_) Grow(nodes);
  }
  std::size_t size() const { return mask_ + 1; }

 private:
  // Keys of two words, the common case, take 32-byte entries: two to a
  // cache line, none across two. Keys of three words go to a second table
  // of the same length, made on first use.
  struct entry {
    std::uintptr_t a = 0, b = 0;
    bdd_node* result = nullptr;
    std::uint32_t op = 0;  // 0: empty
    int link = 0;
  };
  static_assert(sizeof(void*) != 8 || sizeof(entry) == 32, "two entries to a cache line");
  struct wide_entry {
    std::uintptr_t a = 0, b = 0, c = 0;
    bdd_node* result = nullptr;
    std::uint32_t op = 0;  // 0: empty
    int link = 0;
  };
  std::size_t slot(std::uint32_t op, std::uintptr_t a, std::uintptr_t b,
                   std::uintptr_t c) const {
    std::uint64_t h = (static_cast<std::uint64_t>(a) >> 3) * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<std::uint64_t>(b) >> 3) * 0xC2B2AE3D27D4EB4Full;
    h ^= (static_cast<std::uint64_t>(c) >> 3) * 0x165667B19E3779F9ull;
    h ^= static_cast<std::uint64_t>(op) * 0x27D4EB2F165667C5ull;
    h ^= h >> 29;
    return static_cast<std::size_t>(h) & mask_;
  }
  bool Find_wide(std::uint32_t op, std::uintptr_t a, std::uintptr_t b, std::uintptr_t c,
                 bdd_node*& result, int& link) const;
  void Store_wide(std::uint32_t op, std::uintptr_t a, std::uintptr_t b, std::uintptr_t c,
                  bdd_node* result, int link);
  void Grow(std::size_t nodes);

  // Zeroed blocks (an entry of operation 0 is empty) aligned on a cache
  // line, from Bdd_pages_alloc.
  entry* table_;
  wide_entry* wide_;  // null until a three-word key is stored
  std::size_t mask_;
  std::size_t limit_;
  std::uint32_t next_op_;
};

#endif  // TREKGEN_BDD_BDD_CACHE_H
