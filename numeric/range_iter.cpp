/*
 * Reduces a range to a last index plus either a start and a step or a list, and binds the variable
 * to one value at a time. The Init methods release the earlier range through Clear, set the fields
 * and finish with Reset, which binds the first value. Reset, Last, Next and Prev move only the
 * index and leave the binding to Update, which uses Put for stepped ranges and evaluates the
 * element for lists. An empty range has a negative last index, so Done holds from the start and
 * nothing is bound.
 */
#include "numeric/range_iter.h"

#include <cmath>

#include "base/errors.h"
#include "base/float_values.h"
#include "core/alert_obj.h"
#include "core/dup_dispose.h"
#include "core/numbers.h"
#include "core/quiet_dispose.h"
#include "numeric/calc.h"
#include "numeric/knowledge.h"
#include "numeric/name_bindings.h"
#include "numeric/value_stack.h"

namespace zv {
namespace {

constexpr double kLastIndexLimit = 2147483646.0;  // so that Next never overflows

// A last index from a count of steps: negative counts give an empty range; an undefined count
// 663, one beyond the 32-bit range 726.
int32_t LastIndexOf(double steps) {
  // NaN fails both comparisons below and would reach the integer conversion, which is undefined
  // for it, so it is tested first.
  if (std::isnan(steps)) Fail(kErrUnusableValue);
  if (steps < 0) return -1;
  if (steps > kLastIndexLimit) Fail(kErrTooLargeOrStrange);
  return static_cast<int32_t>(steps);
}

// The value of a declared bound, or false when there is none or it cannot be evaluated.
bool BoundValue(ObjHandle bound, double& value) {
  if (!bound) return false;
  size_t saved = SaveStackPointer();
  ErrorFrame frame;
  try {
    value = CalcRealWithin(bound);
    return !std::isnan(value);
  } catch (const Failure&) {
    // The failed evaluation may have left values on the stack; going back to the saved pointer
    // drops them.
    RestoreStackPointer(saved);
    return false;
  }
}

// The parent of obj for an alert about it (obj itself at the top).
ObjHandle ParentForAlert(ObjHandle obj) { return ParentOf(obj) ? ParentOf(obj) : obj; }

}  // namespace

RangeIter::~RangeIter() { Clear(); }

void RangeIter::Clear() {
  if (name_) ClearNameValue(name_);
  // A list that still has a parent belongs to that larger expression and is left alone; only a
  // detached one is disposed of.
  if (list_ && !ParentOf(list_)) DisposeObjQuietly(list_);
  list_ = name_ = kNoObj;
  index_ = lastIndex_ = 0;
  start_ = end_ = step_ = 0;
}

void RangeIter::InitSteps(double start, double end, int32_t count) {
  Clear();
  start_ = start;
  end_ = end;
  lastIndex_ = count;
  step_ = count > 0 ? (end - start) / count : 0;
  Reset();
}

void RangeIter::InitList(ObjHandle variable, ObjHandle list) {
  Clear();
  if (!IsVariable(variable)) {
    // The list is already this iterator's to release, but list_ does not hold it yet, so Clear
    // could not dispose of it later.
    DisposeObj(list);
    FailWithObj(kErrRangeSpecForm, ParentForAlert(variable));
  }
  name_ = variable;
  list_ = list;
  lastIndex_ = ChildCount(list) - 1;
  Reset();
}

void RangeIter::InitBounds(ObjHandle variable, double start, double end, double parameter,
                           int mode) {
  Clear();
  if (!IsVariable(variable)) FailWithObj(kErrRangeSpecForm, ParentForAlert(variable));
  if (IsNotFinite(start) || IsNotFinite(end))
    FailWithObj(kErrUnusableValue, ParentForAlert(variable));
  bool integerEnds = mode >= kIntegerEnds;
  // The flags are peeled off largest first: 33 is integer ends, then 13 is skipped bounds, which
  // leaves 3, decade steps.
  if (integerEnds) mode -= kIntegerEnds;
  start_ = start;
  end_ = end;
  name_ = variable;
  if (mode >= kSkipDeclaredBounds) mode -= kSkipDeclaredBounds;
  else NarrowToDeclaredBounds(mode == kStepByDecadeIncrement);
  // Rounding comes after the narrowing so that the integers stay within the declared bounds: 0.5
  // to 3.5 becomes 1 to 3.
  if (integerEnds) {
    start_ = std::ceil(start_);
    end_ = std::floor(end_);
  }
  SetStep(parameter, mode);
  Reset();
}

void RangeIter::InitFromSpec(ObjHandle spec, double parameter, int mode) {
  if (TypeOf(spec) != '=' || !IsVariable(ChildAt(spec, 0)) ||
      TypeOf(ChildAt(spec, 1)) != ':')
    FailWithObj(kErrRangeSpecForm, spec);
  ObjHandle range = ChildAt(spec, 1);
  double end = CalcRealWithin(ChildAt(range, 1));
  double start = CalcRealWithin(ChildAt(range, 0));
  InitBounds(ChildAt(spec, 0), start, end, parameter, mode);
}

void RangeIter::InitIntegerClamped(ObjHandle variable, int32_t lo, int32_t hi) {
  Clear();
  if (!IsVariable(variable)) FailWithObj(kErrRangeSpecForm, ParentForAlert(variable));
  double a = lo, b = hi;
  ObjHandle lower, upper;
  int inclusive;
  GetNameBounds(variable, lower, upper, inclusive);
  double bound;
  if (BoundValue(lower, bound)) {
    // Bit 2 marks the lower bound as inclusive, bit 1 the upper. An exclusive bound moves to the
    // neighbouring double, so a lower bound just above 3 rounds up to 4, while an inclusive 3
    // stays 3.
    if (!(inclusive & 2)) NextDoubleUp(bound);
    if (a < bound) a = std::ceil(bound);
    if (b < bound) b = std::ceil(bound);
  }
  if (BoundValue(upper, bound)) {
    if (!(inclusive & 1)) NextDoubleDown(bound);
    if (a > bound) a = std::floor(bound);
    if (b > bound) b = std::floor(bound);
  }
  name_ = variable;
  start_ = a;
  end_ = b;
  step_ = 1.0;
  lastIndex_ = LastIndexOf(b - a);
  Reset();
}

void RangeIter::NarrowToDeclaredBounds(bool decades) {
  ObjHandle lower, upper;
  int inclusive;
  GetNameBounds(name_, lower, upper, inclusive);
  double bound;
  if (BoundValue(lower, bound)) {
    if (decades) bound = std::log10(bound);
    if (!(inclusive & 2)) NextDoubleUp(bound);
    start_ = std::fmax(start_, bound);
    end_ = std::fmax(end_, bound);
  }
  if (BoundValue(upper, bound)) {
    if (decades) bound = std::log10(bound);
    if (!(inclusive & 1)) NextDoubleDown(bound);
    start_ = std::fmin(start_, bound);
    end_ = std::fmin(end_, bound);
  }
}

void RangeIter::SetStep(double parameter, int mode) {
  switch (mode) {
    case kStepNone: lastIndex_ = -1; return;
    case kStepByCount:
      step_ = (end_ - start_) / parameter;
      lastIndex_ = LastIndexOf(std::floor(parameter + 1e-10));
      return;
    case kStepByIncrement:
    case kStepByDecadeIncrement: {
      if (parameter == 0) Fail(kErrZeroIncrement);
      step_ = parameter;
      // The tolerance makes up for rounding in the quotient: 0.3 / 0.1 computes to just under 3
      // and would lose the last value. It takes the sign of the span, so that it lengthens
      // descending ranges too. An increment pointing away from the end gives a negative count and
      // an empty range.
      double tolerance = (std::fabs(end_) + std::fabs(start_)) * 1e-13 * 0.1;
      if (end_ < start_) tolerance = -tolerance;
      lastIndex_ = LastIndexOf(std::floor((end_ - start_ + tolerance) / parameter));
      return;
    }
    default: return;
  }
}

void RangeIter::Reset() {
  index_ = 0;
  Update();
}

void RangeIter::Last() {
  index_ = lastIndex_;
  Update();
}

bool RangeIter::Next() {
  // The index stops one past the last value, from where Prev steps back onto that value.
  if (index_ <= lastIndex_) ++index_;
  Update();
  return !Done();
}

bool RangeIter::Prev() {
  if (index_ >= 0) --index_;
  Update();
  return !Done();
}

void RangeIter::Update() {
  // Stepping off either end leaves the variable bound to its latest value until Clear.
  if (Done()) return;
  // Each value is computed from the start, so rounding does not build up from step to step.
  if (!list_) return Put(start_ + index_ * step_);
  size_t saved = SaveStackPointer();
  ErrorFrame frame;
  try {
    Calc(ChildAt(list_, index_));
    SetNameFromStack(name_);
  } catch (const Failure&) {
    RestoreStackPointer(saved);
    ClearNameValue(name_);
  }
}

void RangeIter::Put(double x) {
  if (list_) AssertionFailure("Range put for generalized range.");
  current_ = x;
  if (name_) SetNameReal(name_, x);
}

ObjHandle RangeIter::CurrentValue() const {
  if (list_ && index_ >= 0 && index_ < ChildCount(list_)) return DupObj(ChildAt(list_, index_));
  return NewReal(current_);
}

}  // namespace zv
