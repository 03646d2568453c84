#include "base/memory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <malloc.h>

namespace zv {
namespace {

// Every block carries its requested size in a header, aligned for any type, so that
// GetBlockSize and CloneBlock see exactly the size that was asked for.
constexpr size_t kHeader = alignof(std::max_align_t) > sizeof(size_t) ? alignof(std::max_align_t)
                                                                        : sizeof(size_t);

size_t* HeaderOf(const void* block) {
  return reinterpret_cast<size_t*>(static_cast<char*>(const_cast<void*>(block)) - kHeader);
}

constexpr int kKeptMappingBytes = 32 << 20;

}  // namespace

void* AllocClear(size_t size) {
  if (size == 0 || size > SIZE_MAX - kHeader) return nullptr;
  char* raw = static_cast<char*>(std::calloc(1, kHeader + size));
  if (raw == nullptr) return nullptr;
  *reinterpret_cast<size_t*>(raw) = size;
  return raw + kHeader;
}

int FreePtr(void* block) {
  if (block != nullptr) std::free(HeaderOf(block));
  return 0;
}

size_t GetBlockSize(const void* block) { return block ? *HeaderOf(block) : 0; }

void* CloneBlock(const void* block) {
  if (block == nullptr) return nullptr;
  size_t size = GetBlockSize(block);
  void* copy = AllocClear(size);
  if (copy != nullptr) std::memcpy(copy, block, size);
  return copy;
}

void* AllocVarRecord(size_t baseSize, size_t elementSize, size_t count) {
  if (count == 0) return AllocClear(baseSize);
  if (elementSize != 0 && count - 1 > (SIZE_MAX - baseSize) / elementSize) return nullptr;
  return AllocClear(baseSize + elementSize * (count - 1));
}

void FreeVarRecord(void* block) { FreePtr(block); }

void KeepFreedHeapForReuse() {
  // Blocks up to 32 MB come from the heap, and up to 64 MB of free heap stays in the process.
  mallopt(M_MMAP_THRESHOLD, kKeptMappingBytes);
  mallopt(M_TRIM_THRESHOLD, 2 * kKeptMappingBytes);
}

bool HasFreeMemory() {
  // Linux overcommits, so the only honest test is whether a small block can still be had.
  void* probe = std::malloc(4096);
  std::free(probe);
  return probe != nullptr;
}

}  // namespace zv
