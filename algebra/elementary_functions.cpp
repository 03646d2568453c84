#include "algebra/elementary_functions.h"

#include <cmath>
#include <numbers>

#include "algebra/commute.h"
#include "algebra/free_of.h"
#include "algebra/numeric_guard.h"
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

namespace {

// Whether the inverse function id gives y back from its function's value at y.
bool InverseGivesBack(int id, double y) {
  constexpr double kPi = std::numbers::pi, kHalfPi = kPi / 2;
  switch (id) {
    case kBuiltinArcSin: return -kHalfPi <= y && y <= kHalfPi;
    case kBuiltinArcCsc: return -kHalfPi <= y && y <= kHalfPi && y != 0;
    case kBuiltinArcCos: return 0 <= y && y <= kPi;
    case kBuiltinArcSec: return 0 <= y && y <= kPi && y != kHalfPi;
    case kBuiltinArcTan: return -kHalfPi < y && y < kHalfPi;
    case kBuiltinArcCot: return 0 < y && y < kPi;
    case kBuiltinArcCosh:
    case kBuiltinArcSech: return y >= 0;
    default: return true;
  }
}

bool InvertsOnPrincipalRangeOnly(int id) {
  switch (id) {
    case kBuiltinArcSin:
    case kBuiltinArcCsc:
    case kBuiltinArcCos:
    case kBuiltinArcSec:
    case kBuiltinArcTan:
    case kBuiltinArcCot:
    case kBuiltinArcCosh:
    case kBuiltinArcSech: return true;
    default: return false;
  }
}

// Whether id(f(argument)), f the inverse of id, equals argument: always where id is the
// function and f its inverse (sin(arcsin(y)) = y); for an inverse of a periodic or even
// function only when the argument is a real constant on its principal range.
bool CancelsWith(int id, ObjHandle argument) {
  if (!InvertsOnPrincipalRangeOnly(id)) return true;
  if (!IsFreeOf(argument, kNoObj)) return false;
  Complex value{};
  return TryCalcComplex(argument, value) && value.im == 0 && InverseGivesBack(id, value.re);
}

}  // namespace

ObjHandle CancelInverseCall(ObjHandle call) {
  ObjHandle inner = ChildAt(call, 1);
  if (TypeOf(inner) != ';') return call;
  int id = GetBuiltinId(ChildAt(call, 0));
  if (id == 0 || GetBuiltinId(ChildAt(inner, 0)) != InverseBuiltinId(id)) return call;
  if (!CancelsWith(id, ChildAt(inner, 1))) return call;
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
