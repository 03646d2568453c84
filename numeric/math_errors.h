// The mathematics library reports domain and range errors through errno; the numeric code turns
// them into the undefined value. Call ClearMathError before the library call and MathErrorSince
// right after it.
#pragma once

#include <cerrno>

namespace zv {

inline void ClearMathError() { errno = 0; }
inline bool MathErrorSince() { return errno != 0; }
inline bool MathRangeErrorSince() { return errno == ERANGE; }

}  // namespace zv
