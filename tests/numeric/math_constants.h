// π and e as doubles, for the numeric suites' expected values.
#pragma once

#include <numbers>

namespace zv::test {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kE = std::numbers::e;

}  // namespace zv::test
