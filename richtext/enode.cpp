#include "richtext/enode.h"

#include <algorithm>
#include <vector>

#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "richtext/editor_context.h"
#include "richtext/editor_selection.h"

namespace zv {
namespace {

int64_t gLiveNodes = 0;

}  // namespace

eExpr::eExpr() { ++gLiveNodes; }
eExpr::~eExpr() {
  --gLiveNodes;
  RedirectRanges(this, nullptr);
}
int64_t LiveNodeCount() { return gLiveNodes; }

void DestroyNode(eExpr* node) {
  if (node == nullptr) return;
  std::vector<eExpr*> pending{node};
  while (!pending.empty()) {
    eExpr* next = pending.back();
    pending.pop_back();
    for (int32_t i = next->childCount - 1; i >= 0; --i)
      if (eExpr* c = next->detachChild(i)) pending.push_back(c);
    delete next;
  }
}

eExpr* eExpr::copy() const { return CopyEObject(*this); }

eExpr* eExpr::child(int32_t) const { return nullptr; }
eExpr* eExpr::detachChild(int32_t) { AssertionFailure("ExT"); }
void eExpr::setChild(int32_t, eExpr*) { AssertionFailure("ExS"); }

void eExpr::sizeSelf() {
  zone.right -= zone.left;
  zone.bottom -= zone.top;
  zone.left = zone.top = 0;
  flags |= kLaidOutFlag | kPositionedFlag;
}

void eExpr::getHiliteArea(const EditRange&, Zone&) {}

void eExpr::inkExtent(int32_t& left, int32_t& right, int32_t& overhang) {
  left = 0;
  right = zone.right;
  overhang = 0;
}

void eExpr::click(ZonePoint, ZonePoint, EditRange&) {}
void eExpr::rightClick(ZonePoint, ZonePoint, EditRange&) {}
int32_t eExpr::childSizeSteps(int32_t) const { return 0; }
void eExpr::unmark() { flags &= static_cast<uint8_t>(~kLaidOutFlag); }

EditRange eExpr::getEnclosingSel() const {
  if (parent != nullptr) return EditRange{parent, index + 1, index + 1};
  if (childCount > 0 && child(0) != nullptr) {
    eExpr* first = child(0);
    const EditRange self = first->getSelfSel();
    return EditRange{first, self.end, self.end};
  }
  AssertionFailure("ExgES");
}

EditRange eExpr::getSelfSel() const { return EditRange{parent, index, index + 1}; }

eExpr* eExpr::extract(const EditRange&) const { return copy(); }
void eExpr::insert(const EditRange&, eExpr*) {}

void eExpr::traverseSel(const EditRange&, bool, bool, const NodeCallback&, const NodeCallback&,
                        const CaretCallback&) {
  AssertionFailure("eExpr::traverseSel");
}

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

int32_t eExpr::slotBeside(int32_t i, int direction) const {
  const int32_t next = i + direction;
  return next >= 0 && next < childCount ? next : -1;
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

int32_t eExpr::whereChar(uint8_t c) const {
  for (int32_t i = 0; i < childCount; ++i) {
    const eExpr* node = child(i);
    if (node == nullptr) continue;
    const int32_t x = node->whereChar(c);
    if (x != kCharNotFound) return x + node->zone.left;
  }
  return kCharNotFound;
}

eExpr* CopyEObject(const eExpr& node) {
  struct Pending {
    const eExpr* from;
    eExpr* to;
    int32_t next;
  };
  NodeOwner root(node.cloneNode());
  std::vector<Pending> stack{{&node, root.get(), 0}};
  while (!stack.empty()) {
    Pending& top = stack.back();
    if (top.next < top.from->childCount) {
      const int32_t i = top.next++;
      const eExpr* original = top.from->child(i);
      if (original == nullptr) continue;
      eExpr* made = original->cloneNode();
      top.to->setChild(i, made);
      stack.push_back({original, made, 0});
      continue;
    }
    const bool hadChildren = top.from->childCount > 0;
    stack.pop_back();
    if (hadChildren) PollInterrupt();
  }
  return root.release();
}

eExpr* ExtractSelection(const EditRange& range) { return range.node->extract(range); }

void UnmarkTree(eExpr& node) {
  TraverseTree(
      node, true, [](eExpr& n) { n.unmark(); }, nullptr);
}

void InvalidateUpwards(eExpr& node) {
  for (eExpr* n = &node; n != nullptr; n = n->parent) n->unmark();
}

void InvalidateAncestors(eExpr& node) {
  if (node.parent != nullptr) InvalidateUpwards(*node.parent);
}

bool IsAncestorOrSelf(const eExpr* a, const eExpr* b) {
  for (const eExpr* n = b; n != nullptr; n = n->parent)
    if (n == a) return true;
  return false;
}

eExpr* RootOf(eExpr& node) {
  eExpr* n = &node;
  while (n->parent != nullptr) n = n->parent;
  return n;
}

void ReplaceNode(eExpr* old, eExpr* replacement) {
  if (old->parent != nullptr) {
    old->parent->setChild(old->index, replacement);
  } else {
    RedirectRanges(old, replacement);
    // The edited tree's root follows its replacement.
    EditorState* state = Editor().bound;
    if (state != nullptr && state->root == old) state->root = replacement;
    DestroyNode(old);
  }
}

void TraverseTree(eExpr& node, bool recurse, const NodeCallback& onNode,
                  const NodeCallback& onLeaf) {
  std::vector<std::pair<eExpr*, int32_t>> stack{{&node, -1}};
  while (!stack.empty()) {
    auto& [n, next] = stack.back();
    if (next < 0) {
      next = 0;
      if (onNode) onNode(*n);
      if (n->isCharLeaf()) {
        if (onLeaf) onLeaf(*n);
        stack.pop_back();
        continue;
      }
      if (!recurse) {
        stack.pop_back();
        continue;
      }
    }
    if (next < n->childCount) {
      eExpr* c = n->child(next++);
      if (c != nullptr) stack.push_back({c, -1});
      continue;
    }
    stack.pop_back();
  }
}

eExpr* CorrespondingNode(eExpr* node, eExpr* root, eExpr* copy) {
  if (node == nullptr) return nullptr;
  std::vector<int32_t> path;
  for (eExpr* n = node; n != root; n = n->parent) {
    if (n == nullptr) return nullptr;
    path.push_back(n->index);
  }
  eExpr* at = copy;
  for (auto it = path.rbegin(); it != path.rend() && at != nullptr; ++it) at = at->child(*it);
  return at;
}

eSlotNode::eSlotNode(int32_t count) : slots_(static_cast<size_t>(std::max(0, count)), nullptr) {
  childCount = static_cast<int32_t>(slots_.size());
}

eSlotNode::~eSlotNode() {
  for (eExpr*& slot : slots_) {
    if (slot == nullptr) continue;
    slot->parent = nullptr;
    DestroyNode(slot);
    slot = nullptr;
  }
}

eExpr* eSlotNode::child(int32_t i) const {
  return i >= 0 && i < childCount ? slots_[static_cast<size_t>(i)] : nullptr;
}

eExpr* eSlotNode::detachChild(int32_t i) {
  if (i < 0 || i >= childCount) return nullptr;
  eExpr* node = slots_[static_cast<size_t>(i)];
  slots_[static_cast<size_t>(i)] = nullptr;
  if (node != nullptr) node->parent = nullptr;
  return node;
}

void eSlotNode::setChild(int32_t i, eExpr* node) {
  if (i < 0 || i >= childCount) AssertionFailure("ExS");
  if (slots_[static_cast<size_t>(i)] != nullptr) DestroyNode(detachChild(i));
  slots_[static_cast<size_t>(i)] = node;
  if (node != nullptr) {
    node->parent = this;
    node->index = i;
  }
}

}  // namespace zv
