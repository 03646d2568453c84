/*
 * Checks the matrix operations of the value stack: building, products, adjoint, subscripts,
 * element access and conversion to real. Elements are listed row by row, and a scalar result shows
 * as an entry with 0 rows. Operand order differs between operations: a matrix product takes the
 * top as its left factor, while a cross product takes the entry below as its left one. Operations
 * consume their operands, so a test can go on after popping the result, but it resets the stack
 * after an expected failure before pushing again.
 */
#include "numeric/stack_matrix.h"

#include "base/float_values.h"
#include "numeric/stack_arithmetic.h"
#include "numeric/vector_products.h"
#include "numeric_fixture.h"

namespace zv::test {
namespace {

using MatrixTest = NumericTest;

// Entries fill the matrix in the order they were pushed, row by row, and all elements share the
// widest type among them. One complex entry therefore makes 1, 2.5 and 4 complex as well.
TEST_F(MatrixTest, BuildTakesTheLargestElementType) {
  PushInt(1);
  PushInt(2);
  BuildStackMatrix(1, 2);
  Entry e = PopEntry();
  EXPECT_EQ(e.type, kIntElement);
  EXPECT_EQ(RealParts(e), (std::vector<double>{1, 2}));
  PushInt(1);
  PushReal(2.5);
  PushComplex(0, 1);
  PushInt(4);
  BuildStackMatrix(2, 2);
  e = PopEntry();
  EXPECT_EQ(e.type, kComplexElement);
  EXPECT_EQ(e.rows, 2);
  EXPECT_EQ(e.cols, 2);
  EXPECT_EQ(RealParts(e), (std::vector<double>{1, 2.5, 0, 4}));
  EXPECT_EQ(e.Im(2), 1);
  EXPECT_TRUE(ValueStackIsEmpty());
}

TEST_F(MatrixTest, ProductsScaleByOneByOneFactorsAndCheckShapes) {
  // Right factor [3; 4] below, left factor [1, 2] on top: a scalar.
  PushMatrix(kIntElement, 2, 1, {3, 4});
  // 1 * 3 + 2 * 4 = 11. A product of size 1 x 1 collapses to a scalar, hence the 0 rows below.
  PushMatrix(kIntElement, 1, 2, {1, 2});
  MulValues();
  Entry e = PopEntry();
  EXPECT_EQ(e.rows, 0);
  EXPECT_EQ(e.type, kRealElement);
  EXPECT_EQ(e.Re(), 11);
  // The other order gives the 2 x 2 outer product.
  PushMatrix(kIntElement, 1, 2, {1, 2});
  PushMatrix(kIntElement, 2, 1, {3, 4});
  MulValues();
  EXPECT_EQ(RealParts(PopEntry()), (std::vector<double>{3, 6, 4, 8}));
  // Scalars and 1 x 1 matrices on either side scale.
  for (bool scalarOnTop : {false, true}) {
    // Exactly one of the two conditional pushes runs, which puts the scalar 3 once above and once
    // below the row.
    if (scalarOnTop) PushMatrix(kIntElement, 1, 2, {1, 2});
    PushInt(3);
    if (!scalarOnTop) PushMatrix(kIntElement, 1, 2, {1, 2});
    MulValues();
    e = PopEntry();
    EXPECT_EQ(e.type, kRealElement);
    EXPECT_EQ(RealParts(e), (std::vector<double>{3, 6}));
  }
  // As a true product, a 1 x 2 left factor and a 1 x 1 right factor would not fit; this works only
  // because a 1 x 1 matrix scales. The row [1, i] becomes [2, 2i].
  PushMatrix(kRealElement, 1, 1, {2});
  PushMatrix(kComplexElement, 1, 2, {1, 0}, {0, 1});
  MulValues();
  e = PopEntry();
  EXPECT_EQ(e.type, kComplexElement);
  EXPECT_EQ(e.Re(0), 2);
  EXPECT_EQ(e.Im(1), 2);
  // Complex product accumulates real and imaginary parts separately.
  PushMatrix(kComplexElement, 2, 1, {1, 0}, {1, 2});   // [1+i; 2i]
  PushMatrix(kComplexElement, 1, 2, {0, 1}, {1, 0});   // [i, 1]
  MulValues();
  e = PopEntry();
  EXPECT_EQ(e.Re(), -1);  // i(1+i) + 2i = -1 + 3i
  EXPECT_EQ(e.Im(), 3);

  // The left factor has 3 columns but the right one only 2 rows.
  PushMatrix(kIntElement, 2, 3, {1, 2, 3, 4, 5, 6});
  PushMatrix(kIntElement, 2, 3, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(FailureOf([] { MulValues(); }), kErrMatMulShape);
}

TEST_F(MatrixTest, CrossProductsTakeTheRightOperandsOrientation) {
  PushMatrix(kIntElement, 1, 2, {1, 2});
  PushMatrix(kIntElement, 1, 2, {3, 4});
  CrossProductStack();
  Entry e = PopEntry();
  EXPECT_EQ(e.type, kIntElement);
  EXPECT_EQ(e.rows, 0);
  // Two vectors of length 2 give the scalar 1 * 4 - 2 * 3 = -2, still an integer. With the
  // operands swapped the sign would be positive, so this also fixes the operand order.
  EXPECT_EQ(e.Re(), -2);

  // The x axis times the y axis gives the z axis. The result is a column because the second
  // operand is one; the next case has the orientations reversed and gives a row.
  PushMatrix(kIntElement, 1, 3, {1, 0, 0});  // a row ...
  PushMatrix(kIntElement, 3, 1, {0, 1, 0});  // ... with a column
  CrossProductStack();
  e = PopEntry();
  EXPECT_EQ(e.rows, 3);
  EXPECT_EQ(e.cols, 1);
  EXPECT_EQ(RealParts(e), (std::vector<double>{0, 0, 1}));
  PushMatrix(kRealElement, 3, 1, {1, 2, 3});
  PushMatrix(kRealElement, 1, 3, {4, 5, 6});
  CrossProductStack();
  e = PopEntry();
  EXPECT_EQ(e.rows, 1);
  EXPECT_EQ(RealParts(e), (std::vector<double>{-3, 6, -3}));
  EXPECT_TRUE(ValueStackIsEmpty());

  // Both lengths must be 2 or both 3. Equal lengths are not enough, as {1, 1} and {4, 4} show.
  const std::pair<int, int> badLengths[] = {{2, 3}, {1, 1}, {4, 4}};
  for (auto [left, right] : badLengths) {
    // No element values are supplied, since the shapes alone have to cause the failure; a real
    // element takes 8 bytes.
    PushValue({kRealElement, 1, static_cast<uint8_t>(left), 0}, 8u * left, nullptr);
    PushValue({kRealElement, 1, static_cast<uint8_t>(right), 0}, 8u * right, nullptr);
    EXPECT_EQ(FailureOf([] { CrossProductStack(); }), kErrBadCrossProduct) << left << right;
    ResetValueStack();
  }
  // A scalar is not accepted as an operand either.
  PushInt(1);
  PushMatrix(kIntElement, 1, 2, {1, 2});
  EXPECT_EQ(FailureOf([] { CrossProductStack(); }), kErrBadCrossProduct);
}

TEST_F(MatrixTest, DotProductsMixOrientationsAndStayIntegers) {
  // A row with a column: 4 + 10 + 18 = 32, kept as an integer because both operands are.
  PushMatrix(kIntElement, 1, 3, {1, 2, 3});
  PushMatrix(kIntElement, 3, 1, {4, 5, 6});
  DotProductStack();
  Entry e = PopEntry();
  EXPECT_EQ(e.type, kIntElement);
  EXPECT_EQ(e.Re(), 32);
  // Not conjugated: (i, 1) . (i, 1) = -1 + 1 = 0.
  PushMatrix(kComplexElement, 1, 2, {0, 1}, {1, 0});
  PushMatrix(kComplexElement, 1, 2, {0, 1}, {1, 0});
  DotProductStack();
  EXPECT_EQ(PopReal(), 0);
  // Equal shapes do not help here: the operands have to be vectors, and below, vectors of the same
  // length.
  PushMatrix(kIntElement, 2, 2, {1, 2, 3, 4});
  PushMatrix(kIntElement, 2, 2, {1, 2, 3, 4});
  EXPECT_EQ(FailureOf([] { DotProductStack(); }), kErrBadDotProduct);
  ResetValueStack();
  PushMatrix(kIntElement, 1, 2, {1, 2});
  PushMatrix(kIntElement, 1, 3, {1, 2, 3});
  EXPECT_EQ(FailureOf([] { DotProductStack(); }), kErrBadDotProduct);
}

// Rows become columns, so 1 2 3 / 4 5 6 reads 1 4 / 2 5 / 3 6, and imaginary parts change sign.
// The element type is kept, and a real scalar passes through unchanged.
TEST_F(MatrixTest, AdjointConjugatesAndTransposes) {
  PushMatrix(kIntElement, 2, 3, {1, 2, 3, 4, 5, 6});
  AdjointStack();
  Entry e = PopEntry();
  EXPECT_EQ(e.type, kIntElement);
  EXPECT_EQ(e.rows, 3);
  EXPECT_EQ(RealParts(e), (std::vector<double>{1, 4, 2, 5, 3, 6}));
  PushComplex(3, 4);
  AdjointStack();
  Complex z = PopComplex();
  EXPECT_EQ(z.im, -4);
  PushMatrix(kComplexElement, 1, 2, {1, 2}, {5, -6});
  AdjointStack();
  e = PopEntry();
  EXPECT_EQ(e.rows, 2);
  EXPECT_EQ(e.Im(0), -5);
  EXPECT_EQ(e.Im(1), 6);
  PushReal(7);
  AdjointStack();
  EXPECT_EQ(PopReal(), 7);
}

TEST_F(MatrixTest, SubscriptsSelectElementsRowsOrTheUndefinedValue) {
  struct Case {
    const char* name;
    int rows, cols;              // 0 x 0: the scalar 9
    std::vector<double> index;   // one or two 1-based indices
    std::vector<double> expected;  // one value, a row, or {NaN}
  };
  // One index picks a row of a matrix but an element of a vector. Indices out of range give NaN,
  // not a failure. A scalar subscripted by a pair acts as a multiple of the identity: 9 on the
  // diagonal and 0 beside it.
  const Case cases[] = {
      {"(2,3) of 3x4", 3, 4, {2, 3}, {7}},
      {"(0,1) of 3x4", 3, 4, {0, 1}, {NotANumber}},
      {"(4,1) of 3x4", 3, 4, {4, 1}, {NotANumber}},
      {"2 of 3x4", 3, 4, {2}, {5, 6, 7, 8}},
      {"4 of 3x4", 3, 4, {4}, {NotANumber}},
      {"3 of 1x4", 1, 4, {3}, {3}},
      {"3 of 4x1", 4, 1, {3}, {3}},
      {"5 of 4x1", 4, 1, {5}, {NotANumber}},
      {"(1,2) of scalar", 0, 0, {1, 2}, {0}},
      {"(2,2) of scalar", 0, 0, {2, 2}, {9}},
      {"1 of scalar", 0, 0, {1}, {NotANumber}},
  };
  for (const Case& c : cases) {
    if (c.rows == 0) {
      PushInt(9);
    } else {
      std::vector<double> values;
      // Each element holds its own 1-based position, so expected values can be worked out: (2,3)
      // of 3x4 is (2 - 1) * 4 + 3 = 7.
      for (int k = 1; k <= c.rows * c.cols; ++k) values.push_back(k);
      PushValue({kRealElement, static_cast<uint8_t>(c.rows), static_cast<uint8_t>(c.cols), 0},
                values.size() * 8, values.data());
    }
    if (c.index.size() == 1) {
      PushReal(c.index[0]);
    } else {
      PushReal(c.index[0]);
      PushReal(c.index[1]);
      BuildStackMatrix(1, 2);
    }
    // The index must be on top and the subscripted value below it.
    SubscriptStack();
    Entry e = PopEntry();
    // Ends the test on a wrong size, so the loop below cannot read past the elements of the
    // result.
    ASSERT_EQ(e.elements.size(), c.expected.size()) << c.name;
    for (size_t k = 0; k < c.expected.size(); ++k)
      EXPECT_TRUE(Near(e.elements[k].re, c.expected[k], 0)) << c.name;
    EXPECT_TRUE(ValueStackIsEmpty()) << c.name;
  }
  // Off the diagonal a scalar normally gives 0, but an undefined one gives NaN there too.
  PushReal(NotANumber);
  PushMatrix(kIntElement, 1, 2, {1, 2});
  SubscriptStack();
  EXPECT_TRUE(std::isnan(PopReal()));
  PushMatrix(kIntElement, 2, 2, {1, 2, 3, 4});
  PushMatrix(kIntElement, 1, 3, {1, 2, 3});
  EXPECT_EQ(FailureOf([] { SubscriptStack(); }), kErrBadSubscript);
  ResetValueStack();
  PushMatrix(kIntElement, 2, 2, {1, 2, 3, 4});
  // An index that is NaN is a failure, unlike one that is merely out of range.
  PushReal(NotANumber);
  EXPECT_EQ(FailureOf([] { SubscriptStack(); }), kErrTooLargeOrStrange);
}

TEST_F(MatrixTest, ElementAccessWidensAndScalarViewsHoldTheIdentity) {
  PushInt(5);
  StackMatrix m;
  SetStackMatrix(m, 0);
  // Turns the scalar 5 into a 3 x 3 view with 5 on the diagonal and 0 elsewhere; indices here
  // count from 0, unlike subscripts.
  InitScalarSM(m, 3);
  EXPECT_EQ(GetSMReal(m, 2, 2), 5);
  EXPECT_EQ(GetSMReal(m, 0, 2), 0);
  EXPECT_EQ(GetSMComplex(m, 1, 1).re, 5);
  PushMatrix(kIntElement, 1, 2, {1, 2});
  SetStackMatrix(m, 0);
  SetSMReal(m, 0, 0, 9);  // integer matrices store nothing
  EXPECT_EQ(GetSMReal(m, 0, 0), 1);
  PushMatrix(kRealElement, 1, 1, {1});
  SetStackMatrix(m, 0);
  // A real matrix has no room for an imaginary part, so storing a complex element ends in
  // ProcessExit instead of dropping it.
  EXPECT_THROW(SetSMComplex(m, 0, 0, {1, 1}), ProcessExit);
}

TEST_F(MatrixTest, FloatStackMatrixConvertsOnlyIntegerMatrices) {
  PushMatrix(kIntElement, 2, 1, {-3, 7});
  FloatStackMatrix();
  Entry e = PopEntry();
  EXPECT_EQ(e.type, kRealElement);
  EXPECT_EQ(RealParts(e), (std::vector<double>{-3, 7}));
  // A scalar integer is not a matrix and keeps its type.
  PushInt(2);
  FloatStackMatrix();
  EXPECT_EQ(StackTopType(), kIntElement);
}

}  // namespace
}  // namespace zv::test
