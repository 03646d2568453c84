/*
 * Checks the zero-filling allocator and the helpers built around its blocks. The tests lean on
 * each block knowing the exact size asked for, which cloning and variable-length records depend on
 * too.
 */
#include "base/memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace zv {
namespace {

TEST(Memory, AllocClearIsZeroFilledAndExactSize) {
  EXPECT_EQ(AllocClear(0), nullptr);
  EXPECT_EQ(FreePtr(nullptr), 0);
  auto* block = static_cast<unsigned char*>(AllocClear(37));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GetBlockSize(block), 37u);
  for (int i = 0; i < 37; ++i) EXPECT_EQ(block[i], 0);
  FreePtr(block);
}

TEST(Memory, CloneBlockCopiesExactlyTheAllocatedSize) {
  auto* block = static_cast<char*>(AllocClear(37));
  // Multiples of 7 up to 252 give 37 different bytes, so a shifted or short copy shows.
  for (int i = 0; i < 37; ++i) block[i] = static_cast<char>(i * 7);
  auto* copy = static_cast<char*>(CloneBlock(block));
  ASSERT_NE(copy, block);
  EXPECT_EQ(GetBlockSize(copy), 37u);
  EXPECT_EQ(std::memcmp(copy, block, 37), 0);
  EXPECT_EQ(CloneBlock(nullptr), nullptr);
  FreePtr(copy);
  FreePtr(block);
}

TEST(Memory, AllocVarRecordSizes) {
  // The base size already holds one element: three elements take 20 + 2 * 4 = 28 bytes, and zero
  // takes the same as one.
  struct Case {
    size_t count, expected;
  } cases[] = {{0, 20}, {1, 20}, {3, 28}};
  for (auto c : cases) {
    void* block = AllocVarRecord(20, 4, c.count);
    EXPECT_EQ(GetBlockSize(block), c.expected) << c.count;
    FreeVarRecord(block);
  }
  EXPECT_EQ(AllocVarRecord(20, SIZE_MAX / 2, 5), nullptr);  // overflowing size refused
  EXPECT_TRUE(HasFreeMemory());
}

}  // namespace
}  // namespace zv
