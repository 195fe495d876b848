// Memory for the engine's large tables (unique table, computed table, node
// chunks), zeroed unless the caller writes every byte before reading it.
// These are read at random, so a block of 2 MB or more is aligned on 2 MB
// and asks the system for huge pages: far fewer TLB misses than with 4 KB
// pages. Smaller blocks are aligned on a cache line.
#ifndef TREKGEN_BDD_BDD_PAGES_H
#define TREKGEN_BDD_BDD_PAGES_H

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

inline void* Bdd_pages_alloc(std::size_t bytes, bool zeroed = true) {
  const std::size_t huge = std::size_t(1) << 21;
  const std::size_t align = bytes >= huge ? huge : 64;
  const std::size_t rounded = (bytes + align - 1) & ~(align - 1);
  void* p = std::aligned_alloc(align, rounded);
  if (!p) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (align == huge) madvise(p, rounded, MADV_HUGEPAGE);  // a hint: failure is harmless
#endif
  if (zeroed) std::memset(p, 0, rounded);
  return p;
}

inline void Bdd_pages_free(void* p) { std::free(p); }

#endif  // TREKGEN_BDD_BDD_PAGES_H
