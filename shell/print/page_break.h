// Page breaks: the proposition that makes the printed notebook start a new page, and the
// Formatting menu's "Page Break" that puts one after the selected row.
#pragma once

#include "core/objects.h"

namespace zv {

// A new page break, detached: an object of type 'B' with nothing in it.
ObjHandle NewPageBreak();
// Page Break: a page break after the row of the first selected entry (or at the end of the
// notebook), at that row's level; it becomes the one step Undo takes back.
void PageBreakCommand(int code);

}  // namespace zv
