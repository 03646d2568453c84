/*
 * Takes a painter hold and then a device context on an offscreen port's bitmap, and gives them up
 * in reverse order.
 */
#include "ports/held_painter.h"

#include "platform/gdi/bitmap_painter.h"
#include "ports/bitmap_port.h"
#include "ports/port_dc.h"

namespace zv {

HeldBitmapPainter::HeldBitmapPainter(oGr& port) {
  // For other ports and empty ones both members stay null.
  if (auto* offscreen = dynamic_cast<BitmapPort*>(&port); offscreen != nullptr && !offscreen->isEmpty()) {
    bitmap_ = offscreen->bitmap();
    win::HoldBitmapPainter(bitmap_);
    context_ = std::make_unique<PortDcRef>(*offscreen);
  }
}

HeldBitmapPainter::~HeldBitmapPainter() {
  context_.reset();
  if (bitmap_ != nullptr) win::ReleaseBitmapPainter(bitmap_);
}

}  // namespace zv
