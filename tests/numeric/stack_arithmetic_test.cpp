/*
 * Checks arithmetic on the value stack by pushing operands, running an operation and inspecting
 * the entry it leaves, its type as strictly as its value. Scalar cases run from tables; matrix
 * cases push and pop by hand. Both operand order and stack depth matter: the entry pushed first is
 * the left operand of a scalar quotient or power, while matrix products take the top as left
 * factor. Since the stack is shared by all steps of a test, results are popped or the stack is
 * reset before the next check.
 */
#include "numeric/stack_arithmetic.h"

#include <numbers>

#include "base/float_values.h"
#include "numeric/stack_matrix.h"
#include "numeric_fixture.h"
#include "tests/numeric/math_constants.h"

namespace zv::test {
namespace {

using ArithmeticTest = NumericTest;

// One operation with its operands in push order. The expected value carries its type too, so
// Int(2) and Real(2) are different outcomes.
struct BinaryCase {
  const char* name;
  void (*op)();
  Value left;  // pushed first: the second entry
  Value right; // the top
  Value expected;
};

// Only looks at the top entry and leaves it there, so the caller must pop it or reset the stack. A
// row count of 0 marks a scalar, as opposed to a 1 x 1 matrix; the type must match exactly, and
// the tolerance applies to the two parts separately.
void ExpectTopEquals(const Value& expected, const char* name, double tolerance = 1e-15) {
  Entry e = EntryAt(0);
  EXPECT_EQ(e.type, expected.type) << name;
  EXPECT_EQ(e.rows, 0) << name;
  EXPECT_TRUE(Near(e.Re(), expected.re, tolerance)) << name << ": " << e.Re();
  EXPECT_TRUE(Near(e.Im(), expected.im, tolerance)) << name << ": " << e.Im();
}

TEST_F(ArithmeticTest, ScalarOperationsPromoteAndDetect32BitOverflow) {
  // Integer results stay integers only while they are exact and fit 32 bits: 46340^2 = 2147395600
  // is below 2147483647, 46341^2 = 2147488281 is not and becomes real. The negative limit itself
  // still fits, so -65536 * 32768 stays an integer, but min / -1 = 2147483648 does not. A complex
  // result without imaginary part comes back as real, as for i * i.
  const BinaryCase cases[] = {
      {"7/2", DivValues, Int(7), Int(2), Real(3.5)},
      {"6/3", DivValues, Int(6), Int(3), Int(2)},
      {"-7/2", DivValues, Int(-7), Int(2), Real(-3.5)},
      {"5/0", DivValues, Int(5), Int(0), Real(PlusInfinity)},
      {"-5/0", DivValues, Int(-5), Int(0), Real(MinusInfinity)},
      {"0/0", DivValues, Int(0), Int(0), Real(NotANumber)},
      {"5.0/0", DivValues, Real(5), Int(0), Real(PlusInfinity)},
      {"min/-1", DivValues, Int(INT32_MIN), Int(-1), Real(2147483648.0)},
      {"i/i", DivValues, Cx(0, 1), Cx(0, 1), Real(1)},
      {"46341^2", MulValues, Int(46341), Int(46341), Real(2147488281.0)},
      {"46340^2", MulValues, Int(46340), Int(46340), Int(2147395600)},
      {"-65536*32768", MulValues, Int(-65536), Int(32768), Int(INT32_MIN)},
      {"max*max", MulValues, Int(INT32_MAX), Int(INT32_MAX), Real(4.611686014132420609e18)},
      {"2.5*2", MulValues, Real(2.5), Int(2), Real(5)},
      {"i*i", MulValues, Cx(0, 1), Cx(0, 1), Real(-1)},
      {"(1+2i)(3-i)", MulValues, Cx(1, 2), Cx(3, -1), Cx(5, 5)},
      {"max+1", AddValues, Int(INT32_MAX), Int(1), Real(2147483648.0)},
      {"min+-1", AddValues, Int(INT32_MIN), Int(-1), Real(-2147483649.0)},
      {"min+min", AddValues, Int(INT32_MIN), Int(INT32_MIN), Real(-4294967296.0)},
      {"max+min", AddValues, Int(INT32_MAX), Int(INT32_MIN), Int(-1)},
      {"1+0.5", AddValues, Int(1), Real(0.5), Real(1.5)},
      {"1+i", AddValues, Int(1), Cx(0, 1), Cx(1, 1)},
  };
  for (const BinaryCase& c : cases) {
    Push(c.left);
    Push(c.right);
    c.op();
    ExpectTopEquals(c.expected, c.name);
    // A binary operation must replace its two operands by one result; a leftover operand would not
    // show in the check of the top alone.
    EXPECT_EQ(StackEntryCount(), 1) << c.name;
    ResetValueStack();
  }
}

TEST_F(ArithmeticTest, PowersFollowTheExponentTypeAndRationalExponentRule) {
  // A negative base with a real exponent depends on the fraction the exponent stands for: 1/3
  // gives the real root -2 and 2/3 its square 4, 0.5 gives a complex value, and 0.1234567 gives
  // NaN. The real part expected for (-4)^0.5 is the rounding residue of 2 cos(pi/2), not a plain
  // 0, so the entry stays complex. Result types are pinned as well: underflow gives the integer 0,
  // and an exponent 0.0 gives an integer 1 for base -2 but a real 1 for base 2.
  const BinaryCase cases[] = {
      {"2^10", PowValues, Int(2), Int(10), Int(1024)},
      {"2^-2", PowValues, Int(2), Int(-2), Real(0.25)},
      {"0^0", PowValues, Int(0), Int(0), Int(1)},
      {"2^31", PowValues, Int(2), Int(31), Real(2147483648.0)},
      {"(-2)^31", PowValues, Int(-2), Int(31), Int(INT32_MIN)},
      {"i^2", PowValues, Cx(0, 1), Int(2), Real(-1)},
      {"(-8)^(1/3)", PowValues, Int(-8), Real(1.0 / 3), Real(-2)},
      {"(-8)^(2/3)", PowValues, Int(-8), Real(2.0 / 3), Real(4)},
      {"(-4)^0.5", PowValues, Int(-4), Real(0.5), Cx(2 * std::cos(kPi / 2), 2)},
      {"(-2)^0.1234567", PowValues, Int(-2), Real(0.1234567), Real(NotANumber)},
      {"(-2)^2.0", PowValues, Int(-2), Real(2.0), Real(4)},
      {"(-2)^0.0", PowValues, Int(-2), Real(0.0), Int(1)},
      {"2^0.0", PowValues, Int(2), Real(0.0), Real(1)},
      {"(-2)^2e9", PowValues, Int(-2), Real(2e9), Real(NotANumber)},
      {"(-2)^NaN", PowValues, Int(-2), Real(NotANumber), Real(NotANumber)},
      {"10^400.0", PowValues, Int(10), Real(400.0), Real(PlusInfinity)},
      {"10^-400.0", PowValues, Int(10), Real(-400.0), Int(0)},
      {"0.5^-2000.0", PowValues, Real(0.5), Real(-2000.0), Real(PlusInfinity)},
      {"0.5^2000.0", PowValues, Real(0.5), Real(2000.0), Int(0)},
      {"0^-1.0", PowValues, Int(0), Real(-1.0), Real(PlusInfinity)},
      {"2^i", PowValues, Int(2), Cx(0, 1), Cx(std::cos(std::log(2.0)), std::sin(std::log(2.0)))},
  };
  for (const BinaryCase& c : cases) {
    Push(c.left);
    Push(c.right);
    c.op();
    ExpectTopEquals(c.expected, c.name, 1e-14);
    EXPECT_EQ(StackEntryCount(), 1) << c.name;
    ResetValueStack();
  }
  // An integer matrix exponent is no integer.
  PushInt(2);
  PushMatrix(kIntElement, 1, 2, {1, 2});
  EXPECT_EQ(FailureOf([] { PowValues(); }), kErrTooLargeOrStrange);
}

TEST_F(ArithmeticTest, SquareRootAbsoluteValueAndNegation) {
  PushInt(-4);
  SqrtValue();
  ExpectTopEquals(Cx(0, 2), "sqrt -4");
  PopBytes();
  // Called directly, the complex root of -4 is -2i, the opposite sign of what the stack operation
  // gives for the integer -4. Its real part is a negative zero, which compares equal to 0, so only
  // signbit can tell it apart.
  Complex root = ComplexSqrt({-4, 0});
  EXPECT_EQ(root.im, -2);
  EXPECT_TRUE(root.re == 0 && std::signbit(root.re));
  PushComplex(3, 4);
  SqrtValue();
  // (2 + i)^2 = 4 - 1 + 4i = 3 + 4i.
  ExpectTopEquals(Cx(2, 1), "sqrt 3+4i");
  PopBytes();
  PushInt(4);
  SqrtValue();
  ExpectTopEquals(Real(2), "sqrt 4");
  PopBytes();

  PushInt(-3);
  AbsValue();
  ExpectTopEquals(Real(3), "|-3|");
  PopBytes();
  PushComplex(3, -4);
  AbsValue();
  ExpectTopEquals(Real(5), "|3-4i|");
  PopBytes();
  // For a row or column the absolute value is the Euclidean length: sqrt(9 + 16) = 5.
  PushMatrix(kIntElement, 1, 2, {3, 4});
  AbsValue();
  ExpectTopEquals(Real(5), "|(3, 4)|");
  PopBytes();
  PushMatrix(kComplexElement, 2, 1, {0, 1}, {2, 0});  // (2i, 1): length sqrt(5)
  AbsValue();
  ExpectTopEquals(Real(std::sqrt(5.0)), "|(2i, 1)|");
  PopBytes();
  // Neither a vector nor square, so there is no absolute value to give.
  PushMatrix(kIntElement, 2, 3, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(FailureOf([] { AbsValue(); }), kErrNotSquare);
  ResetValueStack();

  PushInt(INT32_MIN);
  NegateValue();
  ExpectTopEquals(Real(2147483648.0), "-min");
  PopBytes();
  // One element that overflows on negation turns the whole matrix real, so the harmless 5 comes
  // back as a real -5 too.
  PushMatrix(kIntElement, 1, 2, {INT32_MIN, 5});
  NegateValue();
  Entry e = PopEntry();
  EXPECT_EQ(e.type, kRealElement);
  EXPECT_EQ(e.Re(0), 2147483648.0);
  EXPECT_EQ(e.Re(1), -5);
  PushComplex(1, -2);
  NegateValue();
  ExpectTopEquals(Cx(-1, 2), "-(1-2i)");
}

TEST_F(ArithmeticTest, MatrixProductsTakeTheTopAsLeftFactor) {
  // second [[1,2],[3,4]], top [[0,1],[1,0]]: top x second swaps the rows.
  PushMatrix(kIntElement, 2, 2, {1, 2, 3, 4});
  PushMatrix(kIntElement, 2, 2, {0, 1, 1, 0});
  MulValues();
  Entry e = PopEntry();
  // Matrix products are real even when both factors hold integers, unlike scalar products.
  EXPECT_EQ(e.type, kRealElement);
  EXPECT_EQ((std::vector<double>{e.Re(0), e.Re(1), e.Re(2), e.Re(3)}),
            (std::vector<double>{3, 4, 1, 2}));
  // A quotient by a matrix multiplies by its inverse on the left.
  PushMatrix(kIntElement, 2, 2, {1, 2, 3, 4});
  PushMatrix(kIntElement, 2, 2, {2, 0, 0, 4});
  // The inverse of diag(2, 4) is diag(0.5, 0.25), and on the left it scales the rows: (1, 2) to
  // (0.5, 1) and (3, 4) to (0.75, 1). On the right it would scale the columns and give 0.5, 0.5,
  // 1.5, 1.
  DivValues();
  e = PopEntry();
  EXPECT_EQ((std::vector<double>{e.Re(0), e.Re(1), e.Re(2), e.Re(3)}),
            (std::vector<double>{0.5, 1, 0.75, 1}));
}

// A scalar s counts as s times the identity: adding 10 changes 1 and 4 to 11 and 14 and leaves 2
// and 3. This must hold whichever operand is the scalar, and needs a square matrix.
TEST_F(ArithmeticTest, MatrixSumsAddScalarsToTheDiagonal) {
  PushMatrix(kIntElement, 2, 2, {1, 2, 3, 4});
  PushInt(10);
  AddValues();
  Entry e = PopEntry();
  EXPECT_EQ(e.type, kRealElement);
  EXPECT_EQ((std::vector<double>{e.Re(0), e.Re(1), e.Re(2), e.Re(3)}),
            (std::vector<double>{11, 2, 3, 14}));
  PushComplex(0, 1);  // scalar first this time
  PushMatrix(kRealElement, 2, 2, {1, 2, 3, 4});
  AddValues();
  e = PopEntry();
  EXPECT_EQ(e.type, kComplexElement);
  EXPECT_EQ(e.Im(0), 1);
  EXPECT_EQ(e.Im(1), 0);
  EXPECT_EQ(e.Im(3), 1);

  PushMatrix(kIntElement, 1, 3, {1, 2, 3});
  PushInt(1);
  EXPECT_EQ(FailureOf([] { AddValues(); }), kErrMatrixSumShape);
  ResetValueStack();
  PushMatrix(kIntElement, 2, 2, {1, 2, 3, 4});
  PushMatrix(kIntElement, 2, 3, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(FailureOf([] { AddValues(); }), kErrMatrixSumShape);
}

TEST_F(ArithmeticTest, IntegerPowersOfMatricesAreRepeatedProducts) {
  // Powers of this matrix hold Fibonacci numbers, here 89, 55 and 34, so a single missing or extra
  // factor changes every element.
  PushMatrix(kIntElement, 2, 2, {1, 1, 1, 0});
  PushInt(10);
  PowValues();
  Entry e = PopEntry();
  EXPECT_EQ((std::vector<double>{e.Re(0), e.Re(1), e.Re(2), e.Re(3)}),
            (std::vector<double>{89, 55, 55, 34}));
  PushMatrix(kIntElement, 2, 2, {1, 1, 1, 0});
  PushInt(0);
  PowValues();
  // The power 0 is the scalar 1, not an identity matrix; added to a matrix it acts on the diagonal
  // alone, as the identity would.
  ExpectTopEquals(Int(1), "M^0");
  PopBytes();
  PushMatrix(kRealElement, 2, 2, {2, 0, 0, 4});
  PushInt(-2);
  PowValues();
  e = PopEntry();
  // The inverse is diag(0.5, 0.25); its square is diag(0.25, 0.0625).
  EXPECT_EQ((std::vector<double>{e.Re(0), e.Re(1), e.Re(2), e.Re(3)}),
            (std::vector<double>{0.25, 0, 0, 0.0625}));
  // A real exponent with a whole value is that integer; a matrix has no other power, and says so.
  PushMatrix(kRealElement, 2, 2, {2, 0, 0, 4});
  PushReal(2.0);
  PowValues();
  e = PopEntry();
  EXPECT_EQ((std::vector<double>{e.Re(0), e.Re(1), e.Re(2), e.Re(3)}),
            (std::vector<double>{4, 0, 0, 16}));
  // 3e9 is whole but beyond the 32-bit integers, and fails with the same error as a fraction or
  // NaN.
  for (const double exponent : {0.5, NotANumber, 3e9}) {
    PushMatrix(kRealElement, 2, 2, {2, 0, 0, 4});
    PushReal(exponent);
    EXPECT_EQ(FailureOf([] { PowValues(); }), kErrMatrixExponentNotWhole) << exponent;
    ResetValueStack();
  }
  PushMatrix(kRealElement, 2, 2, {2, 0, 0, 4});
  PushMatrix(kIntElement, 2, 1, {5, 1});
  EXPECT_EQ(FailureOf([] { PowValues(); }), kErrMatrixExponentNotWhole);
}

TEST_F(ArithmeticTest, ComplexRoutines) {
  // (1 + 2i)(3 - 4i) / 25 = (11 + 2i) / 25.
  Complex q = ComplexDiv({1, 2}, {3, 4});
  EXPECT_NEAR(q.re, 0.44, 1e-15);
  EXPECT_NEAR(q.im, 0.08, 1e-15);
  Complex r = ComplexReciprocal({0, 2});
  EXPECT_EQ(r.re, 0);
  EXPECT_EQ(r.im, -0.5);
  Complex l = ComplexLog({-1, 0});
  EXPECT_EQ(l.re, 0);
  // On the negative real axis with imaginary part +0 the logarithm takes the angle +pi.
  EXPECT_NEAR(l.im, kPi, 1e-15);
  // An overflowing e^re makes the modulus undefined; an underflowing one is 0.
  EXPECT_TRUE(std::isnan(ComplexExp({1000, 1}).re));
  EXPECT_EQ(ComplexExp({-1000, 1}).re, 0);
  Complex e = ComplexExp({0, kPi / 2});
  EXPECT_NEAR(e.re, 0, 1e-15);
  EXPECT_NEAR(e.im, 1, 1e-15);
  EXPECT_EQ(ComplexAbs({3, 4}), 5);
}

}  // namespace
}  // namespace zv::test
