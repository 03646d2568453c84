/*
 * Ties a widget port to a dialog item by keeping the port's address in the item window's user
 * data. When the item must be painted, PaintDialogPictureItem finds the port again through that
 * address, and paint runs the draw callback with the port directed at the paint context.
 */
#include "shell/ui/dialog_picture.h"

#include "platform/win/dialogs.h"
#include "ports/port_dc.h"
#include "shell/ui/dialog_toolkit.h"

namespace zv {

DialogPicture::DialogPicture(win::HWND item, Draw drawCallback, bool onItem) : draw(drawCallback) {
  internal->kind = kWindowKind;
  internal->window = item;
  win::RECT client;
  win::GetClientRect(item, &client);
  setBounds(Zone{0, 0, client.right - client.left, client.bottom - client.top, 0, 0});
  width = bounds.right;
  height = bounds.bottom;
  if (onItem) win::SetWindowLong(item, win::GWL_USERDATA, reinterpret_cast<win::LONG_PTR>(this));
}

DialogPicture::~DialogPicture() {
  win::HWND item = window();
  // The user data is cleared only while it still points here: a newer picture may have taken over
  // the item, and a picture made with onItem false never stored its address.
  if (item != nullptr && win::IsWindow(item) && DialogPictureOf(item) == this)
    win::SetWindowLong(item, win::GWL_USERDATA, 0);
}

ZonePoint DialogPicture::getMouse() const {
  win::POINT point;
  win::GetCursorPos(&point);
  win::ScreenToClient(window(), &point);
  return {point.x - originX, point.y - originY};
}

void DialogPicture::paint(win::HDC context) {
  if (draw == nullptr) return;
  // The window's port draws into the paint context for the time of the callback, even when the
  // callback fails.
  struct PaintContextUse {
    explicit PaintContextUse(win::HDC dc) { UsePaintContext(dc, kWindowKind); }
    // As a destructor this also runs when the callback throws, so the port does not keep a context
    // that is valid only during the message.
    ~PaintContextUse() { DropPaintContext(kWindowKind); }
  } use(context);
  draw(*this);
}

// The item is looked up in the current dialog, so SetCurrentDialog must come first. The caller
// owns the picture and keeps it as long as the item should paint.
std::unique_ptr<DialogPicture> NewDialogPicture(int itemId, DialogPicture::Draw draw) {
  win::HWND item = win::GetDlgItem(CurrentDialog(), itemId);
  if (item == nullptr) return nullptr;
  return std::make_unique<DialogPicture>(item, draw);
}

DialogPicture* DialogPictureOf(win::HWND item) {
  return item != nullptr
             ? reinterpret_cast<DialogPicture*>(win::GetWindowLong(item, win::GWL_USERDATA))
             : nullptr;
}

bool PaintDialogPictureItem(win::LPARAM lParam) {
  const auto* draw = reinterpret_cast<const win::DRAWITEMSTRUCT*>(lParam);
  DialogPicture* picture = draw != nullptr ? DialogPictureOf(draw->hwndItem) : nullptr;
  if (picture == nullptr) return false;
  picture->paint(draw->hDC);
  return true;
}

}  // namespace zv
