#include "bdd/bddpp.h"
#include "bdd/bdd_cache.h"

#include <gtest/gtest.h>

#include <type_traits>

TEST(BddHeader, HandleIsASmallValueType) {
  EXPECT_TRUE(std::is_copy_constructible<bdd>::value);
  EXPECT_TRUE(std::is_copy_assignable<bdd>::value);
  EXPECT_LE(sizeof(bdd), 3 * sizeof(void*));
}
