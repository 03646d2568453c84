// New lines and new fields in rich text. The command starts at the range's own node and climbs:
// a word splits at the caret and hands its parent the caret between the halves; a sequence hands
// its parent its own index; a box stacks the two parts of the split child in a matrix of two rows
// (a line) or two columns (a field), so that a comment's paragraph becomes a list of paragraphs;
// a matrix gains a row (or a column) holding what followed the caret.
#include <algorithm>

#include "richtext/boxes.h"
#include "richtext/chars.h"
#include "richtext/editor.h"
#include "richtext/editor_selection.h"
#include "richtext/grid.h"
#include "richtext/rows.h"

namespace zv {
namespace {

// The sequence split at the caret: the children before it move into a new sequence of the same
// class (returned); the sequence keeps those from the caret on, in a replacement given back in
// `rest`.
eSequence* SplitAtCaret(eSequence* sequence, int32_t caret, eSequence*& rest) {
  caret = std::clamp(caret, 0, sequence->childCount);
  NodeOwner before(sequence->emptyLike(caret));
  before->colour = sequence->colour;
  for (int32_t j = 0; j < caret; ++j) before->setChild(j, sequence->detachChild(j));
  rest = sequence->resize(0, caret, 0);
  return static_cast<eSequence*>(before.release());
}

// The caret position in `holder` the current range gives (its start, held to the children).
int32_t CaretIn(const eExpr& holder) {
  const EditRange& current = Editor().current;
  const int32_t at = current.node == &holder ? std::min(current.start, current.end) : 0;
  return std::clamp(at, 0, holder.childCount);
}

}  // namespace

void eExpr::nextLine(int32_t) {}
void eExpr::nextField(int32_t) {}

namespace {

// The word's selected characters go and the word is cut at the caret (its tail in a new slot
// after it); the current range becomes the caret between the parts in the parent, which is
// given back (null when the word stands in no sequence).
eSequence* CutWordAtCaret(eWord& word, int32_t& position) {
  if (word.parent == nullptr || !word.parent->isSequence()) return nullptr;
  const EditRange range = Editor().current;
  const int32_t start = std::clamp(std::min(range.start, range.end), 0, word.length());
  const int32_t end = std::clamp(std::max(range.start, range.end), start, word.length());
  eWord* cut = start < end ? word.replaceChars(start, end, "") : &word;
  const int32_t at = cut->index;
  auto* sequence = static_cast<eSequence*>(cut->parent);
  position = at + 1;
  if (cut->length() == 0) {
    sequence = sequence->resize(at, at + 1, 0);
    position = at;
  } else if (start == 0) {
    position = at;
  } else if (start < cut->length()) {
    NodeOwner tail(cut->copy());
    static_cast<eWord*>(tail.get())->replaceChars(0, start, "");
    cut->replaceChars(start, cut->length(), "");
    sequence = InsertIntoRow(sequence, at + 1, at + 1, tail.release());
  }
  Editor().current = EditRange{sequence, position, position};
  return sequence;
}

}  // namespace

void eWord::nextLine(int32_t) {
  int32_t position = 0;
  if (eSequence* sequence = CutWordAtCaret(*this, position)) sequence->nextLine(position);
}

void eWord::nextField(int32_t) {
  int32_t position = 0;
  if (eSequence* sequence = CutWordAtCaret(*this, position)) sequence->nextField(position);
}

namespace {

// From the sequence's own range the selected children go first, the caret at their place; the
// sequence's parent continues from the sequence's index. The sequence that stands now is given
// back.
eSequence* ClearSelectedChildren(eSequence& sequence, int32_t i) {
  if (i >= 0) return &sequence;
  const int32_t start = CaretIn(sequence);
  const int32_t end = std::clamp(std::max(Editor().current.start, Editor().current.end), start,
                                 sequence.childCount);
  eSequence* self = start < end ? sequence.resize(start, end, 0) : &sequence;
  Editor().current = EditRange{self, start, start};
  return self;
}

}  // namespace

void eSequence::nextLine(int32_t i) {
  eSequence* self = ClearSelectedChildren(*this, i);
  if (self->parent != nullptr) self->parent->nextLine(self->index);
}

void eSequence::nextField(int32_t i) {
  eSequence* self = ClearSelectedChildren(*this, i);
  if (self->parent != nullptr) self->parent->nextField(self->index);
}

namespace {

// Child i of the box split at the caret and set in a two-cell matrix (rows for a line, columns
// for a field), which a new one-child sequence of the child's class holds in child i's place.
void StackChild(eExpr& box, int32_t i, bool line) {
  eExpr* slot = box.child(i);
  if (slot == nullptr || !slot->isSequence()) return;
  const int32_t caret = CaretIn(*slot);
  NodeOwner taken(box.detachChild(i));
  eSequence* rest = nullptr;
  NodeOwner before(SplitAtCaret(static_cast<eSequence*>(taken.release()), caret, rest));
  NodeOwner after(rest);
  NodeOwner matrix(NewMatrix(line ? 2 : 1, line ? 1 : 2));
  matrix->colour = before->colour;
  eSequence* holder = static_cast<eSequence*>(before.get())->emptyLike(1);
  NodeOwner wrapper(holder);
  eSequence* second = static_cast<eSequence*>(after.get());
  matrix->setChild(0, before.release());
  matrix->setChild(1, after.release());
  wrapper->setChild(0, matrix.release());
  box.setChild(i, wrapper.release());
  AddRange(second, 0, 0);
  ShowEdit(*holder);
}

}  // namespace

void eBox::nextLine(int32_t i) { StackChild(*this, i, true); }
void eBox::nextField(int32_t i) { StackChild(*this, i, false); }

void eMatrix::nextLine(int32_t k) { newLineOrField(k, true); }
void eMatrix::nextField(int32_t k) { newLineOrField(k, false); }

// From a cell (k): the cell is split at the caret and what follows the caret starts a new row
// below it (a line) or a new column right of it (a field); the other new cells get placeholders.
// From the grid's own range (-1) the new row or column goes after the range, holding an empty
// row. A field in a cell that has a cell after it on its row moves the split-off part to the
// start of that cell instead.
void eMatrix::newLineOrField(int32_t k, bool line) {
  const EditRange range = Editor().current;
  int32_t row = 0, column = 0;
  NodeOwner part;
  if (k >= 0 && k < childCount) {
    row = k / columns_;
    column = k % columns_;
    eExpr* cell = child(k);
    if (!cell->isSequence()) return;
    const int32_t caret = CaretIn(*cell);
    NodeOwner taken(detachChild(k));
    eSequence* rest = nullptr;
    setChild(k, SplitAtCaret(static_cast<eSequence*>(taken.release()), caret, rest));
    part.reset(rest);
  } else {
    row = std::max(range.firstRow, range.endRow) - 1;
    column = std::max(range.start, range.end) - 1;
    part.reset(NewEmptyRow());
  }
  row = std::clamp(row, 0, std::max(0, rows_ - 1));
  column = std::clamp(column, 0, std::max(0, columns_ - 1));
  if (!line && k >= 0 && rows_ > 1 && column + 1 < columns_) {
    auto* next = static_cast<eSequence*>(cell(row, column + 1));
    next = InsertIntoRow(next, 0, 0, part.release());
    const EditRange whole = next->getSelfSel();
    AddRangeRec(&whole);
    ShowEdit(*this);
    return;
  }
  eMatrix* grid = line ? resizeRows(row + 1, row + 1, 1) : resizeColumns(column + 1, column + 1, 1);
  const uint8_t gridColour = grid->colour;
  eExpr* received = part.get();
  if (line) {
    for (int32_t j = 0; j < grid->columns(); ++j)
      grid->setCell(row + 1, j, j == 0 ? part.release() : NewPlaceholderRow(gridColour, false));
    AddRange(received, 0, 0);
  } else {
    for (int32_t r = 0; r < grid->rows(); ++r)
      grid->setCell(r, column + 1,
                    r == row ? part.release() : NewPlaceholderRow(gridColour, false));
    const EditRange whole = received->getSelfSel();
    AddRangeRec(&whole);
  }
  ShowEdit(*grid);
}

}  // namespace zv
