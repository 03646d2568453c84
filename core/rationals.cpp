/*
 * Computes fractions in 32-bit steps that stop at the first overflow, then reduces in 64 bits and
 * checks that the result fits. Subtraction is addition with c negated. A failed rational operation
 * leaves its out untouched.
 */
#include "core/rationals.h"

#include <limits>

namespace zv {
namespace {

bool Fits32(int64_t value) {
  return value >= std::numeric_limits<int32_t>::min() &&
         value <= std::numeric_limits<int32_t>::max();
}

int64_t Magnitude(int64_t value) { return value < 0 ? -value : value; }

int64_t Gcd64(int64_t a, int64_t b) {
  auto x = static_cast<uint64_t>(Magnitude(a)), y = static_cast<uint64_t>(Magnitude(b));
  if (y == 0) return 0;
  if (x == 0) return static_cast<int64_t>(y);
  return static_cast<int64_t>(GcdOfMagnitudes(x, y));
}

// num/den (64-bit) normalised into out; false when the result does not fit 32 bits.
bool Normalize64(int64_t num, int64_t den, Rational& out) {
  if (den < 0) {
    num = -num;
    den = -den;
  }
  if (den != 0) {
    // 6/-4 arrives here as -6/4 and becomes -3/2; 0/6 has g = 6 and becomes 0/1.
    if (int64_t g = Gcd64(num, den); g != 1) {
      num /= g;
      den /= g;
    }
  } else {
    num = (num > 0) - (num < 0);
  }
  // Tested after reducing, so -2147483648/-2 still fits as 1073741824/1.
  if (!Fits32(num) || !Fits32(den)) return false;
  out = {static_cast<int32_t>(num), static_cast<int32_t>(den)};
  return true;
}

}  // namespace

// The builtins store the wrapped result even on overflow, so out means something only when these
// return true.
bool CheckedAdd(int32_t a, int32_t b, int32_t& out) { return !__builtin_add_overflow(a, b, &out); }
bool CheckedMul(int32_t a, int32_t b, int32_t& out) { return !__builtin_mul_overflow(a, b, &out); }
bool CheckedNeg(int32_t a, int32_t& out) { return !__builtin_sub_overflow(0, a, &out); }

bool NormalizeRational(Rational& r) { return Normalize64(r.num, r.den, r); }

Rational IntToRational(int32_t n) { return {n, 1}; }

// The denominator comes first here, unlike in the operations below.
bool MakeRational(int32_t den, int32_t num, Rational& out) {
  int64_t n = den < 0 ? -int64_t{num} : num;
  int64_t d = Magnitude(den);
  if (!Fits32(n) || !Fits32(d)) return false;
  out = {static_cast<int32_t>(n), static_cast<int32_t>(d)};
  return true;
}

bool AddRationals(int32_t a, int32_t b, int32_t c, int32_t d, Rational& out) {
  if (b == 1 && d == 1) {
    int32_t sum;
    if (!CheckedAdd(a, c, sum)) return false;
    out = {sum, 1};
    return true;
  }
  // An intermediate product can overflow although the sum would fit: 1/65536 + 1/65536 fails at b
  // * d.
  int32_t ad, bc, num, den;
  if (!CheckedMul(a, d, ad) || !CheckedMul(b, c, bc) || !CheckedAdd(ad, bc, num) ||
      !CheckedMul(b, d, den))
    return false;
  return Normalize64(num, den, out);
}

bool SubRationals(int32_t a, int32_t b, int32_t c, int32_t d, Rational& out) {
  int32_t minusC;
  return CheckedNeg(c, minusC) && AddRationals(a, b, minusC, d, out);
}

bool MulRationals(int32_t a, int32_t b, int32_t c, int32_t d, Rational& out) {
  int32_t num, den;
  return CheckedMul(a, c, num) && CheckedMul(b, d, den) && Normalize64(num, den, out);
}

bool DivRationals(int32_t a, int32_t b, int32_t c, int32_t d, Rational& out) {
  int32_t num, den;
  // Dividing by zero is no failure: 3/4 by 0/1 gives 1/0 and true.
  return CheckedMul(a, d, num) && CheckedMul(b, c, den) && Normalize64(num, den, out);
}

}  // namespace zv
