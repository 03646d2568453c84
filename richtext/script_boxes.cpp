/*
 * Numbers, sizes, places and builds the children of script boxes. SlotsOfScript turns the subkind
 * and slot count into slot numbers, and layout, caret order and the palette builder all go through
 * it, so its order is the one to keep stable. childSizeSteps and NewScript rely on the same order
 * through fixed indexes and must change with it. Layout measures from the top of the base, then
 * shifts everything down by the room needed above it.
 */
#include "richtext/script_boxes.h"

#include <algorithm>
#include <initializer_list>

#include "richtext/box_measures.h"
#include "richtext/chars.h"
#include "richtext/layout.h"
#include "richtext/rows.h"

namespace zv {

using boxes::Depth;
using boxes::PlaceChild;

namespace {

constexpr int32_t kEightCells = 8;

// Children before the base (-1) or after it count as smaller; the symbol after an operand is
// drawn larger.
constexpr int32_t kScriptSteps = -3;
constexpr int32_t kOperatorSteps = 2;

// Rounds towards minus infinity for a positive n, where plain division rounds towards zero: -10
// over 8 gives -2, not -1.
int32_t FloorDiv(int32_t x, int32_t n) { return x >= 0 ? x / n : -((-x + n - 1) / n); }

}  // namespace

ScriptSlots SlotsOfScript(int32_t subkind, int32_t count) {
  ScriptSlots slots;
  int32_t next = 0;
  auto take = [&next, count](int32_t& slot) {
    // A group whose slots run out keeps -1. The eight-cell subkind gives operand 0, base 1,
    // subscript 2, superscript 3, limits 4 and 5, left scripts 6 and 7; subkind 0 with two slots
    // has a base and a subscript only.
    if (next < count) slot = next++;
  };
  if ((subkind & kScriptOperand) != 0) take(slots.operand);
  take(slots.base);
  if ((subkind & kScriptNoRightScripts) == 0) {
    take(slots.subscript);
    take(slots.superscript);
  }
  if ((subkind & kScriptLimits) != 0) {
    take(slots.lower);
    take(slots.upper);
  }
  if ((subkind & kScriptLeftScripts) != 0) {
    take(slots.leftSubscript);
    take(slots.leftSuperscript);
  }
  return slots;
}

int32_t SuperscriptLine(const eExpr& base) {
  // Measured down from the base's top, and negative for a low base. Axis 18 and em size 24 give
  // min(9, 8) - 3 = 5; axis 4 gives 2 - 3 = -1, above the base.
  return std::min(base.zone.axis / 2, base.emSize / 3) + FloorDiv(-base.emSize, 8);
}

int32_t SubscriptLine(const eExpr& base) {
  // For baseline 18, height 30 and em size 24 this is max(18, 24) - 1 = 23.
  return std::max(base.zone.baseline, base.height() - base.emSize / 4) - FloorDiv(base.emSize, 16);
}

eExpr* eScript::cloneNode() const { return boxes::CloneBoxFields(*this, childCount); }

int32_t eScript::childSizeSteps(int32_t i) const {
  // Slot 0 is the operand if there is one, otherwise the base, and keeps the surrounding size.
  // With an operand, slot 1 is the base, here the operator symbol.
  if (i == 0) return 0;
  if (i == 1 && (subkind & kScriptOperand) != 0) return kOperatorSteps;
  return kScriptSteps;
}

int32_t eScript::slotBeside(int32_t i, int direction) const {
  const ScriptSlots s = SlotsOfScript(subkind, childCount);
  int32_t order[kEightCells];
  int32_t n = 0;
  // The caret follows the reading order, not the slot order: the eight-cell script is walked as 6,
  // 7, 1, 4, 5, 2, 3, 0.
  for (const int32_t slot : {s.leftSubscript, s.leftSuperscript, s.base, s.lower, s.upper,
                             s.subscript, s.superscript, s.operand})
    if (slot >= 0) order[n++] = slot;
  return SlotBesideInOrder(order, n, i, direction);
}

uint16_t eScript::kindCode() const { return boxes::BoxKindCode(5, subkind, childCount); }

void eScript::sizeSelf() {
  const ScriptSlots s = SlotsOfScript(subkind, childCount);
  auto at = [this](int32_t slot) { return slot >= 0 ? child(slot) : nullptr; };
  eExpr& base = *child(s.base);
  eExpr* operand = at(s.operand);
  eExpr* sub = at(s.subscript);
  eExpr* super = at(s.superscript);
  eExpr* lower = at(s.lower);
  eExpr* upper = at(s.upper);
  eExpr* leftSub = at(s.leftSubscript);
  eExpr* leftSuper = at(s.leftSuperscript);
  // The box takes its em size from the operand when it has one, because the operator symbol is
  // enlarged.
  const int32_t e = operand != nullptr ? operand->emSize : base.emSize;
  const int32_t g = std::max(1, (e + 8) / 16);
  const int32_t supLine = SuperscriptLine(base);
  const int32_t subLine = SubscriptLine(base);
  const int32_t baseHeight = base.height();
  // These hold how far the box reaches above the base's top and below its bottom; each group
  // present can only raise them.
  int32_t up = 0;
  int32_t down = 0;
  int32_t m = 0;
  if (leftSub != nullptr && leftSuper != nullptr) {
    // Half the overlap of the two left scripts, by which each is moved away from the other. If the
    // superscript ends at 11 and the subscript starts at 7, both move by 2.
    m = std::max(0, (supLine + Depth(*leftSuper)) - (subLine - leftSub->zone.axis)) / 2;
    up = std::max(up, leftSuper->zone.axis - supLine + m);
    down = std::max(down, subLine - baseHeight + Depth(*leftSub) + m);
  }
  // The lower limit takes its slot before the upper one, so an upper limit implies a lower one.
  if (upper != nullptr) {
    up = std::max(up, upper->height() + g);
    down = std::max(down, lower->height() + g);
  }
  if (sub != nullptr) {
    if (super != nullptr) up = std::max(up, super->zone.axis - supLine);
    down = std::max(down, subLine - baseHeight + Depth(*sub));
  }
  if (operand != nullptr) {
    up = std::max(up, operand->zone.axis - base.zone.axis);
    down = std::max(down, Depth(*operand) - Depth(base));
  }

  int32_t x = 0;
  if (leftSub != nullptr && leftSuper != nullptr) {
    x += std::max(leftSub->width(), leftSuper->width());
    PlaceChild(*leftSub, x - leftSub->width(), up + subLine + m - leftSub->zone.axis);
    PlaceChild(*leftSuper, x - leftSuper->width(), up + supLine - m - leftSuper->zone.axis);
  }
  if (lower != nullptr && upper != nullptr) {
    // The base and its limits are centred in the widest of them: widths 14, 20 and 10 for base,
    // lower and upper give offsets 3, 0 and 5.
    const int32_t w = std::max({upper->width(), lower->width(), base.width()});
    PlaceChild(*lower, x + (w - lower->width()) / 2, up + baseHeight + g);
    PlaceChild(*upper, x + (w - upper->width()) / 2, up - upper->height() - g);
    PlaceChild(base, x + (w - base.width()) / 2, up);
    x += w;
  } else {
    PlaceChild(base, x, up);
    x += base.width();
  }
  if (sub != nullptr && super != nullptr) {
    int32_t inkLeft = 0;
    int32_t inkRight = 0;
    int32_t overhang = 0;
    if (!richtext::Layout().frameMode) base.inkExtent(inkLeft, inkRight, overhang);
    // Only the subscript moves back by the base's overhang; the superscript keeps clear of it.
    PlaceChild(*sub, x + sub->emSize / 8 - overhang, up + subLine - sub->zone.axis);
    PlaceChild(*super, x + super->emSize / 8, up + supLine - super->zone.axis);
    x = std::max(sub->zone.right, super->zone.right);
  }
  if (operand != nullptr) {
    x += e / 4;
    PlaceChild(*operand, x, up + base.zone.axis - operand->zone.axis);
    x = operand->zone.right;
  }
  // The axis and baseline are the base's, shifted by the room above, so the box lines up with its
  // neighbours by its base.
  boxes::FinishBox(*this, x, baseHeight + up + down, base.zone.axis + up, base.zone.baseline + up,
                   e);
}

eScript* NewScript(eExpr* base, eExpr* subscript, eExpr* superscript, int32_t count) {
  NodeOwner children[3] = {NodeOwner(base), NodeOwner(subscript), NodeOwner(superscript)};
  auto* box = new eScript(count);
  // Children that find no slot stay with their owners and are deleted on return.
  for (int32_t i = 0; i < std::min(count, 3); ++i)
    if (children[i] != nullptr) box->setChild(i, children[i].release());
  return box;
}

eScript* NewEightCellScript() {
  std::unique_ptr<eScript, NodeDeleter> box(new eScript(kEightCells));
  box->subkind = kEightCellScript;
  box->setChild(0, NewPlaceholderRow(0, false));
  NodeOwner second(NewPlaceholderRow(0, false));
  for (int32_t i = 1; i < kEightCells; ++i) box->setChild(i, CopyEObject(*second));
  return box.release();
}

eScript* ScriptFromPaletteCode(int32_t code) {
  if (code < kFirstScriptPaletteCode || code > kLastScriptPaletteCode) return nullptr;
  const ScriptSlots slots = SlotsOfScript(kEightCellScript, kEightCells);
  // Indexed by the distance from the first code, which the range check keeps within 0 to 3. The -1
  // matches no slot, so the last code leaves the base as the only placeholder.
  const int32_t extra[] = {slots.leftSubscript, slots.lower, slots.upper, -1};
  const int32_t placeholder = extra[code - kFirstScriptPaletteCode];
  std::unique_ptr<eScript, NodeDeleter> box(new eScript(kEightCells));
  box->subkind = kEightCellScript;
  for (int32_t i = 0; i < kEightCells; ++i) {
    const bool filled = i == slots.base || i == placeholder;
    box->setChild(i, filled ? NewPlaceholderRow(0, true) : NewEmptyRow());
  }
  return box.release();
}

}  // namespace zv
