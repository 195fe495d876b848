// Memory for the engine's large tables (unique table, computed table, node
// chunks), zeroed unless the caller writes every byte before reading it.
//
// These are read at random, so a block of 2 MB or more is aligned on 2 MB
// and asks the system for huge pages: far fewer TLB misses than with 4 KB
// pages. Smaller blocks are aligned on a cache line.
//
// Large blocks that a manager gives back are kept, up to a bound, for the
// next request of the same size: a manager made after another one finds
// its memory already mapped instead of having the system clear it page by
// page again. The blocks kept stay reachable, so leak checkers never
// report them.
#ifndef TREKGEN_BDD_BDD_PAGES_H
#define TREKGEN_BDD_BDD_PAGES_H

#include <cstddef>

// A block of at least `bytes` bytes; throws std::bad_alloc when the system
// has no memory left. `bytes` must be given back with the block.
void* Bdd_pages_alloc(std::size_t bytes, bool zeroed = true);
void Bdd_pages_free(void* p, std::size_t bytes);

// Bytes of large blocks kept for reuse, and the most that may be kept.
std::size_t Bdd_pages_kept();
const std::size_t Bdd_pages_keep_limit = std::size_t(512) << 20;

#endif  // TREKGEN_BDD_BDD_PAGES_H
