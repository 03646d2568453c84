// Operator layouts around one or two children on a line: grouping, function application,
// conditional, absolute value, factorial and adjoint.
#include <algorithm>

#include "ports/port.h"
#include "view/layout/handlers.h"
#include "view/layout/layout.h"
#include "view/layout/math_style.h"
#include "view/layout/op_support.h"
#include "view/layout/parens.h"

namespace zv {
namespace {

// Fixed pixel margins of the conditional's brace and the absolute value's bars.
constexpr int32_t kBraceRoom = 9;
constexpr int32_t kBarMargin = 5;

}  // namespace

void SizeGrouping(ObjHandle obj) {
  const ChildBox b = SizeChild(obj, 0, Layout().sizeLevel);
  SetBoxResult(b.w, b.h, b.a);
}

void DrawGrouping(ObjHandle obj) { DrawChildren(obj); }

// Sets the two children side by side with their axes on one line. If f has axis 6 and x has axis
// 10, f is lowered by 4 and x stays at the top; the height is 10 plus the greater depth below the
// axis.
void SizeFunctionRef(ObjHandle obj) {
  const int level = Layout().sizeLevel;
  const ChildBox f = SizeChild(obj, 0, level);
  const ChildBox x = SizeChild(obj, 1, level);
  const int32_t a = std::max(f.a, x.a);
  PlaceChild(obj, 0, 0, a - f.a);
  PlaceChild(obj, 1, f.w, a - x.a);
  SetBoxResult(f.w + x.w, a + std::max(f.d(), x.d()), a);
}

void DrawFunctionRef(ObjHandle obj) { DrawChildren(obj); }

void SizeConditional(ObjHandle obj) {
  const LayoutContext& c = Layout();
  const ChildBox b = SizeChild(obj, 0, c.sizeLevel);
  // The child moves down by one line width, so the result's axis grows by the same amount and its
  // height by two.
  PlaceChild(obj, 0, kBraceRoom, c.lineWidth);
  SetBoxResult(b.w + kBraceRoom, b.h + 2 * c.lineWidth, b.a + c.lineWidth);
}

void DrawConditional(ObjHandle obj) {
  DrawChildren(obj);
  // The layout context is shared with the children, so obj's own metrics are loaded after they are
  // drawn and before drawBox is read.
  LoadOwnMetrics(obj);
  const LayoutContext& c = Layout();
  const Zone& box = c.drawBox;
  const int32_t L = c.lineWidth, qu = c.quarterUnit;
  const int32_t mid = (box.top + box.bottom) / 2;
  oGr& port = *c.drawPort;
  port.startLine(L);
  port.moveTo(box.left + c.halfUnit, box.top);
  port.line(-2 * L, 0);
  port.line(-2 * L, 2 * L);
  // From here the brace runs to its point, which touches the box's left edge at mid, and returns
  // to the same x. The two halves are 2 * L above and below mid.
  port.lineTo(box.left + qu, mid - 2 * L);
  port.line(-qu, 2 * L);
  port.line(qu, 2 * L);
  port.lineTo(box.left + qu, box.bottom - 3);
  port.line(2 * L, 2 * L);
  port.line(2 * L, 0);
  port.endLine();
}

void SizeAbsValue(ObjHandle obj) {
  const LayoutContext& c = Layout();
  const ChildBox b = SizeChild(obj, 0, c.sizeLevel);
  PlaceChild(obj, 0, kBarMargin, c.lineWidth);
  SetBoxResult(b.w + 2 * kBarMargin, b.h + 2 * c.lineWidth, b.a + c.lineWidth);
}

void DrawAbsValue(ObjHandle obj) {
  DrawChildren(obj);
  LoadOwnMetrics(obj);
  const LayoutContext& c = Layout();
  const Zone& box = c.drawBox;
  const int32_t a = c.thinRule[c.sizeLevel];
  oGr& port = *c.drawPort;
  port.startLine(a);
  port.moveTo(box.left + 1, box.top);
  port.lineTo(box.left + 1, box.bottom - a);
  // The extra a allows for the thickness of the stroke: if it extends right from its point, one
  // pixel stays free outside each bar.
  port.moveTo(box.right - 1 - a, box.top);
  port.lineTo(box.right - 1 - a, box.bottom - a);
  port.endLine();
}

void SizeFactorial(ObjHandle obj) {
  const int level = Layout().sizeLevel;
  const ChildBox b = SizeChild(obj, 0, level);
  SetBoxResult(b.w + MeasureRun(level, kTextFontSet, "!", 1), b.h, b.a);
}

void DrawFactorial(ObjHandle obj) {
  DrawChildren(obj);
  LoadOwnMetrics(obj);
  const LayoutContext& c = Layout();
  Zone at = c.drawBox;
  const Zone child = AbsChildBox(obj, 0);
  // The mark starts beyond the child's parentheses, whose width is added to the right edge of the
  // child's box. Since at is a copy, the shared drawBox keeps its left edge.
  at.left = child.right + ParenWidth(obj, ChildOrNull(obj, 0));
  DrawRun(c.sizeLevel, kTextFontSet, "!", at);
}

void SizeAdjoint(ObjHandle obj) {
  const LayoutContext& c = Layout();
  const ChildBox b = SizeChild(obj, 0, c.sizeLevel);
  SetBoxResult(b.w + c.halfLevel[c.sizeLevel], b.h, b.a);
}

void DrawAdjoint(ObjHandle obj) {
  DrawChildren(obj);
  LoadOwnMetrics(obj);
  const LayoutContext& c = Layout();
  const Zone& box = c.drawBox;
  const int32_t hl = c.halfLevel[c.sizeLevel];
  // Rounding e up keeps the crossbar at least as long as the stem: for hl 7, e is 4, so the bar is
  // 8 wide and crosses the stem 4 below the top.
  const int32_t q = c.axisHeight[c.sizeLevel], e = (hl + 1) / 2;
  oGr& port = *c.drawPort;
  port.startLine(c.penWidth);
  port.moveTo(box.right - q - e, box.top + e);
  port.line(2 * e, 0);
  port.moveTo(box.right - q, box.top);
  port.line(0, hl);
  port.endLine();
}

}  // namespace zv
