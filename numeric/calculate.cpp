#include "numeric/calculate.h"

#include <algorithm>
#include <array>

#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/change_report.h"
#include "core/child_ops.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"
#include "numeric/builtin_values.h"
#include "numeric/calc.h"
#include "numeric/knowledge.h"
#include "core/owned_obj.h"
#include "numeric/pop_obj.h"
#include "numeric/value_stack.h"

namespace zv {
namespace {

constexpr int kStrTooLargeToCalculate = 1401;

// The evaluation errors after which Calculate goes on with the children.
constexpr std::array<int, 8> kRecurseOn = {kErrBuiltinMisused, kErrCannotEvaluateFunction,
                                           kErrScalarExpected,  kErrVectorOf2Expected,
                                           kErrVectorOf3Expected, kErrNotNumeric,
                                           kErrComplexNotReal,  kErrNoValueForVariable};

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

void CalculateChild(ObjHandle parent, int i) {
  ChildOutOfSlot slot(parent, i);
  slot.PutBack(CalculateObj(slot.child()));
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

}  // namespace

ObjHandle CalculateObj(ObjHandle expr) {
  if (TypeOf(expr) == '=') {
    CalculateChild(expr, 0);
    CalculateChild(expr, 1);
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
    // Freed without polling: a failure from here would leave the caller holding a freed record.
    if (!ParentOf(expr)) DisposeObjQuietly(expr);
    return value.release();
  }
  if (std::find(kRecurseOn.begin(), kRecurseOn.end(), failure) == kRecurseOn.end()) Fail(failure);
  SetAlertObj(kNoObj);
  for (int i = 0; i < ChildCount(expr); ++i)
    if (CalculatedChild(TypeOf(expr), i)) CalculateChild(expr, i);
  return expr;
}

ObjHandle CalculateStep(ObjHandle expr) { return gSimplifier(CalculateObj(expr)); }

ResultSimplifier InstallCalculateSimplifier(ResultSimplifier simplifier) {
  ResultSimplifier old = gSimplifier;
  gSimplifier = simplifier ? simplifier : TakeAsItIs;
  return old;
}

}  // namespace zv
