// Tables as numbers: interpolation between sampled points, and Fourier transforms against a
// direct sum.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "base/errors.h"
#include "base/float_values.h"
#include "core/owned_obj.h"
#include "core/table_record.h"
#include "numeric/fourier.h"
#include "numeric/table_lookup.h"
#include "tests/numeric/numeric_fixture.h"

namespace zv::test {
namespace {

class TableNumericTest : public NumericTest {};

double RealAt(const std::vector<double>& cells, double x, double start = 0, double increment = 1) {
  return InterpolateTable(cells.data(), static_cast<int32_t>(cells.size()), 1, start, increment, x).re;
}

struct Lookup {
  double x;
  double expected;  // NaN: undefined
};

TEST_F(TableNumericTest, InterpolationBetweenAtAndBeyondThePoints) {
  const std::vector<double> squares = {0, 1, 4, 9, 16};
  const Lookup cases[] = {
      {1.5, 2.25},               // the cubic through 0, 1, 4, 9
      {3.5, 12.25},              // the parabola through points 2, 3, 4
      {0.5, 0.25},               // the parabola through points 0, 1, 2
      {2, 4},                    // at a point
      {4, 16},                   // the last point
      {4 + 1e-12, 16},           // a hair past it
      {4 + 1e-6, NotANumber},    // past the end
      {-1e-9, NotANumber},       // before the start
      {NotANumber, NotANumber},
      {PlusInfinity, NotANumber},
      {-PlusInfinity, NotANumber},
      {1e300, NotANumber},
  };
  for (const Lookup& c : cases) {
    double value = RealAt(squares, c.x);
    if (std::isnan(c.expected)) EXPECT_TRUE(std::isnan(value)) << c.x;
    else EXPECT_NEAR(value, c.expected, 1e-10) << c.x;
  }
  // Two points interpolate linearly; one point has its own value at its place only.
  EXPECT_DOUBLE_EQ(RealAt({1, 3}, 0.25), 1.5);
  EXPECT_DOUBLE_EQ(RealAt({5}, 2, 2, 1), 5);
  EXPECT_TRUE(std::isnan(RealAt({5}, 2.5, 2, 1)));
  // An increment of 0 never becomes an index.
  EXPECT_TRUE(std::isnan(RealAt(squares, 0, 0, 0)));
  EXPECT_TRUE(std::isnan(RealAt(squares, 1, 0, 0)));
}

TEST_F(TableNumericTest, UndefinedNeighboursNarrowTheFit) {
  // A NaN two steps away turns the cubic into a parabola: here the one through 0, 1, 2.
  EXPECT_NEAR(RealAt({0, 1, 4, NotANumber, 16}, 1.5, 0, 1), RealAt({0, 1, 4}, 1.5), 1e-15);
  EXPECT_NEAR(RealAt({0, 1, 4, NotANumber}, 1.5), 2.25, 1e-15);
  // A NaN at an enclosing point gives NaN.
  EXPECT_TRUE(std::isnan(RealAt({0, 1, NotANumber, 9}, 1.5)));
  // Complex tables choose once for both parts.
  std::vector<double> cells = {0, 0, 1, -1, 4, -4, 9, -9};
  TableValue z = InterpolateTable(cells.data(), 4, 2, 0, 1, 1.5);
  EXPECT_NEAR(z.re, 2.25, 1e-14);
  EXPECT_NEAR(z.im, -2.25, 1e-14);
}

// (1/N) sum x_j e^(sign 2 pi i j k / N) over the zero-padded values.
std::vector<std::complex<double>> DirectDft(const std::vector<std::complex<double>>& x, int n, int sign,
                                            double scale) {
  std::vector<std::complex<double>> result(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    std::complex<double> sum = 0;
    for (size_t j = 0; j < x.size(); ++j)
      sum += x[j] * std::polar(1.0, sign * 2 * M_PI * static_cast<double>(j) * k / n);
    result[static_cast<size_t>(k)] = sum * scale;
  }
  return result;
}

std::complex<double> CellOf(ObjHandle table, int32_t k) {
  const double* cell = TableCells(table) + static_cast<size_t>(k) * CellWidth(table);
  return {cell[0], IsComplexTable(table) ? cell[1] : 0};
}

TEST_F(TableNumericTest, TransformsMatchADirectSumWithPadding) {
  for (int32_t count : {1, 2, 3, 5, 8, 31, 100, 1024, 1500, 4096}) {
    std::vector<std::complex<double>> x;
    std::vector<double> cells;
    for (int32_t j = 0; j < count; ++j) {
      double v = std::sin(0.3 * j) + 0.5 * std::cos(1.7 * j) + (j % 3);
      x.push_back(v);
      cells.push_back(v);
    }
    OwnedObj source(NewRealTable(2, 0.5, count, cells.data()));
    OwnedObj forward(FourierTransformTable(source.get(), false));
    int32_t n = PowerOfTwoSize(count).n;
    ASSERT_EQ(TableCount(forward.get()), n) << count;
    EXPECT_EQ(TableOf(forward.get()).start, 0);
    EXPECT_DOUBLE_EQ(TableOf(forward.get()).increment, 1 / (n * 0.5));
    std::vector<std::complex<double>> expected = DirectDft(x, n, 1, 1.0 / n);
    for (int32_t k = 0; k < n; ++k)
      EXPECT_LT(std::abs(CellOf(forward.get(), k) - expected[static_cast<size_t>(k)]), 1e-10)
          << count << " " << k;
    // The inverse gives back the zero-padded source.
    OwnedObj back(FourierTransformTable(forward.get(), true));
    ASSERT_EQ(TableCount(back.get()), n);
    for (int32_t k = 0; k < n; ++k)
      EXPECT_LT(std::abs(CellOf(back.get(), k) - (k < count ? x[static_cast<size_t>(k)] : 0.0)), 1e-10)
          << count << " " << k;
  }
}

TEST_F(TableNumericTest, SmallTransformsHaveTheirKnownValues) {
  double ones[] = {1, 1, 1, 1};
  OwnedObj flat(NewRealTable(0, 1, 4, ones));
  OwnedObj f(FourierTransformTable(flat.get(), false));
  EXPECT_FALSE(IsComplexTable(f.get()));
  EXPECT_EQ(TableOf(f.get()).increment, 0.25);
  EXPECT_NEAR(TableCells(f.get())[0], 1, 1e-15);
  for (int k = 1; k < 4; ++k) EXPECT_NEAR(TableCells(f.get())[k], 0, 1e-15);

  double pulse[] = {0, 1, 0, 0};
  OwnedObj impulse(NewRealTable(0, 1, 4, pulse));
  OwnedObj g(FourierTransformTable(impulse.get(), false));
  ASSERT_TRUE(IsComplexTable(g.get()));
  const std::complex<double> expected[] = {{0.25, 0}, {0, 0.25}, {-0.25, 0}, {0, -0.25}};
  for (int k = 0; k < 4; ++k) EXPECT_LT(std::abs(CellOf(g.get(), k) - expected[k]), 1e-15);
  OwnedObj h(FourierTransformTable(g.get(), true));
  EXPECT_FALSE(IsComplexTable(h.get()));
  EXPECT_EQ(TableOf(h.get()).increment, 1);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(TableCells(h.get())[k], pulse[k], 1e-15);
}

TEST_F(TableNumericTest, TransformSizesStopAtTwoToTheTwenty) {
  EXPECT_EQ(PowerOfTwoSize(0).n, 2);
  EXPECT_EQ(PowerOfTwoSize(3).n, 4);
  EXPECT_FALSE(PowerOfTwoSize(3).exact);
  EXPECT_TRUE(PowerOfTwoSize(1024).exact);
  EXPECT_EQ(PowerOfTwoSize(kMaxTransformSize).n, kMaxTransformSize);
  EXPECT_EQ(PowerOfTwoSize(kMaxTransformSize + 1).n, 0);
  OwnedObj big(NewRealTable(0, 1, kMaxTransformSize + 1, nullptr));
  EXPECT_EQ(RunGuarded([&] { DisposeObj(FourierTransformTable(big.get(), false)); }),
            kErrTooLargeOrStrangeCount);
}

}  // namespace
}  // namespace zv::test
