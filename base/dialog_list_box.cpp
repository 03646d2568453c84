/*
 * Builds the record of an owner-drawn list box and hands it to the caller, who owns it; rowZone
 * keeps its default.
 */
#include "base/dialog_list_box.h"

namespace zv {

std::unique_ptr<DialogListBox> NewDialogListBox(int itemId, int rows, int selected, int rowHeight,
                                                DrawListRow draw) {
  auto box = std::make_unique<DialogListBox>();
  box->itemId = itemId;
  box->rows = rows;
  box->selected = selected;
  box->rowHeight = rowHeight;
  box->draw = draw;
  return box;
}

}  // namespace zv
