#include "core/child_ops.h"

#include <algorithm>
#include <vector>

#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/bare_records.h"
#include "core/child_slots.h"
#include "core/declaration_index.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"

namespace zv {
namespace {

// Slots of growth room InsertChild adds to a record that already has n children.
int InsertSlack(ObjType type, int n) {
  switch (type) {
    case 'M': return n / 2;
    case 'T': return n / 4;
    default: return n / 8;
  }
}

// Whether obj's block already holds `size` bytes, as it mostly does where a child comes back:
// read from the master pointer inline, or by the checked call in debug builds.
bool BlockHolds(ObjHandle obj, size_t size) {
#ifdef NDEBUG
  uint32_t number = MasterPointerIndex(obj);
  return gMasterBlocks[number / kMasterBlockSize]->entries[number % kMasterBlockSize].size >= size;
#else
  return GetHandleSize(obj) >= size;
#endif
}

ObjHandle ParentOrStop(ObjHandle obj, const char* tag) {
  ObjHandle parent = ParentOf(obj);
  if (!parent) AssertionFailure(tag);
  return parent;
}

}  // namespace

ObjHandle TakeChild(ObjHandle obj, int i) { return ExchangeChild(obj, i, kNoObj); }

void SetChild(ObjHandle obj, int i, ObjHandle child) {
  // The new child is in place before the old one is freed, so an interrupt raised by that free
  // leaves both owned.
  DisposeIfDetached(ExchangeChild(obj, i, child));
}

void InsertChild(ObjHandle obj, int i, ObjHandle child) {
  int n = ChildCount(obj);
  if (i < 0 || i > n) AssertionFailure("InsertChild");
  size_t size = SlotsSize(static_cast<size_t>(n) + 1);
  if (!BlockHolds(obj, size))
    ResizeObjHandle(obj, size, static_cast<size_t>(InsertSlack(TypeOf(obj), n)) * sizeof(ObjSlot));
  OpenChildSlot(obj, i, child);
}

ObjHandle RemoveChild(ObjHandle obj, int i) {
  int count = ChildCount(obj);
  if (i < 0 || i >= count) AssertionFailure("RemoveChild");
  return CloseChildSlot(obj, i);
}

void DeleteChildRange(ObjHandle obj, int a, int b) {
  int count = ChildCount(obj);
  a = std::clamp(a, 0, count);
  b = std::clamp(b, 0, count);
  if (a >= b) return;
  // The gap is closed before anything is freed: a free can poll and raise, and the tree must be
  // whole when it does. What is taken out is freed to the end even then.
  if (b - a == 1) {
    // One child, the common case: no list of the taken ones.
    DisposeObj(RemoveChild(obj, a));
    return;
  }
  std::vector<ObjHandle> taken;
  taken.reserve(static_cast<size_t>(b - a));
  for (int i = a; i < b; ++i) taken.push_back(TakeChild(obj, i));
  ShiftChildSlots(obj, b, count, a - b);
  Hdr(obj).childCount = count - (b - a);
  for (size_t i = 0; i < taken.size(); ++i) {
    try {
      DisposeObj(taken[i]);
    } catch (...) {
      for (size_t j = i + 1; j < taken.size(); ++j) DisposeObjQuietly(taken[j]);
      throw;
    }
  }
}

ObjHandle CopyChildRange(ObjHandle obj, int a, int b) {
  int count = ChildCount(obj);
  a = std::clamp(a, 0, count);
  b = std::clamp(b, 0, count);
  if (a >= b) return kNoObj;
  if (a == b - 1) return DupObj(ChildAt(obj, a));
  OwnedObj node(NewNary(TypeOf(obj), b - a));
  for (int i = a; i < b; ++i) SetChild(node.get(), i - a, DupObj(ChildAt(obj, i)));
  return node.release();
}

ObjHandle SwapInParent(ObjHandle old, ObjHandle replacement) {
  ObjHandle parent = ParentOrStop(old, "SwapInParent");
  int i = IndexInParent(old);
  TakeChild(parent, i);
  SetChild(parent, i, replacement);
  return old;
}

void ReplaceInParent(ObjHandle old, ObjHandle replacement) {
  SetChild(ParentOrStop(old, "ReplaceInParent"), IndexInParent(old), replacement);
}

ObjHandle DetachFromParent(ObjHandle obj) {
  return TakeChild(ParentOrStop(obj, "DetachFromParent"), IndexInParent(obj));
}

ObjHandle UnwrapTrivial(ObjHandle node) {
  for (;;) {
    ObjType type = TypeOf(node);
    ObjHandle result;
    if ((type == '+' || type == '*') && ChildCount(node) == 0) {
      result = NewIntAtom(type == '+' ? 0 : 1);
    } else if ((type == '+' || type == '*') && ChildCount(node) == 1) {
      result = TakeChild0(node);
    } else if (type == '-' && TypeOf(ChildAt(node, 0)) == '-') {
      ObjHandle inner = TakeChild0(node);
      result = TakeChild0(inner);
      DisposeObjQuietly(inner);  // one emptied node; the free of node below polls
    } else if (type == '(') {
      result = TakeChild0(node);
    } else {
      return node;
    }
    OwnedObj kept(result);
    DisposeIfDetached(node);
    node = kept.release();
  }
}

ObjHandle UnwrapQuietly(ObjHandle node) {
  QuietPolls quiet;
  return UnwrapTrivial(node);
}

}  // namespace zv
