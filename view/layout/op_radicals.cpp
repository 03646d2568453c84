// Square roots and n-th roots.
#include <algorithm>

#include "ports/port.h"
#include "view/layout/handlers.h"
#include "view/layout/layout.h"
#include "view/layout/op_support.h"

namespace zv {
namespace {

// A small radicand (at most this high) gets extra width for the index.
constexpr int32_t kSmallRadicand = 10;
constexpr int32_t kSmallRadicandExtra = 10;

}  // namespace

void SizeSquareRoot(ObjHandle obj) {
  const LayoutContext& c = Layout();
  const int32_t a = c.thinRule[c.sizeLevel];
  const ChildBox r = SizeChild(obj, 0, c.sizeLevel);
  // The left room matches the hook in DrawSquareRoot, which is about half the box height wide. For
  // a radicand 20 high, with a and the line width 1, it starts at 12, while the rule above it
  // begins at 10.
  PlaceChild(obj, 0, r.h / 2 + 2 * c.lineWidth, 2 * a);
  SetBoxResult(r.h / 2 + r.w + c.quarterUnit, r.h + 2 * a, r.a + 2 * a);
}

void DrawSquareRoot(ObjHandle obj) {
  DrawChildren(obj);
  LoadOwnMetrics(obj);
  const LayoutContext& c = Layout();
  const Zone& box = c.drawBox;
  const int32_t a = c.thinRule[c.sizeLevel], L = c.lineWidth;
  const int32_t h = c.boxHeight / 4;
  oGr& port = *c.drawPort;
  port.startLine(a);
  port.moveTo(box.right - a - L, box.top);
  port.lineTo(box.left + 2 * h, box.top);
  port.lineTo(box.left + h, box.bottom - a);
  // The halves of h cancel, so the tick ends exactly on the box's left edge.
  port.lineTo(box.left + h / 2, box.top + c.boxAxis);
  port.line(-(h / 2), h / 2);
  port.endLine();
}

void SizeRoot(ObjHandle obj) {
  const LayoutContext& c = Layout();
  const int level = c.sizeLevel;
  const int32_t L = c.lineWidth;
  const int32_t R = 2 * c.thinRule[level];
  const ChildBox r = SizeChild(obj, 0, level);
  const ChildBox n = SizeChild(obj, 1, ScriptLevelFor(ChildOrNull(obj, 1), level));
  const int32_t d = std::max(r.h / 4, 3);
  const int32_t slopeRoom = r.h / 2 + n.h;  // 0 for an empty radicand and index
  // With r.h 20, n.h 8, n.w 6 and R 2, d is 5 and cc is 100 / 18 = 5. The index then fits over the
  // hook, e is 0 and the second branch below gives a width of r.w + 18.
  const int32_t cc = slopeRoom > 0 ? d * r.h / slopeRoom : 0;
  const int32_t e = std::max(0, n.w - 2 * cc);
  const int32_t g = std::max(0, n.h - r.h / 2);
  const int32_t extra = r.h <= kSmallRadicand ? kSmallRadicandExtra : 0;
  int32_t w, v;
  if (n.w > R + 2 * cc && n.w > 2 * d) {
    w = r.w + n.w + d - cc + 3 * R + 2 * L + extra;
    v = d + d / 2 + cc - n.w + e;
  } else {
    w = r.w + 2 * d + d / 2 + 2 * R + e + 2 * L + extra;
    v = d + d / 2 - n.w / 2 - R + e;
  }
  const int32_t h = n.h <= r.h / 2 + 2 * R ? r.h + 3 * R + g : r.h / 2 + n.h + 4 * R;
  // Placing the index subtracts 3 * R again, so a tall index lands at the top of the box; in the
  // example above it lands at 4.
  const int32_t indexY = n.h >= r.h / 2 + 2 * R ? 3 * R : r.h / 2 - n.h + 4 * R;
  int32_t x0 = d / 2 + 2 * d;
  // Happens when d is at its minimum of 3, where the sum is 7; for d of 4 it is already 10.
  if (x0 < 10) x0 = 8;
  PlaceChild(obj, 0, e + x0 + 2 * 2 * L, 2 * R + g);
  PlaceChild(obj, 1, v + R, indexY - 3 * R);
  // The axis lies half the radicand's height above the bottom, whatever the radicand's own axis.
  SetBoxResult(w, h, h - r.h / 2);
}

void DrawRoot(ObjHandle obj) {
  DrawChildren(obj);
  LoadOwnMetrics(obj);
  const LayoutContext& c = Layout();
  const Zone& box = c.drawBox;
  const Zone radicand = AbsChildBox(obj, 0);
  const int32_t a = c.thinRule[c.sizeLevel], L = c.lineWidth;
  const int32_t rh = radicand.bottom - radicand.top;
  const int32_t d = radicand.right - radicand.left <= kSmallRadicand ? 3 : std::max(rh / 4, 3);
  const int32_t k = std::max((rh / 4) / 2, 2);
  // The sign is drawn leftwards from the placed radicand. With rh 20, a and L 1 and x 16, its
  // corners fall at 12, 7 and 2, and the tick ends at 1.
  const int32_t x = radicand.left;
  const int32_t bottom = radicand.bottom - a;
  oGr& port = *c.drawPort;
  port.startLine(a);
  port.moveTo(box.right - a, box.top + 2 * L + 2 * a);
  port.lineTo(box.right - a, box.top + 2 * a);
  port.lineTo(x - 2 * a - 2 * L, box.top + 2 * a);
  port.lineTo(x - d - 2 * a - 2 * L, bottom);
  port.lineTo(x - 2 * d - 2 * a - 2 * L, bottom - rh / 2);
  port.line(-(k / 2), k / 2);
  port.endLine();
}

}  // namespace zv
