#include "numeric/calc.h"

#include <cmath>
#include <complex>

#include "core/alert_obj.h"
#include "core/builtin_names.h"
#include "core/errors.h"
#include "core/number_text.h"
#include "core/numbers.h"

namespace zv {
namespace {

using Complex = std::complex<double>;

constexpr int kMaxCalcDepth = 1000;
constexpr double kPi = 3.141592653589793;
constexpr double kE = 2.718281828459045;
constexpr double kLargestFactorialArgument = 170;

int gDepth = 0;

struct DepthGuard {
  DepthGuard() {
    if (gDepth >= kMaxCalcDepth) Fail(kErrRunawayRecursion);
    ++gDepth;
  }
  ~DepthGuard() { --gDepth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

Complex Eval(ObjHandle e);

// Integer powers by repeated squaring keep exact results exact (2^10 is 1024, not 1023.99...).
Complex Power(Complex b, Complex x) {
  if (x.imag() == 0 && x.real() == std::floor(x.real()) && std::fabs(x.real()) <= 1024) {
    int n = static_cast<int>(x.real());
    Complex result = 1, factor = n < 0 ? Complex(1) / b : b;
    for (int k = n < 0 ? -n : n; k > 0; k >>= 1, factor *= factor)
      if (k & 1) result *= factor;
    return result;
  }
  if (b.imag() == 0 && b.real() >= 0 && x.imag() == 0) return std::pow(b.real(), x.real());
  return std::pow(b, x);
}

Complex Factorial(Complex x) {
  double v = x.real();
  if (x.imag() != 0 || v < 0 || v != std::floor(v)) Fail(kErrNotAConstant);
  if (v > kLargestFactorialArgument) return HUGE_VAL;
  double result = 1;
  for (int k = 2; k <= static_cast<int>(v); ++k) result *= k;
  return result;
}

Complex Relation(ObjType type, Complex a, Complex b) {
  double x = a.real(), y = b.real();
  switch (type) {
    case '<': return x < y;
    case '>': return x > y;
    case '=': return a == b;
    case '[': return x <= y;
    case ']': return x >= y;
    default: return a != b;
  }
}

Complex BuiltinValue(ObjHandle e) {
  switch (GetBuiltinId(e)) {
    case kBuiltinPi: return kPi;
    case kBuiltinE: return kE;
    case kBuiltinInfinity: return HUGE_VAL;
    case kBuiltinImaginaryUnit: return Complex(0, 1);
    default: FailWithObj(kErrNotAConstant, e);
  }
}

Complex Eval(ObjHandle e) {
  DepthGuard guard;
  switch (TypeOf(e)) {
    case 'i': return IntPayload(e);
    case 'r': return RealPayload(e);
    case 'n': return NumberTextValue(e);
    case '(': return Eval(ChildAt(e, 0));
    case '-': return -Eval(ChildAt(e, 0));
    case '+': {
      Complex sum = 0;
      for (int i = 0; i < ChildCount(e); ++i) sum += Eval(ChildAt(e, i));
      return sum;
    }
    case '*': {
      Complex product = 1;
      for (int i = 0; i < ChildCount(e); ++i) product *= Eval(ChildAt(e, i));
      return product;
    }
    case '/': return Eval(ChildAt(e, 0)) / Eval(ChildAt(e, 1));
    case '^': return Power(Eval(ChildAt(e, 0)), Eval(ChildAt(e, 1)));
    case '%': return Power(Eval(ChildAt(e, 0)), 0.5);
    case '$': return Power(Eval(ChildAt(e, 0)), 1.0 / Eval(ChildAt(e, 1)));
    case '|': return std::abs(Eval(ChildAt(e, 0)));
    case '!': return Factorial(Eval(ChildAt(e, 0)));
    case '<': case '>': case '=': case '[': case ']': case '\\':
      return Relation(TypeOf(e), Eval(ChildAt(e, 0)), Eval(ChildAt(e, 1)));
    case 'v': case '\'': return BuiltinValue(e);
    default: FailWithObj(kErrNotAConstant, e);
  }
}

}  // namespace

void CalcComplex(ObjHandle expr, double& re, double& im) {
  Complex value = Eval(expr);
  re = value.real();
  im = value.imag();
}

double CalcReal(ObjHandle expr) {
  Complex value = Eval(expr);
  return value.imag() == 0 ? value.real() : std::nan("");
}

int32_t CalcInt(ObjHandle expr) {
  double value = std::floor(CalcReal(expr) + 0.5);
  if (!(value >= -2147483647.0 && value < 2147483647.0)) FailWithObj(kErrIntOutOfRange, expr);
  return static_cast<int32_t>(value);
}

}  // namespace zv
