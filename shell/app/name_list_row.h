// How a row of a dialog's name list is drawn: the declared name as the notebook shows it, or a
// title with a rule under it.
#pragma once

#include "algebra/name_list.h"

namespace zv {

// Draws `row` of `box` into the list's row port (it covers just the row).
void DrawNameListRow(DialogListBox& box, int row);

}  // namespace zv
