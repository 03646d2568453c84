#include "algebra/poly_entry.h"

#include <vector>

#include "algebra/partial_fractions.h"
#include "algebra/poly_divide.h"
#include "algebra/poly_lists.h"
#include "algebra/quiet_ops.h"
#include "algebra/simp.h"
#include "core/dup_dispose.h"
#include "core/numbers.h"
#include "numeric/expr_checks.h"
#include "numeric/owned_obj.h"

namespace zv {
namespace {

// The parts of a denominator in order (the factors of a product; the base and the exponent of a
// power), a power with an integer exponent taken as its base.
std::vector<ObjHandle> DenominatorParts(ObjHandle q) {
  std::vector<ObjHandle> parts;
  if (IsType(q, '*') || IsType(q, '^')) {
    for (int i = 0; i < ChildCount(q); ++i) parts.push_back(ChildAt(q, i));
  } else {
    parts.push_back(q);
  }
  for (ObjHandle& f : parts) {
    if (IsType(f, '^') && IsIntegerAtom(ChildAt(f, 1))) f = ChildAt(f, 0);
  }
  return parts;
}

// A division's part as an expression: a list as its polynomial, highest power first.
ObjHandle PartExpr(ObjHandle part) { return IsType(part, '+') ? CoeffListToExpr(part) : part; }

}  // namespace

ObjHandle PartialFractionsOf(ObjHandle numerator, ObjHandle denominator) {
  SavedPolyVar savedVar;
  std::vector<ObjHandle> parts = DenominatorParts(denominator);
  bool found = false;
  for (ObjHandle f : parts) {
    if ((found = FindPolyVar(f))) break;
  }
  if (!found) return kNoObj;
  bool polynomial = IsPolyInVar(numerator);
  for (ObjHandle f : parts) polynomial = polynomial || IsPolyInVar(f);
  return polynomial ? PartialFracs(numerator, denominator) : kNoObj;
}

bool DividePolynomials(ObjHandle numerator, ObjHandle denominator, PolyQuotient& out) {
  out = {kNoObj, kNoObj};
  SavedPolyVar savedVar;
  if (!FindPolyVar(numerator) || !IsPolyInVar(denominator)) return false;
  struct Restore {
    bool saved = AutoSimplifyOn();
    ~Restore() { SetAutoSimplify(saved); }
  } restore;
  SetAutoSimplify(true);
  ObjHandle q, r;
  PolyDivide(QuietCopy(numerator), QuietCopy(denominator), q, r);
  OwnedObj quotient(q), remainder(r);
  out.remainder = PartExpr(remainder.release());
  out.quotient = PolyTerms(q) > 0 ? PartExpr(quotient.release()) : kNoObj;
  return true;
}

ObjHandle CollectLikePowers(ObjHandle sum) {
  SavedPolyVar savedVar;
  FindPolyVar(sum);
  return CoeffListToExpr(CoeffList(sum));
}

}  // namespace zv
