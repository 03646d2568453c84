// The arithmetic of graphs that needs no notebook: rounding steps, fixed-point coordinates, tick
// spacing and tick labels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "graphs/axis_plots.h"
#include "graphs/curve_sampling.h"
#include "graphs/fixed_point.h"
#include "graphs/rounding_step.h"

namespace zv {
namespace {

TEST(RoundingStepTest, LargestOneTwoFiveStepNotAboveItsArgument) {
  const struct {
    double x, step;
  } cases[] = {{30, 20},  {7, 5},     {2, 2},   {1, 1},        {0.3, 0.2},   {0.2, 0.1},
               {-12, 10}, {999, 500}, {1e6, 1e6}, {0.0007, 0.0005}, {5, 5}, {19.99, 10}};
  for (const auto& c : cases) EXPECT_NEAR(RoundingStepBelow(c.x), c.step, c.step * 1e-12) << c.x;
  EXPECT_EQ(RoundingStepBelow(0), std::numeric_limits<double>::min());
  EXPECT_EQ(RoundingStepBelow(std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(RoundingStepBelow(std::nan("")), 0);
  EXPECT_EQ(RoundingStepBelow(1e-320), 0);
}

TEST(FixedPointTest, ConversionsAndTheCubeLimits) {
  EXPECT_EQ(DoubleToFixed(8.0), kFixedInvalid);
  EXPECT_EQ(DoubleToFixed(-7.99975), -32767);
  EXPECT_EQ(DoubleToFixed(std::nan("")), kFixedInvalid);
  EXPECT_EQ(DoubleToFixed(1.0), 4096);
  EXPECT_EQ(ClampFixed(DoubleToFixed(3.0)), 0x3000);
  EXPECT_EQ(ClampFixed(DoubleToFixed(3.0003)), kFixedInvalid);
  EXPECT_EQ(ClampFixed(DoubleToFixed(-3.0003)), kFixedInvalid);
  EXPECT_EQ(FixedMul(4096, 2048), 2048);
  EXPECT_EQ(FixedMul(-4096, 4096), -4096);
  EXPECT_TRUE(std::isnan(FixedToDouble(kFixedInvalid)));
  EXPECT_DOUBLE_EQ(FixedToDouble(6144), 1.5);
}

TEST(AxisTicksTest, SpacingLeavesOutTicksOnTheEnds) {
  AxisTicks t = AxisTickSpacing(0, 10, 0);
  ASSERT_EQ(t.count, 4);
  EXPECT_DOUBLE_EQ(t.Value(0), 2);
  EXPECT_DOUBLE_EQ(t.Value(3), 8);
  t = AxisTickSpacing(0, 10, 2.5);
  ASSERT_EQ(t.count, 5);
  EXPECT_DOUBLE_EQ(t.Value(0), 0);
  EXPECT_DOUBLE_EQ(t.Value(4), 10);
  t = AxisTickSpacing(10, 0, 0);
  ASSERT_EQ(t.count, 4);
  EXPECT_DOUBLE_EQ(t.step, -2);
  EXPECT_DOUBLE_EQ(t.Value(0), 8);
  EXPECT_DOUBLE_EQ(t.Value(3), 2);
  t = AxisTickSpacing(-3, 3, 0);
  ASSERT_EQ(t.count, 3);
  EXPECT_DOUBLE_EQ(t.Value(0), -2);
  EXPECT_EQ(AxisTickSpacing(1, 1, 0).count, 0);
}

// Logarithmic axes over decimal exponents, up and down: whole decades, mantissa tables (crossing
// a decade, a start on a mantissa kept, the far end left out, a start just under a decade), value
// steps under a tenth of a decade, spacings too fine to count and exponents beyond any double.
// The name stands half a step after the first tick, inside the axis; the labels show the digits
// that tell the ticks apart.
TEST(AxisTicksTest, LogarithmicAxisCornerCases) {
  const double kTooFine = 1e-300;
  const struct {
    double a, b, separation;
    TickMode mode;
    std::vector<double> values;
    double name;
    const char* secondLabel;
  } cases[] = {
      {-1, 2, 0, TickMode::kDecades, {1, 10}, std::sqrt(10.0), "10"},
      {2, -1, 0, TickMode::kDecades, {10, 1}, std::sqrt(10.0), "1"},
      {2.5, -0.5, 0, TickMode::kDecades, {100, 10, 1}, std::sqrt(1000.0), "10"},
      {0, 0.5, 0, TickMode::kMantissas, {1, 1.2, 1.4, 1.6, 1.8, 2, 2.5, 3}, 1.1, "1.2"},
      {0.5, 0, 0, TickMode::kMantissas, {3, 2.5, 2, 1.8, 1.6, 1.4, 1.2}, 2.75, "2.5"},
      {std::log10(3.0), 0, 0, TickMode::kMantissas, {3, 2.5, 2, 1.8, 1.6, 1.4, 1.2}, 2.75, "2.5"},
      {0.5, -0.3, 0, TickMode::kMantissas, {3, 2, 1.5, 1, 0.8, 0.6}, 2.5, "2"},
      {-0.3, 0.5, 0, TickMode::kMantissas, {0.6, 0.8, 1, 1.5, 2, 3}, 0.7, "0.8"},
      {0.98, 2, 0.5, TickMode::kMantissas, {10, 20, 50}, 15, "20"},
      {2, 0.98, 0.5, TickMode::kMantissas, {100, 50, 20, 10}, 75, "50"},
      {0, 0.1, 0, TickMode::kLogValues, {1.05, 1.1, 1.15, 1.2, 1.25}, 1.075, "1.1"},
      {0.1, 0, 0, TickMode::kLogValues, {1.25, 1.2, 1.15, 1.1, 1.05}, 1.225, "1.2"},
      {0,
       0.01,
       0,
       TickMode::kLogValues,
       {1.002, 1.004, 1.006, 1.008, 1.01, 1.012, 1.014, 1.016, 1.018, 1.02, 1.022},
       1.003,
       "1.004"},
  };
  for (const auto& c : cases) {
    const AxisTicks t = LogAxisTickSpacing(c.a, c.b, c.separation);
    SCOPED_TRACE(testing::Message() << c.a << "..." << c.b << " by " << c.separation);
    EXPECT_EQ(t.mode, c.mode);
    ASSERT_EQ(t.count, static_cast<int>(c.values.size()));
    for (int k = 0; k < t.count; ++k)
      EXPECT_NEAR(t.Value(k), c.values[static_cast<size_t>(k)], 1e-9 * c.values[0]) << k;
    EXPECT_NEAR(t.NameValue(), c.name, 1e-9 * c.name);
    std::string exponent;
    EXPECT_EQ(AxisTickText(t.Value(1), t.LabelPrecision(), exponent), c.secondLabel);
  }
  // A spacing too fine to count gives the most ticks an axis draws; exponents no double reaches
  // and an empty span give none.
  EXPECT_EQ(LogAxisTickSpacing(0, 1, kTooFine).count, 1000);
  EXPECT_EQ(LogAxisTickSpacing(500, 501, 0).count, 0);
  EXPECT_EQ(LogAxisTickSpacing(1, 1, 0).count, 0);
}

TEST(AxisTicksTest, LabelsGroupDigitsAndRaiseExponents) {
  EXPECT_EQ(GroupDigits("12345.6789"), "12 345.678 9");
  EXPECT_EQ(GroupDigits("-1234"), "-1 234");
  EXPECT_EQ(GroupDigits("3.14159"), "3.141 59");
  std::string exponent;
  EXPECT_EQ(AxisTickText(3.14159, 6, exponent), "3.141 59");
  EXPECT_EQ(exponent, "");
  EXPECT_EQ(AxisTickText(1234567, 6, exponent), "1.234 57x10");
  EXPECT_EQ(exponent, "+06");
  EXPECT_EQ(AxisTickText(1e-320, 6, exponent), "0");
  EXPECT_EQ(AxisTickText(std::nan(""), 6, exponent), "?");
  EXPECT_EQ(AxisTickText(-2, AxisLabelPrecision(1, -3, 3), exponent), "-2");
}

TEST(CurveSamplesTest, StartingParametersAreJitteredAndAscending) {
  std::vector<CurveSample> samples;
  InitCurveSamples(samples, 128);
  EXPECT_EQ(samples.front().parameter, 0);
  EXPECT_EQ(samples.back().parameter, kLastParameter);
  for (size_t i = 1; i < samples.size(); ++i) EXPECT_LT(samples[i - 1].parameter, samples[i].parameter) << i;
  EXPECT_NE(samples[1].parameter, kLastParameter / 127);  // moved off the even spacing
  EXPECT_EQ(samples[2].parameter, 2 * kLastParameter / 127);
}

}  // namespace
}  // namespace zv
