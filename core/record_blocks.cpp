#include "core/record_blocks.h"

#include <cstdlib>
#include <cstring>

#include "base/memory.h"

namespace zv {
namespace {

// Under AddressSanitizer every block is a heap block of its own, so that overruns and uses
// after free are still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPoolBlocks = false;
#else
constexpr bool kPoolBlocks = true;
#endif
#else
constexpr bool kPoolBlocks = true;
#endif

constexpr size_t kGranule = 8;
constexpr size_t kClassCount = kMaxPooledBlock / kGranule;
constexpr size_t kSlabBytes = 64 * 1024;

struct FreeNode {
  FreeNode* next;
};

struct SizeClass {
  FreeNode* free = nullptr;
  char* next = nullptr;  // the uncut rest of the newest slab
  char* end = nullptr;
};

// Slabs are never given back: their blocks are reused by later records of the same class.
SizeClass gClasses[kClassCount];
size_t gSlabBytes = 0;

size_t ClassOf(size_t size) { return (size + kGranule - 1) / kGranule - 1; }

void* CutBlock(SizeClass& c, size_t blockSize) {
  if (c.next == nullptr || static_cast<size_t>(c.end - c.next) < blockSize) {
    auto* slab = static_cast<char*>(std::malloc(kSlabBytes));
    if (slab == nullptr) return nullptr;
    gSlabBytes += kSlabBytes;
    c.next = slab;
    c.end = slab + kSlabBytes - kSlabBytes % blockSize;
  }
  void* block = c.next;
  c.next += blockSize;
  return block;
}

}  // namespace

void* AllocRecordMemory(size_t size) {
  if (!kPoolBlocks || size > kMaxPooledBlock) return AllocClear(size);
  SizeClass& c = gClasses[ClassOf(size)];
  size_t blockSize = (ClassOf(size) + 1) * kGranule;
  void* block;
  if (c.free != nullptr) {
    block = c.free;
    c.free = c.free->next;
  } else {
    block = CutBlock(c, blockSize);
    if (block == nullptr) return nullptr;
  }
  std::memset(block, 0, blockSize);
  return block;
}

void FreeRecordMemory(void* block, size_t size) {
  if (block == nullptr) return;
  if (!kPoolBlocks || size > kMaxPooledBlock) {
    FreePtr(block);
    return;
  }
  SizeClass& c = gClasses[ClassOf(size)];
  auto* node = static_cast<FreeNode*>(block);
  node->next = c.free;
  c.free = node;
}

size_t RecordSlabBytes() { return gSlabBytes; }

}  // namespace zv
