/*
 * Measures and paints a row enclosed by a left and a right delimiter, each chosen by a four-bit
 * code. sizeSelf works out the box from the child's measures and leaves room on both sides;
 * drawAfterChildren computes the gaps and delimiter widths again from the zone being drawn and has
 * DrawFenceDelimiter paint each side. Nothing is stored between the two steps, so both must use
 * the same gap formula, DelimiterWidth and the child's em size. The painters take stroke widths
 * from the em size, and rightSide swaps the edge that faces the content.
 */
#include "richtext/fence_boxes.h"

#include <algorithm>

#include "richtext/box_measures.h"
#include "richtext/layout.h"

namespace zv {

using boxes::PlaceChild;
using boxes::Rounded;
using boxes::Stroke;

namespace {

// The quarters of the port's horn stroke: the corner the curve bends around.
constexpr int kHornUpperRight = 1;  // from bottom right up to top left
constexpr int kHornLowerRight = 2;
constexpr int kHornLowerLeft = 3;
constexpr int kHornUpperLeft = 4;  // from bottom left up to top right

// A stroke width, never thinner than one device unit in sixteenths at high resolution.
int32_t AtLeastPortUnit(const oGr& port, int32_t width) {
  constexpr int32_t kHighScale = 32;  // two device units per point
  // The floor is 1 at a textScale of 32 and 2 at 64. Below 32 the width passes through unchanged,
  // even when it is 0.
  return port.textScale >= kHighScale ? std::max(width, port.textScale / 32) : width;
}

// The zone with its inner edge (toward the content) and bottom pulled in by t.
Zone PulledIn(const Zone& z, int32_t t, bool rightSide) {
  Zone r = z;
  if (rightSide) {
    r.left += t;
  } else {
    r.right -= t;
  }
  r.bottom -= t;
  return r;
}

void DrawParenthesis(oGr& port, const Zone& z, int32_t e, bool rightSide) {
  const int32_t t = Rounded(4 * e, 64);
  // Both horns use this one middle, so they meet without a gap when the height is odd.
  const int32_t middle = (z.top + z.bottom) / 2;
  port.paintHorn(Zone{z.left, z.top, z.right, middle, 0, 0}, t,
                 rightSide ? kHornUpperRight : kHornUpperLeft, 0);
  port.paintHorn(Zone{z.left, middle, z.right, z.bottom, 0, 0}, t,
                 rightSide ? kHornLowerRight : kHornLowerLeft, 0);
}

// Four horns stacked: the top and bottom ones hold the brace's column, the middle two meet at its
// tip, which points away from the content.
void DrawBrace(oGr& port, const Zone& z, int32_t e, bool rightSide) {
  const int32_t t = Rounded(4 * e, 64);
  // k is how far the column and the tip lie apart. A zone 40 wide with an em of 192 has t = 12 and
  // k = 14: each horn is 26 wide, and the two pairs overlap by exactly one stroke. The lower limit
  // of 0 keeps horns at stroke width in a zone narrower than the stroke.
  const int32_t k = std::max(0, (z.right - z.left - t) / 2);
  // Adding 2 rounds the quarter to the nearest unit: a height of 100 gives 25, and 103 gives 26.
  const int32_t q = (z.bottom - z.top + 2) / 4;
  const int32_t column = rightSide ? z.left : z.left + k;
  const int32_t tip = rightSide ? z.left + k : z.left;
  auto horn = [&](int32_t left, int32_t top, int quarter) {
    port.paintHorn(Zone{left, top, left + k + t, top + q, 0, 0}, t, quarter, 0);
  };
  horn(column, z.top, rightSide ? kHornUpperRight : kHornUpperLeft);
  horn(tip, z.top + q, rightSide ? kHornLowerLeft : kHornLowerRight);
  horn(tip, z.top + 2 * q, rightSide ? kHornUpperLeft : kHornUpperRight);
  horn(column, z.top + 3 * q, rightSide ? kHornLowerRight : kHornLowerLeft);
}

void DrawAngle(oGr& port, const Zone& z, int32_t e, bool rightSide) {
  const int32_t t = Rounded(12 * e, 256);
  const Zone r = PulledIn(z, t, rightSide);
  // Here outer is the edge beside the content, where the two arms open, and tip points away from
  // it. In DrawBracket the same name means the opposite edge.
  const int32_t outer = rightSide ? r.left : r.right;
  const int32_t tip = rightSide ? r.right : r.left;
  port.startLine(t);
  port.moveTo(outer, r.top);
  port.lineTo(tip, (r.top + r.bottom) / 2);
  port.lineTo(outer, r.bottom);
  port.endLine();
}

void DrawBar(oGr& port, const Zone& z, int32_t e, bool rightSide) {
  const int32_t t = AtLeastPortUnit(port, Rounded(12 * e, 256));
  const Zone r = PulledIn(z, t, rightSide);
  // The line stands on the edge away from the content, which PulledIn does not move, so the pull
  // only shortens the bar at the bottom.
  const int32_t x = rightSide ? r.right : r.left;
  Stroke(port, t, x, r.top, x, r.bottom);
}

// Floor (bottom serif), ceiling (top serif) and square brackets (both).
void DrawBracket(oGr& port, const Zone& z, int32_t e, int32_t code, bool rightSide) {
  const int32_t stem = AtLeastPortUnit(port, Rounded(4 * e, 64));
  const int32_t serif = AtLeastPortUnit(port, Rounded(2 * e, 64));
  const Zone r = PulledIn(z, serif, rightSide);
  const int32_t outer = rightSide ? r.right : r.left;
  const int32_t inner = rightSide ? r.left : r.right;
  // The code's low bits choose the serifs: floor is 5 (101), with the bottom one; ceiling is 6
  // (110), with the top one; square is 7 (111), with both. Changing these codes would change the
  // shapes.
  if ((code & 2) != 0) Stroke(port, serif, inner, r.top, outer, r.top);
  if ((code & 1) != 0) Stroke(port, serif, outer, r.bottom, inner, r.bottom);
  // The stem is placed from the full zone, not the pulled-in one, and allows for its own thickness
  // at the right edge and at the bottom.
  const int32_t x = rightSide ? z.right - stem : z.left;
  Stroke(port, stem, x, z.top, x, z.bottom - stem);
}

}  // namespace

// Parentheses, braces and angles widen with the height; bars and brackets depend on the em alone.
// At height 320 and em 192 a parenthesis takes 24 + 20 + 2 = 46, an angle 512 / 8 = 64 and a
// square bracket 24 + 12 + 2 = 38. The default also serves the double bar.
int32_t DelimiterWidth(int32_t height, int32_t em, int32_t code) {
  switch (code) {
    case kNoDelimiter:
      return 0;
    case kParenthesisDelimiter:
      return em / 8 + height / 16 + 2;
    case kBraceDelimiter:
      return em / 4 + height / 16 + 3;
    case kAngleDelimiter:
      return std::max(1, (height + em) / 8);
    case kBarDelimiter:
      return std::max(1, em / 4);
    default:
      return em / 8 + em / 16 + 2;
  }
}

void DrawFenceDelimiter(oGr& port, const Zone& zone, int32_t em, int32_t code, bool rightSide) {
  switch (code) {
    case kParenthesisDelimiter:
      DrawParenthesis(port, zone, em, rightSide);
      return;
    case kBraceDelimiter:
      DrawBrace(port, zone, em, rightSide);
      return;
    case kAngleDelimiter:
      DrawAngle(port, zone, em, rightSide);
      return;
    case kBarDelimiter:
    case kDoubleBarDelimiter:
      DrawBar(port, zone, em, rightSide);
      return;
    case kFloorDelimiter:
    case kCeilingDelimiter:
    case kSquareDelimiter:
      DrawBracket(port, zone, em, code, rightSide);
      return;
    // No delimiter and codes without a painter draw nothing.
    default:
      return;
  }
}

eExpr* eFence::cloneNode() const { return boxes::CloneBoxFields(*this); }

uint16_t eFence::kindCode() const { return boxes::BoxKindCode(1, subkind, 1); }

void eFence::sizeSelf() {
  eExpr& content = *child(0);
  const int32_t e = content.emSize;
  const int32_t g = Rounded(4 * e, 64);
  // The box reaches at least half an em above and below the axis, so small content still gets full
  // delimiters. With em 192, content 150 high and its axis at 60, the axis becomes 96, the height
  // 96 + 96 = 192, and the content moves down by 36 to keep the axes in line.
  const int32_t axis = std::max(e / 2, content.zone.axis);
  const int32_t height = axis + std::max(e / 2, content.height() - content.zone.axis);
  // The two gaps lie on either side of the delimiter: one outside it, one between it and the
  // content.
  const int32_t left = DelimiterWidth(height, e, leftCode()) + 2 * g;
  const int32_t width = content.width() + left + DelimiterWidth(height, e, rightCode()) + 2 * g;
  PlaceChild(content, left, axis - content.zone.axis);
  boxes::FinishBox(*this, width, height, axis, axis - content.zone.axis + content.zone.baseline, e);
}

void eFence::drawAfterChildren() {
  const richtext::LayoutContext& context = richtext::Layout();
  const Zone& z = context.current;
  const int32_t e = child(0)->emSize;
  const int32_t g = Rounded(4 * e, 64);
  // The height must be the one sizeSelf arrived at, or the widths below no longer fit the room
  // left beside the content.
  const int32_t h = z.bottom - z.top;
  const int32_t leftWidth = DelimiterWidth(h, e, leftCode());
  const int32_t rightWidth = DelimiterWidth(h, e, rightCode());
  oGr& port = *context.draw;
  DrawFenceDelimiter(port, Zone{z.left + g, z.top, z.left + g + leftWidth, z.bottom, 0, 0}, e,
                     leftCode(), false);
  DrawFenceDelimiter(port, Zone{z.right - g - rightWidth, z.top, z.right - g, z.bottom, 0, 0}, e,
                     rightCode(), true);
}

eFence* NewFence(eExpr* child, int32_t subkind) {
  // The owner holds the child while the box is allocated, and gives it up only when the box takes
  // it.
  NodeOwner content(child);
  auto* box = new eFence;
  box->subkind = subkind;
  box->setChild(0, content.release());
  return box;
}

}  // namespace zv
