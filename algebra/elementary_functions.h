// The built-in functions as the algebra sees them: inverse pairs, the branches that solving
// adds, cancellation of a function against its inverse, and the logarithm of a product.
#pragma once

#include <cstdint>

#include "core/objects.h"

namespace zv {

// What solving f(u) = y for u adds to u = finv(y) (bits of the branch flags).
enum BranchFlag : uint8_t {
  kBranchPeriodic = 1,       // + 2·pi·n, n a fresh integer constant
  kBranchImaginary = 2,      // the period carries i
  kBranchHalfPeriod = 4,     // pi·n, no factor 2
  kBranchTwoCases = 8,       // a second case from -finv(y)
  kBranchPiMinus = 16,       // with kBranchTwoCases: the second case is pi - finv(y)
  kBranchVector2Of2 = 32,    // the period is the second element of (0, term)
  kBranchVector2Of3 = 64,    // the middle element of (0, term, 0)
  kBranchVector3Of3 = 128,   // the last element of (0, 0, term)
};

// The built-in id of f's inverse, -1 when it has none (log's inverse, 10^y, has no id).
int InverseBuiltinId(int id);
// The branch flags of solving built-in id, with its inverse id.
uint8_t InverseBranchInfo(int id, int& inverse);

// The inverse of built-in function f applied to argument (10^x for log), or null when f has no
// known inverse or its name cannot be had (nothing is consumed then).
ObjHandle ApplyInverseFunction(ObjHandle f, ObjHandle argument);
// f(finv(y)) becomes y, and finv(f(y)) too where that holds: always for the one-to-one
// functions, for the inverses of the periodic and even ones (arcsin(sin(y)), arccosh(cosh(y)))
// only when y is a real constant on the principal range. Any other call is returned as it is.
// Consumes call.
ObjHandle CancelInverseCall(ObjHandle call);

// The built-in id of a function: a name's, or the base's of a subscripted name (log_b, ln_b).
int FunctionBuiltinId(ObjHandle f);
// log(a·b·c) = log(a) + log(b) + log(c) for log and ln (a base kept); any other call, or a
// product whose factors do not commute, is returned as it is. Consumes call.
ObjHandle ExpandLogCall(ObjHandle call);

}  // namespace zv
