// Memory for the engine's large tables (see bdd_pages.h).
#include "bdd/bdd_pages.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

const std::size_t huge = std::size_t(1) << 21;

// Sanitizer builds take large blocks from the heap, where leak checkers
// look for the pointers that keep nodes alive; other builds map them
// directly, and a fresh mapping is already zero.
#if defined(__SANITIZE_ADDRESS__) || !defined(__linux__)
#define TREKGEN_BDD_PAGES_MAPPED 0
#else
#define TREKGEN_BDD_PAGES_MAPPED 1
#endif

// Maps `bytes` (a multiple of 2 MB) aligned on 2 MB; sets fresh_zero when
// the block is known to be zero.
void* Map_large(std::size_t bytes, bool& fresh_zero) {
#if TREKGEN_BDD_PAGES_MAPPED
  void* raw = mmap(nullptr, bytes + huge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                   -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + huge - 1) & ~(huge - 1);
  if (aligned > start) munmap(raw, aligned - start);
  const std::uintptr_t tail = start + bytes + huge - (aligned + bytes);
  if (tail) munmap(reinterpret_cast<void*>(aligned + bytes), tail);
  void* p = reinterpret_cast<void*>(aligned);
  fresh_zero = true;
#else
  void* p = std::aligned_alloc(huge, bytes);
  if (!p) throw std::bad_alloc();
  fresh_zero = false;
#endif
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  madvise(p, bytes, MADV_HUGEPAGE);  // a hint: failure is harmless
#endif
  return p;
}

void Unmap_large(void* p, std::size_t bytes) {
#if TREKGEN_BDD_PAGES_MAPPED
  munmap(p, bytes);
#else
  (void)bytes;
  std::free(p);
#endif
}

// Large blocks given back, by size; never destroyed, so that a manager
// that outlives the others at exit can still give its blocks back.
struct kept_blocks {
  std::mutex lock;
  std::vector<std::pair<std::size_t, void*>> blocks;
  std::size_t bytes = 0;
};

kept_blocks& Kept() {
  static kept_blocks* kept = new kept_blocks;
  return *kept;
}

std::size_t Rounded(std::size_t bytes, std::size_t align) {
  return (bytes + align - 1) & ~(align - 1);
}

}  // namespace

void* Bdd_pages_alloc(std::size_t bytes, bool zeroed) {
  if (bytes < huge) {
    const std::size_t rounded = Rounded(bytes ? bytes : 1, 64);
    void* p = std::aligned_alloc(64, rounded);
    if (!p) throw std::bad_alloc();
    if (zeroed) std::memset(p, 0, rounded);
    return p;
  }
  const std::size_t rounded = Rounded(bytes, huge);
  void* p = nullptr;
  {
    kept_blocks& k = Kept();
    std::lock_guard<std::mutex> hold(k.lock);
    for (std::size_t i = k.blocks.size(); i-- > 0;) {
      if (k.blocks[i].first != rounded) continue;
      p = k.blocks[i].second;
      k.blocks.erase(k.blocks.begin() + static_cast<std::ptrdiff_t>(i));
      k.bytes -= rounded;
      break;
    }
  }
  bool zero = false;
  if (!p) p = Map_large(rounded, zero);
  if (zeroed && !zero) std::memset(p, 0, rounded);
  return p;
}

void Bdd_pages_free(void* p, std::size_t bytes) {
  if (!p) return;
  if (bytes < huge) {
    std::free(p);
    return;
  }
  const std::size_t rounded = Rounded(bytes, huge);
  {
    kept_blocks& k = Kept();
    std::lock_guard<std::mutex> hold(k.lock);
    if (k.bytes + rounded <= Bdd_pages_keep_limit) {
      k.blocks.emplace_back(rounded, p);
      k.bytes += rounded;
      return;
    }
  }
  Unmap_large(p, rounded);
}

std::size_t Bdd_pages_kept() {
  kept_blocks& k = Kept();
  std::lock_guard<std::mutex> hold(k.lock);
  return k.bytes;
}
