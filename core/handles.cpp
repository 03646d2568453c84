// The handle pool: master pointers in blocks of 200 that are never released, a free list threaded
// through the free ones (the most recently freed is reused first), and the record blocks they
// point at.
#include <algorithm>
#include <cstring>

#include "base/errors.h"
#include "base/file_errors.h"
#include "base/memory.h"
#include "core/objects.h"
#include "core/record_blocks.h"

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
  uint32_t freeHead = 0;
  uint32_t live = 0;
};

// Reachable for the life of the process (the pool is never torn down).
Pool gPool;

MasterPointer& Entry(uint32_t number) {
  return gMasterBlocks[number / kMasterBlockSize]->entries[number % kMasterBlockSize];
}

void AddMasterBlock() {
  if ((gPool.blockCount + 1) * uint64_t{kMasterBlockSize} > kMaxMasterPointers)
    Fail(kErrOutOfMemory);
  if (gPool.blockCount == gPool.blockCapacity) {
    uint32_t capacity = gPool.blockCapacity ? gPool.blockCapacity * 2 : 64;
    auto** blocks = static_cast<MasterBlock**>(AllocBlock(capacity * sizeof(MasterBlock*)));
    if (blocks == nullptr) Fail(kErrOutOfMemory);
    if (gPool.blockCount) std::memcpy(blocks, gMasterBlocks, gPool.blockCount * sizeof(MasterBlock*));
    FreeBlock(gMasterBlocks);
    gMasterBlocks = blocks;
    gPool.blockCapacity = capacity;
  }
  auto* block = static_cast<MasterBlock*>(AllocBlock(sizeof(MasterBlock)));
  if (block == nullptr) Fail(kErrOutOfMemory);
  uint32_t first = gPool.blockCount * kMasterBlockSize;
  gMasterBlocks[gPool.blockCount++] = block;
  // Each entry leads to the next; the last leads to the old list head.
  for (uint32_t i = 0; i < kMasterBlockSize - 1; ++i) block->entries[i].nextFree = first + i + 2;
  block->entries[kMasterBlockSize - 1].nextFree = gPool.freeHead;
  gPool.freeHead = first + 1;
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

// A record block of `size` bytes (1 or more); a size no record may have raises 607, memory that
// cannot be had 595.
void* AllocRecordBlock(size_t size) {
  if (size >= kMaxObjBlockSize) Fail(kErrTooMuchMemory);
  void* block = AllocRecordMemory(size);
  if (block == nullptr) Fail(kErrOutOfMemory);
  return block;
}

}  // namespace

// Grows by copying; the master blocks themselves never move.
MasterBlock** gMasterBlocks = nullptr;

ObjHandle AllocObjHandle(size_t size) {
  if (gPool.freeHead == 0) AddMasterBlock();
  if (size == 0) size = 1;
  void* block = AllocRecordBlock(size);
  uint32_t number = gPool.freeHead - 1;
  MasterPointer& entry = Entry(number);
  gPool.freeHead = entry.nextFree;
  entry.block = block;
  entry.size = static_cast<uint32_t>(size);
  entry.inUse = true;
  ++gPool.live;
  return ObjHandle{(uint32_t{entry.generation} << kIndexBits) | (number + 1)};
}

void DisposeHandle(ObjHandle handle) {
  MasterPointer& entry = LiveEntry(handle, "DisposeHandle");
  FreeRecordMemory(entry.block, entry.size);
  entry.block = nullptr;
  entry.inUse = false;
  ++entry.generation;
  entry.nextFree = gPool.freeHead;
  gPool.freeHead = NumberOf(handle) + 1;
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
  void* block = AllocRecordBlock(total);
  std::memcpy(block, entry.block, old);
  FreeRecordMemory(entry.block, old);
  entry.block = block;
  entry.size = static_cast<uint32_t>(total);
}

void HandToHand(ObjHandle& handle) {
  size_t size = GetHandleSize(handle);
  ObjHandle copy = AllocObjHandle(size);
  std::memcpy(HandleBlock(copy), HandleBlock(handle), size);
  handle = copy;
}

uint32_t MasterPointerIndex(ObjHandle handle) { return NumberOf(handle); }

ObjPoolStats GetObjPoolStats() { return {gPool.live, gPool.blockCount}; }

ObjHandle NewObj(ObjType type, size_t payloadBytes) {
  ObjHandle obj = AllocObjHandle(kObjHeaderSize + payloadBytes);
  ObjHeader& header = Hdr(obj);
  header.type = type;
  header.indexInParent = -1;
  header.background = kDefaultBackground;
  return obj;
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
