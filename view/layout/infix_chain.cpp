/*
 * Lays a row of terms out in two passes that have to agree. Sizing measures each visible term,
 * then shifts the stored boxes so that their axes line up and leaves the total in the result
 * registers. Drawing paints the terms, then walks the stored boxes again and puts operators, dots
 * and elision marks into the gaps that sizing left. Both take the visible terms, the operator
 * choice and the spacing from the same helpers, so a gap changed in one pass must change in the
 * other.
 */
#include "view/layout/infix_chain.h"

#include <algorithm>
#include <cstring>

#include "base/errors.h"
#include "ports/port.h"
#include "view/layout/handlers.h"
#include "view/layout/layout.h"
#include "view/layout/math_style.h"
#include "view/layout/parens.h"

namespace zv {
namespace {

// Adding 8 rounds to the nearest pixel: at a level size of 12, four sixteenths give (48 + 8) / 16
// = 3 and two give (24 + 8) / 16 = 2.
int32_t Space(int32_t sixteenths) {
  const LayoutContext& c = Layout();
  return (sixteenths * c.levelSize[c.sizeLevel] + 8) / 16;
}

bool IsNumberType(ObjHandle obj) {
  const ObjType t = TypeOf(obj);
  return t == 'i' || t == 'n' || t == 'r';
}

// Whether a term is preceded by the operator: every term after the first except the negated
// terms of a sum (a + (-b) shows as a - b), and the only term of a negation.
bool GetsOperator(ObjHandle chain, int index, ObjHandle term) {
  const ObjType type = TypeOf(chain);
  if (type == '-') return true;
  return index > 0 && !(type == '+' && TypeOf(term) == '-');
}

// The visible terms: all of them, or the one kept by a collapsed sum or product.
struct Window {
  int first;
  int end;
};

Window VisibleTerms(ObjHandle chain) {
  const int count = ChildCount(chain);
  const ObjType type = TypeOf(chain);
  if ((Hdr(chain).flags & kObjCollapsed) && (type == '+' || type == '*') && count > 0) {
    // For a collapsed chain outlineLevel is the index of the kept term. It is clamped to the last
    // child, so 5 in a chain of three terms shows the window {2, 3}.
    const int first = std::min<int>(Hdr(chain).outlineLevel, count - 1);
    return {first, first + 1};
  }
  return {0, count};
}

int32_t OperatorWidth(const ChainStyle& style) {
  const LayoutContext& c = Layout();
  if (*style.op == '\0') return 0;
  return MeasureRun(c.sizeLevel, kTextFontSet, style.op, static_cast<int>(std::strlen(style.op)));
}

}  // namespace

// A type without a row here ends in AssertionFailure, so a type whose handler is SizeChain or
// DrawChain needs a case.
ChainStyle ChainStyleOf(ObjType type) {
  switch (type) {
    case '*': return {"", 0, 0};
    case '+': return {"+", 2, 2};
    case '-': return {"-", 2, 2};
    case ':': return {"...", 3, 3};
    case 'c': return {"\xA6", 2, 2};
    case 'd': return {"\xA5", 2, 2};
    case '<': return {"<", 4, 4};
    case '=': return {"=", 4, 4};
    case '>': return {">", 4, 4};
    case '[': return {"\xB2", 4, 4};
    case '\\': return {"\xAD", 4, 4};
    case ']': return {"\xB3", 4, 4};
    default: AssertionFailure("ChainStyleOf");
  }
}

// Looks one level down only: a power counts by its base whatever its exponent, a fraction needs
// numbers in both places, and null is no number.
bool IsNumberLeaf(ObjHandle term) {
  if (!term) return false;
  if (IsNumberType(term)) return true;
  const ObjType t = TypeOf(term);
  if (t == '^') return ChildAt(term, 0) && IsNumberType(ChildAt(term, 0));
  if (t == '/')
    return ChildAt(term, 0) && ChildAt(term, 1) && IsNumberType(ChildAt(term, 0)) && IsNumberType(ChildAt(term, 1));
  return false;
}

void SizeInfixChain(ObjHandle chain, const ChainStyle& style) {
  const LayoutContext& c = Layout();
  const int32_t before = Space(style.spaceBefore), after = Space(style.spaceAfter);
  const int32_t opWidth = OperatorWidth(style);
  const bool juxtaposed = *style.op == '\0';
  const Window window = VisibleTerms(chain);
  const int count = ChildCount(chain);
  int32_t maxAxis = 0, maxDepth = 0;
  for (int i = 0; i < count; ++i) {
    ObjHandle term = ChildAt(chain, i);
    if (!term) continue;
    if (i < window.first || i >= window.end) {
      ObjHeader& h = Hdr(term);
      // A term outside the window loses its valid-size mark along with its box, so GetAbsBox
      // answers with the empty box instead of an old position.
      h.flags = static_cast<uint8_t>((h.flags | kObjHidden) & ~kObjSizeValid);
      h.box = Zone{};
      continue;
    }
    SizeObj(term);
    Hdr(term).flags &= static_cast<uint8_t>(~kObjHidden);
    // The next SizeObj overwrites the result registers, so the extremes are taken at once. Terms
    // of height 10, axis 4 and height 12, axis 9 give maxAxis 9 and maxDepth 6: a row 15 high,
    // with the first term moved down by 5.
    maxAxis = std::max(maxAxis, c.boxAxis);
    maxDepth = std::max(maxDepth, c.boxHeight - c.boxAxis);
  }
  int32_t x = window.first > 0 ? c.collapsedWidth[c.sizeLevel] : 0;
  for (int i = window.first; i < window.end; ++i) {
    ObjHandle term = ChildAt(chain, i);
    if (!term) continue;
    // The index counts from the start of the whole chain, so a kept middle term of a collapsed sum
    // still shows its operator after the left elision mark.
    if (GetsOperator(chain, i, term)) {
      x += before + opWidth + after;
      if (juxtaposed && IsNumberLeaf(term)) x += c.axisHeight[c.sizeLevel];  // room for a dot
    }
    // SizeObj left the box at (0, 0), so the offsets are also its final position, and its right
    // edge is where the next gap starts.
    OffsetObjBox(term, x, maxAxis - Hdr(term).box.axis);
    x = Hdr(term).box.right;
  }
  if (window.end < count) x += before + opWidth + after + c.collapsedWidth[c.sizeLevel];
  SetBoxResult(x, maxAxis + maxDepth, maxAxis);
}

void DrawInfixChain(ObjHandle chain, const ChainStyle& style) {
  const Window window = VisibleTerms(chain);
  for (int i = window.first; i < window.end; ++i)
    if (ObjHandle term = ChildAt(chain, i)) DrawObj(term);
  // Brings back the chain's own size level and box, on which the spacing, the collapsed widths and
  // the operator font below depend.
  LoadOwnMetrics(chain);
  const LayoutContext& c = Layout();
  const Zone box = c.drawBox;
  const int32_t before = Space(style.spaceBefore);
  const bool juxtaposed = *style.op == '\0';
  Zone pen = box;  // the run's baseline is the chain's axis + the axis height below its top
  if (window.first > 0) {
    DrawElision(box.top + box.axis - c.lineWidth, pen.left, c.collapsedWidth[c.sizeLevel]);
    pen.left += c.collapsedWidth[c.sizeLevel];
  }
  for (int i = window.first; i < window.end; ++i) {
    ObjHandle term = ChildAt(chain, i);
    if (!term) continue;
    // By now the stored boxes exclude brackets, while sizing advanced past them; the bracket width
    // is added back below so that the pen clears the closing bracket.
    const int32_t w = ParenWidth(chain, term);
    if (GetsOperator(chain, i, term)) {
      pen.left += before;
      DrawRun(c.sizeLevel, kTextFontSet, style.op, pen);
      if (juxtaposed && IsNumberLeaf(term)) {
        c.drawPort->startLine(c.lineWidth);
        // A product has no space before its operator, so the pen is still at the previous term's
        // edge and the dot falls in the axis-height gap reserved by SizeInfixChain.
        c.drawPort->dotAt(pen.left + c.lineWidth, box.top + box.axis - 2 * c.lineWidth);
        c.drawPort->endLine();
      }
    }
    // The pen is set from the stored box rather than advanced, which is why the operator's width
    // and the space after it are not added here.
    pen.left = box.left + Hdr(term).box.right + w;
  }
  if (window.end < ChildCount(chain)) {
    pen.left += before;
    DrawRun(c.sizeLevel, kTextFontSet, style.op, pen);
    // Measured back from the right edge, because sizing ended the row with exactly this width.
    DrawElision(box.top + box.axis - c.lineWidth, box.right - c.collapsedWidth[c.sizeLevel],
                c.collapsedWidth[c.sizeLevel]);
  }
}

void SizeChain(ObjHandle obj) { SizeInfixChain(obj, ChainStyleOf(TypeOf(obj))); }
void DrawChain(ObjHandle obj) { DrawInfixChain(obj, ChainStyleOf(TypeOf(obj))); }

}  // namespace zv
