/*
 * Keeps a comment's content in one of two shapes: a paragraph of running text, or a paragraph
 * whose only child is a stack with a paragraph in each cell. Normalizing brings mixed content to
 * the second shape; splitting finds the cell that holds the caret, then cuts that cell and drops
 * the rows on one side of it; joining pools the cells of both contents in one stack. Several steps
 * may replace the node they work on, so callers go on with the returned pointer or reach the list
 * again through its content.
 */
#include "richtext/paragraph_lists.h"

#include <vector>

namespace zv {
namespace {

// A new paragraph with the ruler holding the children [first, end) of `from` (its slots left
// empty).
eParagraph* ParagraphOfChildren(const eParagraph& ruler, eExpr& from, int32_t first, int32_t end) {
  NodeOwner made(NewParagraph(end - first, &ruler));
  // Detaching leaves an empty slot, so the indices of the children still to come hold: with first
  // 3 and end 5, children 3 and 4 land in slots 0 and 1.
  for (int32_t i = first; i < end; ++i) made->setChild(i - first, from.detachChild(i));
  return static_cast<eParagraph*>(made.release());
}

eParagraph* ParagraphOfChildren(const eParagraph& ruler, eExpr& from) {
  return ParagraphOfChildren(ruler, from, 0, from.childCount);
}

// Gives the list `cells` paragraph cells (owned by the caller until set) in place of its cells,
// and returns it (it is replaced).
eMatrix* SetListCells(eMatrix* list, std::vector<NodeOwner>& cells) {
  const auto count = static_cast<int32_t>(cells.size());
  eMatrix* fresh = list->resizeRows(0, list->rows(), count);
  for (int32_t i = 0; i < count; ++i) fresh->setCell(i, 0, cells[static_cast<size_t>(i)].release());
  return fresh;
}

// The cells of a list taken out (the list keeps empty slots), lists nested in them flattened.
void TakeCells(eMatrix& list, std::vector<NodeOwner>& cells) {
  for (int32_t i = 0; i < list.rows(); ++i) {
    NodeOwner cell(list.detachCell(i, 0));
    if (cell->isParagraph() && IsParagraphList(static_cast<eParagraph&>(*cell))) {
      // Recursing in place keeps reading order: cells A, (B, C), D come out as A, B, C, D. The
      // paragraph that wrapped the nested list goes with its owner.
      TakeCells(ParagraphListOf(static_cast<eParagraph&>(*cell)), cells);
    } else {
      cells.push_back(std::move(cell));
    }
  }
}

// A list of one cell gives way to that cell's children in the content paragraph.
eParagraph* UnwrapSingleCellList(eParagraph* content) {
  if (!IsParagraphList(*content) || ParagraphListOf(*content).rows() != 1) return content;
  // The cell must come out first, since the resize drops the list.
  NodeOwner cell(ParagraphListOf(*content).detachCell(0, 0));
  auto* emptied = static_cast<eParagraph*>(content->resize(0, 1, 0));
  return AppendParagraph(emptied, static_cast<eParagraph&>(*cell));
}

}  // namespace

bool IsParagraphList(const eParagraph& paragraph) {
  if (paragraph.childCount != 1 || paragraph.child(0) == nullptr || !paragraph.child(0)->isGrid())
    return false;
  return static_cast<const eMatrix*>(paragraph.child(0))->isStack();
}

// Unchecked: call it only once IsParagraphList holds.
eMatrix& ParagraphListOf(const eParagraph& paragraph) {
  return *static_cast<eMatrix*>(paragraph.child(0));
}

// Opens the first stack found and gathers what stands before it into one cell and what follows it
// into another. Children a, b, stack (x, y), c give the four cells (a b), x, y, (c). Content
// without a stack, or with a lone stack free of nested lists, returns untouched. The children must
// not be null.
eParagraph* NormalizeCommentContent(eParagraph* content) {
  int32_t at = -1;
  for (int32_t i = 0; i < content->childCount; ++i) {
    const eExpr* c = content->child(i);
    if (c->isGrid() && static_cast<const eMatrix*>(c)->isStack()) {
      at = i;
      break;
    }
  }
  if (at < 0) return content;
  auto& list = static_cast<eMatrix&>(*content->child(at));
  bool nested = false;
  for (int32_t i = 0; i < list.rows(); ++i) {
    const eExpr* cell = list.cell(i, 0);
    nested =
        nested || (cell->isParagraph() && IsParagraphList(static_cast<const eParagraph&>(*cell)));
  }
  if (content->childCount == 1 && !nested) return content;
  std::vector<NodeOwner> cells;
  if (at > 0) cells.emplace_back(ParagraphOfChildren(*content, *content, 0, at));
  TakeCells(list, cells);
  if (at + 1 < content->childCount)
    cells.emplace_back(ParagraphOfChildren(*content, *content, at + 1, content->childCount));
  eMatrix* fresh = SetListCells(&list, cells);
  // Taken out before the resize, which replaces all of the content's slots with a single one.
  NodeOwner kept(fresh->parent->detachChild(fresh->index));
  auto* shaped = static_cast<eParagraph*>(content->resize(0, content->childCount, 1));
  shaped->setChild(0, kept.release());
  return shaped;
}

// A negative split.cell means the split lies in the content's own text; otherwise it is the row,
// and split.text refers to that cell's paragraph. A caret in a word of the third cell gives cell
// 2.
bool SplitOfComment(const eParagraph& content, const EditRange& range, CommentSplit& split) {
  split = CommentSplit{};
  if (SplitOfRange(content, range, split.text)) return true;
  if (!IsParagraphList(content) || range.node == nullptr) return false;
  const eExpr* paragraph = range.node->isWord() ? range.node->parent : range.node;
  const eMatrix& list = ParagraphListOf(content);
  if (paragraph == nullptr || paragraph->parent != &list || !paragraph->isParagraph()) return false;
  split.cell = paragraph->index;
  return SplitOfRange(static_cast<const eParagraph&>(*paragraph), range, split.text);
}

bool CaretAtCommentStart(const eParagraph& content, const EditRange& range) {
  if (CaretAtParagraphStart(content, range)) return true;
  if (!IsParagraphList(content)) return false;
  const eExpr* first = ParagraphListOf(content).cell(0, 0);
  return CaretAtParagraphStart(static_cast<const eParagraph&>(*first), range);
}

eParagraph* KeepBeforeCommentSplit(eParagraph* content, const CommentSplit& split) {
  if (split.cell < 0) return KeepBeforeSplit(content, split.text);
  eMatrix& list = ParagraphListOf(*content);
  KeepBeforeSplit(static_cast<eParagraph*>(list.cell(split.cell, 0)), split.text);
  list.resizeRows(split.cell + 1, list.rows(), 0);
  return UnwrapSingleCellList(content);
}

eParagraph* KeepFromCommentSplit(eParagraph* content, const CommentSplit& split) {
  if (split.cell < 0) return KeepFromSplit(content, split.text);
  eMatrix& list = ParagraphListOf(*content);
  // The cell is cut while split.cell still names it; removing the rows before it makes it row 0.
  KeepFromSplit(static_cast<eParagraph*>(list.cell(split.cell, 0)), split.text);
  list.resizeRows(0, split.cell, 0);
  return UnwrapSingleCellList(content);
}

EditRange JoinCommentContent(eParagraph* first, eParagraph& second) {
  const bool firstList = IsParagraphList(*first);
  const bool secondList = IsParagraphList(second);
  if (!firstList && !secondList) {
    // Read before appending: joining 5 children with 3 puts the caret at 5, where the second text
    // begins.
    const int32_t end = first->childCount;
    eParagraph* joined = AppendParagraph(first, second);
    return EditRange{joined, end, end};
  }
  std::vector<NodeOwner> cells;
  if (firstList) {
    TakeCells(ParagraphListOf(*first), cells);
  } else {
    cells.emplace_back(ParagraphOfChildren(*first, *first));
  }
  // Index of the first cell that comes from the second content, where the caret will go.
  const size_t join = cells.size();
  if (secondList) {
    TakeCells(ParagraphListOf(second), cells);
  } else {
    cells.emplace_back(ParagraphOfChildren(second, second));
  }
  // Fetched now because SetListCells releases the owners; the node itself lives on in the list.
  eExpr* caretCell = cells[join].get();
  if (firstList) {
    SetListCells(&ParagraphListOf(*first), cells);
  } else {
    eMatrix* list = SetListCells(&ParagraphListOf(second), cells);
    NodeOwner moved(second.detachChild(list->index));
    auto* shaped = static_cast<eParagraph*>(first->resize(0, first->childCount, 1));
    shaped->setChild(0, moved.release());
  }
  return EditRange{caretCell, 0, 0};
}

}  // namespace zv
