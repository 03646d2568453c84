/*
 * Implements the tree of typeset nodes: default behaviour, slot storage, copying, traversal,
 * destruction and the upkeep of editor ranges that point into it. Parent and index are set when a
 * child is put in a slot, and the upward walks and path lookups rely on them. Copying, traversing
 * and destroying use explicit stacks, so deep nesting does not exhaust the call stack. Every
 * node's destructor withdraws the editor's ranges from it, so a range that should survive a
 * replacement must be moved before the old node is destroyed.
 */
#include "richtext/enode.h"

#include <algorithm>
#include <vector>

#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "richtext/editor_context.h"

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
    // Children are detached before their parent is deleted, so its destructor finds no children
    // left to free and does not recurse. Pushing from last to first makes them come off the stack
    // in index order.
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
  // The far edges are reduced before the near ones are cleared, as they need the old values: left
  // 10 and right 25 become 0 and 15.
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
// Only the laid-out flag is cleared; the positioned flag stays, recording that the node has been
// laid out before.
void eExpr::unmark() { flags &= static_cast<uint8_t>(~kLaidOutFlag); }

EditRange eExpr::getEnclosingSel() const {
  if (parent != nullptr) return EditRange{parent, index + 1, index + 1};
  // A root has no parent to hold the caret, so the caret goes to the end of its first child
  // instead.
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

int32_t eExpr::slotBeside(int32_t i, int direction) const {
  // With three children, going right from 2 gives 3 and so -1, while going right from -1 gives 0.
  const int32_t next = i + direction;
  return next >= 0 && next < childCount ? next : -1;
}

int32_t eExpr::whereChar(uint8_t c) const {
  for (int32_t i = 0; i < childCount; ++i) {
    const eExpr* node = child(i);
    if (node == nullptr) continue;
    const int32_t x = node->whereChar(c);
    // Each level adds its own child's left edge on the way back, so the result is relative to this
    // node.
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
  // The owner holds the copy from its root down, so an exception part way frees everything
  // attached so far.
  NodeOwner root(node.cloneNode());
  std::vector<Pending> stack{{&node, root.get(), 0}};
  while (!stack.empty()) {
    Pending& top = stack.back();
    if (top.next < top.from->childCount) {
      // The index moves on before the push below, which may reallocate the stack and leave top
      // dangling.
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
    // Ranges move first, because the old node's destructor would otherwise set them to null and
    // drop them from the live list.
    RedirectRanges(old, replacement);
    // The edited tree's root follows its replacement.
    EditorState* state = Editor().bound;
    if (state != nullptr && state->root == old) state->root = replacement;
    DestroyNode(old);
  }
}

void RedirectRange(EditRange& range, eExpr* replacement) {
  range.node = replacement;
  if (replacement == nullptr) return;
  const EditRange self = replacement->getSelfSel();
  // Positions past the replacement's own end are pulled back: if it ends at 4, a range of 3 to 9
  // becomes 3 to 4.
  range.start = std::min(range.start, self.end);
  range.end = std::min(range.end, self.end);
  range.firstRow = std::min(range.firstRow, self.endRow);
  range.endRow = std::min(range.endRow, self.endRow);
}

// With no replacement, entries leave the live list, but the command copy keeps its length with
// null nodes in place, so a loop running over it is not upset.
void RedirectRanges(const eExpr* old, eExpr* replacement) {
  EditorContext& editor = Editor();
  // The current range outlives the command that set it: it must never name a freed node.
  if (editor.current.node == old) RedirectRange(editor.current, replacement);
  if (editor.commandCopy != nullptr)
    for (EditRange& r : *editor.commandCopy)
      if (r.node == old) RedirectRange(r, replacement);
  if (editor.bound == nullptr) return;
  std::vector<EditRange>& live = editor.bound->ranges;
  for (EditRange& r : live)
    if (r.node == old) RedirectRange(r, replacement);
  // A range whose node is gone leaves the list; the others stay.
  if (replacement == nullptr)
    live.erase(std::remove_if(live.begin(), live.end(),
                              [](const EditRange& r) { return r.node == nullptr; }),
               live.end());
}

void TraverseTree(eExpr& node, bool recurse, const NodeCallback& onNode,
                  const NodeCallback& onLeaf) {
  // A position of -1 marks a node not yet entered. The node callback runs before the child count
  // is read, so children it changes are seen; it must not destroy a node that is still on the
  // stack. Character leaves get both callbacks, the node one first.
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
  // Indexes are gathered from node upwards and replayed in reverse. For child 2 of the root's
  // child 0 the path is 2, 0, and the copy is descended through 0 and then 2. A node outside root
  // gives null.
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
    // Clearing the parent link first keeps the child from pointing at this half-destroyed node
    // while its own subtree is freed.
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
  // The slot's occupant is destroyed before the new node goes in, so node must not already sit in
  // this slot or in any other.
  if (slots_[static_cast<size_t>(i)] != nullptr) DestroyNode(detachChild(i));
  slots_[static_cast<size_t>(i)] = node;
  if (node != nullptr) {
    node->parent = this;
    node->index = i;
  }
}

}  // namespace zv
