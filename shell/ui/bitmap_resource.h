// Drawing a bitmap resource (a picture of the program's resources) into a dialog.
#pragma once

#include "platform/win/win.h"

namespace zv {

// How a picture is drawn: white as the transparent colour and no frame, or copied opaquely
// with a one-pixel black frame around it.
enum class PictureMode { kWhiteTransparent = 1, kFramed = 2 };

// Draws bitmap resource id with its top-left corner at (x, y) of the context; false when there
// is no such bitmap.
bool DrawBitmapResource(win::HDC context, unsigned id, int x, int y, PictureMode mode);
// A dialog procedure's WM_PAINT that shows one picture on the dialog's face with its top-left
// corner at `at` (client pixels); by default at the dialog's top-left corner, at (1, 1) so that
// a frame stays inside the dialog.
void PaintDialogPicture(win::HWND dialog, unsigned id, PictureMode mode, win::POINT at = {1, 1});

}  // namespace zv
