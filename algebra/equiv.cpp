/*
 * Compares two expressions under one set of file-wide switches, which MatchSwitchScope saves and
 * restores so that comparisons can nest. Equiv normalizes both sides, lets a pattern wildcard
 * bind, and otherwise sends records of equal type through the operation table, whose handlers call
 * Equiv again on the children. Records of different types agree only as an integer and a real in
 * numeric mode, or through the matcher's implicit one. ReplaceAll builds on the exact comparison
 * to rewrite a tree in place.
 */
#include "algebra/equiv.h"

#include <cmath>
#include <cstring>

#include "algebra/recursion_guard.h"
#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/current_document.h"
#include "core/declarations.h"
#include "core/name_binding.h"
#include "core/number_text.h"
#include "core/owned_obj.h"

namespace zv {
namespace {

MatchSwitches gSwitches;

bool EquivChildrenFrom(ObjHandle a, ObjHandle b, int first) {
  int n = ChildCount(a);
  if (n != ChildCount(b)) return false;
  for (int i = first; i < n; ++i)
    if (!Equiv(ChildAt(a, i), ChildAt(b, i))) return false;
  return true;
}

bool EquivChildren(ObjHandle a, ObjHandle b) { return EquivChildrenFrom(a, b, 0); }

// Sums and products: position by position, else (matching) whatever the order. Bindings made
// by a failed positional try are backed out first.
bool EquivCommutative(ObjHandle a, ObjHandle b) {
  int n = ChildCount(a), m = ChildCount(b);
  // The expression may have more terms than the pattern but not fewer. Outside matching the counts
  // must agree, so a + b + c against a + b passes here and fails on the next line.
  if (n < m) return false;
  if (!gSwitches.matching) return n == m && EquivChildren(a, b);
  const WildcardMatcher& matcher = *gSwitches.matcher;
  int mark = matcher.bindingMark();
  if (n == m && EquivChildren(a, b)) return true;
  matcher.undoBindingsTo(mark);
  // The limit applies only to the search in any order; a longer sum whose terms already line up
  // has matched above.
  if (n > kMaxCommutativeTerms || m > kMaxCommutativeTerms) return false;
  return CommutativeMatch(a, b);
}

bool EquivMatrix(ObjHandle a, ObjHandle b) {
  int ra, ca, rb, cb;
  GetDimensions(a, ra, ca);
  GetDimensions(b, rb, cb);
  // Comparing the shape matters because a 2 by 3 and a 3 by 2 matrix both hold six entries.
  return ra == rb && ca == cb && EquivChildren(a, b);
}

// An indefinite integral of 0 never counts as equal outside numeric mode with auto-casing on.
bool EquivIntegral(ObjHandle a, ObjHandle b) {
  if (!EquivChildren(a, b)) return false;
  if (gSwitches.numeric || ChildCount(a) != 1 || !gAutoCasingOn) return true;
  ObjHandle body = ChildAt(a, 0);
  return !(TypeOf(body) == 'i' && IntPayload(body) == 0);
}

bool EquivQuestion(ObjHandle, ObjHandle) { return gSwitches.numeric; }
bool EquivInt(ObjHandle a, ObjHandle b) { return IntPayload(a) == IntPayload(b); }
bool EquivWildcard(ObjHandle a, ObjHandle b) {
  return WildcardPayload(a)[0] == WildcardPayload(b)[0];
}
bool EquivText(ObjHandle a, ObjHandle b) {
  return std::strncmp(TextPayload(a), TextPayload(b), kObjTextSize) == 0;
}

bool EquivReal(ObjHandle a, ObjHandle b) { return RealsEquiv(RealPayload(a), RealPayload(b)); }

bool EquivDeclaredName(ObjHandle a, ObjHandle b) {
  return DeclarationsEquiv(getvardef(a), getvardef(b));
}

// Propositions and theories: their children pairwise.
bool EquivContainer(ObjHandle a, ObjHandle b) {
  if (ChildCount(a) != ChildCount(b)) return false;
  for (int i = FirstChildIndex(a); i < ChildCount(a); ++i)
    if (!Equiv(ChildAt(a, i), ChildAt(b, i))) return false;
  return true;
}

// Records that have no comparison (graphs, plots, comments) reach here from user input: an
// alert, never a stop.
bool EquivUnsupported(ObjHandle a, ObjHandle) { FailWithObj(kErrUnimplemented, a); }

constexpr OpTable<bool(ObjHandle, ObjHandle)> MakeEquivOps() {
  OpTable<bool(ObjHandle, ObjHandle)> table("UnEquiv", EquivUnsupported);
  table.Register("!$%(),-/:;<=>[\\]^_acdlpsx{|", EquivChildren);
  table.Register("*+", EquivCommutative);
  table.Register('j', EquivIntegral);
  table.Register('m', EquivMatrix);
  table.Register('?', EquivQuestion);
  table.Register('i', EquivInt);
  table.Register('`', EquivWildcard);
  table.Register('\'', EquivText);
  table.Register('r', EquivReal);
  table.Register('v', EquivDeclaredName);
  table.Register("ABCHIMNPQT", EquivContainer);
  return table;
}

constinit OpTable<bool(ObjHandle, ObjHandle)> gEquivOps = MakeEquivOps();

// Starts from default switches, so a comparison made in the middle of a pattern match binds no
// wildcards and keeps its own depth count.
bool EquivInMode(ObjHandle a, ObjHandle b, bool numeric) {
  MatchSwitches switches;
  switches.numeric = numeric;
  MatchSwitchScope scope(switches);
  return Equiv(a, b);
}

}  // namespace

ObjHandle NormalizeLeaf(ObjHandle obj) {
  while (TypeOf(obj) == '(') obj = ChildAt(obj, 0);
  // Both conversions work on the record itself, so a mere comparison can change its arguments.
  // Callers must read the type again afterwards, as Equiv does.
  if (TypeOf(obj) == '\'')
    TryBindName(obj);
  else if (TypeOf(obj) == 'n')
    ConvertNumberText(obj);
  return obj;
}

bool RealsEquiv(double x, double y) {
  // Two zeros would give 0/0, a NaN that fails the test below. The difference is measured against
  // the sum: 1 and 1 + 1e-13 give about 5e-14 and are equal, while 0 and 1e-300 give 1 and are
  // not.
  if (x == 0 && y == 0) return true;
  return std::fabs((x - y) / (x + y)) < 1e-13;
}

bool DeclarationsEquiv(ObjHandle da, ObjHandle db) {
  if (da == db) return true;
  if (ParentOf(da) == ParentOf(db)) return false;
  return DeclKind(da) == DeclKind(db) && DeclBuiltinId(da) == DeclBuiltinId(db) &&
         Equiv(ChildAt(da, 0), ChildAt(db, 0));
}

MatchSwitches& CurrentMatchSwitches() { return gSwitches; }
MatchSwitchScope::MatchSwitchScope(const MatchSwitches& switches) : saved_(gSwitches) {
  gSwitches = switches;
}
MatchSwitchScope::~MatchSwitchScope() { gSwitches = saved_; }

OpTable<bool(ObjHandle, ObjHandle)>& EquivOps() { return gEquivOps; }

bool Equiv(ObjHandle a, ObjHandle b) {
  if (!a || !b) return a == b;
  RecursionGuard guard;
  a = NormalizeLeaf(a);
  b = NormalizeLeaf(b);
  ObjType ta = TypeOf(a), tb = TypeOf(b);
  // Comes before the type comparison so that a wildcard can meet an expression of another type.
  // Only b is looked at, so the arguments cannot be swapped while matching.
  if (gSwitches.matching && tb == '`') return gSwitches.matcher->bindWildcard(a, b);
  if (ta == tb) {
    ++gSwitches.depth;
    // A destructor takes the depth back after the handler's result has been computed, whichever
    // way the handler returns.
    struct DepthBack {
      ~DepthBack() { --gSwitches.depth; }
    } back;
    return gEquivOps(a, b);
  }
  if (gSwitches.numeric && (ta == 'i' || ta == 'r') && (tb == 'i' || tb == 'r')) {
    double x = ta == 'i' ? IntPayload(a) : RealPayload(a);
    double y = tb == 'i' ? IntPayload(b) : RealPayload(b);
    // Exact, unlike two reals, which go through RealsEquiv: the integer 2 equals 2.0 here but not
    // 2.0 + 1e-14.
    return x == y;
  }
  if (gSwitches.matching && gSwitches.constantsOf) return gSwitches.matcher->matchImplicitOne(a, b);
  return false;
}

bool ExprEqual(ObjHandle a, ObjHandle b) { return EquivInMode(a, b, false); }
bool ExprEqualNumeric(ObjHandle a, ObjHandle b) { return EquivInMode(a, b, true); }

namespace {

void ReplaceInside(ObjHandle e, ObjHandle old, ObjHandle replacement) {
  RecursionGuard guard;
  for (int i = FirstChildIndex(e); i < ChildCount(e); ++i) {
    ObjHandle child = ChildAt(e, i);
    if (!child) continue;
    // A replaced child is not entered again, so replacing x by x + 1 ends after one pass even
    // though the copy contains x.
    if (ExprEqual(child, old))
      SetChild(e, i, DupObj(replacement));
    else
      ReplaceInside(child, old, replacement);
  }
}

}  // namespace

ObjHandle ReplaceAll(ObjHandle e, ObjHandle old, ObjHandle replacement) {
  OwnedObj owner(e);
  if (ExprEqual(e, old)) {
    // Disposes e before the copy is made, so replacement must not be a part of e.
    owner.reset();
    return DupObj(replacement);
  }
  ReplaceInside(e, old, replacement);
  return owner.release();
}

}  // namespace zv
