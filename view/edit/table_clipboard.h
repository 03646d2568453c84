// A table's values on the clipboard: the Copy and Paste buttons of the table view, and a copied
// table pasted into the notebook as a new table. The values travel as the table's data text (one
// line per point), as plain text that other programs read and under the program's own table type,
// which tells the notebook's Paste that a table was copied (other text of numbers in rows pastes
// as a matrix).
#pragma once

#include "core/objects.h"

namespace zv {

// The program's own type for a table view's copied values (the data text).
constexpr char kTableDataMime[] = "application/x-zorvanta-table-data";

// Puts the table's data text on the clipboard as plain text and as kTableDataMime. Raises 826 in
// a locked notebook.
void CopyTableData(ObjHandle table);
// Reads the clipboard's text into the table as one undoable step. A text the table cannot take
// (773 for uneven lines, 771 and 772 for too many columns) is shown and changes nothing; with no
// text on the clipboard nothing happens. Raises 826 in a locked notebook.
void PasteTableData(ObjHandle table);
// The table type's data text as a new table after the row of `after` (at the notebook's end when
// none), as one undo step, with its first slot selected and shown: a real table, or a complex
// one when the text has too many columns for a real table. False when the clipboard offers no
// table text; a text no table takes raises its error and changes nothing.
bool PasteTableFromClipboard(ObjHandle after);

}  // namespace zv
