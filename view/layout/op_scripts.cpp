// Operator layouts stacked or raised: quotients, powers, subscripts and derivatives.
#include <algorithm>

#include "core/brackets.h"
#include "ports/port.h"
#include "view/layout/handlers.h"
#include "view/layout/layout.h"
#include "view/layout/math_style.h"
#include "view/layout/op_support.h"
#include "view/layout/parens.h"

namespace zv {
namespace {

// A null handle is no number, so a fraction with a missing operand stays at the current level.
bool IsNumberType(ObjHandle obj) {
  if (!obj) return false;
  const ObjType t = TypeOf(obj);
  return t == 'i' || t == 'n' || t == 'r';
}

// A horizontal rule of thickness a across the box at its axis.
void DrawBar(const Zone& box, int32_t axis, int32_t a) {
  oGr& port = *Layout().drawPort;
  port.startLine(a);
  port.moveTo(box.left + a, box.top + axis);
  port.lineTo(box.right - 2 * a, box.top + axis);
  port.endLine();
}

bool IsFractionKind(int32_t kind) { return kind == kDerivDOverDx || kind == kDerivPOverPx; }

const char* DerivativeSign(int32_t kind) {
  return kind == kDerivD || kind == kDerivDOverDx ? "d" : "\xA4";
}

// The box of the partial sign at the current level: width + the rule, height and axis.
struct SignBox {
  int32_t w, h, a;
};
SignBox DerivativeSignBox() {
  const LayoutContext& c = Layout();
  Zone box;
  SizeTextBox(c.sizeLevel, kTextFontSet, "\xA4", box);
  return {box.right - box.left + c.thinRule[c.sizeLevel], box.bottom - box.top, box.axis};
}

// Draws a derivative sign ending at `right`, with its box top at `top` and its axis `axis` below.
void DrawSignBefore(const char* sign, int32_t right, int32_t top, int32_t axis) {
  const LayoutContext& c = Layout();
  Zone at{0, top, 0, 0, axis, 0};
  at.left = right - MeasureRun(c.sizeLevel, kTextFontSet, sign, 1);
  DrawRun(c.sizeLevel, kTextFontSet, sign, at);
}

}  // namespace

// Two number operands drop to the script-script level; the rule a is still that of the fraction's
// own level. With a = 1, a 20 by 10 numerator and a 30 by 12 denominator, the box is 32 wide, the
// operands sit at x = 6 and x = 1, the denominator starts at y = 13, the height is 25 and the
// axis, where DrawFraction puts the bar, is 11.
void SizeFraction(ObjHandle obj) {
  const LayoutContext& c = Layout();
  const bool numbers = IsNumberType(ChildOrNull(obj, 0)) && IsNumberType(ChildOrNull(obj, 1));
  const int level = numbers ? kScriptScriptLevel : c.sizeLevel;
  const int32_t a = c.thinRule[c.sizeLevel];
  const ChildBox n = SizeChild(obj, 0, level);
  const ChildBox d = SizeChild(obj, 1, level);
  const int32_t w = std::max(n.w, d.w) + 2 * a;
  PlaceChild(obj, 0, (w - n.w) / 2, 0);
  PlaceChild(obj, 1, (w - d.w) / 2, n.h + 3 * a);
  SetBoxResult(w, n.h + d.h + 3 * a, n.h + a);
}

void DrawFraction(ObjHandle obj) {
  DrawChildren(obj);
  // Comes after the children because the metrics and size level are shared context. The numbers
  // are taken from drawBox, which must be this fraction's box at this point.
  LoadOwnMetrics(obj);
  const LayoutContext& c = Layout();
  DrawBar(c.drawBox, c.boxAxis, c.thinRule[c.sizeLevel]);
}

void SizePower(ObjHandle obj) {
  const int level = Layout().sizeLevel;
  const ChildBox b = SizeChild(obj, 0, level);
  const ChildBox e = SizeChild(obj, 1, ScriptLevelFor(ChildOrNull(obj, 1), level));
  // The axis is low enough for the whole exponent to fit above it, and the base is moved down so
  // that its own axis lies there. A base 20 high with axis 10 and an exponent 12 high with axis 6
  // give max(3 + 10, 12) = 13, so the base starts at y = 3 and the height is 23.
  const int32_t a = std::max(e.a / 2 + b.a, e.h);
  PlaceChild(obj, 0, 0, a - b.a);
  PlaceChild(obj, 1, b.w, 0);
  SetBoxResult(b.w + e.w, a + b.d(), a);
}

void DrawPower(ObjHandle obj) { DrawChildren(obj); }

void SizeSubscript(ObjHandle obj) {
  const int level = Layout().sizeLevel;
  const ChildBox b = SizeChild(obj, 0, level);
  const ChildBox s = SizeChild(obj, 1, ScriptLevelFor(ChildOrNull(obj, 1), level));
  // The first term puts the subscript's axis at the base's bottom, the second keeps its top from
  // rising above the base's axis. Base 20 high with axis 10 and subscript 12 high with axis 6:
  // max(26, 22) = 26, so the subscript starts at y = 14.
  const int32_t h = std::max(s.h + b.h - s.a, b.a + s.h);
  PlaceChild(obj, 0, 0, 0);
  PlaceChild(obj, 1, b.w, h - s.h);
  SetBoxResult(b.w + s.w, h, b.a);
}

void DrawSubscript(ObjHandle obj) { DrawChildren(obj); }

void SizeDerivative(ObjHandle obj) {
  const LayoutContext& c = Layout();
  const int level = c.sizeLevel;
  const int32_t a = c.thinRule[level], L = c.lineWidth;
  const SignBox sign = DerivativeSignBox();
  if (IsFractionKind(WordAfterChildren(obj))) {
    const ChildBox lower = SizeChild(obj, 0, level);
    const ChildBox upper = SizeChild(obj, 1, level);
    const int32_t w = std::max(upper.w, lower.w) + sign.w;
    // Child 1 is the upper operand and child 0 the lower. The sign and its operand are centred as
    // one group: with a sign 8 wide and operands 20 and 10 wide, w is 28, the upper starts at 8
    // and the lower at 13, so the lower group runs from 5 to 23.
    PlaceChild(obj, 1, (sign.w + w - upper.w) / 2, 0);
    PlaceChild(obj, 0, (sign.w + w - lower.w) / 2, 3 * a + upper.h);
    SetBoxResult(w, lower.h + upper.h + 3 * a, upper.h + a);
    return;
  }
  const ChildBox v = SizeChild(obj, 0, level);
  // Otherwise the sign stands alone above the bar, and a second sign stands before the operand
  // below it.
  const int32_t axis = sign.h + a;
  const int32_t g = std::max(sign.a, v.a);
  // Below the bar, g is the larger of the two axes and the last term the larger of the two depths,
  // the sign's being counted as its depth plus a less L.
  const int32_t h = axis + 2 * a + g + std::max(axis - L - sign.a, v.d());
  PlaceChild(obj, 0, sign.w, axis + 2 * a + g - v.a);
  SetBoxResult(v.w + sign.w + a, h, axis);
}

void DrawDerivative(ObjHandle obj) {
  DrawChildren(obj);
  LoadOwnMetrics(obj);
  const LayoutContext& c = Layout();
  const Zone box = c.drawBox;
  const int32_t a = c.thinRule[c.sizeLevel];
  DrawBar(box, c.boxAxis, a);
  const int32_t kind = WordAfterChildren(obj);
  const char* sign = DerivativeSign(kind);
  const Zone lower = AbsChildBox(obj, 0);
  if (IsFractionKind(kind)) {
    // A bracketed child's stored box excludes its brackets, so the sign has to end a further
    // bracket width to the left or it would run into the opening one.
    DrawSignBefore(sign, lower.left - ParenWidth(obj, ChildOrNull(obj, 0)), lower.top, lower.axis);
    const Zone upper = AbsChildBox(obj, 1);
    DrawSignBefore(sign, upper.left - ParenWidth(obj, ChildOrNull(obj, 1)), upper.top, upper.axis);
    return;
  }
  const SignBox signBox = DerivativeSignBox();
  Zone at{box.left + a, lower.top, 0, 0, signBox.a, 0};
  DrawRun(c.sizeLevel, kTextFontSet, sign, at);
  const int32_t hl = c.halfLevel[c.sizeLevel], ah = c.axisHeight[c.sizeLevel];
  // The upper sign starts halfway between the box's left edge and the operand: 4 in for an operand
  // that starts 8 in.
  at = Zone{box.left + (lower.left - box.left) / 2, box.top, 0, 0, hl + ah, 0};
  DrawRun(c.sizeLevel, kTextFontSet, sign, at);
}

}  // namespace zv
