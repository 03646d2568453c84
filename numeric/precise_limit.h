// A one-sided limit read from many-digit samples of the body (numeric/precise_eval.h) at points
// sqrt(p)·10^-k from a finite point, or at ±sqrt(p)·10^k, for k from 1 to 1024 (p a prime):
// the samples settle on a value to far beyond a double's digits, grow without bound, or show no
// limit (they swing, creep too slowly to settle, or lose their digits). Doubles stop long before
// such points, and rounding makes their last values look settled where they are not.
#pragma once

#include <optional>

#include "core/objects.h"

namespace zv {

// The limit of body as variable approaches the point (`point` an expression, or kNoObj with
// infinity +1 or -1) from `side` ('+' from above, '-' from below): a number, an infinity, or
// NaN where the samples settle on nothing. No value when the body or the point cannot be
// evaluated in many digits, or the body has no real value next to the point. A Calc must be
// under way.
std::optional<double> PreciseOneSidedLimit(ObjHandle variable, ObjHandle point, int infinity,
                                           ObjHandle body, char side);

}  // namespace zv
