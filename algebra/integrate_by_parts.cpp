#include "algebra/integrate_by_parts.h"

#include "algebra/integral.h"
#include "algebra/quiet_ops.h"
#include "algebra/simp.h"
#include "base/alerts.h"
#include "core/alert_obj.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/current_document.h"
#include "core/name_binding.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/sel_parts.h"

namespace zv {
namespace {

// The integral above a selected object, the way up passing products, quotients and negations
// only; 736 when there is none.
ObjHandle IntegralAbove(ObjHandle obj) {
  for (ObjHandle node = ParentOf(obj); node; node = ParentOf(node)) {
    ObjType type = TypeOf(node);
    if (type == 'j') return node;
    if (type != '*' && type != '/' && type != '-') break;
  }
  Fail(kErrIntegrateByParts);
}

bool IsDifferentialName(ObjHandle e) { return GetBuiltinId(e) == kBuiltinDifferential; }

// The variable of integration a selected part names: x of a part d·x, the last factor of a
// product whose second-last factor is d, or x of a factor d·x of a product; null when none.
ObjHandle DifferentialVariable(ObjHandle part) {
  if (TypeOf(part) != '*') return kNoObj;
  int n = ChildCount(part);
  if (n >= 2 && IsDifferentialName(ChildAt(part, n - 2))) return ChildAt(part, n - 1);
  for (int i = 0; i < n; ++i) {
    ObjHandle factor = ChildAt(part, i);
    if (TypeOf(factor) == '*' && ChildCount(factor) == 2 && IsDifferentialName(ChildAt(factor, 0)))
      return ChildAt(factor, 1);
  }
  return kNoObj;
}

// A copy of a selected part, turned into its reciprocal once for every quotient on the way up to
// the integrand in whose denominator it stands.
ObjHandle CopyOfPart(const SelEntry& entry, ObjHandle integrand) {
  ObjHandle copy = ExtractSelPart(entry, true);
  if (!copy) copy = NewOne();
  for (ObjHandle node = entry.obj; node != integrand && ParentOf(node); node = ParentOf(node))
    if (TypeOf(ParentOf(node)) == '/' && IndexInParent(node) == 1) copy = NewReciprocal(copy);
  return copy;
}

// Replaces a selected part by 1 in u (the detached integrand); returns the new u.
ObjHandle ReplacePartByOne(ObjHandle u, const SelEntry& entry) {
  if (entry.obj == u) return ReplaceSelPart(u, entry.range, NewOne());
  ObjHandle parent = ParentOf(entry.obj);
  int index = IndexInParent(entry.obj);
  ObjHandle detached = DetachFromParent(entry.obj);
  SetChildQuietly(parent, index, ReplaceSelPart(detached, entry.range, NewOne()));
  return u;
}

ObjHandle IndefiniteIntegral(ObjHandle integrand) {
  ObjHandle integral = NewNary('j', 1);
  SetChildQuietly(integral, 0, integrand);
  return integral;
}

// u·v - ∫ v du, v = ∫ dv; with limits [u·v] between them - ∫ (between them) v du.
ObjHandle BuildPartsResult(ObjHandle integral, ObjHandle u, ObjHandle dv, ObjHandle x) {
  OwnedObj v(IndefiniteIntegral(QuietCopy(dv)));
  OwnedObj first(NewProduct(QuietCopy(u), QuietCopy(v.get())));
  if (ChildCount(integral) >= 3) {
    OwnedObj at(NewNary(')', 3));
    SetChildQuietly(at.get(), 0, first.release());
    SetChildQuietly(at.get(), 1, NewEquation(QuietCopy(x), QuietCopy(ChildAt(integral, 1))));
    SetChildQuietly(at.get(), 2, NewEquation(QuietCopy(x), QuietCopy(ChildAt(integral, 2))));
    first.reset(at.release());
  }
  // With Auto Casing on, the antiderivative carries a fresh arbitrary constant.
  if (gAutoCasingOn) {
    OwnedObj constant(NewFreshName('r'));
    first.reset(NewSum(first.release(), constant.release()));
  }
  // The integrals made on the way are parts of this one result: they add no constants of their
  // own, which would differ between the two copies of v.
  NoArbitraryConstants oneConstant;
  OwnedObj du(SimpObj(SimpObj(NewProduct(NameForBuiltin(kBuiltinDifferential), QuietCopy(u)))));
  OwnedObj vSimplified(SimpObj(SimpObj(v.release())));
  OwnedObj second(QuietCopy(integral));
  SetChildQuietly(second.get(), 0, NewProduct(vSimplified.release(), du.release()));
  return NewDifference(first.release(), second.release());
}

}  // namespace

ObjHandle FindPartsIntegral(const Selection& parts) {
  ObjHandle integral = kNoObj;
  for (int i = 0; parts.entries[i].obj; ++i) {
    ObjHandle found = IntegralAbove(parts.entries[i].obj);
    if (integral && found != integral) Fail(kErrIntegrateByParts);
    integral = found;
  }
  if (!integral) Fail(kErrIntegrateByParts);
  return integral;
}

ObjHandle IntegrateByPartsAt(const Selection& parts) {
  ObjHandle integral = FindPartsIntegral(parts);
  ObjHandle parent = ParentOf(integral);
  int index = IndexInParent(integral);
  OwnedObj taken(parent ? DetachFromParent(integral) : integral);
  OwnedObj fallback(QuietCopy(integral));
  OwnedObj u(TakeChild0(integral));
  OwnedObj dv(NewNary('*', 0));
  ObjHandle x = kNoObj;
  for (int i = 0; parts.entries[i].obj; ++i) {
    const SelEntry& entry = parts.entries[i];
    InsertChild(dv.get(), 0, CopyOfPart(entry, u.get()));
    if (!x) x = DifferentialVariable(ChildAt(dv.get(), 0));
    u.reset(ReplacePartByOne(u.release(), entry));
  }
  OwnedObj result;
  if (x) {
    OwnedObj variable(QuietCopy(x));
    dv.reset(UnwrapTrivial(dv.release()));
    SetChildQuietly(integral, 0, NewQuestion());
    OwnedObj built(BuildPartsResult(integral, u.get(), dv.get(), variable.get()));
    NoArbitraryConstants oneConstant;
    result.reset(AutoSimplify(built.release()));
  } else {
    ShowAlert(kErrIntegrateByParts);
    result.reset(fallback.release());
  }
  ObjHandle placed = result.release();
  if (parent) SetChildQuietly(parent, index, placed);
  return placed;
}

}  // namespace zv
