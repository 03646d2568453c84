#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "base/file_errors.h"
#include "core/objects.h"
#include "tests/core/object_test_support.h"

namespace zv {
namespace {

using test::ObjectTest;
using test::ProcessExit;

using HandlesTest = ObjectTest;

// Leaves a freed block of `size` bytes full of ones where the next record of that size goes.
void FreeDirtyBlock(size_t size) {
  ObjHandle dirty = AllocObjHandle(size);
  std::memset(HandleBlock(dirty), 0xFF, size);
  DisposeHandle(dirty);
}

// The record goes into the block of one freed just before, written all over.
TEST_F(HandlesTest, NewRecordHasAFreshHeaderAndZeroPayload) {
  FreeDirtyBlock(kObjHeaderSize + 3 * sizeof(ObjSlot));
  ObjHandle obj = NewObj('+', 3 * sizeof(ObjSlot));
  const ObjHeader& h = Hdr(obj);
  EXPECT_EQ(h.type, '+');
  EXPECT_EQ(h.outlineLevel, 0);
  EXPECT_EQ(h.flags, 0);
  EXPECT_EQ(h.sizeLevel, 0);
  EXPECT_EQ(h.box, Zone{});
  EXPECT_EQ(h.childCount, 0);
  EXPECT_FALSE(h.parent);
  EXPECT_EQ(h.indexInParent, -1);
  EXPECT_EQ(ObjBackground(obj), 0xFFFFFFu);
  EXPECT_EQ(ObjForeground(obj), 0u);
  EXPECT_EQ(GetHandleSize(obj), kObjHeaderSize + 3 * sizeof(ObjSlot));
  std::vector<std::byte> zeros(3 * sizeof(ObjSlot));
  EXPECT_EQ(std::memcmp(Payload(obj), zeros.data(), zeros.size()), 0);
  DisposeHandle(obj);
}

// Master pointers freed in any order come back lowest number first, so records made one after
// another have neighbouring master pointers; handles to the old records stay stale.
TEST_F(HandlesTest, FreedMasterPointersAreReusedLowestNumberFirst) {
  constexpr int kCount = 3 * kMasterBlockSize;
  std::vector<ObjHandle> first;
  for (int i = 0; i < kCount; ++i) first.push_back(AllocObjHandle(8 + i % 100));
  std::vector<uint32_t> numbers;
  for (ObjHandle h : first) numbers.push_back(MasterPointerIndex(h));
  EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
  std::vector<ObjHandle> scrambled = first;
  std::shuffle(scrambled.begin(), scrambled.end(), std::mt19937(17));
  for (ObjHandle h : scrambled) DisposeHandle(h);
  std::vector<ObjHandle> again;
  for (int i = 0; i < kCount; ++i) {
    again.push_back(AllocObjHandle(16));
    EXPECT_EQ(MasterPointerIndex(again.back()), numbers[static_cast<size_t>(i)]);
    EXPECT_NE(again.back(), first[static_cast<size_t>(i)]);
    EXPECT_FALSE(IsLiveHandle(first[static_cast<size_t>(i)]));
    EXPECT_TRUE(IsLiveHandle(again.back()));
  }
  // A gap in the middle is filled before the numbers above it.
  ObjHandle gap = again[kCount / 2];
  DisposeHandle(gap);
  again[kCount / 2] = AllocObjHandle(4);
  EXPECT_EQ(MasterPointerIndex(again[kCount / 2]), MasterPointerIndex(gap));
  EXPECT_FALSE(IsLiveHandle(gap));
  for (ObjHandle h : again) DisposeHandle(h);
}

TEST_F(HandlesTest, PoolAddsABlockOnlyWhenEveryMasterPointerIsTaken) {
  ObjPoolStats start = GetObjPoolStats();
  uint32_t free = start.masterBlocks * kMasterBlockSize - start.liveHandles;
  std::vector<ObjHandle> handles;
  for (uint32_t i = 0; i < free; ++i) handles.push_back(AllocObjHandle(4));
  EXPECT_EQ(GetObjPoolStats().masterBlocks, start.masterBlocks);
  handles.push_back(AllocObjHandle(4));  // one past a full block
  EXPECT_EQ(GetObjPoolStats().masterBlocks, start.masterBlocks + 1);
  for (uint32_t i = 0; i < kMasterBlockSize - 1; ++i) handles.push_back(AllocObjHandle(4));
  EXPECT_EQ(GetObjPoolStats().masterBlocks, start.masterBlocks + 1);
  for (ObjHandle h : handles) DisposeHandle(h);
  EXPECT_EQ(GetObjPoolStats().masterBlocks, start.masterBlocks + 1);  // never released
}

TEST_F(HandlesTest, GrowingKeepsTheHandleAndContentsAndNeverShrinks) {
  ObjHandle h = AllocObjHandle(16);
  std::memcpy(HandleBlock(h), "fifteen bytes..", 16);
  FreeDirtyBlock(120);
  ResizeObjHandle(h, 100, 20);
  EXPECT_EQ(GetHandleSize(h), 120u);
  EXPECT_EQ(std::memcmp(HandleBlock(h), "fifteen bytes..", 16), 0);
  std::vector<char> zeros(120 - 16);
  EXPECT_EQ(std::memcmp(static_cast<char*>(HandleBlock(h)) + 16, zeros.data(), zeros.size()), 0);
  ResizeObjHandle(h, 110, 50);  // fits already: no move, no slack
  EXPECT_EQ(GetHandleSize(h), 120u);
  ResizeObjHandle(h, 8);
  EXPECT_EQ(GetHandleSize(h), 120u);
  DisposeHandle(h);
}

TEST_F(HandlesTest, HandToHandGivesAnIndependentCopy) {
  ObjHandle original = AllocObjHandle(4);
  *static_cast<int*>(HandleBlock(original)) = 7;
  ObjHandle copy = original;
  HandToHand(copy);
  EXPECT_NE(copy, original);
  *static_cast<int*>(HandleBlock(copy)) = 9;
  EXPECT_EQ(*static_cast<int*>(HandleBlock(original)), 7);
  DisposeHandle(original);
  DisposeHandle(copy);
}


// Colours are kept beside the records: a copy takes them along, growing keeps them, and a record
// made where a coloured one was freed starts with the defaults.
TEST_F(HandlesTest, ColoursFollowTheRecordAndAreForgottenWhenItIsFreed) {
  ObjHandle plain = NewObj('i', 4);
  ObjHandle coloured = NewObj('i', 4);
  SetObjForeground(coloured, 0xFF0000);
  SetObjBackground(coloured, 0x00FF00);
  ObjHandle copy = coloured;
  HandToHand(copy);
  ResizeObjHandle(coloured, 400);
  for (ObjHandle h : {coloured, copy}) {
    EXPECT_EQ(ObjForeground(h), 0xFF0000u);
    EXPECT_EQ(ObjBackground(h), 0x00FF00u);
  }
  EXPECT_EQ(ObjForeground(plain), 0u);
  EXPECT_EQ(ObjBackground(plain), kDefaultBackground);
  ResetObjColours(copy);
  EXPECT_EQ(ObjForeground(copy), 0u);
  EXPECT_EQ(ObjBackground(copy), kDefaultBackground);
  EXPECT_EQ(ObjForeground(coloured), 0xFF0000u);
  const uint32_t number = MasterPointerIndex(coloured);
  DisposeHandle(coloured);
  ObjHandle again = NewObj('i', 4);
  ASSERT_EQ(MasterPointerIndex(again), number);
  EXPECT_EQ(ObjForeground(again), 0u);
  EXPECT_EQ(ObjBackground(again), kDefaultBackground);
  for (ObjHandle h : {plain, copy, again}) DisposeHandle(h);
}
// A size no record may have is refused with the memory alert 607, and the program goes on.
TEST_F(HandlesTest, OversizedRecordsRaiseTooMuchMemory) {
  uint32_t live = GetObjPoolStats().liveHandles;
  EXPECT_EQ(RunGuarded([] { AllocObjHandle(kMaxObjBlockSize); }), kErrTooMuchMemory);
  EXPECT_EQ(GetObjPoolStats().liveHandles, live);
  ObjHandle h = AllocObjHandle(8);
  EXPECT_EQ(RunGuarded([&] { ResizeObjHandle(h, kMaxObjBlockSize); }), kErrTooMuchMemory);
  EXPECT_EQ(GetHandleSize(h), 8u);
  DisposeHandle(h);
  EXPECT_TRUE(host.boxes.empty());
}

#ifndef NDEBUG
TEST_F(HandlesTest, DebugBuildsCatchDoubleFreeAndUseAfterFree) {
  ObjHandle h = AllocObjHandle(8);
  DisposeHandle(h);
  EXPECT_THROW(DisposeHandle(h), ProcessExit);
  EXPECT_EQ(LastAssertion(), "DisposeHandle");
  ClearFailing();
  EXPECT_THROW(HandleBlock(h), ProcessExit);
  EXPECT_EQ(LastAssertion(), "ObjHandle");
  ClearFailing();
  // Reused master pointer: the old handle is still stale.
  ObjHandle reused = AllocObjHandle(8);
  ASSERT_EQ(MasterPointerIndex(reused), MasterPointerIndex(h));
  EXPECT_THROW(GetHandleSize(h), ProcessExit);
  DisposeHandle(reused);
}

TEST_F(HandlesTest, DebugBuildsCatchSlotsOutsideTheRecord) {
  ObjHandle obj = NewObj('+', 2 * sizeof(ObjSlot));
  Slot(obj, 1).bits = 0;
  EXPECT_THROW(Slot(obj, 2), ProcessExit);
  EXPECT_EQ(LastAssertion(), "ObjSlot");
  DisposeHandle(obj);
}
#endif

}  // namespace
}  // namespace zv
