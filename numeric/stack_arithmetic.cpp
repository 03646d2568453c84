/*
 * Does arithmetic on the value stack: operands are taken from the top, the right one uppermost,
 * and the result is left in their place. Scalars are handled by type, integers staying integers
 * while the result fits and becoming reals otherwise; sums, products, powers and reciprocals of
 * matrices branch off to matrix routines. The operations build on each other: division can become
 * a reciprocal and a product, integer powers repeat MulValues, and the length of a vector uses
 * products, sums and SqrtValue. Operand order and stack depth must therefore hold at every step.
 */
#include "numeric/stack_arithmetic.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <numeric>

#include "base/errors.h"
#include "base/float_values.h"
#include "base/interrupt_poll.h"
#include "numeric/complex.h"
#include "numeric/element_access.h"
#include "numeric/exact_matrix.h"
#include "numeric/lu_decomposition.h"
#include "numeric/math_errors.h"
#include "numeric/stack_matrix.h"
#include "numeric/value_stack.h"

namespace zv {
namespace {

constexpr double kPi = std::numbers::pi;

// The type codes rise from integer through real to complex, so the larger code is the type that
// can hold both operands.
char LargerType(char a, char b) { return a > b ? a : b; }

bool IsNumberType(char t) { return t >= kIntElement && t <= kComplexElement; }

bool SecondIsScalar() { return EntryIsScalar(StackEntryAt(1)); }

// The inverse or the determinant of the square matrix on top. A matrix of fractions (typed
// integers, decimals and quotients) is worked exactly and rounded once; any other goes through
// the floating-point decomposition. A singular matrix has determinant 0 and no inverse (716).
void DecomposeSquareTop(bool determinant) {
  StackMatrix m;
  SetStackMatrix(m, 0);
  if (m.rows != m.cols) Fail(kErrNotSquare);
  const ExactOutcome exact = determinant ? ExactDeterminantOnStack() : ExactInverseOnStack();
  if (exact == ExactOutcome::kDone) return;
  if (exact == ExactOutcome::kSingular) Fail(kErrSingularMatrix);
  // Neither exact outcome applied, so the matrix is converted to floating point before it is
  // decomposed in place on the stack.
  FloatStackMatrix();
  PivotIndex pivots{};
  const bool regular = LUDecompStack(pivots, determinant);
  if (determinant) {
    if (!regular) {
      // The failed decomposition still leaves an entry on the stack, which the zero determinant
      // replaces.
      PopBytes();
      PushInt(0);
    }
    return;
  }
  if (!regular) Fail(kErrSingularMatrix);
  LUBackSubStack(pivots);
}

enum class PowerSign { kPlus, kMinus, kComplex };

// The sign a negative base raised to y takes, from y read as a rational k/q: odd k and q give -1,
// odd k and even q a complex value, even k +1. False when y is no such rational.
bool SignOfNegativeBase(double y, PowerSign& sign) {
  int64_t k, q;
  double n = std::floor(y + 0.5);
  // 5040 is divisible by every whole number from 1 to 10, so fractions with those denominators
  // become whole when scaled. For y = 1/3, m is 1680 and reduces to 1/3, both odd, so (-8)^(1/3)
  // is -2; 2/3 gives +1 and 1/2 a complex value. A denominator such as 11 does not divide 5040 and
  // is refused.
  double m = std::floor(5040 * y + 0.5);
  // The test is relative to n. When n is 0 the quotient is infinite or NaN and fails, which sends
  // small fractions on to the test with 5040.
  if (std::fabs((n - y) / n) < 1e-11) {
    k = static_cast<int64_t>(n);
    q = 1;
  } else if (std::fabs((m - 5040 * y) / m) < 1e-11) {
    k = static_cast<int64_t>(m);
    q = 5040;
    int64_t g = std::gcd(k, q);
    k /= g;
    q /= g;
  } else {
    return false;
  }
  bool kOdd = (k % 2) != 0, qOdd = (q % 2) != 0;
  sign = !kOdd ? PowerSign::kPlus : qOdd ? PowerSign::kMinus : PowerSign::kComplex;
  return true;
}

void NegateElements(uint8_t* data, char type, int count) {
  for (int k = 0; k < count; ++k) {
    switch (type) {
      case kIntElement: {
        uint8_t* p = data + 4 * k;
        // The smallest 32-bit integer has no negative of this type, so callers must rule it out
        // first with HoldsIntMin.
        WriteElementAs(p, -ReadElementAs<int32_t>(p));
        break;
      }
      case kRealElement: {
        uint8_t* p = data + 8 * k;
        WriteElementAs(p, -ReadElementAs<double>(p));
        break;
      }
      case kComplexElement: {
        uint8_t* p = data + 16 * k;
        Complex z = ReadComplexElement(p);
        WriteComplexElement(p, {-z.re, -z.im});
        break;
      }
      default: AssertionFailure("NegateElement");
    }
  }
}

bool HoldsIntMin(const uint8_t* data, int count) {
  for (int k = 0; k < count; ++k)
    if (ReadElementAs<int32_t>(data + 4 * k) == INT32_MIN) return true;
  return false;
}

// A matrix to a power that is no integer: a real with a whole value is that integer; anything
// else has no value and says why.
void MatrixRealPowerValues() {
  const bool real = IsStackTopScalar() && StackTopType() == kRealElement;
  const double exponent = real ? PopReal() : NotANumber;
  // NaN fails the equality, and the size limit turns away infinities and keeps the conversion to
  // int32_t in range. An exponent of 2.0 passes and is used as the integer 2.
  if (!(exponent == std::trunc(exponent) && std::fabs(exponent) <= 2147483646.0))
    Fail(kErrMatrixExponentNotWhole);
  PushInt(static_cast<int32_t>(exponent));
  IntPowerValues();
}

}  // namespace

// Returns false only when an integer sum leaves the 32-bit range; dest is then unwritten and the
// caller must choose a wider type.
bool AddValue(const uint8_t* a, char typeA, const uint8_t* b, char typeB, uint8_t* dest,
              char destType) {
  if (!IsNumberType(typeA) || !IsNumberType(typeB)) AssertionFailure("AddValue");
  switch (destType) {
    case kIntElement: {
      int64_t sum = int64_t{ReadElementAs<int32_t>(a)} + ReadElementAs<int32_t>(b);
      if (sum < INT32_MIN || sum > INT32_MAX) return false;
      WriteElementAs(dest, static_cast<int32_t>(sum));
      return true;
    }
    case kRealElement:
      WriteElementAs(dest, ReadRealElement(a, typeA) + ReadRealElement(b, typeB));
      return true;
    case kComplexElement:
      WriteComplexElement(
          dest, ComplexAdd(ReadElementAsComplex(a, typeA), ReadElementAsComplex(b, typeB)));
      return true;
    default: AssertionFailure("AddValue");
  }
}

void AddValues() {
  if (!IsStackTopScalar() || !SecondIsScalar()) return AddMatrices();
  const uint8_t* top = StackEntryAt(0);
  const uint8_t* second = StackEntryAt(1);
  char typeTop = static_cast<char>(top[0]), typeSecond = static_cast<char>(second[0]);
  char type = LargerType(typeTop, typeSecond);
  // The result goes above both operands, which are read in place and dropped only at the end. They
  // are thus still there for a second attempt: 2147483647 + 1 fails as an integer and is redone as
  // the real 2147483648.
  uint8_t* dest = PushValue({type, 0, 0, 0}, ElementSize(type), nullptr);
  if (!AddValue(top + 4, typeTop, second + 4, typeSecond, dest, type)) {
    PopBytes();
    dest = PushValue({kRealElement, 0, 0, 0}, ElementSize(kRealElement), nullptr);
    AddValue(top + 4, typeTop, second + 4, typeSecond, dest, kRealElement);
  }
  DropStackValues(1, 2);
}

void AddMatrices() {
  StackMatrix a, b;
  SetStackMatrix(a, 1);
  SetStackMatrix(b, 0);
  // Both row counts are read before either scalar is widened, since InitScalarSM works on the very
  // structures they come from.
  int aRows = a.rows, bRows = b.rows;
  bool aBroadcast = a.rows == 1 && a.cols == 1;
  bool bBroadcast = b.rows == 1 && b.cols == 1;
  if (aBroadcast) InitScalarSM(a, bRows);
  if (bBroadcast) InitScalarSM(b, aRows);
  if (a.rows != b.rows || a.cols != b.cols) Fail(kErrMatrixSumShape);
  char type = LargerType(LargerType(a.type, b.type), kRealElement);
  SMBlock result(type, a.rows, a.cols);
  const StackMatrix& r = result.matrix();
  for (int i = 0; i < r.rows; ++i) {
    for (int j = 0; j < r.cols; ++j) {
      // A scalar counts as that multiple of the identity matrix: it is added on the diagonal only,
      // and other elements are copied from the matrix. Adding 10 to the rows (1, 2), (3, 4) gives
      // (11, 2), (3, 14).
      bool both = i == j || (!aBroadcast && !bBroadcast);
      if (type == kComplexElement) {
        Complex sum = both ? ComplexAdd(GetSMComplex(a, i, j), GetSMComplex(b, i, j))
                           : aBroadcast ? GetSMComplex(b, i, j) : GetSMComplex(a, i, j);
        SetSMComplex(r, i, j, sum);
      } else {
        double sum = both ? GetSMReal(a, i, j) + GetSMReal(b, i, j)
                          : aBroadcast ? GetSMReal(b, i, j) : GetSMReal(a, i, j);
        SetSMReal(r, i, j, sum);
      }
    }
  }
  result.ReplaceOperands(2, false);
  PollInterrupt();
}

void MulValues() {
  if (!IsStackTopScalar() || !SecondIsScalar()) return MatMulStack();
  if (TopTwoAreInts()) {
    int64_t a = PopInt();
    int64_t b = PopInt();
    PushWideInt(a * b);  // exact in 64 bits; beyond 32 bits the real of the product
  } else if (TopTwoAreRealScalars()) {
    double a = PopReal();
    double b = PopReal();
    PushReal(b * a);
  } else {
    Complex a = PopComplex();
    Complex b = PopComplex();
    PushComplex(ComplexMul(b, a));
  }
}

void DivValues() {
  if (TopTwoAreInts()) {
    int64_t d = PopInt();
    int64_t n = PopInt();
    if (d == 0) {
      // Integer division by zero follows the floating-point rules: 0/0 is NaN, and otherwise the
      // numerator gives the infinity its sign.
      PushReal(n == 0 ? NotANumber : n < 0 ? MinusInfinity : PlusInfinity);
    } else if (n % d == 0) {
      PushWideInt(n / d);  // -2147483648 / -1 becomes the real 2147483648
    } else {
      PushReal(static_cast<double>(n) / static_cast<double>(d));
    }
  } else if (TopTwoAreRealScalars()) {
    double d = PopReal();
    double n = PopReal();
    PushReal(n / d);
  } else {
    // The divisor is on top, so inverting it and multiplying gives a · b^-1, in that order, which
    // matters for matrices.
    ReciprocalValue();
    MulValues();
  }
}

void ReciprocalValue() {
  if (!IsStackTopScalar()) return DecomposeSquareTop(false);
  if (StackTopType() == kComplexElement) PushComplex(ComplexReciprocal(PopComplex()));
  else PushReal(1 / PopReal());
}

void PowValues() {
  // An integer matrix is no integer exponent either: PopInt refuses it.
  const bool intExponent = StackTopType() == kIntElement;
  // A matrix base can use repeated multiplication only with a scalar integer on top; other
  // exponents are first checked for a whole value.
  if (!EntryIsScalar(StackEntryAt(1)) && !(intExponent && IsStackTopScalar()))
    return MatrixRealPowerValues();
  if (intExponent) {
    IntPowerValues();
  } else if (TopTwoAreRealScalars()) {
    RealPowerValues();
  } else {
    Complex w = PopComplex();
    Complex z = PopComplex();
    PushComplex(ComplexExp(ComplexMul(w, ComplexLog(z))));
  }
}

void IntPowerValues() {
  int32_t exponent = PopInt();
  // Whatever the base, 0 and matrices included, the zeroth power is the integer 1.
  if (exponent == 0) {
    PopBytes();
    PushInt(1);
    return;
  }
  if (exponent < 0) ReciprocalValue();
  // Negating in 64 bits keeps the exponent -2147483648 from overflowing; its magnitude fits
  // uint32_t.
  uint32_t n = exponent < 0 ? static_cast<uint32_t>(-int64_t{exponent})
                            : static_cast<uint32_t>(exponent);
  PushInt(1);  // the accumulator, above the base
  // Binary powering: each set bit of n multiplies the accumulator by the current base, which is
  // squared between bits. For 3^5 the accumulator becomes 3, the base goes to 9 and then 81, and
  // the accumulator ends at 243. Each round starts with the accumulator on top and the base
  // beneath, hence the swaps around the squaring.
  for (;;) {
    if (n & 1) {
      PushSecondEntry();
      MulValues();
    }
    n >>= 1;
    // Leaving here skips a last squaring that nothing would use and that could overflow.
    if (n == 0) break;
    SwapStackTop();
    DupStackTop();
    MulValues();
    SwapStackTop();
  }
  DropStackValues(1, 1);
}

RealPowerResult RealPower(double x, double y) {
  PowerSign sign = PowerSign::kPlus;
  // Written as a negation so that NaN enters too; NaN to the power 0 is therefore 1.
  if (!(x >= 0)) {
    if (std::isnan(y) || std::fabs(y) > 1e9) return {kRealElement, NotANumber, 0};
    if (y == 0) return {kIntElement, 1, 0};
    if (!SignOfNegativeBase(y, sign)) return {kRealElement, NotANumber, 0};
    x = -x;
  }
  // Cleared right before pow, so that an error found afterwards comes from this call.
  ClearMathError();
  double r = std::pow(x, y);
  if (!MathErrorSince()) {
    switch (sign) {
      case PowerSign::kPlus: return {kRealElement, r, 0};
      case PowerSign::kMinus: return {kRealElement, -r, 0};
      case PowerSign::kComplex:
        // A negative base contributes the factor e^(i·pi·y): for (-4)^0.5, r is 2 and the result
        // is 2i up to rounding.
        return {kComplexElement, r * std::cos(kPi * y), r * std::sin(kPi * y)};
    }
  }
  if (!MathRangeErrorSince() || std::isnan(x) || std::isnan(y))
    return {kRealElement, NotANumber, 0};
  // Too large or too small: 0 when exactly one of (x > 1) and (y > 0) holds, else +infinity.
  if ((x > 1) != (y > 0)) return {kIntElement, 0, 0};
  // 10^400 ends here, while 10^-400 and 0.5^5000 have already returned 0.
  return {kRealElement, PlusInfinity, 0};
}

void RealPowerValues() {
  double y = PopReal();
  double x = PopReal();
  RealPowerResult p = RealPower(x, y);
  switch (p.type) {
    case kIntElement: return PushInt(static_cast<int32_t>(p.re));
    case kRealElement: return PushReal(p.re);
    default: return PushComplex(p.re, p.im);
  }
}

void SqrtValue() {
  if (IsStackTopScalar() && StackTopType() == kComplexElement) {
    PushComplex(ComplexSqrt(PopComplex()));
  } else {
    double x = PopReal();
    // NaN is tested first because it fails x >= 0 and would otherwise come out as a complex value.
    if (std::isnan(x)) PushReal(NotANumber);
    else if (x >= 0) PushReal(std::sqrt(x));
    else PushComplex(0, std::sqrt(-x));
  }
  PollInterrupt();
}

void AbsValue() {
  if (IsStackTopScalar()) {
    if (StackTopType() == kComplexElement) {
      Complex z = PopComplex();
      double s = z.re * z.re + z.im * z.im;
      PushReal(std::isnan(s) ? NotANumber : std::sqrt(s));
    } else {
      PushReal(std::fabs(PopReal()));
    }
    return;
  }
  StackMatrix v;
  SetStackMatrix(v, 0);
  // With more than one row and column the absolute value is the determinant, sign included.
  if (v.rows > 1 && v.cols > 1) return DecomposeSquareTop(true);
  // A vector: sqrt of the sum of x * conj(x); the vector stays in place under the sum.
  PushInt(0);
  for (int i = 0; i < v.rows; ++i) {
    for (int j = 0; j < v.cols; ++j) {
      // The element is multiplied by its own conjugate and added to the running sum, which lies
      // just beneath it. For (3, 4) the sum goes 0, 9, 25 and the root is 5.
      PushSMElement(v, i, j);
      DupStackTop();
      AdjointStack();
      MulValues();
      AddValues();
    }
  }
  DropStackValues(1, 1);
  SqrtValue();
}

void NegateValue() {
  uint8_t* entry = StackEntryAt(0);
  char type = static_cast<char>(entry[0]);
  // A scalar's header carries zeros for rows and columns, so its count cannot come from their
  // product.
  int count = EntryIsScalar(entry) ? 1 : entry[1] * entry[2];
  if (type == kIntElement && HoldsIntMin(entry + 4, count)) {
    // -(-2147483648) has no 32-bit integer: the value is negated as a real.
    if (count == 1 && EntryIsScalar(entry)) {
      PopBytes();
      PushReal(2147483648.0);
      return;
    }
    FloatStackMatrix();
    // The conversion widens the elements from 4 to 8 bytes, so the entry is looked up again and
    // negated as reals.
    entry = StackEntryAt(0);
    type = kRealElement;
  }
  NegateElements(entry + 4, type, count);
}

}  // namespace zv
