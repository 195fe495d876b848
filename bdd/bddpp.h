// Reduced ordered BDDs with complemented else edges.
//
// A function is a `bdd` handle: manager, link type (+1 normal, -1 inverse)
// and node. Nodes belong to one `bddpp_manager`, which owns the variables,
// the unique table and every node. Variables are known by their position
// in the order ("index", 0 = top), their creation number ("id", stored in
// nodes and keys) and their name.
//
// Every node carries a global id (creation serial number, never reused):
// generated code names nodes by it, so every operation creates exactly the
// nodes of its algorithm, in a fixed order (then side before else side).
#ifndef TREKGEN_BDD_BDDPP_H
#define TREKGEN_BDD_BDDPP_H

#include <cstdint>
#include <cstdio>
#include <list>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

class bdd;
class bdd_node;
class bddpp_manager;
class bdd_cache;

// ---------------------------------------------------------------------------
// Handle
// ---------------------------------------------------------------------------
class bdd {
 public:
  bdd();
  bdd(bddpp_manager* manager, int link_type, bdd_node* node);
  bdd(const bdd& other);
  // A move carries the reference over and leaves the source the null
  // handle: the counts end where copy plus destruction of the source would
  // leave them.
  bdd(bdd&& other) noexcept;
  bdd& operator=(const bdd& other);
  bdd& operator=(bdd&& other) noexcept;
  ~bdd();

  bddpp_manager* manager_ref() const { return manager; }
  int link_type() const { return link; }
  bdd_node* node() const { return pnode; }

  // VHDL reference to the handle's node: "not " when complemented, then
  // array(global id). The handle must have a node.
  std::string vhdl_node_name(const std::string& array) const;

  friend bool operator==(const bdd& f, const bdd& g) {
    return f.manager == g.manager && f.link == g.link && f.pnode == g.pnode;
  }
  friend bool operator!=(const bdd& f, const bdd& g) { return !(f == g); }

 private:
  bddpp_manager* manager;  // not owned; null in the null handle
  int link;                // +1 normal, -1 inverse, 0 in the null handle
  bdd_node* pnode;         // not owned; null in the null handle
};

// Debug text: "adr manager= ..., link type =..., adr node= ..., node signature: ..."
std::ostream& operator<<(std::ostream& os, const bdd& f);

// ---------------------------------------------------------------------------
// Support of a node: the sorted creation numbers of the variables tested at
// or below it. Supports are computed on first request and shared between
// nodes (the manager interns them), and kept beside the nodes, not in them.
// ---------------------------------------------------------------------------
class bdd_support {
 public:
  bdd_support() = default;
  explicit bdd_support(std::vector<long> ids) : ids_(std::move(ids)) {}
  const long* begin() const { return ids_.data(); }
  const long* end() const { return ids_.data() + ids_.size(); }
  std::size_t size() const { return ids_.size(); }
  bool empty() const { return ids_.empty(); }
  bool contains(long id) const;
  bool meets(const bdd_support& other) const;  // a common id exists
  std::set<long> to_set() const { return std::set<long>(begin(), end()); }
  const std::vector<long>& ids() const { return ids_; }

 private:
  std::vector<long> ids_;
};

// ---------------------------------------------------------------------------
// Node
// ---------------------------------------------------------------------------
class alignas(32) bdd_node {
 public:
  bdd_node();
  // manager, global id, var id, refs number, else link type, then, else.
  // Enters the manager's unique table when the var id is 0 or more and the
  // manager is set. Children's refs numbers are not touched here.
  bdd_node(bddpp_manager* m, long global_id, long var_id, int refs_number,
           int else_link_type, bdd_node* then_node, bdd_node* else_node);
  ~bdd_node();
  bdd_node(const bdd_node&) = delete;
  bdd_node& operator=(const bdd_node&) = delete;
  // Nodes live in their manager's store: made with `new (manager)
  // bdd_node(...)` and released only by the manager (Bdd_gc, destruction).
  static void* operator new(std::size_t size, bddpp_manager* m);
  static void operator delete(void* p, bddpp_manager* m) noexcept;  // failed construction

  // Structural check of this node and everything below it; non-zero when correct.
  int is_correct();
  // Sets used[global id] = 1 for this node and every unmarked node below it.
  void Lustre_writing_node_used(int* used, bdd_node* r);

  // Support of the node's function (creation numbers, ascending); empty for
  // the constant node.
  const bdd_support& Support();

  // Owning manager; null for a node made without one. A manager's store
  // hands out nodes from pages of page_bytes bytes, aligned on their size,
  // whose first node-sized block holds the manager (and the page's side
  // tables), so a node needs no field for it.
  static constexpr std::size_t page_bytes = 4096;
  bddpp_manager* manager() const {
    if (__builtin_expect(outside_store_ != 0, 0)) return Outside_manager();
    return *reinterpret_cast<bddpp_manager* const*>(reinterpret_cast<std::uintptr_t>(this) &
                                                    ~std::uintptr_t(page_bytes - 1));
  }
  // The packed unique-table key (see bdd_node_signature); the var id for
  // the constant node (-1) and a node made without a manager (-3).
  std::int64_t signature() const;
  // The number written by Bdd_incremental_id; 0 until then, and for a node
  // that Bdd_gc freed and the store handed out again.
  long node_number() const;
  void set_node_number(long n);

  // 32 bytes, two nodes to a cache line: what a unique-table look-up and a
  // recursion read comes first. Numbers are 32 bits wide; a manager stops
  // before its global ids run out.
  bdd_node* then_node;          // never complemented; null for the constant
  bdd_node* else_node;          // null for the constant
  std::int32_t var_id;          // creation number; -1 constant node, -3 default
  std::int32_t refs_number;     // handles and parents holding the node
  std::int32_t global_id;       // creation serial number; 1 constant node
  std::int8_t else_link_type;   // +1 normal, -1 inverse
  std::int8_t mark;             // 0 or 1, shared by every walk

 private:
  // A node that the manager enters into its unique table itself, at the
  // place its look-up found free (see Find_or_create_bdd_node).
  struct unlisted {};
  bdd_node(unlisted, long global_id, long var_id, int else_link_type, bdd_node* then_node,
           bdd_node* else_node);
  // Support kept for the node (see bddpp_manager::Node_support); null
  // until computed.
  const bdd_support* support_entry() const;
  void set_support_entry(const bdd_support* s);
  // A node made outside every manager's store (on the stack, say) keeps its
  // manager, support and number in a table of its own, found by address.
  bddpp_manager* Outside_manager() const;
  std::uint8_t outside_store_;  // 1 for such a node
  friend class bddpp_manager;
  friend class bdd_unique_table;
};

bool operator==(const bdd_node& x, const bdd_node& y);
bool operator!=(const bdd_node& x, const bdd_node& y);

// The packed unique-table key: v << 41 | T << 21 | E << 1 | (link normal).
// Ends the process when a child's global id is negative. Kept for display
// and for key-ordered walks; look-ups use the exact tuple.
std::int64_t bdd_node_signature(long var_id, int else_link_type, const bdd_node* then_node,
                                const bdd_node* else_node);

// ---------------------------------------------------------------------------
// Unique table: every node of a manager except the constant node, found on
// the exact tuple (var id, then node, else node, else link type). Walks that
// print in key order use by_key().
// ---------------------------------------------------------------------------
class bdd_unique_table {
 public:
  bdd_unique_table();
  ~bdd_unique_table();
  bdd_unique_table(const bdd_unique_table&) = delete;
  bdd_unique_table& operator=(const bdd_unique_table&) = delete;

  std::size_t size() const { return count_; }
  bdd_node* find(long var_id, int else_link_type, const bdd_node* then_node,
                 const bdd_node* else_node) const;
  // Enters the node; a node with the same tuple is replaced (and returned).
  bdd_node* insert(bdd_node* x);
  // Removes the node; false when it was not in the table.
  bool erase(bdd_node* x);
  // Every node, in no particular order.
  template <class F>
  void for_each(F f) const {
    for (std::size_t i = 0; i <= mask_; ++i)
      if (slots_[i]) f(node_at(i));
  }
  // Every node in ascending key order (ties, which only occur past the
  // bounds of the packed key, by ascending global id).
  std::vector<bdd_node*> by_key() const;

 private:
  // Every node, asking the memory for nodes a few slots ahead so that the
  // reads overlap (for walks over a large table).
  template <class F>
  void for_each_ahead(F f) const {
    const std::size_t ahead = 16;
    for (std::size_t i = 0; i <= mask_; ++i) {
      if (i + ahead <= mask_ && slots_[i + ahead]) __builtin_prefetch(node_at(i + ahead));
      if (slots_[i]) f(node_at(i));
    }
  }
  // Keeps the nodes for which keep(x) is true, in a table sized for them
  // (at most a quarter full, so that it stays small after a collection).
  // keep sees each node once and may free the ones it drops. `kept` is the
  // caller's room for the list, emptied first.
  template <class Keep>
  void rebuild(Keep keep, std::vector<bdd_node*>& kept) {
    kept.clear();
    kept.reserve(count_);
    for_each_ahead([&](bdd_node* x) {
      if (keep(x)) kept.push_back(x);
    });
    refill(kept);
  }
  // Replaces the slots with a table of just these nodes.
  void refill(const std::vector<bdd_node*>& nodes);
  // Open addressing with linear probing over one word per slot (0: free):
  // the node's address, whose low five bits (a node is aligned on 32 bytes)
  // carry the top five bits of its tuple's hash, so that a probe reads a
  // node only when those bits agree.
  static std::uint64_t hash_of(long var_id, int else_link_type, const bdd_node* t,
                               const bdd_node* e) {
    std::uint64_t h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(t)) *
                      0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(e)) +
         (static_cast<std::uint64_t>(var_id) << 1) + (else_link_type == 1 ? 1u : 0u);
    h *= 0xC2B2AE3D27D4EB4Full;
    return h ^ (h >> 29);
  }
  static std::uint64_t hash_of(const bdd_node* x);
  static constexpr std::uint64_t tag_mask = alignof(bdd_node) - 1;
  static std::uint64_t tag_of(std::uint64_t h) { return h >> 59; }
  bdd_node* node_at(std::size_t i) const {
    return reinterpret_cast<bdd_node*>(static_cast<std::uintptr_t>(slots_[i] & ~tag_mask));
  }
  // The slot of the node with this tuple, or the free slot where it belongs.
  std::size_t probe(std::uint64_t h, long var_id, int else_link_type, const bdd_node* t,
                    const bdd_node* e) const {
    const std::uint64_t tag = tag_of(h);
    for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
      const std::uint64_t w = slots_[i];
      if (!w) return i;
      if ((w & tag_mask) != tag) continue;
      const bdd_node* x = node_at(i);
      if (x->then_node == t && x->else_node == e && x->var_id == var_id &&
          x->else_link_type == else_link_type)
        return i;
    }
  }
  // Fills the free slot i (found by probe) with x.
  void place(std::size_t i, std::uint64_t h, bdd_node* x) {
    slots_[i] = reinterpret_cast<std::uintptr_t>(x) | tag_of(h);
    if (++count_ * 2 > mask_ + 1) grow();
  }
  void grow();
  // Drops the look-up hint that names x (see bddpp_manager::set_lookup_hints).
  static void forget_hint(const bdd_node* x);
  std::uint64_t* slots_;  // mask_ + 1 slots (a power of two), from Bdd_pages_alloc
  std::size_t mask_;
  std::size_t count_;
  friend class bddpp_manager;
};

// Association entry: a function of the manager; empty when node is null.
// An entry counts one reference on its node, as a handle would, so that
// Bdd_gc never frees a function the table still names; entries on the
// constant node or on a variable node count none (those nodes live as long
// as the manager).
struct bdd_association {
  bdd_node* node = nullptr;
  int link = 1;
};

// ---------------------------------------------------------------------------
// Manager
// ---------------------------------------------------------------------------
class bddpp_manager {
 public:
  // ---- fields --------------------------------------------------------------
  long variables_number = 0;                 // number of variables
  long capacity = 0;                         // length of the per-variable arrays
  long next_global_id = 0;                   // global id of the next node
  std::string* names = nullptr;              // by creation number
  bdd_node** variable_nodes = nullptr;       // by creation number
  long* positions = nullptr;                 // by creation number
  long* creation_numbers = nullptr;          // by position
  bdd_association* associations = nullptr;  // by creation number
  bdd_unique_table* unique_table = nullptr;  // owned
  std::map<std::string, long> name_map;      // name -> creation number
  int gc_calls = 0;                          // number of Bdd_gc calls
  bdd_node* constant_node = nullptr;         // the node of constant 1, owned

  // ---- construction (variables) ---------------------------------------------
  bddpp_manager();
  // A new manager with the variables of other (names, creation numbers,
  // order), and nothing else.
  explicit bddpp_manager(bddpp_manager* other);
  ~bddpp_manager();
  bddpp_manager(const bddpp_manager&) = delete;
  bddpp_manager& operator=(const bddpp_manager&) = delete;

  // ---- kernel ----------------------------------------------------------------
  bdd_node* Bdd_node_one() { return constant_node; }
  bdd Bdd_one();
  bdd Bdd_zero();
  bdd Bdd_then(const bdd& f);
  bdd Bdd_else(const bdd& f);
  bdd Bdd_if(const bdd& f);
  bdd_node* Find_or_create_bdd_node(long position, int then_link, int else_link,
                                    bdd_node* then_node, bdd_node* else_node, int& link);
  void Map_integrate(bdd_node* x);
  void Map_suppress(bdd_node* x);
  void Bdd_gc();
  void Bdd_clear_marks(bdd_node* x);
  void Bdd_clear_marks(const bdd& f);
  void Bdd_global_clear_marks();
  long Bdd_incremental_id(bdd_node* x, long first);
  long Bdd_node_size(bdd_node* x);
  long Bdd_size(const bdd& f);
  long Bdd_total_size() { return next_global_id; }
  int Bdd_is_correct(const bdd& f);
  std::string Bdd_version();
  long Max_number_of_terms() { return 1000000; }
  void Bdd_var_reorder();
  bdd Bdd_dup(bdd f);
  void Bdd_free(const bdd& f);

  // Position of a node's variable: -1 constant node, -3 no manager (or a
  // var id its manager does not have).
  long Node_position(const bdd_node* x) const {
    const bddpp_manager* m = x ? x->manager() : nullptr;
    if (!m) return -3;
    if (x->var_id == -1) return -1;
    if (x->var_id < 0 || x->var_id >= m->variables_number) return -3;
    return m->positions[x->var_id];
  }

  // ---- variables ---------------------------------------------------------------
  bdd_node* New_node_var_last(const std::string& name);
  bdd New_var_last(const std::string& name);
  bdd_node* New_node_var_before(long position, const std::string& name);
  bdd New_var_before(long position, const std::string& name);
  bdd New_var_before(bdd f, const std::string& name);
  bdd_node* New_node_var_after(long position, const std::string& name);
  bdd New_var_after(long position, const std::string& name);
  bdd New_var_after(bdd f, const std::string& name);

  bdd Bdd_var_by_id(long id);
  bdd Bdd_var_by_index(long position);
  bdd Bdd_var_by_name(const std::string& name);
  long Bdd_if_id(const bdd& f);
  long Id_var_by_bdd(const bdd& f);
  long Bdd_if_index(const bdd& f);
  long Index_var_by_bdd(const bdd& f);
  long Index_var_by_name(const std::string& name);
  long Id_var_by_name(const std::string& name);
  std::string Name_var_by_bdd(const bdd& f);
  std::string Name_var_by_index(long position);
  std::string Name_var_by_id(long id);

  void Rename_var(const std::string& new_name, const std::string& old_name);
  void Change_name_by_index(long position, const std::string& name);
  void Change_name_by_id(long id, const std::string& name);
  void Replace_char_in_all_names(char c, char d);
  void No_begin_underscore_name();

  // ---- connectives and tests -------------------------------------------------
  bdd Bdd_not(const bdd& f);
  bdd Bdd_and(const bdd& f, const bdd& g);
  bdd Bdd_or(const bdd& f, const bdd& g);
  bdd_node* Bdd_and(int a, bdd_node* x, int b, bdd_node* y, int& link);
  bdd_node* Bdd_or(int a, bdd_node* x, int b, bdd_node* y, int& link);
  bdd Bdd_nand(const bdd& f, const bdd& g);
  bdd Bdd_nor(const bdd& f, const bdd& g);
  bdd Bdd_xor(const bdd& f, const bdd& g);
  bdd Bdd_xnor(const bdd& f, const bdd& g);
  bdd Bdd_eq(const bdd& f, const bdd& g);
  bdd Bdd_implication(const bdd& f, const bdd& g);
  bdd Bdd_ite(const bdd& f, const bdd& g, const bdd& h);
  bdd Bdd_ite(int link, long position, const bdd& g, const bdd& h);

  int Bdds_excl(const bdd& f, const bdd& g);
  int Bdds_exclude(const bdd& f, const bdd& g);
  int Bdd_equiv(const bdd& f, const bdd& g);
  int Bdd_imply(const bdd& f, const bdd& g);
  int Bdd_is_tautology(const bdd& f, int v);
  int Bdd_is_tautology(const bdd& f);
  int Bdd_is_one_tautologic(const bdd& f);
  int Bdd_is_zero_tautologic(const bdd& f);
  int Bdd_is_var(const bdd& f);
  int Bdd_is_negvar(const bdd& f);
  int Bdd_is_cube(const bdd& f);
  int Bdd_node_depends_on(bdd_node* x, bdd_node* y);
  int Bdd_depends_on(const bdd& f, const bdd& v);
  int Variable_awaited(const bdd& f, long position);
  bdd Bdd_swap_vars(const bdd& f, const bdd& x, const bdd& y);

  // ---- value arrays, cubes and evaluation -----------------------------------
  void Bdd_to_literals(const bdd& f, int* values);
  void Bdd_node_to_literals(int link, bdd_node* x, int* values);
  void Bdd_to_literals(const bdd& f, std::list<long>& positives, std::list<long>& negatives);
  void Bdd_node_to_literals(int link, bdd_node* x, std::list<long>& positives,
                            std::list<long>& negatives);
  bdd Literals_to_bdd(int* values);
  bdd Minterm(int number, int n, bdd* functions);
  int Bdd_eval_for_literal(const bdd& f, int* values);
  int Bdd_OneSat(bdd_node* x, int link, int* values);
  bdd Bdd_satisfy(const bdd& f);
  bdd Bdd_one_implicant(const bdd& f);
  std::uint32_t Id_function_by_bdd(bdd f, int n, bdd* functions);
  bdd Bdd_function_by_id(unsigned long number, int n, bdd* functions);
  std::set<long> set_of_id_depend_on(const bdd& f);
  std::set<long> set_of_index_depend_on(const bdd& f);
  void Present_variables(const bdd& f, int* presence);
  int exists_common_variables(const bdd& f, const bdd& g);

  // ---- restriction, quantification and composition ----------------------------
  bdd Bdd_cube_reduce(const bdd& f, const bdd& c);
  bdd_node* Bdd_cube_reduce(int link, bdd_node* x, int cube_link, bdd_node* cube,
                            int& result_link);
  bdd_node* Bdd_cube_reduce(int link, bdd_node* x, int* values, int& result_link);
  bdd Bdd_eval(const bdd& f, int* values);
  int Variable_true_awaited(const bdd& f, long position);
  int Variable_false_awaited(const bdd& f, long position);
  bdd Bdd_exist(const bdd& f, const bdd& v);
  bdd Bdd_forall(const bdd& f, const bdd& v);
  bdd Bdd_reduce(const bdd& f, const bdd& g);
  bdd Bdd_keep_first_variables(const bdd& f, long c);
  bdd Bdd_compose(const bdd& f, const bdd& v, const bdd& g);
  bdd Bdd_compose_loc(const bdd& f, const bdd& v, const bdd& g);
  bdd Bdd_replace_vars(const bdd& f, long* table);

  // ---- two-level minimisation ---------------------------------------------------
  void Bdd_sop(const bdd& f, std::list<bdd>& cubes, int strategy);
  // Obsolete array form: copies at most size cubes; returns how many it copied.
  int Bdd_sop(const bdd& f, bdd* cubes, int size, int strategy);
  void Bdd_sop_0(const bdd& f, std::list<bdd>& cubes);
  void Bdd_sop_1(const bdd& f, std::list<bdd>& cubes);
  void Bdd_sop_2(const bdd& f, std::list<bdd>& cubes);
  void Bdd_sop_2plus(const bdd& f, std::list<bdd>& cubes);
  void Bdd_prime_implicants(const bdd& f, std::list<bdd>& primes);
  void Bdd_essential_implicants(const bdd& f, std::list<bdd>& essential,
                                std::list<bdd>& others);
  bdd Bdd_simplify(const bdd& f, const bdd& g);
  bdd Bdd_simplify2(const bdd& f, const bdd& g);
  bdd Bdd_simplify3(const bdd& f, const bdd& g);

  // ---- sum-of-products text --------------------------------------------------------
  std::string Print_product_to_String_pref_suff(const char* and_op, const char* not_prefix,
                                                const char* not_suffix, const bdd& cube,
                                                const char* var_prefix, const char* var_suffix);
  std::string Print_product_to_String(const char* and_op, const char* not_prefix,
                                      const char* not_suffix, const bdd& cube);
  void Print_product(const char* and_op, const char* not_prefix, const char* not_suffix,
                     std::ostream& out, const bdd& cube);
  void Print_product_pref_suff(const char* and_op, const char* not_prefix,
                               const char* not_suffix, std::ostream& out, const bdd& cube,
                               const char* var_prefix, const char* var_suffix);
  std::string Print_sop_to_String_pref_suff(const char* or_op, const char* and_op,
                                            const char* not_prefix, const char* not_suffix,
                                            const bdd& f, const char* var_prefix,
                                            const char* var_suffix, int strategy);
  std::string Print_sop_to_String(const char* or_op, const char* and_op, const char* not_prefix,
                                  const char* not_suffix, const bdd& f, int strategy);
  void Print_sop(const char* or_op, const char* and_op, const char* not_prefix,
                 const char* not_suffix, std::ostream& out, const bdd& f, int strategy);
  void Print_sop_pref_suff(const char* or_op, const char* and_op, const char* not_prefix,
                           const char* not_suffix, std::ostream& out, const bdd& f,
                           const char* var_prefix, const char* var_suffix, int strategy);
  std::string Print_sop_to_ESTEREL_String(const bdd& f, int strategy);
  std::string Print_sop_to_VHDL_String(const bdd& f, int strategy);

  // ---- node-evaluation code writers ---------------------------------------------
  void Print_node_for_eval(const std::string& or_op, const std::string& and_op,
                           const std::string& not_prefix, const std::string& not_suffix,
                           const std::string& var_prefix, const std::string& var_suffix,
                           const std::string& false_text, const std::string& statement_end,
                           const std::string& array, std::ostream& out, bdd_node* x);
  void Print_node_for_eval(const std::string& or_op, const std::string& and_op,
                           const std::string& not_prefix, const std::string& not_suffix,
                           const std::string& var_prefix, const std::string& var_suffix,
                           const std::string& false_text, const std::string& statement_end,
                           const std::string& indentation, const std::string& array,
                           std::ostream& out, bdd_node* x);
  void Print_node_for_eval_arrayless(const std::string& or_op, const std::string& and_op,
                                     const std::string& not_prefix,
                                     const std::string& not_suffix,
                                     const std::string& var_prefix,
                                     const std::string& var_suffix,
                                     const std::string& false_text,
                                     const std::string& statement_end,
                                     const std::string& array, std::ostream& out, bdd_node* x);
  void Print_node_for_eval_arrayless(const std::string& or_op, const std::string& and_op,
                                     const std::string& not_prefix,
                                     const std::string& not_suffix,
                                     const std::string& var_prefix,
                                     const std::string& var_suffix,
                                     const std::string& false_text,
                                     const std::string& statement_end,
                                     const std::string& indentation, const std::string& array,
                                     std::ostream& out, bdd_node* x);
  void Print_node_for_eval_NUSMV(const std::string& var_prefix, const std::string& var_suffix,
                                 const std::string& indentation, const std::string& array,
                                 std::ostream& out, bdd_node* x);
  void Print_node_for_eval_VHDL(const std::string& array, std::ostream& out, bdd_node* x);
  void Print_node_for_eval_VHDL_reset_input(const std::string& array, std::ostream& out,
                                            const std::string& name);
  void Print_node_for_eval_VHDL_input(const std::string& var_prefix,
                                      const std::string& var_suffix, const std::string& array,
                                      std::ostream& out, const std::string& name);
  void Print_node_for_eval_BLIF(const std::string& var_prefix, const std::string& var_suffix,
                                const std::string& node_prefix, std::ostream& out, bdd_node* x);

  // ---- structure dumps and statistics ----------------------------------------------
  void Print_bdd_node_with_adress(std::ostream& out, bdd_node* x);
  void Print_bdd_node(std::ostream& out, bdd_node* x);
  void Print_bdd_node(std::ostream& out, bdd_node* x, long* table);
  void Chars(char c, int count, FILE* out);
  void Chars(char c, int count, std::ostream& out);
  void Print_bdd_structure_loc(FILE* out, int indentation, bdd_node* x);
  void Print_bdd_structure_loc(std::ostream& out, int indentation, bdd_node* x);
  void Print_bdd_structure(FILE* out, const bdd& f);
  void Print_bdd_structure(std::ostream& out, const bdd& f);
  void Print_bdd_global_structure_loc(FILE* out, int indentation, bdd_node* x);
  void Print_bdd_global_structure_loc(std::ostream& out, int indentation, bdd_node* x);
  std::ostream& Bdd_stats(std::ostream& os);

  // ---- PLA, BLIF and numbered-literal rows ------------------------------------------
  void PLA_print_pref_suff(std::ostream& out, const bdd& y, const bdd& f,
                           const std::string& var_prefix, const std::string& var_suffix,
                           const std::string& head, const std::string& header_end,
                           const std::string& row_separator, const std::string& last_end,
                           const std::string& literal_separator, int level);
  void PLA_print_pref_suff_with_renaming(std::ostream& out, const bdd& y, const bdd& f,
                                         const std::string& var_prefix,
                                         const std::string& var_suffix,
                                         const std::string& head,
                                         const std::string& header_end,
                                         const std::string& row_separator,
                                         const std::string& last_end,
                                         const std::string& literal_separator, int level,
                                         long* table);
  void BLIF_print(std::ostream& out, const bdd& y, const bdd& f, int level);
  void RAGHC_print(std::ostream& out, long* table, const bdd& y, const bdd& f, int level);
  void Print_cat_product(const char* and_op, const char* not_prefix, const char* not_suffix,
                         std::ostream& out, const bdd& cube, const std::string& array);
  void Print_cat_sop(const char* or_op, const char* and_op, const char* not_prefix,
                     const char* not_suffix, std::ostream& out, const bdd& f,
                     const std::string& array, int level);
  void Print_cat_product(std::ostream& out, const bdd& cube,
                         const std::map<long, int>& numbers, int offset, bool shift);

  // ---- Boolean expression text ------------------------------------------------------
  bdd Parse_expression(const std::string& text, int* priority, int* code);
  bdd Parse_expression(const std::string& text, int* code);

  // ---- node lists, associations and truth tables ---------------------------------------
  void Print_bdd_by_nodes_list_loc(std::ostream& out, bdd_node* x);
  void Print_bdd_by_nodes_list_loc(std::ostream& out, bdd_node* x, long* table);
  void Print_bdd_by_nodes_list(std::ostream& out, const bdd& f);
  void Print_bdd_by_nodes_list(std::ostream& out, const bdd& f, long* table);
  void Print_bdds_list_by_nodes_list(std::ostream& out, const std::list<bdd>& functions);
  void Print_bdds_list_by_nodes_list(std::ostream& out, const std::list<bdd>& functions,
                                     long* table);
  void debug_variables(std::ostream& out);
  void Print_Fixes_Points(std::ostream& out, const bdd& f);
  void Truth_table(const bdd& f, int n, bdd* variables, char* out);
  void Bdd_truth_table(const bdd& f, int n, bdd* variables, bdd* out);

  // ---- association table -------------------------------------------------------------
  bdd Bdd_follow_assoc(const bdd& f, int* self_dependent_position);
  void Bdd_assoc_bdd_to_var(const bdd& g, const bdd& v);

  // ---- computed table -------------------------------------------------------------
  // The computed table remembers results of recursive operations; it never
  // changes a result, a global id or the creation order. On by default.
  void set_cache(bool on);
  bool cache_enabled() const { return cache_on_; }
  // The table itself, for recursive operations (see bdd/bdd_cache.h); null
  // while the switch is off.
  bdd_cache* cache() { return cache_on_ ? cache_.get() : nullptr; }

  // ---- look-up hints ------------------------------------------------------------
  // Beside each node, the node that last came out of a look-up with it as
  // else child: Find_or_create_bdd_node tries that node before the unique
  // table, and finds most nodes that exist without reading the table, whose
  // slots are spread over more memory than the caches hold. A hint never
  // changes a result: it is taken only when its node has the exact tuple,
  // and a node leaves the hints when it leaves the table. `automatic` (the
  // default) uses them once the table outgrows a core's cache, so that a
  // small manager keeps no side table for them; `on` and `off` are for tests.
  enum class hint_mode { automatic, on, off };
  void set_lookup_hints(hint_mode mode) { hint_mode_ = mode; }

  // ---- kernel helpers for the other files of the engine ------------------------------
  // Allocates the per-variable arrays (of the given capacity), the unique
  // table, the constant node and the computed table of a manager that has
  // none yet; next global id 2, no variable. The name map is left alone.
  void Init_empty_kernel(long capacity);
  // Makes the variable node of creation number id (next global id, refs 0,
  // inverse else link, both children the constant node; it enters the
  // unique table) and stores it with its association entry.
  bdd_node* Make_variable_node(long id);
  // Interned support of a node (computed once per node).
  const bdd_support& Node_support(bdd_node* x);

  // ---- sums of products already computed (two-level minimisation) -----------------
  // Owned by bdd_minimise.cpp; its entries hold no references.
  struct sop_memo;
  struct sop_memo_deleter {
    void operator()(sop_memo* p) const;
  };
  std::unique_ptr<sop_memo, sop_memo_deleter> sop_memo_;

 private:
  void Grow_variable_arrays();
  bdd_node* Add_variable(const std::string& name);
  void Free_all_nodes();
  struct support_pool;
  struct node_store;
  // Deleters defined with the kernel, so that no other file needs the
  // complete types.
  struct cache_deleter {
    void operator()(bdd_cache* c) const;
  };
  struct pool_deleter {
    void operator()(support_pool* p) const;
  };
  struct store_deleter {
    void operator()(node_store* s) const;
  };
  bool cache_on_ = true;
  hint_mode hint_mode_ = hint_mode::automatic;
  bool Hints_used() const;
  std::unique_ptr<bdd_cache, cache_deleter> cache_;
  std::unique_ptr<support_pool, pool_deleter> supports_;
  std::unique_ptr<node_store, store_deleter> store_;
  friend class bdd_node;
};

// Free functions of the engine.
std::string Bdd_version();
long String_table_memory_size(std::string* table, int n);
void Print_bdd_node(std::ostream& out, bdd_node* x);
void Print_debug_bdd(std::ostream& out, const bdd& f);

// Copies across managers (destination first, source second).
bdd Bdd_isomorphe(bddpp_manager* destination, bddpp_manager* source, bdd f);
bdd_node* Bdd_isomorphe(bddpp_manager* destination, bddpp_manager* source, bdd_node* x);
bdd Bdd_isomorphe(bddpp_manager* destination, bddpp_manager* source, bdd& f, long* map);
bdd_node* Bdd_isomorphe(bddpp_manager* destination, bddpp_manager* source, bdd_node* x,
                        long* map);
bdd Bdd_isomorphe_by_name(bddpp_manager* destination, bddpp_manager* source, bdd f);
bdd_node* Bdd_isomorphe_by_name(bddpp_manager* destination, bddpp_manager* source,
                                bdd_node* x);

// ---------------------------------------------------------------------------
// Ternary decision tree of a function (no sharing; each node owns its children).
// ---------------------------------------------------------------------------
class Tdd {
 public:
  Tdd(bddpp_manager* manager, bdd f);
  ~Tdd();
  Tdd(const Tdd&) = delete;
  Tdd& operator=(const Tdd&) = delete;

  void Bdd_implicants_loc(const bdd& path, std::list<bdd>& implicants);
  void Bdd_prime_implicants(std::list<bdd>& primes);
  void Print_bdd_structure(std::ostream& out);
  void Print_bdd_structure_loc(std::ostream& out, int indent);

  bddpp_manager* manager;  // not owned
  bdd top;                 // the constant at a leaf, else the top variable
  Tdd* then_child;         // owned; null at a leaf
  Tdd* else_child;         // owned; null at a leaf
  Tdd* dont_care_child;    // owned; null at a leaf
};

#endif  // TREKGEN_BDD_BDDPP_H
