#include "numeric/calculate.h"

#include <algorithm>
#include <array>

#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/change_report.h"
#include "core/child_ops.h"
#include "core/dup_dispose.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"
#include "numeric/builtin_values.h"
#include "numeric/calc.h"
#include "numeric/knowledge.h"
#include "numeric/pop_obj.h"
#include "numeric/value_stack.h"

namespace zv {
namespace {

constexpr int kStrTooLargeToCalculate = 1401;
// What the status line says when Calculate keeps a limit whole within a result it did change.
constexpr int kStrLimitKeptFunction = 1458;
constexpr int kStrLimitKeptVariable = 1459;
constexpr int kStrLimitKeptOther = 1460;

// The evaluation errors after which Calculate goes on with the children. A function defined with
// plain arguments has no value, as an undefined one; the status line then says why.
constexpr std::array<int, 9> kRecurseOn = {
    kErrBuiltinMisused,    kErrCannotEvaluateFunction, kErrFunctionArgumentsNotWildcards,
    kErrScalarExpected,    kErrVectorOf2Expected,      kErrVectorOf3Expected,
    kErrNotNumeric,        kErrComplexNotReal,         kErrNoValueForVariable};

// What a Calculate met on its way: whether some part got a value other than the number it
// already was, and the first limit it kept whole, with the error its evaluation raised and a
// copy of the expression that raised it.
struct CalculateNotes {
  bool changed = false;
  int limitFailure = 0;
  OwnedObj limitFault;
};

ObjHandle CalculateTree(ObjHandle expr, CalculateNotes& notes);

ObjHandle TakeAsItIs(ObjHandle expr) { return expr; }
ResultSimplifier gSimplifier = TakeAsItIs;

// A child taken out of its slot to be calculated; when a failure passes, it goes back as it was.
class ChildOutOfSlot {
 public:
  ChildOutOfSlot(ObjHandle parent, int i) : parent_(parent), i_(i), child_(TakeChild(parent, i)) {}
  ~ChildOutOfSlot() {
    if (child_) SetChild(parent_, i_, child_);
  }
  ChildOutOfSlot(const ChildOutOfSlot&) = delete;
  ChildOutOfSlot& operator=(const ChildOutOfSlot&) = delete;
  ObjHandle child() const { return child_; }
  void PutBack(ObjHandle result) {
    child_ = kNoObj;
    SetChild(parent_, i_, result);
  }

 private:
  ObjHandle parent_;
  int i_;
  ObjHandle child_;
};

void CalculateChild(ObjHandle parent, int i, CalculateNotes& notes) {
  ChildOutOfSlot slot(parent, i);
  slot.PutBack(CalculateTree(slot.child(), notes));
}

// A number, or the negation of one: its value writes it as it stands.
bool IsNumberAsWritten(ObjHandle expr) {
  ObjType type = TypeOf(expr);
  if (type == '-') return IsNumberAsWritten(ChildAt(expr, 0));
  return type == 'i' || type == 'r' || type == 'n';
}

// A limit's variable is bound by the limit alone, and its point and body mean nothing apart from
// it: calculated on their own they would take the variable's value outside the limit, if it has
// one. A limit that cannot be evaluated is kept whole; the first one's failure is noted.
ObjHandle KeepLimit(ObjHandle limit, int failure, CalculateNotes& notes) {
  const ObjHandle fault = AlertObj();
  SetAlertObj(kNoObj);
  if (notes.limitFailure == 0) {
    notes.limitFailure = failure;
    notes.limitFault.reset(fault ? DupObj(fault) : kNoObj);
  }
  return limit;
}

int LimitKeptStatus(int failure) {
  switch (failure) {
    case kErrCannotEvaluateFunction: return kStrLimitKeptFunction;
    case kErrNoValueForVariable: return kStrLimitKeptVariable;
    default: return kStrLimitKeptOther;
  }
}

// The children Calculate goes through when the whole cannot be evaluated: not the function of
// an application, nor the variable of an integral, summation, partial derivative or iterated
// product.
bool CalculatedChild(ObjType type, int i) {
  switch (type) {
    case ';':
    case 'j':
    case 's':
    case 'p': return i != 0;
    case 'x': return i != 1;
    default: return true;
  }
}

ObjHandle CalculateTree(ObjHandle expr, CalculateNotes& notes) {
  if (TypeOf(expr) == '=') {
    CalculateChild(expr, 0, notes);
    CalculateChild(expr, 1, notes);
    return expr;
  }
  int failure = 0;
  bool outOfRange = false;
  OwnedObj value;
  {
    ErrorFrame frame;
    try {
      BeginCalc(kCalcWithDefinitions);
      Calc(expr);
      value.reset(PopObj());
      outOfRange = ValueWentOutOfRange();
      EndCalc();
    } catch (const Failure& f) {
      failure = f.id;
    }
  }
  if (failure == 0) {
    // The value is undefined, as it must be; the person is told why.
    if (outOfRange) Changes().SayStatus(kStrTooLargeToCalculate);
    if (!IsNumberAsWritten(expr)) notes.changed = true;
    // Freed without polling: a failure from here would leave the caller holding a freed record.
    if (!ParentOf(expr)) DisposeObjQuietly(expr);
    return value.release();
  }
  if (std::find(kRecurseOn.begin(), kRecurseOn.end(), failure) == kRecurseOn.end()) Fail(failure);
  if (TypeOf(expr) == 'l') return KeepLimit(expr, failure, notes);
  SetAlertObj(kNoObj);
  for (int i = 0; i < ChildCount(expr); ++i)
    if (CalculatedChild(TypeOf(expr), i)) CalculateChild(expr, i, notes);
  return expr;
}

}  // namespace

ObjHandle CalculateObj(ObjHandle expr) {
  CalculateNotes notes;
  return CalculateTree(expr, notes);
}

// A limit kept whole is no answer: where no other part got a value, the step fails with the
// limit's own error, whose alert says why; else the result stands, and the status line says why
// the limit is still in it.
ObjHandle CalculateStep(ObjHandle expr) {
  CalculateNotes notes;
  ObjHandle result = CalculateTree(expr, notes);
  if (notes.limitFailure != 0) {
    if (!notes.changed) {
      if (notes.limitFault) FailWithObj(notes.limitFailure, notes.limitFault.get());
      Fail(notes.limitFailure);
    }
    Changes().SayStatus(LimitKeptStatus(notes.limitFailure));
  }
  return gSimplifier(result);
}

ResultSimplifier InstallCalculateSimplifier(ResultSimplifier simplifier) {
  ResultSimplifier old = gSimplifier;
  gSimplifier = simplifier ? simplifier : TakeAsItIs;
  return old;
}

}  // namespace zv
