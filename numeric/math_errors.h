// The mathematics library reports domain and range errors through errno; the numeric code turns
// them into the undefined value. Call ClearMathError before the library call and MathErrorSince
// right after it.
#pragma once

#include <cerrno>
#include <cfloat>
#include <cmath>

namespace zv {

inline void ClearMathError() { errno = 0; }
inline bool MathErrorSince() { return errno != 0; }
inline bool MathRangeErrorSince() { return errno == ERANGE; }
// Whether the call that gave `result` failed. An underflow is not a failure: its result (zero
// or a denormal) is the nearest value there is, as the power operator's own underflow gives 0.
inline bool MathFailedFor(double result) {
  return errno == EDOM || (errno == ERANGE && !(std::fabs(result) < DBL_MIN));
}

}  // namespace zv
