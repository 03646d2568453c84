// Editing a table in place: the table's cell editor (the number text in slot 1) is moved over the
// header field or cell being edited; what is typed into it is stored when the edit is committed,
// and the keys the number text does not take advance to the next field, mark a value undefined
// or infinite, or delete a point.
#pragma once

#include <cstdint>

#include "core/objects.h"
#include "core/selection.h"
#include "view/edit/text_keys.h"

namespace zv {

// Commits any pending edit, then opens field `index` (a header field or a cell; kTableNoEdit
// closes the editor) with its current value in the display digits, and lays the table out.
void StartEditCell(ObjHandle table, int32_t index);
// Stores the editor's value in its field when an edit is pending: the start, the end (which
// sets the increment), the number of points (which resizes the table without filling), the
// increment or a cell. A number of points outside 0 .. the table limit is refused with 726
// before anything changes.
void CommitCellEdit(ObjHandle table);
// The field after the edited one: the next header field, from the increment the first cell
// (adding a NaN point to an empty table), from a cell the next, and from the last cell a new NaN
// point. The editor's text is selected so that typing replaces it.
void AdvanceTableCell(ObjHandle table);
// The Delete key in the editor: clears a text that is not empty; an empty header field becomes
// "?"; an empty cell is removed with its point, and the field before it is edited.
void TableCellDelete(ObjHandle table);
// A key typed into a table's cell editor that the number text does not take ('?', the infinity
// mark, '-', and the advancing ',', ';' and blank); false when the key is not one of them. A '-'
// typed over no run of the editor's text goes to `insert`.
bool TableCellKey(const SelEntry& entry, int code, TextKeyFallback insert);

// The table whose cell editor obj is; null when obj is not one.
ObjHandle TableOfCellEditor(ObjHandle obj);

}  // namespace zv
