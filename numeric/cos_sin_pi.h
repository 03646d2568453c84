// cos πx and sin πx with x reduced by half-turns first, so that integers and halves give exact
// zeros and the rounding of πx does not grow with |x|.
#pragma once

#include <utility>

namespace zv {

// (cos πx, sin πx); undefined for an infinite or undefined x.
std::pair<double, double> CosSinPi(double x);

}  // namespace zv
