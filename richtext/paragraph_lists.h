// A comment of several paragraphs holds, as its content paragraph's only child, a one-column
// matrix whose cells are paragraphs: a paragraph list. Here: putting content into that shape,
// dividing it at a caret (the list divides at the caret's cell), and joining one comment's content
// to the end of another's.
#pragma once

#include "richtext/comment_split.h"
#include "richtext/enode.h"
#include "richtext/grid.h"
#include "richtext/paragraph.h"

namespace zv {

// True when the paragraph's one child is a one-column grid whose first cell is a paragraph.
bool IsParagraphList(const eParagraph& paragraph);
// The list of such a paragraph.
eMatrix& ParagraphListOf(const eParagraph& paragraph);

// Children standing beside a paragraph list are wrapped in new paragraphs and moved into it (before
// its cells when they stood before it, after them otherwise); lists nested in cells are flattened
// into the outer list. The content paragraph may be replaced: the one that holds it is returned.
eParagraph* NormalizeCommentContent(eParagraph* content);

// Where a caret divides normalised content: in a cell of its list (`cell` >= 0) or in the content
// paragraph itself (-1), and where in that paragraph.
struct CommentSplit {
  int32_t cell = -1;
  TextSplit text;
};
// The split at the range, which lies in the content paragraph, in a cell paragraph of its list, or
// in a word of either; false when it lies deeper (inside a formula).
bool SplitOfComment(const eParagraph& content, const EditRange& range, CommentSplit& split);
// Whether the range is a caret before everything of the content (in its first cell for a list).
bool CaretAtCommentStart(const eParagraph& content, const EditRange& range);
// Keep what lies before the split, or what lies from it on; a list left with one cell gives way to
// that cell's text. The content paragraph that now holds the text is returned.
eParagraph* KeepBeforeCommentSplit(eParagraph* content, const CommentSplit& split);
eParagraph* KeepFromCommentSplit(eParagraph* content, const CommentSplit& split);

// Moves the content of `second` to the end of `first`: two lists give one list; a plain paragraph
// joins a list as its first or last cell; two plain paragraphs give one. Returns the caret at the
// join (the start of the first moved cell, or the first paragraph's former end).
EditRange JoinCommentContent(eParagraph* first, eParagraph& second);

}  // namespace zv
