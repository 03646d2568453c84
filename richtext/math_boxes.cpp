/*
 * Sizes and draws fractions and radicals, with line thickness and spacing scaled from the em size
 * of child 0. Each sizeSelf needs its children already sized, places them inside the box and sets
 * the axis and baseline. The matching drawAfterChildren works out the same thickness again and
 * finds its lines from the placed children and the current absolute zone, so a change to the
 * measures in one has to be made in the other.
 */
#include "richtext/math_boxes.h"

#include <algorithm>

#include "richtext/box_measures.h"
#include "richtext/layout.h"

namespace zv {

using richtext::Layout;
using richtext::LayoutContext;

using boxes::Depth;
using boxes::PlaceChild;
using boxes::Rounded;
using boxes::Stroke;

namespace {

void Finish(eExpr& box, int32_t width, int32_t height, int32_t axis, int32_t baseline) {
  boxes::FinishBox(box, width, height, axis, baseline, box.child(0)->emSize);
}

}  // namespace

eExpr* eFraction::cloneNode() const { return boxes::CloneBoxFields(*this); }

uint16_t eFraction::kindCode() const { return boxes::BoxKindCode(0, subkind, 2); }

void eFraction::sizeSelf() {
  eExpr& top = *child(0);
  eExpr& bottom = *child(1);
  const int32_t e = top.emSize;
  const int32_t t = Rounded(4 * e, 128);
  if (subkind == kStackedFraction || subkind == kSmallStackedFraction) {
    const int32_t g = Rounded(8 * e, 64);
    // With parts 20 by 10 and 40 by 12, e = 16, t = 1 and g = 2, the box is 44 by 27. The
    // numerator starts at (12, 0), the denominator at (2, 15), and the axis is 12, on the bar
    // between them.
    const int32_t height = top.height() + bottom.height() + t + 2 * g;
    const int32_t width = std::max(top.width(), bottom.width()) + e / 8 + 2 * t;
    PlaceChild(top, (width - top.width()) / 2, 0);
    PlaceChild(bottom, (width - bottom.width()) / 2, height - bottom.height());
    Finish(*this, width, height, top.height() + g + t / 2,
           height - bottom.height() + bottom.zone.baseline);
    return;
  }
  const int32_t m =
      (std::min(top.zone.axis, bottom.zone.axis) + std::min(Depth(top), Depth(bottom))) / 2;
  // The parts overlap vertically by m less 3t: two parts 12 high with t = 1 and m = 5 give a
  // height of 22, so the denominator starts at 10. The width grows by 8m/20 to leave room for the
  // solidus.
  const int32_t height = top.height() + bottom.height() + 3 * t - m;
  const int32_t width = top.width() + bottom.width() + 3 * t + 8 * m / 20;
  PlaceChild(top, 0, 0);
  PlaceChild(bottom, width - bottom.width(), height - bottom.height());
  Finish(*this, width, height, (top.zone.axis + height - bottom.height() + bottom.zone.axis) / 2,
         height - bottom.height() + bottom.zone.baseline);
}

// The bar of a stacked fraction, or the solidus of slope 8/20 between the parts.
void eFraction::drawAfterChildren() {
  const LayoutContext& context = Layout();
  const Zone& z = context.current;
  oGr& port = *context.draw;
  const int32_t t = Rounded(4 * child(0)->emSize, 128);
  if (subkind == kStackedFraction || subkind == kSmallStackedFraction) {
    // Taking off t / 2 undoes the amount sizeSelf added to the axis, so the bar starts exactly g
    // below the numerator.
    const int32_t y = z.top + zone.axis - t / 2;
    port.paintZone(Zone{z.left + t, y, z.left + t + width() - 3 * t, y + t, 0, 0}, port.foreground);
    return;
  }
  const eExpr& bottom = *child(1);
  // x lies 2t left of the denominator, level with its top. The line goes 8 across for 20 up from
  // there, and back by the same slope below; the minimum keeps its upper end t inside the right
  // edge.
  const int32_t x = z.right - bottom.width() - 2 * t;
  const int32_t x0 = x - 8 * bottom.height() / 20;
  const int32_t x1 = std::min(z.right - t, x + 8 * (height() - bottom.height()) / 20);
  Stroke(port, t, x0, z.top + zone.baseline - t, x1, z.top);
}

eExpr* eRadical::cloneNode() const { return boxes::CloneBoxFields(*this); }

void eRadical::sizeSelf() {
  eExpr& radicand = *child(0);
  eExpr& degree = *child(1);
  const int32_t e = radicand.emSize;
  const int32_t t = std::max(1, (4 * e + 64) / 128);
  // c is half the box height, large enough for the degree to fit in the upper half. A radicand 21
  // high and a degree 10 high with t = 1 give max(13, 12) = 13, so h is 26 and the radicand, set
  // at the bottom, starts at 5.
  const int32_t c = std::max((radicand.height() + 1) / 2 + 2 * t, degree.height() + 2 * t);
  const int32_t h = 2 * c;
  const int32_t d = std::max(degree.width(), h / 4 + 2 * t);
  const int32_t k = h / 8;
  const int32_t width = d + h / 4 + radicand.width() + 3 * k;
  PlaceChild(radicand, width - radicand.width() - k, h - radicand.height());
  PlaceChild(degree, k + (d - degree.width()) / 2, (c - degree.height()) / 2);
  Finish(*this, width, h, h - radicand.height() + radicand.zone.axis,
         h - radicand.height() + radicand.zone.baseline);
}

// The vinculum over the radicand and the root sign before it.
void eRadical::drawAfterChildren() {
  const LayoutContext& context = Layout();
  const Zone& z = context.current;
  oGr& port = *context.draw;
  // The minimum of 1 keeps the sign visible at small sizes: an em of 12 would otherwise give 0.
  const int32_t t = std::max(1, (4 * child(0)->emSize + 64) / 128);
  const int32_t xr = z.left + child(0)->zone.left;
  const int32_t h = z.bottom - z.top;
  Stroke(port, t, z.right - t, z.top, xr, z.top);
  ZonePoint p[9];
  const int32_t x1 = xr - h / 3;
  const int32_t x2 = x1 - h / 6;
  p[0] = {xr - std::max(1, 3 * t / 4), z.top};
  p[1] = {x1 + 3 * t / 4, z.bottom - 18 * t / 4};
  p[2] = {x2 + 3 * t / 4, z.top + h / 2};
  const int32_t dx = p[1].x - p[2].x;
  const int32_t X = std::min(x2 - dx / 2, 2 * x2 - 3 * dx / 8 - p[2].x);
  const int32_t run = p[1].x - p[0].x;
  // The hook's end runs parallel to the long stroke, using its whole-number slope; a zero run
  // would divide by zero. With h = 24 and t = 1 the run is -7 and the drop 20, so the slope is -2
  // and p[3] lies 2 left of p[2] and 4 below it.
  const int32_t slope = run != 0 ? (p[1].y - p[0].y) / run : 0;
  p[3] = {X, slope * (X - p[2].x) + p[2].y};
  p[4] = {X + 1, p[3].y + 1};
  p[5] = {x2, z.top + h / 2 + 18 * t / 4};
  p[6] = {x1, z.bottom};
  p[7] = {xr, z.top + t};
  p[8] = {xr, z.top};
  port.paintPolygon(9, p, &port.foreground, kCopyMode, 0);
}

// Both parts must be real nodes, since sizing reads them without a null check; the same holds for
// a radical's index.
eFraction* NewFraction(eExpr* numerator, eExpr* denominator, int32_t subkind) {
  NodeOwner top(numerator);
  NodeOwner bottom(denominator);
  auto* box = new eFraction;
  box->subkind = subkind;
  box->setChild(0, top.release());
  box->setChild(1, bottom.release());
  return box;
}

eRadical* NewRadical(eExpr* radicand, eExpr* index) {
  NodeOwner body(radicand);
  NodeOwner degree(index);
  auto* box = new eRadical;
  box->setChild(0, body.release());
  box->setChild(1, degree.release());
  return box;
}

int32_t eRadical::slotBeside(int32_t i, int direction) const {
  static constexpr int32_t kIndexThenRadicand[] = {1, 0};
  return SlotBesideInOrder(kIndexThenRadicand, 2, i, direction);
}

}  // namespace zv
