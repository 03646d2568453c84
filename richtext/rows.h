// Sequences: horizontal containers whose children sit on a common axis. Their child slots are
// fixed when the node is made; a different number of children is had by building a replacement
// (resize), never by growing in place. eRow is the content of every box slot and of a comment's
// text.
#pragma once

#include <cstdint>
#include <vector>

#include "richtext/enode.h"

namespace zv {

class eSequence : public eSlotNode {
 public:
  explicit eSequence(int32_t count) : eSlotNode(count) {}

  void getHiliteArea(const EditRange& range, Zone& area) override;
  void inkExtent(int32_t& left, int32_t& right, int32_t& overhang) override;
  void click(ZonePoint anchor, ZonePoint current, EditRange& out) override;
  void rightClick(ZonePoint anchor, ZonePoint current, EditRange& out) override;
  EditRange getEnclosingSel() const override;
  EditRange getSelfSel() const override;
  eExpr* extract(const EditRange& range) const override;
  void insert(const EditRange& range, eExpr* node) override;
  int32_t insertInto(const EditRange& range, eExpr* target) override;
  void traverseSel(const EditRange& range, bool split, bool recurse, const NodeCallback& onNode,
                   const NodeCallback& onLeaf, const CaretCallback& onCaret) override;
  void exitToEnd(const EditRange& range) override;
  void caretLeft(const EditRange& range) override;
  void caretRight(const EditRange& range) override;
  void selectIn(const EditRange& range) override;
  void selectOut(const EditRange& range) override;
  void selectFirst(const EditRange& range) override;
  void keystroke() override;
  void backspace(int direction) override;
  void backspaceIntoChild(int32_t i) override;
  void addKey(uint16_t key) override;
  void nextLine(int32_t i) override;
  void nextField(int32_t i) override;
  bool isSequence() const override { return true; }

  // Removes children [from, to) and opens n empty slots at from, in a replacement that takes this
  // node's place; returns the replacement (this node is destroyed).
  eSequence* resize(int32_t from, int32_t to, int32_t n);
  // A new empty sequence of the same class with `count` slots, carrying what this one keeps
  // beside its children (a paragraph's ruler).
  virtual eSequence* emptyLike(int32_t count) const = 0;

 protected:
  // Moves the children around the gap into fresh, puts fresh in this node's place and destroys
  // this node.
  eSequence* moveInto(eSequence* fresh, int32_t from, int32_t to, int32_t n);
  // The layout of a row (children on a common axis), shared by rows and paragraphs' lines.
  void layOutRow();
  void hitTest(ZonePoint anchor, ZonePoint current, EditRange& out);
};

class eRow : public eSequence {
 public:
  using eSequence::eSequence;
  void exportText() const override;
  eExpr* cloneNode() const override;
  void sizeSelf() override;
  void drawAfterChildren() override;
  void writeExprCode(ExprCodeWriter& writer) const override;
  eSequence* emptyLike(int32_t count) const override;
};

eRow* NewRow(int32_t count);
eRow* NewEmptyRow();
// A one-slot row holding node, with the node's colour.
eRow* WrapInRow(eExpr* node);
// Replaces children [from, to) of a row or paragraph by node (a sequence's children are moved in
// one by one); returns the node that now stands in the row's place. A null node changes nothing.
eSequence* InsertIntoRow(eSequence* row, int32_t from, int32_t to, eExpr* node);

}  // namespace zv
