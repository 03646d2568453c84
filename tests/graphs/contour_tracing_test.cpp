// Contour levels and the tracing of mesh cells, with no notebook: the levels chosen for a span of
// values, the level codes of values, and the property that every traced segment's ends lie on
// their level along a cell edge, within what the mesh's quantisation and whole pixels allow; the
// colours of density plots by value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "graphs/colour_by_value.h"
#include "graphs/contour_plots.h"
#include "graphs/contour_tracing.h"

namespace zv {
namespace {

TEST(ContourLevelsTest, StepsSpanTheValuesAsTheSpacingAsks) {
  // x^2 + y^2 over -1...1: values 0...2; "normally" gives 2/8 = 0.25, rounded down to 0.2.
  ContourLevels normal = ChooseContourLevels(0, 2, kSpacingNormal);
  EXPECT_DOUBLE_EQ(normal.step, 0.2);
  EXPECT_DOUBLE_EQ(normal.base, 0);
  EXPECT_NEAR(normal.top, 2, 1e-12);
  ContourLevels sparse = ChooseContourLevels(-3, 7, 2);  // 10 / 2 = 5
  EXPECT_DOUBLE_EQ(sparse.step, 5);
  EXPECT_DOUBLE_EQ(sparse.base, -5);
  EXPECT_DOUBLE_EQ(sparse.top, 10);
  // "at zero only": one level at zero, the data well inside one step of it.
  ContourLevels zero = ChooseContourLevels(-2, 1, kSpacingZeroOnly);
  EXPECT_DOUBLE_EQ(zero.step, 2.2);
  EXPECT_DOUBLE_EQ(zero.base, -2.2);
  EXPECT_EQ(ContourLevelCode(0, zero) >> 8, 17);
  EXPECT_EQ(ContourLevelCode(-1.9, zero) >> 8, 16);
  // A constant function has no step: every code is missing, so nothing is traced.
  ContourLevels flat = ChooseContourLevels(3, 3, kSpacingNormal);
  EXPECT_EQ(flat.step, 0);
  EXPECT_EQ(ContourLevelCode(3, flat), kMissingLevel);
}

TEST(ContourLevelsTest, CodesOfValuesOutsideSixteenStepsOrNotFiniteAreMissing) {
  const ContourLevels levels{0, 0.5, 2};
  EXPECT_EQ(ContourLevelCode(0, levels), 16 * 256);
  EXPECT_EQ(ContourLevelCode(0.25, levels), 16 * 256 + 128);
  EXPECT_EQ(ContourLevelCode(1, levels), 18 * 256);
  EXPECT_EQ(ContourLevelCode(-8, levels), 0);
  EXPECT_EQ(ContourLevelCode(-8.01, levels), kMissingLevel);
  EXPECT_EQ(ContourLevelCode(10, levels), 36 * 256);
  EXPECT_EQ(ContourLevelCode(10.01, levels), kMissingLevel);
  for (double v : {std::nan(""), std::numeric_limits<double>::infinity(), -1e300, 1e300})
    EXPECT_EQ(ContourLevelCode(v, levels), kMissingLevel) << v;
}

TEST(ContourTracingTest, ACellTracesEachLevelBetweenTheEdgesItCrosses) {
  // Levels 17 and 18 cross a cell rising from its left to its right edge: two vertical lines.
  std::vector<ContourSegment> s;
  const auto c = [](int code, int x, int y) { return ContourCorner{static_cast<uint16_t>(code), true, x, y}; };
  const int low = 16 * 256 + 10, high = 18 * 256 + 200;
  TraceContourCell(c(low, 0, 0), c(high, 300, 0), c(high, 300, 100), c(low, 0, 100), s);
  ASSERT_EQ(s.size(), 2u);
  for (const ContourSegment& seg : s) {
    EXPECT_EQ(seg.from.x, seg.to.x);
    EXPECT_EQ(std::abs(seg.from.y - seg.to.y), 100);
  }
  EXPECT_EQ(std::min(s[0].from.x, s[1].from.x), 300 * (17 * 256 - low) / (high - low));
  EXPECT_EQ(std::max(s[0].from.x, s[1].from.x), 300 * (18 * 256 - low) / (high - low));
  // A missing corner folds the cell into a triangle; a corner off the screen leaves it out.
  s.clear();
  TraceContourCell(c(kMissingLevel, 0, 0), c(17 * 256 + 128, 100, 0), c(16 * 256, 100, 100), c(16 * 256, 0, 100), s);
  EXPECT_EQ(s.size(), 1u);
  s.clear();
  ContourCorner off = c(18 * 256, 0, 0);
  off.onScreen = false;
  TraceContourCell(off, c(16 * 256, 100, 0), c(16 * 256, 100, 100), c(16 * 256, 0, 100), s);
  EXPECT_TRUE(s.empty());
}

// Whether the crossing lies on one of the cell's edges (within 1.5 pixels) where the value
// interpolated along that edge is the level, within what whole pixels and the code's quantum
// allow: two pixels' worth of the edge's change of value and two quanta.
bool OnItsLevel(const ContourCrossing& p, double level, const ContourCorner (&corners)[4],
                const double (&values)[4], double quantum) {
  for (int e = 0; e < 4; ++e) {
    const ContourCorner& a = corners[e];
    const ContourCorner& b = corners[(e + 1) % 4];
    const double va = values[e], vb = values[(e + 1) % 4];
    if (!std::isfinite(va) || !std::isfinite(vb)) continue;
    const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    if (length2 == 0) continue;
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
    if (std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y) > 1.5) continue;
    const double perPixel = std::fabs(vb - va) / std::sqrt(length2);
    if (std::fabs(va + t * (vb - va) - level) <= 2 * perPixel + 2 * quantum) return true;
  }
  return false;
}

// Random cells of a mesh: corner values of a span of levels, some missing or far outside; every
// segment traced has its two ends on the cell's edges where the edge's interpolated value is the
// segment's level, within the value one pixel spans along the edge and the code's quantum.
TEST(ContourTracingTest, EveryTracedSegmentEndLiesOnItsLevel) {
  std::mt19937 random(20261215);
  std::uniform_real_distribution<double> value(-1.5, 4.5);
  std::uniform_int_distribution<int> jitter(-6, 6), chance(0, 19);
  const ContourLevels levels{0, 0.25, 3};
  int segments = 0;
  for (int cell = 0; cell < 4000; ++cell) {
    const int size = 8 + cell % 60;
    const int x0 = 40 + jitter(random), y0 = 40 + jitter(random);
    ContourCorner corners[4];
    double values[4];
    const int xs[4] = {x0, x0 + size, x0 + size, x0}, ys[4] = {y0, y0, y0 + size, y0 + size};
    for (int k = 0; k < 4; ++k) {
      values[k] = chance(random) == 0 ? std::numeric_limits<double>::quiet_NaN() : value(random);
      corners[k] = {ContourLevelCode(values[k], levels), true, xs[k] + jitter(random) / 3, ys[k] + jitter(random) / 3};
    }
    std::vector<ContourSegment> traced;
    TraceContourCell(corners[0], corners[1], corners[2], corners[3], traced);
    // The cell as traced: a missing corner takes its neighbour's place (the first one only).
    ContourCorner shape[4] = {corners[0], corners[1], corners[2], corners[3]};
    double shapeValues[4] = {values[0], values[1], values[2], values[3]};
    const int replaced[4] = {1, 0, 3, 2};
    for (int k = 0; k < 4; ++k)
      if (shape[k].code == kMissingLevel) {
        shape[k] = shape[replaced[k]];
        shapeValues[k] = shapeValues[replaced[k]];
        break;
      }
    for (const ContourSegment& s : traced) {
      ++segments;
      const double level = levels.base + (s.level - 16) * levels.step;
      for (const ContourCrossing& end : {s.from, s.to}) {
        EXPECT_EQ(end.level, s.level);
        EXPECT_TRUE(OnItsLevel(end, level, shape, shapeValues, levels.step / 256))
            << "cell " << cell << " level " << level << " at " << end.x << "," << end.y;
      }
    }
  }
  EXPECT_GT(segments, 2000);
}

TEST(ColourByValueTest, BlendsSchemesAndModelsClampTheirValues) {
  const RGBColour white{255, 255, 255, 255}, black{0, 0, 0, 255};
  EXPECT_EQ(BlendColours(0.5, white, black), (RGBColour{128, 128, 128, 255}));
  // Values outside 0...1, infinities and NaN are clamped: no overflow of the scale.
  EXPECT_EQ(BlendColours(-7, white, black), white);
  EXPECT_EQ(BlendColours(1e300, white, black), black);
  EXPECT_EQ(BlendColours(std::numeric_limits<double>::infinity(), white, black), black);
  EXPECT_EQ(BlendColours(std::nan(""), white, black), white);
  constexpr int kKansas = 6;
  EXPECT_EQ(SchemeColour(1, kKansas), (RGBColour{255, 0, 0, 255}));
  EXPECT_EQ(SchemeColour(0, kKansas), (RGBColour{64, 0, 128, 255}));
  EXPECT_EQ(SchemeColour(0.125, kKansas), (RGBColour{32, 0, 191, 255}));
  EXPECT_EQ(SchemeColour(-std::numeric_limits<double>::infinity(), kKansas), (RGBColour{64, 0, 128, 255}));
  constexpr int kHsv = 4;
  EXPECT_EQ(DirectColour(kHsv, -std::acos(-1.0) / 3, 1, 1), (RGBColour{255, 0, 255, 255}));
  EXPECT_EQ(DirectColour(1, 0.5, 2, -1), (RGBColour{127, 255, 0, 255}));
  struct ComplexCase {
    double re, im;
    RGBColour colour;
  };
  for (const ComplexCase& c : {ComplexCase{0, 0, black}, ComplexCase{1, 0, {255, 255, 0, 255}},
                               ComplexCase{-1, 0, {0, 0, 255, 255}}, ComplexCase{0, 10, {255, 230, 242, 255}},
                               ComplexCase{0, -1, {0, 255, 127, 255}}})
    EXPECT_EQ(ComplexColour(c.re, c.im), c.colour) << c.re << " " << c.im;
}

}  // namespace
}  // namespace zv
