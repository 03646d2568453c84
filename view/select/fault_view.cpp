/*
 * Draws a centred copy of the fault expression and strokes a rectangle with clipped diagonal
 * lines.
 */
#include "view/select/fault_view.h"

#include <algorithm>

#include "core/alert_obj.h"
#include "core/dup_dispose.h"
#include "core/owned_obj.h"
#include "ports/port.h"
#include "view/layout/layout.h"
#include "view/layout/layout_pass.h"

namespace zv {
namespace {

constexpr RGBColour kHatchColour{64, 64, 64, 255};

}  // namespace

void DrawAlertObj(oGr& port, const Zone& rect) {
  ObjHandle fault = AlertObjCopy();
  if (!fault) return;
  LayoutPass pass(port, nullptr);
  // The copy is sized and moved; the fault expression's own copy stays as it was.
  OwnedObj copy(DupObj(fault));
  SizeAtLevel(copy.get(), kNormalLevel);
  const Zone& box = Hdr(copy.get()).box;
  // The box's right and bottom serve as width and height, so the copy must be sized before it is
  // centred.
  OffsetObjBox(copy.get(), (rect.left + rect.right - box.right) / 2,
               (rect.top + rect.bottom - box.bottom) / 2);
  DrawAtOrigin(copy.get());
}

void HatchRect(const Zone& rect) {
  LayoutContext& c = Layout();
  oGr* port = c.drawPort;
  if (port == nullptr) return;
  const int32_t left = rect.left + c.doubleLine, top = rect.top + c.doubleLine;
  const int32_t right = rect.right - c.doubleLine, bottom = rect.bottom - c.doubleLine;
  const int32_t h = bottom - top, w = right - left;
  // At least 1, since a zero step would keep the loop below from ending.
  const int32_t u = std::max(c.unit, 1);
  port->startDeluxeLine(c.penWidth, kHatchColour, kSolidPattern, kCopyMode);
  // d is where a stroke meets the top edge, counted from the left. With h = 20 and w = 30, d = 4
  // runs from (left, top + 4) to (left + 4, top), and d = 36 from (left + 16, bottom) to (right,
  // top + 6).
  for (int32_t d = u / 2; d < h + w; d += u) {
    int32_t x0 = left + d - h, y0 = bottom;
    int32_t x1 = left + d, y1 = top;
    if (d < h) {
      x0 = left;
      y0 = top + d;
    }
    if (d > w) {
      x1 = right;
      y1 = top + d - w;
    }
    port->moveTo(x0, y0);
    port->lineTo(x1, y1);
  }
  port->endLine();
}

}  // namespace zv
