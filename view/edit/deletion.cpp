/*
 * Removes the selected part and decides what takes its place and what is selected next. Expression
 * edits work out what survives, change the tree between BeginEdit and AfterEdit, and leave a
 * selection from which another delete can continue. A sum, product or matrix reduced to one child
 * is replaced by that child, and something deleted whole becomes a '?' slot, which DeleteQuestion
 * can then take out of its parent. Propositions do not use the bracket: each row is journalled as
 * it goes, and the views are refreshed once after the loop.
 */
#include "view/edit/deletion.h"

#include "base/interrupt_poll.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/engine_services.h"
#include "core/matrix_cells.h"
#include "core/matrix_edit.h"
#include "core/name_unbinding.h"
#include "core/notebook_doc.h"
#include "core/numbers.h"
#include "core/outline_rows.h"
#include "core/view_services.h"
#include "view/edit/edit_bracket.h"
#include "view/edit/router_state.h"

namespace zv {
namespace {

// Replaces node by its child `keep`, selected with range (whole when none is given).
void ReplaceByChild(ObjHandle node, int keep, const SelRange* range = nullptr) {
  // Fails for a node without a parent before anything is taken apart. The child is detached first
  // because node is about to leave the tree, and the bracket is closed on the child that now
  // stands there.
  EditableParent(node);
  BeginEdit(node);
  ObjHandle child = TakeChild(node, keep);
  ReplaceInParent(node, child);
  AfterEdit(child);
  SelectWith(child, range ? *range : kRangeWhole);
}

// Columns c0 up to but not including c1. An empty range is a caret and takes the column to its
// left: a caret at 2 deletes column 1, and one at 0 only selects the matrix.
void DeleteColumns(ObjHandle matrix, int c0, int c1, int rows, int columns) {
  if (c0 == c1) {
    if (c0 == 0) return SelectWith(matrix, kRangeWhole);
    --c0;
  }
  if (c1 - c0 >= columns) return DeleteToSlot({matrix, kRangeWhole});
  BeginEdit(matrix);
  // Right to left, so the indices still to be deleted do not shift: 1 to 3 removes column 2, then
  // column 1.
  for (int c = c1 - 1; c >= c0; --c) DeleteMatrixColumn(matrix, c);
  AfterEdit(matrix);
  if (rows == 1 && columns - (c1 - c0) == 1) return ReplaceByChild(matrix, 0);
  SelectWith(matrix, BlockRange(0, c0, rows, c0));
}

// The same rules as DeleteColumns turned on their side: a caret takes the row above it, and a
// single remaining cell replaces the matrix.
void DeleteRows(ObjHandle matrix, int r0, int r1, int rows, int columns) {
  if (r0 == r1) {
    if (r0 == 0) return SelectWith(matrix, kRangeWhole);
    --r0;
  }
  if (r1 - r0 >= rows) return DeleteToSlot({matrix, kRangeWhole});
  BeginEdit(matrix);
  for (int r = r1 - 1; r >= r0; --r) DeleteMatrixRow(matrix, r);
  AfterEdit(matrix);
  if (columns == 1 && rows - (r1 - r0) == 1) return ReplaceByChild(matrix, 0);
  SelectWith(matrix, BlockRange(r0, 0, r0, columns));
}

bool IsBoundSlotParent(ObjHandle parent) {
  int n = ChildCount(parent);
  switch (TypeOf(parent)) {
    case 'j':
    case 's':
      return true;
    case ')':
      return n == 3;
    case 'x':
      return n >= 3;
    default:
      return false;
  }
}

}  // namespace

void DeleteToSlot(const SelEntry& entry) {
  ObjHandle slot = NewQuestion();
  ReplaceObj(entry.obj, slot);
  SelectWith(slot, kRangeWhole);
}

void DeleteQuestion(const SelEntry& entry) {
  ObjHandle slot = entry.obj;
  ObjHandle parent = EditableParent(slot);
  int k = IndexInParent(slot);
  int n = ChildCount(parent);
  if (IsStructuralObj(parent)) return SelectWith(parent, kRangeWhole);
  if (IsNaryOp(parent)) {
    // Of two children, 1 - k is the other one: a slot at 0 keeps child 1.
    if (n < 3) return ReplaceByChild(parent, 1 - k);
    BeginEdit(parent);
    DeleteChildRange(parent, k, k + 1);
    AfterEdit(parent);
    return SelectWith(parent, RunRange(k, k));
  }
  if (TypeOf(parent) == 'm') {
    int rows = 0, columns = 0;
    GetDimensions(parent, rows, columns);
    if (n < 3) return ReplaceByChild(parent, 1 - k);
    if (rows == 1) return DeleteColumns(parent, k, k + 1, rows, columns);
    if (columns == 1) return DeleteRows(parent, k, k + 1, rows, columns);
    int column = k % columns;
    // In a larger matrix the first delete only selects the slot's column; deleting again removes
    // it through DeleteMatrixPart.
    return SelectWith(parent, BlockRange(0, column, rows, column + 1));
  }
  if (k >= 1 && IsBoundSlotParent(parent)) {
    BeginEdit(parent);
    ObjHandle removed = TakeChild(parent, k);
    // Later children move down to close the gap before the count drops. With n = 4 and k = 1,
    // children 2 and 3 move to 1 and 2, and the caret goes to the end of child 2.
    for (int j = k + 1; j < n; ++j) SetChild(parent, j - 1, TakeChild(parent, j));
    Hdr(parent).childCount = n - 1;
    DisposeObj(removed);
    AfterEdit(parent);
    ObjHandle last = ChildAt(parent, n - 2);
    return SelectWith(last, RangeAtEnd(last));
  }
  if (n == 1) {
    EditableParent(parent);
    BeginEdit(parent);
    // The only child is the slot itself, so it replaces its parent and moves up one level.
    ObjHandle taken = TakeChild(parent, 0);
    ReplaceInParent(parent, taken);
    AfterEdit(taken);
    return SelectWith(taken, kRangeWhole);
  }
  if (n == 2) return ReplaceByChild(parent, 1 - k);
  SelectWith(parent, kRangeWhole);
}

void DeleteTermRun(const SelEntry& entry) {
  ObjHandle list = entry.obj;
  int n = ChildCount(list);
  int s = RangeStart(entry.range, n), e = RangeEnd(entry.range, n);
  if (s == e && s > 0) --s;
  if (s == 0 && e == n) return DeleteToSlot(entry);
  if (e < 1) return SelectWith(list, kRangeWhole);
  if (n - (e - s) == 1) {
    // The survivor is the last child when the run began at 0, otherwise the first. The caret goes
    // to the side where the deleted terms stood: removing 1 to 3 of three terms leaves child 0
    // with the caret at its end.
    int keep = s == 0 ? n - 1 : 0;
    ObjHandle child = ChildAt(list, keep);
    SelRange caret = s == 0 ? RangeAtStart(child) : RangeAtEnd(child);
    return ReplaceByChild(list, keep, &caret);
  }
  BeginEdit(list);
  DeleteChildRange(list, s, e);
  AfterEdit(list);
  SelectWith(list, RunRange(s, s));
}

void DeleteMatrixPart(const SelEntry& entry) {
  ObjHandle matrix = entry.obj;
  int rows = 0, columns = 0;
  GetDimensions(matrix, rows, columns);
  CellRange cells = RangeToCells(matrix, entry.range);
  if (IsWholeRange(entry.range) || IsWholeMatrix(cells, rows, columns)) return DeleteToSlot(entry);
  if (cells.firstRow == 0 && cells.endRow == rows)
    return DeleteColumns(matrix, cells.firstCol, cells.endCol, rows, columns);
  if (cells.firstCol == 0 && cells.endCol == columns)
    return DeleteRows(matrix, cells.firstRow, cells.endRow, rows, columns);
  // A caret between cells that spans no full row or column has nothing to delete.
  if (cells.firstRow == cells.endRow || cells.firstCol == cells.endCol)
    return SelectWith(matrix, entry.range);
  BeginEdit(matrix);
  InsertMatrixAt(matrix, cells, NewQuestion());
  AfterEdit(matrix);
  SelectWith(matrix, entry.range);
}

void DeletePropositions(const SelEntry& entry) {
  ObjHandle prop = entry.obj;
  ObjHandle container = ParentOf(prop);
  if (!container) return Reselect(entry);
  const int row = IndexInParent(prop);
  // The end is fixed before the loop, and each pass removes the child at row because the later
  // ones move up: row 4 with end 7 deletes three times at 4.
  const int end = BlockEnd(container, row);
  bool declaration = false;
  for (int j = row; j < end; ++j) {
    PollInterrupt();
    ObjHandle removed = ChildAt(container, row);
    declaration |= TypeOf(removed) == 'V';
    // Unbinding, journalling and the engine's notice need the row still in its container, so they
    // come before DeleteChildRange, as does taking it out of the selection.
    if (gCurDoc) UnbindVarsOfDeclarationsIn(gCurDoc->root, removed);
    JournalPropDeleted(removed);
    Engine().PropositionRemoved(removed);
    InvalSizeUp(removed);
    Unselect_nowin(removed);
    DeleteChildRange(container, row, row + 1);
    PollInterrupt();
  }
  InvalSizeUp(container);
  if (Router().userEditing) View().ReLayoutObj(container);
  if (gCurDoc) View().InvalAllPanes(gCurDoc);
  if (declaration) View().RebuildNamePalette();
  SelDropFreed();
  MarkNotebookChanged();
  const int first = FirstProp(container);
  // The nearest visible row above is selected, failing that the first row left. An emptied
  // container is selected only if it has a parent itself.
  for (int i = row - 1; i >= first; --i) {
    ObjHandle above = ChildAt(container, i);
    if (!(Hdr(above).flags & kObjHidden)) return SelectWith(above, kRangeWhole);
  }
  if (PropCount(container) > 0) return SelectWith(ChildAt(container, first), kRangeWhole);
  if (ParentOf(container)) SelectWith(container, kRangeWhole);
}

}  // namespace zv
