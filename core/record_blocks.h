// Record blocks from size classes of our own: blocks up to kMaxPooledBlock bytes come from slabs
// cut into equal blocks, a free list per class, so that a record costs its size rounded to 8
// bytes and no allocator header. Larger blocks come from the heap. Blocks are zero-filled and
// 8-byte aligned; the caller keeps each block's size (the master pointer holds it).
#pragma once

#include <cstddef>

namespace zv {

constexpr size_t kMaxPooledBlock = 256;

// A zero-filled block of `size` bytes (1 or more), or null when memory runs out.
void* AllocRecordMemory(size_t size);
// Gives back a block of `size` bytes from AllocRecordMemory.
void FreeRecordMemory(void* block, size_t size);
// Bytes the pool holds from the heap for its slabs (in use or free).
size_t RecordSlabBytes();

}  // namespace zv
