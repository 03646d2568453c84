// Bracket room and bracket drawing.
#include "view/layout/parens.h"

#include "base/errors.h"
#include "ports/port.h"
#include "view/layout/layout.h"

namespace zv {

// Integer division: with a quarter unit of 3, content 40 high gives 2 + 3 = 5.
int32_t ParenWidthForHeight(int32_t height) { return height / 16 + Layout().quarterUnit; }

int32_t ParenWidth(ObjHandle parent, ObjHandle child) {
  if (!child || !NeedsParens(parent, child)) return 0;
  return ParenWidthForHeight(BoxHeight(child));
}

// To be applied once for each sizing, as a second call would narrow the box again. The width
// depends on the child's height, which stays as it is, so DrawParens later finds the same w.
void InsetParenChild(ObjHandle parent, ObjHandle child) {
  const int32_t w = ParenWidth(parent, child);
  if (w == 0) return;
  Zone& box = Hdr(child).box;
  box.left += w;
  box.right -= w;
}

void DrawParens(ObjHandle parent, ObjHandle child) {
  if (!NeedsParens(parent, child)) return;
  const LayoutContext& c = Layout();
  const int32_t w = ParenWidth(parent, child);
  const int level = (Hdr(child).flags & kObjBracketMask) >> kObjBracketShift;
  // The box is already inset, so the brackets go outside it, in the room on either side.
  const Zone box = c.drawBox;
  if (w > kMaxLineBracketWidth) {
    const int32_t size = c.levelSize[Hdr(child).sizeLevel & 3];
    DrawDelimiter(Zone{box.left - w + 1, box.top, box.left, box.bottom, box.axis, 0}, size,
                  kDelimiterCodes[level % 3], 0);
    DrawDelimiter(Zone{box.right, box.top, box.right + w - 1, box.bottom, box.axis, 0}, size,
                  kDelimiterCodes[level % 3], 1);
    return;
  }
  oGr& port = *c.drawPort;
  // DrawParenShape only moves and draws; the caller has to start and end the line around it.
  port.startLine(c.penWidth);
  DrawParenShape(Zone{box.left - w, box.top, box.left, box.bottom, 0, 0}, 0, level, box.axis);
  DrawParenShape(Zone{box.right, box.top, box.right + w, box.bottom, 0, 0}, 1, level, box.axis);
  port.endLine();
}

// x0 is the open end of the bracket, x1 its spine and o the shoulder between them; the closing
// side mirrors the opening one. For an opening bracket in a box 8 wide and 40 high with a pen of
// 1, r = 7, b = 39 and w = 6, so x0 = 7, o = 4 and x1 = 1.
void DrawParenShape(const Zone& box, int side, int style, int32_t axis) {
  oGr& port = *Layout().drawPort;
  const int32_t p = Layout().penWidth;
  const int32_t l = box.left, t = box.top;
  const int32_t r = box.right - p, b = box.bottom - p;
  const int32_t w = r - l - p;
  const bool opening = side == 0;
  const int32_t x0 = opening ? r : l;
  const int32_t x1 = opening ? l + p : r - p;
  const int32_t m = w / 2;
  const int32_t o = opening ? x0 - m : x0 + m;
  switch (style) {
    case kParenthesis:
      // Each end uses 2 * w of the height, so this test leaves a straight part of positive length:
      // with w = 6 and a height of 39, it runs from 12 to 27.
      if (4 * w < b - t) {
        // Straight sides between the shoulders.
        port.moveTo(x0, t);
        port.lineTo(o, t + m);
        port.lineTo(x1, t + 2 * w);
        port.lineTo(x1, b - 2 * w);
        port.lineTo(o, b - m);
        port.lineTo(x0, b);
      } else {
        // Too short for straight sides: from the shoulders to one point halfway down, all slants,
        // drawn as one smooth stroke so that it reads as a curve and not as steps.
        const ZonePoint path[] = {{x0, t}, {o, t + m}, {x1, (t + b) / 2}, {o, b - m}, {x0, b}};
        port.smoothPolyline(5, path);
      }
      break;
    case kSquareBracket:
      port.moveTo(x0, t);
      port.lineTo(x1, t);
      port.lineTo(x1, b);
      port.lineTo(x0, b);
      break;
    case kBrace: {
      const int32_t d = w - m;
      int32_t y = t + axis;
      // The point needs w of height on both sides for the shoulders and slants; an axis too near
      // an end moves it to the middle. With t = 0, b = 39 and w = 6, an axis of 4 gives y = 19.
      if (t + w >= y || y >= b - w) y = (t + b) / 2;
      port.moveTo(x0, t);
      port.lineTo(o, t + m);
      port.lineTo(o, y - d);
      port.lineTo(x1, y);
      port.lineTo(o, y + d);
      port.lineTo(o, b - m);
      port.lineTo(x0, b);
      break;
    }
    default:
      AssertionFailure("Bad Paren Style");
  }
}

void DrawDelimiter(const Zone& box, int32_t, int code, int side) {
  // Maps the code back to a line style; a code that matches neither entry is drawn as a
  // parenthesis.
  const int style = code == kDelimiterCodes[kSquareBracket] ? kSquareBracket
                    : code == kDelimiterCodes[kBrace]       ? kBrace
                                                            : kParenthesis;
  const LayoutContext& c = Layout();
  oGr& port = *c.drawPort;
  // The line shapes scaled to the tall box, with a pen that grows with the height.
  port.startLine(c.penWidth + (box.bottom - box.top) / 64);
  DrawParenShape(box, side, style, box.axis);
  port.endLine();
}

}  // namespace zv
