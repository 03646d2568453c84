// Helpers the Size and Draw handlers of the expression types share. The tables themselves are
// built from the record-type table (view/type_tables.cpp).
#include <cassert>

#include "view/layout/handlers.h"
#include "view/layout/layout.h"

namespace zv {

void SizeUnhandled(ObjHandle) {
  assert(!"UnSize");
  SetBoxResult(0, 0, 0);
}

void DrawUnhandled(ObjHandle) { assert(!"UnDraw"); }

bool HasLayoutHandlers(ObjType type) {
  const LayoutHandler size = SizeOps().Find(type), draw = DrawOps().Find(type);
  return size != nullptr && size != SizeUnhandled && draw != nullptr && draw != DrawUnhandled;
}

void DrawChildren(ObjHandle obj) {
  for (int i = 0; i < ChildCount(obj); ++i)
    if (ObjHandle child = ChildAt(obj, i)) DrawObj(child);
}

void SizeChildAt(ObjHandle obj, int i, int level) {
  LayoutContext& c = Layout();
  const int saved = c.sizeLevel;
  c.sizeLevel = level;
  SizeObj(ChildAt(obj, i));
  c.sizeLevel = saved;
}

}  // namespace zv
