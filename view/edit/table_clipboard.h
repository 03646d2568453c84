// A table's values on the clipboard: the Copy and Paste buttons of the table view. The values
// travel as the table's data text (one line per point), as plain text that other programs read.
#pragma once

#include "core/objects.h"

namespace zv {

// Puts the table's data text on the clipboard as plain text. Raises 826 in a locked notebook.
void CopyTableData(ObjHandle table);
// Reads the clipboard's text into the table as one undoable step. A text the table cannot take
// (773 for uneven lines, 771 and 772 for too many columns) is shown and changes nothing; with no
// text on the clipboard nothing happens. Raises 826 in a locked notebook.
void PasteTableData(ObjHandle table);

}  // namespace zv
