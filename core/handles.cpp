// The handle pool: master pointers in blocks of kMasterBlockSize that are never released, the
// free ones handed out lowest number first, and the record blocks they point at.
#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "base/errors.h"
#include "base/file_errors.h"
#include "base/memory.h"
#include "core/filled_nodes.h"
#include "core/objects.h"
#include "core/record_blocks.h"
#include "core/record_colours.h"

namespace zv {
namespace {

#ifdef NDEBUG
constexpr bool kCheckHandles = false;
#else
constexpr bool kCheckHandles = true;
#endif

// A handle is the master pointer's number + 1 in its low 24 bits and the master pointer's
// generation (bumped at every free) in its high 8 bits.
constexpr uint32_t kIndexBits = kHandleIndexBits;
constexpr uint32_t kIndexMask = kHandleIndexMask;
constexpr uint32_t kMaxMasterPointers = kIndexMask;

struct Pool {
  uint32_t blockCount = 0;
  uint32_t blockCapacity = 0;
  uint32_t live = 0;
  uint32_t lowWord = 0;  // no free master pointer in the words of gFree below this one
};

// Reachable for the life of the process (the pool is never torn down).
Pool gPool;
// Which master pointers are free, bit per number (set = free), and which words of that hold a
// free one, bit per word: the pool hands out the lowest free number first, so records made one
// after another have neighbouring master pointers however scattered the earlier frees were.
// Both start as one word with no free bit.
uint64_t gNoFreeWord[1] = {0};
uint64_t* gFree = gNoFreeWord;
uint64_t* gFreeWords = gNoFreeWord;

uint32_t WordsFor(uint64_t bits) { return static_cast<uint32_t>((bits + 63) / 64); }

MasterPointer& Entry(uint32_t number) {
  return gMasterBlocks[number / kMasterBlockSize]->entries[number % kMasterBlockSize];
}

void MarkFree(uint32_t number) {
  uint32_t word = number / 64;
  uint64_t bits = gFree[word];
  gFree[word] = bits | uint64_t{1} << (number % 64);
  if (bits == 0) gFreeWords[word / 64] |= uint64_t{1} << (word % 64);
  if (word < gPool.lowWord) gPool.lowWord = word;
}

// Copies `used` bytes of *array into a new zero-filled array of `bytes`, freeing the old one
// unless it held nothing; false when memory runs out.
template <class T>
bool GrowArray(T*& array, size_t used, size_t bytes) {
  auto* grown = static_cast<T*>(AllocBlock(bytes));
  if (grown == nullptr) return false;
  if (used) {
    std::memcpy(grown, array, used);
    FreeBlock(array);
  }
  array = grown;
  return true;
}

void AddMasterBlock() {
  if ((gPool.blockCount + 1) * uint64_t{kMasterBlockSize} > kMaxMasterPointers)
    Fail(kErrOutOfMemory);
  if (gPool.blockCount == gPool.blockCapacity) {
    uint32_t capacity = gPool.blockCapacity ? gPool.blockCapacity * 2 : 64;
    uint32_t words = WordsFor(uint64_t{gPool.blockCapacity} * kMasterBlockSize);
    uint32_t newWords = WordsFor(uint64_t{capacity} * kMasterBlockSize);
    if (!GrowArray(gMasterBlocks, gPool.blockCount * sizeof(MasterBlock*),
                   capacity * sizeof(MasterBlock*)) ||
        !GrowArray(gFree, words * 8u, newWords * 8u) ||
        !GrowArray(gFreeWords, WordsFor(words) * 8u, WordsFor(newWords) * 8u))
      Fail(kErrOutOfMemory);
    gPool.blockCapacity = capacity;
  }
  auto* block = static_cast<MasterBlock*>(AllocBlock(sizeof(MasterBlock)));
  if (block == nullptr) Fail(kErrOutOfMemory);
  uint32_t first = gPool.blockCount * kMasterBlockSize;
  gMasterBlocks[gPool.blockCount++] = block;
  for (uint32_t i = 0; i < kMasterBlockSize; ++i) MarkFree(first + i);
}

// Moves lowWord on to the first word with a free master pointer, adding a block when every one
// is taken.
[[gnu::noinline]] void FindFreeWord() {
  uint32_t summaryWords = WordsFor(WordsFor(uint64_t{gPool.blockCount} * kMasterBlockSize));
  uint32_t summary = gPool.lowWord / 64;
  uint64_t bits = 0;
  if (summary < summaryWords) bits = gFreeWords[summary] & (~uint64_t{0} << (gPool.lowWord % 64));
  while (bits == 0 && ++summary < summaryWords) bits = gFreeWords[summary];
  if (bits == 0) {
    AddMasterBlock();
    FindFreeWord();
    return;
  }
  gPool.lowWord = summary * 64 + static_cast<uint32_t>(std::countr_zero(bits));
}

uint32_t NumberOf(ObjHandle handle) { return (handle.value & kIndexMask) - 1; }

// The live master pointer of a handle; stops on a stale one when handles are checked.
MasterPointer& LiveEntry(ObjHandle handle, const char* tag) {
  uint32_t number = NumberOf(handle);
  if (kCheckHandles) {
    if (!handle || number >= gPool.blockCount * kMasterBlockSize) AssertionFailure(tag);
    MasterPointer& entry = Entry(number);
    if (!entry.inUse || entry.generation != (handle.value >> kIndexBits)) AssertionFailure(tag);
    return entry;
  }
  return Entry(number);
}

// A record block of `size` bytes (1 or more), zero-filled unless the caller writes every byte of
// it at once (`cleared` false); a size no record may have raises 607, memory that cannot be had
// 595.
void* AllocRecordBlock(size_t size, bool cleared) {
  if (size >= kMaxObjBlockSize) Fail(kErrTooMuchMemory);
  void* block = cleared ? AllocRecordMemory(size) : TakeRecordMemory(size);
  if (block == nullptr) Fail(kErrOutOfMemory);
  return block;
}

// A master pointer to a new block of `size` bytes, cleared as AllocRecordBlock says.
ObjHandle AllocHandle(size_t size, bool cleared) {
  if (gFree[gPool.lowWord] == 0) FindFreeWord();
  if (size == 0) size = 1;
  void* block = AllocRecordBlock(size, cleared);
  uint32_t word = gPool.lowWord;
  uint64_t bits = gFree[word];
  uint32_t number = word * 64 + static_cast<uint32_t>(std::countr_zero(bits));
  gFree[word] = bits & (bits - 1);
  if (gFree[word] == 0) {
    // On to the next word with a free master pointer, if the same summary word shows one.
    uint64_t& words = gFreeWords[word / 64];
    words &= ~(uint64_t{1} << (word % 64));
    if (words != 0) gPool.lowWord = word / 64 * 64 + static_cast<uint32_t>(std::countr_zero(words));
  }
  MasterPointer& entry = Entry(number);
  entry.block = block;
  entry.size = static_cast<uint32_t>(size);
  entry.inUse = true;
  ++gPool.live;
  return ObjHandle{(uint32_t{entry.generation} << kIndexBits) | (number + 1)};
}

// Gives a byte copy of a block the colours of its source; the copy is freed when they cannot be
// kept.
void CarryColours(ObjHandle source, ObjHandle copy) {
  try {
    CopyRecordColours(NumberOf(source), NumberOf(copy));
  } catch (...) {
    DisposeHandle(copy);
    throw;
  }
}

}  // namespace

// Grows by copying; the master blocks themselves never move.
MasterBlock** gMasterBlocks = nullptr;

ObjHandle AllocObjHandle(size_t size) { return AllocHandle(size, true); }

void DisposeHandle(ObjHandle handle) {
  MasterPointer& entry = LiveEntry(handle, "DisposeHandle");
  FreeRecordMemory(entry.block, entry.size);
  entry.block = nullptr;
  entry.inUse = false;
  ++entry.generation;
  ForgetRecordColours(NumberOf(handle));
  MarkFree(NumberOf(handle));
  --gPool.live;
}

void* CheckedHandleBlock(ObjHandle handle) { return LiveEntry(handle, "ObjHandle").block; }

bool IsLiveHandle(ObjHandle handle) {
  uint32_t number = NumberOf(handle);
  if (!handle || number >= gPool.blockCount * kMasterBlockSize) return false;
  const MasterPointer& entry = Entry(number);
  return entry.inUse && entry.generation == (handle.value >> kIndexBits);
}

size_t GetHandleSize(ObjHandle handle) { return LiveEntry(handle, "ObjHandle").size; }

void ResizeObjHandle(ObjHandle handle, size_t size, size_t slack) {
  MasterPointer& entry = LiveEntry(handle, "ResizeObjHandle");
  size_t old = entry.size;
  if (old >= size) return;
  if (size >= kMaxObjBlockSize) Fail(kErrTooMuchMemory);
  size_t total = size + slack < kMaxObjBlockSize ? size + slack : size;
  void* block = AllocRecordBlock(total, false);
  std::memcpy(block, entry.block, old);
  std::memset(static_cast<std::byte*>(block) + old, 0, total - old);
  FreeRecordMemory(entry.block, old);
  entry.block = block;
  entry.size = static_cast<uint32_t>(total);
}

void HandToHand(ObjHandle& handle) {
  size_t size = GetHandleSize(handle);
  ObjHandle copy = AllocHandle(size, false);
  std::memcpy(HandleBlock(copy), HandleBlock(handle), size);
  CarryColours(handle, copy);
  handle = copy;
}

ObjPoolStats GetObjPoolStats() { return {gPool.live, gPool.blockCount}; }

ObjHandle NewObj(ObjType type, size_t payloadBytes) {
  ObjHandle obj = NewObjUnzeroed(type, payloadBytes);
  std::memset(Payload(obj), 0, payloadBytes);
  return obj;
}

ObjHandle NewObjUnzeroed(ObjType type, size_t payloadBytes) {
  ObjHandle obj = AllocHandle(kObjHeaderSize + payloadBytes, false);
  new (HandleBlock(obj)) ObjHeader{.type = type,
                                   .outlineLevel = 0,
                                   .flags = 0,
                                   .sizeLevel = 0,
                                   .box = {},
                                   .childCount = 0,
                                   .parent = kNoObj,
                                   .indexInParent = -1};
  return obj;
}

ObjHandle CopyLeafRecord(ObjHandle leaf) {
  MasterPointer& source = LiveEntry(leaf, "CopyLeafRecord");
  if (static_cast<const ObjHeader*>(source.block)->childCount != 0)
    AssertionFailure("CopyLeafRecord");
  ObjHandle copy = AllocHandle(source.size, false);
  // The source's master pointer stays where it is: the pool's tables never move an entry.
  auto* block = static_cast<ObjHeader*>(HandleBlock(copy));
  std::memcpy(block, source.block, source.size);
  block->parent = kNoObj;
  block->flags &= static_cast<uint8_t>(~(kObjSizeValid | kObjDrawn));
  CarryColours(leaf, copy);
  return copy;
}

void SetTextPayload(ObjHandle obj, const char* text) {
  char* payload = TextPayload(obj);
  size_t length = std::min(std::strlen(text), kObjTextSize - 1);
  std::memset(payload, 0, kObjTextSize);
  std::memcpy(payload, text, length);
}

ObjSlot& CheckedSlot(ObjHandle obj, int i) {
  MasterPointer& entry = LiveEntry(obj, "ObjHandle");
  if (kCheckHandles && (i < 0 || SlotsSize(static_cast<size_t>(i) + 1) > entry.size))
    AssertionFailure("ObjSlot");
  return reinterpret_cast<ObjSlot*>(static_cast<std::byte*>(entry.block) + kObjHeaderSize)[i];
}

}  // namespace zv
