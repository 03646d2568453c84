/*
 * Gives the operator layouts access to their children by index, with missing children treated as
 * empty. A handler sizes a child, computes positions from the returned metrics, then places it;
 * when drawing, drawBox must hold the parent's absolute box.
 */
#include "view/layout/op_support.h"

#include "ports/port.h"
#include "view/layout/handlers.h"
#include "view/layout/layout.h"

namespace zv {

ChildBox SizeChild(ObjHandle obj, int i, int level) {
  if (i >= ChildCount(obj) || !ChildAt(obj, i)) return {};
  SizeChildAt(obj, i, level);
  const LayoutContext& c = Layout();
  // Copied out at once, since sizing the next child overwrites the shared result.
  return {c.boxWidth, c.boxHeight, c.boxAxis};
}

// A null child counts as no leaf and goes down one script level.
int ScriptLevelFor(ObjHandle child, int level) {
  const int script = ScriptLevel(level);
  return child && IsLeaf(child) ? ScriptLevel(script) : script;
}

void PlaceChild(ObjHandle obj, int i, int32_t x, int32_t y) {
  if (i < ChildCount(obj) && ChildAt(obj, i)) OffsetObjBox(ChildAt(obj, i), x, y);
}

int32_t GlyphWidth(const char* text, MathFontSet fonts, int level) {
  const LayoutContext& c = Layout();
  return c.layoutPort->stringWidth(text, c.style.fonts[fonts][level]);
}

void DrawGlyph(const char* text, MathFontSet fonts, int level, int32_t x, int32_t y) {
  const LayoutContext& c = Layout();
  c.drawPort->drawString(text, c.style.fonts[fonts][level], x, y);
}

Zone AbsChildBox(ObjHandle obj, int i) {
  if (i >= ChildCount(obj) || !ChildAt(obj, i)) return Zone{};
  Zone box = Hdr(ChildAt(obj, i)).box;
  const Zone& at = Layout().drawBox;
  box.left += at.left;
  box.right += at.left;
  box.top += at.top;
  box.bottom += at.top;
  return box;
}

}  // namespace zv
