#include "core/record_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace zv {
namespace {

std::vector<char*> Take(size_t count, size_t size) {
  std::vector<char*> blocks;
  for (size_t i = 0; i < count; ++i) blocks.push_back(static_cast<char*>(AllocRecordMemory(size)));
  return blocks;
}

// Frees blocks in a scrambled order, after scribbling on them.
void GiveScrambled(std::vector<char*> blocks, size_t size, unsigned seed) {
  std::shuffle(blocks.begin(), blocks.end(), std::mt19937(seed));
  for (char* block : blocks) {
    std::memset(block, 0xAB, size);
    FreeRecordMemory(block, size);
  }
}

// Whether blocks of one slab follow each other in rising address order, with nothing between.
bool SideBySideInEachSlab(const std::vector<char*>& blocks, size_t blockSize) {
  for (size_t i = 1; i < blocks.size(); ++i) {
    auto slab = [](const char* b) { return reinterpret_cast<uintptr_t>(b) / kRecordSlabBytes; };
    if (slab(blocks[i]) == slab(blocks[i - 1]) && blocks[i] != blocks[i - 1] + blockSize)
      return false;
  }
  return true;
}

bool AllZero(const char* block, size_t size) {
  return std::all_of(block, block + size, [](char c) { return c == 0; });
}

class RecordBlocksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kPooledRecordBlocks) GTEST_SKIP() << "every block is a heap block of its own";
  }
};

// Enough blocks of a record's size to fill several slabs.
constexpr size_t kMany = 5000;

TEST_F(RecordBlocksTest, BlocksFreedInAnyOrderComeBackInAddressOrderAndZeroed) {
  for (size_t size : {56u, 60u, 200u}) {  // 60 is rounded up to 64
    std::vector<char*> first = Take(kMany, size);
    GiveScrambled(first, size, 7);
    std::vector<char*> again = Take(kMany, size);
    EXPECT_EQ(again, first) << size;
    // The tail of the run lies past any gap older frees left: its blocks are packed.
    std::vector<char*> tail(again.end() - 1000, again.end());
    EXPECT_TRUE(SideBySideInEachSlab(tail, (size + 7) / 8 * 8)) << size;
    EXPECT_TRUE(std::all_of(again.begin(), again.end(), [&](char* b) { return AllZero(b, size); }));
    for (char* block : again) FreeRecordMemory(block, size);
  }
}

// Freeing scattered blocks in the middle of a run: the next ones taken fill those gaps, in the
// run's order, before any block after them.
TEST_F(RecordBlocksTest, TheLowestFreeBlockIsTakenFirst) {
  constexpr size_t kSize = 72;
  std::vector<char*> blocks = Take(kMany, kSize);
  std::vector<char*> gaps;
  for (size_t i = 3; i < kMany; i += 97) gaps.push_back(blocks[i]);
  GiveScrambled(gaps, kSize, 3);
  std::vector<char*> refill = Take(gaps.size(), kSize);
  EXPECT_EQ(refill, gaps);
  for (char* block : blocks) FreeRecordMemory(block, kSize);
}

// Classes keep their own blocks: interleaved sizes freed together each come back in their own
// order, and a block never serves two sizes at once.
TEST_F(RecordBlocksTest, MixedSizesKeepTheirOrderPerClass) {
  constexpr size_t kSmall = 48, kLarge = 120, kHuge = kMaxPooledBlock + 8;
  std::vector<char*> small, large, huge;
  for (size_t i = 0; i < kMany; ++i) {
    small.push_back(static_cast<char*>(AllocRecordMemory(kSmall)));
    large.push_back(static_cast<char*>(AllocRecordMemory(kLarge)));
    if (i % 50 == 0) huge.push_back(static_cast<char*>(AllocRecordMemory(kHuge)));
  }
  for (char* s : small) std::memset(s, 1, kSmall);
  for (char* l : large) std::memset(l, 2, kLarge);
  EXPECT_TRUE(std::all_of(small.begin(), small.end(), [](char* s) { return s[kSmall - 1] == 1; }));
  for (char* h : huge) EXPECT_TRUE(AllZero(h, kHuge));
  GiveScrambled(large, kLarge, 11);
  GiveScrambled(small, kSmall, 13);
  for (char* h : huge) FreeRecordMemory(h, kHuge);
  std::vector<char*> large2 = Take(kMany, kLarge);
  std::vector<char*> small2 = Take(kMany, kSmall);
  EXPECT_EQ(large2, large);
  EXPECT_EQ(small2, small);
  for (char* l : large2) FreeRecordMemory(l, kLarge);
  for (char* s : small2) FreeRecordMemory(s, kSmall);
}

// More blocks than one region of slabs holds: the pool grows once, and the second run reuses
// every slab in the same order.
TEST_F(RecordBlocksTest, SlabsAreHeldOnceAndReused) {
  constexpr size_t kBlocks = 40000;  // 2.5 MB of 64-byte blocks
  std::vector<char*> first = Take(kBlocks, 64);
  size_t held = RecordSlabBytes();
  EXPECT_GE(held, kBlocks * 64);
  GiveScrambled(first, 64, 5);
  std::vector<char*> again = Take(kBlocks, 64);
  EXPECT_EQ(RecordSlabBytes(), held);
  EXPECT_EQ(again, first);
  for (char* block : again) FreeRecordMemory(block, 64);
}

}  // namespace
}  // namespace zv
