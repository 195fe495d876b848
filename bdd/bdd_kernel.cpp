// Kernel of the BDD engine: handles, nodes, the unique table, reference
// counts, garbage collection, marks and numbering walks.
#include "bdd/bddpp.h"

#include "bdd/bdd_cache.h"
#include "bdd/bdd_pages.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <iostream>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

[[noreturn]] void Die() {
  std::cerr.flush();
  std::cout.flush();
  std::exit(1);
}

// Global ids are 32-bit numbers: a manager stops rather than reuse one.
[[noreturn]] __attribute__((noinline, cold)) void Too_many_nodes() {
  std::cerr << "FATAL ERROR: bddpp_manager: no global id left for a new node (more than "
            << INT32_MAX << " nodes made)" << std::endl;
  Die();
}

const bdd_support& Empty_support() {
  static const bdd_support empty;
  return empty;
}

}  // namespace

// ---------------------------------------------------------------------------
// Handles
// ---------------------------------------------------------------------------
bdd::bdd() : manager(nullptr), link(0), pnode(nullptr) {}

bdd::bdd(bddpp_manager* m, int link_type, bdd_node* x) : manager(m), link(link_type), pnode(x) {
  if (pnode) ++pnode->refs_number;
}

bdd::bdd(const bdd& other) : manager(other.manager), link(other.link), pnode(other.pnode) {
  if (pnode) ++pnode->refs_number;
}

bdd::bdd(bdd&& other) noexcept : manager(other.manager), link(other.link), pnode(other.pnode) {
  other.manager = nullptr;
  other.link = 0;
  other.pnode = nullptr;
}

bdd& bdd::operator=(const bdd& other) {
  manager = other.manager;
  link = other.link;
  if (pnode != other.pnode) {
    if (pnode) --pnode->refs_number;
    if (other.pnode) ++other.pnode->refs_number;
    pnode = other.pnode;
  }
  return *this;
}

bdd& bdd::operator=(bdd&& other) noexcept {
  if (this == &other) return *this;
  manager = other.manager;
  link = other.link;
  if (pnode == other.pnode) {
    // Same node: the source's reference goes away with the source.
    if (other.pnode) --other.pnode->refs_number;
  } else {
    if (pnode) --pnode->refs_number;
    pnode = other.pnode;
  }
  other.manager = nullptr;
  other.link = 0;
  other.pnode = nullptr;
  return *this;
}

bdd::~bdd() {
  if (pnode) --pnode->refs_number;
}

std::ostream& operator<<(std::ostream& os, const bdd& f) {
  os << "adr manager= " << static_cast<const void*>(f.manager_ref())
     << ", link type =" << f.link_type() << ", adr node= " << static_cast<const void*>(f.node())
     << ", ";
  if (f.node()) os << "node signature: " << f.node()->signature();
  return os;
}

// ---------------------------------------------------------------------------
// Supports
// ---------------------------------------------------------------------------
bool bdd_support::contains(long id) const { return std::binary_search(begin(), end(), id); }

bool bdd_support::meets(const bdd_support& other) const {
  const long *i = begin(), *j = other.begin();
  while (i != end() && j != other.end()) {
    if (*i == *j) return true;
    if (*i < *j)
      ++i;
    else
      ++j;
  }
  return false;
}

struct support_hash {
  std::size_t operator()(const bdd_support& s) const {
    std::size_t h = s.size();
    for (long v : s) h = h * 1000003u ^ static_cast<std::size_t>(v);
    return h;
  }
};
struct support_equal {
  bool operator()(const bdd_support& a, const bdd_support& b) const { return a.ids() == b.ids(); }
};

struct bddpp_manager::support_pool {
  std::unordered_set<bdd_support, support_hash, support_equal> interned;
};

void bddpp_manager::pool_deleter::operator()(support_pool* p) const { delete p; }
void bddpp_manager::cache_deleter::operator()(bdd_cache* c) const { delete c; }

const bdd_support& bddpp_manager::Node_support(bdd_node* x) {
  if (!x || x->var_id < 0) return Empty_support();
  if (const bdd_support* known = x->support_entry()) return *known;
  const bdd_support& t = Node_support(x->then_node);
  const bdd_support& e = Node_support(x->else_node);
  std::vector<long> ids;
  ids.reserve(t.size() + e.size() + 1);
  std::set_union(t.begin(), t.end(), e.begin(), e.end(), std::back_inserter(ids));
  auto at = std::lower_bound(ids.begin(), ids.end(), x->var_id);
  if (at == ids.end() || *at != x->var_id) ids.insert(at, x->var_id);
  if (!supports_) supports_.reset(new support_pool);
  const bdd_support* s = &*supports_->interned.insert(bdd_support(std::move(ids))).first;
  x->set_support_entry(s);
  return *s;
}

const bdd_support& bdd_node::Support() {
  bddpp_manager* m = var_id < 0 ? nullptr : manager();
  if (!m) return Empty_support();
  return m->Node_support(this);
}

// ---------------------------------------------------------------------------
// Nodes
// ---------------------------------------------------------------------------
// The node store of a manager: pages of bdd_node::page_bytes bytes, aligned
// on their size and carved from large chunks, whose first block is the
// page's head (its manager and side tables) and whose other blocks are
// nodes, handed out in address order so that nodes made one after the other
// sit side by side; blocks freed by Bdd_gc are reused (lowest address
// first, as Bdd_gc hands them back), and the chunks go with the manager.
// Sanitizer builds poison every block that holds no node, so that use of a
// freed node (or of a node of a manager that went) is still caught.
namespace {

const std::size_t page_bytes = bdd_node::page_bytes;
const std::size_t nodes_per_page = page_bytes / sizeof(bdd_node);  // with the head's block

// The head of a page. What a node rarely needs sits in side tables by the
// node's block number in the page, made on first use: most nodes never
// have a support asked for, nor a number written.
struct page_head {
  bddpp_manager* manager;  // read by bdd_node::manager()
  const bdd_support** supports;
  std::int32_t* numbers;
  std::int32_t* parents;  // look-up hints, by else child (see set_lookup_hints)
};
static_assert(sizeof(page_head) == sizeof(bdd_node), "the head takes the first block of a page");

page_head* Head_of(const bdd_node* x) {
  return reinterpret_cast<page_head*>(reinterpret_cast<std::uintptr_t>(x) & ~(page_bytes - 1));
}
std::size_t Block_of(const bdd_node* x) {
  return (reinterpret_cast<std::uintptr_t>(x) & (page_bytes - 1)) / sizeof(bdd_node);
}

void Poison(void* p, std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
  ASAN_POISON_MEMORY_REGION(p, bytes);
#else
  (void)p, (void)bytes;
#endif
}
void Unpoison(void* p, std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
  ASAN_UNPOISON_MEMORY_REGION(p, bytes);
#else
  (void)p, (void)bytes;
#endif
}

// Chunks of 2 MB come from Bdd_pages_alloc (aligned on 2 MB, on huge pages
// where the system has them), smaller ones from the heap. Sanitizer builds
// take every chunk from the heap, so that a chunk that goes is released
// (and its reuse caught) at once rather than kept for another manager.
const std::size_t largest_chunk = std::size_t(1) << 21;
#if defined(__SANITIZE_ADDRESS__)
const bool chunks_from_pages = false;
#else
const bool chunks_from_pages = true;
#endif

char* Chunk_alloc(std::size_t bytes) {
  if (chunks_from_pages && bytes >= largest_chunk)
    return static_cast<char*>(Bdd_pages_alloc(bytes, false));
  void* p = std::aligned_alloc(page_bytes, bytes);
  if (!p) throw std::bad_alloc();
  return static_cast<char*>(p);
}
void Chunk_free(char* p, std::size_t bytes) {
  if (chunks_from_pages && bytes >= largest_chunk)
    Bdd_pages_free(p, bytes);
  else
    std::free(p);
}

// A node made outside every store: its manager, support and number, by
// address, while it lives.
struct outside_entry {
  bddpp_manager* manager = nullptr;
  const bdd_support* support = nullptr;
  std::int32_t number = 0;
};
struct outside_table {
  std::mutex lock;
  std::unordered_map<const bdd_node*, outside_entry> entries;
};
outside_table& Outside() {
  static outside_table* table = new outside_table;  // never destroyed: nodes may outlive statics
  return *table;
}
outside_entry Outside_entry(const bdd_node* x) {
  outside_table& t = Outside();
  std::lock_guard<std::mutex> hold(t.lock);
  auto at = t.entries.find(x);
  return at == t.entries.end() ? outside_entry() : at->second;
}
template <class F>
void Change_outside_entry(const bdd_node* x, F change) {
  outside_table& t = Outside();
  std::lock_guard<std::mutex> hold(t.lock);
  change(t.entries[x]);
}

// The hint kept beside the store node e: the node last found or made with e
// as else child, as its distance in blocks from e's page (0: none), so that
// a hint takes half a pointer. A node too far away for that is not noted.
std::int32_t& Hint_of(const bdd_node* e) {
  page_head* head = Head_of(e);
  if (!head->parents) head->parents = new std::int32_t[nodes_per_page]();
  return head->parents[Block_of(e)];
}
bdd_node* Hinted(const bdd_node* e, std::int32_t hint) {
  if (!hint) return nullptr;
  return reinterpret_cast<bdd_node*>(reinterpret_cast<std::intptr_t>(Head_of(e)) +
                                     static_cast<std::intptr_t>(hint) *
                                         static_cast<std::intptr_t>(sizeof(bdd_node)));
}
std::int32_t Hint_to(const bdd_node* e, const bdd_node* x) {
  const std::intptr_t d =
      (reinterpret_cast<std::intptr_t>(x) - reinterpret_cast<std::intptr_t>(Head_of(e))) /
      static_cast<std::intptr_t>(sizeof(bdd_node));
  return d >= INT32_MIN && d <= INT32_MAX ? static_cast<std::int32_t>(d) : 0;
}

}  // namespace

struct bddpp_manager::node_store {
  explicit node_store(bddpp_manager* m) : manager_(m) {}
  void* get() {
    void* p;
    if (free_) {
      p = free_;
      Unpoison(p, sizeof(bdd_node));
      free_ = *static_cast<void**>(p);
    } else {
      if (next_ == end_) refill();
      p = next_;
      Unpoison(p, sizeof(bdd_node));
      next_ += sizeof(bdd_node);
      // Past the last block of a page: the next page's head is skipped.
      if (next_ != end_ && (reinterpret_cast<std::uintptr_t>(next_) & (page_bytes - 1)) == 0)
        next_ += sizeof(bdd_node);
    }
    last_ = p;
    return p;
  }
  // Takes back a freed node's block; the node's side entries go with it.
  void put(void* p) {
    const bdd_node* x = static_cast<const bdd_node*>(p);
    page_head* head = Head_of(x);
    if (head->supports) head->supports[Block_of(x)] = nullptr;
    if (head->numbers) head->numbers[Block_of(x)] = 0;
    if (head->parents) head->parents[Block_of(x)] = 0;
    *static_cast<void**>(p) = free_;
    free_ = p;
    Poison(p, sizeof(bdd_node));
  }
  // The block the store handed out last: a node constructed there is the
  // store's own.
  const void* last() const { return last_; }
  ~node_store() {
    for (const auto& c : chunks_) {
      for (std::size_t at = 0; at < c.second; at += page_bytes) {
        page_head* head = reinterpret_cast<page_head*>(c.first + at);
        delete[] head->supports;
        delete[] head->numbers;
        delete[] head->parents;
      }
      Unpoison(c.first, c.second);
      Chunk_free(c.first, c.second);
    }
  }

 private:
  // Chunks grow from one page to 2 MB, so that a small manager stays small;
  // a chunk is handed out front to back, and freed blocks are taken first.
  void refill() {
    const std::size_t bytes = next_bytes_;
    if (next_bytes_ < largest_chunk) next_bytes_ *= 2;
    char* chunk = Chunk_alloc(bytes);
    chunks_.emplace_back(chunk, bytes);
    for (std::size_t at = 0; at < bytes; at += page_bytes)
      new (chunk + at) page_head{manager_, nullptr, nullptr, nullptr};
    for (std::size_t at = 0; at < bytes; at += page_bytes)
      Poison(chunk + at + sizeof(bdd_node), page_bytes - sizeof(bdd_node));
    next_ = chunk + sizeof(bdd_node);
    end_ = chunk + bytes;
  }
  bddpp_manager* manager_;
  std::size_t next_bytes_ = page_bytes;
  void* free_ = nullptr;
  const void* last_ = nullptr;
  char* next_ = nullptr;
  char* end_ = nullptr;
  std::vector<std::pair<char*, std::size_t>> chunks_;  // start, bytes
};

void bddpp_manager::store_deleter::operator()(node_store* s) const { delete s; }

void* bdd_node::operator new(std::size_t, bddpp_manager* m) { return m->store_->get(); }

void bdd_node::operator delete(void* p, bddpp_manager* m) noexcept { m->store_->put(p); }

// Every node goes with the manager, all at once with the store's chunks.
// The counts of nodes that all go are not lowered, so no node is touched
// once another was freed. Skipping the destructor hides nothing: it only
// lowers those counts, and a handle that outlives its manager is reported
// at its next use in sanitizer builds, since the chunks are released.
void bddpp_manager::Free_all_nodes() {
  delete unique_table;
  unique_table = nullptr;
  constant_node = nullptr;
}

bddpp_manager* bdd_node::Outside_manager() const { return Outside_entry(this).manager; }

const bdd_support* bdd_node::support_entry() const {
  if (outside_store_) return Outside_entry(this).support;
  const page_head* head = Head_of(this);
  return head->supports ? head->supports[Block_of(this)] : nullptr;
}

void bdd_node::set_support_entry(const bdd_support* s) {
  if (outside_store_) return Change_outside_entry(this, [&](outside_entry& e) { e.support = s; });
  page_head* head = Head_of(this);
  if (!head->supports) head->supports = new const bdd_support*[nodes_per_page]();
  head->supports[Block_of(this)] = s;
}

long bdd_node::node_number() const {
  if (outside_store_) return Outside_entry(this).number;
  const page_head* head = Head_of(this);
  return head->numbers ? head->numbers[Block_of(this)] : 0;
}

void bdd_node::set_node_number(long n) {
  const std::int32_t v = static_cast<std::int32_t>(n);
  if (outside_store_) return Change_outside_entry(this, [&](outside_entry& e) { e.number = v; });
  page_head* head = Head_of(this);
  if (!head->numbers) head->numbers = new std::int32_t[nodes_per_page]();
  head->numbers[Block_of(this)] = v;
}

std::int64_t bdd_node::signature() const {
  if (var_id < 0) return var_id;
  return bdd_node_signature(var_id, else_link_type, then_node, else_node);
}

bdd_node::bdd_node()
    : then_node(nullptr),
      else_node(nullptr),
      var_id(-3),
      refs_number(0),
      global_id(0),
      else_link_type(1),
      mark(0),
      outside_store_(1) {}

bdd_node::bdd_node(bddpp_manager* m, long gid, long vid, int refs, int else_link, bdd_node* t,
                   bdd_node* e)
    : then_node(t),
      else_node(e),
      var_id(static_cast<std::int32_t>(vid)),
      refs_number(refs),
      global_id(static_cast<std::int32_t>(gid)),
      else_link_type(static_cast<std::int8_t>(else_link)),
      mark(0),
      outside_store_(m && m->store_ && m->store_->last() == this ? 0 : 1) {
  if (outside_store_ && m) Change_outside_entry(this, [&](outside_entry& x) { x.manager = m; });
  if (var_id >= 0) {
    // The key's check of the children's ids, as when it was kept in the node.
    (void)signature();
    if (m) m->Map_integrate(this);
  }
}

bdd_node::bdd_node(unlisted, long gid, long vid, int else_link, bdd_node* t, bdd_node* e)
    : then_node(t),
      else_node(e),
      var_id(static_cast<std::int32_t>(vid)),
      refs_number(0),
      global_id(static_cast<std::int32_t>(gid)),
      else_link_type(static_cast<std::int8_t>(else_link)),
      mark(0),
      outside_store_(0) {}

bdd_node::~bdd_node() {
  if (var_id >= 0) {
    if (then_node) --then_node->refs_number;
    if (else_node) --else_node->refs_number;
  }
  if (outside_store_) {
    outside_table& t = Outside();
    std::lock_guard<std::mutex> hold(t.lock);
    t.entries.erase(this);
  }
}

bool operator==(const bdd_node& x, const bdd_node& y) {
  return x.var_id == y.var_id && x.else_link_type == y.else_link_type &&
         x.then_node == y.then_node && x.else_node == y.else_node;
}
bool operator!=(const bdd_node& x, const bdd_node& y) { return !(x == y); }

std::int64_t bdd_node_signature(long v, int else_link, const bdd_node* t, const bdd_node* e) {
  if (v == -1 || v == -3) return v;
  long tg = t ? t->global_id : 0;
  long eg = e ? e->global_id : 0;
  if (tg < 0) {
    std::cerr << "ERROR in bdd_node_signature(): then node have a bad global id!" << std::endl;
    Die();
  }
  if (eg < 0) {
    std::cerr << "ERROR in bdd_node_signature(): else node have a bad global id!" << std::endl;
    Die();
  }
  // Shift on unsigned values: a var id beyond 2^22 wraps into the sign bit
  // as the plain 64-bit shift would, without undefined behaviour.
  std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::int64_t>(v)) << 41;
  key |= static_cast<std::uint64_t>(tg) << 21;
  key |= static_cast<std::uint64_t>(eg) << 1;
  if (else_link == 1) key |= 1u;
  return static_cast<std::int64_t>(key);
}

namespace {

bool Node_correct(bdd_node* x, std::unordered_set<bdd_node*>& known) {
  bddpp_manager* m = x->manager();
  if (!m) return false;
  if (x->var_id == -1) return true;
  if (x->var_id < 0 || x->var_id >= m->variables_number) return false;
  if (known.count(x)) return true;
  if (!x->then_node || !x->else_node || x->then_node == x || x->else_node == x) return false;
  long p = m->positions[x->var_id];
  for (bdd_node* c : {x->then_node, x->else_node}) {
    if (c->var_id == -1) continue;
    long q = m->Node_position(c);
    if (q <= p || !Node_correct(c, known)) return false;
  }
  if (x->signature() < 0) return false;
  known.insert(x);
  return true;
}

}  // namespace

int bdd_node::is_correct() {
  std::unordered_set<bdd_node*> known;
  return Node_correct(this, known) ? 1 : 0;
}

void bdd_node::Lustre_writing_node_used(int* used, bdd_node* r) {
  if (mark) return;
  used[global_id] = 1;
  if (var_id != -1) {
    if (then_node) then_node->Lustre_writing_node_used(used, r);
    if (else_node) else_node->Lustre_writing_node_used(used, r);
  }
  mark = 1;
}

// ---------------------------------------------------------------------------
// Unique table
// ---------------------------------------------------------------------------
bdd_unique_table::bdd_unique_table()
    : slots_(static_cast<std::uint64_t*>(Bdd_pages_alloc(1024 * sizeof(std::uint64_t)))),
      mask_(1023),
      count_(0) {}

bdd_unique_table::~bdd_unique_table() {
  Bdd_pages_free(slots_, (mask_ + 1) * sizeof(std::uint64_t));
}

void bdd_unique_table::forget_hint(const bdd_node* x) {
  const bdd_node* e = x->var_id >= 0 ? x->else_node : nullptr;
  if (!e || e->outside_store_) return;
  page_head* head = Head_of(e);
  if (head->parents && Hinted(e, head->parents[Block_of(e)]) == x) head->parents[Block_of(e)] = 0;
}

std::uint64_t bdd_unique_table::hash_of(const bdd_node* x) {
  return hash_of(x->var_id, x->else_link_type, x->then_node, x->else_node);
}

bdd_node* bdd_unique_table::find(long v, int else_link, const bdd_node* t,
                                 const bdd_node* e) const {
  return node_at(probe(hash_of(v, else_link, t, e), v, else_link, t, e));
}

bdd_node* bdd_unique_table::insert(bdd_node* x) {
  const std::uint64_t h = hash_of(x);
  const std::size_t i = probe(h, x->var_id, x->else_link_type, x->then_node, x->else_node);
  if (bdd_node* old = node_at(i)) {
    slots_[i] = reinterpret_cast<std::uintptr_t>(x) | tag_of(h);
    forget_hint(old);
    return old;
  }
  place(i, h, x);
  return nullptr;
}

bool bdd_unique_table::erase(bdd_node* x) {
  std::size_t i = probe(hash_of(x), x->var_id, x->else_link_type, x->then_node, x->else_node);
  if (!slots_[i]) return false;
  forget_hint(node_at(i));
  // Close the gap: a later slot of the run moves up unless its home lies
  // cyclically after the gap and not after the slot itself.
  slots_[i] = 0;
  for (std::size_t j = (i + 1) & mask_; slots_[j]; j = (j + 1) & mask_) {
    const std::size_t home = hash_of(node_at(j)) & mask_;
    const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
    if (stays) continue;
    slots_[i] = slots_[j];
    slots_[j] = 0;
    i = j;
  }
  --count_;
  return true;
}

void bdd_unique_table::grow() {
  std::uint64_t* old = slots_;
  const std::size_t old_size = mask_ + 1;
  slots_ = static_cast<std::uint64_t*>(Bdd_pages_alloc(2 * old_size * sizeof(std::uint64_t)));
  mask_ = 2 * old_size - 1;
  // The nodes' tuples give their new places: nodes a few slots ahead are
  // asked for early, so that those reads overlap.
  const std::size_t ahead = 16;
  for (std::size_t k = 0; k < old_size; ++k) {
    if (k + ahead < old_size && old[k + ahead])
      __builtin_prefetch(reinterpret_cast<const void*>(
          static_cast<std::uintptr_t>(old[k + ahead] & ~tag_mask)));
    if (!old[k]) continue;
    const bdd_node* x =
        reinterpret_cast<const bdd_node*>(static_cast<std::uintptr_t>(old[k] & ~tag_mask));
    std::size_t i = hash_of(x) & mask_;
    while (slots_[i]) i = (i + 1) & mask_;
    slots_[i] = old[k];
  }
  Bdd_pages_free(old, old_size * sizeof(std::uint64_t));
}

void bdd_unique_table::refill(const std::vector<bdd_node*>& nodes) {
  std::size_t size = 1024;
  while (size < 4 * nodes.size()) size *= 2;
  if (size > mask_ + 1) size = mask_ + 1;
  Bdd_pages_free(slots_, (mask_ + 1) * sizeof(std::uint64_t));
  slots_ = static_cast<std::uint64_t*>(Bdd_pages_alloc(size * sizeof(std::uint64_t)));
  mask_ = size - 1;
  for (bdd_node* x : nodes) {
    const std::uint64_t h = hash_of(x);
    std::size_t i = h & mask_;
    while (slots_[i]) i = (i + 1) & mask_;
    slots_[i] = reinterpret_cast<std::uintptr_t>(x) | tag_of(h);
  }
  count_ = nodes.size();
}

std::vector<bdd_node*> bdd_unique_table::by_key() const {
  // Keys worked out once each: a node does not keep its own.
  std::vector<std::pair<std::int64_t, bdd_node*>> keyed;
  keyed.reserve(count_);
  for_each([&](bdd_node* x) { keyed.emplace_back(x->signature(), x); });
  std::sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) {
    if (x.first != y.first) return x.first < y.first;
    return x.second->global_id < y.second->global_id;
  });
  std::vector<bdd_node*> nodes;
  nodes.reserve(keyed.size());
  for (const auto& k : keyed) nodes.push_back(k.second);
  return nodes;
}

// ---------------------------------------------------------------------------
// Manager kernel
// ---------------------------------------------------------------------------
void bddpp_manager::Init_empty_kernel(long cap) {
  variables_number = 0;
  capacity = cap;
  names = new std::string[cap];
  variable_nodes = new bdd_node*[cap]();
  positions = new long[cap]();
  creation_numbers = new long[cap]();
  associations = new bdd_association[cap];
  unique_table = new bdd_unique_table;
  gc_calls = 0;
  store_.reset(new node_store(this));
  constant_node = new (this) bdd_node(this, 1, -1, 1, 1, nullptr, nullptr);
  next_global_id = 2;
  cache_on_ = true;
  cache_.reset(new bdd_cache);
  supports_.reset(new support_pool);
}

bdd_node* bddpp_manager::Make_variable_node(long id) {
  if (next_global_id > INT32_MAX) Too_many_nodes();
  bdd_node* x = new (this) bdd_node(this, next_global_id, id, 0, -1, constant_node, constant_node);
  ++next_global_id;
  variable_nodes[id] = x;
  associations[id].node = x;
  associations[id].link = 1;
  return x;
}

// A small table stays in a core's cache: hints would only add a side table
// to every page.
bool bddpp_manager::Hints_used() const {
  if (hint_mode_ == hint_mode::automatic)
    return unique_table->mask_ + 1 >= (std::size_t(1) << 17);
  return hint_mode_ == hint_mode::on;
}

void bddpp_manager::set_cache(bool on) {
  cache_on_ = on;
  if (cache_) cache_->clear();
}

bdd bddpp_manager::Bdd_one() { return bdd(this, 1, constant_node); }
bdd bddpp_manager::Bdd_zero() { return bdd(this, -1, constant_node); }

bdd bddpp_manager::Bdd_then(const bdd& f) {
  if (!f.node() || f.node()->var_id == -1) {
    std::cerr << "ERROR in Bdd_then(): calling with a tautologic function!" << std::endl;
    Die();
  }
  return bdd(this, f.link_type(), f.node()->then_node);
}

bdd bddpp_manager::Bdd_else(const bdd& f) {
  if (!f.node() || f.node()->var_id == -1) {
    std::cerr << "ERROR in Bdd_else(): calling with a tautologic function!" << std::endl;
    Die();
  }
  return bdd(this, f.link_type() * f.node()->else_link_type, f.node()->else_node);
}

bdd bddpp_manager::Bdd_if(const bdd& f) {
  long p = Node_position(f.node());
  if (p < 0 || p >= variables_number || f.node()->manager() != this) {
    std::cerr << std::endl
              << "calling bddpp_manager::Bdd_if() with bdd index= " << p << " :out of range!"
              << std::endl;
    return Bdd_zero();
  }
  return bdd(this, 1, variable_nodes[f.node()->var_id]);
}

namespace {

// The messages of a bad request, out of the way of the look-up itself.
[[noreturn]] __attribute__((noinline, cold)) void Bad_position(long p) {
  // A position the manager does not have: it would index past the order.
  std::cerr << "FATAL ERROR: Bad call of bddpp_manager::Find_or_create_bdd_node():" << std::endl
            << "  index " << p << " is not a position of the manager" << std::endl;
  Die();
}

[[noreturn]] __attribute__((noinline, cold)) void Bad_order(long p, const char* side,
                                                            long child) {
  std::cerr << "FATAL ERROR: Bad call of bddpp_manager::Find_or_create_bdd_node():" << std::endl
            << "  index " << p << " is not less than " << " its " << side << " node index ("
            << child << ")" << std::endl;
  Die();
}

}  // namespace

static_assert(sizeof(void*) != 8 || sizeof(bdd_node) == 32, "two nodes to a cache line");
static_assert(alignof(bdd_node) >= 32, "the unique table tags the five low bits of a node address");

bdd_node* bddpp_manager::Find_or_create_bdd_node(long p, int then_link, int else_link,
                                                 bdd_node* t, bdd_node* e, int& link) {
  link *= then_link;
  const int s = then_link * else_link;
  if (p < 0) return p == -1 ? constant_node : nullptr;
  if (p >= variables_number) Bad_position(p);
  if (t == constant_node && e == constant_node)
    return s == 1 ? constant_node : variable_nodes[creation_numbers[p]];
  // A child of this manager's own is below p when its position is; any
  // other child goes through the full check and its message.
  auto below = [&](const bdd_node* c) {
    if (c->var_id < 0) return true;
    if (c->manager() == this && c->var_id < variables_number) return p < positions[c->var_id];
    return p < Node_position(c);
  };
  if (!below(t)) Bad_order(p, "then", Node_position(t));
  if (!below(e)) Bad_order(p, "else", Node_position(e));
  const long v = creation_numbers[p];
  // The node last found or made with the else child e is most often the
  // one asked for (few nodes share an else child and a variable): its tuple
  // is checked, so that a stale guess only costs the look-up below.
  std::int32_t* hint = nullptr;
  if (!e->outside_store_ && Hints_used()) {
    hint = &Hint_of(e);
    bdd_node* x = Hinted(e, *hint);
    if (x && x->else_node == e && x->then_node == t && x->var_id == v && x->else_link_type == s)
      return x;
  }
  // One probe finds the node or the free slot the new node takes.
  const std::uint64_t h = bdd_unique_table::hash_of(v, s, t, e);
  const std::size_t i = unique_table->probe(h, v, s, t, e);
  if (bdd_node* x = unique_table->node_at(i)) {
    if (hint) *hint = x->outside_store_ ? 0 : Hint_to(e, x);
    return x;
  }
  if (next_global_id > INT32_MAX) Too_many_nodes();
  bdd_node* x = new (this) bdd_node(bdd_node::unlisted(), next_global_id, v, s, t, e);
  if (hint) *hint = Hint_to(e, x);
  unique_table->place(i, h, x);
  ++next_global_id;
  ++t->refs_number;
  ++e->refs_number;
  if (cache_) cache_->Fit(unique_table->size());
  return x;
}

void bddpp_manager::Map_integrate(bdd_node* x) {
  if (!unique_table) return;
  // A replaced node may be the result of remembered computations.
  if (unique_table->insert(x) && cache_) cache_->clear();
}

void bddpp_manager::Map_suppress(bdd_node* x) {
  if (!unique_table) {
    std::cerr << "warning! map does not exist !!!" << std::endl;
    return;
  }
  if (unique_table->erase(x) && cache_) cache_->clear();
}

namespace {
// Reference count of a node that Bdd_gc has found unreachable, until the
// table is rebuilt without it.
const int collected = INT32_MIN;

// The lists a collection works with, kept by the thread from one
// collection to the next: a long computation collects again and again, and
// lists grown afresh each time would take their room from the system each
// time, and copy themselves as they grow. Past a size, their room goes back
// after the collection.
struct collection_lists {
  std::vector<bdd_node*> dead;
  std::vector<bdd_node*> kept;
};
collection_lists& Collection_lists() {
  thread_local collection_lists lists;
  return lists;
}
void Release_large(std::vector<bdd_node*>& list) {
  const std::size_t kept_entries = std::size_t{1} << 16;
  list.clear();
  if (list.capacity() > kept_entries) std::vector<bdd_node*>().swap(list);
}
}  // namespace

void bddpp_manager::Bdd_gc() {
  if (!unique_table) return;
  // The unreferenced nodes, then each node whose last parent goes: a node
  // is marked only once nothing holds it, so no count is lowered twice.
  collection_lists& lists = Collection_lists();
  std::vector<bdd_node*>& dead = lists.dead;
  dead.clear();
  // At most every node dies: the list is sized once, and only the part
  // that it fills is touched, instead of growing by copies of itself.
  dead.reserve(unique_table->size());
  // The lists' room is given back past its size however the collection
  // ends.
  struct release {
    collection_lists& lists;
    ~release() {
      Release_large(lists.dead);
      Release_large(lists.kept);
    }
  } release_lists{lists};
  auto collectable = [&](const bdd_node* x) {
    return x != constant_node && variable_nodes[x->var_id] != x;
  };
  unique_table->for_each_ahead([&](bdd_node* x) {
    if (x->refs_number <= 0 && collectable(x)) dead.push_back(x);
  });
  if (dead.empty()) {
    ++gc_calls;
    return;
  }
  for (bdd_node* x : dead) x->refs_number = collected;
  // First in, first out: a node's children, asked for when it joined the
  // list, have arrived by the time its turn comes.
  for (std::size_t k = 0; k < dead.size(); ++k) {
    const bdd_node* x = dead[k];
    for (bdd_node* c : {x->then_node, x->else_node}) {
      if (c->refs_number == collected || --c->refs_number != 0 || !collectable(c)) continue;
      c->refs_number = collected;
      __builtin_prefetch(c->then_node);
      __builtin_prefetch(c->else_node);
      dead.push_back(c);
    }
  }
  dead.clear();
  // One pass over the table keeps the others and gathers the marked nodes,
  // whose children's counts are already lowered. They go back to the store
  // highest address first, so that the store hands them out lowest first:
  // nodes made one after the other still sit side by side.
  unique_table->rebuild(
      [&](bdd_node* x) {
        if (x->refs_number != collected) return true;
        dead.push_back(x);
        return false;
      },
      lists.kept);
  std::sort(dead.begin(), dead.end(), std::greater<bdd_node*>());
  // No hint may name a freed node; a freed node's own hint goes with its
  // block.
  for (bdd_node* x : dead) bdd_unique_table::forget_hint(x);
  for (bdd_node* x : dead)
    if (!x->outside_store_) store_->put(x);
  // No entry of the computed table may name a freed node.
  if (cache_) cache_->clear();
  ++gc_calls;
}

void bddpp_manager::Bdd_clear_marks(bdd_node* x) {
  if (!x) return;
  // Each node once: a walk per path would be exponential on shared BDDs.
  std::unordered_set<bdd_node*> seen;
  std::vector<bdd_node*> stack{x};
  while (!stack.empty()) {
    bdd_node* n = stack.back();
    stack.pop_back();
    if (!seen.insert(n).second) continue;
    n->mark = 0;
    if (!n->manager() || n->var_id < 0 || n->var_id >= variables_number ||
        positions[n->var_id] >= variables_number)
      continue;
    if (n->else_node) stack.push_back(n->else_node);
    if (n->then_node) stack.push_back(n->then_node);
  }
}

void bddpp_manager::Bdd_clear_marks(const bdd& f) { Bdd_clear_marks(f.node()); }

void bddpp_manager::Bdd_global_clear_marks() {
  if (!unique_table) return;
  constant_node->mark = 0;
  unique_table->for_each([](bdd_node* x) { x->mark = 0; });
}

long bddpp_manager::Bdd_incremental_id(bdd_node* x, long n) {
  if (!x) {
    std::cerr << "Warning: call bddpp_manager::Bdd_incremental_id() with null reference!"
              << std::endl;
    return n;
  }
  if (x->mark) return n;
  x->mark = 1;
  x->set_node_number(n);
  if (x->var_id == -1 || !x->then_node) return n + 1;
  long k = Bdd_incremental_id(x->then_node, n + 1);
  return Bdd_incremental_id(x->else_node, k);
}

long bddpp_manager::Bdd_node_size(bdd_node* x) {
  Bdd_clear_marks(x);
  return Bdd_incremental_id(x, 0);
}

long bddpp_manager::Bdd_size(const bdd& f) { return Bdd_node_size(f.node()); }

int bddpp_manager::Bdd_is_correct(const bdd& f) {
  if (!f.node()) {
    std::cerr << "Warning: call  bddpp_manager::Bdd_is_correct() with a null reference!"
              << std::endl;
    return 0;
  }
  Bdd_clear_marks(f.node());
  Bdd_incremental_id(f.node(), 1);
  return f.node()->is_correct();
}

std::string Bdd_version() { return "4.7"; }
std::string bddpp_manager::Bdd_version() { return ::Bdd_version(); }

void bddpp_manager::Bdd_var_reorder() {
  std::cerr << "bddpp_manager::Bdd_var_reorder(void) A FAIRE" << std::endl;
}

bdd bddpp_manager::Bdd_dup(bdd f) {
  std::cerr << "Warning: bddpp_manager::Bdd_dup() is became useless ..." << std::endl;
  return f;
}

void bddpp_manager::Bdd_free(const bdd& f) {
  std::cerr << "Warning: bddpp_manager::Bdd_free() is now became useless" << std::endl;
  std::cerr << f << std::endl;
}
