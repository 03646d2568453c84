// The layout and drawing of scripts, fences, integrals and accents: where the parts go, the rules
// that size them, and ink where the marks are drawn.
#include <string>

#include "richtext/fence_boxes.h"
#include "richtext/integral_boxes.h"
#include "richtext/script_boxes.h"
#include "tests/richtext/richtext_fixture.h"

namespace zv::test {
namespace {

class MathBoxesTest : public RichTextTest {
 protected:
  BitmapPort& Sized(eExpr& node) {
    BitmapPort& port = Port(Zone{0, 0, 400, 200, 0, 0});
    SizeEObject(node, port);
    return port;
  }
  // Dark pixels of the port in the zone.
  static int InkIn(BitmapPort& port, const Zone& z) {
    int ink = 0;
    for (int y = z.top; y < z.bottom; ++y)
      for (int x = z.left; x < z.right; ++x)
        if (Pixel(port, x, y) != 0xFFFFFF) ++ink;
    return ink;
  }
};

// A superscript sits above the base's axis, a subscript below by the subscript line; both
// start after the base, are smaller, and the box grows to hold them.
TEST_F(MathBoxesTest, ScriptsSitOnTheirLines) {
  NodeOwner script(NewScript(RowOf("x"), RowOf("i"), RowOf("2"), 3));
  Sized(*script);
  const eExpr& base = *script->child(0);
  const eExpr& sub = *script->child(1);
  const eExpr& super = *script->child(2);
  EXPECT_GE(sub.zone.left, base.zone.right);
  EXPECT_GE(super.zone.left, base.zone.right);
  EXPECT_LT(super.emSize, base.emSize);
  EXPECT_LT(super.zone.top + super.zone.axis, base.zone.top + base.zone.axis);
  EXPECT_EQ(sub.zone.top + sub.zone.axis, base.zone.top + SubscriptLine(base));
  EXPECT_EQ(super.zone.top + super.zone.axis, base.zone.top + SuperscriptLine(base));
  EXPECT_EQ(script->zone.axis, base.zone.top + base.zone.axis);
  EXPECT_EQ(script->zone.bottom, std::max(base.zone.bottom, sub.zone.bottom));
  EXPECT_EQ(script->zone.top, 0);
  EXPECT_EQ(std::min(base.zone.top, super.zone.top), 0);
  EXPECT_EQ(script->width(), std::max(sub.zone.right, super.zone.right));

  // An empty superscript leaves the subscript where the rule puts it.
  NodeOwner lone(NewScript(RowOf("x"), RowOf("i"), NewEmptyRow(), 3));
  Sized(*lone);
  EXPECT_EQ(lone->child(1)->zone.top + lone->child(1)->zone.axis,
            lone->child(0)->zone.top + SubscriptLine(*lone->child(0)));
}

// A sum centres its limits on the operator symbol and puts the summand a quarter em to its
// right with the same axis; the symbol is larger than the summand.
TEST_F(MathBoxesTest, BigOperatorCentresLimitsAndFollowsWithTheOperand) {
  NodeOwner sum(new eScript(4));
  static_cast<eScript*>(sum.get())->subkind = kBigOperatorScript;
  sum->setChild(0, RowOf("ab"));
  sum->setChild(1, RowOf("S"));
  sum->setChild(2, RowOf("n=1"));
  sum->setChild(3, RowOf("9"));
  Sized(*sum);
  const eExpr& operand = *sum->child(0);
  const eExpr& symbol = *sum->child(1);
  const eExpr& lower = *sum->child(2);
  const eExpr& upper = *sum->child(3);
  EXPECT_GT(symbol.emSize, operand.emSize);
  EXPECT_NEAR(lower.zone.left + lower.zone.right, symbol.zone.left + symbol.zone.right, 1);
  EXPECT_NEAR(upper.zone.left + upper.zone.right, symbol.zone.left + symbol.zone.right, 1);
  EXPECT_GE(lower.zone.top, symbol.zone.bottom);
  EXPECT_LE(upper.zone.bottom, symbol.zone.top);
  EXPECT_EQ(operand.zone.top + operand.zone.axis, symbol.zone.top + symbol.zone.axis);
  EXPECT_EQ(operand.zone.left,
            std::max({lower.zone.right, upper.zone.right, symbol.zone.right}) + operand.emSize / 4);
}

TEST_F(MathBoxesTest, PaletteScriptsHoldTheirPlaceholders) {
  const struct {
    int32_t code;
    int32_t extra;  // the slot holding the second placeholder, -1 for none
  } cases[] = {{0x4206, 6}, {0x4207, 4}, {0x4208, 5}, {0x4209, -1}};
  for (const auto& c : cases) {
    NodeOwner script(ScriptFromPaletteCode(c.code));
    ASSERT_NE(script, nullptr);
    ASSERT_EQ(script->childCount, 8);
    for (int32_t i = 0; i < 8; ++i) {
      const bool placeholder = i == 1 || i == c.extra;
      EXPECT_EQ(Words(*script->child(i)), placeholder ? "?" : "") << c.code << " slot " << i;
    }
  }
  EXPECT_EQ(ScriptFromPaletteCode(0x4205), nullptr);
  NodeOwner eight(NewEightCellScript());
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(Words(*eight->child(i)), "?");
}

// A fence is at least an em tall around an empty row, and paints its delimiters beside the
// content and nowhere over it.
TEST_F(MathBoxesTest, FencesDrawTheirDelimitersBesideTheContent) {
  NodeOwner empty(
      NewFence(NewEmptyRow(), FenceSubkind(kParenthesisDelimiter, kParenthesisDelimiter)));
  Sized(*empty);
  EXPECT_GE(empty->height(), empty->emSize);
  for (const int32_t code : {kParenthesisDelimiter, kBraceDelimiter, kAngleDelimiter, kBarDelimiter,
                             kFloorDelimiter, kCeilingDelimiter, kSquareDelimiter}) {
    NodeOwner fence(NewFence(RowOf("x"), FenceSubkind(code, code)));
    BitmapPort& port = Sized(*fence);
    DrawEObjectInPort(*fence, port, false, false, false, 0, 0);
    const Zone content = fence->child(0)->zone;
    EXPECT_GT(InkIn(port, Zone{0, 0, content.left, fence->height(), 0, 0}), 3) << code;
    EXPECT_GT(InkIn(port, Zone{content.right, 0, fence->width(), fence->height(), 0, 0}), 3)
        << code;
    EXPECT_EQ(fence->width() - content.right > 0, true);
  }
  // One side alone: the other side takes no room and no ink.
  NodeOwner brace(NewFence(RowOf("x"), 0x120));
  BitmapPort& port = Sized(*brace);
  DrawEObjectInPort(*brace, port, false, false, false, 0, 0);
  EXPECT_EQ(static_cast<eBox*>(brace.get())->kindCode(), 0x9201);
  const Zone content = brace->child(0)->zone;
  EXPECT_GT(InkIn(port, Zone{0, 0, content.left, brace->height(), 0, 0}), 3);
  EXPECT_EQ(InkIn(port, Zone{content.right + 1, 0, brace->width(), brace->height(), 0, 0}), 0);
}

// A double integral is one sign wider than a single one; centred limits stand over and under
// the sign, side limits beside it with the lower one pulled left.
TEST_F(MathBoxesTest, IntegralSignsAndLimits) {
  NodeOwner single(NewIntegral(RowOf("f"), RowOf("0"), RowOf("1")));
  NodeOwner twice(NewIntegral(RowOf("f"), RowOf("0"), RowOf("1"), 1));
  Sized(*single);
  Sized(*twice);
  const int32_t sign = twice->width() - single->width();
  EXPECT_GT(sign, 0);
  EXPECT_EQ(single->child(0)->zone.right, single->width());
  EXPECT_LT(single->child(1)->zone.left, single->child(2)->zone.left);
  EXPECT_GT(single->child(1)->zone.top, single->zone.axis);
  EXPECT_LT(single->child(2)->zone.bottom, single->zone.axis + 1);
  EXPECT_LT(single->child(1)->emSize, single->child(0)->emSize);

  NodeOwner centred(NewIntegral(RowOf("f"), RowOf("0"), RowOf("1"), kIntegralCentredLimits));
  Sized(*centred);
  EXPECT_GE(centred->child(1)->zone.top, centred->child(2)->zone.bottom);
  EXPECT_LT(centred->child(1)->zone.right, centred->child(0)->zone.left);

  // Tall limits reserve a taller sign than the one drawn: the box grows, the ink stays near the
  // integrand.
  BitmapPort& port = Sized(*single);
  DrawEObjectInPort(*single, port, false, false, false, 0, 0);
  EXPECT_GT(InkIn(port, Zone{0, 0, single->child(1)->zone.left, single->height(), 0, 0}), 10);
}

// An accent with the full gap stands over its child and draws there; without it, it moves a
// fifth of an em closer; below, under the child; a kind that draws nothing still takes its room.
TEST_F(MathBoxesTest, AccentsSitOverTheirChild) {
  NodeOwner close(NewAccent(RowOf("x"), kHatAccent));
  Sized(*close);
  NodeOwner bar(NewAccent(RowOf("x"), kBarAccent | kAccentFullGap));
  BitmapPort& port = Sized(*bar);
  const eExpr& x = *bar->child(0);
  EXPECT_GT(x.zone.top, 0);
  EXPECT_EQ(bar->zone.axis, x.zone.top + x.zone.axis);
  DrawEObjectInPort(*bar, port, false, false, false, 0, 0);
  EXPECT_GT(InkIn(port, Zone{0, 0, bar->width(), x.zone.top, 0, 0}), 2);
  NodeOwner fullHat(NewAccent(RowOf("x"), kHatAccent | kAccentFullGap));
  Sized(*fullHat);
  EXPECT_EQ(fullHat->child(0)->zone.top - close->child(0)->zone.top,
            std::min(fullHat->child(0)->zone.top, close->emSize / 5));

  NodeOwner below(NewAccent(RowOf("x"), kHatAccent | kAccentBelow));
  Sized(*below);
  EXPECT_EQ(below->child(0)->zone.top, 0);
  EXPECT_GT(below->height(), below->child(0)->height());

  NodeOwner blank(NewAccent(RowOf("x"), 5 | kAccentFullGap));
  BitmapPort& blankPort = Sized(*blank);
  EXPECT_GT(blank->height(), blank->child(0)->height());
  DrawEObjectInPort(*blank, blankPort, false, false, false, 0, 0);
  EXPECT_EQ(InkIn(blankPort, Zone{0, 0, blank->width(), blank->child(0)->zone.top, 0, 0}), 0);
}

}  // namespace
}  // namespace zv::test
