/*
 * Turns expressions into dense coefficient lists in one main variable and does arithmetic on them.
 * The variable is shared state: FindPolyVar picks it from an expression, CoeffList calls that only
 * when none is set, and the term tests and power builders all read it. CoeffList splits each
 * summand into coefficient and degree and gathers them through AddCoeff, which PolyAdd and PolyMul
 * also use; CoeffListToExpr goes back. The variable must therefore stay the same from building a
 * list until converting it back.
 */
#include "algebra/poly_lists.h"

#include <cmath>

#include "algebra/commute.h"
#include "algebra/equiv.h"
#include "algebra/expand.h"
#include "algebra/free_of.h"
#include "algebra/quiet_ops.h"
#include "algebra/simp.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"
#include "numeric/expr_checks.h"

namespace zv {
namespace {

ObjHandle gPolyVar;

// Exponents from this value up are refused because lists have no gaps: x^999 alone already takes
// 1000 terms.
constexpr int kMaxListDegree = 1000;
constexpr double kTrimFactor = 1e-14;

bool IsPolyVarName(ObjHandle t) {
  return (IsType(t, 'v') || IsType(t, '\'') || IsType(t, '_')) && ExprEqual(t, gPolyVar);
}

// A power of the main variable with a small integer exponent: its degree, else -1.
int PolyVarPowerDegree(ObjHandle t) {
  if (!IsType(t, '^') || !ExprEqual(ChildAt(t, 0), gPolyVar)) return -1;
  ObjHandle n = ChildAt(t, 1);
  if (!IsIntegerAtom(n)) return -1;
  int32_t k = GetIntValue(n);
  return k < kMaxListDegree ? k : -1;
}

ObjHandle CandidateIn(ObjHandle t);

bool IsAcceptedCandidate(ObjHandle c) {
  // Numbers and built-in names would make meaningless variables, and anything whose class is
  // neither constant nor scalar is refused. What passes need not be a name.
  if (IsIntegerAtom(c) || IsNumber(c) || IsSignedReal(c)) return false;
  if ((IsType(c, 'v') || IsType(c, '\'')) && GetBuiltinId(c) != 0) return false;
  int k = Commute(c);
  return k == kClassConstant || k == kClassScalar;
}

ObjHandle CandidateInSum(ObjHandle s) {
  for (int i = 0; i < ChildCount(s); ++i) {
    if (ObjHandle c = CandidateIn(ChildAt(s, i))) return c;
  }
  return kNoObj;
}

// The first acceptable main variable met in a term.
ObjHandle CandidateIn(ObjHandle t) {
  t = WithoutNegation(t);
  switch (TypeOf(t)) {
    case '+':
      return CandidateInSum(t);
    case '/':
      return CandidateIn(ChildAt(t, 0));
    case '*': {
      int n = 0;
      while (n < ChildCount(t) && Commute(ChildAt(t, n)) <= kClassMatrix) ++n;
      // Searches backwards from the last factor of the leading run up to matrix class, so with
      // scalar names a * x yields x, not a.
      for (int i = n - 1; i >= 0; --i) {
        if (ObjHandle c = CandidateIn(ChildAt(t, i))) return c;
      }
      return kNoObj;
    }
    case '^': {
      ObjHandle base = ChildAt(t, 0);
      return IsIntegerAtom(ChildAt(t, 1)) && IsAcceptedCandidate(base) ? base : kNoObj;
    }
    default:
      return IsAcceptedCandidate(t) ? t : kNoObj;
  }
}

// Whether t is a term of a polynomial in the main variable; varSeen is set when the variable
// occurs in it.
bool IsPolyTerm(ObjHandle t, bool& varSeen) {
  // Parts free of the variable pass whole, so the switch sees only terms containing it. A nested
  // sum such as (x + 1) * y is refused in x, as is 1 / x: the input has to be expanded first.
  if (IsFreeOf(t, gPolyVar)) return true;
  switch (TypeOf(t)) {
    case '*':
      for (int i = 0; i < ChildCount(t); ++i) {
        if (!IsPolyTerm(ChildAt(t, i), varSeen)) return false;
      }
      return true;
    case '-':
      return IsPolyTerm(ChildAt(t, 0), varSeen);
    case '/':
      return IsPolyTerm(ChildAt(t, 0), varSeen) && IsFreeOf(ChildAt(t, 1), gPolyVar);
    default:
      if (PolyVarPowerDegree(t) >= 0 || IsPolyVarName(t)) {
        varSeen = true;
        return true;
      }
      return false;
  }
}

ObjHandle NewVarPower(int i) {
  return NewPower(gPolyVar ? QuietCopy(gPolyVar) : NewOne(), NewInt(i));
}

ObjHandle NewListTerm(ObjHandle c, int i) { return NewProduct(c, NewVarPower(i)); }

// Splits t (consumed) into its coefficient (returned) and its degree in the main variable.
ObjHandle SplitTerm(ObjHandle t, int& degree) {
  degree = 0;
  switch (TypeOf(t)) {
    case '*':
      for (int i = 0; i < ChildCount(t); ++i) {
        int d;
        // The extracted power leaves a factor 1 behind, so positions do not shift: 3 * x^2 * y
        // becomes 3 * 1 * y with degree 2. The scan stops at the first power found, which presumes
        // that powers of the variable are already merged into one factor.
        SetChildQuietly(t, i, SplitTerm(TakeChild(t, i), d));
        if (d > 0 || Commute(ChildAt(t, i)) > kClassMatrix) {
          degree = d;
          break;
        }
      }
      return t;
    case '-':
    case '/':
      SetChildQuietly(t, 0, SplitTerm(TakeChild0(t), degree));
      return t;
    default:
      break;
  }
  if (int d = PolyVarPowerDegree(t); d >= 0) {
    DisposeObjQuietly(t);
    degree = d;
    return NewOne();
  }
  if (IsPolyVarName(t)) {
    DisposeObjQuietly(t);
    degree = 1;
    return NewOne();
  }
  return t;
}

// Inserts the power into a product coefficient before its first factor of class above 3, or
// makes the product c * power.
ObjHandle InsertPower(ObjHandle c, ObjHandle power) {
  if (!IsType(c, '*')) return NewProduct(c, power);
  int n = 0;
  while (n < ChildCount(c) && Commute(ChildAt(c, n)) <= kClassMatrix) ++n;
  InsertChild(c, n, power);
  return c;
}

// Symbolic coefficients count as 0 and so do not widen the trimming tolerance in PolyAdd.
double NumberMagnitude(ObjHandle c) {
  if (IsSignedReal(c) || IsIntegerAtom(WithoutNegation(c))) return std::fabs(GetRealValue(c));
  return 0;
}

bool IsNegligibleLead(ObjHandle c, double scale) {
  if (IsSignedReal(c)) return std::fabs(GetRealValue(c)) <= scale * kTrimFactor;
  return IsZero(c);
}

}  // namespace

ObjHandle PolyVar() { return gPolyVar; }

ObjHandle PolyVarTakeSaved() {
  ObjHandle saved = gPolyVar;
  gPolyVar = kNoObj;
  return saved;
}

// Disposes the current variable first, so `saved` must not be the handle that is still installed.
void PolyVarRestore(ObjHandle saved) {
  DisposeObjQuietly(gPolyVar);
  gPolyVar = saved;
}

void PolyVarClear() { PolyVarRestore(kNoObj); }

SavedPolyVar::~SavedPolyVar() {
  DisposeObjQuietly(gPolyVar);
  gPolyVar = saved_;
}

bool FindPolyVar(ObjHandle e) {
  // The old variable is gone before e is searched, and stays cleared if nothing is found. The
  // candidate found is borrowed from e, hence the copy.
  PolyVarClear();
  ObjHandle c =
      IsType(WithoutNegation(e), '+') ? CandidateInSum(WithoutNegation(e)) : CandidateIn(e);
  if (c) gPolyVar = QuietCopy(c);
  return static_cast<bool>(c);
}

bool IsPolyInVar(ObjHandle e) {
  if (!gPolyVar) return false;
  bool varSeen = false;
  if (IsType(e, '+')) {
    for (int i = 0; i < ChildCount(e); ++i) {
      if (!IsPolyTerm(ChildAt(e, i), varSeen)) return false;
    }
    return true;
  }
  return IsPolyTerm(e, varSeen) && varSeen;
}

ObjHandle PolyCoeff(ObjHandle list, int i) { return ChildAt(ChildAt(list, i), 0); }

ObjHandle NewMonomialList(ObjHandle c, int i) {
  OwnedObj coefficient(c);
  OwnedObj list(NewNary('+', 1));
  SetChildQuietly(list.get(), 0, NewListTerm(NewZero(), 0));
  AddCoeff(list.get(), coefficient.release(), i);
  return list.release();
}

ObjHandle NewLinearList(ObjHandle root) {
  OwnedObj list(NewNary('+', 2));
  SetChildQuietly(list.get(), 0, NewListTerm(UnwrapQuietly(NewNegation(root)), 0));
  SetChildQuietly(list.get(), 1, NewListTerm(NewOne(), 1));
  return list.release();
}

ObjHandle CoeffList(ObjHandle e) {
  OwnedObj sum(IsType(e, '+') ? e : kNoObj);
  if (!sum.get()) {
    sum.reset(NewNary('+', 1));
    SetChildQuietly(sum.get(), 0, e);
  }
  // A variable set beforehand is kept, which lets several expressions be turned into lists over
  // the same variable.
  if (!gPolyVar && !FindPolyVar(sum.get())) {
    OwnedObj c(SimpObj(UnwrapQuietly(sum.release())));
    ObjHandle list = NewNary('+', 1);
    SetChildQuietly(list, 0, NewProduct(c.release(), NewPower(NewOne(), NewZero())));
    return list;
  }
  OwnedObj list(NewNary('+', 1));
  SetChildQuietly(list.get(), 0, NewListTerm(NewZero(), 0));
  // Terms may come in any order and repeat a degree: x^2 + 5 + 3 * x^2 grows the list to degree 2,
  // then puts 5 at index 0 and adds 3 * 1 to the 1 at index 2.
  for (int i = 0; i < ChildCount(sum.get()); ++i) {
    int degree;
    ObjHandle c = SplitTerm(TakeChild(sum.get(), i), degree);
    AddCoeff(list.get(), c, degree);
  }
  return list.release();
}

ObjHandle CoeffListToExpr(ObjHandle list) {
  OwnedObj owner(list);
  int n = ChildCount(list);
  OwnedObj result(NewNary('+', n));
  for (int i = 0; i < n; ++i) {
    ObjHandle c = TakeChild0(ChildAt(list, i));
    // Powers are rebuilt from the current main variable, not taken from the list. Index 0 gets no
    // power and index 1 the bare variable, so coefficients 5, 0, 3 become 3 * x^2 + 0 * x + 5.
    ObjHandle term = i == 0 ? c : InsertPower(c, i == 1 ? QuietCopy(gPolyVar) : NewVarPower(i));
    SetChildQuietly(result.get(), n - 1 - i, term);
  }
  return UnwrapQuietly(result.release());
}

void AddCoeff(ObjHandle list, ObjHandle c, int i) {
  OwnedObj coefficient(c);
  // Appends zero terms up to index i, keeping term k at position k as every reader of a list
  // expects.
  for (int k = ChildCount(list); k <= i; ++k) InsertChild(list, k, NewListTerm(NewZero(), k));
  ObjHandle term = ChildAt(list, i);
  if (IsZero(ChildAt(term, 0))) {
    SetChildQuietly(term, 0, coefficient.release());
  } else if (!IsZero(c)) {
    OwnedObj sum(NewSum(TakeChild0(term), coefficient.release()));
    // Without automatic simplification a cancelled sum would stay unevaluated, and the IsZero
    // tests used for trimming and skipping could miss it.
    if (!AutoSimplifyOn()) sum.reset(SimpObj(SimpObj(sum.release())));
    SetChildQuietly(term, 0, sum.release());
  }
}

ObjHandle PolyAdd(ObjHandle a, ObjHandle b) {
  OwnedObj result(a), addend(b);
  double scale = 0;
  for (int i = 0; i < ChildCount(b); ++i) {
    ObjHandle c = TakeChild0(ChildAt(b, i));
    // The magnitude has to be read before AddCoeff consumes c.
    scale += NumberMagnitude(c);
    AddCoeff(result.get(), c, i);
  }
  ObjHandle list = result.get();
  // Only the leading end is trimmed; inner zeros hold their positions. If b's only nonzero
  // coefficient is the real -2.5, scale is 2.5 and a real leading remainder up to 2.5e-14 is
  // dropped.
  while (ChildCount(list) > 0 && IsNegligibleLead(PolyCoeff(list, ChildCount(list) - 1), scale)) {
    DeleteChildRange(list, ChildCount(list) - 1, ChildCount(list));
  }
  return result.release();
}

void PolyNegate(ObjHandle a) {
  for (int i = 0; i < ChildCount(a); ++i) {
    ObjHandle term = ChildAt(a, i);
    SetChildQuietly(term, 0, UnwrapQuietly(NewNegation(TakeChild0(term))));
  }
}

ObjHandle PolyMul(ObjHandle a, ObjHandle b) {
  // Both lists are disposed at the end, so squaring needs a separate copy as the second argument.
  OwnedObj left(a), right(b);
  OwnedObj result(NewNary('+', 1));
  SetChildQuietly(result.get(), 0, NewListTerm(NewZero(), 0));
  for (int i = 0; i < ChildCount(a); ++i) {
    if (IsZero(PolyCoeff(a, i))) continue;
    for (int j = 0; j < ChildCount(b); ++j) {
      if (IsZero(PolyCoeff(b, j))) continue;
      // Coefficients are copied because each may enter several products, and a's factor stays on
      // the left. For 1 + x times -1 + x, index 1 collects 1 and -1, giving -1, 0, 1.
      AddCoeff(result.get(), NewProduct(QuietCopy(PolyCoeff(a, i)), QuietCopy(PolyCoeff(b, j))),
               i + j);
    }
  }
  return result.release();
}

ObjHandle PolyDerivative(ObjHandle a) {
  int n = ChildCount(a);
  // Going upwards, each slot takes its successor's coefficient before that one is overwritten: 5,
  // 3, 4 becomes 3, 8 once the last term is deleted. A constant leaves an empty list.
  for (int i = 0; i + 1 < n; ++i) {
    ObjHandle next = TakeChild0(ChildAt(a, i + 1));
    SetChildQuietly(ChildAt(a, i), 0, SimpObj(NewProduct(NewInt(i + 1), next)));
  }
  if (n > 0) DeleteChildRange(a, n - 1, n);
  return a;
}

bool IsZeroPoly(ObjHandle list) {
  for (int i = 0; i < ChildCount(list); ++i) {
    // Works on copies, leaving the list unchanged. Only an integer 0 counts as zero here; a
    // coefficient that ends up as a real number does not.
    OwnedObj c(SimpObj(QuietCopy(PolyCoeff(list, i))));
    c.reset(SimpObj(SimpObj(ExpandStep(c.release()))));
    if (!IsType(c.get(), 'i') || IntPayload(c.get()) != 0) return false;
  }
  return true;
}

}  // namespace zv
