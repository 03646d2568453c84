// Shared helpers of the operator layouts: child metrics as the handlers use them (width with
// brackets, height, axis and depth) and the glyph widths of the math fonts.
#pragma once

#include <cstdint>

#include "core/objects.h"
#include "view/layout/layout_context.h"

namespace zv {

struct ChildBox {
  int32_t w = 0, h = 0, a = 0;
  int32_t d() const { return h - a; }
};

// Child i of obj, or null past the last child.
inline ObjHandle ChildOrNull(ObjHandle obj, int i) { return i < ChildCount(obj) ? ChildAt(obj, i) : kNoObj; }
// Sizes child i at `level` and returns its metrics; zeros for a missing child.
ChildBox SizeChild(ObjHandle obj, int i, int level);
// The level a script child is set at: one script level down, two for a leaf.
int ScriptLevelFor(ObjHandle child, int level);
// Places child i at (x, y) relative to obj's box (nothing for a missing child).
void PlaceChild(ObjHandle obj, int i, int32_t x, int32_t y);
// The width of a string in a font set at a level.
int32_t GlyphWidth(const char* text, MathFontSet fonts, int level);
// Draws a string in a font set at a level with its baseline at y.
void DrawGlyph(const char* text, MathFontSet fonts, int level, int32_t x, int32_t y);
// Child i's stored box moved to absolute coordinates (by drawBox's top-left); empty when missing.
Zone AbsChildBox(ObjHandle obj, int i);

}  // namespace zv
