// Taylor series: a selected expression replaced by its polynomial in a chosen variable x around
// a point a (0 or a declared constant), Σ f^(i)(a) (x - a)^i / i!, the derivatives taken
// symbolically. Parts already polynomial of low enough degree stay as they are.
#pragma once

#include "core/objects.h"

namespace zv {

constexpr int kComputationTaylor = 12;
constexpr int kDefaultTaylorTerms = 4;
constexpr int kMaxTaylorOrder = 99;
constexpr int kErrTaylorRelation = 740;
constexpr int kErrTaylorDerivative = 741;
constexpr int kErrTaylorPointIsVariable = 742;
constexpr int kErrTaylorNoVariable = 743;

// The highest order the dialog accepts: below 1 gives 1, above 99 gives 99.
int ClampTaylorOrder(int order);

// The series of e in x around a (neither consumed) with n terms; consumes e. When a derivative
// cannot be taken, alert 741 and the series ends with the terms made so far.
ObjHandle TaylorExpand(ObjHandle e, int n, ObjHandle x, ObjHandle a);

// What a Taylor Series computation used, for its step record: the number of terms, and the
// declarations of the variable and of the point (null when the point was 0, and both null after
// a Cancel).
struct TaylorChoice {
  int terms;
  ObjHandle variableDecl;
  ObjHandle pointDecl;
};
// The Taylor Series computation on one selected part: asks for the variable, the point and the
// order (dialog 4114 through the host), expands and simplifies. Cancel returns e unchanged. 740
// for a relation. Consumes e; the caller owns the series.
struct TaylorResult {
  ObjHandle series;
  TaylorChoice choice;
};
TaylorResult TaylorApplyChoosing(ObjHandle e);
// The series alone, as the computation's step.
ObjHandle TaylorApply(ObjHandle e);

// The replay of a recorded step: the expansion with the recorded choice, without asking;
// point null for 0. Alert 742 (and e unchanged) when point and variable are the same. Consumes e
// only.
ObjHandle TaylorStep(ObjHandle e, int terms, ObjHandle variable, ObjHandle point);

}  // namespace zv
