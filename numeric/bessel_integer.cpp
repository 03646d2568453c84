// Bessel functions of orders 0 and 1 (rational and polynomial approximations) and of integer
// orders from 2 up (recurrences).
#include <cmath>

#include "base/errors.h"
#include "base/float_values.h"
#include "base/interrupt_poll.h"
#include "numeric/bessel.h"

namespace zv {
namespace {

constexpr double kTwoOverPi = 0.636619772;
// The two factors multiply to 1; rescaling keeps trial values inside the doubles and leaves their
// ratios alone.
constexpr double kRescaleAbove = 1e10;
constexpr double kRescaleBy = 1e-10;

// The asymptotic amplitude-phase form shared by J0 and Y0 (and by J1 and Y1): with z = 8/x,
// P and Q polynomials in z², J = A (cos φ P - z sin φ Q) and Y = A (sin φ P + z cos φ Q).
struct AsymptoticParts {
  double amplitude, phase, p, zq;
};

// The fits for J0 and Y0 differ just in the last coefficient of Q, so the caller passes it.
AsymptoticParts Order0Asymptotic(double ax, double lastQ) {
  double z = 8.0 / ax, y = z * z;
  double p = 1.0 + y * (-0.1098628627e-2 + y * (0.2734510407e-4 +
                        y * (-0.2073370639e-5 + y * 0.2093887211e-6)));
  double q = -0.1562499995e-1 +
             y * (0.1430488765e-3 + y * (-0.6911147651e-5 + y * (0.7621095161e-6 + y * lastQ)));
  return {std::sqrt(kTwoOverPi / ax), ax - 0.785398164, p, z * q};
}

AsymptoticParts Order1Asymptotic(double ax) {
  double z = 8.0 / ax, y = z * z;
  double p = 1.0 + y * (0.183105e-2 + y * (-0.3516396496e-4 +
                        y * (0.2457520174e-5 + y * (-0.240337019e-6))));
  double q = 0.04687499995 + y * (-0.2002690873e-3 + y * (0.8449199096e-5 +
                                 y * (-0.88228987e-6 + y * 0.105787412e-6)));
  return {std::sqrt(kTwoOverPi / ax), ax - 2.356194491, p, z * q};
}

double AsymptoticJ(const AsymptoticParts& a) {
  return a.amplitude * (std::cos(a.phase) * a.p - std::sin(a.phase) * a.zq);
}

double AsymptoticY(const AsymptoticParts& a) {
  return a.amplitude * (std::sin(a.phase) * a.p + std::cos(a.phase) * a.zq);
}

// ⌊√(40 n)⌋: how far above n the downward recurrences start.
int64_t RecurrenceMargin(int32_t n) { return static_cast<int64_t>(std::sqrt(40.0 * n)); }

}  // namespace

// J0 is even, so the sign of x needs no care. The fit gives about 1 + 2.8e-9 at 0, not exactly 1.
double BesselJ0(double x) {
  double ax = std::fabs(x);
  if (ax < 8.0) {
    double y = x * x;
    double num = 57568490574.0 + y * (-13362590354.0 + y * (651619640.7 +
                 y * (-11214424.18 + y * (77392.33017 + y * (-184.9052456)))));
    double den = 57568490411.0 + y * (1029532985.0 + y * (9494680.718 +
                 y * (59272.64853 + y * (267.8532712 + y * 1.0))));
    return num / den;
  }
  return AsymptoticJ(Order0Asymptotic(ax, -0.934935152e-7));
}

double BesselJ1(double x) {
  double ax = std::fabs(x);
  if (ax < 8.0) {
    double y = x * x;
    // The factor x makes this branch odd by itself; the asymptotic branch works on |x| and needs
    // its sign put back.
    double num = x * (72362614232.0 + y * (-7895059235.0 + y * (242396853.1 +
                 y * (-2972611.439 + y * (15704.48260 + y * (-30.16036606))))));
    double den = 144725228442.0 + y * (2300535178.0 + y * (18583304.74 +
                 y * (99447.43394 + y * (376.9991397 + y * 1.0))));
    return num / den;
  }
  double value = AsymptoticJ(Order1Asymptotic(ax));
  return x < 0.0 ? -value : value;
}

double BesselY0(double x) {
  if (x < 8.0) {
    double y = x * x;
    double num = -2957821389.0 + y * (7062834065.0 + y * (-512359803.6 +
                 y * (10879881.29 + y * (-86327.92757 + y * 228.4622733))));
    double den = 40076544269.0 + y * (745249964.8 + y * (7189466.438 +
                 y * (47447.26470 + y * (226.1030244 + y * 1.0))));
    // The logarithm carries the singularity at 0, leaving a smooth remainder for the rational fit.
    // It needs x > 0: the result is minus infinity at 0 and undefined below.
    return num / den + kTwoOverPi * BesselJ0(x) * std::log(x);
  }
  return AsymptoticY(Order0Asymptotic(x, -0.934945152e-7));
}

double BesselY1(double x) {
  if (x < 8.0) {
    double y = x * x;
    double num = x * (-0.4900604943e13 + y * (0.1275274390e13 + y * (-0.5153438139e11 +
                 y * (0.7349264551e9 + y * (-0.4237922726e7 + y * 0.8511937935e4)))));
    double den = 0.2499580570e14 + y * (0.4244419664e12 + y * (0.3733650367e10 +
                 y * (0.2245904002e8 + y * (0.1020426050e6 + y * (0.3549632885e3 + y)))));
    return num / den + kTwoOverPi * (BesselJ1(x) * std::log(x) - 1.0 / x);
  }
  return AsymptoticY(Order1Asymptotic(x));
}

double BesselI0(double x) {
  double ax = std::fabs(x);
  if (ax < 3.75) {
    double y = (x / 3.75) * (x / 3.75);
    return 1.0 + y * (3.5156229 + y * (3.0899424 + y * (1.2067492 +
           y * (0.2659732 + y * (0.360768e-1 + y * 0.45813e-2)))));
  }
  double y = 3.75 / ax;
  return (std::exp(ax) / std::sqrt(ax)) *
         (0.39894228 + y * (0.1328592e-1 + y * (0.225319e-2 + y * (-0.157565e-2 +
          y * (0.916281e-2 + y * (-0.2057706e-1 + y * (0.2635537e-1 +
          y * (-0.1647633e-1 + y * 0.392377e-2))))))));
}

double BesselI1(double x) {
  double ax = std::fabs(x), value;
  if (ax < 3.75) {
    double y = (x / 3.75) * (x / 3.75);
    value = ax * (0.5 + y * (0.87890594 + y * (0.51498869 + y * (0.15084934 +
            y * (0.2658733e-1 + y * (0.301532e-2 + y * 0.32411e-3))))));
  } else {
    double y = 3.75 / ax;
    double p = 0.2282967e-1 + y * (-0.2895312e-1 + y * (0.1787654e-1 - y * 0.420059e-2));
    // One long polynomial in two pieces: the p above is its tail and goes in here as the innermost
    // factor.
    p = 0.39894228 + y * (-0.3988024e-1 + y * (-0.362018e-2 + y * (0.163801e-2 +
        y * (-0.1031555e-1 + y * p))));
    value = p * (std::exp(ax) / std::sqrt(ax));
  }
  return x < 0.0 ? -value : value;
}

double BesselK0(double x) {
  if (x <= 2.0) {
    double y = x * x / 4.0;
    // At x = 2 the logarithm vanishes and y = 1, so the coefficients just add up to K0(2) =
    // 0.113894.
    return (-std::log(x / 2.0) * BesselI0(x)) +
           (-0.57721566 + y * (0.42278420 + y * (0.23069756 + y * (0.3488590e-1 +
            y * (0.262698e-2 + y * (0.10750e-3 + y * 0.74e-5))))));
  }
  double y = 2.0 / x;
  return (std::exp(-x) / std::sqrt(x)) *
         (1.25331414 + y * (-0.7832358e-1 + y * (0.2189568e-1 + y * (-0.1062446e-1 +
          y * (0.587872e-2 + y * (-0.251540e-2 + y * 0.53208e-3))))));
}

double BesselK1(double x) {
  if (x <= 2.0) {
    double y = x * x / 4.0;
    return (std::log(x / 2.0) * BesselI1(x)) +
           (1.0 / x) * (1.0 + y * (0.15443144 + y * (-0.67278579 + y * (-0.18156897 +
            y * (-0.1919402e-1 + y * (-0.110404e-2 + y * (-0.4686e-4)))))));
  }
  double y = 2.0 / x;
  return (std::exp(-x) / std::sqrt(x)) *
         (1.25331414 + y * (0.23498619 + y * (-0.3655620e-1 + y * (0.1504268e-1 +
          y * (-0.780353e-2 + y * (0.325614e-2 + y * (-0.68245e-3)))))));
}

// At the top of each pass previous is order j-1 and current order j, so n = 2 takes one pass.
// Below 2 the loop would not run and order 1 would come back, hence the check.
double BesselY(int32_t n, double x) {
  if (n < 2) AssertionFailure("Index n less than 2 in BesselY");
  double tox = 2.0 / x, previous = BesselY0(x), current = BesselY1(x);
  for (int32_t j = 1; j < n; ++j) {
    double next = j * tox * current - previous;
    previous = current;
    current = next;
    PollInterrupt();
  }
  return current;
}

double BesselK(int32_t n, double x) {
  if (n < 2) AssertionFailure("Index n less than 2 in BesselK");
  double tox = 2.0 / x, previous = BesselK0(x), current = BesselK1(x);
  for (int32_t j = 1; j < n; ++j) {
    // For x > 0 both terms are positive, so nothing cancels on the way up.
    double next = previous + j * tox * current;
    previous = current;
    current = next;
    PollInterrupt();
  }
  return current;
}

double BesselJ(int32_t n, double x) {
  if (n < 2) AssertionFailure("Index n less than 2 in BesselJ");
  double ax = std::fabs(x);
  // Leaves before 2/ax would divide by zero.
  if (ax == 0.0) return 0.0;
  double tox = 2.0 / ax, result;
  if (ax > n) {
    // Upward recurrence is stable above the order.
    double previous = BesselJ0(ax), current = BesselJ1(ax);
    for (int32_t j = 1; j < n; ++j) {
      double next = j * tox * current - previous;
      previous = current;
      current = next;
      PollInterrupt();
    }
    result = current;
  } else {
    // Miller's downward recurrence, normalised by J0 + 2 J2 + 2 J4 + ... = 1.
    int64_t start = 2 * ((n + RecurrenceMargin(n)) / 2);
    bool addToSum = false;
    double above = 0.0, current = 1.0, sum = 0.0;
    result = 0.0;
    for (int64_t j = start; j > 0; --j) {
      double below = static_cast<double>(j) * tox * current - above;
      above = current;
      current = below;
      // All four values shrink together, including a result already captured, or the final
      // quotient would mix scales.
      if (std::fabs(current) > kRescaleAbove) {
        current *= kRescaleBy;
        above *= kRescaleBy;
        result *= kRescaleBy;
        sum *= kRescaleBy;
      }
      if (addToSum) sum += current;
      addToSum = !addToSum;
      // After the shift above holds order j, while current holds order j-1.
      if (j == n) result = above;
      PollInterrupt();
    }
    // The sum already contains order 0 once, and current is order 0, so this is J0 + 2 J2 + 2 J4 +
    // ... in trial scale.
    result /= 2.0 * sum - current;
  }
  return (x < 0.0 && (n & 1)) ? -result : result;
}

double BesselI(int32_t n, double x) {
  if (n < 2) AssertionFailure("Index n less than 2 in BesselI");
  if (x == 0.0) return 0.0;
  // Must come before the start is computed, since casting an undefined square root to an integer
  // has no defined result.
  if (std::isnan(x)) return NotANumber;
  // From |x| = 1500 on, I_n(x) >= I_|x|(|x|) > e^(0.53|x|) overflows for every n up to |x|.
  if (std::fabs(x) > 1500 && n <= std::fabs(x))
    return (x < 0.0 && (n & 1)) ? MinusInfinity : PlusInfinity;
  // Miller's downward recurrence, normalised by I0 + 2 I1 + 2 I2 + ... = e^|x|. The start lies
  // far enough above both n and √|x| that the trial values have settled on I before they
  // reach n (I_k/I_0 falls like e^(-k²/2|x|) when k is below |x|).
  double ax = std::fabs(x), tox = 2.0 / ax, above = 0.0, current = 1.0, result = 0.0;
  double sum = 0.0;
  // For n = 2 and x = 1 this is 2 * (2 + 8) + 10 + 10 = 40. Its parity does not matter, as the sum
  // takes in each order.
  int64_t start = 2 * (n + RecurrenceMargin(n)) + static_cast<int64_t>(std::sqrt(100.0 * ax)) + 10;
  for (int64_t j = start; j > 0; --j) {
    double below = above + static_cast<double>(j) * tox * current;
    above = current;
    current = below;
    // Adds order j, so orders from the start down to 1 are in the sum and order 0 is left in
    // current.
    sum += above;
    if (std::fabs(current) > kRescaleAbove) {
      result *= kRescaleBy;
      current *= kRescaleBy;
      above *= kRescaleBy;
      sum *= kRescaleBy;
    }
    if (j == n) result = above;
    PollInterrupt();
  }
  double ratio = result / (current + 2.0 * sum);
  // e^ax alone overflows a little above 709 though the product may still fit: a ratio of e^-200 at
  // ax = 800 gives e^600. Adding the exponents first avoids that.
  result = ax < 700.0 ? ratio * std::exp(ax) : std::exp(ax + std::log(ratio));
  return (x < 0.0 && (n & 1)) ? -result : result;
}

}  // namespace zv
