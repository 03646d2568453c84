#include "numeric/calc_products.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "base/errors.h"
#include "base/float_values.h"
#include "base/interrupt_poll.h"
#include "core/alert_obj.h"
#include "core/builtin_names.h"
#include "core/constructors.h"
#include "core/number_text.h"
#include "numeric/calc.h"
#include "numeric/calc_handlers.h"
#include "numeric/central_difference.h"
#include "numeric/differential_step.h"
#include "numeric/knowledge.h"
#include "numeric/name_bindings.h"
#include "numeric/range_iter.h"
#include "numeric/series_sum.h"
#include "numeric/stack_arithmetic.h"
#include "numeric/value_stack.h"

namespace zv {
namespace {

// The differential d followed by exactly one more factor, a variable: d·x is x's step.
bool IsDifferentialOfVariable(ObjHandle product, int i) {
  return i == ChildCount(product) - 2 &&
         GetBuiltinId(ChildAt(product, i)) == kBuiltinDifferential &&
         IsVariable(ChildAt(product, i + 1));
}

// A factor (not the last) that acts on the factors after it.
bool IsOperatorFactor(ObjHandle product, int i) {
  ObjType type = TypeOf(ChildAt(product, i));
  return type == 's' || type == 'p' || IsDifferentialOfVariable(product, i);
}

// The index of a summation or iterated product over integer ends must be declared 'Variable'.
void CheckIndexVariable(ObjHandle index, ObjHandle node) {
  if (!IsVariable(index) || DeclaredClass(index) != kClassVariable)
    FailWithObj(kErrIndexNotVariable, node);
}

// The iterator over index = lower .. upper (integers). With infiniteFrom given, an upper end of
// +infinity sets no iterator: the lower end goes there and the answer is false.
bool InitIndexRange(RangeIter& iter, ObjHandle node, ObjHandle index, ObjHandle lower,
                    ObjHandle upper, int32_t* infiniteFrom = nullptr) {
  CheckIndexVariable(index, node);
  Calc(lower);
  int32_t lo = PopInt();
  Calc(upper);
  if (infiniteFrom && IsStackTopScalar() && StackTopType() == kRealElement) {
    DupStackTop();
    if (PopReal() == PlusInfinity) {
      PopBytes();
      *infiniteFrom = lo;
      return false;
    }
  }
  int32_t hi = PopInt();
  iter.InitIntegerClamped(index, lo, hi);
  return true;
}

// Σ from lo to infinity of the factors after the summation s at position i: the series' value
// from its first terms, or 1493 when they give none.
void CalcSumToInfinity(ObjHandle product, int i, ObjHandle s, int32_t lo) {
  if (lo > INT32_MAX - kSeriesTermsRead) FailWithObj(kErrSeriesHasNoSum, s);
  RangeIter iter;
  iter.InitIntegerClamped(ChildAt(s, 0), lo, lo + (kSeriesTermsRead - 1));
  std::vector<double> terms;
  if (!iter.IsEmpty()) {
    do {
      CalcFactorsFrom(product, i + 1);
      if (!IsStackTopScalar() || StackTopType() == kComplexElement)
        FailWithObj(kErrSeriesHasNoSum, s);
      terms.push_back(PopReal());
      PollInterrupt();
    } while (iter.Next());
  }
  const std::optional<double> sum = SeriesSum(terms);
  if (!sum) FailWithObj(kErrSeriesHasNoSum, s);
  PushReal(*sum);
}

// Σ over the index of the factors after the summation s at position i.
void CalcSummationFactor(ObjHandle product, int i, ObjHandle s) {
  CalcNesting level;
  if (ChildCount(s) == 2) {
    ObjHandle index = ChildAt(s, 0);
    Calc(ChildAt(s, 1));
    SetNameFromStack(index);
    NameBindingScope binding(index);
    return CalcFactorsFrom(product, i + 1);
  }
  RangeIter iter;
  int32_t infiniteFrom = 0;
  if (ChildCount(s) == 3) {
    if (!InitIndexRange(iter, s, ChildAt(s, 0), ChildAt(s, 1), ChildAt(s, 2), &infiniteFrom))
      return CalcSumToInfinity(product, i, s, infiniteFrom);
  } else {
    iter.InitFromSpec(ChildAt(s, 0), 1.0, kStepByIncrement);
  }
  if (iter.IsEmpty()) return PushInt(0);
  CalcFactorsFrom(product, i + 1);
  while (iter.Next()) {
    CalcFactorsFrom(product, i + 1);
    AddValues();
    PollInterrupt();
  }
}

// The value of the operator factor at position i applied to the factors after it.
void CalcOperatorFactor(ObjHandle product, int i) {
  ObjHandle factor = ChildAt(product, i);
  switch (TypeOf(factor)) {
    case 's': return CalcSummationFactor(product, i, factor);
    case 'p': return CalcCentralDifference(product, i, factor, CalcFactorsFrom);
    default: return PushDifferentialStep(ChildAt(product, i + 1));
  }
}

void CalcProduct(ObjHandle product) { CalcFactorsFrom(product, 0); }

void CalcIteratedProduct(ObjHandle x) {
  int count = ChildCount(x);
  // A product with no index or range specification has nothing to iterate over.
  if (count < 2) FailWithObj(kErrRangeSpecForm, x);
  if (count == 3) return CalcWithNameBound(ChildAt(x, 1), ChildAt(x, 2), ChildAt(x, 0));
  RangeIter iter;
  if (count == 4) InitIndexRange(iter, x, ChildAt(x, 1), ChildAt(x, 2), ChildAt(x, 3));
  else iter.InitFromSpec(ChildAt(x, 1), 1.0, kStepByIncrement);
  if (iter.IsEmpty()) return PushInt(1);
  // Terms are pushed from the last to the first, so that with matrices (top x second) the
  // result is term(first) · ... · term(last).
  ObjHandle body = ChildAt(x, 0);
  iter.Last();
  Calc(body);
  while (iter.Prev()) {
    Calc(body);
    MulValues();
    PollInterrupt();
  }
}

// The two sides of evaluate-at equations name the same variable.
bool SameVariable(ObjHandle a, ObjHandle b) {
  if (TypeOf(a) != TypeOf(b) || ChildCount(a) != ChildCount(b)) return false;
  switch (TypeOf(a)) {
    case 'v': return Slot(a, 0).handle == Slot(b, 0).handle;
    case 'i': return IntPayload(a) == IntPayload(b);
    case 'r': return RealPayload(a) == RealPayload(b);
    case 'n': return NumberTextValue(a) == NumberTextValue(b);
    case '\'': return std::strcmp(TextPayload(a), TextPayload(b)) == 0;
    default:
      for (int k = 0; k < ChildCount(a); ++k)
        if (!SameVariable(ChildAt(a, k), ChildAt(b, k))) return false;
      return TypeOf(a) == '_' || TypeOf(a) == 'm' || TypeOf(a) == '(';
  }
}

void CalcEvaluateAt(ObjHandle node) {
  int count = ChildCount(node);
  for (int k = 1; k < count; ++k) {
    ObjHandle equation = ChildAt(node, k);
    if (TypeOf(equation) != '=' || !IsVariable(ChildAt(equation, 0)))
      FailWithObj(kErrBadEvaluateAt, node);
  }
  ObjHandle body = ChildAt(node, 0);
  ObjHandle lower = ChildAt(node, 1);
  if (count == 2) return CalcWithNameBound(ChildAt(lower, 0), ChildAt(lower, 1), body);
  ObjHandle upper = ChildAt(node, 2);
  if (count != 3 || !SameVariable(ChildAt(lower, 0), ChildAt(upper, 0)))
    FailWithObj(kErrBadEvaluateAt, node);
  CalcWithNameBound(ChildAt(upper, 0), ChildAt(upper, 1), body);
  CalcWithNameBound(ChildAt(lower, 0), ChildAt(lower, 1), body);
  NegateValue();
  AddValues();
}

void CalcConditional(ObjHandle node) {
  ObjHandle matrix = ChildAt(node, 0);
  int rows = 0, cols = 0;
  if (TypeOf(matrix) == 'm') GetDimensions(matrix, rows, cols);
  if (cols != 2) FailWithObj(kErrBadConditional, node);
  for (int r = 0; r < rows; ++r) {
    Calc(ChildAt(matrix, 2 * r + 1));
    bool chosen;
    if (StackTopType() == kIntElement && IsStackTopScalar()) {
      chosen = PopInt() != 0;
    } else {
      double condition = PopReal();
      if (std::isnan(condition)) return PushReal(NotANumber);
      chosen = condition != 0;
    }
    if (chosen) return Calc(ChildAt(matrix, 2 * r));
  }
  PushReal(NotANumber);
}

// Both sides as reals; false, with the undefined value pushed, when either is undefined.
bool CalcRelationOperands(ObjHandle relation, double& a, double& b) {
  Calc(ChildAt(relation, 0));
  a = PopReal();
  Calc(ChildAt(relation, 1));
  b = PopReal();
  if (std::isnan(a) || std::isnan(b)) {
    PushReal(NotANumber);
    return false;
  }
  return true;
}

template <bool (*holds)(double, double)>
void CalcOrdering(ObjHandle relation) {
  double a, b;
  if (CalcRelationOperands(relation, a, b)) PushInt(holds(a, b) ? 1 : 0);
}
bool Less(double a, double b) { return a < b; }
bool Greater(double a, double b) { return a > b; }
bool LessOrEqual(double a, double b) { return a <= b; }
bool GreaterOrEqual(double a, double b) { return a >= b; }

void CalcEquals(ObjHandle relation) {
  Calc(ChildAt(relation, 0));
  Calc(ChildAt(relation, 1));
  if (!IsStackTopScalar()) {
    // Matrices are equal when their entries are identical byte for byte.
    size_t size = StackTopSize();
    const uint8_t* right = StackEntryAt(0);
    const uint8_t* left = StackEntryAt(1);
    bool equal = StackEntrySize(left) == size && std::memcmp(left, right, size) == 0;
    DropStackValues(0, 2);
    return PushInt(equal ? 1 : 0);
  }
  if (StackTopType() == kComplexElement || StackEntryAt(1)[0] == kComplexElement) {
    Complex b = PopComplex();
    Complex a = PopComplex();
    if (std::isnan(a.re) || std::isnan(a.im) || std::isnan(b.re) || std::isnan(b.im))
      return PushReal(NotANumber);
    return PushInt(NearlyEqual(a.re, b.re) && NearlyEqual(a.im, b.im) ? 1 : 0);
  }
  double b = PopReal();
  double a = PopReal();
  if (std::isnan(a) || std::isnan(b)) return PushReal(NotANumber);
  PushInt(NearlyEqual(a, b) ? 1 : 0);
}

// 1 - (a = b), so that an undefined comparison stays undefined.
void CalcNotEqual(ObjHandle relation) {
  PushInt(1);
  CalcEquals(relation);
  NegateValue();
  AddValues();
}

}  // namespace

void CalcFactorsFrom(ObjHandle product, int first) {
  int n = ChildCount(product);
  // The first operator factor acts on every factor after it; the plain factors before it
  // multiply its value from the left, nearest first.
  int k = first;
  while (k < n - 1 && !IsOperatorFactor(product, k)) ++k;
  if (k < n - 1) CalcOperatorFactor(product, k);
  else Calc(ChildAt(product, k));
  for (int i = k - 1; i >= first; --i) {
    Calc(ChildAt(product, i));
    PollInterrupt();
    MulValues();
  }
}

void CalcWithNameBound(ObjHandle name, ObjHandle value, ObjHandle body) {
  Calc(value);
  SetNameFromStack(name);
  NameBindingScope binding(name);
  Calc(body);
}

bool NearlyEqual(double a, double b) {
  if (a == b) return true;  // also equal infinities
  if (a == 0) return false;
  return std::fabs(a - b) / (std::fabs(a) + std::fabs(b)) < 1e-15;
}

void RegisterProductCalcHandlers(CalcTable& table) {
  table.Register('*', CalcProduct);
  table.Register('x', CalcIteratedProduct);
  table.Register(')', CalcEvaluateAt);
  table.Register('{', CalcConditional);
  table.Register('<', CalcOrdering<Less>);
  table.Register('>', CalcOrdering<Greater>);
  table.Register('[', CalcOrdering<LessOrEqual>);
  table.Register(']', CalcOrdering<GreaterOrEqual>);
  table.Register('=', CalcEquals);
  table.Register('\\', CalcNotEqual);
}

}  // namespace zv
