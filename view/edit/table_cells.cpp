/*
 * Edits a table through its single cell editor, a number text in child 1 that is lent to one field
 * at a time. StartEditCell points it at a field, a key marks the edit pending, and CommitCellEdit
 * parses the text back into the field named by editIndex. Moving on and deleting build on these
 * two, so a pending edit has to be committed or dropped before editIndex changes. Header fields
 * have negative indexes; cells count from 0 across the points.
 */
#include "view/edit/table_cells.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/errors.h"
#include "core/child_ops.h"
#include "core/current_document.h"
#include "core/engine_services.h"
#include "core/number_text.h"
#include "core/table_record.h"
#include "core/view_services.h"
#include "view/edit/text_keys.h"
#include "view/layout/relayout.h"

namespace zv {
namespace {

ObjHandle Editor(ObjHandle table) { return ChildAt(table, 1); }

// Marks the edit pending, so the next CommitCellEdit stores this text.
void SetEditorText(ObjHandle table, const char* text) {
  SetTextPayload(Editor(table), text);
  TableOf(table).flags |= kTableEditPending;
  View().ReLayoutObj(Editor(table));
}

// The field's value as the editor shows it.
void FieldText(ObjHandle table, int32_t index, char* text) {
  const TableData& data = TableOf(table);
  double value;
  switch (index) {
    case kTableEditStart: value = data.start; break;
    // The end is derived, not stored: 5 points from 1 by 2 show (5 - 1) * 2 + 1 = 9.
    // CommitCellEdit inverts this.
    case kTableEditEnd: value = (data.count - 1) * data.increment + data.start; break;
    case kTableEditPoints: std::snprintf(text, kNumberBufferSize, "%d", data.count); return;
    case kTableEditIncrement: value = data.increment; break;
    default: value = TableCells(table)[index]; break;
  }
  FormatReal(value, text, false, 0);
}

void SelectWholeEditor(ObjHandle table) {
  ObjHandle editor = Editor(table);
  if (gCurDoc == nullptr) return;
  ClearSelection();
  SelectRange(editor, 0, static_cast<int32_t>(std::strlen(TextPayload(editor))));
}

void Changed(ObjHandle table) {
  Engine().PropositionChanged(table);
  View().ReLayoutObj(table);
}

}  // namespace

ObjHandle TableOfCellEditor(ObjHandle obj) {
  ObjHandle parent = obj ? ParentOf(obj) : kNoObj;
  return parent && TypeOf(parent) == 'N' && IndexInParent(obj) == 1 ? parent : kNoObj;
}

void CommitCellEdit(ObjHandle table) {
  TableData& data = TableOf(table);
  if (!(data.flags & kTableEditPending)) return;
  const double value = NumberTextValue(Editor(table));
  const int32_t index = data.editIndex;
  bool changed = true;
  switch (index) {
    case kTableNoEdit:
      changed = false;
      break;
    case kTableEditStart:
      changed = value != data.start;
      data.start = value;
      break;
    case kTableEditEnd: {
      // One point has no increment to change.
      double increment = data.count > 1 ? (value - data.start) / (data.count - 1) : data.increment;
      // An end of 9 typed over 5 points from 1 gives (9 - 1) / 4 = 2; the start and the number of
      // points stay.
      changed = increment != data.increment;
      data.increment = increment;
      break;
    }
    case kTableEditPoints: {
      // The range is checked on the double, before the cast, since casting a double outside
      // int32_t is undefined. A text of 4.9 counts as 4.
      CheckTablePoints(std::trunc(value));
      const int32_t points = static_cast<int32_t>(value);
      changed = points != data.count;
      if (changed) ResizeTable(table, points, false);
      break;
    }
    case kTableEditIncrement:
      changed = value != data.increment;
      data.increment = value;
      break;
    default:
      if (index >= 0 && index < TableCount(table) * CellWidth(table)) TableCells(table)[index] = value;
      break;
  }
  // Cleared before Changed, so that a commit asked for while the engine or the layout works finds
  // nothing pending. The table is looked up afresh because ResizeTable may have run since data was
  // taken.
  TableOf(table).flags &= static_cast<uint8_t>(~kTableEditPending);
  if (changed) Changed(table);
}

void StartEditCell(ObjHandle table, int32_t index) {
  // The old field must be stored first: the commit reads both editIndex and the editor's text,
  // which are replaced below.
  CommitCellEdit(table);
  TableData& data = TableOf(table);
  data.editIndex = index;
  data.flags &= static_cast<uint8_t>(~kTableEditPending);
  if (index != kTableNoEdit) {
    char text[kNumberBufferSize];
    FieldText(table, index, text);
    // Set without marking the edit pending; otherwise leaving the field untouched would store the
    // displayed digits over the exact value.
    SetTextPayload(Editor(table), text);
  }
  View().ReLayoutObj(table);
}

void AdvanceTableCell(ObjHandle table) {
  const int32_t index = TableOf(table).editIndex;
  if (index == kTableNoEdit) return;
  // Header fields before the increment simply step to the next index, which needs their constants
  // to be consecutive with the increment last; StartEditCell commits them.
  int32_t next = index + 1;
  if (index == kTableEditIncrement) {
    CommitCellEdit(table);
    if (TableCount(table) == 0) {
      ResizeTable(table, 1, true);
      Changed(table);
    }
    next = 0;
  } else if (index >= 0) {
    CommitCellEdit(table);
    // With a cell width of 2 and 3 points, index 4 moves to 5, but 5 moves to 6 = 3 * 2 and adds a
    // fourth point.
    if (next >= TableCount(table) * CellWidth(table)) {
      ResizeTable(table, TableCount(table) + 1, true);
      Changed(table);
    }
  }
  StartEditCell(table, next);
  SelectWholeEditor(table);
}

void TableCellDelete(ObjHandle table) {
  ObjHandle editor = Editor(table);
  TableData& data = TableOf(table);
  if (TextPayload(editor)[0] != '\0') {
    SetEditorText(table, "");
    if (gCurDoc != nullptr) {
      ClearSelection();
      SelectRange(editor, 0, 0);
    }
    return;
  }
  if (data.editIndex < 0) {
    SetEditorText(table, "?");
    SelectWholeEditor(table);
    return;
  }
  // Remove the edited point: the later points move down by one.
  const int width = CellWidth(table);
  const int32_t point = data.editIndex / width;
  if (point >= data.count) return;  // an index past the cells (as CommitCellEdit) has no point
  double* const cellsEnd = PointCells(table, data.count);
  // At width 2, index 3 lies in point 1; of 4 points, points 2 and 3 move down and ResizeTable
  // then cuts off the last.
  std::memmove(PointCells(table, point), PointCells(table, point + 1),
               static_cast<size_t>(cellsEnd - PointCells(table, point + 1)) * sizeof(double));
  // The edit is dropped so that StartEditCell below does not commit the emptied text into the cell
  // that moved to this index.
  data.flags &= static_cast<uint8_t>(~kTableEditPending);
  data.editIndex = kTableNoEdit;
  ResizeTable(table, data.count - 1, false);
  // The last cell of the point before: point 1 at width 2 gives 1 * 2 - 1 = 1. Point 0 has none
  // before it, so the increment is edited.
  const int32_t previous = point == 0 ? kTableEditIncrement : point * width - 1;
  StartEditCell(table, previous);
  if (gCurDoc != nullptr) {
    ClearSelection();
    const int32_t end = static_cast<int32_t>(std::strlen(TextPayload(editor)));
    SelectRange(editor, end, end);
  }
  Changed(table);
}

void NotebookViewServices::CommitTableEdit(ObjHandle table) { CommitCellEdit(table); }

bool TableCellKey(const SelEntry& entry, int code, TextKeyFallback insert) {
  ObjHandle table = TableOfCellEditor(entry.obj);
  if (!table) return false;
  const char* text = TextPayload(Editor(table));
  switch (code) {
    case '?':
      SetEditorText(table, "?");
      CommitCellEdit(table);
      return true;
    case static_cast<unsigned char>(kInfinityChar): {
      const char mark[] = {kInfinityChar, '\0'};
      const char negative[] = {'-', kInfinityChar, '\0'};
      // The old text is tested before it is replaced, so -12 becomes minus infinity and 12 plus
      // infinity.
      SetEditorText(table, text[0] == '-' ? negative : mark);
      CommitCellEdit(table);
      return true;
    }
    case '-':
      KeyInText(entry, code, insert);
      TableOf(table).flags |= kTableEditPending;
      CommitCellEdit(table);
      return true;
    case ',':
    case ';':
    case ' ':
      AdvanceTableCell(table);
      return true;
    default:
      return false;
  }
}

}  // namespace zv
