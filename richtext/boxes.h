// Boxes: the two-dimensional constructions of rich text, each a fixed number of row children
// arranged by its class. The kind code (family in bits 12-15, subkind in bits 4-11, child count
// in bits 0-3) names a box in exprcode. eCommentBox is the root of a comment's content.
#pragma once

#include <cstdint>

#include "core/objects.h"
#include "richtext/enode.h"

namespace zv {

class eParagraph;

class eBox : public eSlotNode {
 public:
  using eSlotNode::eSlotNode;
  void inkExtent(int32_t& left, int32_t& right, int32_t& overhang) override;
  void click(ZonePoint anchor, ZonePoint current, EditRange& out) override;
  void rightClick(ZonePoint anchor, ZonePoint current, EditRange& out) override;
  int32_t childSizeSteps(int32_t) const override { return 0; }
  void writeExprCode(ExprCodeWriter& writer) const override;
  void nextLine(int32_t i) override;
  void nextField(int32_t i) override;
  bool isBox() const override { return true; }

  // The 16-bit kind code; a box of no concrete class stops the program ("TmgTC").
  virtual uint16_t kindCode() const;

  int32_t subkind = 0;
};

// The slot beside slot i (eExpr::slotBeside) for a box whose slots stand on the page in `order`
// (n slot numbers, left to right).
int32_t SlotBesideInOrder(const int32_t* order, int32_t n, int32_t i, int direction);

constexpr uint16_t kThreeChildScriptKind = 0x5003;

class eCommentBox : public eBox {
 public:
  explicit eCommentBox(ObjHandle record) : eBox(1), owner(record) {}
  eExpr* cloneNode() const override;
  void sizeSelf() override;
  uint16_t kindCode() const override { return 0; }
  eParagraph* paragraph() const;

  ObjHandle owner;  // the comment record (none while the box is detached)
  bool laidOutWithRulers = false;  // the ruler mode of its last layout
  int32_t laidOutScale = 0;        // the text scale of its last layout (0: not laid out)
};

eCommentBox* NewCommentBox(eParagraph* paragraph, ObjHandle owner);

}  // namespace zv
