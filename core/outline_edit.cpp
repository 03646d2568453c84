/*
 * Edits the outline of a container, whose propositions sit in one flat run of child slots with
 * their nesting held in each header's level byte. Indenting picks a target row and hands over to
 * MoveRowBlock, which works out the block's new levels first and then rewrites slots and levels
 * together. Folding is one header bit, which NextShownRow reads to step over a folded block.
 * Changes are reported through Changes() for layout and painting. The commands that walk the
 * selection drop entries of freed records before they read a handle.
 */
#include "core/outline_edit.h"

#include <vector>

#include "base/errors.h"
#include "base/host.h"
#include "base/interrupt_poll.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/outline_rows.h"
#include "core/change_report.h"
#include "core/view_services.h"

namespace zv {
namespace {

bool Flag(ObjHandle obj, uint8_t flag) { return (Hdr(obj).flags & flag) != 0; }
void SetFlag(ObjHandle obj, uint8_t flag, bool on) {
  if (on) {
    Hdr(obj).flags |= flag;
  } else {
    Hdr(obj).flags &= static_cast<uint8_t>(~flag);
  }
}

// The index test leaves out slots that come before the first proposition. Inline propositions pass
// it, so callers that need the start of a row also test IsInlineProp.
bool IsRowOfContainer(ObjHandle obj) {
  ObjHandle container = ParentOf(obj);
  return container && IsContainer(container) && IndexInParent(obj) >= FirstProp(container);
}

// A row takes the folded value v unless it is locked; a row without rows under it is unfolded.
// Expressions take v.
void SetFolded(ObjHandle obj, bool v) {
  if (IsRowOfContainer(obj)) {
    // The lock holds in both directions, for folding and unfolding alike, so a caller that wants a
    // locked row folded must fold it before setting the lock bit.
    if (Flag(obj, kObjLocked)) return;
    if (!HasRowsUnder(ParentOf(obj), IndexInParent(obj))) v = false;
  }
  SetFlag(obj, kObjCollapsed, v);
}

// Re-lays out a row that was folded or unfolded: the row and the row after it.
void ReLayoutFoldedRow(ObjHandle prop) {
  Changes().Repaint(prop);
  ObjHandle container = ParentOf(prop);
  // Folding changes what stands below the row, so layout is requested at the next row start. The
  // last row has none after it and is laid out itself.
  int next = container ? NextRowStart(container, IndexInParent(prop)) : 0;
  if (container && next < ChildCount(container)) {
    Changes().Relayout(ChildAt(container, next));
  } else {
    Changes().Relayout(prop);
  }
}

// The nearest row before index i (down to the container's first proposition) whose level
// satisfies `match`; -1 when there is none.
template <class Match>
int FindEarlierRow(ObjHandle container, int i, Match&& match) {
  for (int j = i - 1; j >= FirstProp(container); --j) {
    ObjHandle row = ChildAt(container, j);
    // Inline propositions hold the marker 255 instead of a depth, so they are passed over and
    // match sees real levels.
    if (row && !IsInlineProp(row) && match(OutlineLevel(row))) return j;
  }
  return -1;
}

// Exposing hidden terms of a folded sum or product: moves the shown term (the fold position)
// one towards the selection and points the entry at the terms still hidden on that side.
// Returns whether the list stays folded.
bool ShiftFoldedTerm(SelEntry& entry) {
  ObjHandle list = entry.obj;
  int n = ChildCount(list);
  // In a sum or product the outlineLevel byte holds the index of the shown term, not an outline
  // depth.
  int c = OutlineLevel(list);
  int s = RangeStart(entry.range, n), e = RangeEnd(entry.range, n);
  // The selection lies wholly before the shown term. With n = 5, c = 2 and range 0 to 2, the shown
  // term becomes 1 and the entry covers 0 to 1, ready for the next Expose. At c = 0 nothing is
  // left on that side, so the entry turns to the terms after it.
  if (e <= c) {
    if (c > 0) {
      --c;
      entry.range = RunRange(0, c);
      Changes().Repaint(list);
    } else {
      entry.range = RunRange(1, n);
    }
  } else if (s >= c + 1) {
    // With the last term shown, the hidden ones all lie before it: the entry turns round and the
    // shown term stays.
    if (c + 1 == n) {
      entry.range = RunRange(0, n - 1);
    } else {
      entry.range = RunRange(c + 2, n);
      ++c;
      Changes().Repaint(list);
    }
  } else {
    // The range includes the shown term, so there is no side to move towards; the caller then
    // unfolds the whole list.
    return false;
  }
  Hdr(list).outlineLevel = static_cast<uint8_t>(c);
  return true;
}

void ReselectEntry(const SelEntry& entry) { Select_Nowin(entry.obj, entry.range); }

}  // namespace

int NextShownRow(ObjHandle container, int i) {
  int count = ChildCount(container);
  if (i >= count) return count;
  // i may name an inline proposition, while the fold that counts is the one on the start of its
  // row.
  ObjHandle row = StartOfRowProp(ChildAt(container, i));
  int r = IndexInParent(row);
  return Flag(row, kObjCollapsed) ? BlockEnd(container, r) : NextRowStart(container, r);
}

bool HasRowsUnder(ObjHandle container, int i) {
  return NextRowStart(container, i) < BlockEnd(container, i);
}

bool MoveRowBlock(ObjHandle container, int start, int target, bool afterBlock, bool indent,
                  bool inlineMove) {
  int first = FirstProp(container), count = ChildCount(container);
  if (start < first || start >= count || target < first || target >= count) return false;
  int end = BlockEnd(container, start);
  if (target >= start && target < end) return false;  // into its own block
  ObjHandle targetRow = ChildAt(container, target);
  // t is the slot, in the numbering before the move, in front of which the block will stand. It
  // may equal start or end, which leaves the order as it is and changes levels alone.
  int t = afterBlock               ? BlockEnd(container, target)
          : (indent || inlineMove) ? NextRowStart(container, target)
                                   : target;
  if (t > start && t < end) return false;
  int targetLevel = OutlineLevel(targetRow);
  bool toInline = inlineMove;
  // Rows under the start shift by the same d, which keeps their relative depth: a block with
  // levels 1, 2 moved to level 3 has d = 2 and becomes 3, 4.
  int d = targetLevel - OutlineLevel(ChildAt(container, start));
  int b = targetLevel;
  if (indent) {
    ++d;
    ++b;
  }

  // The checks: nothing has changed before each of them.
  std::vector<uint8_t> levels;
  for (int i = start; i < end; ++i) {
    ObjHandle row = ChildAt(container, i);
    int level = OutlineLevel(row);
    if (toInline) {
      if (Flag(row, kObjLocked)) FailWithObj(kErrLockedProp, row);
      level = kOutlineInline;
    } else if (i == start) {
      level = b;
    } else if (level != kOutlineInline) {
      level += d;
    }
    if (level != kOutlineInline && (level < 0 || level > kMaxRowLevel)) return false;
    levels.push_back(static_cast<uint8_t>(level));
  }

  // From here nothing can fail: the new order of the slots, then the new levels.
  if (indent && !Flag(targetRow, kObjLocked)) SetFlag(targetRow, kObjCollapsed, false);
  std::vector<ObjHandle> order;
  // The loop runs one past the last slot so that t == count appends the block. With slots A B C D,
  // first = 0, start = 1, end = 2 and t = 4, the order becomes A C D B.
  for (int i = first; i <= count; ++i) {
    if (i == t)
      for (int k = start; k < end; ++k) order.push_back(ChildAt(container, k));
    if (i < count && (i < start || i >= end)) order.push_back(ChildAt(container, i));
  }
  for (int i = start; i < end; ++i) {
    ObjHandle row = ChildAt(container, i);
    Hdr(row).outlineLevel = levels[static_cast<size_t>(i - start)];
    if (toInline) SetFlag(row, kObjCollapsed, false);
  }
  // All slots are emptied before any is refilled, so no record sits in two slots at once while the
  // order is rewritten.
  for (int i = first; i < count; ++i) TakeChild(container, i);
  for (int i = first; i < count; ++i) SetChild(container, i, order[static_cast<size_t>(i - first)]);
  Changes().Relayout(container);
  MarkNotebookChanged();
  return true;
}

ObjHandle ExposeObj(ObjHandle obj) {
  ObjHandle prop = OwningProp(obj);
  for (ObjHandle e = obj; e && e != prop; e = ParentOf(e)) {
    if (Flag(e, kObjCollapsed)) {
      SetFlag(e, kObjCollapsed, false);
      InvalSizeUp(e);
    }
  }
  ObjHandle result = prop;
  // A container can itself be a row of an outer container, so the climb repeats at each level. A
  // locked folded row found further out replaces an earlier result.
  for (ObjHandle row = prop; row && IsRowOfContainer(row); row = ParentOf(row)) {
    ObjHandle container = ParentOf(row);
    int a = OutlineLevel(row);
    for (int j = IndexInParent(row) - 1; j >= FirstProp(container); --j) {
      ObjHandle sibling = ChildAt(container, j);
      // Walking backwards, a row is an outline ancestor when its level is below the lowest met so
      // far. From a row at level 2 after levels 0, 1, 1, the nearer 1 and then the 0 count, and
      // the first 1 is skipped.
      if (!sibling || OutlineLevel(sibling) >= a) continue;
      if (Flag(sibling, kObjCollapsed)) {
        if (Flag(sibling, kObjLocked)) {
          result = sibling;
        } else {
          SetFlag(sibling, kObjCollapsed, false);
          InvalSizeUp(sibling);
        }
      }
      a = OutlineLevel(sibling);
    }
  }
  Changes().Relayout(obj);
  Changes().ShowSelection();
  return result;
}

void ExposeAndSelect(ObjHandle obj) {
  ObjHandle shown = ExposeObj(obj);
  if (shown) Select_Nowin(shown, kRangeWhole);
}

void ExposeOrCollapseAll(bool collapse) {
  NotebookDoc* doc = gCurDoc;
  if (doc == nullptr) return;
  WalkTree(
      doc->root,
      [collapse](ObjHandle obj) {
        PollInterrupt();
        if (IsRowOfContainer(obj)) {
          // Collapse All folds rows but leaves expressions as they are; unfolding reaches both.
          SetFolded(obj, collapse);
        } else if (!IsStructuralObj(obj) && !collapse) {
          SetFlag(obj, kObjCollapsed, false);
        }
      },
      [](ObjHandle) {});
  MeasureAllAgain(doc);
  Changes().ShowSelection();
  MarkNotebookChanged();
  if (collapse) ClearSelection();
}

void ExposeCollapseSel(bool collapse) {
  Selection* selection = CurrentSelection();
  if (gCurDoc == nullptr || selection == nullptr) return;
  SelDropFreed();
  if (SelectionCount(*selection) == 0) Fail(kErrNothingToExpose);
  for (int k = 0; k < SelectionCount(*selection); ++k) {
    SelEntry& entry = selection->entries[k];
    ObjHandle obj = entry.obj;
    bool v = collapse;
    ObjType type = TypeOf(obj);
    // When the shown term could be moved, v goes back to true so that SetFolded keeps the list
    // folded. The entry is a reference, so its new range stays in the selection.
    if (!collapse && (type == '+' || type == '*') && Flag(obj, kObjCollapsed) &&
        ShiftFoldedTerm(entry))
      v = true;
    SetFolded(obj, v);
    if (IsRowOfContainer(obj)) {
      ReLayoutFoldedRow(obj);
    } else {
      Changes().Relayout(obj);
    }
  }
  MarkNotebookChanged();
  Changes().ShowSelection();
}

bool ToggleCollapseSel() {
  Selection* selection = CurrentSelection();
  if (selection == nullptr) return false;
  SelDropFreed();
  bool flipped = false;
  for (int k = 0; k < SelectionCount(*selection); ++k) {
    ObjHandle obj = selection->entries[k].obj;
    if (!IsRowOfContainer(obj) || Flag(obj, kObjLocked)) continue;
    if (HasRowsUnder(ParentOf(obj), IndexInParent(obj))) {
      SetFlag(obj, kObjCollapsed, !Flag(obj, kObjCollapsed));
      ReLayoutFoldedRow(obj);
      MarkNotebookChanged();
      flipped = true;
    } else {
      // A leftover fold bit on a row with nothing under it is cleared, but this does not count as
      // a flip.
      SetFlag(obj, kObjCollapsed, false);
    }
  }
  Changes().ShowSelection();
  return flipped;
}

bool FlipRowFold(ObjHandle row) {
  if (!IsRowOfContainer(row) || IsInlineProp(row) || Flag(row, kObjLocked)) return false;
  if (!HasRowsUnder(ParentOf(row), IndexInParent(row))) return false;
  SetFlag(row, kObjCollapsed, !Flag(row, kObjCollapsed));
  ReLayoutFoldedRow(row);
  MarkNotebookChanged();
  return true;
}

bool CanLockRow(ObjHandle row) { return IsRowOfContainer(row) && !IsInlineProp(row); }

void LockRow(ObjHandle row) {
  // Folding comes first because SetFolded returns at once on a locked row.
  SetFolded(row, true);
  SetFlag(row, kObjLocked, true);
  ReLayoutFoldedRow(row);
  MarkNotebookChanged();
}

void IndentLeft(const SelEntry& entry) {
  ObjHandle p = GetSelProp(entry);
  ObjHandle container = ParentOf(p);
  if (!container || IndexInParent(p) == FirstProp(container)) return ReselectEntry(entry);
  InvalSizeUp(p);
  int i = IndexInParent(p), a = OutlineLevel(p);
  if (a == kOutlineInline) {
    // Leaving a shared line puts the proposition on a row of its own, one level under the row it
    // was part of.
    MoveRowBlock(container, i, IndexInParent(StartOfRowProp(p)), false, true, false);
  } else if (a > 0) {
    // The row leaves its outline parent and lands after the parent's whole block, so later
    // siblings stay where they were: with levels 0, 1, 1, moving the middle row gives 0, 1, 0 with
    // that row last.
    int j = FindEarlierRow(container, i, [a](int level) { return level < a; });
    if (j >= 0) MoveRowBlock(container, i, j, true, false, false);
  } else {
    CurrentHost().Beep();
  }
  ReselectEntry(entry);
  Changes().Relayout(p);
  MarkNotebookChanged();
}

void IndentRight(const SelEntry& entry) {
  ObjHandle p = GetSelProp(entry);
  ObjHandle container = ParentOf(p);
  if (!container || IndexInParent(p) == FirstProp(container)) return ReselectEntry(entry);
  InvalSizeUp(p);
  int i = IndexInParent(p), ch = OutlineLevel(p);
  if (ch == kOutlineInline) {
    CurrentHost().Beep();
  } else {
    // The level of the row above decides the step: a deeper row joins its line, an equal one goes
    // a level under it, and a shallower one looks further up for a row one level deeper than
    // itself.
    ObjHandle r = StartOfRowProp(ChildAt(container, i - 1));
    int b = OutlineLevel(r);
    if (ch >= b + 1) {
      MoveRowBlock(container, i, IndexInParent(r), false, false, true);
    } else if (ch == b) {
      MoveRowBlock(container, i, IndexInParent(r), false, true, false);
    } else {
      int j = FindEarlierRow(container, i, [ch](int level) { return level == ch + 1; });
      // The row may have landed under a folded ancestor, so the fold is opened to keep it in view.
      if (j >= 0 && MoveRowBlock(container, i, j, true, false, false)) ExposeObj(p);
    }
  }
  ReselectEntry(entry);
  Changes().Relayout(p);
  MarkNotebookChanged();
}

}  // namespace zv
