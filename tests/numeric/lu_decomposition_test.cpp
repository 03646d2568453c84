#include "numeric/lu_decomposition.h"

#include "base/float_values.h"
#include "numeric/exact_matrix.h"
#include "numeric/stack_arithmetic.h"
#include "numeric/stack_matrix.h"
#include "numeric_fixture.h"

namespace zv::test {
namespace {

using LUTest = NumericTest;

// A real n x n matrix pushed straight onto the stack.
void PushSquare(int n, const std::vector<double>& values) {
  PushValue({kRealElement, static_cast<uint8_t>(n), static_cast<uint8_t>(n), 0},
            values.size() * 8, values.data());
}

// A well-conditioned test matrix: diagonally dominant with varied entries.
std::vector<double> DominantMatrix(int n) {
  std::vector<double> a(static_cast<size_t>(n * n));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      a[static_cast<size_t>(i * n + j)] = i == j ? 2.0 * n : std::sin(i * 7.0 + j * 3.0);
  return a;
}

// max |A * B - I| for row-major n x n matrices.
double IdentityResidual(int n, const std::vector<double>& a, const std::vector<double>& b) {
  double worst = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      double sum = 0;
      for (int k = 0; k < n; ++k)
        sum += a[static_cast<size_t>(i * n + k)] * b[static_cast<size_t>(k * n + j)];
      worst = std::fmax(worst, std::fabs(sum - (i == j ? 1 : 0)));
    }
  return worst;
}

TEST_F(LUTest, DeterminantsOfHandCheckedMatrices) {
  struct Case {
    const char* name;
    int n;
    std::vector<double> a;
    double det;
    double tolerance;
  };
  const Case cases[] = {
      {"1x1 is a vector: its length", 1, {-4}, 4, 0},
      {"[[1,2],[3,4]]", 2, {1, 2, 3, 4}, -2, 0},
      // Singular: exactly 0, not a product with a stand-in for the zero pivot.
      {"[[1,2],[2,4]]", 2, {1, 2, 2, 4}, 0, 0},
      {"near-singular", 2, {1, 1, 1, 1 + 1e-12}, 1e-12, 1e-4},
      {"needs pivoting", 3, {0, 2, 1, 1, 0, 0, 3, 0, 1}, -2, 0},
      {"zero row", 2, {0, 0, 1, 2}, 0, 0},
      {"zero matrix", 2, {0, 0, 0, 0}, 0, 0},
      {"fractions", 2, {0.5, 1.0 / 3, 0.25, 0.2}, 1.0 / 60, 0},  // 1/10 - 1/12 exactly
      // Irrational elements take the floating-point road; singular there too gives 0.
      {"irrational", 2, {std::sqrt(2.0), 1, 1, std::sqrt(2.0)}, 1, 1e-15},
      {"irrational, singular", 2, {std::sqrt(2.0), std::sqrt(2.0), 0, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    PushSquare(c.n, c.a);
    AbsValue();
    Entry e = PopEntry();
    EXPECT_EQ(e.rows, 0) << c.name;
    EXPECT_NEAR(e.Re(), c.det, c.tolerance * std::fabs(c.det)) << c.name;
    EXPECT_TRUE(ValueStackIsEmpty()) << c.name;
  }
  // An integer matrix is converted first.
  PushMatrix(kIntElement, 2, 2, {2, 1, 1, 3});
  AbsValue();
  EXPECT_DOUBLE_EQ(PopReal(), 5);
}

TEST_F(LUTest, InversesAndTheirFailureModes) {
  PushMatrix(kIntElement, 2, 2, {1, 2, 3, 4});
  ReciprocalValue();
  Entry e = PopEntry();
  std::vector<double> expected{-2, 1, 1.5, -0.5};
  for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(e.Re(static_cast<int>(k)), expected[k], 1e-15);

  PushMatrix(kRealElement, 1, 1, {4});
  ReciprocalValue();
  e = PopEntry();
  EXPECT_EQ(e.rows, 1);
  EXPECT_EQ(e.Re(), 0.25);

  // Singular: no inverse, said so, rather than very large or infinite elements.
  for (const std::vector<double>& singular :
       {std::vector<double>{1, 2, 2, 4}, {0, 0, 0, 0}, {std::sqrt(2.0), std::sqrt(2.0), 0, 0}}) {
    PushSquare(2, singular);
    EXPECT_EQ(FailureOf([] { ReciprocalValue(); }), kErrSingularMatrix);
    ResetValueStack();
  }

  PushMatrix(kIntElement, 2, 3, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(FailureOf([] { ReciprocalValue(); }), kErrNotSquare);
}

// Matrices of integers, decimals and fractions invert exactly: each element is the double
// nearest the exact inverse's, with no rounding noise (1.5, never 1.4999999999999998).
TEST_F(LUTest, MatricesOfFractionsInvertExactly) {
  struct Case {
    const char* name;
    char type;
    int n;
    std::vector<double> a;
    std::vector<double> inverse;
  };
  const Case cases[] = {
      {"integers", kIntElement, 2, {1, 2, 3, 4}, {-2, 1, 1.5, -0.5}},
      {"fifths", kIntElement, 2, {2, 1, 1, 3}, {3.0 / 5, -1.0 / 5, -1.0 / 5, 2.0 / 5}},
      {"decimals", kRealElement, 2, {0.1, 0.2, 0.3, 0.4}, {-20, 10, 15, -5}},
      {"needs pivoting", kIntElement, 3, {0, 2, 1, 1, 0, 0, 3, 0, 1},
       {0, 1, 0, 0.5, 1.5, -0.5, 0, -3, 1}},
      {"Hilbert 4 x 4", kRealElement, 4,
       {1, 1.0 / 2, 1.0 / 3, 1.0 / 4, 1.0 / 2, 1.0 / 3, 1.0 / 4, 1.0 / 5,
        1.0 / 3, 1.0 / 4, 1.0 / 5, 1.0 / 6, 1.0 / 4, 1.0 / 5, 1.0 / 6, 1.0 / 7},
       {16, -120, 240, -140, -120, 1200, -2700, 1680, 240, -2700, 6480, -4200, -140, 1680, -4200,
        2800}},
  };
  for (const Case& c : cases) {
    PushMatrix(c.type, c.n, c.n, c.a);
    ReciprocalValue();
    Entry e = PopEntry();
    ASSERT_EQ(e.elements.size(), c.inverse.size()) << c.name;
    for (size_t k = 0; k < c.inverse.size(); ++k)
      EXPECT_EQ(e.Re(static_cast<int>(k)), c.inverse[k]) << c.name << " element " << k;
    EXPECT_TRUE(ValueStackIsEmpty()) << c.name;
  }
}

// The fraction a double stands for: the one whose nearest double it is.
TEST(FractionOfDouble, FindsTheFractionEachDoubleIsNearest) {
  struct Case {
    double x;
    bool found;
    int64_t num, den;
  };
  const Case cases[] = {
      {0, true, 0, 1},          {3, true, 3, 1},         {-2.5, true, -5, 2},
      {0.1, true, 1, 10},       {1.0 / 3, true, 1, 3},   {-22.0 / 7, true, -22, 7},
      {0x1p60, true, int64_t{1} << 60, 1},               {1e300, false, 0, 0},
      {PlusInfinity, false, 0, 0},                       {NotANumber, false, 0, 0},
  };
  for (const Case& c : cases) {
    std::optional<Fraction> f = FractionOfDouble(c.x);
    ASSERT_EQ(f.has_value(), c.found) << c.x;
    if (!c.found) continue;
    EXPECT_EQ(f->num, c.num) << c.x;
    EXPECT_EQ(f->den, c.den) << c.x;
  }
  // Whatever fraction is found for an irrational value rounds back to it.
  std::optional<Fraction> root = FractionOfDouble(std::sqrt(2.0));
  if (root) {
    EXPECT_EQ(static_cast<double>(root->num) / static_cast<double>(root->den), std::sqrt(2.0));
  }
}

TEST_F(LUTest, ComplexMatricesInvertAndSingularOnesHaveNone) {
  // [[1, i], [2, 1]]: det = 1 - 2i; inverse = [[1, -i], [-2, 1]] / (1 - 2i).
  PushMatrix(kComplexElement, 2, 2, {1, 0, 2, 1}, {0, 1, 0, 0});
  DupStackTop();
  AbsValue();
  Complex det = PopComplex();
  EXPECT_NEAR(det.re, 1, 1e-15);
  EXPECT_NEAR(det.im, -2, 1e-15);
  ReciprocalValue();
  Entry e = PopEntry();
  const Complex adj[4] = {{1, 0}, {0, -1}, {-2, 0}, {1, 0}};
  for (int k = 0; k < 4; ++k) {
    Complex want = ComplexDiv(adj[k], {1, -2});
    EXPECT_NEAR(e.Re(k), want.re, 1e-15);
    EXPECT_NEAR(e.Im(k), want.im, 1e-15);
  }
  PushMatrix(kComplexElement, 2, 2, {0, 0, 0, 0}, {0, 0, 0, 0});
  EXPECT_EQ(FailureOf([] { ReciprocalValue(); }), kErrSingularMatrix);
  ResetValueStack();
  PushMatrix(kComplexElement, 2, 2, {1, 0, 2, 0}, {1, 0, 2, 0});
  AbsValue();
  EXPECT_EQ(PopComplex().re, 0);
}

TEST_F(LUTest, TheLargestMatricesTheStackHolds) {
  // A determinant needs room for one copy: 43 x 43 real is the largest.
  std::vector<double> diagonal(43 * 43, 0.0);
  for (int i = 0; i < 43; ++i) diagonal[static_cast<size_t>(i * 44)] = 2;
  PushSquare(43, diagonal);
  AbsValue();
  EXPECT_EQ(PopReal(), std::ldexp(1.0, 43));

  // An inverse works on a second copy: 30 x 30 real fits, 31 x 31 does not.
  std::vector<double> a = DominantMatrix(30);
  PushSquare(30, a);
  ReciprocalValue();
  Entry inverse = PopEntry();
  EXPECT_LT(IdentityResidual(30, a, RealParts(inverse)), 1e-14);
  PushSquare(31, DominantMatrix(31));
  EXPECT_EQ(FailureOf([] { ReciprocalValue(); }), kErrOutOfCalcSpace);
}

TEST_F(LUTest, DecomposingANonSquareEntryIsAnInternalError) {
  PushMatrix(kRealElement, 1, 2, {1, 2});
  PivotIndex pivots{};
  EXPECT_THROW(LUDecompStack(pivots, true), ProcessExit);
}

}  // namespace
}  // namespace zv::test
