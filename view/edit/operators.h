// Typing operators: a typed operator character becomes structure around the selected part.
// The operator climbs the tree by binding strength, so a + b * c nests without brackets being
// typed; repeated sums and products join one node; ',' and ';' move between matrix cells and
// grow the matrix; two keys can combine into one relation; a closing bracket moves the caret
// out of its group. The new operand is an empty slot, selected, so the next key fills it.
#pragma once

#include "core/objects.h"
#include "core/selection.h"

namespace zv {

// The operator being inserted and its variant: for '+' the new operand is negated
// (subtraction), for 'j' the integral gets three slots, for 'm' the move goes down a row.
struct PendingOperatorState {
  ObjType type = '*';
  bool flag = false;
};
PendingOperatorState& PendingOperator();

// Whether a type is laid out in two dimensions (never while Fortranish mode is on), and whether
// child is held in brackets or in two dimensions by parent.
bool IsTwoDimensional(ObjType type);
bool ParenthesisedIn2D(ObjHandle parent, ObjHandle child);

// -1 the entry stands before its object, 0 on the object itself, 1 after it.
int SelectionSide(const SelEntry& entry);

// An operator key (the current key code) at an entry.
void TypeOperator(const SelEntry& entry);
void TypeInfixOperator(const SelEntry& entry);
void TypeUnaryOperator(const SelEntry& entry);
// Places newOperand (taken over) beside the entry's object, climbing by binding strength, and
// selects `select` (none: the new node) with range. Climbing never leaves the tree: an object
// without a proposition above it raises 617.
void InsertOperator(const SelEntry& entry, ObjHandle newOperand, bool after, ObjHandle select,
                    const SelRange& range);
void InsertIntoOperator(ObjHandle node, int index, ObjHandle newOperand, bool after,
                        ObjHandle select, const SelRange& range);
// Wraps child index of node in a new node of the pending operator with newOperand (taken over).
void WrapChild(ObjHandle node, int index, ObjHandle newOperand, bool after);
// A relation key typed on an empty slot that combines with its parent (x<= x<> a**); false
// when the combination is declined.
bool CombineRelation(const SelEntry& entry, int key);
// A closing bracket: the caret goes after the bracketed group.
void TypeCloser(const SelEntry& entry);

// Puts newObj (taken over) at the entry: in place of the selected part, or as a product factor
// beside it; selects `select` with range.
void InsertAtSel(ObjHandle newObj, const SelEntry& entry, ObjHandle select, const SelRange& range);

// A new node of type with `slots` empty slots and, when word is not 0, the word after them.
ObjHandle NewTemplateNode(ObjType type, int slots, int32_t word);

}  // namespace zv
