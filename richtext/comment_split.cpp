/*
 * Reduces a caret to a child index and a character count, then cuts or joins paragraphs by that
 * pair. KeepBeforeSplit and KeepFromSplit each discard the other's part, so dividing a text takes
 * two paragraphs with the same children and one split applied to both.
 */
#include "richtext/comment_split.h"

#include <algorithm>

#include "richtext/chars.h"

namespace zv {
namespace {

int32_t WordLength(const eExpr& word) {
  return static_cast<int32_t>(static_cast<const eWord&>(word).text().size());
}

}  // namespace

bool SplitOfRange(const eParagraph& paragraph, const EditRange& range, TextSplit& split) {
  const int32_t start = std::min(range.start, range.end);
  if (range.node == &paragraph) {
    split = TextSplit{std::clamp(start, 0, paragraph.childCount), 0};
    return true;
  }
  if (range.node == nullptr || range.node->parent != &paragraph || !range.node->isWord())
    return false;
  const int32_t index = range.node->index;
  const int32_t length = WordLength(*range.node);
  // A caret at a word's edge becomes a split between children, so chars > 0 means a cut inside a
  // word that leaves characters on both sides. For "abc" at child 2, start 0 gives {2, 0}, 1 gives
  // {2, 1} and 3 gives {3, 0}.
  if (start <= 0) {
    split = TextSplit{index, 0};
  } else if (start >= length) {
    split = TextSplit{index + 1, 0};
  } else {
    split = TextSplit{index, start};
  }
  return true;
}

bool CaretAtParagraphStart(const eParagraph& paragraph, const EditRange& range) {
  if (!range.isCaret()) return false;
  TextSplit split;
  return SplitOfRange(paragraph, range, split) && split.index == 0 && split.chars == 0 &&
         (range.node == &paragraph || range.start == 0);
}

eParagraph* KeepBeforeSplit(eParagraph* paragraph, TextSplit split) {
  int32_t end = split.index;
  if (split.chars > 0) {
    auto* word = static_cast<eWord*>(paragraph->child(split.index));
    word->replaceChars(split.chars, WordLength(*word), "");
    // The cut word stays in this part: {2, 1} on "abc" leaves "a" and an end of 3.
    ++end;
  }
  return static_cast<eParagraph*>(paragraph->resize(end, paragraph->childCount, 0));
}

eParagraph* KeepFromSplit(eParagraph* paragraph, TextSplit split) {
  if (split.chars > 0) {
    auto* word = static_cast<eWord*>(paragraph->child(split.index));
    word->replaceChars(0, split.chars, "");
  }
  return static_cast<eParagraph*>(paragraph->resize(0, split.index, 0));
}

eParagraph* AppendParagraph(eParagraph* to, eParagraph& from) {
  const int32_t end = to->childCount;
  const int32_t count = from.childCount;
  auto* joined = static_cast<eParagraph*>(to->resize(end, end, count));
  // end was read before the resize, so joining two children onto three fills slots 3 and 4.
  for (int32_t i = 0; i < count; ++i) joined->setChild(end + i, from.detachChild(i));
  return joined;
}

}  // namespace zv
