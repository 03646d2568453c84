// Heap blocks: zero-filled, exact-size, and able to report their size.
#pragma once

#include <cstddef>

namespace zv {

// A new zero-filled block of exactly `size` bytes; null for size 0 or when memory runs out.
void* AllocClear(size_t size);
// Frees a block; null is allowed. Returns 0.
int FreePtr(void* block);
// The size a block was allocated with (0 for null).
size_t GetBlockSize(const void* block);
// A byte copy of a block, of its allocated size; null for null.
void* CloneBlock(const void* block);
// A zero-filled block of baseSize + elementSize * (count - 1) bytes (baseSize when count is 0):
// the base already holds one element of the trailing array.
void* AllocVarRecord(size_t baseSize, size_t elementSize, size_t count);
void FreeVarRecord(void* block);
inline void* AllocBlock(size_t size) { return AllocClear(size); }
inline int FreeBlock(void* block) { return FreePtr(block); }

// Typed helpers for the common case.
template <class T>
T* AllocClearAs(size_t count = 1) {
  return static_cast<T*>(AllocClear(sizeof(T) * count));
}

// Keeps freed heap memory in the process for reuse: the working arrays of one computation (term
// lists, sort buffers) are freed and asked for again many times a second, and giving them back
// to the system at every free costs a system call and fresh page faults each time.
void KeepFreedHeapForReuse();

// Whether the process can still get memory for idle work.
bool HasFreeMemory();

}  // namespace zv
