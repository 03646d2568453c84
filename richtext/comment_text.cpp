/*
 * Builds comment text from a plain string by collecting words and space characters as loose nodes,
 * then inserting them as one row at the paragraph's end.
 */
#include "richtext/comment_text.h"

#include <algorithm>
#include <string>
#include <vector>

#include "richtext/chars.h"
#include "richtext/exprcode.h"
#include "richtext/rows.h"

namespace zv {

eParagraph* CommentTextFromString(eParagraph* paragraph, std::string_view text,
                                  const TextStyle& style, uint8_t colour) {
  // Takes ownership at once, so a throw while the pieces are built frees the paragraph too.
  NodeOwner owned(paragraph);
  std::vector<eExpr*> pieces;
  NodeOwner row;
  try {
    // The break ends the loop: for "a " the second pass starts at 2, finds no space and stops. Two
    // spaces running give two space characters.
    for (size_t start = 0; start <= text.size();) {
      const size_t space = std::min(text.find(' ', start), text.size());
      for (std::string_view word : ExprCodeWords(text.substr(start, space - start)))
        pieces.push_back(NewWord(word, 0, &style, colour));
      if (space == text.size()) break;
      pieces.push_back(NewSpecialChar('s', &style, colour));
      start = space + 1;
    }
  } catch (...) {
    // Until the row takes them, the pieces have no other owner.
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
