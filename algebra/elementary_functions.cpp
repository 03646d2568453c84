#include "algebra/elementary_functions.h"

#include "algebra/commute.h"
#include "algebra/quiet_ops.h"
#include "base/errors.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"
#include "numeric/builtin_ids.h"

namespace zv {

int InverseBuiltinId(int id) {
  if (id >= kBuiltinFamilyBit) return InverseBuiltin(id);
  if (id >= kBuiltinFromPolar && id <= kBuiltinToSpherical) return id ^ 1;
  return -1;
}

uint8_t InverseBranchInfo(int id, int& inverse) {
  inverse = InverseBuiltinId(id);
  switch (id) {
    case kBuiltinSin:
    case kBuiltinCsc: return kBranchPeriodic | kBranchTwoCases | kBranchPiMinus;
    case kBuiltinCos:
    case kBuiltinSec: return kBranchPeriodic | kBranchTwoCases;
    case kBuiltinTan:
    case kBuiltinCot: return kBranchPeriodic | kBranchHalfPeriod;
    case kBuiltinCosh:
    case kBuiltinSech: return kBranchTwoCases;
    case kBuiltinExp: return kBranchPeriodic | kBranchImaginary;
    case kBuiltinFromPolar: return kBranchPeriodic | kBranchHalfPeriod | kBranchVector2Of2;
    case kBuiltinFromCylindrical: return kBranchPeriodic | kBranchHalfPeriod | kBranchVector2Of3;
    case kBuiltinFromSpherical: return kBranchPeriodic | kBranchVector3Of3;
    default: return 0;
  }
}

ObjHandle ApplyInverseFunction(ObjHandle f, ObjHandle argument) {
  int id = GetBuiltinId(f);
  if (id == kBuiltinLog) return NewPower(NewInt(10), argument);
  int inverse = InverseBuiltinId(id);
  if (inverse < 0) return kNoObj;
  ObjHandle name = kNoObj;
  // A user who declines to name the inverse leaves the call as it is.
  if (RunGuarded([&] { name = NameForBuiltin(inverse); }) != 0) {
    ClearFailing();
    return kNoObj;
  }
  return NewCall(name, argument);
}

ObjHandle CancelInverseCall(ObjHandle call) {
  ObjHandle inner = ChildAt(call, 1);
  if (TypeOf(inner) != ';') return call;
  int id = GetBuiltinId(ChildAt(call, 0));
  if (id == 0 || GetBuiltinId(ChildAt(inner, 0)) != InverseBuiltinId(id)) return call;
  OwnedObj outer(call);
  return TakeChild1(inner);
}

int FunctionBuiltinId(ObjHandle f) {
  int id = GetBuiltinId(f);
  if (id == 0 && TypeOf(f) == '_') id = GetBuiltinId(ChildAt(f, 0));
  return id;
}

namespace {

// The sum of the function applied to each factor of a product, or null when some factor but the
// last does not commute.
ObjHandle LogProductToSum(ObjHandle product, ObjHandle function) {
  int n = ChildCount(product);
  for (int i = 0; i + 1 < n; ++i)
    if (Commute(ChildAt(product, i)) > kClassScalar) return kNoObj;
  OwnedObj sum(NewNary('+', n));
  for (int i = 0; i < n; ++i)
    SetChildQuietly(sum.get(), i, NewCall(QuietCopy(function), QuietCopy(ChildAt(product, i))));
  return sum.release();
}

}  // namespace

ObjHandle ExpandLogCall(ObjHandle call) {
  int id = FunctionBuiltinId(ChildAt(call, 0));
  if (id != kBuiltinLog && id != kBuiltinLn) return call;
  ObjHandle argument = ChildAt(call, 1);
  if (TypeOf(argument) != '*') return call;
  ObjHandle sum = LogProductToSum(argument, ChildAt(call, 0));
  if (!sum) return call;
  DisposeObjQuietly(call);
  return sum;
}

}  // namespace zv
