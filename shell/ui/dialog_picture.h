// A picture area of a dialog: a widget port on a dialog item's window, drawn by the dialog
// procedure through the port operations when the item must be painted.
#pragma once

#include <memory>

#include "platform/win/win.h"
#include "ports/widget.h"

namespace zv {

class DialogPicture : public oWidget {
 public:
  using Draw = void (*)(DialogPicture& picture);
  // Marks the item's user data as pointing to it, unless `onItem` is false (a picture drawn on a
  // dialog's own surface: a top-level window's user data is its pane's).
  DialogPicture(win::HWND item, Draw draw, bool onItem = true);
  // Forgets the item's pointer to it.
  ~DialogPicture() override;

  // The mouse position in the item's client coordinates minus the origin.
  virtual ZonePoint getMouse() const;
  // Draws the picture with its callback into a paint context of the item (its WM_DRAWITEM).
  void paint(win::HDC context);

  Draw draw;
};

// The picture on item id of the current dialog (null when the dialog has no such item); the item
// window's user data points to it while it lives.
std::unique_ptr<DialogPicture> NewDialogPicture(int itemId, DialogPicture::Draw draw);
// The picture of an item window, or null.
DialogPicture* DialogPictureOf(win::HWND item);
// A dialog procedure's WM_DRAWITEM (lParam the DRAWITEMSTRUCT): paints the item's picture;
// false when the item has none.
bool PaintDialogPictureItem(win::LPARAM lParam);

}  // namespace zv
