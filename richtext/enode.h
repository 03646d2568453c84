// The rich-text tree: eExpr is a node of a tree of typeset, editable boxes (characters, words,
// rows; boxes, paragraphs and grids build on it). Every node has the same fixed set of virtual
// operations; a class overrides those it answers differently. Type predicates stand in for
// run-time type information.
//
// Ownership: a container owns its children; a node that is not attached is owned by a NodeOwner
// until it is. Nodes are destroyed with DestroyNode, which frees a whole subtree without
// recursion (trees may nest thousands deep). Operations that replace a node (a row that changes
// its child count, a word that outgrows its room) put the replacement in the old node's place,
// destroy the old node and return the new one; callers continue with the node returned.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/zone.h"
#include "richtext/edit_range.h"

namespace zv {

class eExpr;
class ExprCodeWriter;

constexpr uint8_t kLaidOutFlag = 1;     // the zone is valid
constexpr uint8_t kPositionedFlag = 2;  // laid out at least once since it was made
constexpr int32_t kCharNotFound = -7777;

using NodeCallback = std::function<void(eExpr&)>;
using CaretCallback = std::function<void(const EditRange&)>;

class eExpr {
 public:
  eExpr();
  virtual ~eExpr();
  eExpr(const eExpr&) = delete;
  eExpr& operator=(const eExpr&) = delete;

  // A new node of the same class holding this node's own fields (text, style, picture, slot
  // count) with empty child slots, no parent and the laid-out flag clear.
  virtual eExpr* cloneNode() const = 0;
  // Deep copy (CopyEObject).
  eExpr* copy() const;

  // Children.
  virtual eExpr* child(int32_t i) const;
  virtual eExpr* detachChild(int32_t i);
  virtual void setChild(int32_t i, eExpr* node);

  // Layout and drawing. sizeSelf runs once every child is laid out and moved to the origin;
  // drawSelf runs before the children are drawn and drawAfterChildren after.
  virtual void sizeSelf();
  virtual void drawSelf() {}
  virtual void drawAfterChildren() {}
  // The bracket of a node's drawing that a node with an image cache answers: beginDraw runs
  // before drawSelf and returns false when the node's pixels were copied from its cache (its own
  // drawing and its children's are then skipped); endDraw runs after drawAfterChildren.
  virtual bool beginDraw() { return true; }
  virtual void endDraw() {}
  virtual void getHiliteArea(const EditRange& range, Zone& area);
  virtual void inkExtent(int32_t& left, int32_t& right, int32_t& overhang);
  // Hit-testing once no child holds both points: fills the range.
  virtual void click(ZonePoint anchor, ZonePoint current, EditRange& out);
  virtual void rightClick(ZonePoint anchor, ZonePoint current, EditRange& out);
  virtual int32_t childSizeSteps(int32_t i) const;
  virtual void unmark();

  // Selection.
  virtual EditRange getEnclosingSel() const;
  virtual EditRange getSelfSel() const;
  virtual eExpr* extract(const EditRange& range) const;
  virtual void insert(const EditRange& range, eExpr* node);
  virtual int32_t insertInto(const EditRange& range, eExpr* target);
  virtual void traverseSel(const EditRange& range, bool split, bool recurse,
                           const NodeCallback& onNode, const NodeCallback& onLeaf,
                           const CaretCallback& onCaret);

  // Commands on the editor's current range.
  virtual void exitToEnd(const EditRange& range);
  virtual void caretLeft(const EditRange& range);
  virtual void caretRight(const EditRange& range);
  virtual void caretUp(const EditRange& range);
  virtual void caretDown(const EditRange& range);
  virtual void caretToStart(const EditRange& range);
  virtual void caretToEnd(const EditRange& range);
  // The slot a caret move enters when it leaves slot i going right (direction +1) or left (-1),
  // in the order the slots stand on the page; -1 when the move leaves the node. From a slot the
  // node does not have (-1 or the child count) it is the first slot entered from that side.
  virtual int32_t slotBeside(int32_t i, int direction) const;
  virtual void selectIn(const EditRange& range);
  virtual void selectOut(const EditRange& range);
  virtual void selectFirst(const EditRange& range);
  virtual void keystroke();
  virtual void backspace(int direction);
  virtual void backspaceIntoChild(int32_t i);
  virtual void addKey(uint16_t key);
  // A new line (or field) at the editor's current range: -1 from the range's own node, or the
  // index of the child the command came up from, the current range giving the caret in it. A
  // line stacks what follows the caret under what precedes it; a field sets it beside.
  virtual void nextLine(int32_t i);
  virtual void nextField(int32_t i);

  // The node's exprcode (the base writes only the common step).
  virtual void writeExprCode(ExprCodeWriter& writer) const;
  // The node's text through the translation table (text_export.h); the base writes nothing.
  virtual void exportText() const {}

  // Predicates.
  virtual bool isWord() const { return false; }
  virtual bool isSpace() const { return false; }
  virtual bool isPunctuation() const { return false; }
  virtual bool isTab() const { return false; }
  virtual bool isPicture() const { return false; }
  virtual bool isSequence() const { return false; }
  virtual bool isGrid() const { return false; }
  virtual bool isBox() const { return false; }
  virtual bool isParagraph() const { return false; }
  virtual bool isCharLeaf() const { return false; }  // the eChar family
  virtual int32_t whereChar(uint8_t c) const;

  int32_t width() const { return zone.right - zone.left; }
  int32_t height() const { return zone.bottom - zone.top; }
  bool laidOut() const { return (flags & kLaidOutFlag) != 0; }

  eExpr* parent = nullptr;
  int32_t index = 0;
  int32_t childCount = 0;
  Zone zone;
  int32_t emSize = 0;
  uint8_t flags = 0;
  uint8_t colour = 0;  // 3-3-2 bits
};

// A node whose children stand in a fixed number of slots, set when it is made.
class eSlotNode : public eExpr {
 public:
  explicit eSlotNode(int32_t count);
  ~eSlotNode() override;
  eExpr* child(int32_t i) const override;
  eExpr* detachChild(int32_t i) override;
  void setChild(int32_t i, eExpr* node) override;

 protected:
  std::vector<eExpr*> slots_;
};

// Frees a node and its whole subtree, children before parents, without recursion. Null is
// allowed.
void DestroyNode(eExpr* node);
// The number of nodes alive (for leak checks).
int64_t LiveNodeCount();

struct NodeDeleter {
  void operator()(eExpr* node) const { DestroyNode(node); }
};
// Holds a node that is not attached to a tree yet.
using NodeOwner = std::unique_ptr<eExpr, NodeDeleter>;

// Tree operations.
eExpr* CopyEObject(const eExpr& node);
eExpr* ExtractSelection(const EditRange& range);
void UnmarkTree(eExpr& node);
void InvalidateUpwards(eExpr& node);
void InvalidateAncestors(eExpr& node);
bool IsAncestorOrSelf(const eExpr* a, const eExpr* b);
eExpr* RootOf(eExpr& node);
// The node's place taken by replacement (which gets the old node's parent and index); the old
// node is destroyed. Without a parent the old node is destroyed alone.
void ReplaceNode(eExpr* old, eExpr* replacement);
// Every range of the editor on old (its current range, the command copy and the live list) moves
// to replacement, clamped to its content; with no replacement the range's node becomes null, which
// ends the live list there. A node's destructor calls it with none.
void RedirectRanges(const eExpr* old, eExpr* replacement);
void RedirectRange(EditRange& range, eExpr* replacement);
// Node callback on every node; leaf callback on the eChar leaves; children visited in order when
// recurse is set. Without recursion on the call stack.
void TraverseTree(eExpr& node, bool recurse, const NodeCallback& onNode,
                  const NodeCallback& onLeaf);
// The node at the same path of child indexes in copy as node has in root.
eExpr* CorrespondingNode(eExpr* node, eExpr* root, eExpr* copy);

}  // namespace zv
