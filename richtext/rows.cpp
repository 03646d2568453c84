/*
 * Lays out, hit-tests, selects in and edits horizontal runs of children that share one axis. A
 * row's slot count is fixed, so an edit goes through resize, which gets a replacement from
 * emptyLike, moves the children over in moveInto and destroys the old row; an editing caller must
 * carry on with the returned node. The inserted node's insertInto decides how many slots it takes.
 * Caret and selection methods work out a new range and hand it to the editor, while backspace
 * reads its range from the editor's current selection. Hit-testing and frame drawing take the
 * row's position from the layout context.
 */
#include "richtext/rows.h"

#include <algorithm>

#include "base/errors.h"
#include "ports/port.h"
#include "ports/zone_utils.h"
#include "richtext/edit_changes.h"
#include "richtext/editor_context.h"
#include "richtext/editor_selection.h"
#include "richtext/layout.h"

namespace zv {

using richtext::Layout;
using richtext::LayoutContext;

eSequence* eSequence::moveInto(eSequence* fresh, int32_t from, int32_t to, int32_t n) {
  fresh->zone = zone;
  fresh->colour = colour;
  for (int32_t j = 0; j < from; ++j) fresh->setChild(j, detachChild(j));
  // Children behind the gap shift by n minus the number removed: with from 1, to 3 and n 1, child
  // 3 lands in slot 2. The n slots at from stay empty for the caller to fill.
  for (int32_t j = to; j < childCount; ++j) fresh->setChild(j + n - (to - from), detachChild(j));
  // Ranges have to be redirected while this node still exists, because replacing it destroys it.
  // After that only fresh may be used.
  RedirectRanges(this, fresh);
  ReplaceNode(this, fresh);
  return fresh;
}

void eSequence::layOutRow() {
  const LayoutContext& context = Layout();
  const int32_t u3 = 3 * context.frameUnit;
  // The em size starts at a minimum of 6 size units, so an empty row still reports a usable size.
  int32_t m = 6 * context.sizeUnit;
  int32_t w = 0;
  int32_t a = 0;
  int32_t d = 0;
  for (eExpr* c : slots_) {
    if (c == nullptr) continue;
    w += c->width();
    m = std::max(m, c->emSize);
    // The row needs the largest extent above the axis plus the largest below it, which may come
    // from different children. Axes 10 and 6 with heights 14 and 16 give a = 10 and d = 10, so 20
    // before margins, and the second child is lowered by 4.
    a = std::max(a, c->zone.axis);
    d = std::max(d, c->height() - c->zone.axis);
  }
  int32_t x = u3;
  int32_t b = 0;
  for (eExpr* c : slots_) {
    if (c == nullptr) continue;
    OffsetZone(c->zone, x, a - c->zone.axis + u3);
    x = c->zone.right;
    b = std::max(b, c->zone.top + c->zone.baseline);
  }
  zone = Zone{0, 0, w + 2 * u3, a + d + 2 * u3, a + u3, b};
  emSize = m;
  flags |= kLaidOutFlag | kPositionedFlag;
}

void eSequence::getHiliteArea(const EditRange& range, Zone& area) {
  const int32_t u3 = 3 * Layout().frameUnit;
  const int32_t rowLeft = area.left;
  if (childCount == 0) {
    const int32_t middle = (area.left + area.right) / 2;
    area.left = area.right = middle;
    // With no frame unit an empty row is laid out with zero height, so the caret gets 3 pixels
    // above and below to be visible.
    if (u3 == 0) {
      area.top -= 3;
      area.bottom += 3;
    }
    return;
  }
  const int32_t start = std::clamp(std::min(range.start, range.end), 0, childCount);
  const int32_t end = std::clamp(std::max(range.start, range.end), 0, childCount);
  // Gap i is the left edge of child i, and the last gap is the right edge of the last child. The
  // row's left is captured beforehand because area.left is overwritten below.
  auto edge = [this, rowLeft](int32_t i) {
    return rowLeft + (i < childCount ? child(i)->zone.left : child(i - 1)->zone.right);
  };
  area.right = edge(end);
  area.left = edge(start);
  area.top += u3;
  area.bottom -= u3;
}

void eSequence::inkExtent(int32_t& left, int32_t& right, int32_t& overhang) {
  // A row with a single child reports that child's ink, shifted to the child's place in the row,
  // so a script around it can tuck its subscript under the overhang.
  if (childCount == 1 && child(0) != nullptr) {
    eExpr* c = child(0);
    c->inkExtent(left, right, overhang);
    left += c->zone.left;
    right += c->zone.left;
    return;
  }
  eExpr::inkExtent(left, right, overhang);
}

void eSequence::hitTest(ZonePoint anchor, ZonePoint current, EditRange& out) {
  out = EditRange{this, 0, 0, 0, 1};
  if (DoubleClickFlag()) {
    out.end = childCount;
    return;
  }
  // Child zones are relative to the row, so the layout context's current zone must be this row's
  // when a click is tested.
  const int32_t rowLeft = Layout().current.left;
  const int32_t lo = std::min(anchor.x, current.x);
  const int32_t hi = std::max(anchor.x, current.x);
  int32_t d = rowLeft;
  for (int32_t j = 0; j <= childCount; ++j) {
    int32_t e = rowLeft;
    if (j < childCount) {
      e = rowLeft + child(j)->zone.left;
    } else if (childCount > 0) {
      e = rowLeft + child(childCount - 1)->zone.right;
    }
    // Here d and e are the previous and the present gap. The start passes a child beyond three
    // quarters of its width, the end already beyond one quarter. For a child from 0 to 40, a click
    // at 5 gives a caret before it, at 20 selects it, and at 35 gives a caret after it.
    if ((d + 3 * e) / 4 < lo) out.start = j;
    if ((e + 3 * d) / 4 < hi) out.end = j;
    d = e;
  }
}

void eSequence::click(ZonePoint anchor, ZonePoint current, EditRange& out) {
  hitTest(anchor, current, out);
}
void eSequence::rightClick(ZonePoint anchor, ZonePoint current, EditRange& out) {
  hitTest(anchor, current, out);
}

EditRange eSequence::getEnclosingSel() const {
  return EditRange{const_cast<eSequence*>(this), childCount, childCount};
}
EditRange eSequence::getSelfSel() const {
  return EditRange{const_cast<eSequence*>(this), 0, childCount};
}

// Copies the children and leaves this row as it was; a caret range yields null. The caller owns
// the result.
eExpr* eSequence::extract(const EditRange& range) const {
  const int32_t start = std::clamp(std::min(range.start, range.end), 0, childCount);
  const int32_t end = std::clamp(std::max(range.start, range.end), 0, childCount);
  if (start == end) return nullptr;
  NodeOwner row(emptyLike(end - start));
  for (int32_t i = start; i < end; ++i) row->setChild(i - start, child(i)->copy());
  row->colour = colour;
  return row.release();
}

// The node chooses how it goes in: a plain node fills one slot, a sequence spreads its children
// over several.
void eSequence::insert(const EditRange& range, eExpr* node) { node->insertInto(range, this); }

int32_t eExpr::insertInto(const EditRange& range, eExpr* target) {
  NodeOwner owned(this);
  const int32_t start = std::min(range.start, range.end);
  const int32_t end = std::max(range.start, range.end);
  // The target is destroyed here, so the inserted range must name the replacement. The range has
  // to lie within the target, since resize clamps only its own copies of the bounds.
  eSequence* fresh = static_cast<eSequence*>(target)->resize(start, end, 1);
  fresh->setChild(start, owned.release());
  Editor().lastInserted = EditRange{fresh, start, start + 1};
  return start + 1;
}

int32_t eSequence::insertInto(const EditRange& range, eExpr* target) {
  const int32_t start = std::min(range.start, range.end);
  const int32_t end = std::max(range.start, range.end);
  // The count is read first because InsertIntoRow takes over this sequence and deletes it once its
  // children have been moved out.
  const int32_t k = childCount;
  eSequence* fresh = InsertIntoRow(static_cast<eSequence*>(target), start, end, this);
  Editor().lastInserted = EditRange{fresh, start, start + k};
  return start + k;
}

void eSequence::traverseSel(const EditRange& range, bool, bool recurse, const NodeCallback& onNode,
                            const NodeCallback& onLeaf, const CaretCallback& onCaret) {
  const int32_t start = std::min(range.start, range.end);
  const int32_t end = std::max(range.start, range.end);
  if (start == end && onCaret) {
    onCaret(range);
  } else if (start <= 0 && end >= childCount) {
    // A range covering the whole row starts the walk at the row itself. An empty row comes here
    // too when no caret callback is given.
    TraverseTree(*this, recurse, onNode, onLeaf);
  } else {
    for (int32_t i = start; i < end; ++i)
      if (eExpr* c = child(i)) TraverseTree(*c, recurse, onNode, onLeaf);
  }
  Editor().lastInserted = range;
}

// The caret after the enclosing box; at the top of the text, the end of the text.
void eSequence::exitToEnd(const EditRange&) {
  const EditRange after = parent != nullptr ? parent->getEnclosingSel() : getEnclosingSel();
  AddRangeRec(&after);
}

// Without shift, a selection just collapses to its left end. Otherwise the caret tries the child
// before it, then the neighbouring slot of the enclosing box, then the place before that box in
// the outer row, and at the start of the text it stays.
void eSequence::caretLeft(const EditRange& range) {
  const int32_t start = std::min(range.start, range.end);
  if (!range.isCaret() && !ShiftDown()) {
    PlaceCaret(this, start, 0, range);
    return;
  }
  const int32_t previousSlot = parent != nullptr ? parent->slotBeside(index, -1) : -1;
  if (start > 0) {
    child(start - 1)->caretToEnd(range);
  } else if (previousSlot >= 0) {
    eExpr* previous = parent->child(previousSlot);
    PlaceCaret(previous, previous->getSelfSel().end, 0, range);
  } else if (parent != nullptr && parent->parent != nullptr) {
    PlaceCaret(parent->parent, parent->index, 0, range);
  } else {
    AddRangeRec(&range);
  }
}

void eSequence::caretRight(const EditRange& range) {
  const int32_t end = std::max(range.start, range.end);
  if (!range.isCaret() && !ShiftDown()) {
    PlaceCaret(this, end, 0, range);
    return;
  }
  const int32_t nextSlot = parent != nullptr ? parent->slotBeside(index, 1) : -1;
  if (end < childCount) {
    child(end)->caretToStart(range);
  } else if (nextSlot >= 0) {
    PlaceCaret(parent->child(nextSlot), 0, 0, range);
  } else if (parent != nullptr && parent->parent != nullptr) {
    // One past the box's own index is the gap just behind it.
    PlaceCaret(parent->parent, parent->index + 1, 0, range);
  } else {
    AddRangeRec(&range);
  }
}

void eSequence::selectIn(const EditRange& range) {
  const int32_t start = std::max(0, std::min(range.start, range.end));
  const int32_t end = std::min(childCount, std::max(range.start, range.end));
  for (int32_t i = start; i < end; ++i) {
    eExpr* c = child(i);
    // A word is selected whole; a box contributes the contents of each of its slots as separate
    // ranges.
    if (c->isWord()) {
      const EditRange whole = c->getSelfSel();
      AddRangeRec(&whole);
      continue;
    }
    for (int32_t k = 0; k < c->childCount; ++k) {
      const EditRange inner = c->child(k)->getSelfSel();
      AddRangeRec(&inner);
    }
  }
}

void eSequence::selectOut(const EditRange& range) {
  // Widening goes in two steps: first the row's full content, then, once that is selected, the
  // enclosing box.
  const bool whole =
      std::min(range.start, range.end) <= 0 && std::max(range.start, range.end) >= childCount;
  if (whole && parent != nullptr && parent->parent != nullptr) {
    const EditRange outer = parent->getSelfSel();
    AddRangeRec(&outer);
    return;
  }
  const EditRange content = getSelfSel();
  AddRangeRec(&content);
}

void eSequence::selectFirst(const EditRange& range) {
  const int32_t start = std::min(range.start, range.end);
  const int32_t end = std::max(range.start, range.end);
  EditRange chosen = range;
  if (end - start == 1 && start < childCount) {
    eExpr* c = child(start);
    chosen = c->childCount > 0 ? c->child(0)->getSelfSel() : c->getSelfSel();
  } else if (start < childCount) {
    chosen = child(start)->getSelfSel();
  }
  AddRangeRec(&chosen);
}

void eSequence::backspace(int direction) {
  EditorContext& editor = Editor();
  const EditRange range = editor.current;
  int32_t start = std::min(range.start, range.end);
  const int32_t end = std::max(range.start, range.end);
  if (start == end) {
    if (direction >= 0) {
      AddRange(this, start, start);
      return;
    }
    if (start == 0) {
      backspaceIntoChild(0);
      return;
    }
    eExpr* leaf = child(start - 1);
    // Looks for the deepest last node before the caret, so that a backspace behind a box works
    // inside its last slot instead of removing the box.
    while (leaf->childCount > 0 && leaf->child(leaf->childCount - 1) != nullptr)
      leaf = leaf->child(leaf->childCount - 1);
    const EditRange before = leaf->getEnclosingSel();
    if (before.node != this) {
      // The nested call takes its range from the editor, so the range must be stored before
      // calling.
      editor.current = before;
      before.node->backspace(direction);
      return;
    }
    start -= 1;
  }
  eSequence* fresh = resize(start, end, 0);
  AddRange(fresh, start, start);
  ShowEdit(*fresh);
}

void eSequence::backspaceIntoChild(int32_t) {
  if (parent != nullptr && index > 0) {
    parent->backspaceIntoChild(index);
    return;
  }
  if (parent == nullptr || parent->parent == nullptr) {
    // At the start of the whole text: joining with what stands before belongs to the holder of
    // the tree (a comment); here the caret stays.
    AddRange(this, 0, 0);
    return;
  }
  // At the start of a box's first slot, a box with content in some slot is only selected, so one
  // keystroke does not discard it. A box whose slots are all empty is removed at once.
  bool anyContent = false;
  for (int32_t i = 0; i < parent->childCount; ++i)
    if (parent->child(i) != nullptr && parent->child(i)->childCount > 0) anyContent = true;
  const EditRange whole = parent->getSelfSel();
  if (anyContent) {
    AddRangeRec(&whole);
    return;
  }
  Editor().current = whole;
  whole.node->backspace(-1);
}

// ---- eRow ----

eExpr* eRow::cloneNode() const {
  auto* row = new eRow(childCount);
  row->colour = colour;
  row->zone = zone;
  row->emSize = emSize;
  return row;
}

void eRow::sizeSelf() { layOutRow(); }

void eRow::drawAfterChildren() {
  const LayoutContext& context = Layout();
  if (!context.frameMode) return;
  const int32_t u = context.frameUnit;
  const Zone& z = context.current;
  oGr& port = *context.draw;
  // The frame stays inside the margin of three units that layOutRow leaves round the children. It
  // is drawn as two strokes from the bottom left to the top right corner; with u = 1 a 20 by 10
  // row gets lines at x 1 and 18, y 1 and 8.
  port.startLine(u);
  port.moveTo(z.left + u, z.bottom - 2 * u);
  port.lineTo(z.left + u, z.top + u);
  port.lineTo(z.right - 2 * u, z.top + u);
  port.moveTo(z.left + u, z.bottom - 2 * u);
  port.lineTo(z.right - 2 * u, z.bottom - 2 * u);
  port.lineTo(z.right - 2 * u, z.top + u);
  port.endLine();
}

eSequence* eSequence::resize(int32_t from, int32_t to, int32_t n) {
  from = std::clamp(from, 0, childCount);
  // Clamping to against from turns a reversed range into an empty gap, so nothing is removed. Four
  // children with from 1, to 3 and n 1 give a replacement of three slots.
  to = std::clamp(to, from, childCount);
  return moveInto(emptyLike(childCount - (to - from) + n), from, to, n);
}

eSequence* eRow::emptyLike(int32_t count) const { return NewRow(count); }

eRow* NewRow(int32_t count) { return new eRow(count); }
eRow* NewEmptyRow() { return NewRow(0); }

eRow* WrapInRow(eExpr* node) {
  NodeOwner owned(node);
  eRow* row = NewRow(1);
  row->colour = node->colour;
  row->setChild(0, owned.release());
  return row;
}

eSequence* InsertIntoRow(eSequence* row, int32_t from, int32_t to, eExpr* node) {
  if (node == nullptr) return row;
  NodeOwner owned(node);
  if (!node->isSequence()) {
    eSequence* fresh = row->resize(from, to, 1);
    fresh->setChild(from, owned.release());
    return fresh;
  }
  const int32_t k = node->childCount;
  eSequence* fresh = row->resize(from, to, k);
  // The children change owner one by one, and the emptied sequence is deleted on return. A
  // sequence without children simply removes the range.
  for (int32_t i = 0; i < k; ++i) fresh->setChild(from + i, node->detachChild(i));
  return fresh;
}

}  // namespace zv
