// Where the caret lands on entering an object from its left or right edge, and the target of a
// selection move: the ground both the arrow keys and the geometric arrow search stand on.
#pragma once

#include <optional>

#include "core/selection.h"

namespace zv {

enum ArrowDirection { kArrowLeft = 0, kArrowRight = 1, kArrowUp = 2, kArrowDown = 3 };

struct SelTarget {
  ObjHandle obj;
  SelRange range;
};

// Names, wildcards, number texts, integers, reals and declared names: the caret moves in them.
bool IsCaretText(ObjHandle obj);
// Entering an object from its left or right edge.
std::optional<SelTarget> FirstCaret(ObjHandle obj);
std::optional<SelTarget> LastCaret(ObjHandle obj);

}  // namespace zv
