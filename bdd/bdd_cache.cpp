// Computed table of a manager (see bdd_cache.h).
#include "bdd/bdd_cache.h"

namespace {
// Largest table: 2^17 entries of 40 bytes (5 MB): a larger one spares few
// more recursions than it costs in cache misses.
const unsigned max_log2_size = 17;
}  // namespace

bdd_cache::bdd_cache(unsigned log2_size)
    : table_(std::size_t(1) << log2_size),
      mask_((std::size_t(1) << log2_size) - 1),
      limit_(table_.size() * 2),
      next_op_(first_fresh_op) {}

void bdd_cache::clear() {
  for (entry& e : table_) e = entry();
}

std::uint32_t bdd_cache::New_op() {
  if (next_op_ == 0xFFFFFFFFu) {
    // The codes are spent: forget every entry and start again.
    clear();
    next_op_ = first_fresh_op;
  }
  return next_op_++;
}

void bdd_cache::Grow(std::size_t nodes) {
  std::size_t size = table_.size();
  while (nodes > size * 2 && size < (std::size_t(1) << max_log2_size)) size *= 2;
  if (size == table_.size()) {
    limit_ = static_cast<std::size_t>(-1);
    return;
  }
  table_.assign(size, entry());
  mask_ = size - 1;
  limit_ = size * 2;
}
