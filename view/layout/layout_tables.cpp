// Helpers the Size and Draw handlers of the expression types share. The tables themselves are
// built from the record-type table (view/type_tables.cpp).
#include "view/layout/handlers.h"
#include "view/layout/layout.h"

namespace zv {

bool HasLayoutHandlers(ObjType type) {
  return SizeOps().Find(type) != nullptr && DrawOps().Find(type) != nullptr;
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
