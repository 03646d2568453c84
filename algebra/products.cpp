#include <cmath>
#include <vector>

#include "algebra/commute.h"
#include "algebra/deriv.h"
#include "algebra/order.h"
#include "algebra/simp.h"
#include "algebra/sums_products.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "numeric/expr_checks.h"

namespace zv {
namespace {

ObjHandle TakeTerm(TermEntry& entry) {
  ObjHandle term = entry.term;
  entry.term = kNoObj;
  return term;
}

// The factors as one expression: nothing is null, one is itself, more a product.
ObjHandle ProductOf(std::vector<ObjHandle>& factors) {
  if (factors.empty()) return kNoObj;
  if (factors.size() == 1) return factors[0];
  ObjHandle product = NewNary('*', static_cast<int>(factors.size()));
  for (size_t i = 0; i < factors.size(); ++i) SetChild(product, static_cast<int>(i), factors[i]);
  return product;
}

// A run of commuting entries: positive exponents over negative ones.
ObjHandle ProductOfRun(TermList& list, int start, int end) {
  std::vector<ObjHandle> numerator, denominator;
  for (int i = start; i < end; ++i) {
    TermEntry& entry = list.entries[static_cast<size_t>(i)];
    if (entry.num == 0) continue;
    if (entry.num > 0) numerator.push_back(PowerFromRational(TakeTerm(entry), entry.num, entry.den));
    else denominator.push_back(PowerFromRational(TakeTerm(entry), -entry.num, entry.den));
  }
  ObjHandle top = ProductOf(numerator);
  if (!top) top = NewOne();
  ObjHandle bottom = ProductOf(denominator);
  return bottom ? NewQuotient(top, bottom) : top;
}

void Place(std::vector<ObjHandle>& factors, ObjHandle e) {
  if (IsType(e, '*') && ChildCount(e) >= 2) {
    for (int i = 0; i < ChildCount(e); ++i) factors.push_back(TakeChild(e, i));
    DisposeObj(e);
  } else {
    factors.push_back(e);
  }
}

bool AllQuotients(ObjHandle product) {
  for (int i = 0; i < ChildCount(product); ++i)
    if (!IsType(ChildAt(product, i), '/')) return false;
  return ChildCount(product) > 0;
}

// x/a * y/b = (x*y)/(a*b).
ObjHandle CombineQuotients(ObjHandle product) {
  int n = ChildCount(product);
  ObjHandle top = NewNary('*', n), bottom = NewNary('*', n);
  for (int i = 0; i < n; ++i) {
    ObjHandle q = TakeChild(product, i);
    SetChild(top, i, TakeChild0(q));
    SetChild(bottom, i, TakeChild1(q));
    DisposeObj(q);
  }
  DisposeObj(product);
  return NewQuotient(SimpOne(top), SimpOne(bottom));
}

// A factor 1 after the last factor, outside a leading negation.
ObjHandle AppendOne(ObjHandle e) {
  bool negated = IsType(e, '-');
  ObjHandle body = negated ? TakeChild0(e) : e;
  if (negated) DisposeObj(e);
  if (IsType(body, '*')) InsertChild(body, ChildCount(body), NewOne());
  else body = NewProduct(body, NewOne());
  return negated ? NewNegation(body) : body;
}

}  // namespace

ObjHandle PrependFactor(ObjHandle a, ObjHandle b) {
  if (!a) return b;
  if (!b) return a;
  if (!IsType(b, '*')) {
    ObjHandle product = NewNary('*', 1);
    SetChild0(product, b);
    b = product;
  }
  InsertChild(b, 0, a);
  return b;
}

ObjHandle QuotientOrSelf(ObjHandle a, ObjHandle b) {
  if (!b) return a;
  return NewQuotient(a ? a : NewOne(), b);
}

void OrderFactors(TermList& list) {
  std::vector<TermEntry>& entries = list.entries;
  std::vector<TermEntry> constants, others;
  for (TermEntry& entry : entries) {
    if (Commute(entry.term) == kClassConstant) constants.push_back(entry);
    else others.push_back(entry);
  }
  entries = constants;
  entries.insert(entries.end(), others.begin(), others.end());
  int start = 0;
  for (int i = 0; i <= list.Count(); ++i) {
    if (i < list.Count() && Commute(entries[static_cast<size_t>(i)].term) < kClassMatrix) continue;
    SortTermList(list, start, i, FactorOrder);
    start = i + 1;
  }
}

ObjHandle TermListToProduct(TermListPtr list) {
  std::vector<ObjHandle> factors;
  int runStart = -1;
  auto closeRun = [&](int end) {
    if (runStart < 0) return;
    Place(factors, ProductOfRun(*list, runStart, end));
    runStart = -1;
  };
  for (int i = 0; i < list->Count(); ++i) {
    TermEntry& entry = list->entries[static_cast<size_t>(i)];
    int c = Commute(entry.term);
    if (c <= kClassScalar && !IsType(entry.term, '*')) {
      if (runStart < 0) runStart = i;
      continue;
    }
    if (entry.num == 0) continue;
    closeRun(i);
    ObjHandle term = TakeTerm(entry);
    if (c < kClassMatrix && entry.num < 0)
      factors.push_back(NewReciprocal(PowerFromRational(term, -entry.num, entry.den)));
    else
      factors.push_back(PowerFromRational(term, entry.num, entry.den));
  }
  closeRun(list->Count());
  if (factors.size() > 1 && IsType(factors.back(), '*')) {
    ObjHandle last = factors.back();
    factors.pop_back();
    Place(factors, last);
  }
  ObjHandle product = ProductOf(factors);

  // The coefficient: sign, numerator and denominator.
  bool negative = false;
  ObjHandle coefficient = kNoObj, coefficientDen = kNoObj;
  bool absorbing = false;  // 0 or '?': the whole result
  if (list->exact) {
    int32_t n = list->coefficient.num, d = list->coefficient.den;
    if (d == 0) {
      coefficient = n != 0 ? NewInfinity() : NewQuestion();
      absorbing = n == 0;
      negative = n < 0;
    } else {
      negative = n < 0;
      if (negative) n = -n;
      if (n == 0) absorbing = true;
      if (n != 1) coefficient = NewInt(n);
      if (d != 1) coefficientDen = NewInt(d);
    }
  } else {
    double v = list->real;
    if (std::isnan(v)) {
      coefficient = NewQuestion();
      absorbing = true;
    } else {
      if (v < 0) {
        negative = true;
        v = -v;
      }
      if (v == 0) absorbing = true;
      if (std::fabs(v - 1) >= 1e-19) coefficient = NewReal(v);
    }
  }
  list.reset();
  if (absorbing) {
    DisposeObj(product);
    DisposeObj(coefficientDen);
    return coefficient ? coefficient : NewZero();
  }
  ObjHandle numerator = product, denominator = kNoObj;
  if (IsType(product, '/')) {
    numerator = TakeChild0(product);
    denominator = TakeChild1(product);
    DisposeObj(product);
    if (IsOne(numerator)) {
      DisposeObj(numerator);
      numerator = kNoObj;
    }
  }
  ObjHandle result = PrependFactor(QuotientOrSelf(coefficient, coefficientDen),
                                   QuotientOrSelf(numerator, denominator));
  if (!result) result = NewOne();
  return negative ? NewNegation(result) : result;
}

ObjHandle SimpProduct(ObjHandle e) {
  int before = Commute(e);
  e = ApplyDerivOperators(e);
  if (!IsType(e, '*')) return e;
  TermListPtr list = BuildTermList(e, '*', '/', '^');
  OrderFactors(*list);
  MergeTermList(*list);
  ObjHandle result = TermListToProduct(std::move(list));
  if (Commute(result) > before) result = AppendOne(result);
  if (IsType(result, '*') && AllQuotients(result)) result = CombineQuotients(result);
  return result;
}

ObjHandle SimpQuotient(ObjHandle e) {
  TermListPtr list = BuildTermList(e, '*', '/', '^');
  OrderFactors(*list);
  MergeTermList(*list);
  ObjHandle result = TermListToProduct(std::move(list));
  return IsType(result, '*') ? SimpOne(result) : result;
}

ObjHandle RebuildProduct(ObjHandle expr) {
  return TermListToProduct(BuildTermList(expr, '*', '/', '^'));
}

bool HasSummationFactor(ObjHandle expr) {
  if (IsType(expr, 's')) return true;
  if (!IsType(expr, '*')) return false;
  for (int i = 0; i < ChildCount(expr); ++i)
    if (IsType(ChildAt(expr, i), 's')) return true;
  return false;
}

}  // namespace zv
