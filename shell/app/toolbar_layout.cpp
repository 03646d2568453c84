/*
 * Works out toolbar positions from rows and columns, without touching a window.
 * ArrangeToolbarPlaces turns each shown toolbar's row, column and size into a rectangle;
 * DropToolbarAt reads those rectangles to decide where a dropped toolbar goes, then changes only
 * rows and columns. The two therefore alternate: arrange before a drop so the rectangles are
 * current, and arrange again after it. Hidden toolbars keep their row and column, and these are
 * renumbered along with the rest.
 */
#include "shell/app/toolbar_layout.h"

#include <algorithm>
#include <cstdint>

namespace zv {
namespace {

// Gives -1 when nothing counts, so a loop from 0 up to the result doesn't run.
int LargestRow(const std::vector<ToolbarPlace>& toolbars, bool shownOnly) {
  int largest = -1;
  for (const ToolbarPlace& t : toolbars)
    if (!shownOnly || t.shown) largest = std::max(largest, t.row);
  return largest;
}

int LargestColumn(const std::vector<ToolbarPlace>& toolbars) {
  int largest = -1;
  for (const ToolbarPlace& t : toolbars) largest = std::max(largest, t.column);
  return largest;
}

// A span below 1, such as the initial -1, counts as one row: row 2 with span 3 ends in row 4, with
// span -1 in row 2.
int LastRowOf(const ToolbarPlace& t) { return t.row + std::max(t.span, 1) - 1; }

// Toolbar index of each shown toolbar of the row, by column.
std::vector<int> ShownInRow(const std::vector<ToolbarPlace>& toolbars, int row) {
  std::vector<int> found;
  for (int i = 0; i < static_cast<int>(toolbars.size()); ++i)
    if (toolbars[static_cast<size_t>(i)].shown && toolbars[static_cast<size_t>(i)].row == row) found.push_back(i);
  std::sort(found.begin(), found.end(), [&toolbars](int a, int b) {
    return toolbars[static_cast<size_t>(a)].column < toolbars[static_cast<size_t>(b)].column;
  });
  return found;
}

}  // namespace

int ArrangeToolbarPlaces(std::vector<ToolbarPlace>& toolbars) {
  const int lastRow = LargestRow(toolbars, false), lastColumn = LargestColumn(toolbars);
  int y = 0;
  for (int r = 0; r <= lastRow; ++r) {
    int x = 0, rowHeight = 0;
    for (int c = 0; c <= lastColumn; ++c) {
      // The first shown toolbar with this row and column is taken, so the pair has to be unique
      // among shown toolbars for each to be placed.
      auto found = std::find_if(toolbars.begin(), toolbars.end(),
                                [r, c](const ToolbarPlace& t) { return t.shown && t.row == r && t.column == c; });
      if (found == toolbars.end()) continue;
      ToolbarPlace& t = *found;
      rowHeight = std::max(rowHeight, t.height);
      // Moving right of one tall toolbar can run into another that was already passed in the list,
      // so the scan repeats until nothing overlaps. With x 0, width 50 and obstacles at 40 to 80
      // and 0 to 40 in that order, the first pass gives 40 and the second 80. It ends because x
      // only grows.
      for (bool moved = true; moved;) {
        moved = false;
        for (const ToolbarPlace& above : toolbars) {
          if (!above.shown || above.row >= r || LastRowOf(above) < r) continue;
          if (x < above.place.right && x + t.width > above.place.left) {
            x = above.place.right;
            moved = true;
          }
        }
      }
      t.place = Zone{x, y, x + t.width, y + t.height, 0, 0};
      x += t.width;
    }
    y += rowHeight;
    // A toolbar that began in an earlier row and ends in this one holds the next row below its
    // bottom edge.
    for (const ToolbarPlace& above : toolbars)
      if (above.shown && above.row < r && LastRowOf(above) == r) y = std::max(y, above.place.bottom);
  }
  // Two rows 24 high give 24 + 24 + 4 = 52; with no shown toolbars the height is just 4.
  return y + 4;
}

void DropToolbarAt(std::vector<ToolbarPlace>& toolbars, int index, const Zone& drop) {
  if (index < 0 || index >= static_cast<int>(toolbars.size())) return;
  const int lastRow = LargestRow(toolbars, true);
  // The row is chosen by the outline's vertical middle, the column further down by its left edge.
  const int middle = (drop.top + drop.bottom) / 2;
  int newRowBefore = -1, join = -1;
  int previousTop = 0;
  for (int r = 0; r <= lastRow && newRowBefore < 0 && join < 0; ++r) {
    const std::vector<int> row = ShownInRow(toolbars, r);
    if (row.empty()) continue;
    int top = INT32_MAX, height = 0;
    for (int i : row) {
      top = std::min(top, toolbars[static_cast<size_t>(i)].place.top);
      height = std::max(height, toolbars[static_cast<size_t>(i)].height);
    }
    const bool aboveFirst = r == 0 && middle < top;
    // With two rows 24 high at tops 0 and 24, a middle below 6 makes a new row before row 0, 6 to
    // 17 joins row 0, 18 to 29 makes a new row before row 1, and 30 to 41 joins row 1. From 42 on
    // neither matches, and the toolbar gets a row after the last shown one.
    if (aboveFirst || (middle >= top - (top - previousTop) / 4 && middle < top + height / 4)) newRowBefore = r;
    else if (middle >= top + height / 4 && middle < top + 3 * height / 4) join = r;
    previousTop = top;
  }
  if (newRowBefore < 0 && join < 0) newRowBefore = lastRow + 1;
  int targetColumn = -1;
  if (join >= 0) {
    const std::vector<int> row = ShownInRow(toolbars, join);
    int previousLeft = 0;
    for (int i : row) {
      const ToolbarPlace& t = toolbars[static_cast<size_t>(i)];
      const int left = t.place.left;
      // Each toolbar catches drops from halfway back to its left neighbour's start up to its own
      // middle. With toolbars at 0 (width 100) and 100 (width 60), a left edge of 40 goes before
      // the first, 120 before the second, and 140 after both.
      if (left - (left - previousLeft) / 2 <= drop.left && drop.left <= left + t.width / 2) {
        targetColumn = t.column;
        break;
      }
      previousLeft = left;
    }
    if (targetColumn < 0) targetColumn = row.empty() ? 0 : toolbars[static_cast<size_t>(row.back())].column + 1;
  }

  // Out of its old place.
  ToolbarPlace& moving = toolbars[static_cast<size_t>(index)];
  // Kept before anything is renumbered, since the corrections below compare with the old slot.
  const int oldRow = moving.row, oldColumn = moving.column;
  bool alone = true;
  for (int i = 0; i < static_cast<int>(toolbars.size()); ++i)
    if (i != index && toolbars[static_cast<size_t>(i)].row == oldRow) alone = false;
  for (int i = 0; i < static_cast<int>(toolbars.size()); ++i) {
    if (i == index) continue;
    ToolbarPlace& t = toolbars[static_cast<size_t>(i)];
    if (t.row == oldRow && t.column > oldColumn) --t.column;
    if (alone && t.row > oldRow) --t.row;
  }
  if (alone) {
    if (join == oldRow) {  // back into its own row: a row of its own again
      join = -1;
      newRowBefore = oldRow;
    } else if (join > oldRow) {
      // The target was found with the toolbar still in its old row. That row is now closed, so
      // later targets move up by one: dragging row 0 to before row 2 becomes before row 1.
      --join;
    } else if (newRowBefore > oldRow) {
      --newRowBefore;
    }
  } else if (join == oldRow && targetColumn > oldColumn) {
    // The same correction within a row: moving column 0 to before column 2 aims at column 1 once
    // the gap is closed.
    --targetColumn;
  }

  // Into the new one.
  if (join < 0) {
    // Makes room first, so that the toolbar's new row is its own.
    for (int i = 0; i < static_cast<int>(toolbars.size()); ++i)
      if (i != index && toolbars[static_cast<size_t>(i)].row >= newRowBefore) ++toolbars[static_cast<size_t>(i)].row;
    moving.row = newRowBefore;
    moving.column = 0;
  } else {
    for (int i = 0; i < static_cast<int>(toolbars.size()); ++i) {
      ToolbarPlace& t = toolbars[static_cast<size_t>(i)];
      if (i != index && t.row == join && t.column >= targetColumn) ++t.column;
    }
    moving.row = join;
    moving.column = targetColumn;
  }
}

}  // namespace zv
