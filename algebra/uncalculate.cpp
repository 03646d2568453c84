#include "algebra/uncalculate.h"

#include <cmath>
#include <numbers>

#include "algebra/periodic_surds.h"
#include "algebra/quiet_ops.h"
#include "algebra/rational_number.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/number_text.h"
#include "core/numbers.h"
#include "core/quiet_dispose.h"
#include "core/rationals.h"
#include "numeric/expr_checks.h"
#include "core/owned_obj.h"

namespace zv {
namespace {

constexpr int kMaxTerms = 24;
constexpr double kTermAllowance = 1e-13;
constexpr double kRemainderLimit = 2e-12;
constexpr double kTermLimit = 1000000;
constexpr int32_t kPartLimit = 65535;
constexpr double kNegligibleRatio = 1e-8;
constexpr double kAgreement = 1e-12;
constexpr double kE = 2.718281828459045;

bool Agrees(double value, double x) { return std::fabs(value - x) <= kAgreement * std::fabs(x); }

ObjHandle RationalFromTerms(const int32_t* terms, int n, double& value) {
  Rational r{0, 1};
  for (int i = n - 1; i >= 0; --i) {
    Rational sum;
    if (!AddRationals(r.num, r.den, terms[i], 1, sum)) return kNoObj;
    if (sum.num == 0) return kNoObj;
    if (!DivRationals(1, 1, sum.num, sum.den, r)) return kNoObj;
  }
  if (r.num > kPartLimit || r.num < -kPartLimit || r.den > kPartLimit) return kNoObj;
  value = static_cast<double>(r.num) / r.den;
  return NewRationalNumber(r.num, r.den);
}

// The expansion of x as a fraction or a periodic surd, with the form's value.
ObjHandle ExpansionForm(double x, double& value) {
  if (x == 0 || std::isnan(x)) {
    value = 0;
    return NewInt(0);
  }
  if (std::isinf(x)) {
    value = x;
    return NewReal(x);
  }
  int32_t terms[kMaxTerms];
  double prev = 1, cur = x;
  int n = 0;
  while (n < kMaxTerms) {
    double a = std::floor(prev / cur + kTermAllowance);
    // A term out of range means the remainder is rounding noise: the expansion has ended, and
    // the rational of the terms so far is tried (its value is checked by the caller).
    if (!(a >= -kTermLimit && a <= kTermLimit)) {
      return n > 0 ? RationalFromTerms(terms, n, value) : kNoObj;
    }
    double remainder = prev - a * cur;
    terms[n++] = static_cast<int32_t>(a);
    prev = cur;
    cur = remainder;
    if (std::fabs(remainder) < kRemainderLimit) {
      if (ObjHandle c = RationalFromTerms(terms, n, value)) return c;
      break;
    }
  }
  return SurdFromTerms(terms, n, x, value);
}

// A form of x only when its value agrees with x. The callers' squares, cubes and quotients
// overflow or underflow for large and tiny values: x outside the normal range has no form, so a
// finite value is never replaced by an infinite or zero one.
ObjHandle CheckedForm(double x, double& value) {
  if (x != 0 && !std::isnormal(x)) return kNoObj;
  ObjHandle c = ExpansionForm(x, value);
  if (c && !Agrees(value, x)) {
    DisposeObjQuietly(c);
    return kNoObj;
  }
  return c;
}

// c times the theory's name of a built-in constant, squared when asked.
ObjHandle TimesBuiltin(ObjHandle c, int id, bool squared = false) {
  OwnedObj coefficient(c);
  ObjHandle name = NameForBuiltin(id);
  return NewProduct(coefficient.release(), squared ? NewSquare(name) : name);
}

bool IsIntegerQuotient(ObjHandle c) {
  return IsType(c, '/') && IsType(ChildAt(c, 0), 'i') && IsType(ChildAt(c, 1), 'i');
}

// A root (square or cube) of c, of numerator and denominator apart when c is a quotient.
ObjHandle RootOfForm(ObjHandle c, bool cube) {
  OwnedObj form(c);
  if (!cube && IsIntegerQuotient(c)) {
    int32_t p = IntPayload(ChildAt(c, 0)), q = IntPayload(ChildAt(c, 1)), pq;
    if (CheckedMul(p, q, pq)) return NewQuotient(NewSqrt(NewInt(pq)), NewInt(q));
  }
  if (IsType(c, '/')) {
    ObjHandle top = TakeChild0(c), bottom = TakeChild1(c);
    OwnedObj t(top), b(bottom);
    ObjHandle rt = cube ? NewCubeRoot(t.release()) : SqrtOfExpr(t.release());
    OwnedObj rootTop(rt);
    ObjHandle rb = cube ? NewCubeRoot(b.release()) : SqrtOfExpr(b.release());
    return NewQuotient(rootTop.release(), rb);
  }
  return cube ? NewCubeRoot(form.release()) : SqrtOfExpr(form.release());
}

ObjHandle Signed(ObjHandle e, double x) { return x < 0 ? NewNegation(e) : e; }

// The exact form of a real or number text (not consumed), or null to keep it.
ObjHandle FormOfNumber(ObjHandle number, double smallNumber) {
  double x = IsType(number, 'n') ? NumberTextValue(number) : RealPayload(number);
  if (std::fabs(x) < smallNumber) return NewInt(0);
  return UnCalcNumber(x, true);
}

// Replaces the reals and number texts among the descendants of e, in place.
void ReplaceNumbersIn(ObjHandle e, double smallNumber) {
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i) {
    ObjHandle child = ChildAt(e, i);
    if (IsType(child, 'r') || IsType(child, 'n')) {
      if (ObjHandle form = FormOfNumber(child, smallNumber)) SetChildQuietly(e, i, form);
    } else if (child) {
      ReplaceNumbersIn(child, smallNumber);
    }
    PollInterrupt();
  }
}

}  // namespace

ObjHandle SqrtOfExpr(ObjHandle e) {
  if (!IsType(e, '%')) return NewSqrt(e);
  ObjHandle z = TakeChild0(e);
  DisposeObjQuietly(e);
  return NewPower(z, NewQuotient(NewOne(), NewInt(4)));
}

ObjHandle ContinuedFractionForm(double x) {
  double value;
  return CheckedForm(x, value);
}

ObjHandle UnCalcNumber(double x, bool extended) {
  if (x == 0) return NewInt(0);
  if (!std::isfinite(x)) return kNoObj;
  double c;
  if (ObjHandle f = CheckedForm(x, c)) return f;
  if (ObjHandle f = CheckedForm(x / std::numbers::pi, c)) return TimesBuiltin(f, kBuiltinPi);
  if (ObjHandle f = CheckedForm(x / kE, c)) return TimesBuiltin(f, kBuiltinE);
  if (x * x == 0) return kNoObj;  // so tiny that its square and cube are no longer numbers
  if (ObjHandle f = CheckedForm(x * x, c)) return Signed(RootOfForm(f, false), x);
  if (!extended) return kNoObj;
  if (ObjHandle f = CheckedForm(x / (std::numbers::pi * std::numbers::pi), c)) {
    return TimesBuiltin(f, kBuiltinPi, true);
  }
  if (x > 0) {
    OwnedObj f(CheckedForm(std::log(x), c));
    if (f.get() && Agrees(std::exp(c), x)) {
      ObjHandle e = NameForBuiltin(kBuiltinE);
      return NewPower(e, f.release());
    }
  }
  double cube = std::fabs(x) * x * x;
  if (ObjHandle f = CheckedForm(cube, c)) return Signed(RootOfForm(f, true), x);
  return kNoObj;
}

ObjHandle UnCalcComplex(double re, double im) {
  if (std::isnan(im / re) || std::fabs(im / re) < kNegligibleRatio) return UnCalcNumber(re, false);
  OwnedObj imaginary(UnCalcNumber(im, false));
  if (!imaginary.get()) return kNoObj;
  OwnedObj imaginaryTerm(NewProduct(imaginary.release(), NameForBuiltin(kBuiltinImaginaryUnit)));
  if (std::fabs(re / im) < kNegligibleRatio) return imaginaryTerm.release();
  ObjHandle real = UnCalcNumber(re, false);
  if (!real) return kNoObj;
  return NewSum(real, imaginaryTerm.release());
}

ObjHandle UnCalcTree(ObjHandle e, double smallNumber) {
  OwnedObj owner(e);
  if (IsType(e, 'r') || IsType(e, 'n')) {
    if (ObjHandle form = FormOfNumber(e, smallNumber)) owner.reset(form);
    return owner.release();
  }
  ReplaceNumbersIn(e, smallNumber);
  return owner.release();
}

ObjHandle UnCalculateStep(ObjHandle e) { return UnCalcTree(e, kUnCalcSmallNumber); }

}  // namespace zv
