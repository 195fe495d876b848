// Large blocks given back are kept for the next request of their size and
// come back zeroed when asked so, whatever the last owner wrote in them.
#include "bdd/bdd_pages.h"
#include "bdd/bdd_restrict_memo.h"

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

// The per-call memory of the recursions: exact however many entries a call
// stores (its table grows), empty for the next call (tables are kept by the
// thread and reused), apart for a call made inside another, and silent
// when it is off.
TEST(BddCallMemo, EachCallSeesItsOwnEntriesOnly) {
  const auto key = [](std::uintptr_t k) { return k * 64 + 8; };  // node-like keys
  for (int round = 0; round < 3; ++round) {
    bdd_call_memo<int> outer(true);
    for (std::uintptr_t k = 0; k < 5000; ++k) {
      int v = -1;
      ASSERT_FALSE(outer.find(key(k), v)) << round << " " << k;
      outer.store(key(k), static_cast<int>(k) + round);
    }
    {
      bdd_call_memo<int> inner(true);
      int v = -1;
      EXPECT_FALSE(inner.find(key(7), v));
      inner.store(key(7), 99);
      EXPECT_TRUE(inner.find(key(7), v));
      EXPECT_EQ(v, 99);
    }
    for (std::uintptr_t k = 0; k < 5000; ++k) {
      int v = -1;
      ASSERT_TRUE(outer.find(key(k), v)) << round << " " << k;
      ASSERT_EQ(v, static_cast<int>(k) + round);
    }
    int v = -1;
    EXPECT_FALSE(outer.find(key(5000), v));
  }
  bdd_call_memo<int> off(false);
  off.store(key(1), 1);
  int v = -1;
  EXPECT_FALSE(off.find(key(1), v));
}
