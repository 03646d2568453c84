// The arrow moves that need the matrix's geometry or the drawn boxes: moving a caret or a cell
// block through a matrix, stepping to the neighbouring cell, and the geometric search that finds
// the nearest object left, right, above or below the selection.
#pragma once

#include <optional>

#include "view/edit/caret_entry.h"

namespace zv {

// A caret or cell block of a matrix (or of a conditional's matrix) moved one step.
std::optional<SelTarget> MatrixCaretMove(ObjHandle obj, const SelRange& range, int direction);
// From the object's matrix cell, or else from its parent, the nearest object in the direction
// by the drawn boxes; declined at the top of the notebook.
std::optional<SelTarget> GeometricTarget(ObjHandle obj, const SelRange& range, int direction);

}  // namespace zv
