// The order dispatch of the Bessel functions and the arithmetic behind it.
#include "numeric/bessel.h"

#include <cmath>
#include <cstdint>
#include <boost/math/special_functions/bessel.hpp>

#include "base/float_values.h"
#include "base/interrupt_poll.h"

namespace zv {
namespace {

enum class Kind { kJ, kY, kI, kK };

// Boost's methods may step through the order one unit at a time without polling; beyond this
// order they are used only where the value is already known to leave the doubles or to be
// a power series, and the integer orders of Y and K recur upwards here, polling.
constexpr double kLargestSteppedOrder = 1e5;

// Boost's functions give the undefined value or an infinity where they cannot give a number,
// never raising: no exception may leave the engine's arithmetic.
using namespace boost::math::policies;
using QuietPolicy =
    policy<domain_error<ignore_error>, pole_error<ignore_error>, overflow_error<ignore_error>,
           underflow_error<ignore_error>, evaluation_error<ignore_error>,
           rounding_error<ignore_error>, indeterminate_result_error<ignore_error>>;

// The function of order ν at x > 0 (negative orders by Boost's reflection).
double OfOrder(Kind kind, double nu, double x) {
  const bool bySeries = x * x < 10 * (std::fabs(nu) + 1);  // a power series, whatever the order
  if (std::fabs(nu) > kLargestSteppedOrder &&
      !(bySeries && nu > 0 && (kind == Kind::kJ || kind == Kind::kI)))
    return NotANumber;
  switch (kind) {
    case Kind::kJ: return boost::math::cyl_bessel_j(nu, x, QuietPolicy());
    case Kind::kY: return boost::math::cyl_neumann(nu, x, QuietPolicy());
    case Kind::kI: return boost::math::cyl_bessel_i(nu, x, QuietPolicy());
    case Kind::kK: return boost::math::cyl_bessel_k(nu, x, QuietPolicy());
  }
  return NotANumber;
}

// Y_n and K_n of a large integer order by upward recurrence from orders 0 and 1, which is stable
// for both: Y(j+1) = (2j/x) Y(j) - Y(j-1) and K(j+1) = K(j-1) + (2j/x) K(j). The size only grows,
// so the recurrence stops once it has overflowed.
double UpwardRecurrence(Kind kind, int32_t n, double x) {
  double previous = OfOrder(kind, 0, x), current = OfOrder(kind, 1, x);
  const double sign = kind == Kind::kY ? -1 : 1;
  for (int32_t j = 1; j < n && std::isfinite(current); ++j) {
    double next = 2.0 * j / x * current + sign * previous;
    previous = current;
    current = next;
    PollInterrupt();
  }
  return current;
}

// Integer orders n >= 0 at any x.
double IntegerOrder(Kind kind, int32_t n, double x) {
  if (std::isnan(x)) return NotANumber;
  const bool odd = (n & 1) != 0;
  switch (kind) {
    case Kind::kJ:
    case Kind::kI: {
      // J_n(-x) = (-1)^n J_n(x), and the same for I.
      if (x == 0) return n == 0 ? 1.0 : 0.0;
      double value = OfOrder(kind, n, std::fabs(x));
      return x < 0 && odd ? -value : value;
    }
    case Kind::kY:
    case Kind::kK:
      if (x < 0) return NotANumber;
      if (x == 0) return kind == Kind::kY ? MinusInfinity : PlusInfinity;
      if (n > kLargestSteppedOrder) return UpwardRecurrence(kind, n, x);
      return OfOrder(kind, n, x);
  }
  return NotANumber;
}

double BesselOfOrder(Kind kind, double nu, double x) {
  // The integer part of the order must fit in 32 bits (an undefined order fails this too).
  if (!(std::fabs(nu) < 2147483647.0)) return NotANumber;
  int32_t n = static_cast<int32_t>(nu);  // truncated toward zero
  if (n == nu) {
    double value = IntegerOrder(kind, n < 0 ? -n : n, x);
    // J_-n = (-1)^n J_n and Y_-n = (-1)^n Y_n; I and K drop the sign of the order.
    bool flips = (kind == Kind::kJ || kind == Kind::kY) && n < 0 && (n & 1) != 0;
    return flips ? -value : value;
  }
  if (!(x > 0) || std::isinf(x)) return NotANumber;
  return OfOrder(kind, nu, x);
}

}  // namespace

double BesselJValue(double nu, double x) { return BesselOfOrder(Kind::kJ, nu, x); }
double BesselYValue(double nu, double x) { return BesselOfOrder(Kind::kY, nu, x); }
double BesselIValue(double nu, double x) { return BesselOfOrder(Kind::kI, nu, x); }
double BesselKValue(double nu, double x) { return BesselOfOrder(Kind::kK, nu, x); }

}  // namespace zv
