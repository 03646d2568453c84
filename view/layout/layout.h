// The layout engine: Size computes each object's box (width, height and axis) and places its
// children inside it; Draw paints the objects through the context's draw port. Both dispatch on
// the record's type through one operation table each; the handlers of each kind of object
// register themselves in the tables.
//
// Boxes are in device pixels of the layout port, relative to the top-left corner of the parent's
// box (a root's box relative to the drawing origin), and exclude the object's own brackets.
#pragma once

#include <cstdint>

#include "core/objects.h"
#include "core/op_tables.h"
#include "base/zone.h"
#include "view/layout/layout_context.h"

namespace zv {

class RangeIter;

// The Size and Draw tables. A Size handler leaves the box in the result registers; a Draw handler
// paints with drawBox holding the object's absolute box. Entries without a handler stop the
// program ("UnSize", "UnDraw").
using LayoutHandler = void (*)(ObjHandle);
OpTable<void(ObjHandle)>& SizeOps();
OpTable<void(ObjHandle)>& DrawOps();
// Whether the type has Size and Draw handlers of its own.
bool HasLayoutHandlers(ObjType type);

// Computes obj's box at the current size and bracket levels and leaves it in the result
// registers (brackets included when the parent brackets obj); the stored box gets left = top = 0
// and excludes the brackets once the parent's handler has run. Null is ignored.
void SizeObj(ObjHandle obj);
// Paints obj if its box meets updateRect; marks it drawn and not hidden in either case.
void DrawObj(ObjHandle obj);

// Sizes a layout root at a level (bracket level 0) and takes its brackets out of its stored box.
void SizeAtLevel(ObjHandle obj, int level);
// Draws obj with the origin at (0, 0), restoring origin, drawBox and the size level.
void DrawAtOrigin(ObjHandle obj);
// Sizes obj at level 0, moves it to `at`, draws it and erases the rest of updateRect.
void SizeDrawAt(ObjHandle obj, ZonePoint at);

// Moves obj's stored box by (dx, dy); axis and baseline stay.
void OffsetObjBox(ObjHandle obj, int32_t dx, int32_t dy);
// drawBox = obj's absolute box (the sum of its and its ancestors' offsets); the empty box (1, 1,
// -1, -1) when obj or an ancestor has no valid size.
void GetAbsBox(ObjHandle obj);
// childMetrics = width, height and axis of the first `count` (1..4) children of obj.
void LoadChildMetrics(ObjHandle obj, int count = 1);
// The result registers = obj's width, height and axis from drawBox; sizeLevel from the record.
void LoadOwnMetrics(ObjHandle obj);

// The box of a collapsed object: two level sizes wide, one high; its children are hidden.
void SizeCollapsed(ObjHandle obj);
// An elision mark: dots 5 pixels apart from x over `width` pixels at y.
void DrawElision(int32_t y, int32_t x, int32_t width);

// Binds a range's variable to its i-th value, start + i x step (the sampling of curve plots).
void RangeValueAt(RangeIter& range, int i);

// The width and height of a stored box.
inline int32_t BoxWidth(ObjHandle obj) { return Hdr(obj).box.right - Hdr(obj).box.left; }
inline int32_t BoxHeight(ObjHandle obj) { return Hdr(obj).box.bottom - Hdr(obj).box.top; }

}  // namespace zv
