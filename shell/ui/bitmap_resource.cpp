/*
 * Draws a picture from the program's resources through a memory context that lives for one call,
 * so nothing is cached and a repaint loads the bitmap afresh.
 */
#include "shell/ui/bitmap_resource.h"

#include "platform/gdi/gdi.h"

namespace zv {

bool DrawBitmapResource(win::HDC context, unsigned id, int x, int y, PictureMode mode) {
  win::HBITMAP bitmap = win::LoadBitmap(id);
  if (bitmap == nullptr) return false;
  win::BITMAP info;
  win::GetObject(bitmap, sizeof info, &info);
  win::HDC source = win::CreateCompatibleDC(context);
  win::HGDIOBJ previous = win::SelectObject(source, bitmap);
  // White AND what is under it leaves it as it was: white is transparent.
  win::BitBlt(context, x, y, info.bmWidth, info.bmHeight, source, 0, 0,
              mode == PictureMode::kWhiteTransparent ? win::SRCAND : win::SRCCOPY);
  // A bitmap cannot be deleted while it is selected into a context, so the previous object goes
  // back first.
  win::SelectObject(source, previous);
  win::DeleteDC(source);
  win::DeleteObject(bitmap);
  if (mode == PictureMode::kFramed) {
    win::HGDIOBJ pen = win::SelectObject(context, win::GetStockObject(win::BLACK_PEN));
    win::HGDIOBJ brush = win::SelectObject(context, win::GetStockObject(win::NULL_BRUSH));
    // Rectangle leaves out its right and bottom edges: a 10 by 10 picture at (1, 1) gets (0, 0,
    // 12, 12), whose lines run at 0 and 11, just outside the picture.
    win::Rectangle(context, x - 1, y - 1, x + info.bmWidth + 1, y + info.bmHeight + 1);
    win::SelectObject(context, brush);
    win::SelectObject(context, pen);
  }
  return true;
}

void PaintDialogPicture(win::HWND dialog, unsigned id, PictureMode mode, win::POINT at) {
  win::PAINTSTRUCT paint;
  win::HDC context = win::BeginPaint(dialog, &paint);
  // The result is not needed: even without a picture, BeginPaint and EndPaint must run, or Windows
  // would keep sending WM_PAINT.
  DrawBitmapResource(context, id, at.x, at.y, mode);
  win::EndPaint(dialog, &paint);
}

}  // namespace zv
