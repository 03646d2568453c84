#include "numeric/builtin_values.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <initializer_list>
#include <limits>
#include <numbers>

#include "base/errors.h"
#include "base/float_values.h"
#include "numeric/airy.h"
#include "numeric/bessel.h"
#include "numeric/builtin_ids.h"
#include "numeric/gamma.h"
#include "numeric/inverse_reciprocals.h"
#include "numeric/math_errors.h"
#include "numeric/rounded_trig.h"
#include "numeric/stack_arithmetic.h"
#include "numeric/value_stack.h"

namespace zv {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kOneOverLn10 = 0.4342944819032518;
constexpr Complex kUndefinedComplex{NotANumber, NotANumber};

bool IsInverseReciprocal(int id) {
  return (id & (kBuiltinReciprocalBit | kBuiltinInverseBit)) ==
         (kBuiltinReciprocalBit | kBuiltinInverseBit);
}
bool IsReciprocal(int id) {
  return (id & (kBuiltinReciprocalBit | kBuiltinInverseBit)) == kBuiltinReciprocalBit;
}

// Pushes the largest distance from the origin of an end of the x and y ranges, so that the grid
// circles and the angle axis of a polar graph reach every edge of its picture, however the ranges
// were fitted to its curve (for the square -3...3 graph, 3). An undefined end makes it undefined.
void PushGraphRadius(GraphRanges* graph) {
  double radius = 0;
  for (GraphRanges::Axis axis : {GraphRanges::kX, GraphRanges::kY})
    for (GraphRanges::End end : {GraphRanges::kLower, GraphRanges::kUpper}) {
      GraphBoundValue(graph, axis, end);
      const double bound = std::fabs(PopReal());
      radius = std::isnan(bound) || std::isnan(radius) ? NotANumber : std::max(radius, bound);
    }
  PushReal(radius);
}

// Gamma at an integral (or undefined) real: (x - 1)! through the exact factorial; an argument
// out of the integer range raises 726.
double GammaAtInteger(double x) {
  PushReal(x - 1);
  FactorialInt();
  return PopReal();
}

// 1/cosh x and 1/sinh x through e^-|x|, so that they fall smoothly to 0 where cosh and sinh
// overflow.
double RealSech(double x) {
  double e = std::exp(-std::fabs(x));
  return 2 * e / (1 + e * e);
}

double RealCsch(double x) {
  double e = std::exp(-std::fabs(x));
  return std::copysign(2 * e / -std::expm1(-2 * std::fabs(x)), x);
}

double RealFamily(int id, double x) {
  if (IsInverseReciprocal(id) && id != kBuiltinArcCot && id != kBuiltinArcCsch)
    return RealInverseReciprocal(id, x);
  if (IsInverseReciprocal(id)) x = 1 / x;
  if (id == kBuiltinSech) return RealSech(x);
  if (id == kBuiltinCsch) return x == 0 ? NotANumber : RealCsch(x);
  double value;
  ClearMathError();
  switch (FamilyFunction(id)) {
    case kBuiltinSin: value = RoundedSin(x); break;
    case kBuiltinCos: value = RoundedCos(x); break;
    case kBuiltinTan:
      // cot from the cosine and sine: 1/tan would lose its zeros at the tangent's poles.
      if (IsReciprocal(id)) {
        double sine = RoundedSin(x);
        return sine == 0 ? NotANumber : RoundedCos(x) / sine;
      }
      value = RoundedTan(x);
      break;
    case kBuiltinArcSin: value = std::asin(x); break;
    case kBuiltinArcCos: value = std::acos(x); break;
    case kBuiltinArcTan:
      value = std::atan(x);
      if (id == kBuiltinArcCot && !(x > 0)) value += kPi;  // arccot in (0, π)
      break;
    case kBuiltinSinh: value = std::sinh(x); break;
    case kBuiltinCosh: value = std::cosh(x); break;
    case kBuiltinTanh: value = std::tanh(x); break;
    case kBuiltinExp: value = std::exp(x); break;
    case kBuiltinArcSinh: value = std::asinh(x); break;
    case kBuiltinArcCosh: value = std::acosh(x); break;
    case kBuiltinArcTanh:  // odd, so that log1p never meets an argument next to -1
      value = std::copysign(std::log1p(2 * std::fabs(x) / (1 - std::fabs(x))) / 2, x);
      break;
    case kBuiltinLn:
      value = !(x >= 0) ? NotANumber : x == 0 ? MinusInfinity : std::log(x);
      break;
    default: Fail(kErrBuiltinMisused);
  }
  if (MathFailedFor(value)) value = NotANumber;
  // At a zero of the function its reciprocal has a pole: no value, as csc(pi) has none.
  if (IsReciprocal(id)) return value == 0 ? NotANumber : 1 / value;
  return value;
}

Complex TimesMinusI(Complex z) { return {z.im, -z.re}; }
Complex TimesI(Complex z) { return {-z.im, z.re}; }
// i z, which turns the circular functions into hyperbolic ones: cos z = cosh iz,
// sin z = -i sinh iz, tanh z = -i tan iz.
Complex RotateByI(double x, double y) { return {-y, x}; }

// a·b, except that a zero b gives 0 even when a overflowed to infinity.
double ScaleBy(double a, double b) { return b == 0 ? 0.0 : a * b; }

// Beyond this |Re z|, e^-2|Re z| is below the last digit and 1/cosh z and 1/sinh z are
// 2 e^-|z| to full precision; there cosh and sinh themselves may already have overflowed.
constexpr double kHyperbolicTail = 20;

// tan z = (sin 2x, sinh 2y) / (cos 2x + cosh 2y). For moderate |y| the denominator is taken as
// 2 (cos² x + sinh² y), which does not cancel next to the poles; for large |y| numerator and
// denominator are divided by cosh 2y so that nothing overflows (tan z tends to ±i there).
Complex StableTan(double x, double y) {
  if (std::fabs(y) < kHyperbolicTail) {
    double c = std::cos(x), s = std::sin(x), sh = std::sinh(y);
    double den = c * c + sh * sh;
    return {s * c / den, sh * std::cosh(y) / den};
  }
  // sin 2x and cos 2x from sin x and cos x: 2x may overflow.
  double sx = std::sin(x), cx = std::cos(x);
  double c = RealSech(2 * y), den = 1 + (cx - sx) * (cx + sx) * c;
  return {2 * sx * cx * c / den, std::tanh(2 * y) / den};
}

// 1/z for the inverse reciprocal functions. A part that underflows to zero becomes the
// smallest double of its sign, so that the function takes the side of its cut that z lies on
// (a zero part would be read as +0).
Complex ReciprocalKeepingSides(Complex z) {
  Complex r = ComplexReciprocal(z);
  constexpr double kSmallest = std::numeric_limits<double>::denorm_min();
  if (r.re == 0 && z.re != 0) r.re = std::copysign(kSmallest, z.re);
  if (r.im == 0 && z.im != 0) r.im = std::copysign(kSmallest, -z.im);
  return r;
}

// The inverse functions in the C library's complex arithmetic, which keeps their digits at tiny
// and huge arguments and next to the branch points. A zero part is made +0 first: on a cut the
// value is then the limit from above (cuts on the real axis) or from the right (cuts on the
// imaginary axis), whichever way the zero was computed.
using StdComplex = std::complex<double>;
StdComplex ToStd(Complex z) { return {z.re + 0.0, z.im + 0.0}; }
Complex FromStd(StdComplex z) { return {z.real(), z.imag()}; }

// 1/cosh z, and 1/sinh z when `odd`.
Complex HyperbolicReciprocal(Complex z, bool odd) {
  const double x = z.re, y = z.im;
  if (std::fabs(x) > kHyperbolicTail) {
    double m = 2 * std::exp(-std::fabs(x));
    if (odd && x < 0) m = -m;
    return {m * std::cos(y), (x < 0 ? m : -m) * std::sin(y)};
  }
  if (odd) return ComplexReciprocal({std::sinh(x) * std::cos(y), std::cosh(x) * std::sin(y)});
  return ComplexReciprocal({std::cosh(x) * std::cos(y), std::sinh(x) * std::sin(y)});
}

// The reciprocals of sin, cos, sinh and cosh computed directly; other ids are not handled here.
bool ReciprocalDirect(int id, Complex z, Complex* value) {
  const Complex iz = RotateByI(z.re, z.im);
  switch (id) {
    case kBuiltinSech: *value = HyperbolicReciprocal(z, false); return true;
    case kBuiltinCsch: *value = HyperbolicReciprocal(z, true); return true;
    case kBuiltinSec: *value = HyperbolicReciprocal(iz, false); return true;
    case kBuiltinCsc: *value = TimesI(HyperbolicReciprocal(iz, true)); return true;
    default: return false;
  }
}

Complex ComplexFamily(int id, Complex z) {
  // On the real axis the circular functions and their reciprocals take their real values, with
  // the zeros and poles within the argument's rounding: the complex formulas would give the huge
  // number back at a pole the real value has refused.
  const int plain = FamilyFunction(id);
  if (z.im == 0 && (plain == kBuiltinSin || plain == kBuiltinCos || plain == kBuiltinTan)) {
    const double value = RealFamily(id, z.re);
    return std::isnan(value) ? kUndefinedComplex : Complex{value, 0};
  }
  Complex withoutReciprocal;
  if (IsInverseReciprocal(id) && ComplexInverseReciprocal(id, z, &withoutReciprocal))
    return withoutReciprocal;
  if (IsInverseReciprocal(id)) z = ReciprocalKeepingSides(z);
  Complex direct;
  if (ReciprocalDirect(id, z, &direct)) return direct;
  const double x = z.re, y = z.im;
  Complex value;
  switch (FamilyFunction(id)) {
    case kBuiltinSin:
      value = {ScaleBy(std::cosh(y), std::sin(x)), ScaleBy(std::sinh(y), std::cos(x))};
      break;
    case kBuiltinCos:
      value = {ScaleBy(std::cosh(y), std::cos(x)), -ScaleBy(std::sinh(y), std::sin(x))};
      break;
    case kBuiltinTan: value = StableTan(x, y); break;
    case kBuiltinArcSin: value = FromStd(std::asin(ToStd(z))); break;
    case kBuiltinArcCos: value = FromStd(std::acos(ToStd(z))); break;
    case kBuiltinArcTan:
      value = FromStd(std::atan(ToStd(z)));
      if (id == kBuiltinArcCot && x < 0) value.re += kPi;  // Re arccot in (0, π]
      break;
    case kBuiltinSinh:
      value = {ScaleBy(std::sinh(x), std::cos(y)), ScaleBy(std::cosh(x), std::sin(y))};
      break;
    case kBuiltinCosh:
      value = {ScaleBy(std::cosh(x), std::cos(y)), ScaleBy(std::sinh(x), std::sin(y))};
      break;
    case kBuiltinTanh: value = TimesMinusI(StableTan(-y, x)); break;
    case kBuiltinExp: value = ComplexExp(z); break;
    case kBuiltinLn: value = ComplexLog(z); break;
    case kBuiltinArcSinh: value = FromStd(std::asinh(ToStd(z))); break;
    case kBuiltinArcCosh: value = FromStd(std::acosh(ToStd(z))); break;
    case kBuiltinArcTanh: value = FromStd(std::atanh(ToStd(z))); break;
    default: Fail(kErrBuiltinMisused);
  }
  return IsReciprocal(id) ? ComplexReciprocal(value) : value;
}

}  // namespace

void GraphBoundValue(GraphRanges* graph, GraphRanges::Axis axis, GraphRanges::End end) {
  if (graph == nullptr) PushReal(NotANumber);
  else graph->PushRangeEnd(axis, end);
}

void BuiltinConstantValue(int id, GraphRanges* graph) {
  using G = GraphRanges;
  bool is3D = graph != nullptr && graph->Is3D();
  switch (id) {
    case kBuiltinPi: return PushReal(3.141592653589793);
    case kBuiltinE: return PushReal(2.718281828459045);
    case kBuiltinInfinity: return PushReal(PlusInfinity);
    case kBuiltinI: return PushComplex(0, 1);
    case kBuiltinDegree: return PushReal(0.017453292519943295);
    case kBuiltinLeft:
    case kBuiltinRight:
      if (is3D) return PushReal(NotANumber);
      return GraphBoundValue(graph, G::kX, id == kBuiltinLeft ? G::kLower : G::kUpper);
    case kBuiltinBottom:
    case kBuiltinTop:
      return GraphBoundValue(graph, is3D ? G::kZ : G::kY,
                             id == kBuiltinBottom ? G::kLower : G::kUpper);
    case kBuiltinWest:
    case kBuiltinEast:
    case kBuiltinSouth:
    case kBuiltinNorth:
      if (graph != nullptr && !is3D) return PushReal(NotANumber);
      return GraphBoundValue(graph, id == kBuiltinWest || id == kBuiltinEast ? G::kX : G::kY,
                             id == kBuiltinWest || id == kBuiltinSouth ? G::kLower : G::kUpper);
    case kBuiltinRadius: return PushGraphRadius(graph);
    default: Fail(kErrBuiltinMisused);
  }
}

double RealBuiltin(int id, double x) {
  if (id >= kBuiltinFamilyBit) return RealFamily(id, x);
  switch (id) {
    case kBuiltinLog: return !(x >= 0) ? NotANumber : x == 0 ? MinusInfinity : std::log10(x);
    case kBuiltinRe: return x;
    case kBuiltinIm: return std::isnan(x) ? NotANumber : 0.0;
    case kBuiltinGamma:
      return (std::floor(x) == x || std::isnan(x)) ? GammaAtInteger(x) : FiniteGamma(x);
    case kBuiltinFloor: return std::floor(x);
    case kBuiltinCeiling: return std::ceil(x);
    case kBuiltinRound: {
      // Halves go to the even neighbour.
      if (!(std::fabs(x) < 0x1p52)) return x;  // every double this large is an integer
      double r = std::floor(x + 0.5);
      if (x + 0.5 == r && std::fmod(r, 2.0) != 0) r -= 1;
      return r;
    }
    case kBuiltinUnitStep: return !(x >= 0) ? 0.0 : 1.0;
    case kBuiltinImpulse: return x == 0 ? PlusInfinity : 0.0;
    case kBuiltinConjugate: return x;
    case kBuiltinBesselJ: return BesselJValue(0, x);
    case kBuiltinBesselY: return BesselYValue(0, x);
    case kBuiltinBesselI: return BesselIValue(0, x);
    case kBuiltinBesselK: return BesselKValue(0, x);
    case kBuiltinAiryAi: return AiryAi(x);
    case kBuiltinAiryBi: return AiryBi(x);
    default: Fail(kErrBuiltinMisused);
  }
}

Complex ComplexBuiltin(int id, Complex z) {
  if (id >= kBuiltinFamilyBit) return ComplexFamily(id, z);
  switch (id) {
    case kBuiltinLog: {
      Complex log = ComplexLog(z);
      return {log.re * kOneOverLn10, log.im * kOneOverLn10};
    }
    case kBuiltinRe: return {std::isnan(z.im) ? NotANumber : z.re, 0.0};
    case kBuiltinIm: return {std::isnan(z.re) ? NotANumber : z.im, 0.0};
    case kBuiltinGamma: return GammaComplex(z);
    case kBuiltinFloor:
    case kBuiltinCeiling:
    case kBuiltinRound:
    case kBuiltinBesselJ:
    case kBuiltinBesselY:
    case kBuiltinBesselI:
    case kBuiltinBesselK:
    case kBuiltinAiryAi:
    case kBuiltinAiryBi: return kUndefinedComplex;
    case kBuiltinConjugate: return {z.re, -z.im};
    default: Fail(kErrBuiltinMisused);
  }
}

void BuiltinOfStackTop(int id) {
  if (StackTopType() == kComplexElement) return PushComplex(ComplexBuiltin(id, PopComplex()));
  double x = PopReal();
  double value = RealBuiltin(id, x);
  if (!std::isnan(value)) PushReal(value);
  else PushComplex(ComplexBuiltin(id, InitComplex(x)));
}

}  // namespace zv
