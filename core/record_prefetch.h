// Hints that start loading records ahead of their use, for loops that visit many records in an
// order unrelated to where they lie (the terms of a sorted sum): each record would otherwise
// make the loop wait for memory in turn. They change nothing that any code can observe.
#pragma once

#include "core/objects.h"

namespace zv {

// Starts loading the master pointer of `handle` (null or live): the first of two steps, since
// finding a record's block reads its master pointer.
inline void PrefetchMasterPointer(ObjHandle handle) {
  if (!handle) return;
  uint32_t number = (handle.value & kHandleIndexMask) - 1;
  __builtin_prefetch(&gMasterBlocks[number / kMasterBlockSize]->entries[number % kMasterBlockSize]);
}

// Starts loading the header and first child slots of a record (null or live); reads its master
// pointer now, so this is best done a while after PrefetchMasterPointer.
inline void PrefetchRecord(ObjHandle handle) {
  if (!handle) return;
  const auto* block = static_cast<const std::byte*>(HandleBlock(handle));
  __builtin_prefetch(block);
  __builtin_prefetch(block + kObjHeaderSize);
}

}  // namespace zv
