// Where the toolbars of the band go: rows of toolbars placed left to right, a toolbar dropped by
// its grip joining a row or making a new one. Pure arithmetic over the toolbars' slots, so the
// windows only follow it.
#pragma once

#include <string>
#include <vector>

#include "base/zone.h"

namespace zv {

struct ToolbarPlace {
  int row = 0;
  int column = 0;
  int span = -1;  // rows it covers; -1 until first placed
  bool shown = true;
  int width = 0;  // the toolbar window's size
  int height = 0;
  Zone place{};  // where the band shows it (band coordinates), while shown
};

// Places the shown toolbars row by row, each right of the last and clear of taller toolbars of
// earlier rows reaching down into its row; gives the band's height (4 more for its border).
int ArrangeToolbarPlaces(std::vector<ToolbarPlace>& toolbars);
// Moves toolbar `index` to where a drop of its outline at `drop` (band coordinates) puts it: a
// new row before a row whose top edge the outline's middle is near, or into a row whose middle
// half it lies in, before the first toolbar whose left half it starts in.
void DropToolbarAt(std::vector<ToolbarPlace>& toolbars, int index, const Zone& drop);

}  // namespace zv
