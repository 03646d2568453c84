/*
 * Places, appends and moves propositions while keeping their outline levels in step. Insertion
 * first finds a container, slot and level, then links the proposition there. A move unlinks a
 * block row by row, appends it to the destination and calls MoveDependentConclusions, which calls
 * MovePropInto for each dependent, so the two recurse. Moved propositions stay in one shared list
 * until ForgetMovedProps clears it, which has to happen between commands for each to journal its
 * own moves.
 */
#include "core/containers.h"

#include <vector>

#include "base/errors.h"
#include "core/child_ops.h"
#include "core/current_document.h"
#include "core/current_objects.h"
#include "core/engine_services.h"
#include "core/notebook_doc.h"
#include "core/obj_list.h"
#include "core/outline_rows.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "core/undo_journal.h"
#include "core/change_report.h"
#include "core/view_services.h"

namespace zv {
namespace {

constexpr int kMaxOutlineLevel = 254;

// The propositions the current command has journalled as moved.
ObjList& MovedProps() {
  static ObjList moved;
  return moved;
}

NotebookDoc* DocOrStop(ObjHandle container, const char* tag) {
  NotebookDoc* doc = container ? DocOfObj(container) : nullptr;
  if (doc == nullptr) AssertionFailure(tag);
  return doc;
}

// Appends prop keeping its level.
void LinkAtEnd(ObjHandle prop, ObjHandle container) {
  InsertChild(container, ChildCount(container), prop);
  InvalSizeUp(prop);
}

// The place after the block of prop in its parent, at prop's level.
bool PlaceAfterBlock(ObjHandle prop, ObjHandle& container, int& index, int& level) {
  container = ParentOf(prop);
  if (!container) return false;
  index = BlockEnd(container, IndexInParent(prop));
  level = OutlineLevel(prop);
  return true;
}

void InsertAtPlace(ObjHandle prop, ObjHandle anchor, int indent) {
  ObjHandle container;
  int index, level;
  if (!FindInsertPlace(anchor, container, index, level)) {
    DisposeObj(prop);
    Fail(kErrNoInsertPlace);
  }
  // The sum is capped before it is narrowed to a byte: level 254 indented by 1 stays 254.
  Hdr(prop).outlineLevel = static_cast<uint8_t>(level + indent > kMaxOutlineLevel
                                                    ? kMaxOutlineLevel
                                                    : level + indent);
  InsertChild(container, index, prop);
}

}  // namespace

ObjHandle AncestorOfPair(ObjHandle a, ObjHandle b) {
  if (IsWithin(b, a)) return a;
  if (IsWithin(a, b)) return b;
  return kNoObj;
}

bool FindInsertPlace(ObjHandle anchor, ObjHandle& container, int& index, int& level) {
  ObjHandle prop;
  if (anchor) {
    prop = OwningProp(anchor);
    if (!prop) return false;
    if (IsContainer(prop) && PropCount(prop) == 0) {
      container = prop;
      index = FirstProp(prop);
      level = 0;
      return true;
    }
  } else if (Selection* selection = CurrentSelection(); selection && selection->entries[0].obj) {
    prop = GetSelProp(selection->entries[0]);
  } else {
    container = CurrentRoot();
    if (!container) return false;
    index = ChildCount(container);
    level = 0;
    return true;
  }
  if (!PlaceAfterBlock(prop, container, index, level)) return false;
  // An inline proposition's level is a marker, not a depth, so the new one takes the level of the
  // proposition that starts the row.
  if (level == kOutlineInline) level = OutlineLevel(StartOfRowProp(prop));
  return true;
}

void InsertPropAfter(ObjHandle prop, ObjHandle anchor) { InsertAtPlace(prop, anchor, 0); }
void InsertPropIndented(ObjHandle prop, ObjHandle anchor) { InsertAtPlace(prop, anchor, 1); }

bool InsertDecl(ObjHandle decl, ObjHandle container) {
  NotebookDoc* doc = DocOrStop(container, "InsertDecl");
  int index = FirstProp(container);
  int level = 0;
  bool visible = true;
  if (index < ChildCount(container)) {
    ObjHandle first = ChildAt(container, index);
    if (first && TypeOf(first) == 'Q') {
      // Skips the comment's whole row, so that inline propositions sharing it are not cut off from
      // the comment.
      index = NextRowStart(container, index);
      level = 1;
      visible = (Hdr(first).flags & kObjCollapsed) == 0;
    }
  }
  Hdr(decl).outlineLevel = static_cast<uint8_t>(level);
  InsertChild(container, index, decl);
  InvalSizeUp(decl);
  doc->modified = 1;
  return visible;
}

void AppendProp(ObjHandle prop, ObjHandle container) {
  NotebookDoc* doc = DocOrStop(container, "AppendProp");
  Hdr(prop).outlineLevel = 0;
  LinkAtEnd(prop, container);
  doc->modified = 1;
}

void RememberMovedProp(ObjHandle prop) {
  if (MovedProps().Contains(prop)) return;
  UndoSavePropDel(prop);
  MovedProps().Push(prop);
}

void ForgetMovedProps() { MovedProps().Clear(); }

bool MovePropInto(ObjHandle prop, ObjHandle dest) {
  ObjHandle source = ParentOf(prop);
  if (!source || source == dest) return false;
  int i = IndexInParent(prop);
  int end = BlockEnd(source, i);
  std::vector<ObjHandle> rows;
  // This pass only collects the rows, so a refusal leaves both containers untouched.
  for (int j = i; j < end; ++j) {
    ObjHandle row = ChildAt(source, j);
    // A block that holds the destination cannot move into it.
    if (row && IsWithin(dest, row)) return false;
    rows.push_back(row);
  }
  int shift = OutlineLevel(prop);
  for (ObjHandle row : rows) {
    // Journalled before TakeChild, while the row still has its old parent and index.
    if (row) RememberMovedProp(row);
    // The index stays i: once a slot is removed, the next row of the block slides into it.
    TakeChild(source, i);
    DeleteChildRange(source, i, i + 1);
    if (!row) continue;
    // Levels become relative to prop: with prop at 2, a row at 3 arrives at 1. Inline rows keep
    // their marker.
    if (!IsInlineProp(row)) Hdr(row).outlineLevel = static_cast<uint8_t>(OutlineLevel(row) - shift);
    LinkAtEnd(row, dest);
  }
  // An inline prop was passed over above; at level 0 it starts a row of its own instead of joining
  // the last one in dest.
  if (shift == kOutlineInline) Hdr(prop).outlineLevel = 0;
  Changes().Relayout(source);
  Changes().Relayout(dest);
  MarkNotebookChanged();
  // Waits until the whole block is in dest, because these calls remove more slots from source and
  // the loop above relies on index i.
  for (ObjHandle row : rows)
    if (row) MoveDependentConclusions(source, row, dest);
  return true;
}

// Conclusions moved here bring their own dependents through MovePropInto: if one depends on moved
// and a second on the first, both end up in dest unless a move is refused.
void MoveDependentConclusions(ObjHandle source, ObjHandle moved, ObjHandle dest) {
  // A move changes the source's slots, so the scan starts again after each one; a refused move
  // is passed over, and each move shortens the source, so the scan ends.
  for (int i = FirstProp(source); i < ChildCount(source);) {
    ObjHandle prop = ChildAt(source, i);
    if (prop && TypeOf(prop) == 'C' && DependsOn(prop, moved) && MovePropInto(prop, dest))
      i = FirstProp(source);
    else
      ++i;
  }
  // Containers that remain in source are told about moved; dest is left out, since moved now lies
  // inside it.
  for (int i = FirstProp(source); i < ChildCount(source); ++i) {
    ObjHandle prop = ChildAt(source, i);
    if (prop && prop != dest && IsContainer(prop)) Engine().PropagateChange(prop, moved, false);
  }
}

}  // namespace zv
