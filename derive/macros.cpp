#include "derive/macros.h"

#include <cmath>
#include <cstdint>

#include "algebra/equiv.h"
#include "algebra/expand.h"
#include "algebra/factor_commands.h"
#include "algebra/poly_lists.h"
#include "algebra/simp.h"
#include "base/errors.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/numbers.h"
#include "core/outline_edit.h"
#include "core/owned_obj.h"
#include "core/selection.h"
#include "derive/commands.h"
#include "derive/computations.h"
#include "derive/isolate.h"
#include "derive/macro_script.h"

namespace zv {
namespace {

// What Factor Pairs carries from one pair to the next: the divisor the next pair takes (1: the
// number's own value), and the number whose pairs were all written last.
struct FactorPairState {
  int32_t divisor = 1;
  int32_t lastDone = 0;
};

FactorPairState& Pairs() {
  static FactorPairState state;
  return state;
}

// What Complete The Square's step found, for the moves after it.
struct CompleteSquareResult {
  bool success = false;
  bool quadraticOnRight = true;
};

CompleteSquareResult& SquareResult() {
  static CompleteSquareResult result;
  return result;
}

// (quadratic - c) + k and (other - c) + k for the quadratic a*x^2 + b*x + c, with
// k = a*(b/(2*a))^2; null when the side is not a polynomial in its first variable. A polynomial
// of any other degree raises 775.
struct CompletedSides {
  ObjHandle quadratic = kNoObj;
  ObjHandle other = kNoObj;
};

CompletedSides CompleteSides(ObjHandle quadratic, ObjHandle other) {
  if (!FindPolyVar(quadratic) || !IsPolyInVar(quadratic)) return {};
  OwnedObj list(CoeffList(DupObj(quadratic)));
  if (PolyTerms(list.get()) != 3) Fail(kErrCompleteSquareNeedsQuadratic);
  const ObjHandle c = PolyCoeff(list.get(), 0);
  const ObjHandle b = PolyCoeff(list.get(), 1);
  const ObjHandle a = PolyCoeff(list.get(), 2);
  // side - c, each copy held until the difference takes it.
  auto lessC = [&](ObjHandle side) {
    OwnedObj left(DupObj(side));
    OwnedObj right(DupObj(c));
    return NewDifference(left.release(), right.release());
  };
  // a * (b / (2 * a))^2, each copy held until the product takes it.
  auto k = [&] {
    OwnedObj top(DupObj(b));
    OwnedObj bottom(DupObj(a));
    OwnedObj factor(DupObj(a));
    OwnedObj two(NewInt(2)), exponent(NewInt(2));
    OwnedObj twiceA = BuiltFrom(NewProduct, two, bottom);
    OwnedObj half = BuiltFrom(NewQuotient, top, twiceA);
    OwnedObj square = BuiltFrom(NewPower, half, exponent);
    ObjHandle product = BuiltFrom(NewProduct, factor, square).release();
    return product;
  };
  OwnedObj quadraticSide(SimpOne(lessC(quadratic)));
  OwnedObj kQuadratic(k());
  OwnedObj withK(NewSum(quadraticSide.release(), kQuadratic.release()));
  OwnedObj otherSide(lessC(other));
  OwnedObj kOther(k());
  OwnedObj otherWithK(NewSum(otherSide.release(), kOther.release()));
  return {withK.release(), otherWithK.release()};
}

ObjHandle CompleteSquareStep(ObjHandle e) {
  if (TypeOf(e) != '=') return e;
  SavedPolyVar savedVariable;
  CompleteSquareResult& result = SquareResult();
  result = {};
  OwnedObj equation(e);
  const ObjHandle left = ChildAt(e, 0), right = ChildAt(e, 1);
  for (const bool onRight : {true, false}) {
    const CompletedSides sides = onRight ? CompleteSides(right, left) : CompleteSides(left, right);
    if (!sides.quadratic) continue;
    OwnedObj quadratic(sides.quadratic), other(sides.other);
    ObjHandle completed = onRight ? NewEquation(other.get(), quadratic.get())
                                  : NewEquation(quadratic.get(), other.get());
    quadratic.release();
    other.release();
    result = {true, onRight};
    return completed;
  }
  return equation.release();
}

// The smallest integer whose square is at least v.
int32_t CeilSqrt(int32_t v) {
  auto root = static_cast<int32_t>(std::sqrt(static_cast<double>(v)));
  while (int64_t{root} * root < v) ++root;
  while (root > 0 && int64_t{root - 1} * (root - 1) >= v) --root;
  return root;
}

ObjHandle FactorPairStep(ObjHandle e) {
  OwnedObj expression(e);
  OwnedObj simplified(SimpOne(DupObj(e)));
  if (!IsIntegerAtom(simplified.get())) return expression.release();
  const int32_t v = GetIntValue(simplified.get());
  FactorPairState& pairs = Pairs();
  if (v <= 0) return expression.release();
  if (pairs.divisor <= 1 && v != pairs.lastDone) pairs.divisor = v;
  const int32_t divisor = pairs.divisor;
  OwnedObj cofactor(SimpOne(NewQuotient(expression.release(), NewInt(divisor))));
  OwnedObj factor(NewInt(divisor));
  ObjHandle result = BuiltFrom(NewProduct, factor, cofactor).release();
  // The next pair's divisor: the next smaller one down to the square root.
  for (int32_t b = divisor - 1; b >= CeilSqrt(v) && b >= 1; --b) {
    if (v % b == 0) {
      pairs.divisor = b;
      return result;
    }
  }
  pairs.divisor = 1;
  pairs.lastDone = v;
  return result;
}

}  // namespace

void ReduceRootMacro() {
  Compute(kComputationFactorRootBase);
  Compute(kComputationExpand);
  Compute(kComputationExpand);
  MoveSelection({kMoveSelectExpression, kMoveSelectHome, kMoveSelectNext, kMoveSelectIn});
  Compute(kComputationSimplify);
  MoveSelection({kMoveSelectProposition, kMoveSelectHome, kMoveSelectHome, kMoveSelectNext});
  Compute(kComputationSimplify);
  Compute(kComputationSimplify);
}

void CompleteSquareCommand() {
  SquareResult() = {};
  Compute(kComputationCompleteSquare);
  const CompleteSquareResult found = SquareResult();
  if (!found.success) Fail(kErrCompleteSquareNeedsQuadratic);
  MoveSelection({kMoveSelectExpression, kMoveSelectIn});
  Compute(kComputationSimplify);
  Compute(kComputationSimplify);
  MoveSelection({kMoveSelectProposition, kMoveSelectIn, kMoveSelectHome});
  if (found.quadraticOnRight) MoveSelection({kMoveSelectNext});
  Compute(kComputationFactor);
  if (!found.quadraticOnRight) return;
  MoveSelection({kMoveSelectProposition, kMoveSelectIn, kMoveSelectHome, kMoveSelectHome, kMoveSelectNext});
  Compute(kComputationMoveOver);
}

void FactorPairCommand() {
  const ObjHandle first = TakeSelectedStatement();
  // Zero has no pairs to write.
  if (!first || !IsIntegerAtom(first) || GetIntValue(first) <= 0) Fail(kErrFactorPairsNeedInteger);
  const int32_t a = GetIntValue(first);
  FactorPairState& pairs = Pairs();
  pairs.divisor = a;
  struct Reset {
    ~Reset() { Pairs().divisor = 1; }
  } reset;
  int written = 0;
  for (int32_t i = a; i >= CeilSqrt(a); --i) {
    if (a % i != 0) continue;
    Compute(kComputationFactorPair);
    // From the second pair on, each stands beside the one before instead of under it.
    if (++written > 1) {
      Selection taken;
      TakeSelection(taken);
      IndentLeft(taken.entries[0]);
    }
  }
  MeasureAllAgain(gCurDoc);
}

void RegisterMacroComputations() {
  RegisterComputation(kComputationCompleteSquare, CompleteSquareStep);
  RegisterComputation(kComputationFactorPair, FactorPairStep);
}

void WithdrawMacroComputations() {
  RegisterComputation(kComputationCompleteSquare, nullptr);
  RegisterComputation(kComputationFactorPair, nullptr);
}

}  // namespace zv
