#include "richtext/comment_text.h"

#include <string>
#include <vector>

#include "richtext/chars.h"
#include "richtext/rows.h"

namespace zv {
namespace {

constexpr size_t kMaxCommentWordBytes = 16;

}  // namespace

eParagraph* CommentTextFromString(eParagraph* paragraph, std::string_view text,
                                  const TextStyle& style, uint8_t colour) {
  NodeOwner owned(paragraph);
  std::vector<eExpr*> pieces;
  std::string word;
  NodeOwner row;
  auto endWord = [&] {
    if (word.empty()) return;
    pieces.push_back(NewWord(word, 0, &style, colour));
    word.clear();
  };
  try {
    for (const char ch : text) {
      if (ch == ' ') {
        endWord();
        pieces.push_back(NewSpecialChar('s', &style, colour));
        continue;
      }
      if (word.size() > kMaxCommentWordBytes) endWord();
      word.push_back(ch);
    }
    endWord();
  } catch (...) {
    for (eExpr* piece : pieces) DestroyNode(piece);
    throw;
  }
  row.reset(NewRow(static_cast<int32_t>(pieces.size())));
  for (size_t i = 0; i < pieces.size(); ++i) row->setChild(static_cast<int32_t>(i), pieces[i]);
  if (pieces.empty()) return static_cast<eParagraph*>(owned.release());
  const int32_t end = owned->childCount;
  eSequence* result =
      InsertIntoRow(static_cast<eSequence*>(owned.release()), end, end, row.release());
  return static_cast<eParagraph*>(result);
}

}  // namespace zv
