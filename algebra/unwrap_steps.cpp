/*
 * Takes one step in isolating part of an equation node = other: node's outer operation is removed,
 * one child becomes the new node, and the operation is undone on other. UnWrapCaseCount tells how
 * many cases the step splits into, zero meaning it must not be taken; a choice below that count
 * then goes to UnWrapCondition and UnWrapPerform. The condition has to be built first, because
 * performing the step replaces the sides it reads. Counting, condition and peel each work out the
 * signs afresh, so their numbering of choices must stay in step. A quadratic peel also needs
 * SetQuadraticTerms beforehand.
 */
#include "algebra/unwrap_steps.h"

#include "algebra/commute.h"
#include "algebra/elementary_functions.h"
#include "algebra/equiv.h"
#include "algebra/sign_possibilities.h"
#include "algebra/unsolvable_peels.h"
#include "base/errors.h"
#include "core/brackets.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/commute_classes.h"
#include "core/constructors.h"
#include "core/current_document.h"
#include "core/dup_dispose.h"
#include "core/name_binding.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"
#include "numeric/builtin_ids.h"

namespace zv {
namespace {

// Set by SetQuadraticTerms and read by PeelQuadratic; its two indexes are positions in the sum
// about to be peeled, so they go stale once that sum changes.
QuadraticTerms gQuadratic;

// A sign set that meets this mask may be nonzero; a non-real value counts as nonzero, since it can
// be divided by.
constexpr int kSignNonZero = kSignPositive | kSignNegative | kSignNonReal;

ObjHandle Copy(ObjHandle obj) { return DupObj(obj); }

// The node without child k, tidied (a one-term sum is its term).
ObjHandle WithoutChild(ObjHandle node, int k) {
  // Works on a copy, so the caller can still take child k out of the intact node afterwards.
  OwnedObj rest(Copy(node));
  DeleteChildRange(rest.get(), k, k + 1);
  return UnwrapQuietly(rest.release());
}

// Moves child k of node out as the new node.
void KeepChild(OwnedObj& node, int k) {
  // The child is detached before the reset, which drops the old node with the children still in
  // it. Handles borrowed from the node are dead after this, so callers copy what they need first.
  ObjHandle child = TakeChild(node.get(), k);
  node.reset(child);
}

// ---- products ----

struct ProductSigns {
  // Some factor other than k can be zero, so the case "the rest is zero" has to be considered.
  bool mayBeZero = false;
  // No factor other than k is certain to be zero, so the case that divides by the rest is
  // possible. Both flags can be true at once.
  bool noneIsZero = true;
};

// False when a factor up to k acts on what follows it: such a product cannot be peeled.
bool ProductSignsOf(ObjHandle product, int k, ProductSigns& signs) {
  for (int i = 0; i < ChildCount(product); ++i) {
    ObjHandle factor = ChildAt(product, i);
    if (i <= k && Commute(factor) > kClassMatrix && !IsFractionDerivative(factor)) return false;
    // The kept factor has no say in the cases: only what is divided by matters.
    if (i == k) continue;
    int bits = SignPossibilities(factor);
    if (bits & kSignZero) signs.mayBeZero = true;
    if (!(bits & kSignNonZero)) signs.noneIsZero = false;
  }
  return true;
}

// For x*y = c towards y with x of unknown sign both flags hold and there are two cases: choice 0
// divides by x, choice 1 takes x = 0. When only one flag holds, choice 0 is that single case.
int ProductCases(ObjHandle product, int k) {
  ProductSigns signs;
  if (!ProductSignsOf(product, k, signs)) return 0;
  return (signs.mayBeZero ? 1 : 0) + (signs.noneIsZero ? 1 : 0);
}

// Ignores the result of ProductSignsOf, so it relies on ProductCases having turned down products
// that cannot be peeled. If a factor is certainly zero, choice 0 is already the zero case.
bool DividesInProduct(ObjHandle product, int k, int choice) {
  ProductSigns signs;
  ProductSignsOf(product, k, signs);
  return choice == 0 && signs.noneIsZero;
}

// In the zero case the product itself becomes 0 and the other side stays, leaving 0 = other.
void PeelProduct(OwnedObj& node, OwnedObj& other, int k, int choice) {
  if (!DividesInProduct(node.get(), k, choice)) {
    node.reset(NewZero());
    return;
  }
  int n = ChildCount(node.get());
  // The factors before and after k are kept apart because matrices do not commute: A*X*B = C
  // becomes X = A^(-1)*C*B^(-1), each inverse on the side its factor stood on.
  OwnedObj before(ProductOfFactorRange(node.get(), 0, k));
  OwnedObj after(ProductOfFactorRange(node.get(), k + 1, n));
  KeepChild(node, k);
  if (before) {
    OwnedObj inverse(InverseFactor(before.release()));
    other.reset(NewProduct(inverse.release(), other.release()));
  }
  if (after) {
    OwnedObj inverse(InverseFactor(after.release()));
    other.reset(NewProduct(other.release(), inverse.release()));
  }
}

// Reads the product with all its factors, and gives a condition even when there is a single case:
// 2*x = 6 towards x yields "2 is not 0". A matrix rest is compared through NewAbs, as a scalar is
// needed against zero.
ObjHandle ProductCondition(ObjHandle product, int k, int choice) {
  OwnedObj s(WithoutChild(product, k));
  if (Commute(s.get()) == kClassMatrix) s.reset(NewAbs(s.release()));
  bool nonZero = DividesInProduct(product, k, choice);
  return NewBinary(nonZero ? '\\' : '=', s.release(), NewZero());
}

// ---- quotients ----

int QuotientCases(ObjHandle other, int k) {
  // Towards the numerator there is nothing to divide by. Towards d in n/d = y, a y that may or may
  // not be zero gives two cases: d = n/y, or d infinite.
  if (k == 0) return 1;
  int bits = SignPossibilities(other);
  return (bits & kSignZero) && (bits & kSignNonZero) ? 2 : 1;
}

// Whether the denominator case `choice` divides by the other side (else the denominator is
// infinite). A non-real other side is nonzero too.
bool DividesByOther(ObjHandle other, int choice) {
  // If y can only be zero, even choice 0 is the infinite case.
  return choice == 0 && (SignPossibilities(other) & kSignNonZero);
}

// The sibling is copied into the other side before KeepChild discards it.
void PeelQuotient(OwnedObj& node, OwnedObj& other, int k, int choice) {
  if (k == 0) {
    OwnedObj d(Copy(ChildAt(node.get(), 1)));
    other.reset(NewProduct(other.release(), d.release()));
  } else if (DividesByOther(other.get(), choice)) {
    OwnedObj n(Copy(ChildAt(node.get(), 0)));
    other.reset(NewQuotient(n.release(), other.release()));
  } else {
    other.reset(NameForBuiltin(kBuiltinInfinity));
  }
  KeepChild(node, k);
}

// The condition is about the other side, not the denominator being solved for, so it must be taken
// before PeelQuotient overwrites that side.
ObjHandle QuotientCondition(ObjHandle other, int k, int choice) {
  if (k == 0) return kNoObj;
  bool nonZero = DividesByOther(other, choice);
  return NewBinary(nonZero ? '\\' : '=', Copy(other), NewZero());
}

ObjHandle PeriodicTerm(uint8_t flags);

// ---- powers ----

bool IntegerExponent(ObjHandle exponent, int& n) {
  if (!IsSignedInt(exponent)) return false;
  n = GetIntValue(exponent);
  return true;
}

// Square roots: two when the base can be negative as well as positive. A base declared not
// negative has only the principal root.
int SquareRootCases(ObjHandle base) {
  // Non-real is grouped with positive, so a base that may be negative or non-real also gets both
  // roots.
  int bits = SignPossibilities(base);
  bool positive = (bits & (kSignPositive | kSignNonReal)) != 0;
  return positive && (bits & kSignNegative) ? 2 : 1;
}

// Exponents 3 and 4 give one case for each complex root, 2 depends on the sign of the base, and
// other integers give the principal root alone. A non-integer exponent is also one case, since
// PeelPower can fold its other roots into one factor.
int PowerCases(ObjHandle power, int k) {
  int n = 0;
  if (k != 0 || !IntegerExponent(ChildAt(power, 1), n)) return 1;
  if (n == 3 || n == 4) return n;
  return n == 2 ? SquareRootCases(ChildAt(power, 0)) : 1;
}

// Takes y but only borrows base. Base 10 gives a plain log, e gives ln, and others give a
// subscripted log, the form IsBasedLogarithm recognises.
ObjHandle LogarithmOf(ObjHandle base, ObjHandle y) {
  OwnedObj arg(y);
  bool ten = IsSignedInt(base) && GetIntValue(base) == 10;
  bool natural = !ten && GetBuiltinId(base) == kBuiltinE;
  OwnedObj log(NameForBuiltin(natural ? kBuiltinLn : kBuiltinLog));
  if (!ten && !natural) {
    OwnedObj subscript(Copy(base));
    log.reset(NewSubscript(log.release(), subscript.release()));
  }
  return NewCall(log.release(), arg.release());
}

// Takes y.
ObjHandle ImaginaryTimes(ObjHandle y) {
  OwnedObj factor(y);
  OwnedObj i(NameForBuiltin(kBuiltinI));
  return NewProduct(i.release(), factor.release());
}

// -1/2 + sign * i*sqrt(3)/2, a primitive cube root of unity.
ObjHandle CubeRootOfUnity(bool upper) {
  OwnedObj half(NewQuotient(NewMinusOne(), NewTwo()));
  OwnedObj imaginary(ImaginaryTimes(NewSqrt(NewThree())));
  imaginary.reset(NewQuotient(imaginary.release(), NewTwo()));
  if (!upper) imaginary.reset(NewNegation(imaginary.release()));
  return NewSum(half.release(), imaginary.release());
}

// y times the root of unity at `degrees`.
ObjHandle RotateRoot(ObjHandle y, int degrees) {
  // Only the angles that square, cube and fourth roots need have an exact form here; another angle
  // is an assertion failure.
  OwnedObj root(y);
  switch (degrees) {
    case 90:
      return ImaginaryTimes(root.release());
    case 120:
    case 240: {
      OwnedObj unity(CubeRootOfUnity(degrees == 120));
      return NewProduct(unity.release(), root.release());
    }
    case 180:
      return NewNegation(root.release());
    case 270:
      return NewNegation(ImaginaryTimes(root.release()));
    default:
      AssertionFailure("uwPower");
  }
}

// e^((2*pi*i*k)/e), k a fresh integer constant: the other roots of a non-integer power.
ObjHandle RootsOfUnityFactor(ObjHandle exponent) {
  // Raised to the exponent, this factor is formally e^(2*pi*i*k) = 1 for an integer k, so
  // multiplying a root by it gives another root.
  OwnedObj k(NewFreshName('i'));
  OwnedObj angle(NewNary('*', 4));
  SetChild(angle.get(), 0, NewTwo());
  SetChild(angle.get(), 1, NameForBuiltin(kBuiltinPi));
  SetChild(angle.get(), 2, NameForBuiltin(kBuiltinI));
  SetChild(angle.get(), 3, k.release());
  OwnedObj divisor(Copy(exponent));
  OwnedObj power(NewQuotient(angle.release(), divisor.release()));
  OwnedObj e(NameForBuiltin(kBuiltinE));
  return NewPower(e.release(), power.release());
}

void PeelPower(OwnedObj& node, OwnedObj& other, int k, int choice) {
  // Both handles are borrowed from node and are used up to the KeepChild that ends each path.
  ObjHandle base = ChildAt(node.get(), 0);
  ObjHandle exponent = ChildAt(node.get(), 1);
  if (k == 1) {
    other.reset(LogarithmOf(base, other.release()));
    // The natural logarithm is periodic in the imaginary direction.
    if (gAutoCasingOn && GetBuiltinId(base) == kBuiltinE) {
      OwnedObj period(PeriodicTerm(kBranchPeriodic | kBranchImaginary));
      other.reset(NewSum(other.release(), period.release()));
    }
    return KeepChild(node, 1);
  }
  int n = 0;
  bool integer = IntegerExponent(exponent, n);
  if (integer && n == 2 && choice == 0) {
    // SquareRootCases counts one case for such a base, so it arrives as choice 0. Changing it to 1
    // makes the rotation below negate the root: x^2 = 9 with x negative gives -(9^(1/2)).
    int bits = SignPossibilities(base);
    // A base that can only be negative takes the negative root.
    if (!(bits & (kSignPositive | kSignNonReal)) && (bits & kSignNegative)) choice = 1;
  }
  OwnedObj reciprocal(NewReciprocal(Copy(exponent)));
  OwnedObj root(NewPower(other.release(), reciprocal.release()));
  if (!integer && gAutoCasingOn) {
    OwnedObj rotation(RootsOfUnityFactor(exponent));
    root.reset(NewProduct(root.release(), rotation.release()));
  }
  // The roots are evenly spaced round the circle: for n = 4, choices 1, 2 and 3 give 90, 180 and
  // 270 degrees; for n = 3, 120 and 240. Choice 0 is the principal root and needs no turn.
  if (integer && choice > 0 && n != 0) root.reset(RotateRoot(root.release(), choice * 360 / n));
  other.reset(root.release());
  KeepChild(node, 0);
}

// ---- calls ----

bool IsBasedLogarithm(ObjHandle f) {
  if (TypeOf(f) != '_') return false;
  int id = GetBuiltinId(ChildAt(f, 0));
  return id == kBuiltinLog || id == kBuiltinLn;
}

// The function position itself cannot be solved for. A function with no reported inverse gives no
// case, except plain log, which is let through.
int CallCases(ObjHandle call, int k) {
  if (k == 0) return 0;
  ObjHandle f = ChildAt(call, 0);
  if (IsBasedLogarithm(f)) return 1;
  int id = GetBuiltinId(f);
  int inverse = -1;
  uint8_t flags = id != 0 ? InverseBranchInfo(id, inverse) : 0;
  if (inverse < 0 && id != kBuiltinLog) return 0;
  return flags & kBranchTwoCases ? 2 : 1;
}

// 2*pi*n (pi*n, 2*pi*i*n) placed as the branch flags say.
ObjHandle PeriodicTerm(uint8_t flags) {
  OwnedObj n(NewFreshName('i'));
  bool two = !(flags & kBranchHalfPeriod);
  bool imaginary = (flags & kBranchImaginary) != 0;
  // The product is sized to the factors the flags ask for, and `at` fills it without gaps: the
  // full imaginary period has four (2, pi, i, n), the half period without i has two (pi, n).
  OwnedObj term(NewNary('*', 2 + (two ? 1 : 0) + (imaginary ? 1 : 0)));
  int at = 0;
  if (two) SetChild(term.get(), at++, NewTwo());
  SetChild(term.get(), at++, NameForBuiltin(kBuiltinPi));
  if (imaginary) SetChild(term.get(), at++, NameForBuiltin(kBuiltinI));
  SetChild(term.get(), at, n.release());
  // The zeros make the period shift one component when the row is added to a vector result.
  if (flags & kBranchVector2Of2) return NewRow2(NewZero(), term.release());
  if (flags & kBranchVector2Of3) return NewRow3(NewZero(), term.release(), NewZero());
  if (flags & kBranchVector3Of3) return NewRow3(NewZero(), NewZero(), term.release());
  return term.release();
}

void PeelCall(OwnedObj& node, OwnedObj& other, int choice) {
  ObjHandle f = ChildAt(node.get(), 0);
  if (IsBasedLogarithm(f)) {
    OwnedObj base(Copy(ChildAt(f, 1)));
    other.reset(NewPower(base.release(), other.release()));
    return KeepChild(node, 1);
  }
  OwnedObj result(ApplyInverseFunction(f, other.get()));
  if (result) {
    // The result has taken over the argument, so ownership is given up without disposing of it.
    // When no inverse was applied, other still owns it and the formal call below uses it.
    other.release();
  } else {
    // The formal inverse f^(-1)(y).
    OwnedObj inverse(NewPower(Copy(f), NewMinusOne()));
    result.reset(NewCall(inverse.release(), other.release()));
  }
  int inverse = -1;
  uint8_t flags = InverseBranchInfo(GetBuiltinId(f), inverse);
  if (gAutoCasingOn) {
    // The second branch of a result r is -r, as an even function such as cosine allows, or pi - r
    // with kBranchPiMinus, the angle with the same sine. The period is added afterwards, so it
    // applies to both branches.
    if (choice == 1 && (flags & kBranchTwoCases)) {
      result.reset(NewNegation(result.release()));
      if (flags & kBranchPiMinus) {
        OwnedObj pi(NameForBuiltin(kBuiltinPi));
        result.reset(NewSum(pi.release(), result.release()));
      }
    }
    if (flags & kBranchPeriodic) {
      OwnedObj term(PeriodicTerm(flags));
      result.reset(NewSum(result.release(), term.release()));
    }
  }
  other.reset(result.release());
  KeepChild(node, 1);
}

// ---- the special steps ----

// term / factor, where factor is a factor of term through products and negations.
ObjHandle DivideOut(ObjHandle term, ObjHandle factor) {
  // Borrows both arguments and returns a new expression: -(3*x^2) divided by x^2 gives -3.
  if (ExprEqual(term, factor)) return NewOne();
  if (TypeOf(term) == '-') return NewNegation(DivideOut(ChildAt(term, 0), factor));
  if (TypeOf(term) == '*') {
    for (int i = 0; i < ChildCount(term); ++i) {
      ObjHandle child = ChildAt(term, i);
      if (ExprEqual(child, factor)) return WithoutChild(term, i);
    }
    // Direct factors were tried first; now the first nested product or negation is divided
    // instead. If the factor is not inside it, the recursion ends in an explicit quotient, so the
    // value is still term/factor.
    for (int i = 0; i < ChildCount(term); ++i) {
      ObjHandle child = ChildAt(term, i);
      if (TypeOf(child) != '*' && TypeOf(child) != '-') continue;
      OwnedObj copy(Copy(term));
      SetChild(copy.get(), i, DivideOut(child, factor));
      return copy.release();
    }
  }
  OwnedObj numerator(Copy(term));
  OwnedObj denominator(Copy(factor));
  return NewQuotient(numerator.release(), denominator.release());
}

// Uses the quadratic formula with the other side moved into c. For x^2 + 5*x + 6 = 0, a = 1, b = 5
// and c = 6, so the discriminant is 25 - 24 = 1 and choices 0 and 1 give (-5 + 1)/2 = -2 and (-5 -
// 1)/2 = -3.
void PeelQuadratic(OwnedObj& node, OwnedObj& other, int choice) {
  const QuadraticTerms& q = gQuadratic;
  if (TypeOf(node.get()) != '+' || q.square < 0 || q.linear < 0 ||
      q.square >= ChildCount(node.get()) || q.linear >= ChildCount(node.get()))
    AssertionFailure("Qsum Quadradic");
  OwnedObj square(NewSquare(Copy(q.variable)));
  OwnedObj a(DivideOut(ChildAt(node.get(), q.square), square.get()));
  OwnedObj b(DivideOut(ChildAt(node.get(), q.linear), q.variable));
  // The terms are zeroed rather than deleted, so the second index still points at its own term.
  // What is left of the sum, less the other side, is c.
  SetChild(node.get(), q.square, NewZero());
  SetChild(node.get(), q.linear, NewZero());
  OwnedObj c(NewDifference(node.release(), other.release()));
  OwnedObj aCopy(Copy(a.get()));
  OwnedObj fourAC(NewProduct3(NewInt(4), aCopy.release(), c.release()));
  OwnedObj bSquared(NewSquare(Copy(b.get())));
  OwnedObj discriminant(NewDifference(bSquared.release(), fourAC.release()));
  OwnedObj root(NewSqrt(discriminant.release()));
  if (choice == 1) root.reset(NewNegation(root.release()));
  OwnedObj numerator(NewSum(NewNegation(b.release()), root.release()));
  other.reset(NewQuotient(numerator.release(), NewProduct(NewTwo(), a.release())));
  // The variable is copied after the sum has been consumed, so its handle must not depend on that
  // sum staying alive.
  node.reset(Copy(q.variable));
}

// The other side is left alone and the sign goes on the argument: |u| = y becomes u = y or -u = y.
void PeelAbsolute(OwnedObj& node, int choice) {
  if (TypeOf(node.get()) != '|') AssertionFailure("Qsum absvalue");
  KeepChild(node, 0);
  if (choice == 1) node.reset(NewNegation(node.release()));
}

// The types let through here must each have a case in UnWrapPerform, whose default is an assertion
// failure. '|' is not among them because it is peeled through kPeelAbsolute.
bool CannotBePeeled(ObjType type) {
  switch (type) {
    case '+':
    case '-':
    case '%':
    case '$':
    case '(':
    case 'm':
    case '*':
    case '/':
    case '^':
    case ';':
      return false;
    default:
      return true;
  }
}

}  // namespace

void SetQuadraticTerms(const QuadraticTerms& terms) { gQuadratic = terms; }

// Consumes e. A scalar becomes a reciprocal; from the matrix class up it becomes the power -1.
ObjHandle InverseFactor(ObjHandle e) {
  OwnedObj factor(e);
  if (Commute(factor.get()) < kClassMatrix) return NewReciprocal(factor.release());
  return NewPower(factor.release(), NewMinusOne());
}

// The range is half open: start is included, end is not.
ObjHandle ProductOfFactorRange(ObjHandle product, int start, int end) {
  return CopyChildRange(product, start, end);
}

int UnWrapCaseCount(ObjHandle node, ObjHandle other, int index) {
  // Soundness is tested before anything is counted: |u| = -3 has no solution, so it gets no cases
  // rather than two.
  if (index == kPeelAbsolute ? OnlyNegative(other) : UnsoundPeel(node, other, index)) return 0;
  if (index == kPeelQuadratic || index == kPeelAbsolute) return 2;
  ObjType type = TypeOf(node);
  if (CannotBePeeled(type)) return 0;
  if (index < 0 || index >= ChildCount(node)) return 0;
  switch (type) {
    case '$':
      // Only the radicand can be isolated, not the index of the root.
      return index == 0 ? 1 : 0;
    case '*':
      return ProductCases(node, index);
    case '/':
      return QuotientCases(other, index);
    case '^':
      return PowerCases(node, index);
    case ';':
      return CallCases(node, index);
    default:
      return 1;
  }
}

// Expects a choice below the count UnWrapCaseCount gave for the same node, other and index, and
// does not repeat its soundness tests. Squaring to undo a root, for example, relies on a negative
// other side having been refused.
void UnWrapPerform(OwnedObj& node, OwnedObj& other, int index, int choice) {
  if (index == kPeelQuadratic) return PeelQuadratic(node, other, choice);
  if (index == kPeelAbsolute) return PeelAbsolute(node, choice);
  switch (TypeOf(node.get())) {
    case '+': {
      // For a + b + c = y towards b, the other side becomes y + -(a + c).
      OwnedObj rest(WithoutChild(node.get(), index));
      OwnedObj negated(NewNegation(rest.release()));
      other.reset(NewSum(other.release(), negated.release()));
      return KeepChild(node, index);
    }
    case '-':
      other.reset(NewNegation(other.release()));
      return KeepChild(node, 0);
    case '%':
      other.reset(NewSquare(other.release()));
      return KeepChild(node, 0);
    case '$': {
      OwnedObj rootIndex(Copy(ChildAt(node.get(), 1)));
      other.reset(NewPower(other.release(), rootIndex.release()));
    }
      return KeepChild(node, 0);
    case '(':
      return KeepChild(node, 0);
    case 'm': {
      int rows = 0, columns = 0;
      GetDimensions(node.get(), rows, columns);
      // Cells are stored row by row and subscripts count from 1: with 3 columns, index 4 is row
      // 4/3 + 1 = 2 and column 4%3 + 1 = 2, so the cell equals the other side's element (2, 2).
      OwnedObj cell(NewRow2(NewInt(index / columns + 1), NewInt(index % columns + 1)));
      other.reset(NewSubscript(other.release(), cell.release()));
      return KeepChild(node, index);
    }
    case '*':
      return PeelProduct(node, other, index, choice);
    case '/':
      return PeelQuotient(node, other, index, choice);
    case '^':
      return PeelPower(node, other, index, choice);
    case ';':
      return PeelCall(node, other, choice);
    default:
      AssertionFailure("UnUnWrap");
  }
}

ObjHandle UnWrapCondition(ObjHandle node, ObjHandle other, int index, int choice) {
  // A negative index names no child to keep, so there is nothing to state a condition about.
  if (index < 0) return kNoObj;
  switch (TypeOf(node)) {
    case '*':
      return ProductCondition(node, index, choice);
    case '/':
      return QuotientCondition(other, index, choice);
    default:
      return kNoObj;
  }
}

}  // namespace zv
