#include "algebra/commute.h"

#include <algorithm>

#include "algebra/recursion_guard.h"
#include "core/builtin_names.h"
#include "core/constructors.h"
#include "core/declarations.h"
#include "core/name_binding.h"

namespace zv {
namespace {

// The largest class of atLeast and children [0, count).
int LargestClassOfFirst(ObjHandle e, int count, int atLeast) {
  int c = atLeast;
  for (int i = 0; i < count; ++i) c = std::max(c, Commute(ChildAt(e, i)));
  return c;
}

int LargestChildClass(ObjHandle e, int atLeast) {
  return LargestClassOfFirst(e, ChildCount(e), atLeast);
}

int MaxOfChildren(ObjHandle e) { return LargestChildClass(e, kClassConstant); }
int ClassOfBoth(ObjHandle e) { return std::max(Commute(ChildAt(e, 0)), Commute(ChildAt(e, 1))); }
int ClassOfChild(ObjHandle e) { return Commute(ChildAt(e, 0)); }
int Constant(ObjHandle) { return kClassConstant; }
int Operator(ObjHandle) { return kClassOperator; }
int MatrixAsScalar(int c) { return c == kClassMatrix ? kClassScalar : c; }

// A matrix argument or index counts by its largest element.
int ClassOfElements(ObjHandle e) {
  return TypeOf(e) == 'm' ? LargestChildClass(e, 0) : Commute(e);
}

int ClassOfIndex(ObjHandle e) {
  return std::max(Commute(ChildAt(e, 0)), ClassOfElements(ChildAt(e, 1)));
}

int ClassOfAbs(ObjHandle e) { return MatrixAsScalar(ClassOfChild(e)); }
int ClassOfCross(ObjHandle e) { return std::max(ClassOfBoth(e), kClassMatrix); }
int ClassOfDot(ObjHandle e) { return MatrixAsScalar(ClassOfBoth(e)); }

int ClassOfCall(ObjHandle e) {
  ObjHandle function = ChildAt(e, 0), argument = ChildAt(e, 1);
  int c = 0;
  if (TypeOf(argument) == 'm' && ChildCount(argument) <= 10) {
    int rows, columns;
    GetDimensions(argument, rows, columns);
    c = rows == 1 ? LargestChildClass(argument, 0) : Commute(argument);
  } else {
    c = Commute(argument);
  }
  if (TypeOf(function) == '_') c = std::max(c, ClassOfElements(ChildAt(function, 1)));
  return c;
}

int ClassOfProduct(ObjHandle e) {
  int n = ChildCount(e);
  if (n == 0) return kClassConstant;
  int last = Commute(ChildAt(e, n - 1));
  if (last > kClassMatrix) return last;
  // The largest class of the factors, the last one's found already.
  return LargestClassOfFirst(e, n - 1, std::max(last, kClassConstant));
}

int ClassOfMatrix(ObjHandle e) { return LargestChildClass(e, kClassMatrix); }
int ClassOfConditional(ObjHandle e) { return LargestChildClass(ChildAt(e, 0), 0); }

// The class of an expression that binds a variable over a body, with the bounds' classes.
int BoundVariableClass(ObjHandle body, ObjHandle variable, ObjHandle lower, ObjHandle upper) {
  int b = Commute(body);
  if (!variable) return b;
  int v = Commute(variable);
  int r = std::max(lower ? Commute(lower) : 0, upper ? Commute(upper) : 0);
  if (v > b) return b;
  // The body may hold other variables of that class; without the lookup of other variables the
  // larger class is the safe answer.
  return std::max(b, r);
}

// Body, variable, lower bound and (with a fourth child) upper bound.
int ClassOfIterated(ObjHandle e) {
  if (ChildCount(e) < 3) return Commute(ChildAt(e, 0));
  return BoundVariableClass(ChildAt(e, 0), ChildAt(e, 1), ChildAt(e, 2),
                            ChildCount(e) > 3 ? ChildAt(e, 3) : kNoObj);
}

int ClassOfLimit(ObjHandle e) {
  return BoundVariableClass(ChildAt(e, 0), ChildAt(e, 1), ChildAt(e, 2), kNoObj);
}

int ClassOfEvaluateAt(ObjHandle e) {
  ObjHandle at = ChildAt(e, 1);
  if (TypeOf(at) != '=') return Commute(ChildAt(e, 0));
  ObjHandle upper = kNoObj;
  if (ChildCount(e) > 2) {
    ObjHandle to = ChildAt(e, 2);
    if (TypeOf(to) != '=') return Commute(ChildAt(e, 0));
    upper = ChildAt(to, 1);
  }
  return BoundVariableClass(ChildAt(e, 0), ChildAt(at, 0), ChildAt(at, 1), upper);
}

// The integrand's class; the integration variable's class joins in once integrals name it.
int ClassOfIntegral(ObjHandle e) { return Commute(ChildAt(e, 0)); }

int ClassOfDeclaration(ObjHandle declaration) {
  // The differential d is an operator whatever class it was declared with: it acts on the
  // factors after it, so it must never be moved past them.
  if (DeclBuiltinId(declaration) == kBuiltinDifferential) return kClassOperator;
  int kind = DeclKind(declaration);
  return kind >= kClassConstant && kind <= kClassOperator ? kind : kClassOperator;
}

int ClassOfDeclaredName(ObjHandle e) { return ClassOfDeclaration(getvardef(e)); }

// A name not bound yet has the class of the declaration it would be bound to; the name is left
// as it is.
int ClassOfUndeclaredName(ObjHandle e) {
  if (ObjHandle declaration = DeclarationToBind(e)) return ClassOfDeclaration(declaration);
  return kClassOperator;
}

int ClassOfWildcard(ObjHandle e) {
  char letter = static_cast<char>(WildcardPayload(e)[0]);
  if (letter <= 'n') return kClassConstant;
  if (letter <= 'q') return kClassOperator;
  return kClassScalar;
}

constexpr OpTable<int(ObjHandle)> MakeCommuteOps() {
  OpTable<int(ObjHandle)> table("UnCommute");
  table.Register("+-<=>", MaxOfChildren);
  table.Register("/^$", ClassOfBoth);
  table.Register('_', ClassOfIndex);
  table.Register("%a!(", ClassOfChild);
  table.Register('|', ClassOfAbs);
  table.Register('c', ClassOfCross);
  table.Register('d', ClassOfDot);
  table.Register("[\\]", Constant);
  table.Register(';', ClassOfCall);
  table.Register('*', ClassOfProduct);
  table.Register('x', ClassOfIterated);
  table.Register('j', ClassOfIntegral);
  table.Register(')', ClassOfEvaluateAt);
  table.Register('l', ClassOfLimit);
  table.Register('m', ClassOfMatrix);
  table.Register('{', ClassOfConditional);
  table.Register(":ps", Operator);
  table.Register('v', ClassOfDeclaredName);
  table.Register('\'', ClassOfUndeclaredName);
  table.Register("inr?", Constant);
  table.Register('`', ClassOfWildcard);
  return table;
}

constinit OpTable<int(ObjHandle)> gCommuteOps = MakeCommuteOps();

}  // namespace

OpTable<int(ObjHandle)>& CommuteOps() { return gCommuteOps; }

int Commute(ObjHandle expr) {
  if (!expr) return 0;
  RecursionGuard guard;
  return gCommuteOps(expr);
}

}  // namespace zv
