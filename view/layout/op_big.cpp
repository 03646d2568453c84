// Big operators: iterated sums and products, integrals, evaluation at limits and limits.
#include <algorithm>

#include "core/brackets.h"
#include "ports/port.h"
#include "base/app_strings.h"
#include "view/layout/handlers.h"
#include "view/layout/layout.h"
#include "view/layout/math_style.h"
#include "view/layout/op_support.h"

namespace zv {
namespace {

constexpr int kStrLim = 150;
// These are symbol-font characters, the same codes as kSymbolSum, kSymbolProduct and
// kSymbolRightArrow, not bytes of a run: CharClass would turn 0xE5 into symbol 194.
constexpr char kSumGlyph[] = "\xE5";
constexpr char kProductGlyph[] = "\xD5";
constexpr char kArrowGlyph[] = "\xAE";

// The line under a big operator: an index, and with a lower value "=" and the value.
struct LowerLine {
  // Ascent and descent are measured from the axis shared by the index, the "=" and the lower
  // value.
  int32_t width, ascent, descent;
};

LowerLine MeasureLowerLine(const ChildBox& index, const ChildBox& lower, bool hasLower) {
  const LayoutContext& c = Layout();
  LowerLine line{index.w, index.a, index.d()};
  if (hasLower) {
    const int32_t ew = GlyphWidth("=", kTextFontSet, kScriptScriptLevel);
    const int32_t d = c.levelSize[kScriptScriptLevel] / 2;
    // Twice the width of "=" leaves half of one on either side of it. An index 8 wide, a value 6
    // wide and an "=" 5 wide give a line of 24.
    line.width += lower.w + 2 * ew;
    line.ascent = std::max({line.ascent, d, lower.a});
    line.descent = std::max({line.descent, d, lower.d()});
  }
  return line;
}

// Draws the "=" between the index and the lower value.
void DrawLowerEquals(const Zone& box, const Zone& index, const Zone& lower) {
  const LayoutContext& c = Layout();
  // A quarter of the way from the index to the lower value. The gap is two "=" wide, so this
  // centres the sign: with the index ending at 8 and the value starting at 18, x is 10, and an "="
  // 5 wide ends at 15.
  const int32_t x = box.left + (3 * (index.right - box.left) + (lower.left - box.left)) / 4;
  DrawGlyph("=", kTextFontSet, kScriptScriptLevel, x, index.top + index.axis + 2 * c.lineWidth);
}

// Covers both a child index past the end and an empty child slot.
bool Has(ObjHandle obj, int i) { return i < ChildCount(obj) && ChildAt(obj, i); }

}  // namespace

// Stacks the upper value, the sign and the lower line, as wide as the widest of them. The three
// children are set at the smallest level, whatever the level of the sum itself.
void SizeSummation(ObjHandle obj) {
  const LayoutContext& c = Layout();
  const int level = c.sizeLevel;
  const ChildBox index = SizeChild(obj, 0, kScriptScriptLevel);
  const ChildBox lower = SizeChild(obj, 1, kScriptScriptLevel);
  const ChildBox upper = SizeChild(obj, 2, kScriptScriptLevel);
  const int32_t sw = GlyphWidth(kSumGlyph, kSymbolFontSet, level);
  const int32_t d = c.levelSize[kScriptScriptLevel] / 2;
  const int32_t ls = c.levelSize[level], hl = c.halfLevel[level];
  const LowerLine line = MeasureLowerLine(index, lower, Has(obj, 1));
  const int32_t w = std::max({upper.w, sw, line.width});
  const int32_t h = upper.h + ls + d + line.ascent + line.descent;
  const int32_t a = upper.h + hl + d;
  // The axis of the lower line. With upper.h 10, ls 24, hl 12, d 4, ascent 5 and descent 4, a is
  // 26, y is 43 and h is 47, so the line's descent ends exactly at the bottom of the box.
  const int32_t y = a + hl + line.ascent;
  PlaceChild(obj, 0, (w - line.width) / 2, y - index.a);
  PlaceChild(obj, 1, (w + line.width) / 2 - lower.w, y - lower.a);
  PlaceChild(obj, 2, (w - upper.w) / 2, c.axisHeight[level]);
  SetBoxResult(w, h, a);
}

void DrawSummation(ObjHandle obj) {
  DrawChildren(obj);
  LoadOwnMetrics(obj);
  const LayoutContext& c = Layout();
  const Zone box = c.drawBox;
  const int level = c.sizeLevel;
  const int32_t ls = c.levelSize[level];
  // Centred by the level's size rather than by the glyph's measured width, then moved right by the
  // thick rule.
  DrawGlyph(kSumGlyph, kSymbolFontSet, level, (box.left + box.right - ls) / 2 + c.thickRule[level],
            box.top + c.boxAxis + c.axisHeight[level]);
  if (Has(obj, 1)) DrawLowerEquals(box, AbsChildBox(obj, 0), AbsChildBox(obj, 1));
}

// Child 0 is the body here, so index, lower and upper value are children 1 to 3, one later than in
// SizeSummation.
void SizePiProduct(ObjHandle obj) {
  const LayoutContext& c = Layout();
  const int level = c.sizeLevel;
  const ChildBox body = SizeChild(obj, 0, level);
  const ChildBox index = SizeChild(obj, 1, kScriptScriptLevel);
  const ChildBox lower = SizeChild(obj, 2, kScriptScriptLevel);
  const ChildBox upper = SizeChild(obj, 3, kScriptScriptLevel);
  const int32_t pw = GlyphWidth(kProductGlyph, kSymbolFontSet, level);
  const int32_t d = c.levelSize[kScriptScriptLevel] / 2;
  const int32_t ls = c.levelSize[level], hl = c.halfLevel[level], L = c.lineWidth;
  const LowerLine line = MeasureLowerLine(index, lower, Has(obj, 2));
  const int32_t opWidth = std::max({upper.w, pw, line.width});
  const int32_t opHeight = upper.h + ls + d + line.ascent + line.descent;
  // A body reaching higher above the axis than the operator pushes the axis down, and the sign and
  // its lower line move with it.
  const int32_t a = std::max(upper.h + hl + d, body.a);
  const int32_t y = a + hl + line.ascent;
  PlaceChild(obj, 1, (opWidth - line.width) / 2, y - index.a);
  PlaceChild(obj, 2, (opWidth + line.width) / 2 - lower.w, y - lower.a);
  // Counted upwards from the lower line instead of from the top of the box, so the upper value
  // follows the sign when a tall body lowers the axis.
  PlaceChild(obj, 3, (opWidth - upper.w) / 2 + c.thickRule[level], y - lower.a - upper.h - ls - c.axisHeight[level]);
  const int32_t w = opWidth + c.quarterUnit + body.w;
  const int32_t h = std::max(opHeight - a, body.d()) + a + L;
  PlaceChild(obj, 0, w - body.w - 2 * L, a - body.a);
  SetBoxResult(w, h, a);
}

void DrawPiProduct(ObjHandle obj) {
  DrawChildren(obj);
  LoadOwnMetrics(obj);
  const LayoutContext& c = Layout();
  const Zone box = c.drawBox;
  const int level = c.sizeLevel;
  const Zone body = AbsChildBox(obj, 0);
  // Centres the sign in the space left of the body, again taking the level's size as its width.
  DrawGlyph(kProductGlyph, kSymbolFontSet, level, box.left + (body.left - box.left - c.levelSize[level]) / 2,
            box.top + c.boxAxis + c.axisHeight[level]);
  if (Has(obj, 2)) DrawLowerEquals(box, AbsChildBox(obj, 1), AbsChildBox(obj, 2));
}

void SizeIntegral(ObjHandle obj) {
  const LayoutContext& c = Layout();
  const int level = c.sizeLevel;
  const ChildBox body = SizeChild(obj, 0, level);
  const ChildBox lower = SizeChild(obj, 1, ScriptLevel(level));
  const ChildBox upper = SizeChild(obj, 2, ScriptLevel(level));
  const int32_t b = c.levelSize[level], d = b / 8, f = b / 2;
  // The limits lean with the sign: the lower one starts d left of f, the upper one d right of it,
  // and e is the room they need beyond f. With b 24, d is 3 and f is 12; limits 9 and 6 wide give
  // e = max(6, 9) = 9, so the body starts at 21.
  const int32_t e = std::max(lower.w - d, d + upper.w);
  const int32_t w = e + body.w + 2 * f;
  // The sign reaches b above the axis, up to the upper limit's own axis, and likewise b below it.
  // A taller body stretches both the box and the sign.
  const int32_t a = std::max(b + upper.a, body.a);
  const int32_t h = a + std::max(b + lower.d(), body.d());
  PlaceChild(obj, 0, w - body.w - f, a - body.a);
  PlaceChild(obj, 1, f - d, h - lower.h);
  PlaceChild(obj, 2, f + d, 0);
  SetBoxResult(w, h, a);
}

void DrawIntegral(ObjHandle obj) {
  DrawChildren(obj);
  LoadOwnMetrics(obj);
  const LayoutContext& c = Layout();
  const Zone box = c.drawBox;
  const int level = c.sizeLevel;
  const int32_t ls = c.levelSize[level];
  // The sign runs from the axis of the upper limit to the axis of the lower one. Where a limit is
  // absent the inset is 0 and the sign goes to the edge of the box.
  const int32_t top = Has(obj, 2) ? Hdr(ChildOrNull(obj, 2)).box.axis : 0;
  const Zone lower = AbsChildBox(obj, 1);
  const int32_t bottom = Has(obj, 1) ? lower.bottom - lower.top - lower.axis : 0;
  const Zone sign{box.left, box.top + top, box.left + c.halfLevel[level], box.bottom - bottom, 0, 0};
  c.drawPort->integralSign(sign, 0, 1, 0, std::max(2 * c.lineWidth, ls / 8), 0);
}

void SizeEvaluateAt(ObjHandle obj) {
  const LayoutContext& c = Layout();
  const int level = c.sizeLevel;
  const int valueLevel = ScriptLevel(ScriptLevel(level));
  const ChildBox expr = SizeChild(obj, 0, level);
  const ChildBox lower = SizeChild(obj, 1, valueLevel);
  const ChildBox upper = SizeChild(obj, 2, valueLevel);
  const int32_t L = c.lineWidth;
  const int32_t b = std::max(lower.w, upper.w);
  const int32_t w = b + c.unit + expr.w;
  const int32_t a = std::max(upper.h + L, expr.a);
  const int32_t h = a + std::max(lower.h + L, expr.d());
  PlaceChild(obj, 0, w - expr.w - c.quarterUnit, a - expr.a);
  // Both values are set flush right against b, next to the bracket.
  PlaceChild(obj, 1, b - lower.w, h - lower.h);
  PlaceChild(obj, 2, b - upper.w, 0);
  SetBoxResult(w, h, a);
}

void DrawEvaluateAt(ObjHandle obj) {
  DrawChildren(obj);
  LoadOwnMetrics(obj);
  const LayoutContext& c = Layout();
  const Zone box = c.drawBox;
  const int32_t L = c.lineWidth, qu = c.quarterUnit;
  // Works back from the expression to the bracket, using the quarter unit that SizeEvaluateAt
  // leaves. With b 10, unit 12 and quarter unit 3, the expression starts at 19, x is 16 and the
  // upright stands at 13, clear of the values.
  const int32_t x = AbsChildBox(obj, 0).left - qu;
  oGr& port = *c.drawPort;
  port.startLine(2 * L);
  port.moveTo(x - 2 * L, box.top);
  port.lineTo(x - qu, box.top);
  port.lineTo(x - qu, box.bottom - 2 * L);
  port.line(2 * L, 0);
  port.endLine();
}

void SizeLimit(ObjHandle obj) {
  const LayoutContext& c = Layout();
  const int level = c.sizeLevel;
  const ChildBox var = SizeChild(obj, 0, kScriptScriptLevel);
  const ChildBox target = SizeChild(obj, 1, kScriptScriptLevel);
  const ChildBox body = SizeChild(obj, 2, level);
  const int32_t lim = GlyphWidth(LoadAppString(kStrLim), kTextFontSet, level);
  const int32_t aw = GlyphWidth(kArrowGlyph, kSymbolFontSet, kScriptScriptLevel);
  const int32_t L = c.lineWidth, hl = c.halfLevel[level];
  // Two arrow widths between variable and target, so the quarter-way position used in DrawLimit
  // centres the arrow.
  const int32_t lw = var.w + 2 * aw + target.w;
  const int32_t asc = std::max({var.a, target.a, 0}) + L;
  const int32_t desc = std::max({var.d(), target.d(), 0});
  const int32_t opWidth = std::max(lim, lw);
  const int32_t a = std::max(hl, body.a);
  const int32_t opHeight = std::max(hl + L + asc + desc, body.d()) + a;
  // The axis of the line under the word. With a and hl 12, asc 6 and desc 4, y is 30 and the line
  // ends at 34.
  const int32_t y = a + hl + asc;
  PlaceChild(obj, 0, (opWidth - lw) / 2, y - var.a);
  PlaceChild(obj, 1, (opWidth + lw) / 2 - target.w, y - target.a);
  const int32_t w = opWidth + 3 * c.quarterUnit + body.w;
  const int32_t h = std::max(opHeight - a, body.d()) + a;
  PlaceChild(obj, 2, w - body.w, a - body.a);
  SetBoxResult(w, h, a);
}

void DrawLimit(ObjHandle obj) {
  DrawChildren(obj);
  LoadOwnMetrics(obj);
  const LayoutContext& c = Layout();
  const Zone box = c.drawBox;
  const int level = c.sizeLevel;
  const int32_t L = c.lineWidth;
  const Zone var = AbsChildBox(obj, 0), target = AbsChildBox(obj, 1), body = AbsChildBox(obj, 2);
  DrawGlyph(LoadAppString(kStrLim), kTextFontSet, level, box.left + (body.left - box.left - c.levelSize[level]) / 2 - 2 * L,
            box.top + c.boxAxis + c.axisHeight[level]);
  DrawGlyph(kArrowGlyph, kSymbolFontSet, kScriptScriptLevel,
            box.left + (3 * (var.right - box.left) + (target.left - box.left)) / 4, var.top + var.axis + 2 * L);
  const int32_t side = WordAfterChildren(obj);
  // The word after the children is drawn as a single character, so just 1 to 255 are accepted; 0
  // or a larger value draws nothing.
  if (side > 0 && side < 256) {
    const char text[2] = {static_cast<char>(side), '\0'};
    DrawGlyph(text, kTextFontSet, kNormalLevel, target.right + 2 * L, target.top + var.axis / 2);
  }
}

}  // namespace zv
