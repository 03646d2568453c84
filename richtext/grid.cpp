/*
 * Builds, lays out, selects in, edits and writes out a grid of cells held row by row in one flat
 * array of slots. Methods that take a range first pass it through Normalised and then sort it into
 * a caret, whole rows, whole columns, the whole grid or an inner block. Changes of shape go
 * through resized, which moves the cells into a new matrix and puts that in the old one's place,
 * so a caller must go on with the returned pointer and leave its own members alone. Edits end by
 * adding the new carets and calling ShowEdit, or hand the work to the parent when the range
 * reaches the grid's edge.
 */
#include "richtext/grid.h"

#include <algorithm>
#include <string>

#include "base/errors.h"
#include "core/streams.h"
#include "richtext/box_measures.h"
#include "richtext/chars.h"
#include "richtext/editor.h"
#include "richtext/editor_selection.h"
#include "richtext/exprcode.h"
#include "richtext/layout.h"
#include "richtext/rows.h"
#include "richtext/text_export.h"
#include "richtext/translation_table.h"

namespace zv {

using richtext::Layout;

namespace {

// Entries of kStructureTable that exportText expands around and between the cells.
constexpr int kMatrixBeginEntry = 120;
constexpr int kBetweenColumnsEntry = 121;
constexpr int kBetweenRowsEntry = 122;
constexpr int kMatrixEndEntry = 123;

// A block with its ends in order and held to the grid.
struct Block {
  // Columns [first, end) and rows [firstRow, endRow); an empty span on either axis is a caret.
  int32_t first, end, firstRow, endRow;
};

// A range may have been dragged backwards or outlive a change of size, so its ends are sorted and
// clamped here. With 3 columns, start 5 and end 1 give first 1 and end 3. Each end is clamped from
// its own start upwards, which keeps first <= end even when both lay outside the grid.
Block Normalised(const EditRange& range, int32_t rows, int32_t columns) {
  Block b{std::min(range.start, range.end), std::max(range.start, range.end),
          std::min(range.firstRow, range.endRow), std::max(range.firstRow, range.endRow)};
  b.first = std::clamp(b.first, 0, columns);
  b.end = std::clamp(b.end, b.first, columns);
  b.firstRow = std::clamp(b.firstRow, 0, rows);
  b.endRow = std::clamp(b.endRow, b.firstRow, rows);
  return b;
}

// The range after node in its parent.
void CaretAfter(eExpr& node) {
  // The range is taken from the node's present parent, so the node must already be in its place in
  // the tree.
  const EditRange after = node.getEnclosingSel();
  AddRangeRec(&after);
}

}  // namespace

// Negative sizes count as 0, in the slot count as well as in the fields, so the two agree. The
// cells are not made here; whoever constructs a matrix has to fill the slots, as NewMatrix and
// resized do.
eMatrix::eMatrix(int32_t rows, int32_t columns)
    : eSlotNode(std::max(0, rows) * std::max(0, columns)), rows_(std::max(0, rows)),
      columns_(std::max(0, columns)) {}

// Copies the shape and colour alone; the new matrix's cells are still to be set.
eExpr* eMatrix::cloneNode() const {
  auto* matrix = new eMatrix(rows_, columns_);
  matrix->colour = colour;
  return matrix;
}

// The first cell alone decides. The null test lets this be asked of a matrix whose slots are not
// filled yet.
bool eMatrix::isStack() const {
  return columns_ == 1 && rows_ > 0 && cell(0, 0) != nullptr && cell(0, 0)->isParagraph();
}

// Children must have been sized already, since their widths, axes and depths are read here. A
// stack keeps each paragraph's own height, while other grids give every column the widest cell's
// width and every row the same height.
void eMatrix::sizeSelf() {
  // Without this exit the axis and baseline code below would ask for cells that do not exist.
  if (rows_ == 0 || columns_ == 0) {
    boxes::FinishBox(*this, 0, 0, 0, 0, 6);
    return;
  }
  int32_t m = 6, widest = 0, axis = 0, depth = 0;
  for (eExpr* c : slots_) {
    m = std::max(m, c->emSize);
    widest = std::max(widest, c->width());
    axis = std::max(axis, c->zone.axis);
    depth = std::max(depth, boxes::Depth(*c));
  }
  int32_t width = 0, height = 0;
  if (isStack()) {
    // Paragraphs are set flush left, one under another, an eighth of the em apart. The gap added
    // after the last one is taken off again for the height.
    const int32_t gap = m / 8;
    int32_t y = 0;
    for (int32_t i = 0; i < rows_; ++i) {
      eExpr& c = *cell(i, 0);
      boxes::PlaceChild(c, 0, y);
      y = c.zone.bottom + gap;
    }
    width = widest;
    height = y - gap;
  } else {
    // Each cell gets an eighth of an em on every side, and e more is split between the sides. With
    // m = 64, e is 2, a column is widest + 18 wide and a row is axis + depth + 18 high. Rounding e
    // / 2 down and (e + 1) / 2 up keeps the sum exact for an odd e.
    const int32_t e = std::max(1, m / 32);
    const int32_t columnWidth = widest + m / 4 + e;
    const int32_t above = axis + m / 8 + e / 2;
    const int32_t below = depth + m / 8 + (e + 1) / 2;
    const int32_t rowHeight = above + below;
    for (int32_t i = 0; i < rows_; ++i) {
      for (int32_t j = 0; j < columns_; ++j) {
        eExpr& c = *cell(i, j);
        // The cell is centred across its column, but vertically its axis is put on the row's axis,
        // so cells of different heights line up along a row.
        boxes::PlaceChild(c, columnWidth * j + (columnWidth - c.width()) / 2,
                          i * rowHeight + above - c.zone.axis);
      }
    }
    width = columnWidth * columns_;
    height = rowHeight * rows_;
  }
  const eExpr& middle = *cell(rows_ / 2, 0);
  // With an odd number of rows the grid's axis is that of the middle row. With an even number it
  // is halfway between the two middle rows: for 4 rows, between the bottom of row 1 and the top of
  // row 2.
  const int32_t ownAxis =
      rows_ % 2 == 1 ? middle.zone.top + middle.zone.axis
                     : (middle.zone.top + cell((rows_ - 1) / 2, 0)->zone.bottom) / 2;
  // The baseline comes from the first cell of the last row.
  const eExpr& last = *cell(rows_ - 1, 0);
  boxes::FinishBox(*this, width, height, ownAxis, last.zone.top + last.zone.baseline, m);
}

// Multiplying before dividing makes the last edge equal the full width: width 100 over 3 columns
// gives 0, 33, 66 and 100.
int32_t eMatrix::columnEdge(int32_t j) const {
  return columns_ > 0 ? j * width() / columns_ : 0;
}

// Rows of a stack differ in height, so an inner edge lies midway in the gap between two
// neighbouring paragraphs. The tests on i come first because the cells i - 1 and i exist only for
// inner edges.
int32_t eMatrix::rowEdge(int32_t i) const {
  if (rows_ == 0) return 0;
  if (!isStack()) return i * height() / rows_;
  if (i <= 0) return 0;
  if (i >= rows_) return height();
  return (cell(i - 1, 0)->zone.bottom + cell(i, 0)->zone.top) / 2;
}

// On entry the area's left and top give the grid's origin; on return the area covers the block.
// Both are saved first because the area is overwritten. A caret gives an area of zero width or
// height.
void eMatrix::getHiliteArea(const EditRange& range, Zone& area) {
  const Block b = Normalised(range, rows_, columns_);
  const int32_t left = area.left;
  const int32_t top = area.top;
  area.left = left + columnEdge(b.first);
  area.right = left + columnEdge(b.end);
  area.top = top + rowEdge(b.firstRow);
  area.bottom = top + rowEdge(b.endRow);
}

// Turns a press point and the current point into a block, a caret, one cell's own selection or the
// whole grid as seen from the parent. A double click skips the measuring and takes the whole grid.
void eMatrix::hitTest(ZonePoint anchor, ZonePoint current, EditRange& out) {
  out = EditRange{this, 0, columns_, 0, rows_};
  if (!DoubleClickFlag()) {
    const Zone& z = Layout().current;
    // The first index whose edge the smaller point passes by three quarters, and the last
    // whose edge the larger point passes by a quarter.
    auto span = [](int32_t lo, int32_t hi, int32_t count, int32_t origin, auto edge,
                   int32_t& first, int32_t& end) {
      // With edges at 0, 100 and 200, a click at 50 gives first 0 and end 1, which is column 0. A
      // click at 90 passes 75 but not 125, so both become 1, a caret on that edge. A drag from 80
      // to 190 gives 1 and 2. Since the quarter mark never lies beyond the three-quarter mark, end
      // cannot fall below first.
      first = end = 0;
      int32_t previous = origin;
      for (int32_t i = 0; i <= count; ++i) {
        const int32_t e = origin + edge(i);
        if ((3 * e + previous) / 4 < lo) first = i;
        if ((e + 3 * previous) / 4 < hi) end = i;
        previous = e;
      }
    };
    span(std::min(anchor.y, current.y), std::max(anchor.y, current.y), rows_, z.top,
         [this](int32_t i) { return rowEdge(i); }, out.firstRow, out.endRow);
    span(std::min(anchor.x, current.x), std::max(anchor.x, current.x), columns_, z.left,
         [this](int32_t j) { return columnEdge(j); }, out.start, out.end);
  }
  // A fully covered grid is selected as one item of its parent. A grid without a parent keeps its
  // own full range.
  if (out.start == 0 && out.end == columns_ && out.firstRow == 0 && out.endRow == rows_) {
    if (parent != nullptr) out = EditRange{parent, index, index + 1, 0, 1};
    return;
  }
  // One cell alone is selected through the cell's own range, so that the selection lies inside it
  // and not in the grid.
  if (out.end == out.start + 1 && out.endRow == out.firstRow + 1) {
    out = cell(out.firstRow, out.start)->getSelfSel();
    return;
  }
  if (out.start == out.end) {
    // In a stack, a hit at the left or right edge is turned into rows. For a click on row 2 the
    // span 2 to 3 becomes a row caret at 2 on the left edge and at 3 on the right edge.
    if (isStack() && out.firstRow < out.endRow) {
      if (out.start == 0) {
        --out.endRow;
      } else {
        ++out.firstRow;
      }
      out.start = 0;
      out.end = 1;
    } else {
      // A column caret spans all rows. As this comes before the row test, a click near both a
      // column edge and a row edge ends as a column caret.
      out.firstRow = 0;
      out.endRow = rows_;
    }
  }
  if (out.firstRow == out.endRow) {
    out.start = 0;
    out.end = columns_;
  }
}

void eMatrix::click(ZonePoint anchor, ZonePoint current, EditRange& out) {
  hitTest(anchor, current, out);
}
void eMatrix::rightClick(ZonePoint anchor, ZonePoint current, EditRange& out) {
  hitTest(anchor, current, out);
}

// The caret position just after the grid in its parent; a grid with no parent answers with itself.
EditRange eMatrix::getEnclosingSel() const {
  if (parent != nullptr) return EditRange{parent, index + 1, index + 1};
  return getSelfSel();
}

EditRange eMatrix::getSelfSel() const {
  return EditRange{const_cast<eMatrix*>(this), 0, columns_, 0, rows_};
}

// The result is a new matrix of copies that the caller owns, or null for a caret, which holds no
// cells.
eExpr* eMatrix::extract(const EditRange& range) const {
  const Block b = Normalised(range, rows_, columns_);
  if (b.first == b.end || b.firstRow == b.endRow) return nullptr;
  NodeOwner copy(NewMatrix(b.endRow - b.firstRow, b.end - b.first));
  auto& matrix = static_cast<eMatrix&>(*copy);
  matrix.colour = colour;
  for (int32_t i = b.firstRow; i < b.endRow; ++i)
    for (int32_t j = b.first; j < b.end; ++j)
      matrix.setCell(i - b.firstRow, j - b.first, cell(i, j)->copy());
  return copy.release();
}

// Cells are moved, not copied, so pointers to the surviving ones stay valid across a resize;
// backspaceIntoChild depends on this. Cells in the replaced span stay behind in the old matrix.
eMatrix* eMatrix::resized(int32_t rows, int32_t columns, int32_t rowFrom, int32_t rowTo,
                          int32_t rowCount, int32_t columnFrom, int32_t columnTo,
                          int32_t columnCount) {
  auto* fresh = new eMatrix(rows, columns);
  fresh->colour = colour;
  fresh->zone = zone;
  // Where an old index lands: before the replaced span as it was, after it shifted; inside it
  // nowhere.
  auto moved = [](int32_t k, int32_t from, int32_t to, int32_t n) {
    // With from 1, to 2 and n 3, index 0 stays, index 1 is dropped and index 2 lands on 4, leaving
    // 1 to 3 for the new cells.
    if (k < from) return k;
    if (k >= to) return k - (to - from) + n;
    return int32_t{-1};
  };
  for (int32_t i = 0; i < rows_; ++i) {
    const int32_t r = moved(i, rowFrom, rowTo, rowCount);
    for (int32_t j = 0; j < columns_; ++j) {
      const int32_t c = moved(j, columnFrom, columnTo, columnCount);
      if (r >= 0 && c >= 0) fresh->setCell(r, c, detachCell(i, j));
    }
  }
  // The slots still null are exactly the inserted ones, so every cell exists before the matrix
  // enters the tree.
  for (int32_t k = 0; k < fresh->childCount; ++k)
    if (fresh->child(k) == nullptr) fresh->setChild(k, NewEmptyRow());
  // Ranges are pointed at the new matrix before the old one gives up its place. After ReplaceNode
  // no member of this may be used.
  RedirectRanges(this, fresh);
  ReplaceNode(this, fresh);
  return fresh;
}

// Equal from and to insert n rows, and n of 0 deletes the span. The column span passed on is empty
// and lies at the end, so every column keeps its index.
eMatrix* eMatrix::resizeRows(int32_t from, int32_t to, int32_t n) {
  from = std::clamp(from, 0, rows_);
  to = std::clamp(to, from, rows_);
  return resized(rows_ - (to - from) + n, columns_, from, to, n, columns_, columns_, 0);
}

eMatrix* eMatrix::resizeColumns(int32_t from, int32_t to, int32_t n) {
  from = std::clamp(from, 0, columns_);
  to = std::clamp(to, from, columns_);
  return resized(rows_, columns_ - (to - from) + n, rows_, rows_, 0, from, to, n);
}

// Takes ownership of node. Whole columns or rows in the range are replaced by as many as the node
// brings, a caret being an empty span of them; an inner block keeps its size and is filled.
void eMatrix::insert(const EditRange& range, eExpr* node) {
  NodeOwner owned(node);
  // A row that holds nothing but a grid is opened, so that its cells are spread over the block
  // instead of the grid being nested in each cell.
  if (owned->isSequence() && owned->childCount == 1 && owned->child(0)->isGrid())
    owned.reset(owned->detachChild(0));
  if (!owned->isGrid() && !owned->isSequence()) owned.reset(WrapInRow(owned.release()));
  const Block b = Normalised(range, rows_, columns_);
  const bool allRows = b.firstRow == 0 && b.endRow == rows_;
  const bool allColumns = b.first == 0 && b.end == columns_;
  // Replacing everything is left to the parent, which swaps the grid for the node. The holder is
  // read first and nothing of this grid is touched afterwards.
  if (allRows && allColumns && parent != nullptr) {
    eExpr* holder = parent;
    holder->insert(EditRange{holder, index, index + 1}, owned.release());
    return;
  }
  int32_t tileRows = 1, tileColumns = 1;
  if (owned->isGrid()) {
    const auto& inserted = static_cast<const eMatrix&>(*owned);
    tileRows = inserted.rows();
    tileColumns = inserted.columns();
  }
  eMatrix* grid = this;
  Block block = b;
  // A 1 x 2 grid inserted at a column caret of a 3-row grid adds two columns, and its one row is
  // repeated in all three rows by the remainder below.
  if (allRows) {
    grid = resizeColumns(b.first, b.end, tileColumns);
    block.end = b.first + tileColumns;
  } else if (allColumns) {
    grid = resizeRows(b.firstRow, b.endRow, tileRows);
    block.endRow = b.firstRow + tileRows;
  }
  for (int32_t i = block.firstRow; i < block.endRow; ++i) {
    for (int32_t j = block.first; j < block.end; ++j) {
      const eExpr* source =
          owned->isGrid() ? static_cast<const eMatrix&>(*owned).cell(
                                (i - block.firstRow) % tileRows, (j - block.first) % tileColumns)
                          : owned.get();
      // Each cell gets its own copy; the source stays with owned and is released at the end.
      grid->setCell(i, j, source->copy());
    }
  }
  Editor().lastInserted = EditRange{grid, block.first, block.end, block.firstRow, block.endRow};
}

// A caret is reported through onCaret, a full range visits the grid node itself, and a partial
// block visits its cells without the grid.
void eMatrix::traverseSel(const EditRange& range, bool, bool recurse, const NodeCallback& onNode,
                          const NodeCallback& onLeaf, const CaretCallback& onCaret) {
  const Block b = Normalised(range, rows_, columns_);
  if ((b.first == b.end || b.firstRow == b.endRow) && onCaret) {
    onCaret(range);
  } else if (b.first == 0 && b.end == columns_ && b.firstRow == 0 && b.endRow == rows_) {
    TraverseTree(*this, recurse, onNode, onLeaf);
  } else {
    for (int32_t i = b.firstRow; i < b.endRow; ++i)
      for (int32_t j = b.first; j < b.end; ++j) TraverseTree(*cell(i, j), recurse, onNode, onLeaf);
  }
  Editor().lastInserted = range;
}

void eMatrix::exitToEnd(const EditRange&) {
  const EditRange after = getEnclosingSel();
  AddRangeRec(&after);
}

// Without Shift a block first collapses to a column caret at its left edge. Otherwise the caret
// moves one column, and from column 0 it goes on in the parent from the place before the grid. A
// row caret starts at column 0, so it leaves the grid at once.
void eMatrix::caretLeft(const EditRange& range) {
  const Block b = Normalised(range, rows_, columns_);
  const bool block = b.first != b.end && b.firstRow != b.endRow;
  if (block && !ShiftDown()) {
    AddRange(this, b.first, b.first, 0, rows_);
  } else if (b.first == 0 && parent != nullptr) {
    parent->caretLeft(EditRange{parent, index, index});
  } else {
    AddRange(this, std::max(0, b.first - 1), std::max(0, b.first - 1), 0, rows_);
  }
}

// The mirror of caretLeft: a row caret already ends at the last column, so it too leaves the grid
// at once.
void eMatrix::caretRight(const EditRange& range) {
  const Block b = Normalised(range, rows_, columns_);
  const bool block = b.first != b.end && b.firstRow != b.endRow;
  if (block && !ShiftDown()) {
    AddRange(this, b.end, b.end, 0, rows_);
  } else if (b.end < columns_) {
    AddRange(this, b.end + 1, b.end + 1, 0, rows_);
  } else if (parent != nullptr) {
    parent->caretRight(EditRange{parent, index + 1, index + 1});
  } else {
    AddRangeRec(&range);
  }
}

// A block collapses to a row caret at its top edge, and a caret moves up one row. It stops at row
// 0 and does not pass to the parent.
void eMatrix::caretUp(const EditRange& range) {
  const Block b = Normalised(range, rows_, columns_);
  const bool block = b.first != b.end && b.firstRow != b.endRow;
  const int32_t row = block && !ShiftDown() ? b.firstRow : std::max(0, b.firstRow - 1);
  AddRange(this, 0, columns_, row, row);
}

void eMatrix::caretDown(const EditRange& range) {
  const Block b = Normalised(range, rows_, columns_);
  const bool block = b.first != b.end && b.firstRow != b.endRow;
  const int32_t row = block && !ShiftDown() ? b.endRow : std::min(rows_, b.endRow + 1);
  AddRange(this, 0, columns_, row, row);
}

// Adds one range for each cell of the block, so several selections can result. A caret has no
// cells and is added back as it was.
void eMatrix::selectIn(const EditRange& range) {
  const Block b = Normalised(range, rows_, columns_);
  if (b.first == b.end || b.firstRow == b.endRow) {
    AddRangeRec(&range);
    return;
  }
  for (int32_t i = b.firstRow; i < b.endRow; ++i)
    for (int32_t j = b.first; j < b.end; ++j) {
      const EditRange whole = cell(i, j)->getSelfSel();
      AddRangeRec(&whole);
    }
}

void eMatrix::selectOut(const EditRange& range) {
  if (parent == nullptr) {
    AddRangeRec(&range);
    return;
  }
  const EditRange whole = parent->getSelfSel();
  AddRangeRec(&whole);
}

void eMatrix::selectFirst(const EditRange& range) {
  const Block b = Normalised(range, rows_, columns_);
  // A caret after the last column or row has no cell behind it, so the range then stays as it is.
  if (b.first < columns_ && b.firstRow < rows_) {
    const EditRange whole = cell(b.firstRow, b.first)->getSelfSel();
    AddRangeRec(&whole);
    return;
  }
  AddRangeRec(&range);
}

// Takes ownership of made and puts a copy in each cell concerned, each with its own caret after
// it. The shape changes as in insert, with one new column or row in place of the block.
void eMatrix::typeIntoBlock(eExpr* made) {
  NodeOwner typed(made);
  const Block b = Normalised(Editor().current, rows_, columns_);
  const bool allRows = b.firstRow == 0 && b.endRow == rows_;
  const bool allColumns = b.first == 0 && b.end == columns_;
  eMatrix* grid = this;
  Block block = b;
  // Typing over the whole grid puts the typed node in its place. The caret is set after
  // ReplaceNode, because CaretAfter asks the node for its parent.
  if (allRows && allColumns && parent != nullptr) {
    eExpr* node = typed.release();
    ReplaceNode(this, node);
    CaretAfter(*node);
    ShowEdit(*node);
    return;
  }
  if (allRows && b.first == b.end && (b.first == 0 || b.first == columns_) && parent != nullptr) {
    // A caret at the grid's left or right edge types beside the grid.
    const int32_t at = b.first == 0 ? index : index + 1;
    eExpr* holder = parent;
    // The parent reads the caret from the editor and makes its own typed node, so the one made
    // here is not used.
    Editor().current = EditRange{holder, at, at};
    holder->keystroke();
    return;
  }
  if (allRows) {
    grid = resizeColumns(b.first, b.end, 1);
    block.end = b.first + 1;
  } else if (allColumns) {
    grid = resizeRows(b.firstRow, b.endRow, 1);
    block.endRow = b.firstRow + 1;
  }
  for (int32_t i = block.firstRow; i < block.endRow; ++i) {
    for (int32_t j = block.first; j < block.end; ++j) {
      eRow* row = WrapInRow(typed->copy());
      grid->setCell(i, j, row);
      CaretAfter(*row->child(0));
    }
  }
  ShowEdit(*grid);
}

void eMatrix::keystroke() { typeIntoBlock(NewTypedChar()); }

void eMatrix::addKey(uint16_t key) { typeIntoBlock(NewWideWordFromKey(key)); }

// An inner block cannot be removed without breaking the rectangle, so its cells become
// placeholders and the grid keeps its shape.
void eMatrix::clearBlock(const EditRange& block) {
  const Block b = Normalised(block, rows_, columns_);
  for (int32_t i = b.firstRow; i < b.endRow; ++i) {
    for (int32_t j = b.first; j < b.end; ++j) {
      eExpr* row = NewPlaceholderRow(colour, false);
      setCell(i, j, row);
      CaretAfter(*row->child(0));
    }
  }
  ShowEdit(*this);
}

void eMatrix::backspace(int direction) {
  const EditRange range = Editor().current;
  Block b = Normalised(range, rows_, columns_);
  const bool columnCaret = b.first == b.end;
  const bool rowCaret = b.firstRow == b.endRow;
  if (columnCaret || rowCaret) {
    // A negative direction deletes what lies before a caret. With any other direction the caret is
    // left where it is.
    if (direction >= 0) {
      AddRangeRec(&range);
      return;
    }
    const int32_t at = columnCaret ? b.first : b.firstRow;
    if (at == 0) {
      if (parent == nullptr) {
        AddRangeRec(&range);
        return;
      }
      eExpr* holder = parent;
      // The editor's current range must be set before the call, since backspace takes its range
      // from there and not from an argument.
      Editor().current = EditRange{holder, index, index};
      holder->backspace(direction);
      return;
    }
    // The column (or row) before the caret is deleted.
    b = columnCaret ? Block{at - 1, at, 0, rows_} : Block{0, columns_, at - 1, at};
  }
  // Tested after a caret has been widened, so a caret after the single column of a grid counts as
  // the whole grid and removes it.
  const bool allRows = b.firstRow == 0 && b.endRow == rows_;
  const bool allColumns = b.first == 0 && b.end == columns_;
  if (allRows && allColumns) {
    if (parent == nullptr || !parent->isSequence()) {
      AddRangeRec(&range);
      return;
    }
    // The index is saved because the grid leaves the tree in resize, and the caret goes into the
    // sequence that resize returns.
    const int32_t at = index;
    eSequence* holder = static_cast<eSequence*>(parent)->resize(at, at + 1, 0);
    AddRange(holder, at, at);
    ShowEdit(*holder);
    return;
  }
  if (allRows) {
    eMatrix* grid = resizeColumns(b.first, b.end, 0);
    // If one cell is left, its content replaces the grid and the caret and redisplay are done
    // there. A deleted column that was not the first stood to the right of that cell, so the caret
    // is asked to go one position further.
    if (UnwrapSingleCell(grid, b.first != 0)) return;
    AddRange(grid, b.first, b.first, 0, grid->rows());
    ShowEdit(*grid);
    return;
  }
  if (allColumns) {
    eMatrix* grid = resizeRows(b.firstRow, b.endRow, 0);
    if (UnwrapSingleCell(grid, b.firstRow != 0)) return;
    AddRange(grid, 0, grid->columns(), b.firstRow, b.firstRow);
    ShowEdit(*grid);
    return;
  }
  clearBlock(EditRange{this, b.first, b.end, b.firstRow, b.endRow});
}

// Joins cell k to the end of the cell before it in slot order. With 3 columns, k = 3 is row 1,
// column 0, and joins the last cell of row 0.
void eMatrix::backspaceIntoChild(int32_t k) {
  if (k < 1 || k >= childCount) {
    eExpr::backspaceIntoChild(k);
    return;
  }
  const int32_t r = k / columns_;
  const int32_t c = k % columns_;
  NodeOwner moving(detachChild(k));
  // An empty row fills the slot at once, so the grid has no null cell while the rest is
  // rearranged.
  setChild(k, NewEmptyRow());
  auto* previous = static_cast<eSequence*>(child(k - 1));
  // The join position is taken before the insertion, and the row is taken from InsertIntoRow's
  // result because it may be another object.
  const int32_t junction = previous->childCount;
  previous = InsertIntoRow(previous, junction, junction, moving.release());
  eMatrix* grid = this;
  bool emptyRow = true;
  for (int32_t j = 0; j < columns_; ++j)
    if (cell(r, j)->childCount > 0) emptyRow = false;
  // In a single row the emptied column goes; c is at least 1 there, so the previous cell survives.
  // With more rows, a row goes when its first cell was joined upwards and nothing is left in it.
  // Otherwise the emptied cell stays.
  if (rows_ == 1) {
    grid = resizeColumns(c, c + 1, 0);
  } else if (c == 0 && emptyRow) {
    grid = resizeRows(r, r + 1, 0);
  }
  if (grid->childCount == 1 && grid->parent != nullptr && grid->parent->isSequence()) {
    // A single cell left: its children stand in the grid's place.
    eExpr* holder = grid->parent;
    const int32_t at = grid->index;
    NodeOwner content(grid->detachChild(0));
    eSequence* row = InsertIntoRow(static_cast<eSequence*>(holder), at, at + 1, content.release());
    // The children now start at position at in the parent, so the join is shifted by it: at 4 and
    // junction 2 give 6.
    AddRange(row, at + junction, at + junction);
    ShowEdit(*row);
    return;
  }
  AddRange(previous, junction, junction);
  ShowEdit(*grid);
}

// The row and column counts come before the cells, which follow row by row, so a reader can tell
// where each cell belongs.
void eMatrix::writeExprCode(ExprCodeWriter& writer) const {
  writer.beginNode(*this);
  writer.code('[');
  writer.number(rows_);
  writer.number(columns_);
  writer.number(0);
  for (int32_t i = 0; i < childCount; ++i) child(i)->writeExprCode(writer);
  writer.code('}');
}

void eMatrix::exportText() const {
  // A stack is written as plain paragraphs with line breaks between them and no matrix markup.
  if (isStack()) {
    for (int32_t i = 0; i < rows_; ++i) {
      if (i > 0) WriteExportText("\n");
      cell(i, 0)->exportText();
    }
    return;
  }
  // The template asks for the sizes by letter: 0 stands for the rows, any other for the columns.
  const TemplateCallback dimensions = [this](int letter) {
    WriteExportText(std::to_string(letter == 0 ? rows_ : columns_));
  };
  ExpandTemplate(kStructureTable, kMatrixBeginEntry, &dimensions);
  for (int32_t i = 0; i < rows_; ++i) {
    if (i > 0) ExpandTemplate(kStructureTable, kBetweenRowsEntry, nullptr);
    for (int32_t j = 0; j < columns_; ++j) {
      if (j > 0) ExpandTemplate(kStructureTable, kBetweenColumnsEntry, nullptr);
      cell(i, j)->exportText();
    }
  }
  ExpandTemplate(kStructureTable, kMatrixEndEntry, nullptr);
}

// Every slot is filled, because layout and editing use cells without testing for null.
eMatrix* NewMatrix(int32_t rows, int32_t columns) {
  auto* matrix = new eMatrix(rows, columns);
  for (int32_t k = 0; k < matrix->childCount; ++k) matrix->setChild(k, NewEmptyRow());
  return matrix;
}

eMatrix* NewMatrixOfPlaceholders(int32_t rows, int32_t columns) {
  auto* matrix = new eMatrix(rows, columns);
  for (int32_t k = 0; k < matrix->childCount; ++k)
    matrix->setChild(k, NewPlaceholderRow(0, false));
  return matrix;
}

// Needs a sequence as parent, since the content may be several items that take the place of one.
bool UnwrapSingleCell(eMatrix* matrix, bool caretAfter) {
  if (matrix->childCount != 1 || matrix->parent == nullptr || !matrix->parent->isSequence())
    return false;
  eExpr* holder = matrix->parent;
  const int32_t at = matrix->index;
  NodeOwner content(matrix->detachChild(0));
  // Counted before the content is given away. The minimum below keeps the caret at the start when
  // the content is empty and there is nothing to step over.
  const int32_t count = content->isSequence() ? content->childCount : 1;
  eSequence* row = InsertIntoRow(static_cast<eSequence*>(holder), at, at + 1, content.release());
  const int32_t caret = std::min(at + (caretAfter ? 1 : 0), at + count);
  AddRange(row, caret, caret);
  ShowEdit(*row);
  return true;
}

}  // namespace zv
