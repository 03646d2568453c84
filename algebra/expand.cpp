#include "algebra/expand.h"

#include <utility>

#include "algebra/commute.h"
#include "algebra/elementary_functions.h"
#include "algebra/equiv.h"
#include "algebra/integrate_rational.h"
#include "algebra/matrix_products.h"
#include "algebra/node_copies.h"
#include "algebra/recursion_guard.h"
#include "algebra/poly_entry.h"
#include "algebra/rules.h"
#include "algebra/simp.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "base/work_budget.h"
#include "core/alert_obj.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/number_text.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"
#include "numeric/builtin_ids.h"

namespace zv {
namespace {

// The Expand step in progress.
struct ExpandState {
  // Whether handlers replace the children of what they rewrite by their expansions
  // (gExpandDeep).
  bool deep = true;
  // ExpandObj's dispatches since the step began (gExpandCount): a budget, not a depth.
  int count = 0;
  // The next quotient expanded is the remainder of a division: it is not divided again (a
  // remainder whose leading coefficient is 0 only in fact would divide without end).
  bool remainderNext = false;
};
ExpandState gExpand;

// Restores the descend switch when a step ends, whichever way.
struct DeepScope {
  explicit DeepScope(bool deep) : saved(gExpand.deep) { gExpand.deep = deep; }
  ~DeepScope() { gExpand.deep = saved; }
  bool saved;
};

bool IsMatrix(ObjHandle e) { return TypeOf(e) == 'm'; }

// A scalar added to a square matrix adds that multiple of the identity; matrices of one shape
// add entry by entry. Any mismatch keeps the node.
ObjHandle ExpandMatrixSum(ObjHandle e) {
  e = ExpandChildren(e);
  OwnedObj owner(e);
  int rows = -1, columns = -1;
  for (int i = 0; i < ChildCount(e); ++i) {
    ObjHandle c = ChildAt(e, i);
    if (!IsMatrix(c)) continue;
    int r, k;
    GetDimensions(c, r, k);
    if (rows >= 0 && (r != rows || k != columns)) return owner.release();
    rows = r;
    columns = k;
  }
  if (rows < 0) return owner.release();
  for (int i = 0; i < ChildCount(e); ++i) {
    ObjHandle c = ChildAt(e, i);
    if (!IsMatrix(c) && (Commute(c) > kClassScalar || rows != columns)) return owner.release();
  }
  OwnedObj result(NewMatrixObj(rows, columns));
  int n = ChildCount(e);
  for (int j = 0; j < rows; ++j) {
    for (int k = 0; k < columns; ++k) {
      ObjHandle entry = NewNary(static_cast<ObjType>(TypeOf(e)), n);
      SetChild(result.get(), j * columns + k, entry);
      for (int i = 0; i < n; ++i) {
        ObjHandle c = ChildAt(e, i);
        ObjHandle part =
            IsMatrix(c) ? DupObj(ChildAt(c, j * columns + k)) : (j == k ? DupObj(c) : NewZero());
        SetChild(entry, i, part);
      }
    }
  }
  return result.release();
}

bool HasPolynomialShape(ObjHandle q) {
  return TypeOf(q) == '*' || (TypeOf(q) == '^' && TypeOf(ChildAt(q, 0)) == '+');
}

// Q + R/q from a division that left a remainder, simplified with auto-simplify on for the while.
ObjHandle QuotientWithRemainder(ObjHandle quotient, ObjHandle remainder, ObjHandle q) {
  bool wasOn = AutoSimplifyOn();
  OwnedObj top(quotient), rest(remainder);
  ObjHandle copy = DupObj(q);
  OwnedObj fraction(NewQuotient(rest.release(), copy));
  SetAutoSimplify(true);
  struct Restore {
    bool on;
    ~Restore() { SetAutoSimplify(on); }
  } restore{wasOn};
  if (wasOn) {
    gExpand.remainderNext = true;
    fraction.reset(ExpandStep(fraction.release()));
    gExpand.remainderNext = false;
  }
  ObjHandle t = top.release();
  return AutoSimplify(NewSum(t, fraction.release()));
}

bool IsQuotientBy(ObjHandle e, ObjHandle q) {
  return TypeOf(e) == '/' && ExprEqual(ChildAt(e, 1), q);
}

// Quotients: partial fractions, polynomial division, then a sum numerator divided term by term.
ObjHandle ExpandQuotient(ObjHandle e) {
  OwnedObj owner(e);
  const bool ofRemainder = std::exchange(gExpand.remainderNext, false);
  if (HasPolynomialShape(ChildAt(e, 1))) {
    if (ObjHandle fractions = PartialFractionsOf(ChildAt(e, 0), ChildAt(e, 1))) return fractions;
  }
  if (ExpandDescends()) {
    SetChild0(e, SimpObj(ExpandObj(TakeChild0(e))));
    SetChild1(e, SimpObj(ExpandObj(TakeChild1(e))));
  }
  ObjHandle p = ChildAt(e, 0), q = ChildAt(e, 1);
  PolyQuotient division{kNoObj, kNoObj};
  bool divided = false;
  if (!ofRemainder && (TypeOf(p) == '+' || TypeOf(p) == '^')) {
    PollInterrupt();
    divided = DividePolynomials(p, q, division);
  }
  if (divided) {
    OwnedObj quotient(division.quotient), remainder(division.remainder);
    const bool exact = quotient.get() && IsZero(remainder.get());
    if (exact && IsQuotientBy(quotient.get(), q)) {
      // Division by what is a constant in the main variable (root(-9,3) - 2·9^(1/3)) gives the
      // quotient back as it was: expanding that again would never end, so the terms are divided
      // one by one below instead.
    } else if (exact) {
      ObjHandle result = ExpandObj(quotient.release());
      return AutoSimplifyOn() ? SimpObj(result) : result;
    } else if (quotient.get()) {
      ObjHandle top = quotient.release();
      return QuotientWithRemainder(top, remainder.release(), q);
    } else {
      SetChild0(e, remainder.release());
      p = ChildAt(e, 0);
    }
  }
  if (TypeOf(p) == 'm') {
    ObjHandle matrix = TakeChild0(e);
    ObjHandle scale = NewReciprocal(TakeChild1(e));
    DisposeObjQuietly(owner.release());
    return MultiplyWithMatrix(scale, matrix);
  }
  if (TypeOf(p) != '+') return owner.release();
  OwnedObj numerator(TakeChild0(e));
  p = numerator.get();
  for (int i = 0; i < ChildCount(p); ++i) {
    ObjHandle copy = DupObj(q);
    ObjHandle t = TakeChild(p, i);
    SetChild(p, i, NewQuotient(t, copy));
  }
  return numerator.release();
}

// log(a·b·c) = log a + log b + log c when every factor but the last is a scalar.
ObjHandle ExpandApply(ObjHandle e) { return ExpandLogCall(ExpandChildren(e)); }

bool VectorLength(ObjHandle m, int& length) {
  int rows, columns;
  GetDimensions(m, rows, columns);
  if (rows != 1 && columns != 1) return false;
  length = rows * columns;
  return true;
}

// a_i · b_j from copies of the entries.
ObjHandle EntryProduct(ObjHandle a, int i, ObjHandle b, int j) {
  return NodeOfCopies(NewProduct, ChildAt(a, i), ChildAt(b, j));
}

ObjHandle CrossTerm(ObjHandle a, ObjHandle b, int i, int j) {
  OwnedObj first(EntryProduct(a, i, b, j));
  ObjHandle second = NewNegation(EntryProduct(a, j, b, i));
  return NewSum(first.release(), second);
}

ObjHandle ExpandVectorProduct(ObjHandle e) {
  e = ExpandChildren(e);
  OwnedObj owner(e);
  ObjHandle a = ChildAt(e, 0), b = ChildAt(e, 1);
  if (!IsMatrix(a) || !IsMatrix(b)) return owner.release();
  bool dot = TypeOf(e) == 'd';
  int error = dot ? kErrDotProduct : kErrCrossProduct;
  int na, nb;
  if (!VectorLength(a, na) || !VectorLength(b, nb) || na != nb) FailWithObj(error, e);
  if (dot) {
    OwnedObj sum(NewNary('+', na));
    for (int i = 0; i < na; ++i) SetChild(sum.get(), i, EntryProduct(a, i, b, i));
    return sum.release();
  }
  if (na == 2) return CrossTerm(a, b, 0, 1);
  if (na != 3) FailWithObj(error, e);
  OwnedObj row(NewMatrixObj(1, 3));
  SetChild(row.get(), 0, CrossTerm(a, b, 1, 2));
  SetChild(row.get(), 1, CrossTerm(a, b, 2, 0));
  SetChild(row.get(), 2, CrossTerm(a, b, 0, 1));
  return row.release();
}

ObjHandle ExpandIterProduct(ObjHandle e) {
  OwnedObj owner(e);
  ObjHandle result = ExpIteration(ChildAt(e, 0), e, '*');
  return result ? result : owner.release();
}

// The adjoint of a matrix: transposed, each entry's adjoint.
ObjHandle ExpandAdjoint(ObjHandle e) {
  OwnedObj owner(e);
  if (ExpandDescends()) SetChild0(e, ExpandObj(TakeChild0(e)));
  ObjHandle m = ChildAt(e, 0);
  if (!IsMatrix(m)) return owner.release();
  int rows, columns;
  GetDimensions(m, rows, columns);
  OwnedObj result(NewMatrixObj(columns, rows));
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      ObjHandle entry = NewUnary('a', DupObj(ChildAt(m, i * columns + j)));
      SetChild(result.get(), j * rows + i, ExpandObj(entry));
    }
  }
  return result.release();
}

// The integral of a matrix, entry by entry; of a rational function, its integral; of anything
// else, its parts expanded. Both of the latter run under the integral's work budget: the
// partial fractions of a large integrand cost as much as integrating it.
ObjHandle ExpandIntegral(ObjHandle e) {
  if (!IsMatrix(ChildAt(e, 0))) return ExpandRationalIntegral(e, ExpandStep, ExpandChildren);
  OwnedObj owner(e);
  ObjHandle m = ChildAt(e, 0);
  int rows, columns;
  GetDimensions(m, rows, columns);
  OwnedObj result(NewMatrixObj(rows, columns));
  for (int k = 0; k < rows * columns; ++k) {
    OwnedObj integral(DupObj(e));
    SetChild0(integral.get(), ExpandObj(DupObj(ChildAt(m, k))));
    SetChild(result.get(), k, integral.release());
  }
  return result.release();
}

ObjHandle ExpandNumberText(ObjHandle e) {
  ConvertNumberText(e);
  return e;
}

// Records the operation has no rewrite for (graphs, plots, comments) reach here from user
// input: an alert, never a stop.
ObjHandle ExpandUnsupported(ObjHandle e) { FailWithObj(kErrUnimplemented, e); }

constexpr OpTable<ObjHandle(ObjHandle)> MakeExpandOps() {
  OpTable<ObjHandle(ObjHandle)> table("UnExpand", ExpandUnsupported);
  table.Register("!'():<=>?[\\]`imprsv{l,f_", ExpandChildren);
  table.Register("%$", ExpandRootNode);
  table.Register('|', ExpandAbs);
  table.Register('a', ExpandAdjoint);
  table.Register('j', ExpandIntegral);
  table.Register("+-", ExpandMatrixSum);
  table.Register('*', ExpandProduct);
  table.Register('/', ExpandQuotient);
  table.Register('^', ExpandPower);
  table.Register(';', ExpandApply);
  table.Register("dc", ExpandVectorProduct);
  table.Register('x', ExpandIterProduct);
  table.Register('n', ExpandNumberText);
  return table;
}

constinit OpTable<ObjHandle(ObjHandle)> gExpandOps = MakeExpandOps();

}  // namespace

OpTable<ObjHandle(ObjHandle)>& ExpandOps() { return gExpandOps; }

bool ExpandDeepOn() { return gExpand.deep; }

bool ExpandDescends() { return gExpand.deep && gExpand.count < kExpandDispatchBudget; }

ObjHandle ExpandChildren(ObjHandle e) {
  if (!gExpand.deep || gExpand.count > kExpandDispatchBudget) return e;
  OwnedObj owner(e);
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i) {
    if (!ChildAt(e, i)) continue;
    SetChild(e, i, ExpandObj(TakeChild(e, i)));
  }
  return owner.release();
}

ObjHandle ExpandObj(ObjHandle e) { return ExpandObjNoting(e).result; }

Expanded ExpandObjNoting(ObjHandle e) {
  OwnedObj owner(e);
  RecursionGuard guard;
  PollInterrupt();
  ++gExpand.count;
  if (ChildCount(e) >= 2) {
    if (ObjHandle rewritten = FindUserRuleResult(e, kComputationExpand)) {
      owner.reset(rewritten);
    }
  }
  PollInterrupt();
  const auto handler = gExpandOps.Find(TypeOf(owner.get()));
  if (handler == ExpandProduct) return ExpandProductNoting(owner.release());
  if (handler == ExpandPower) return ExpandPowerNoting(owner.release());
  return {gExpandOps(owner.release())};
}

ObjHandle ExpandStep(ObjHandle e) {
  gExpand.count = 0;
  // An integral Expand leaves is integrated again by the simplifying after it: both within the
  // time of one integral.
  SharedBudgetTime oneCommand;
  OwnedObj owner(e);
  Expanded expanded;
  {
    DeepScope deep(true);
    expanded = ExpandObjNoting(owner.release());
  }
  return expanded.canonical ? expanded.result : AutoSimplify(expanded.result);
}

ObjHandle MiniExpandStep(ObjHandle e) {
  DeepScope deep(false);
  SharedBudgetTime oneCommand;
  return AutoSimplify(ExpandObj(AutoSimplify(e)));
}

}  // namespace zv
