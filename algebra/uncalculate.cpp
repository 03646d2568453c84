#include "algebra/uncalculate.h"

#include <cmath>

#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/rationals.h"
#include "numeric/expr_checks.h"

namespace zv {
namespace {

constexpr int kMaxTerms = 24;
constexpr double kTermAllowance = 1e-13;
constexpr double kRemainderLimit = 2e-12;
constexpr double kTermLimit = 1000000;
constexpr int32_t kPartLimit = 65535;
constexpr double kNegligibleRatio = 1e-8;
constexpr double kPi = 3.141592653589793;
constexpr double kE = 2.718281828459045;

ObjHandle RationalFromTerms(const int32_t* terms, int n) {
  Rational value{0, 1};
  for (int i = n - 1; i >= 0; --i) {
    Rational sum;
    if (!AddRationals(value.num, value.den, terms[i], 1, sum)) return kNoObj;
    if (sum.num == 0) return kNoObj;
    if (!DivRationals(1, 1, sum.num, sum.den, value)) return kNoObj;
  }
  if (value.num > kPartLimit || value.num < -kPartLimit || value.den > kPartLimit) return kNoObj;
  return NewRationalNumber(value.num, value.den);
}

ObjHandle TimesBuiltin(ObjHandle c, int id) { return NewProduct(c, NameForBuiltin(id)); }

ObjHandle SqrtForm(double x) {
  ObjHandle c = ContinuedFractionForm(x * x);
  if (!c) return kNoObj;
  ObjHandle root;
  if (IsType(c, '/') && IsType(ChildAt(c, 0), 'i') && IsType(ChildAt(c, 1), 'i')) {
    int32_t p = IntPayload(ChildAt(c, 0)), q = IntPayload(ChildAt(c, 1)), pq;
    DisposeObj(c);
    if (!CheckedMul(p, q, pq)) return kNoObj;
    root = NewQuotient(NewSqrt(NewInt(pq)), NewInt(q));
  } else if (IsType(c, '/')) {
    ObjHandle top = DupObj(ChildAt(c, 0)), bottom = DupObj(ChildAt(c, 1));
    DisposeObj(c);
    root = NewQuotient(SqrtOfExpr(top), SqrtOfExpr(bottom));
  } else {
    root = SqrtOfExpr(c);
  }
  return x < 0 ? NewNegation(root) : root;
}

}  // namespace

ObjHandle NewRationalNumber(int32_t p, int32_t q) {
  return q == 1 ? NewInt(p) : NewQuotient(NewInt(p), NewInt(q));
}

ObjHandle SqrtOfExpr(ObjHandle e) {
  if (!IsType(e, '%')) return NewSqrt(e);
  ObjHandle z = TakeChild0(e);
  DisposeObj(e);
  return NewPower(z, NewQuotient(NewOne(), NewInt(4)));
}

ObjHandle ContinuedFractionForm(double x) {
  if (x == 0 || std::isnan(x)) return NewInt(0);
  if (std::isinf(x)) return NewReal(x);
  int32_t terms[kMaxTerms];
  double prev = 1, cur = x;
  for (int n = 0; n < kMaxTerms; ++n) {
    double a = std::floor(prev / cur + kTermAllowance);
    if (!(a >= -kTermLimit && a <= kTermLimit)) return kNoObj;
    double remainder = prev - a * cur;
    terms[n] = static_cast<int32_t>(a);
    prev = cur;
    cur = remainder;
    if (std::fabs(remainder) < kRemainderLimit) return RationalFromTerms(terms, n + 1);
  }
  // Periodic expansions (quadratic surds) are recognised by the UnCalculate command's forms.
  return kNoObj;
}

ObjHandle UnCalcNumber(double x, bool extended) {
  if (x == 0) return NewInt(0);
  if (ObjHandle c = ContinuedFractionForm(x)) return c;
  if (ObjHandle c = ContinuedFractionForm(x / kPi)) return TimesBuiltin(c, kBuiltinPi);
  if (ObjHandle c = ContinuedFractionForm(x / kE)) return TimesBuiltin(c, kBuiltinE);
  if (ObjHandle root = SqrtForm(x)) return root;
  (void)extended;
  return kNoObj;
}

ObjHandle UnCalcComplex(double re, double im) {
  if (std::isnan(im / re) || std::fabs(im / re) < kNegligibleRatio) return UnCalcNumber(re, false);
  ObjHandle imaginary = UnCalcNumber(im, false);
  if (!imaginary) return kNoObj;
  ObjHandle imaginaryTerm = NewProduct(imaginary, NameForBuiltin(kBuiltinImaginaryUnit));
  if (std::fabs(re / im) < kNegligibleRatio) return imaginaryTerm;
  ObjHandle real = UnCalcNumber(re, false);
  if (!real) {
    DisposeObj(imaginaryTerm);
    return kNoObj;
  }
  return NewSum(real, imaginaryTerm);
}

}  // namespace zv
