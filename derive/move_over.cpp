#include "derive/move_over.h"

#include <utility>
#include <vector>

#include "algebra/commute.h"
#include "core/child_ops.h"
#include "core/commute_classes.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"
#include "derive/equation_sides.h"
#include "derive/unwrap.h"

namespace zv {
namespace {

void ToSingleCase(const UnWrapCase& c) { UnWrapCases().assign(1, c); }

// The side holding x becomes op(rest, x) and the walk carries x over; 0, or the error that stops
// it (a factor that does not commute stands before x).
int MoveTermOrFactor(ObjHandle p, ObjHandle x) {
  int k = IndexInParent(x);
  ObjType type = TypeOf(p);
  bool leadingMatrix = false;
  if (type == '*') {
    for (int i = 0; i <= k; ++i) {
      int cls = Commute(ChildAt(p, i));
      if (cls > kClassMatrix) return kErrCannotIsolateFurther;
      bool atEnd = k == 0 || k == ChildCount(p) - 1;
      if (cls == kClassMatrix && !atEnd) return kErrCannotIsolateFurther;
      if (cls == kClassMatrix && k == 0 && i == 0) leadingMatrix = true;
    }
  }
  OwnedObj moved(TakeChild(p, k));
  DeleteChildRange(p, k, k + 1);
  ObjHandle equation = ParentOf(p);
  int side = IndexInParent(p);
  OwnedObj rest(UnwrapQuietly(TakeChild(equation, side)));
  OwnedObj node(NewNary(type, 2));
  ObjHandle restObj = rest.get();
  SetChild(node.get(), leadingMatrix ? 1 : 0, rest.release());
  SetChild(node.get(), leadingMatrix ? 0 : 1, moved.release());
  SetChild(equation, side, node.release());
  UnWrapToTarget(restObj);
  return 0;
}

void Reciprocate(ObjHandle equation, int side) {
  ObjHandle s = ChildAt(equation, side);
  if (TypeOf(s) == '/') {
    ObjHandle n = TakeChild(s, 0);
    SetChild(s, 0, TakeChild(s, 1));
    SetChild(s, 1, n);
    return;
  }
  SetChild(equation, side, NewReciprocal(TakeChild(equation, side)));
}

// One move of x over its parent p; 0, or the error of a term or factor that cannot move.
int MoveOverStep(ObjHandle equation, ObjHandle p, ObjHandle x) {
  if (p == equation) {
    int side = IndexInParent(x);
    OwnedObj moved(TakeChild(equation, side));
    SetChild(equation, side, NewZero());
    SetChild(equation, 1 - side,
             NewSum(TakeChild(equation, 1 - side), NewNegation(moved.release())));
    UnWrapCase& c = UnWrapCases()[0];
    c.node = ChildAt(equation, side);
    return 0;
  }
  switch (TypeOf(p)) {
    case '/':
      if (IndexInParent(x) == 1) {
        UnWrapToTarget(ChildAt(p, 0));
        return 0;
      }
      UnWrapToTarget(ChildAt(p, 1));
      if (UnWrapError() != 0) return 0;
      for (UnWrapCase& c : UnWrapCases()) {
        ObjHandle eq = ParentOf(c.node);
        Reciprocate(eq, 0);
        Reciprocate(eq, 1);
        c.node = ChildAt(eq, 0);
      }
      return 0;
    case '+':
    case '*':
      return MoveTermOrFactor(p, x);
    default:
      UnWrapToTarget(ChildCount(p) == 2 && IsBinaryOp(p) ? ChildAt(p, 1 - IndexInParent(x)) : x);
      return 0;
  }
}

bool IsProductOrQuotient(ObjHandle obj) {
  return obj && (TypeOf(obj) == '*' || TypeOf(obj) == '/');
}

// n/d becomes n * (1/d) in place; a part that was d becomes the reciprocal.
ObjHandle QuotientToProduct(ObjHandle q, ObjHandle& part) {
  bool denominator = part == ChildAt(q, 1);
  ObjHandle n = TakeChild(q, 0);
  ObjHandle reciprocal = NewReciprocal(TakeChild(q, 1));
  ObjHandle product = NewProduct(n, reciprocal);
  ReplaceInParent(q, product);
  if (denominator) part = reciprocal;
  return product;
}

// One pass: the product q (part's parent) merges into its parent s.
void MergeIntoParent(ObjHandle q, ObjHandle& part) {
  ObjHandle s = ParentOf(q);
  switch (TypeOf(s)) {
    case '*': {
      int at = IndexInParent(q);
      for (int k = ChildCount(q) - 1; k >= 0; --k) InsertChild(s, at + 1, TakeChild(q, k));
      DeleteChildRange(s, at, at + 1);
      return;
    }
    case '-':
      InsertChild(q, ChildCount(q), NewMinusOne());
      return ReplaceInParent(s, DetachFromParent(q));
    default:  // a quotient
      if (IndexInParent(q) == 0) {
        InsertChild(q, ChildCount(q), NewReciprocal(TakeChild(s, 1)));
        return ReplaceInParent(s, DetachFromParent(q));
      }
      ObjHandle reciprocal = NewReciprocal(SwapInParent(part, NewOne()));
      ObjHandle parent = ParentOf(s);
      int index = IndexInParent(s);
      SetChild(parent, index, NewProduct(reciprocal, TakeChild(parent, index)));
      part = reciprocal;
  }
}

// Flattens the products and quotients around part until it is a side or a term or factor of
// one; false when that takes more than five passes or the part is not inside such a nest.
bool FlattenForMoveOver(ObjHandle& part) {
  for (int pass = 0; pass < 5; ++pass) {
    ObjHandle q = ParentOf(part);
    ObjHandle s = q ? ParentOf(q) : kNoObj;
    if (!IsProductOrQuotient(q) || !(IsProductOrQuotient(s) || (s && TypeOf(s) == '-')))
      return false;
    if (TypeOf(q) == '/') q = QuotientToProduct(q, part);
    MergeIntoParent(q, part);
    ObjHandle parent = ParentOf(part);
    if (TypeOf(parent) == '=' || TypeOf(ParentOf(parent)) == '=') return true;
  }
  return false;
}

}  // namespace

int MoveOverAt(ObjHandle part) {
  int error = 0;
  int side = 0;
  ObjHandle equation = EquationAbove(part, side);
  for (ObjHandle p = ParentOf(part); p != equation; p = ParentOf(part)) {
    if (!IsUnaryOp(p) && !(TypeOf(p) == ';' && IndexInParent(part) != 0)) break;
    part = p;
  }
  bool swapped = side == 1;
  if (swapped) FlipRelational(equation);
  ObjHandle p = ParentOf(part);
  if (p == equation || ParentOf(p) == equation || FlattenForMoveOver(part)) {
    StartSingleCase(part);
  } else {
    int k = IndexInParent(part);
    ObjType type = TypeOf(p);
    UnWrapToTarget(p);
    if (UnWrapError() != 0) return 0;
    for (UnWrapCase& c : UnWrapCases())
      if (TypeOf(c.node) == type && ChildCount(c.node) > k) c.node = ChildAt(c.node, k);
  }
  std::vector<UnWrapCase> cases = UnWrapCases(), done;
  for (const UnWrapCase& c : cases) {
    ObjHandle eq = EquationAbove(c.node, side);
    ToSingleCase(c);
    error = MoveOverStep(eq, ParentOf(c.node), c.node);
    for (UnWrapCase& result : UnWrapCases()) {
      if (result.record[0].count == 1) result.record = c.record;
      done.push_back(result);
    }
    if (swapped) FlipRelational(eq);
    if (UnWrapError() != 0 || error != 0) break;
  }
  UnWrapCases() = std::move(done);
  return error;
}

}  // namespace zv
