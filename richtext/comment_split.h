// Dividing a comment's text in two at the caret, and joining a comment's text to the end of
// another's.
#pragma once

#include <cstdint>

#include "richtext/enode.h"
#include "richtext/paragraph.h"

namespace zv {

// Where a caret divides a paragraph: the children before `index` go to the first part; with
// `chars` > 0 the child at `index` is a word whose first `chars` characters go there too.
struct TextSplit {
  int32_t index = 0;
  int32_t chars = 0;
};

// The split at the range's start when it lies in the paragraph itself or in one of its words;
// false when it lies deeper (inside a formula).
bool SplitOfRange(const eParagraph& paragraph, const EditRange& range, TextSplit& split);
// True when the range is a caret before everything of the paragraph.
bool CaretAtParagraphStart(const eParagraph& paragraph, const EditRange& range);
// Keep what lies before the split, or what lies from it on. The paragraph is replaced in its
// parent: the paragraph that now holds the text is returned.
eParagraph* KeepBeforeSplit(eParagraph* paragraph, TextSplit split);
eParagraph* KeepFromSplit(eParagraph* paragraph, TextSplit split);
// Moves every child of `from` to the end of `to` (replaced in its parent and returned).
eParagraph* AppendParagraph(eParagraph* to, eParagraph& from);

}  // namespace zv
