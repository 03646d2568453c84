// The base node's answers to the editor's commands on its current range, for the nodes that do
// not answer them otherwise: a caret or selection move keeps the range, selects the node or steps
// into its first or last slot or out to its parent; typing into such a node is a fault.
#include "base/errors.h"
#include "richtext/editor_selection.h"
#include "richtext/enode.h"

namespace zv {

void eExpr::exitToEnd(const EditRange& range) { AddRangeRec(&range); }
void eExpr::caretLeft(const EditRange& range) { AddRangeRec(&range); }
void eExpr::caretRight(const EditRange& range) { AddRangeRec(&range); }
void eExpr::caretUp(const EditRange& range) { AddRangeRec(&range); }
void eExpr::caretDown(const EditRange& range) { AddRangeRec(&range); }
void eExpr::selectIn(const EditRange& range) { AddRangeRec(&range); }
void eExpr::selectFirst(const EditRange& range) { AddRangeRec(&range); }

void eExpr::selectOut(const EditRange& range) {
  if (parent == nullptr) {
    AddRangeRec(&range);
    return;
  }
  const EditRange self = getSelfSel();
  AddRangeRec(&self);
}

void eExpr::caretToStart(const EditRange& range) {
  const int32_t first = slotBeside(-1, 1);
  if (first >= 0 && child(first) != nullptr) {
    PlaceCaret(child(first), 0, 0, range);
    return;
  }
  if (parent != nullptr) PlaceCaret(parent, index + 1, 0, range);
}

void eExpr::caretToEnd(const EditRange& range) {
  const int32_t last = slotBeside(childCount, -1);
  if (last >= 0 && child(last) != nullptr) {
    eExpr* slot = child(last);
    PlaceCaret(slot, slot->getSelfSel().end, 0, range);
    return;
  }
  if (parent != nullptr) PlaceCaret(parent, index, 0, range);
}

void eExpr::keystroke() { AssertionFailure("eExpr::keystroke"); }
void eExpr::backspace(int) {}
// A box's own answer to a backspace at the start of one of its slots comes with the boxes; until
// then the caret stays where it is.
void eExpr::backspaceIntoChild(int32_t i) {
  eExpr* slot = child(i);
  if (slot != nullptr) AddRange(slot, 0, 0);
}
void eExpr::addKey(uint16_t) { AssertionFailure("eExprAK"); }

}  // namespace zv
