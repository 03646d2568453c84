/*
 * Turns a variable's bounds into a range of two plain numbers. Each bound is evaluated under a
 * guard, and one that is missing or unusable is filled in from the other or from the default.
 */
#include "graphs/default_ranges.h"

#include <cmath>
#include <optional>

#include "base/errors.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "numeric/calc.h"
#include "numeric/knowledge.h"

namespace zv {
namespace {

constexpr double kDefaultEnd = 3;

std::optional<double> FiniteBound(ObjHandle bound) {
  if (!bound) return std::nullopt;
  double value = NAN;
  if (RunGuarded([&] { value = CalcReal(bound); }) != 0 || !std::isfinite(value))
    return std::nullopt;
  return value;
}

}  // namespace

ObjHandle GoodRangeFromBounds(ObjHandle lower, ObjHandle upper) {
  const std::optional<double> l = FiniteBound(lower), u = FiniteBound(upper);
  double low = -kDefaultEnd, high = kDefaultEnd;
  if (l && u) {
    low = *l;
    high = *u;
  } else if (l) {
    low = *l;
    // A lone lower bound of 5 gives 5...10 and one of -2 gives -2...0, so the range never
    // collapses to a point.
    high = *l > 0 ? 2 * *l : *l == 0 ? kDefaultEnd : 0;
  } else if (u) {
    high = *u;
    low = *u > 0 ? 0 : *u == 0 ? -kDefaultEnd : 2 * *u;
  }
  OwnedObj from(NewReal(low)), to(NewReal(high));
  return NewRange(from.release(), to.release());
}

ObjHandle DefaultGraphRanges(ObjHandle variable) {
  ObjHandle lower, upper;
  int inclusive = 0;
  // The handles start uninitialised, so a failed lookup must clear both before they are used.
  if (RunGuarded([&] { GetNameBounds(variable, lower, upper, inclusive); }) != 0)
    lower = upper = kNoObj;
  return GoodRangeFromBounds(lower, upper);
}

}  // namespace zv
