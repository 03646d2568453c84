// Evaluating an expression in many-digit binary arithmetic (MPFR), for the limits whose values
// lose their digits in doubles: a difference of nearly equal numbers (cos(1/x) - 1 + 1/(2x^2)
// at x = 1e6), a sum whose small term rounding swallows (x^2 + 3x next to x^2), a sine of a huge
// argument. The expression is translated once into a tree of the operations this arithmetic
// knows (numbers, pi and e, one variable, sums, products, quotients, powers, roots, absolute
// values and the elementary functions); a value is trusted only when two evaluations, the second
// with twice the digits, agree and neither lost more digits to cancellation than it had.
#pragma once

#include <mpfr.h>

#include <memory>
#include <vector>

#include "core/objects.h"

namespace zv {

// A many-digit number that frees itself.
class BigFloat {
 public:
  explicit BigFloat(mpfr_prec_t precision) { mpfr_init2(value_, precision); }
  ~BigFloat() { mpfr_clear(value_); }
  BigFloat(const BigFloat&) = delete;
  BigFloat& operator=(const BigFloat&) = delete;
  mpfr_ptr get() { return value_; }
  mpfr_srcptr get() const { return value_; }

 private:
  mpfr_t value_;
};

// The widest exponents MPFR allows while it lives (e^(10^16) and e^(-10^16) are numbers), the
// previous ones again afterwards.
class WidestExponents {
 public:
  WidestExponents();
  ~WidestExponents();
  WidestExponents(const WidestExponents&) = delete;
  WidestExponents& operator=(const WidestExponents&) = delete;

 private:
  mpfr_exp_t emin_, emax_;
};

// What a precise evaluation found at a point.
enum class PreciseOutcome {
  kValue,      // a value whose digits hold
  kUndefined,  // no real value there (a logarithm of a negative number, a pole hit exactly)
  kUnsound,    // the digits did not hold up to the largest precision tried, or a part went
               // beyond the largest or below the smallest number
};

struct PreciseNode;

// An expression in one variable, translated for many-digit evaluation.
class PreciseExpr {
 public:
  // The translation of e with `variable` as its variable (kNoObj for a constant expression);
  // null when e holds a part this arithmetic does not know (a user function, a defined name, a
  // sum over an index). Names with values are read once, as doubles. May evaluate with Calc,
  // so a Calc must be under way.
  static std::unique_ptr<PreciseExpr> Translate(ObjHandle e, ObjHandle variable);
  ~PreciseExpr();
  PreciseExpr(const PreciseExpr&) = delete;
  PreciseExpr& operator=(const PreciseExpr&) = delete;

  // The value at x (exact at its own precision) into result, evaluated from `precision` bits up
  // to `maxPrecision` until two evaluations agree.
  PreciseOutcome ValueAt(mpfr_srcptr x, mpfr_prec_t precision, mpfr_prec_t maxPrecision,
                         mpfr_ptr result) const;

 private:
  PreciseExpr();
  std::vector<PreciseNode> nodes_;
  int root_ = 0;
  friend class PreciseTranslator;
};

}  // namespace zv
