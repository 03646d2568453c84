// Object records: every expression node, proposition, theory, graph and plot is one record, an
// ObjHeader followed by a payload, reached through an ObjHandle.
//
// An ObjHandle is a 32-bit number naming a master pointer in the handle pool; the master pointer
// holds the record block's current address. Growing a record moves its block, so code keeps
// handles, never block addresses, across any call that can grow or free records. Debug builds
// stamp each handle with its master pointer's generation and stop on a stale or freed handle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/zone.h"
#include "core/object_types.h"

namespace zv {

class NotebookDoc;

struct ObjHandle {
  uint32_t value = 0;
  constexpr explicit operator bool() const { return value != 0; }
  friend constexpr bool operator==(ObjHandle, ObjHandle) = default;
};
inline constexpr ObjHandle kNoObj{};

// Header flag bits.
constexpr uint8_t kObjCollapsed = 0x01;
constexpr uint8_t kObjCollapseCheck = 0x02;  // set on a fresh Simp result; the next layout clears it
constexpr uint8_t kObjLocked = 0x04;
constexpr uint8_t kObjHidden = 0x08;
constexpr uint8_t kObjSizeValid = 0x10;
constexpr uint8_t kObjDrawn = 0x20;
constexpr uint8_t kObjBracketMask = 0xC0;  // bracket level 0..2 in bits 6-7
constexpr int kObjBracketShift = 6;

constexpr uint8_t kOutlineInline = 255;    // outline level of a proposition on the previous row
constexpr uint32_t kDefaultBackground = 0xFFFFFF;

struct ObjHeader {
  ObjType type;
  uint8_t outlineLevel;
  uint8_t flags;
  uint8_t sizeLevel;    // bits 0-1: the size level the box was computed at
  Zone box;
  int32_t childCount;   // how many payload words are slots
  ObjHandle parent;
  int32_t indexInParent;  // -1 when new
};
static_assert(sizeof(ObjHeader) == 40);

// One payload word. Records that lay their payload out in words keep that numbering; a word
// holds a child handle or a data value of the owning type's choice.
union ObjSlot {
  uint64_t bits = 0;
  ObjHandle handle;
  int32_t int32;
  uint32_t uint32;
  float single;
  void* pointer;
};
static_assert(sizeof(ObjSlot) == 8);

constexpr size_t kObjHeaderSize = sizeof(ObjHeader);
constexpr size_t kObjTextSize = 32;  // names and number texts: at most 31 characters and a NUL
constexpr size_t kMaxObjBlockSize = 0x10000000;
// Master pointers per block: a power of two, so that finding a handle's master pointer is a shift
// and a mask.
constexpr int kMasterBlockSize = 256;

// ---- The handle pool ----

constexpr int kErrOutOfMemory = 595;

// A master pointer from the pool pointing at a new zero-filled block of `size` bytes. A size of
// kMaxObjBlockSize or more raises 607 "An attempt was made to allocate too much memory"; memory
// (or master pointers) that cannot be had raise 595 "You are out of memory".
ObjHandle AllocObjHandle(size_t size);
// Frees the handle's block and its master pointer (the lowest free one is reused first).
void DisposeHandle(ObjHandle handle);
// Grows the block to at least `size` bytes (with `slack` more when it must move); never shrinks.
// Raises as AllocObjHandle does.
void ResizeObjHandle(ObjHandle handle, size_t size, size_t slack = 0);
size_t GetHandleSize(ObjHandle handle);
// Replaces the handle in `handle` by a new one holding a byte copy of its block.
void HandToHand(ObjHandle& handle);
// The pool's table of master pointers, read by the inline HandleBlock: blocks of
// kMasterBlockSize that never move.
struct MasterPointer {
  void* block;    // the record block; null while free
  uint32_t size;  // the block's size
  uint8_t generation;
  bool inUse;
};
struct MasterBlock {
  MasterPointer entries[kMasterBlockSize];
};
extern MasterBlock** gMasterBlocks;
constexpr uint32_t kHandleIndexBits = 24;
constexpr uint32_t kHandleIndexMask = (1u << kHandleIndexBits) - 1;

// HandleBlock with the checks of debug builds: stops on a stale or freed handle.
void* CheckedHandleBlock(ObjHandle handle);
// The block's current address; valid until the block is resized or freed.
inline void* HandleBlock(ObjHandle handle) {
#ifdef NDEBUG
  uint32_t number = (handle.value & kHandleIndexMask) - 1;
  return gMasterBlocks[number / kMasterBlockSize]->entries[number % kMasterBlockSize].block;
#else
  return CheckedHandleBlock(handle);
#endif
}
// Whether handle names a block that has not been freed since the handle was made (checked by
// the master pointer's generation, in every build).
bool IsLiveHandle(ObjHandle handle);

// Which master pointer a handle names (the same number for every reuse of it).
inline uint32_t MasterPointerIndex(ObjHandle handle) {
  return (handle.value & kHandleIndexMask) - 1;
}
struct ObjPoolStats {
  uint32_t liveHandles;
  uint32_t masterBlocks;
};
ObjPoolStats GetObjPoolStats();

// ---- Records ----

// A new record of `type` with `payloadBytes` of zero payload and a fresh header.
ObjHandle NewObj(ObjType type, size_t payloadBytes);

inline ObjHeader& Hdr(ObjHandle obj) { return *static_cast<ObjHeader*>(HandleBlock(obj)); }
inline ObjType TypeOf(ObjHandle obj) { return Hdr(obj).type; }
inline int ChildCount(ObjHandle obj) { return Hdr(obj).childCount; }
inline ObjHandle ParentOf(ObjHandle obj) { return Hdr(obj).parent; }
inline int IndexInParent(ObjHandle obj) { return Hdr(obj).indexInParent; }

inline std::byte* Payload(ObjHandle obj) {
  return static_cast<std::byte*>(HandleBlock(obj)) + kObjHeaderSize;
}
// Payload word i; debug builds stop on a word outside the block ("ObjSlot").
ObjSlot& CheckedSlot(ObjHandle obj, int i);
inline ObjSlot& Slot(ObjHandle obj, int i) {
#ifdef NDEBUG
  return reinterpret_cast<ObjSlot*>(static_cast<std::byte*>(HandleBlock(obj)) + kObjHeaderSize)[i];
#else
  return CheckedSlot(obj, i);
#endif
}
// The handle in slot i (no ownership change).
inline ObjHandle ChildAt(ObjHandle obj, int i) { return Slot(obj, i).handle; }
// The block size that holds `count` payload words.
constexpr size_t SlotsSize(size_t count) { return kObjHeaderSize + count * sizeof(ObjSlot); }

// ---- Colours of records ----

// Every record has a background and a foreground colour word, kDefaultBackground and 0 (black)
// until set. Few records have others (plots, comments), so the colours are kept beside the
// records, by master pointer, rather than in every header: a byte copy of the record (DupObj,
// HandToHand) takes them along and freeing the record forgets them.
uint32_t ObjBackground(ObjHandle obj);
uint32_t ObjForeground(ObjHandle obj);
// Raise 595 "You are out of memory" when the colours cannot be kept.
void SetObjBackground(ObjHandle obj, uint32_t colour);
void SetObjForeground(ObjHandle obj, uint32_t colour);
// Puts both colours back to the defaults a new record has.
void ResetObjColours(ObjHandle obj);

// Typed payloads of the leaves.
inline int32_t& IntPayload(ObjHandle obj) { return *reinterpret_cast<int32_t*>(Payload(obj)); }
inline double& RealPayload(ObjHandle obj) { return *reinterpret_cast<double*>(Payload(obj)); }
inline char* TextPayload(ObjHandle obj) { return reinterpret_cast<char*>(Payload(obj)); }
// Replaces a text payload by text, cut to 31 characters.
void SetTextPayload(ObjHandle obj, const char* text);
// Wildcard: byte 0 the letter, byte 1 the binding slot.
inline uint8_t* WildcardPayload(ObjHandle obj) { return reinterpret_cast<uint8_t*>(Payload(obj)); }

// ---- Types of records ----

int FirstChildIndex(ObjHandle obj);
bool IsStructuralObj(ObjHandle obj);
bool IsContainer(ObjHandle obj);
bool IsGraph(ObjHandle obj);
bool IsStatement(ObjHandle obj);
bool IsConclusionOrGraph(ObjHandle obj);
bool IsPlot(ObjHandle obj);
bool IsBinaryOp(ObjHandle obj);
bool IsUnaryOp(ObjHandle obj);
bool IsNaryOp(ObjHandle obj);
bool IsLeaf(ObjHandle obj);
bool IsNumber(ObjHandle obj);
bool IsTextLeaf(ObjHandle obj);
bool IsRelation(ObjHandle obj);
bool IsRowLayout(ObjHandle obj);
bool HasCachedPicture(ObjHandle obj);

// ---- Tree helpers ----

// The nearest of obj and its ancestors that is structural, or null.
ObjHandle OwningProp(ObjHandle obj);
// The parent of OwningProp(obj); without a structural ancestor, the current theory, else the
// current root.
ObjHandle OwningContainer(ObjHandle obj);
// The document of obj's tree: the one kept in word 1 of its top 'M' root, else null.
NotebookDoc* DocOfObj(ObjHandle obj);
constexpr int kRootDocWord = 1;

// Calls pre(obj), then walks the children (from FirstChildIndex up to the child count read after
// pre returned), then post(obj). Does nothing for null. The walk keeps its own stack, so a tree
// of any depth walks in the C++ stack of one call.
template <class Pre, class Post>
void WalkTree(ObjHandle obj, Pre&& pre, Post&& post) {
  if (!obj) return;
  struct Level {
    ObjHandle obj;
    int next;
    int count;
  };
  std::vector<Level> levels;
  pre(obj);
  levels.push_back({obj, FirstChildIndex(obj), ChildCount(obj)});
  while (!levels.empty()) {
    Level& level = levels.back();
    if (level.next >= level.count) {
      ObjHandle done = level.obj;
      levels.pop_back();
      post(done);
      continue;
    }
    ObjHandle child = ChildAt(level.obj, level.next++);
    if (!child) continue;
    pre(child);
    levels.push_back({child, FirstChildIndex(child), ChildCount(child)});
  }
}

// Whether the tree under obj has more than `limit` levels (obj alone is one level); stops
// looking as soon as it knows.
bool DeeperThan(ObjHandle obj, int limit);

// One character followed by nothing but primes (').
bool IsSingleLetterName(const char* text);

}  // namespace zv
