// Matrices: a one-row matrix is a comma list; any other is a grid of equal columns set one
// script level down.
#include <algorithm>

#include "core/constructors.h"
#include "view/layout/handlers.h"
#include "view/layout/infix_chain.h"
#include "view/layout/layout.h"
#include "view/layout/op_support.h"

namespace zv {
namespace {

constexpr int32_t kMaxMatrixExtent = 16000;

// Whether the matrix is a grid: more than one row, and the dimensions agree with the children.
// Any other matrix (one row, no rows or columns, a damaged dimension word) is a comma list of
// what children it has, so no layout ever divides by a zero count.
bool IsGrid(ObjHandle matrix, int& rows, int& columns) {
  GetDimensions(matrix, rows, columns);
  return rows > 1 && columns > 0 && static_cast<int64_t>(rows) * columns == ChildCount(matrix);
}

}  // namespace

void SizeMatrix(ObjHandle obj) {
  int rows = 0, columns = 0;
  if (!IsGrid(obj, rows, columns)) {
    SizeInfixChain(obj, kRowVectorStyle);
    return;
  }
  const LayoutContext& c = Layout();
  const int level = ScriptLevel(c.sizeLevel);
  int32_t widest = 0, maxAxis = 0, maxDepth = 0;
  for (int i = 0; i < ChildCount(obj); ++i) {
    const ChildBox b = SizeChild(obj, i, level);
    widest = std::max(widest, b.w);
    maxAxis = std::max(maxAxis, b.a);
    maxDepth = std::max(maxDepth, b.d());
  }
  const int32_t cw = widest + c.quarterUnit;
  const int32_t a = maxAxis + c.lineWidth;
  const int32_t rh = a + maxDepth + c.lineWidth;
  for (int r = 0; r < rows; ++r) {
    for (int col = 0; col < columns; ++col) {
      const int i = r * columns + col;
      ObjHandle element = ChildAt(obj, i);
      if (!element) continue;
      const Zone& box = Hdr(element).box;
      const int64_t x = static_cast<int64_t>(col) * cw + (cw - (box.right - box.left)) / 2;
      const int64_t y = static_cast<int64_t>(r) * rh + a - box.axis;
      PlaceChild(obj, i, static_cast<int32_t>(std::min<int64_t>(x, kMaxMatrixExtent)),
                 static_cast<int32_t>(std::min<int64_t>(y, kMaxMatrixExtent)));
    }
  }
  const int32_t w = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(cw) * columns, kMaxMatrixExtent));
  const int32_t h = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(rh) * rows, kMaxMatrixExtent));
  SetBoxResult(w, h, rows % 2 == 1 ? (h - rh) / 2 + a : h / 2);
}

void DrawMatrix(ObjHandle obj) {
  int rows = 0, columns = 0;
  if (!IsGrid(obj, rows, columns)) {
    DrawInfixChain(obj, kRowVectorStyle);
    return;
  }
  DrawChildren(obj);
}

}  // namespace zv
