// Computed table of a manager (see bdd_cache.h).
#include "bdd/bdd_cache.h"

#include "bdd/bdd_pages.h"

#include <cstring>

namespace {
// Largest table: 2^14 entries of 32 bytes (512 KB), which stays in a
// core's own cache beside the nodes being read. The hits of the connectives
// come from sub-problems met shortly before: on the n-queens boards a table
// of 2^13 entries spares as many recursions as one of 2^17, which only adds
// misses.
const unsigned max_log2_size = 14;
}  // namespace

bdd_cache::bdd_cache(unsigned log2_size)
    : table_(static_cast<entry*>(Bdd_pages_alloc(sizeof(entry) << log2_size))),
      wide_(nullptr),
      mask_((std::size_t(1) << log2_size) - 1),
      limit_((std::size_t(1) << log2_size) * 2),
      next_op_(first_fresh_op) {}

bdd_cache::~bdd_cache() {
  Bdd_pages_free(table_, sizeof(entry) * size());
  Bdd_pages_free(wide_, sizeof(wide_entry) * size());
}

void bdd_cache::clear() {
  std::memset(static_cast<void*>(table_), 0, sizeof(entry) * size());
  if (wide_) std::memset(static_cast<void*>(wide_), 0, sizeof(wide_entry) * size());
}

std::uint32_t bdd_cache::New_op() {
  if (next_op_ == 0xFFFFFFFFu) {
    // The codes are spent: forget every entry and start again.
    clear();
    next_op_ = first_fresh_op;
  }
  return next_op_++;
}

bool bdd_cache::Find_wide(std::uint32_t op, std::uintptr_t a, std::uintptr_t b, std::uintptr_t c,
                          bdd_node*& result, int& link) const {
  if (!wide_) return false;
  const wide_entry& e = wide_[slot(op, a, b, c)];
  if (e.op != op || e.a != a || e.b != b || e.c != c) return false;
  result = e.result;
  link = e.link;
  return true;
}

void bdd_cache::Store_wide(std::uint32_t op, std::uintptr_t a, std::uintptr_t b, std::uintptr_t c,
                           bdd_node* result, int link) {
  if (!wide_) wide_ = static_cast<wide_entry*>(Bdd_pages_alloc(sizeof(wide_entry) * size()));
  wide_entry& e = wide_[slot(op, a, b, c)];
  e.op = op;
  e.link = link;
  e.a = a;
  e.b = b;
  e.c = c;
  e.result = result;
}

void bdd_cache::Grow(std::size_t nodes) {
  std::size_t size = this->size();
  while (nodes > size * 2 && size < (std::size_t(1) << max_log2_size)) size *= 2;
  if (size == this->size()) {
    limit_ = static_cast<std::size_t>(-1);
    return;
  }
  Bdd_pages_free(table_, sizeof(entry) * this->size());
  table_ = static_cast<entry*>(Bdd_pages_alloc(sizeof(entry) * size));
  if (wide_) {
    Bdd_pages_free(wide_, sizeof(wide_entry) * this->size());
    wide_ = static_cast<wide_entry*>(Bdd_pages_alloc(sizeof(wide_entry) * size));
  }
  mask_ = size - 1;
  limit_ = size * 2;
}
