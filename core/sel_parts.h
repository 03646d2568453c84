// Taking the selected part of an object out as a new expression, and putting a new expression in
// its place: what copying, cutting, typing and the computations do with a selection entry.
#pragma once

#include "core/objects.h"
#include "core/selection.h"

namespace zv {

constexpr int kErrDLinearRun = 653;

// A new detached copy of the part of entry.obj that entry.range selects, or null for a caret.
// Whole ranges copy the whole object; a run of '+' or '*' copies those children (one child
// alone); a matrix block copies the block; a run of characters copies the characters, as a
// number text for integers and reals and as a name bound again where the original stands for
// declared names. With `computing` set (computations, apply by pointing) text leaves are taken
// whole, and a run of a product that would part a D-linear operator from what it acts on
// raises 653.
ObjHandle ExtractSelPart(const SelEntry& entry, bool computing);
// Puts `newObj` (detached, taken over) in place of the part of obj (detached) that `range`
// selects and returns what goes back into obj's slot: obj * new after a caret at the end,
// new * obj before one at the start; obj itself with the block or run replaced for a partial
// block of a matrix or a partial run of a term list (an empty run inserts); otherwise new, and
// obj is freed.
ObjHandle ReplaceSelPart(ObjHandle obj, const SelRange& range, ObjHandle newObj);
// Keeps characters start..end (clamped to the text) of a name or number text leaf. Returns the
// leaf, or null when no character is left (the leaf is then freed unless it has a parent).
ObjHandle CutTextRange(ObjHandle leaf, int start, int end);

}  // namespace zv
