#include "numeric/builtin_groups.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "base/errors.h"
#include "base/float_values.h"
#include "numeric/builtin_ids.h"
#include "numeric/builtin_values.h"
#include "numeric/gamma.h"
#include "numeric/math_errors.h"
#include "numeric/stack_arithmetic.h"
#include "numeric/stack_matrix.h"
#include "numeric/value_stack.h"

namespace zv {
namespace {

// The 1 x 2 row of arguments on top (661 for anything else).
StackMatrix ArgumentPair() {
  const uint8_t* entry = StackEntryAt(0);
  if (entry[1] != 1 || entry[2] != 2) Fail(kErrBuiltinMisused);
  StackMatrix pair;
  SetStackMatrix(pair, 0);
  return pair;
}

bool OppositeSigns(double a, double b) { return (a < 0 && b > 0) || (a > 0 && b < 0); }

}  // namespace

void CoordinateConversionOfStackTop(int id) {
  double a, b, c;
  switch (id) {
    case kBuiltinFromPolar:
      Pop2Vector(a, b);
      return Push2Vector(a * std::cos(b), a * std::sin(b));
    case kBuiltinToPolar:
      Pop2Vector(a, b);
      return Push2Vector(std::hypot(a, b), std::atan2(b, a));
    case kBuiltinFromCylindrical:
      Pop3Vector(a, b, c);
      return Push3Vector(a * std::cos(b), a * std::sin(b), c);
    case kBuiltinToCylindrical:
      Pop3Vector(a, b, c);
      return Push3Vector(std::hypot(a, b), std::atan2(b, a), c);
    case kBuiltinFromSpherical:  // (ρ, φ from the z axis, θ)
      Pop3Vector(a, b, c);
      return Push3Vector(a * std::sin(b) * std::cos(c), a * std::sin(b) * std::sin(c),
                         a * std::cos(b));
    case kBuiltinToSpherical: {
      Pop3Vector(a, b, c);
      // Lengths through hypot: the sums of squares overflow above 1e154 and underflow below
      // 1e-154.
      double planar = std::hypot(a, b);
      return Push3Vector(std::hypot(planar, c), std::atan2(planar, c), std::atan2(b, a));
    }
    default: Fail(kErrBuiltinMisused);
  }
}

void PushMatrixSize(int id, int rows, int cols) {
  if (id != kBuiltinRowsOf && id != kBuiltinColumnsOf && id != kBuiltinElementsOf)
    Fail(kErrBuiltinMisused);
  if (rows < 0 || cols < 0) return PushReal(NotANumber);
  if (id == kBuiltinRowsOf) PushInt(rows);
  else if (id == kBuiltinColumnsOf) PushInt(cols);
  else PushWideInt(int64_t{rows} * cols);
}

void ModOfStackTop() {
  StackMatrix pair = ArgumentPair();
  if (pair.type == kIntElement) {
    int64_t a = static_cast<int64_t>(GetSMReal(pair, 0, 0));
    int64_t b = static_cast<int64_t>(GetSMReal(pair, 0, 1));
    PopBytes();
    if (b == 0) return PushReal(NotANumber);
    int64_t r = a % b;  // 64-bit, so -2147483648 mod -1 is simply 0
    if (r != 0 && (a < 0) != (b < 0)) r += b;
    return PushWideInt(r);
  }
  if (pair.type == kRealElement) {
    double a = GetSMReal(pair, 0, 0), b = GetSMReal(pair, 0, 1);
    PopBytes();
    ClearMathError();
    double r = std::fmod(a, b);
    if (MathErrorSince()) r = NotANumber;
    if (r != 0 && OppositeSigns(a, b)) r += b;
    return PushReal(r);
  }
  PopBytes();
  PushReal(NotANumber);
}

namespace {

double RealBeta(double a, double b) {
  // Γ(a + b) has a pole where a + b is a non-positive integer: B(a, b) is 0 there unless Γ(a)
  // or Γ(b) has one too.
  auto isPole = [](double x) { return x <= 0 && std::floor(x) == x; };
  if (isPole(a + b) && !isPole(a) && !isPole(b)) return 0;
  // For positive arguments the gammas themselves overflow where their quotient does not.
  // Elsewhere the quotient of gammas, which also keeps the poles at non-positive integers.
  if (a > 0 && b > 0) return BetaOfPositives(a, b);
  return GammaReal(a) * GammaReal(b) / GammaReal(a + b);
}

}  // namespace

void BetaOfStackTop() {
  StackMatrix pair = ArgumentPair();
  if (pair.type == kIntElement) {
    int64_t a = static_cast<int64_t>(GetSMReal(pair, 0, 0));
    int64_t b = static_cast<int64_t>(GetSMReal(pair, 0, 1));
    PopBytes();
    // Arguments whose factorials leave the integer range raise 726 in FactorialInt.
    PushWideInt(a - 1);
    FactorialInt();
    PushWideInt(b - 1);
    FactorialInt();
    MulValues();
    PushWideInt(a + b - 1);
    FactorialInt();
    DivValues();
  } else if (pair.type == kRealElement) {
    double a = GetSMReal(pair, 0, 0), b = GetSMReal(pair, 0, 1);
    PopBytes();
    PushReal(RealBeta(a, b));
  } else {
    Complex a = GetSMComplex(pair, 0, 0), b = GetSMComplex(pair, 0, 1);
    PopBytes();
    PushComplex(BetaComplex(a, b));
  }
}

double MinMaxStart(int id) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  return id == kBuiltinMin ? kLargest : -kLargest;
}

double MinMaxUpdate(int id, double current, double argument) {
  if (id == kBuiltinMin) return current > argument ? argument : current;
  return current < argument ? argument : current;
}

}  // namespace zv
