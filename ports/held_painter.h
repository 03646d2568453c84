// Drawing on an offscreen port with one painter for a while.
#pragma once

#include "platform/gdi/gdi.h"

namespace zv {

class oGr;

// While it lives, drawing on an offscreen port's bitmap shares one painter instead of opening one
// per shape (nothing for other ports): for drawings made of many small shapes. The port must keep
// its bitmap meanwhile.
class HeldBitmapPainter {
 public:
  explicit HeldBitmapPainter(oGr& port);
  ~HeldBitmapPainter();
  HeldBitmapPainter(const HeldBitmapPainter&) = delete;
  HeldBitmapPainter& operator=(const HeldBitmapPainter&) = delete;

 private:
  win::HBITMAP bitmap_ = nullptr;
};

}  // namespace zv
