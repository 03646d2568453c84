// The owner-drawn list box of a dialog item, as the engine's name lists ask for it: its item, its
// number of rows, the selected row (-1 for none), the row height and the callback that draws a
// row. Until the dialog toolkit exists this is the record alone; the toolkit attaches it to the
// item of the current dialog and, for each row it paints, sets rowZone to the row's place before
// calling draw.
#pragma once

#include <memory>

#include "base/zone.h"

namespace zv {

struct DialogListBox;
using DrawListRow = void (*)(DialogListBox& box, int row);

struct DialogListBox {
  int itemId = 0;
  int rows = 0;
  int selected = -1;
  int rowHeight = 0;
  DrawListRow draw = nullptr;
  Zone rowZone;
};

std::unique_ptr<DialogListBox> NewDialogListBox(int itemId, int rows, int selected, int rowHeight,
                                                DrawListRow draw);

}  // namespace zv
