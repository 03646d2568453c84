// The math boxes of running text that a comment's formulas are made of: fractions (stacked, or
// slanted with a solidus) and radicals (a root sign over the radicand, with an index).
#pragma once

#include <cstdint>

#include "richtext/boxes.h"

namespace zv {

constexpr int32_t kStackedFraction = 1;
constexpr int32_t kSmallStackedFraction = 2;  // both parts three size steps smaller

class eFraction : public eBox {
 public:
  eFraction() : eBox(2) {}
  void exportText() const override;
  eExpr* cloneNode() const override;
  void sizeSelf() override;
  void drawAfterChildren() override;
  int32_t childSizeSteps(int32_t) const override {
    return subkind == kSmallStackedFraction ? -3 : 0;
  }
  uint16_t kindCode() const override;
};

class eRadical : public eBox {
 public:
  eRadical() : eBox(2) {}
  void exportText() const override;
  eExpr* cloneNode() const override;
  void sizeSelf() override;
  void drawAfterChildren() override;
  // The index is four size steps smaller than the radicand.
  int32_t childSizeSteps(int32_t i) const override { return i == 1 ? -4 : 0; }
  // The index stands left of the radicand.
  int32_t slotBeside(int32_t i, int direction) const override;
  uint16_t kindCode() const override { return 0x0032; }
};

// Both take their children over.
eFraction* NewFraction(eExpr* numerator, eExpr* denominator, int32_t subkind = kStackedFraction);
eRadical* NewRadical(eExpr* radicand, eExpr* index);

}  // namespace zv
