// Selection moves: in and out of the tree, to the next empty slot or the next slot, to the
// enclosing group, and the arrow keys, so that a formula can be filled in slot by slot.
#pragma once

#include <optional>

#include "core/selection.h"
#include "view/edit/caret_entry.h"

namespace zv {

// The moves of a code at an object (none: nothing is selected). False when the code is no move,
// or needs an object and has none.
bool KeyNavigate(int code, ObjHandle obj, const SelRange& range);

void SelectIn(const SelEntry& entry, bool home);
void SelectOut(const SelEntry& entry);
void SelectExpression(ObjHandle obj);
void SelectProposition(ObjHandle obj);
void SelectEnclosingGroup(ObjHandle obj);
// The next child of obj's parent (growing an integral, summation, iterated product, sum or
// product by a slot past its end), selected whole; 617 for an object without a parent.
void NextSlot(ObjHandle obj);
void NextEmptySlot(ObjHandle obj, const SelRange& range);
// The first '?' at or inside obj, searching its children from `first`; none when there is none.
ObjHandle FindFirstQuestion(ObjHandle obj, int first);

void ArrowKey(ObjHandle obj, const SelRange& range, int direction);
std::optional<SelTarget> ArrowTarget(ObjHandle obj, const SelRange& range, int direction);

}  // namespace zv
