// Large blocks given back are kept for the next request of their size and
// come back zeroed when asked so, whatever the last owner wrote in them.
#include "bdd/bdd_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

TEST(BddPages, KeptBlocksComeBackZeroed) {
  const std::size_t bytes = std::size_t(3) << 20;  // rounded up to 4 MB
  unsigned char* p = static_cast<unsigned char*>(Bdd_pages_alloc(bytes));
  ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % (std::size_t(1) << 21), 0u);
  for (std::size_t i = 0; i < bytes; i += 4096) ASSERT_EQ(p[i], 0) << i;
  std::memset(p, 0xAB, bytes);
  const std::size_t kept = Bdd_pages_kept();
  Bdd_pages_free(p, bytes);
  EXPECT_EQ(Bdd_pages_kept(), kept + (std::size_t(4) << 20));

  unsigned char* q = static_cast<unsigned char*>(Bdd_pages_alloc(bytes));
  EXPECT_EQ(Bdd_pages_kept(), kept);
  for (std::size_t i = 0; i < bytes; i += 512) ASSERT_EQ(q[i], 0) << i;
  q[bytes - 1] = 1;
  Bdd_pages_free(q, bytes);

  // Small blocks go straight back to the heap.
  void* s = Bdd_pages_alloc(100);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(s) % 64, 0u);
  Bdd_pages_free(s, 100);
  EXPECT_LE(Bdd_pages_kept(), Bdd_pages_keep_limit);
}

TEST(BddPages, NoMoreThanTheLimitIsKept) {
  const std::size_t bytes = std::size_t(64) << 20;
  const std::size_t count = Bdd_pages_keep_limit / bytes + 2;
  std::vector<void*> blocks;
  for (std::size_t i = 0; i < count; ++i) blocks.push_back(Bdd_pages_alloc(bytes, false));
  for (void* p : blocks) Bdd_pages_free(p, bytes);
  EXPECT_LE(Bdd_pages_kept(), Bdd_pages_keep_limit);
  EXPECT_GT(Bdd_pages_kept(), Bdd_pages_keep_limit - bytes);
}
