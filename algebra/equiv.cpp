#include "algebra/equiv.h"

#include <cmath>
#include <cstring>

#include "algebra/recursion_guard.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/declarations.h"
#include "core/name_binding.h"
#include "core/number_text.h"
#include "core/owned_obj.h"

namespace zv {
namespace {

bool gNumeric = false;

bool Equiv(ObjHandle a, ObjHandle b);

// Undeclared names are bound where they can be, number text becomes a number.
ObjHandle NormalizeLeaf(ObjHandle obj) {
  while (TypeOf(obj) == '(') obj = ChildAt(obj, 0);
  if (TypeOf(obj) == '\'') TryBindName(obj);
  else if (TypeOf(obj) == 'n') ConvertNumberText(obj);
  return obj;
}

bool EquivChildren(ObjHandle a, ObjHandle b) {
  int n = ChildCount(a);
  if (n != ChildCount(b)) return false;
  for (int i = 0; i < n; ++i)
    if (!Equiv(ChildAt(a, i), ChildAt(b, i))) return false;
  return true;
}

bool EquivMatrix(ObjHandle a, ObjHandle b) {
  int ra, ca, rb, cb;
  GetDimensions(a, ra, ca);
  GetDimensions(b, rb, cb);
  return ra == rb && ca == cb && EquivChildren(a, b);
}

bool EquivQuestion(ObjHandle, ObjHandle) { return gNumeric; }
bool EquivInt(ObjHandle a, ObjHandle b) { return IntPayload(a) == IntPayload(b); }
bool EquivWildcard(ObjHandle a, ObjHandle b) {
  return WildcardPayload(a)[0] == WildcardPayload(b)[0];
}
bool EquivText(ObjHandle a, ObjHandle b) {
  return std::strncmp(TextPayload(a), TextPayload(b), kObjTextSize) == 0;
}

bool EquivReal(ObjHandle a, ObjHandle b) {
  double x = RealPayload(a), y = RealPayload(b);
  if (x == 0 && y == 0) return true;
  return std::fabs((x - y) / (x + y)) < 1e-13;
}

// Two declarations of one container are different names; declarations of different containers
// declare the same name when the names, kinds and meanings agree.
bool EquivDeclaredName(ObjHandle a, ObjHandle b) {
  ObjHandle da = getvardef(a), db = getvardef(b);
  if (da == db) return true;
  if (ParentOf(da) == ParentOf(db)) return false;
  return DeclKind(da) == DeclKind(db) && DeclBuiltinId(da) == DeclBuiltinId(db) &&
         Equiv(ChildAt(da, 0), ChildAt(db, 0));
}

constexpr OpTable<bool(ObjHandle, ObjHandle)> MakeEquivOps() {
  OpTable<bool(ObjHandle, ObjHandle)> table("UnEquiv");
  table.Register("!$%()*+,-/:;<=>[\\]^_acdjlpsx{|", EquivChildren);
  table.Register('m', EquivMatrix);
  table.Register('?', EquivQuestion);
  table.Register('i', EquivInt);
  table.Register('`', EquivWildcard);
  table.Register('\'', EquivText);
  table.Register('r', EquivReal);
  table.Register('v', EquivDeclaredName);
  return table;
}

constinit OpTable<bool(ObjHandle, ObjHandle)> gEquivOps = MakeEquivOps();

bool Equiv(ObjHandle a, ObjHandle b) {
  if (!a || !b) return a == b;
  RecursionGuard guard;
  a = NormalizeLeaf(a);
  b = NormalizeLeaf(b);
  ObjType ta = TypeOf(a), tb = TypeOf(b);
  if (ta == tb) return gEquivOps(a, b);
  if (gNumeric && (ta == 'i' || ta == 'r') && (tb == 'i' || tb == 'r')) {
    double x = ta == 'i' ? IntPayload(a) : RealPayload(a);
    double y = tb == 'i' ? IntPayload(b) : RealPayload(b);
    return x == y;
  }
  return false;
}

bool EquivInMode(ObjHandle a, ObjHandle b, bool numeric) {
  bool saved = gNumeric;
  gNumeric = numeric;
  try {
    bool equal = Equiv(a, b);
    gNumeric = saved;
    return equal;
  } catch (...) {
    gNumeric = saved;
    throw;
  }
}

}  // namespace

OpTable<bool(ObjHandle, ObjHandle)>& EquivOps() { return gEquivOps; }

bool ExprEqual(ObjHandle a, ObjHandle b) { return EquivInMode(a, b, false); }
bool ExprEqualNumeric(ObjHandle a, ObjHandle b) { return EquivInMode(a, b, true); }

ObjHandle ReplaceAll(ObjHandle e, ObjHandle old, ObjHandle replacement) {
  OwnedObj owner(e);
  RecursionGuard guard;
  if (ExprEqual(e, old)) {
    owner.reset();
    return DupObj(replacement);
  }
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i) {
    ObjHandle child = ChildAt(e, i);
    if (!child) continue;
    ObjHandle replaced = ReplaceAll(TakeChild(e, i), old, replacement);
    SetChild(e, i, replaced);
  }
  return owner.release();
}

}  // namespace zv
