// Scripts: one box class for every arrangement of a base with attachments (sub- and superscripts
// after it, scripts before it, limits under and over it, and an operand after a big operator).
// The subkind's low bits say which groups of children are present; the children stand in the
// order operand, base, right subscript and superscript, lower and upper limit, left subscript
// and superscript, each group only when its bit asks for it and the box has slots for it.
#pragma once

#include <cstdint>

#include "richtext/boxes.h"

namespace zv {

constexpr int32_t kScriptLeftScripts = 1;
constexpr int32_t kScriptLimits = 2;
constexpr int32_t kScriptOperand = 4;
constexpr int32_t kScriptNoRightScripts = 8;
constexpr int32_t kBigOperatorScript = kScriptLimits | kScriptOperand | kScriptNoRightScripts;
constexpr int32_t kEightCellScript = kScriptLeftScripts | kScriptLimits | kScriptOperand;

// The slot of each group's children, -1 where the box has none.
struct ScriptSlots {
  int32_t operand = -1;
  int32_t base = -1;
  int32_t subscript = -1;
  int32_t superscript = -1;
  int32_t lower = -1;
  int32_t upper = -1;
  int32_t leftSubscript = -1;
  int32_t leftSuperscript = -1;
};
ScriptSlots SlotsOfScript(int32_t subkind, int32_t count);

class eScript : public eBox {
 public:
  explicit eScript(int32_t count) : eBox(count) {}
  void exportText() const override;
  eExpr* cloneNode() const override;
  void sizeSelf() override;
  int32_t childSizeSteps(int32_t i) const override;
  // Left to right: the scripts before the base, the base with its limits, the scripts after it,
  // the operand.
  int32_t slotBeside(int32_t i, int direction) const override;
  uint16_t kindCode() const override;
};

// The heights inside a base at which the axes of its superscripts and subscripts sit.
int32_t SuperscriptLine(const eExpr& base);
int32_t SubscriptLine(const eExpr& base);

// A script of subkind 0 with `count` slots holding the children given (taken over; a null child
// leaves its slot empty for the caller).
eScript* NewScript(eExpr* base, eExpr* subscript, eExpr* superscript, int32_t count);
// All eight slots hold placeholder rows.
eScript* NewEightCellScript();
constexpr int32_t kFirstScriptPaletteCode = 0x4206;
constexpr int32_t kLastScriptPaletteCode = 0x4209;
// The eight-cell script of a palette code 0x4206-0x4209: an empty operand, a placeholder base and
// one more placeholder (left subscript, lower limit, upper limit, none); null for another code.
eScript* ScriptFromPaletteCode(int32_t code);

}  // namespace zv
