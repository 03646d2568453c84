// Typing and inserting at the editor's current range: a node put in where the range stands
// (filling its "?" placeholder with what was selected), and the keys typed into rows and words that
// make a new character or word there. Rows and words stand below: this file makes the typed node
// (chars.h) and puts it into the row (rows.h).
#pragma once

#include "richtext/edit_range.h"

namespace zv {

// Inserts node at the editor's current range, putting what was selected into its first "?"
// placeholder when asked; the caret goes after it, or the placeholder it holds is selected.
void ReplaceSelection(eExpr* node, bool fillPlaceholder);
// The last "?" word in range (within its text), made the range; false when there is none.
bool FindPlaceholder(EditRange& range);

}  // namespace zv
