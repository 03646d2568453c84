// Drawing on a bitmap with one painter for a while, for drawings made of many small shapes.
#pragma once

#include "platform/gdi/gdi.h"

namespace win {

// Between these two calls (they nest) every drawing on the bitmap, through any context, shares
// one painter that stays open, instead of opening one per call. The bitmap must stay alive and
// keep its size until the last release.
void HoldBitmapPainter(HBITMAP bitmap);
void ReleaseBitmapPainter(HBITMAP bitmap);

}  // namespace win
