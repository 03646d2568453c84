// Matrices in running text: rows x columns cells, each a row (or, for a stack of paragraphs, a
// paragraph in one column), laid out in uniform columns and rows. A grid has its own selection
// shape, the block: EditRange{grid, first column, end column, first row, end row}, ends
// exclusive; equal column ends make a column caret (all rows), equal row ends a row caret (all
// columns). Typing, deleting and pasting over a block grow and shrink the matrix by whole rows
// and columns.
#pragma once

#include <cstdint>

#include "richtext/enode.h"

namespace zv {

class eMatrix : public eSlotNode {
 public:
  eMatrix(int32_t rows, int32_t columns);

  eExpr* cloneNode() const override;
  void sizeSelf() override;
  void getHiliteArea(const EditRange& range, Zone& area) override;
  void click(ZonePoint anchor, ZonePoint current, EditRange& out) override;
  void rightClick(ZonePoint anchor, ZonePoint current, EditRange& out) override;
  EditRange getEnclosingSel() const override;
  EditRange getSelfSel() const override;
  eExpr* extract(const EditRange& range) const override;
  void insert(const EditRange& range, eExpr* node) override;
  void traverseSel(const EditRange& range, bool split, bool recurse, const NodeCallback& onNode,
                   const NodeCallback& onLeaf, const CaretCallback& onCaret) override;
  void exitToEnd(const EditRange& range) override;
  void caretLeft(const EditRange& range) override;
  void caretRight(const EditRange& range) override;
  void caretUp(const EditRange& range) override;
  void caretDown(const EditRange& range) override;
  void selectIn(const EditRange& range) override;
  void selectOut(const EditRange& range) override;
  void selectFirst(const EditRange& range) override;
  void keystroke() override;
  void backspace(int direction) override;
  void backspaceIntoChild(int32_t k) override;
  void addKey(uint16_t key) override;
  void nextLine(int32_t i) override;
  void nextField(int32_t i) override;
  void writeExprCode(ExprCodeWriter& writer) const override;
  void exportText() const override;
  bool isGrid() const override { return true; }

  int32_t rows() const { return rows_; }
  int32_t columns() const { return columns_; }
  eExpr* cell(int32_t i, int32_t j) const { return child(i * columns_ + j); }
  eExpr* detachCell(int32_t i, int32_t j) { return detachChild(i * columns_ + j); }
  void setCell(int32_t i, int32_t j, eExpr* node) { setChild(i * columns_ + j, node); }
  // One column whose first cell is a paragraph: paragraphs stacked top to bottom.
  bool isStack() const;
  // Boundaries in the grid's own coordinates.
  int32_t columnEdge(int32_t j) const;
  int32_t rowEdge(int32_t i) const;
  // A new matrix with rows (or columns) [from, to) replaced by n empty rows, every other cell
  // moved over, in this matrix's place (ranges follow it); this matrix is destroyed.
  eMatrix* resizeRows(int32_t from, int32_t to, int32_t n);
  eMatrix* resizeColumns(int32_t from, int32_t to, int32_t n);

 private:
  eMatrix* resized(int32_t rows, int32_t columns, int32_t rowFrom, int32_t rowTo, int32_t rowCount,
                   int32_t columnFrom, int32_t columnTo, int32_t columnCount);
  void hitTest(ZonePoint anchor, ZonePoint current, EditRange& out);
  void typeIntoBlock(eExpr* made);
  void newLineOrField(int32_t k, bool line);
  void clearBlock(const EditRange& block);

  int32_t rows_;
  int32_t columns_;
};

// A matrix of empty rows.
eMatrix* NewMatrix(int32_t rows, int32_t columns);
// Every cell a placeholder row (a row holding a "?" word).
eMatrix* NewMatrixOfPlaceholders(int32_t rows, int32_t columns);
// A 1 x 1 matrix gives way to its cell's content in the parent; the caret goes to the start of
// that content, or one position further with caretAfter. False when the matrix has more cells.
bool UnwrapSingleCell(eMatrix* matrix, bool caretAfter);

}  // namespace zv
