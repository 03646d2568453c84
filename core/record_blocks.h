// Record blocks from size classes of our own: blocks up to kMaxPooledBlock bytes come from slabs
// cut into equal blocks, so that a record costs its size rounded to 8 bytes and no allocator
// header. Each class hands out its lowest free block first (slab by slab, in address order within
// a slab), so records made one after another sit side by side however scattered the earlier
// frees were. Larger blocks come from the heap. Blocks are 8-byte aligned, zero-filled unless the
// caller writes every byte at once; the caller keeps each block's size (the master pointer holds
// it).
#pragma once

#include <cstddef>

namespace zv {

constexpr size_t kMaxPooledBlock = 256;
// Pooled blocks are cut from slabs of this many bytes, each aligned to its size.
constexpr size_t kRecordSlabBytes = 64 * 1024;

// Under AddressSanitizer every block is a heap block of its own, so that overruns and uses
// after free are still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooledRecordBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooledRecordBlocks = false;
#else
constexpr bool kPooledRecordBlocks = true;
#endif
#else
constexpr bool kPooledRecordBlocks = true;
#endif

// A zero-filled block of `size` bytes (1 or more), or null when memory runs out.
void* AllocRecordMemory(size_t size);
// A block as AllocRecordMemory gives it, its bytes left as they are: for a caller that writes
// every one of them before anything reads the block.
void* TakeRecordMemory(size_t size);
// Gives back a block of `size` bytes from AllocRecordMemory.
void FreeRecordMemory(void* block, size_t size);
// Bytes of the slabs the pool has cut for its classes (in use or free). They come from regions
// mapped from the system, outside the heap.
size_t RecordSlabBytes();

}  // namespace zv
