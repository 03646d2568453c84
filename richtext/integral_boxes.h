// Integrals (an integrand with one or more signs, or an evaluation bar, and two limits) and
// accents (one child with a mark drawn over or under it).
#pragma once

#include <cstdint>

#include "richtext/boxes.h"

namespace zv {

// Integral subkind bits.
constexpr int32_t kIntegralSignCountMask = 7;  // number of signs minus one
constexpr int32_t kIntegralBar = 8;            // an evaluation bar after the integrand
constexpr int32_t kIntegralContour = 0x10;     // the port's first sign decoration
constexpr int32_t kIntegralCentredLimits = 0x20;
constexpr int32_t kIntegralShortSign = 0x40;
constexpr int32_t kIntegralSecondDecoration = 0x80;

class eIntegral : public eBox {
 public:
  eIntegral() : eBox(3) {}
  void exportText() const override;
  eExpr* cloneNode() const override;
  void sizeSelf() override;
  void drawAfterChildren() override;
  int32_t childSizeSteps(int32_t i) const override { return i == 0 ? 0 : -2; }
  // The limits stand at the sign, left of the integrand.
  int32_t slotBeside(int32_t i, int direction) const override;
  uint16_t kindCode() const override;
};

// Accent kinds (low four bits of the subkind) and the other subkind bits.
enum AccentKind : int32_t {
  kDotAccent = 1,
  kDoubleDotAccent = 2,
  kTildeAccent = 3,
  kVectorAccent = 4,
  kBarAccent = 6,
  kHatAccent = 7,
  kArcAccent = 8,
};
constexpr int32_t kAccentFullGap = 0x10;
constexpr int32_t kAccentBelow = 0x20;
constexpr int32_t kAccentNarrow = 0x40;

class eAccent : public eBox {
 public:
  eAccent() : eBox(1) {}
  void exportText() const override;
  eExpr* cloneNode() const override;
  void sizeSelf() override;
  void drawAfterChildren() override;
  void inkExtent(int32_t& left, int32_t& right, int32_t& overhang) override;
  uint16_t kindCode() const override;
};

// Both take their children over.
eIntegral* NewIntegral(eExpr* integrand, eExpr* lower, eExpr* upper, int32_t subkind = 0);
eAccent* NewAccent(eExpr* child, int32_t subkind);

}  // namespace zv
