// Placing, measuring and locating boxes.
#include <algorithm>

#include "ports/port.h"
#include "view/layout/layout.h"

namespace zv {

void OffsetObjBox(ObjHandle obj, int32_t dx, int32_t dy) {
  Zone& box = Hdr(obj).box;
  box.left += dx;
  box.right += dx;
  box.top += dy;
  box.bottom += dy;
}

// Leaves the result in the shared drawBox, so a caller that still needs the old one must save it.
// Boxes are stored relative to their parents, hence the sum up to the root; axis and baseline stay
// relative to the box's top.
void GetAbsBox(ObjHandle obj) {
  LayoutContext& c = Layout();
  int32_t left = 0, top = 0;
  for (ObjHandle o = obj; o; o = ParentOf(o)) {
    const ObjHeader& h = Hdr(o);
    if (!(h.flags & kObjSizeValid)) {
      // One unsized ancestor makes the sum meaningless, so the result is an inside-out box.
      c.drawBox = Zone{1, 1, -1, -1, 0, 0};
      return;
    }
    left += h.box.left;
    top += h.box.top;
  }
  const Zone& own = Hdr(obj).box;
  c.drawBox = Zone{left, top, left + own.right - own.left, top + own.bottom - own.top, own.axis, own.baseline};
}

void LoadChildMetrics(ObjHandle obj, int count) {
  LayoutContext& c = Layout();
  count = std::clamp(count, 1, 4);
  for (int i = 0; i < count; ++i) {
    BoxMetrics& m = c.childMetrics[i];
    // Cleared first, so a missing child reads as zeros and not as the previous object's metrics.
    m = BoxMetrics{};
    if (i >= ChildCount(obj)) continue;
    ObjHandle child = ChildAt(obj, i);
    if (!child) continue;
    const Zone& box = Hdr(child).box;
    m = BoxMetrics{box.right - box.left, box.bottom - box.top, box.axis};
  }
}

// Width, height and axis come from drawBox, not from obj, so drawBox must already be obj's.
void LoadOwnMetrics(ObjHandle obj) {
  LayoutContext& c = Layout();
  SetBoxResult(c.drawBox.right - c.drawBox.left, c.drawBox.bottom - c.drawBox.top, c.drawBox.axis);
  c.sizeLevel = Hdr(obj).sizeLevel & 3;
}

void DrawElision(int32_t y, int32_t x, int32_t width) {
  oGr& port = *Layout().drawPort;
  port.startLine(Layout().doubleLine);
  for (int32_t d = 0; d < width; d += 5) port.dotAt(x + d, y);
  port.endLine();
}

}  // namespace zv
