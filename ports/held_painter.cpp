#include "ports/held_painter.h"

#include "platform/gdi/bitmap_painter.h"
#include "ports/bitmap_port.h"

namespace zv {

HeldBitmapPainter::HeldBitmapPainter(oGr& port) {
  if (auto* offscreen = dynamic_cast<BitmapPort*>(&port); offscreen != nullptr && !offscreen->isEmpty()) {
    bitmap_ = offscreen->bitmap();
    win::HoldBitmapPainter(bitmap_);
  }
}

HeldBitmapPainter::~HeldBitmapPainter() {
  if (bitmap_ != nullptr) win::ReleaseBitmapPainter(bitmap_);
}

}  // namespace zv
