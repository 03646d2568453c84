#include "algebra/expand.h"

#include "algebra/commute.h"
#include "algebra/owned.h"
#include "algebra/rules.h"
#include "algebra/simp.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "base/errors.h"
#include "core/number_text.h"
#include "core/numbers.h"
#include "numeric/builtin_ids.h"
#include "core/builtin_names.h"
#include "base/interrupt_poll.h"

namespace zv {

uint8_t gBigExpandAnswerExpand = 0;

namespace {

bool gExpandDeep = true;
int gExpandCount = 0;

// Restores the descend switch when a step ends, whichever way.
struct DeepScope {
  explicit DeepScope(bool deep) : saved(gExpandDeep) { gExpandDeep = deep; }
  ~DeepScope() { gExpandDeep = saved; }
  bool saved;
};

bool IsMatrix(ObjHandle e) { return TypeOf(e) == 'm'; }

// A scalar added to a square matrix adds that multiple of the identity; matrices of one shape
// add entry by entry. Any mismatch keeps the node.
ObjHandle ExpandMatrixSum(ObjHandle e) {
  e = ExpandChildren(e);
  Owned owner(e);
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
  Owned result(NewMatrixObj(rows, columns));
  int n = ChildCount(e);
  for (int j = 0; j < rows; ++j) {
    for (int k = 0; k < columns; ++k) {
      ObjHandle entry = NewNary(static_cast<ObjType>(TypeOf(e)), n);
      SetChild(result.get(), j * columns + k, entry);
      for (int i = 0; i < n; ++i) {
        ObjHandle c = ChildAt(e, i);
        ObjHandle part = IsMatrix(c) ? DupObj(ChildAt(c, j * columns + k))
                                     : (j == k ? DupObj(c) : NewZero());
        SetChild(entry, i, part);
      }
    }
  }
  return result.release();
}

// Terms of a sum numerator each divided by the denominator. Polynomial division and partial
// fractions come from the polynomial module; until it is there, a quotient of polynomials is
// divided term by term like any other.
ObjHandle ExpandQuotient(ObjHandle e) {
  Owned owner(e);
  if (ExpandDescends()) {
    ObjHandle p = TakeChild0(e);
    SetChild0(e, SimpObj(ExpandObj(p)));
    ObjHandle q = TakeChild1(e);
    SetChild1(e, SimpObj(ExpandObj(q)));
  }
  ObjHandle p = ChildAt(e, 0);
  if (TypeOf(p) != '+') return owner.release();
  p = TakeChild0(e);
  Owned numerator(p);
  for (int i = 0; i < ChildCount(p); ++i) {
    ObjHandle t = TakeChild(p, i);
    SetChild(p, i, NewQuotient(t, DupObj(ChildAt(e, 1))));
  }
  return numerator.release();
}

bool IsLogFunction(ObjHandle f) {
  if (TypeOf(f) == '_') f = ChildAt(f, 0);
  int id = GetBuiltinId(f);
  return id == kBuiltinLog || id == kBuiltinLn;
}

// log(a·b·c) = log a + log b + log c when every factor but the last is a scalar.
ObjHandle ExpandApply(ObjHandle e) {
  e = ExpandChildren(e);
  Owned owner(e);
  ObjHandle f = ChildAt(e, 0), argument = ChildAt(e, 1);
  if (!IsLogFunction(f) || TypeOf(argument) != '*') return owner.release();
  int n = ChildCount(argument);
  for (int i = 0; i + 1 < n; ++i)
    if (Commute(ChildAt(argument, i)) > kClassScalar) return owner.release();
  Owned sum(NewNary('+', n));
  for (int i = 0; i < n; ++i)
    SetChild(sum.get(), i, NewCall(DupObj(f), DupObj(ChildAt(argument, i))));
  return sum.release();
}

bool VectorLength(ObjHandle m, int& length) {
  int rows, columns;
  GetDimensions(m, rows, columns);
  if (rows != 1 && columns != 1) return false;
  length = rows * columns;
  return true;
}

ObjHandle Entry(ObjHandle m, int i) { return DupObj(ChildAt(m, i)); }

ObjHandle CrossTerm(ObjHandle a, ObjHandle b, int i, int j) {
  return NewSum(NewProduct(Entry(a, i), Entry(b, j)),
                NewNegation(NewProduct(Entry(a, j), Entry(b, i))));
}

ObjHandle ExpandVectorProduct(ObjHandle e) {
  e = ExpandChildren(e);
  Owned owner(e);
  ObjHandle a = ChildAt(e, 0), b = ChildAt(e, 1);
  if (!IsMatrix(a) || !IsMatrix(b)) return owner.release();
  bool dot = TypeOf(e) == 'd';
  int error = dot ? kErrDotProduct : kErrCrossProduct;
  int na, nb;
  if (!VectorLength(a, na) || !VectorLength(b, nb) || na != nb) FailWithObj(error, e);
  if (dot) {
    Owned sum(NewNary('+', na));
    for (int i = 0; i < na; ++i) SetChild(sum.get(), i, NewProduct(Entry(a, i), Entry(b, i)));
    return sum.release();
  }
  if (na == 2) return CrossTerm(a, b, 0, 1);
  if (na != 3) FailWithObj(error, e);
  Owned row(NewMatrixObj(1, 3));
  SetChild(row.get(), 0, CrossTerm(a, b, 1, 2));
  SetChild(row.get(), 1, CrossTerm(a, b, 2, 0));
  SetChild(row.get(), 2, CrossTerm(a, b, 0, 1));
  return row.release();
}

ObjHandle ExpandIterProduct(ObjHandle e) {
  ObjHandle result = ExpIteration(ChildAt(e, 0), e, '*');
  if (!result) return e;
  DisposeObj(e);
  return result;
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
  table.Register("!'():<=>?[\\]`imprsv{l,%$|ajf_", ExpandChildren);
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

bool ExpandDescends() { return gExpandDeep && gExpandCount < kExpandDispatchBudget; }

ObjHandle ExpandChildren(ObjHandle e) {
  if (!gExpandDeep || gExpandCount > kExpandDispatchBudget) return e;
  Owned owner(e);
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i) {
    if (!ChildAt(e, i)) continue;
    SetChild(e, i, ExpandObj(TakeChild(e, i)));
  }
  return owner.release();
}

ObjHandle ExpandObj(ObjHandle e) {
  Owned owner(e);
  PollInterrupt();
  ++gExpandCount;
  if (ChildCount(e) >= 2) {
    if (ObjHandle rewritten = FindUserRuleResult(e, kComputationExpand)) {
      DisposeObj(owner.release());
      owner.reset(rewritten);
    }
  }
  PollInterrupt();
  return gExpandOps(owner.release());
}

ObjHandle ExpandStep(ObjHandle e) {
  gExpandCount = 0;
  Owned owner(e);
  ObjHandle result;
  {
    DeepScope deep(true);
    result = ExpandObj(owner.release());
  }
  return AutoSimplify(result);
}

ObjHandle MiniExpandStep(ObjHandle e) {
  DeepScope deep(false);
  return AutoSimplify(ExpandObj(AutoSimplify(e)));
}

}  // namespace zv
