/*
 * Turns an arrow direction into a new selection target, by arithmetic on rows and columns for a
 * matrix or by comparing drawn boxes for other objects. The geometric move first steps through the
 * matrix cells around the object; failing that, a search goes down into the nearest fitting child
 * or up to the parent until it finds a place for the caret. Distances are measured from the centre
 * of the old selection throughout. The new target is only returned, and an empty result means that
 * no move was found. Objects need a drawn box to be found.
 */
#include "view/edit/arrow_search.h"

#include <algorithm>
#include <cstdlib>

#include "core/constructors.h"
#include "core/containers.h"
#include "view/layout/layout.h"
#include "view/layout/layout_context.h"
#include "view/select/highlight.h"

namespace zv {
namespace {

constexpr int kRowTolerance = 10;  // how far off a row a left or right target may lie
constexpr int kColumnSlack = 3;    // how far a target above or below must at least lie
// Search excludes just one object at a time, so it could pass back and forth between two siblings
// that both fit but hold no target. This bound ends such a walk with an empty result.
constexpr int kMaxSearchSteps = 10000;

ZonePoint Centre(const Zone& z) { return {(z.left + z.right) / 2, (z.top + z.bottom) / 2}; }

// The absolute box of obj; false when it is not laid out.
bool AbsoluteBox(ObjHandle obj, Zone& box) {
  // GetAbsBox leaves its result in the layout's shared drawBox, so the old value is put back for
  // whoever is using it.
  const Zone saved = Layout().drawBox;
  GetAbsBox(obj);
  box = Layout().drawBox;
  Layout().drawBox = saved;
  return box.right > box.left && box.bottom > box.top;
}

bool IsShownCandidate(ObjHandle child) {
  if (!child || (Hdr(child).flags & kObjHidden)) return false;
  if (TypeOf(child) == 'T' && PropCount(child) == 0) return false;
  return true;
}

SelTarget Caret(ObjHandle obj, bool before) {
  return {obj, before ? kRangeCaretBefore : kRangeCaretAfter};
}

// Each round picks a child of the container that lies in the direction, then returns a caret in
// it, goes down into it, or climbs when no child fits. The point from stays the same through all
// rounds.
std::optional<SelTarget> Search(ObjHandle container, ObjHandle exclude, ZonePoint from,
                                int direction) {
  const bool horizontal = direction == kArrowLeft || direction == kArrowRight;
  for (int step = 0; container && step < kMaxSearchSteps; ++step) {
    ObjHandle best = kNoObj;
    int bestDx = 0, bestDy = 0;
    for (int i = FirstChildIndex(container); i < ChildCount(container); ++i) {
      ObjHandle child = ChildAt(container, i);
      Zone box;
      if (child == exclude || !IsShownCandidate(child) || !AbsoluteBox(child, box)) continue;
      const ZonePoint c = Centre(box);
      const int dx = c.x - from.x, dy = c.y - from.y;
      const int adx = std::abs(dx), ady = std::abs(dy);
      bool fits = false, better = false;
      switch (direction) {
        case kArrowLeft:
          // Sideways moves stay on the row: a centre 30 to the left and 4 lower fits, one 10 lower
          // does not.
          fits = dx < 0 && ady < kRowTolerance;
          break;
        case kArrowRight:
          fits = dx > 0 && ady < kRowTolerance;
          break;
        case kArrowUp:
          // A centre must be more than 3 units higher, so small differences of height within a row
          // do not count as above.
          fits = dy < 0 && ady > kColumnSlack;
          break;
        default:
          fits = dy > 0 && ady > kColumnSlack;
          break;
      }
      if (!fits) continue;
      if (!best) {
        better = true;
      } else if (horizontal) {
        better = adx < bestDx && ady < bestDy;
      } else {
        better = ady < bestDy && (TypeOf(container) == 'M' || adx < bestDx || ady < adx);
      }
      if (better) {
        best = child;
        bestDx = adx;
        bestDy = ady;
      }
    }
    if (best) {
      // Moving right enters the child at its left edge and moving left at its right edge, so the
      // caret lands on the side it came from.
      if (direction == kArrowRight) {
        if (auto t = FirstCaret(best)) return t;
      } else if (direction == kArrowLeft) {
        if (auto t = LastCaret(best)) return t;
      }
      // A child with nothing to go down into ends the search. FirstCaret has not yet been tried
      // for up and down, so it is tried here; otherwise the caret goes beside the child, after it
      // for left and before it for the other directions.
      if (ChildCount(best) <= FirstChildIndex(best)) {
        if (!horizontal) {
          if (auto t = FirstCaret(best)) return t;
        }
        return Caret(best, direction != kArrowLeft);
      }
      container = best;
      // The excluded object belonged to the old container, so it means nothing one level down.
      exclude = kNoObj;
      continue;
    }
    const ObjType type = TypeOf(container);
    // Nothing fits inside, so the search is about to leave this container. Some types first offer
    // a caret at their own edge: 'j' on the left, '(' and '|' on both sides.
    if (type == 'j' && direction == kArrowLeft) return Caret(container, true);
    if ((type == '(' || type == '|') && horizontal)
      return Caret(container, direction == kArrowLeft);
    // The container just searched is excluded in its parent, or it could be chosen again at once.
    exclude = container;
    container = ParentOf(container);
  }
  return std::nullopt;
}

// The cell beside cell k of a matrix of rows x columns; -1 past the border.
int NeighbourCell(int k, int rows, int columns, int direction) {
  // Cells are numbered row by row and columns must not be 0. With 3 columns, cell 5 is row 1,
  // column 2: left gives 4, up gives 2, right gives -1.
  const int row = k / columns, column = k % columns;
  switch (direction) {
    case kArrowLeft:
      return column > 0 ? k - 1 : -1;
    case kArrowRight:
      return column + 1 < columns ? k + 1 : -1;
    case kArrowUp:
      return row > 0 ? k - columns : -1;
    default:
      return row + 1 < rows ? k + columns : -1;
  }
}

}  // namespace

// A block with equal first and end rows is a caret between rows, and one with equal columns a
// caret between columns; other blocks are cells. The row caret is handled first for left and
// right, the column caret first for up and down.
std::optional<SelTarget> MatrixCaretMove(ObjHandle obj, const SelRange& range, int direction) {
  ObjHandle matrix = obj;
  ObjHandle conditional = kNoObj;
  if (TypeOf(obj) == '{' && ChildCount(obj) > 0 && TypeOf(ChildAt(obj, 0)) == 'm') {
    conditional = obj;
    matrix = ChildAt(obj, 0);
  }
  if (TypeOf(matrix) != 'm') return std::nullopt;
  // Carets that leave the matrix go beside the conditional when there is one, because the matrix
  // is inside it.
  const ObjHandle outer = conditional ? conditional : matrix;
  if (range.kind == RangeKind::kCaretBefore && direction == kArrowRight)
    return FirstCaret(ChildAt(matrix, 0));
  if (range.kind == RangeKind::kCaretAfter && direction == kArrowLeft)
    return LastCaret(ChildAt(matrix, ChildCount(matrix) - 1));
  if (range.kind != RangeKind::kBlock) return std::nullopt;
  int rows = 0, columns = 0;
  GetDimensions(matrix, rows, columns);
  const CellRange c = RangeToCells(matrix, range);
  const int r0 = c.firstRow, r1 = c.endRow, c0 = c.firstCol, c1 = c.endCol;
  auto block = [&](int fr, int fc, int er, int ec) {
    return SelTarget{matrix, BlockRange(fr, fc, er, ec)};
  };
  switch (direction) {
    case kArrowLeft:
      if (r1 == r0) {
        const int col = std::max(0, rows - r0);
        return block(0, col, rows, col);
      }
      // Cell blocks wrap within their rows: with 3 columns, a block at column 0 moves to column 2.
      // A block several columns wide becomes one column wide.
      if (c1 != c0)
        return c0 - 1 < 0 ? block(r0, columns - 1, r1, columns) : block(r0, c0 - 1, r1, c0);
      if (c0 - 1 < 0) return Caret(outer, true);
      return block(r0, c0 - 1, r1, c0 - 1);
    case kArrowRight:
      if (r1 == r0) {
        // A row caret turns into a column caret, counted from the far corner: with 2 rows and 3
        // columns, row 1 gives column 2 and row 2 gives column 3. With more rows than columns the
        // result can be negative, and the right edge is used.
        int col = columns + r0 - rows;
        if (col < 0) col = columns;
        return block(0, col, rows, col);
      }
      if (c1 != c0) return c1 >= columns ? block(r0, 0, r1, 1) : block(r0, c1, r1, c1 + 1);
      // Column carets run from 0 to columns, one more place than there are cells, so only a step
      // beyond columns leaves the matrix.
      if (c1 + 1 > columns) return Caret(outer, false);
      return block(r0, c1 + 1, r1, c1 + 1);
    case kArrowUp:
      if (c1 == c0) {
        const int row = c0 > rows ? 0 : c0;
        return block(row, 0, row, columns);
      }
      if (r1 != r0) return r0 - 1 < 0 ? block(rows - 1, c0, rows, c1) : block(r0 - 1, c0, r0, c1);
      // A row caret at the top has no target here, unlike a column caret at the side, which moves
      // out beside the matrix.
      if (r0 - 1 < 0) return std::nullopt;
      return block(r0 - 1, 0, r0 - 1, columns);
    default:
      if (c1 == c0) {
        // Column caret 0 becomes the row caret at the bottom, and each column further right goes
        // one row up: with 3 rows, column 1 gives row 2.
        int row = rows - c0;
        if (row < 0) row = rows;
        return block(row, 0, row, columns);
      }
      if (r1 != r0) return r1 >= rows ? block(0, c0, 1, c1) : block(r1, c0, r1 + 1, c1);
      if (r1 + 1 > rows) return std::nullopt;
      return block(r1 + 1, 0, r1 + 1, columns);
  }
}

std::optional<SelTarget> GeometricTarget(ObjHandle obj, const SelRange& range, int direction) {
  Zone rect;
  // HiliteObj supplies the rectangle of the selected range; without it there is no starting point
  // to measure from.
  if (!HiliteObj(obj, range, rect)) return std::nullopt;
  const ZonePoint from = Centre(rect);
  // Through the cells of the matrices around the object.
  ObjHandle cell = obj;
  while (ParentOf(cell) && TypeOf(ParentOf(cell)) == 'm') {
    ObjHandle matrix = ParentOf(cell);
    int rows = 0, columns = 0;
    GetDimensions(matrix, rows, columns);
    const int next = NeighbourCell(IndexInParent(cell), rows, columns, direction);
    if (next >= 0) {
      ObjHandle neighbour = ChildAt(matrix, next);
      if (ChildCount(neighbour) <= FirstChildIndex(neighbour)) {
        if (direction == kArrowRight || direction == kArrowUp || direction == kArrowDown)
          if (auto t = FirstCaret(neighbour)) return t;
        if (auto t = direction == kArrowLeft ? LastCaret(neighbour) : FirstCaret(neighbour))
          return t;
        return SelTarget{neighbour, kRangeWhole};
      }
      // The search starts in the neighbour but may climb out of it again. The whole neighbour is
      // selected only when the search ends with nothing.
      if (auto t = Search(neighbour, kNoObj, from, direction)) return t;
      return SelTarget{neighbour, kRangeWhole};
    }
    ObjHandle above = ParentOf(matrix);
    const bool nested = above && TypeOf(above) == 'm';
    const bool vertical = direction == kArrowUp || direction == kArrowDown;
    // Past the border of the outermost matrix, left and right stop beside it, while up and down
    // search its surroundings. A nested matrix is instead treated as a cell of the one around it.
    if (!nested && !vertical) return Caret(matrix, direction == kArrowLeft);
    if (!nested) return Search(above, matrix, from, direction);
    cell = matrix;
  }
  // Reached only when obj is not itself a matrix cell, since the loop otherwise returns.
  return Search(ParentOf(obj), obj, from, direction);
}

}  // namespace zv
