// A range of the rich-text editor, the one type the tree and the editor's state share.
#pragma once

#include <cstdint>

namespace zv {

class eExpr;

// A range of the editor: in a word, text positions; in a sequence, child positions; in a grid,
// columns with the rows giving the row span. start == end is a caret.
struct EditRange {
  eExpr* node = nullptr;
  int32_t start = 0;
  int32_t end = 0;
  int32_t firstRow = 0;
  int32_t endRow = 0;
  bool isCaret() const { return start == end; }
  bool operator==(const EditRange&) const = default;
};

}  // namespace zv
