/*
 * Splits a number by trial division, collecting the bases in a NumberFactors list that is then
 * written out as a product of powers. Integers and integral reals are divided directly; other
 * reals are first turned into a fraction whose two sides go through FactorInteger.
 */
#include "algebra/factor_numbers.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "algebra/quiet_ops.h"
#include "algebra/uncalculate.h"
#include "base/interrupt_poll.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"
#include "numeric/expr_checks.h"

namespace zv {
namespace {

constexpr int32_t kIntegerDivisorLimit = 32768;
constexpr double kLargestFactoredReal = 1e18;
constexpr int kDivisorsPerPoll = 16;

// Bases in the order found, each with its exponent; at most 35 entries.
class NumberFactors {
 public:
  // Only the last base is compared, so equal bases must arrive one after another: 2, 2, 3 gives
  // 2^2 and 3. The bound is not reached in practice, since the product of the first 16 primes
  // already exceeds 1e18.
  void Add(double base) {
    if (!factors_.empty() && factors_.back().base == base) {
      ++factors_.back().exponent;
    } else if (factors_.size() < static_cast<size_t>(kMaxNumberFactors)) {
      factors_.push_back({base, 1});
    }
  }
  // The product of the bases raised to their exponents; 1 when empty.
  ObjHandle Product() const {
    OwnedObj product(NewNary('*', static_cast<int>(factors_.size())));
    for (size_t i = 0; i < factors_.size(); ++i) {
      // Bases are written as reals even when an integer was factored; only exponents are integers.
      ObjHandle base = NewReal(factors_[i].base);
      ObjHandle f = factors_[i].exponent > 1 ? NewPower(base, NewInt(factors_[i].exponent)) : base;
      SetChildQuietly(product.get(), static_cast<int>(i), f);
    }
    return UnwrapQuietly(product.release());
  }

 private:
  struct Entry {
    double base;
    int32_t exponent;
  };
  std::vector<Entry> factors_;
};

}  // namespace

ObjHandle FactorInteger(ObjHandle n) {
  int64_t v = GetIntValue(n);
  DisposeObjQuietly(n);
  if (v == 0) return NewInt(0);
  NumberFactors list;
  if (v < 0) {
    list.Add(-1);
    v = -v;
  }
  for (int64_t p : {2, 3}) {
    while (v % p == 0) {
      list.Add(static_cast<double>(p));
      v /= p;
    }
  }
  // With 2 and 3 divided out, only d and d + 2 for d = 5, 11, 17 and so on can be prime. For -360
  // the list holds -1, 2^3 and 3^2, the loop does not run as 5 < 25, and the remaining 5 is added
  // below.
  for (int64_t d = 5; v > 1 && v >= d * d && d < kIntegerDivisorLimit; d += 6) {
    for (int64_t p : {d, d + 2}) {
      while (v % p == 0) {
        list.Add(static_cast<double>(p));
        v /= p;
      }
    }
  }
  if (v != 1) list.Add(static_cast<double>(v));
  return list.Product();
}

ObjHandle FactorReal(ObjHandle x) {
  OwnedObj number(x);
  double v = GetRealValue(x);
  if (v == 0) return NewInt(0);
  // Written as a negated <= so that NaN, which fails every comparison, is returned unchanged too.
  if (!(std::fabs(v) <= kLargestFactoredReal)) return number.release();
  // For example 0.75 becomes 3/4 and then 3 over 2^2.
  if (std::floor(v) != v) {
    OwnedObj form(ContinuedFractionForm(v));
    ObjHandle f = form.get();
    if (!f) return number.release();
    if (IsSignedInt(f)) return FactorInteger(form.release());
    if (IsType(f, '/') && IsSignedInt(ChildAt(f, 0)) && IsSignedInt(ChildAt(f, 1))) {
      OwnedObj top(FactorInteger(TakeChild0(f)));
      ObjHandle bottom = FactorInteger(TakeChild1(f));
      return NewQuotient(top.release(), bottom);
    }
    return number.release();
  }
  PollInterrupt();
  NumberFactors list;
  if (v < 0) {
    list.Add(-1);
    v = -v;
  }
  // Doubles from 2^53 up are all even, so once the twos are out v is odd and below 2^53, where the
  // divisibility test below is exact.
  while (v > 1 && std::floor(v / 2) * 2 == v) {
    list.Add(2);
    v = std::floor(v / 2);
  }
  // The square root of v can be near 9.5e7, which means tens of millions of odd divisors, so the
  // interrupt is polled every 16.
  int sinceLastPoll = 0;
  for (double d = 3; v > 1 && d * d <= v; d += 2) {
    while (std::floor(v / d) * d == v) {
      list.Add(d);
      v = std::floor(v / d);
    }
    if (++sinceLastPoll == kDivisorsPerPoll) {
      sinceLastPoll = 0;
      PollInterrupt();
    }
  }
  if (v != 1.0) list.Add(v);
  return list.Product();
}

}  // namespace zv
