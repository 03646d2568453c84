// Drawing on an offscreen port with one painter for a while.
#pragma once

#include <memory>

#include "platform/gdi/gdi.h"

namespace zv {

class oGr;
class PortDcRef;

// While it lives, drawing on an offscreen port's bitmap shares one painter and one device
// context (with the pen, brush and clip it keeps) instead of opening them per shape (nothing for
// other ports): for drawings made of many small shapes. The port must keep its bitmap meanwhile.
class HeldBitmapPainter {
 public:
  explicit HeldBitmapPainter(oGr& port);
  ~HeldBitmapPainter();
  HeldBitmapPainter(const HeldBitmapPainter&) = delete;
  HeldBitmapPainter& operator=(const HeldBitmapPainter&) = delete;

 private:
  win::HBITMAP bitmap_ = nullptr;
  std::unique_ptr<PortDcRef> context_;  // the port's operations take this wrapper
};

}  // namespace zv
