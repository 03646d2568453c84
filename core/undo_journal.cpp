#include "core/undo_journal.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "base/alerts.h"
#include "base/errors.h"
#include "core/child_ops.h"
#include "core/current_document.h"
#include "core/engine_services.h"
#include "core/name_binding.h"
#include "core/notebook_doc.h"
#include "core/quiet_dispose.h"
#include "core/view_services.h"

namespace zv {
namespace {

using Path = std::vector<int32_t>;

struct Entry {
  ObjHandle copy;  // owned by the journal
  Path container;  // slot indices from the owner's root down to the container
  int32_t index = 0;
  UndoKind kind = UndoKind::kChildReplaced;
};

struct Journal {
  bool ready = false;
  std::array<Entry, kUndoCapacity> entries;
  size_t count = 0;  // at most kUndoCapacity
  bool redo = false;
  bool missed = false;  // a change could not be journalled: Undo warns like a full journal
  NotebookDoc* owner = nullptr;
};

Journal gJournal;

// The slot path from root down to obj; false when obj is not in root's tree.
bool PathFromRoot(ObjHandle root, ObjHandle obj, Path& path) {
  path.clear();
  if (!root || !obj) return false;
  ObjHandle top = obj;
  for (ObjHandle parent; (parent = ParentOf(top)); top = parent) path.push_back(IndexInParent(top));
  std::reverse(path.begin(), path.end());
  return top == root;
}

// The record at a path, or null when the tree no longer has it.
ObjHandle Resolve(ObjHandle root, const Path& path) {
  ObjHandle node = root;
  for (int32_t i : path) {
    if (!node || i < FirstChildIndex(node) || i >= ChildCount(node)) return kNoObj;
    node = ChildAt(node, i);
  }
  return node;
}

ObjHandle OwnerRoot() { return gJournal.owner ? gJournal.owner->root : kNoObj; }

// Adds an entry for (container, index), taking ownership of copy. A container outside the
// owner's notebook cannot be found again: the copy is dropped and Undo will warn.
// Each entry's place is valid in the notebook as the perform that reaches it finds it. After an
// undo the next perform redoes, first entry first: a change journalled now (a name declared
// while the undone step is encoded again) goes in front, so the redo takes it back before the
// entries recorded without it.
void Append(UndoKind kind, ObjHandle container, int index, ObjHandle copy) {
  Entry entry;
  if (!PathFromRoot(OwnerRoot(), container, entry.container)) {
    gJournal.missed = true;
    DisposeObjQuietly(copy);
    return;
  }
  entry.copy = copy;
  entry.index = index;
  entry.kind = kind;
  auto& entries = gJournal.entries;
  const auto end = entries.begin() + static_cast<std::ptrdiff_t>(gJournal.count);
  if (gJournal.redo) {
    std::move_backward(entries.begin(), end, end + 1);
    entries.front() = std::move(entry);
  } else {
    *end = std::move(entry);
  }
  ++gJournal.count;
}

ObjHandle CopyUnbound(ObjHandle obj) {
  if (!obj) return kNoObj;
  ObjHandle copy = DupObj(obj);
  UnbindVarsIn(copy);
  return copy;
}

void ClearEntries() noexcept {
  for (size_t i = 0; i < gJournal.count; ++i) {
    DisposeObjQuietly(gJournal.entries[i].copy);
    gJournal.entries[i] = Entry{};
  }
  gJournal.count = 0;
  gJournal.redo = false;
  gJournal.missed = false;
  gJournal.owner = nullptr;
}

// A proposition journal entry belongs to the current document; entries of another document
// could only be replayed into the wrong notebook, so they are dropped.
void TakeOwnership(const char* tag) {
  if (!gJournal.ready) AssertionFailure(tag);
  if (gJournal.owner && gJournal.owner != gCurDoc) ClearEntries();
  gJournal.owner = gCurDoc;
}

void SelectIfRoom(ObjHandle obj) {
  Selection* selection = CurrentSelection();
  if (selection && SelectionCount(*selection) < kMaxSelEntries) Select_Nowin(obj, kRangeWhole);
}

void InvalSizesAbove(ObjHandle obj) {
  for (; obj; obj = ParentOf(obj)) Hdr(obj).flags &= static_cast<uint8_t>(~kObjSizeValid);
}

void PerformReplaced(Entry& entry, ObjHandle container) {
  if (entry.index < FirstChildIndex(container) || entry.index >= ChildCount(container)) return;
  ObjHandle taken = TakeChild(container, entry.index);
  SetChild(container, entry.index, entry.copy);
  entry.copy = taken;
  if (ObjHandle restored = ChildAt(container, entry.index)) {
    SelectIfRoom(restored);
    View().ShowSelectionInViews(restored, kRangeWhole);
    View().ReLayoutObj(restored);
    ObjHandle prop = OwningProp(restored);
    if (prop && TypeOf(prop) != 'C') Engine().PropositionChanged(restored);
  }
  UnbindVarsIn(taken);
}

void PerformDeleted(Entry& entry, ObjHandle container) {
  if (entry.index < FirstChildIndex(container) || entry.index > ChildCount(container)) return;
  ObjHandle prop = entry.copy;
  InsertChild(container, entry.index, prop);
  entry.copy = kNoObj;
  entry.kind = UndoKind::kPropInserted;
  View().ReLayoutObj(prop);
  if (TypeOf(prop) != 'C') Engine().PropositionChanged(prop);
  SelectIfRoom(prop);
}

void PerformInserted(Entry& entry, ObjHandle container) {
  if (entry.index < FirstChildIndex(container) || entry.index >= ChildCount(container)) return;
  ObjHandle prop = ChildAt(container, entry.index);
  if (!prop) return;
  UnbindVarsIn(prop);
  Engine().PropositionRemoved(prop);
  InvalSizesAbove(prop);
  TakeChild(container, entry.index);
  DeleteChildRange(container, entry.index, entry.index + 1);
  entry.copy = prop;
  entry.kind = UndoKind::kPropDeleted;
}

void Perform(Entry& entry, ObjHandle root) {
  ObjHandle container = Resolve(root, entry.container);
  if (!container) return;
  switch (entry.kind) {
    case UndoKind::kChildReplaced: PerformReplaced(entry, container); break;
    case UndoKind::kPropDeleted: PerformDeleted(entry, container); break;
    case UndoKind::kPropInserted: PerformInserted(entry, container); break;
  }
}

}  // namespace

void UndoReset() {
  gJournal.ready = true;
  ClearEntries();
  View().DiscardEditorSession();
}

void UndoSave(ObjHandle container, int index) {
  if (!gJournal.ready) AssertionFailure("UndoSave no reset");
  if (gJournal.owner && gJournal.owner != gCurDoc) AssertionFailure("UndoSaveNB");
  gJournal.owner = gCurDoc;
  {
    ErrorFrame frame;
    try {
      if (gJournal.count < kUndoCapacity)
        Append(UndoKind::kChildReplaced, container, index, CopyUnbound(ChildAt(container, index)));
    } catch (const Failure&) {
      ClearFailing();
      UndoReset();
      return;
    }
  }
  if (gJournal.count >= kUndoCapacity) AssertionFailure("UndoSaveOflow");
}

void UndoResetAndSave(ObjHandle obj) {
  UndoReset();
  UndoSave(ParentOf(obj), IndexInParent(obj));
}

void UndoSavePropIns(ObjHandle prop) {
  TakeOwnership("UndoSavePropIns");
  if (gJournal.count < kUndoCapacity)
    Append(UndoKind::kPropInserted, ParentOf(prop), IndexInParent(prop), kNoObj);
}

void UndoSavePropDel(ObjHandle prop) {
  TakeOwnership("UndoSavePropDel");
  if (gJournal.count < kUndoCapacity)
    Append(UndoKind::kPropDeleted, ParentOf(prop), IndexInParent(prop), CopyUnbound(prop));
}

void UndoUpdateSaved(ObjHandle obj) {
  Path path;
  if (!gJournal.ready || !PathFromRoot(OwnerRoot(), obj, path) || path.empty()) return;
  for (size_t i = 0; i < gJournal.count; ++i) {
    Entry& entry = gJournal.entries[i];
    if (entry.kind != UndoKind::kChildReplaced || entry.container != path) continue;
    if (entry.index < FirstChildIndex(obj) || entry.index >= ChildCount(obj)) return;
    ObjHandle lifted = DupObj(obj);
    DisposeObjQuietly(TakeChild(lifted, entry.index));
    UnbindVarsIn(lifted);
    SetChild(lifted, entry.index, entry.copy);
    entry.copy = lifted;
    entry.index = path.back();
    path.pop_back();
    entry.container = std::move(path);
    return;
  }
}

bool UndoPerform() {
  View().StopGraphMotion();
  if (View().CommitEditorSession()) return gJournal.redo;
  NotebookDoc* doc = gJournal.owner;
  if (!gJournal.ready || doc == nullptr || doc != gCurDoc) return gJournal.redo;
  if (gJournal.count == kUndoCapacity || gJournal.missed) AlertById(kErrUndoIncomplete);
  View().InvalAllPanes(doc);
  if (gJournal.count == 0) return gJournal.redo;
  ClearSelection();
  if (gJournal.redo) {
    for (size_t i = 0; i < gJournal.count; ++i) Perform(gJournal.entries[i], doc->root);
  } else {
    for (size_t i = gJournal.count; i > 0; --i) Perform(gJournal.entries[i - 1], doc->root);
  }
  // Every entry is now its opposite: the direction turns before encoding, which may declare a
  // name (journalled for the next perform) or fail.
  gJournal.redo = !gJournal.redo;
  Engine().ReEncodeAll(doc->root);
  return gJournal.redo;
}

void UnbindVarsIn(ObjHandle tree) {
  WalkTree(
      tree,
      [](ObjHandle obj) {
        if (TypeOf(obj) == 'v') UnbindVar(obj);
      },
      [](ObjHandle) {});
}

int UndoEntryCount() { return static_cast<int>(gJournal.count); }
UndoKind UndoEntryKind(int i) {
  if (i < 0 || i >= UndoEntryCount()) AssertionFailure("UndoEntryKind");
  return gJournal.entries[static_cast<size_t>(i)].kind;
}
NotebookDoc* UndoOwner() { return gJournal.owner; }
bool UndoRedoFlag() { return gJournal.redo; }

void UndoForgetDocument(NotebookDoc* doc) noexcept {
  if (doc && gJournal.owner == doc) ClearEntries();
}

}  // namespace zv
