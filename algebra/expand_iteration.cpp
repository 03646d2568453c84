// Finite summations and iterated products written out term by term.
#include "algebra/equiv.h"
#include "algebra/expand.h"
#include "algebra/free_of.h"
#include "base/errors.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"
#include "numeric/calc.h"
#include "numeric/knowledge.h"
#include "numeric/range_iter.h"
#include "numeric/value_stack.h"

namespace zv {
namespace {

constexpr int kIntegerStepMode = kStepByIncrement + kIntegerEnds;

bool SkipsIteration(int id) {
  return id == kErrCannotEvaluateFunction || id == kErrFunctionArgumentsNotWildcards ||
         id == kErrScalarExpected || id == kErrNotNumeric || id == kErrComplexNotReal ||
         id == kErrTooLargeOrStrange;
}

// upper − lower + 1 from copies of the bound expressions, the first copy held while the second
// is made (a copy can be interrupted).
ObjHandle TermCount(ObjHandle lower, ObjHandle upper) {
  OwnedObj top(DupObj(upper));
  ObjHandle bottom = NewNegation(DupObj(lower));
  return NewSum3(top.release(), bottom, NewOne());
}

// The bounds cannot be evaluated because a name has no value: a body free of the variable is
// repeated symbolically; anything else is not written out.
ObjHandle SymbolicRepeat(ObjHandle body, ObjHandle variable, ObjHandle lower, ObjHandle upper,
                         char op) {
  if (!IsFreeOf(body, variable)) return kNoObj;
  OwnedObj count(TermCount(lower, upper));
  ObjHandle copy = DupObj(body);
  ObjHandle n = count.release();
  return op == '+' ? NewProduct(copy, n) : NewPower(copy, n);
}

ObjHandle WriteOut(ObjHandle body, RangeIter& it, char op) {
  if (!it.Variable()) return kNoObj;
  if (it.NumValues() < 0) return op == '+' ? NewZero() : NewOne();
  ObjHandle variable = DupObj(it.Variable());
  OwnedObj var(variable);
  OwnedObj node(NewNary(static_cast<ObjType>(op), it.NumValues()));
  int index = 0;
  for (it.Reset(); !it.Done() && index < it.NumValues(); it.Next()) {
    OwnedObj value(it.CurrentValue());
    SetChild(node.get(), index++, ReplaceAll(DupObj(body), variable, value.get()));
  }
  return UnwrapQuietly(node.release());
}

}  // namespace

ObjHandle ExpIteration(ObjHandle body, ObjHandle iteration, char op) {
  if (op != '+' && op != '*') AssertionFailure("ExpIteration bad type");
  int first = TypeOf(iteration) == 'x' ? 1 : 0;
  int specs = ChildCount(iteration) - first;
  if (specs == 2) {
    ObjHandle variable = ChildAt(iteration, first), value = ChildAt(iteration, first + 1);
    return ReplaceAll(DupObj(body), variable, value);
  }
  RangeIter it;
  if (specs == 3) {
    ObjHandle variable = ChildAt(iteration, first);
    ObjHandle lower = ChildAt(iteration, first + 1), upper = ChildAt(iteration, first + 2);
    int32_t lo = 0, hi = 0;
    size_t saved = SaveStackPointer();
    int id = RunGuarded([&] {
      lo = CalcInt(lower);
      hi = CalcInt(upper);
    });
    if (id != 0) {
      RestoreStackPointer(saved);
      if (SkipsIteration(id)) return kNoObj;
      if (id == kErrNoValueForVariable) return SymbolicRepeat(body, variable, lower, upper, op);
      Fail(id);
    }
    if (hi < lo) hi = lo - 1;
    it.InitBounds(variable, lo, hi, 1.0, kIntegerStepMode);
  } else if (specs == 1) {
    it.InitFromSpec(ChildAt(iteration, first), 1.0, kIntegerStepMode);
  } else {
    return kNoObj;
  }
  return WriteOut(body, it, op);
}

}  // namespace zv
