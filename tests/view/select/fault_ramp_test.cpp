// The colour ramp, the decimals of a value beside others, hatching and the fault expression's
// drawing.
#include <cmath>
#include <limits>

#include "core/alert_obj.h"
#include "core/constructors.h"
#include "core/dup_dispose.h"
#include "core/numbers.h"
#include "tests/view/layout_fixture.h"
#include "view/select/colour_ramp.h"
#include "view/select/fault_view.h"

namespace zv::test {
namespace {

// Checks four display helpers against fixed answers. The ramp and decimals tests compare plain
// return values, while the drawing tests run on the layout fixture and read back what its port
// recorded. The hatching takes its spacing from the shared Layout() settings, and the fault
// expression is state held outside the test, cleared at both ends.
TEST(ColourRampTest, ValuesAlongTheRamp) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    double a, v;
    bool soft;
    RGBColour colour;
  } cases[] = {
      {1, 0, false, {255, 255, 0, 255}},
      {1, 1, false, {255, 102, 0, 255}},
      {1, -1, false, {102, 255, 0, 255}},
      {1, 5, false, {255, 0, 85, 255}},
      {1, -5, false, {0, 255, 85, 255}},
      {1, 0, true, {204, 204, 0, 255}},
      {-1, 5, false, {255, 0, 170, 255}},
      {-1, -5, false, {0, 255, 170, 255}},
      {-1, 0.5, false, {76, 0, 255, 255}},
      {0, 1, false, kBlackColour},  // a scale of 0
      {0, 0, false, kBlackColour},
      {1, kNaN, false, kBlackColour},
      {kNaN, 1, false, kBlackColour},
      {1, kInf, false, {255, 0, 127, 255}},
      {1e-300, 1e300, false, {255, 0, 127, 255}},
  };
  // A zero or NaN scale, or a NaN value, must give black. The quotient 1e300 / 1e-300 overflows a
  // double, and that row expects the same colour as an infinite value.
  for (const Case& c : cases) {
    RGBColour colour = RampColour(c.a, c.v, c.soft);
    EXPECT_EQ(colour, c.colour) << c.a << " " << c.v << " -> " << int{colour.red} << ","
                                << int{colour.green} << "," << int{colour.blue};
  }
}

TEST(ColourRampTest, DecimalsBesideOtherNumbers) {
  EXPECT_EQ(RelativeSizeClass(0.001, 1, 0), 3);
  EXPECT_EQ(RelativeSizeClass(1000, 1, 0), 1);
  EXPECT_EQ(RelativeSizeClass(0, 1, 0), 1);
  EXPECT_EQ(RelativeSizeClass(1, 0, 0), 1);        // not finite
  EXPECT_EQ(RelativeSizeClass(1e-200, 1, 1), 15);  // lowered to the display digits
}

class FaultViewTest : public LayoutTest {};

TEST_F(FaultViewTest, HatchingStrokesRiseAcrossTheInsetRectangle) {
  Layout().unit = 10;
  Layout().doubleLine = 2;
  Layout().penWidth = 1;
  HatchRect(Zone{0, 0, 24, 14, 0, 0});  // inset: 2..22 x 2..12, W 20, H 10
  // Strokes sit at distances 5, 15 and 25 along the left edge and then the bottom, half a unit
  // first and a unit apart. At 15 the start has passed H, so it moves to x = 2 + (15 - 10) = 7; at
  // 25 the end has passed W and drops to y = 2 + (25 - 20) = 7.
  std::vector<std::string> expected = {"start 1",   "move 2 7",   "line 7 2",  "move 7 12",
                                       "line 17 2", "move 17 12", "line 22 7", "end"};
  EXPECT_EQ(port_.ops, expected);
  port_.ops.clear();
  HatchRect(Zone{0, 0, 5, 5, 0, 0});  // H + W = 2, at most u/2: no stroke
  EXPECT_EQ(port_.ops, (std::vector<std::string>{"start 1", "end"}));
}

TEST_F(FaultViewTest, TheFaultExpressionIsDrawnCentredOnlyWhenThereIsOne) {
  ClearAlertObj();
  DrawAlertObj(port_, Zone{0, 0, 100, 40, 0, 0});
  EXPECT_TRUE(port_.texts.empty());
  ObjHandle temp = NewName("abc");
  SetAlertObj(temp);
  // The copy has to be made while temp still exists.
  AlertObjCopy();
  DisposeObj(temp);  // the record goes; its copy is drawn
  DrawAlertObj(port_, Zone{0, 0, 100, 40, 0, 0});
  ASSERT_EQ(DrawnTexts(), "abc");
  // The zone starts at 0, so the left margin is half the width the three characters leave.
  EXPECT_EQ(port_.texts[0].x, (100 - 3 * kFixedCharWidth) / 2);
  ClearAlertObj();
}

}  // namespace
}  // namespace zv::test
