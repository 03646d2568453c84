#include "core/record_blocks.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/memory.h"

namespace zv {
namespace {

constexpr size_t kGranule = 8;
constexpr size_t kClassCount = kMaxPooledBlock / kGranule;
// A slab is aligned to its size, so a block finds its slab by masking its address. Slabs are cut
// from regions of several mapped from the system; a region's pages cost memory only once a slab
// cut from it is used.
constexpr size_t kSlabBytes = kRecordSlabBytes;
constexpr size_t kSlabsPerRegion = 32;
constexpr size_t kRegionBytes = kSlabBytes * kSlabsPerRegion;

// At most this many blocks per slab, so that one word tells which words of free bits have any.
constexpr size_t kMaxSlabBlocks = 64 * 64;

// The start of every slab: which blocks are free, one bit each (set = free), behind this header.
struct SlabHeader {
  uint64_t wordsWithFree;  // bit per word of free bits: the word has a free block
  uint32_t position;       // the slab's place in its class's slabs
};

uint64_t* FreeBits(SlabHeader* slab) { return reinterpret_cast<uint64_t*>(slab + 1); }

// Stands for a class's free bits before its first slab: no block free.
uint64_t gNoFreeBits[1] = {0};

// A class hands out its first free block: the lowest address in its first slab (in the order the
// slabs were added) that has one. Blocks taken one after another sit side by side, and a tree
// built after a burst of frees gets its blocks in order however scattered the frees were.
struct SizeClass {
  // The current slab: the first with a free block. A block is taken from the word `word` of its
  // free bits while that word has one; no word below it has.
  SlabHeader* slab = nullptr;
  uint64_t* bits = gNoFreeBits;
  char* blocks = nullptr;  // its block 0
  uint32_t word = 0;
  uint32_t current = 0;  // its position
  uint32_t blockSize = 0;
  uint32_t reciprocal = 0;  // ceil(2^32 / blockSize): offset / blockSize without a division
  uint32_t blockCount = 0;  // per slab
  uint32_t firstBlock = 0;  // offset of block 0 in a slab
  uint32_t slabCount = 0;
  uint32_t slabCapacity = 0;
  SlabHeader** slabs = nullptr;  // in the order they were added
  uint64_t* withFree = nullptr;  // bit per slab: may have a free block (clear: has none)
};

// Slabs are never given back: their blocks are reused by later records of the same class.
SizeClass gClasses[kClassCount];
char* gRegionNext = nullptr;
char* gRegionEnd = nullptr;
size_t gSlabBytes = 0;

size_t ClassOf(size_t size) { return (size + kGranule - 1) / kGranule - 1; }

size_t BitWords(size_t blocks) { return (blocks + 63) / 64; }

// Fills in a class's block geometry on its first use: as many blocks as fit beside the header
// and their free bits.
void SetUpClass(SizeClass& c, size_t index) {
  size_t blockSize = (index + 1) * kGranule;
  size_t count = std::min((kSlabBytes - sizeof(SlabHeader)) / blockSize, kMaxSlabBlocks);
  while (sizeof(SlabHeader) + BitWords(count) * 8 + count * blockSize > kSlabBytes) --count;
  c.blockSize = static_cast<uint32_t>(blockSize);
  c.reciprocal = static_cast<uint32_t>(((uint64_t{1} << 32) + blockSize - 1) / blockSize);
  c.blockCount = static_cast<uint32_t>(count);
  c.firstBlock = static_cast<uint32_t>(sizeof(SlabHeader) + BitWords(count) * 8);
}

// Room for one more slab in the class's arrays; false when memory runs out.
bool ReserveSlab(SizeClass& c) {
  if (c.slabCount < c.slabCapacity) return true;
  uint32_t capacity = c.slabCapacity ? c.slabCapacity * 2 : 64;
  auto* slabs = static_cast<SlabHeader**>(std::realloc(c.slabs, capacity * sizeof(SlabHeader*)));
  if (slabs == nullptr) return false;
  c.slabs = slabs;
  auto* withFree = static_cast<uint64_t*>(std::realloc(c.withFree, capacity / 64 * 8));
  if (withFree == nullptr) return false;
  std::memset(withFree + c.slabCapacity / 64, 0, (capacity - c.slabCapacity) / 64 * 8);
  c.withFree = withFree;
  c.slabCapacity = capacity;
  return true;
}

// A region aligned to the slab size: a slab more is mapped, and what lies outside the aligned
// part is unmapped again. Null when memory runs out.
char* MapRegion() {
  size_t bytes = kRegionBytes + kSlabBytes;
  void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  auto start = reinterpret_cast<uintptr_t>(mapped);
  uintptr_t region = (start + kSlabBytes - 1) & ~(kSlabBytes - 1);
  if (region > start) munmap(mapped, region - start);
  uintptr_t end = start + bytes;
  if (end > region + kRegionBytes)
    munmap(reinterpret_cast<void*>(region + kRegionBytes), end - region - kRegionBytes);
  return reinterpret_cast<char*>(region);
}

char* CutSlab() {
  if (gRegionNext == gRegionEnd) {
    char* region = MapRegion();
    if (region == nullptr) return nullptr;
    gRegionNext = region;
    gRegionEnd = region + kRegionBytes;
  }
  char* slab = gRegionNext;
  gRegionNext += kSlabBytes;
  gSlabBytes += kSlabBytes;
  return slab;
}

void MarkWithFree(SizeClass& c, uint32_t position) {
  c.withFree[position / 64] |= uint64_t{1} << (position % 64);
}

// A new slab, all blocks free, after the class's others; false when memory runs out.
bool AddSlab(SizeClass& c) {
  if (!ReserveSlab(c)) return false;
  char* memory = CutSlab();
  if (memory == nullptr) return false;
  auto* slab = reinterpret_cast<SlabHeader*>(memory);
  uint64_t* bits = FreeBits(slab);
  size_t fullWords = c.blockCount / 64;
  std::memset(bits, 0xFF, fullWords * 8);
  if (c.blockCount % 64) bits[fullWords] = (uint64_t{1} << (c.blockCount % 64)) - 1;
  size_t words = BitWords(c.blockCount);
  slab->wordsWithFree = words == 64 ? ~uint64_t{0} : (uint64_t{1} << words) - 1;
  slab->position = c.slabCount;
  c.slabs[c.slabCount] = slab;
  MarkWithFree(c, c.slabCount++);
  return true;
}

void MakeCurrent(SizeClass& c, SlabHeader* slab) {
  c.slab = slab;
  c.bits = FreeBits(slab);
  c.blocks = reinterpret_cast<char*>(slab) + c.firstBlock;
  c.current = slab->position;
}

// Moves the class on to its first free block: in the current slab, else in the first slab after
// it that has one, else in a new slab; false when memory runs out. Kept out of line, so that the
// common case of taking a block stays small enough to inline.
[[gnu::noinline]] bool FindFreeBlock(SizeClass& c, size_t index) {
  if (c.blockSize == 0) SetUpClass(c, index);
  for (;;) {
    if (c.slab != nullptr) {
      if (c.slab->wordsWithFree != 0) {
        c.word = static_cast<uint32_t>(std::countr_zero(c.slab->wordsWithFree));
        return true;
      }
      c.withFree[c.current / 64] &= ~(uint64_t{1} << (c.current % 64));
    }
    size_t word = c.current / 64;
    size_t words = BitWords(c.slabCount);
    uint64_t found = word < words ? c.withFree[word] & (~uint64_t{0} << (c.current % 64)) : 0;
    while (found == 0 && ++word < words) found = c.withFree[word];
    if (found == 0) {
      if (!AddSlab(c)) return false;
      continue;
    }
    MakeCurrent(c, c.slabs[word * 64 + static_cast<size_t>(std::countr_zero(found))]);
  }
}

// Taking and giving a block are inlined into AllocRecordMemory and FreeRecordMemory: as calls of
// their own they cost about a tenth of building and freeing a tree.
[[gnu::always_inline]] inline void* TakeBlock(SizeClass& c, size_t classIndex) {
  if (c.bits[c.word] == 0 && !FindFreeBlock(c, classIndex)) return nullptr;
  uint64_t& bits = c.bits[c.word];
  uint32_t index = c.word * 64 + static_cast<uint32_t>(std::countr_zero(bits));
  bits &= bits - 1;
  if (bits == 0) {
    // On to the next word with a free block, if the slab has one.
    uint64_t& words = c.slab->wordsWithFree;
    words &= ~(uint64_t{1} << c.word);
    if (words != 0) c.word = static_cast<uint32_t>(std::countr_zero(words));
  }
  return c.blocks + size_t{index} * c.blockSize;
}

// A block was freed in a slab other than the current one: the slab may have free blocks now, and
// becomes the current one if it comes first.
[[gnu::noinline]] void FreedInOtherSlab(SizeClass& c, SlabHeader* slab) {
  MarkWithFree(c, slab->position);
  if (slab->position < c.current) {
    MakeCurrent(c, slab);
    c.word = static_cast<uint32_t>(std::countr_zero(slab->wordsWithFree));
  }
}

[[gnu::always_inline]] inline void GiveBlock(SizeClass& c, void* block) {
  auto* slab =
      reinterpret_cast<SlabHeader*>(reinterpret_cast<uintptr_t>(block) & ~(kSlabBytes - 1));
  auto offset = static_cast<uint64_t>(static_cast<char*>(block) - reinterpret_cast<char*>(slab) -
                                      c.firstBlock);
  auto index = static_cast<uint32_t>((offset * c.reciprocal) >> 32);
  uint32_t word = index / 64;
  uint64_t& bits = FreeBits(slab)[word];
  if (bits == 0) slab->wordsWithFree |= uint64_t{1} << word;
  bits |= uint64_t{1} << (index % 64);
  if (slab == c.slab) {
    if (word < c.word) c.word = word;
    return;
  }
  FreedInOtherSlab(c, slab);
}

}  // namespace

void* AllocRecordMemory(size_t size) {
  if (!kPooledRecordBlocks || size > kMaxPooledBlock) return AllocClear(size);
  void* block = TakeRecordMemory(size);
  if (block != nullptr) std::memset(block, 0, size);
  return block;
}

// Blocks from the heap come zero-filled all the same.
void* TakeRecordMemory(size_t size) {
  if (!kPooledRecordBlocks || size > kMaxPooledBlock) return AllocClear(size);
  size_t index = ClassOf(size);
  return TakeBlock(gClasses[index], index);
}

void FreeRecordMemory(void* block, size_t size) {
  if (block == nullptr) return;
  if (!kPooledRecordBlocks || size > kMaxPooledBlock) {
    FreePtr(block);
    return;
  }
  GiveBlock(gClasses[ClassOf(size)], block);
}

size_t RecordSlabBytes() { return gSlabBytes; }

}  // namespace zv
