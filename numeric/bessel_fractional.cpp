// Bessel functions of non-integer order: Steed's method with Temme's series for small arguments.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/float_values.h"
#include "base/interrupt_poll.h"
#include "numeric/bessel.h"

namespace zv {
namespace {

constexpr double kTolerance = 1e-10;
constexpr double kTiny = 1e-30;  // floor for continued-fraction terms that would vanish
constexpr int kMaxIterations = 10000;
constexpr double kSeriesBelow = 2.0;  // Temme's series below, the second fraction at and above
constexpr double kPi = std::numbers::pi;

constexpr BesselFour kUndefinedFour{NotANumber, NotANumber, NotANumber, NotANumber};

// Chebyshev coefficients of Γ1 and Γ2 on t = 8μ² - 1.
constexpr double kGamma1Coefficients[7] = {-1.142022680371168e0, 6.5165112670737e-3,
                                           3.087090173086e-4,    -3.4706269649e-6,
                                           6.9437664e-9,         3.67795e-11,
                                           -1.356e-13};
// ChebyshevEval halves the first coefficient, so the table holds it doubled. At μ = 0, t is -1 and
// the signs alternate: 0.921870 + 0.076853 + 0.001272 + 0.000005 gives Γ2 = 1.
constexpr double kGamma2Coefficients[8] = {1.843740587300905e0, -7.68528408447867e-2,
                                           1.2719271366546e-3,  -4.9717367042e-6,
                                           -3.31261198e-8,      2.423096e-10,
                                           -1.702e-13,          -1.49e-15};

// Factors of the series that tend to 1 as their argument vanishes.
double SinhOver(double e) { return std::fabs(e) < kTolerance ? 1.0 : std::sinh(e) / e; }
double SinOver(double e) { return std::fabs(e) < kTolerance ? 1.0 : std::sin(e) / e; }
// An integer order has μ = 0, where the plain quotient would be 0/0.
double PiMuOverSine(double pimu) {
  return std::fabs(pimu) < kTolerance ? 1.0 : pimu / std::sin(pimu);
}

// The range tests are negated because comparisons with an undefined value are false, so such an x
// or ν is refused. The bound on ν also keeps the casts to int64_t in range.
bool BadArguments(double x, double nu) {
  // Also refuses undefined values and orders too large to count steps for.
  return !(x > 0) || !(nu >= 0 && nu < 2147483647.0) || std::isinf(x);
}

}  // namespace

// Clenshaw's recurrence from the highest coefficient down, after mapping [a, b] onto [-1, 1]. A t
// outside the interval, or an undefined one, gives the undefined value.
double ChebyshevEval(double a, double b, const double* c, int m, double t) {
  if (!((t - a) * (t - b) <= 0.0)) return NotANumber;
  double y = (2.0 * t - a - b) / (b - a), y2 = 2.0 * y, d = 0.0, dd = 0.0;
  for (int j = m - 1; j >= 1; --j) {
    double saved = d;
    d = y2 * d - dd + c[j];
    dd = saved;
  }
  return y * d - dd + 0.5 * c[0];
}

// Needs |μ| <= 1/2, which maps to t from -1 (μ = 0) to 1 (μ = ±1/2); beyond that ChebyshevEval
// refuses t. gammaPlus is 1/Γ(1+μ) and gammaMinus is 1/Γ(1-μ).
TemmeValues TemmeGammas(double mu) {
  double t = 8.0 * mu * mu - 1.0;
  TemmeValues v;
  v.gamma1 = ChebyshevEval(-1.0, 1.0, kGamma1Coefficients, 7, t);
  v.gamma2 = ChebyshevEval(-1.0, 1.0, kGamma2Coefficients, 8, t);
  v.gammaPlus = v.gamma2 - mu * v.gamma1;
  v.gammaMinus = v.gamma2 + mu * v.gamma1;
  return v;
}

namespace {

// What Temme's series for Y and for K both start from, at x for the order mu.
struct TemmeStart {
  double halfX, piMu;
  double factor;    // pi mu / sin(pi mu)
  double bracket;   // G1 cosh(s) + G2 sinh(s)/s ln(2/x), with s = mu ln(2/x)
  double expSigma;  // e^s
  TemmeValues g;
};

TemmeStart StartTemme(double x, double mu) {
  TemmeStart start;
  start.halfX = 0.5 * x;
  start.piMu = kPi * mu;
  start.factor = PiMuOverSine(start.piMu);
  const double dl = -std::log(start.halfX), e = mu * dl;
  start.g = TemmeGammas(mu);
  start.bracket = start.g.gamma1 * std::cosh(e) + start.g.gamma2 * SinhOver(e) * dl;
  start.expSigma = std::exp(e);
  return start;
}

}  // namespace

BesselFour BesselJYFrac(double x, double nu) {
  if (BadArguments(x, nu)) return kUndefinedFour;
  // Below x = 2 the order is rounded so that |μ| <= 1/2, as TemmeGammas needs: ν = 2.7 gives nl =
  // 3 and μ = -0.3. From 2 on it steps down just far enough to bring μ below the turning point
  // near x: ν = 10.3 at x = 4 gives nl = 7 and μ = 3.3.
  const int64_t nl = static_cast<int64_t>(
      x < kSeriesBelow ? std::floor(nu + 0.5) : std::max(0.0, std::trunc(nu - x + 1.5)));
  const double xmu = nu - static_cast<double>(nl), xmu2 = xmu * xmu;
  const double xi = 1.0 / x, xi2 = 2.0 * xi, w = xi2 / kPi;

  // First continued fraction: J'ν/Jν, with the sign of the unnormalised Jν.
  int isign = 1;
  // Lentz's method multiplies h by c·d until the factor is 1. The floor matters at ν = 0, where c
  // would start at 0 and be divided by.
  double h = std::max(nu * xi, kTiny), b = xi2 * nu, d = 0.0, c = h;
  int i;
  for (i = 1; i <= kMaxIterations; ++i) {
    b += xi2;
    d = b - d;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = b - 1.0 / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1.0 / d;
    double del = c * d;
    h *= del;
    // A negative denominator means one more sign change of J, which the ratio h alone cannot show.
    if (d < 0.0) isign = -isign;
    PollInterrupt();
    if (std::fabs(del - 1.0) < kTolerance) break;
  }
  // When x is far above ν the fraction needs about x terms, so a much larger x than the limit ends
  // here.
  if (i > kMaxIterations) return kUndefinedFour;

  // Downward recurrence from ν to μ.
  double rjl = isign * kTiny, rjpl = h * rjl;
  const double rjl1 = rjl, rjp1 = rjpl;
  double fact = nu * xi;
  // Uses J(ν-1) = (ν/x) J(ν) + J'(ν), then J'(ν-1) = ((ν-1)/x) J(ν-1) - J(ν); fact must drop by
  // 1/x between the two. Downward is the stable direction for J.
  for (int64_t l = nl; l >= 1; --l) {
    double rjtemp = fact * rjl + rjpl;
    fact -= xi;
    rjpl = fact * rjtemp - rjl;
    rjl = rjtemp;
    PollInterrupt();
  }
  if (rjl == 0.0) rjl = kTolerance;
  const double f = rjpl / rjl;

  double rjmu, rymu, rymup, ry1;
  if (x < kSeriesBelow) {
    // Temme's series for Yμ and Yμ+1.
    const TemmeStart start = StartTemme(x, xmu);
    const TemmeValues& g = start.g;
    const double x2 = start.halfX, pimu = start.piMu, e = start.expSigma;
    double ff = 2.0 / kPi * start.factor * start.bracket;
    double p = e / (g.gammaPlus * kPi);
    double q = 1.0 / (e * kPi * g.gammaMinus);
    double pimu2 = 0.5 * pimu;
    double fact3 = SinOver(pimu2);
    // Equals 2 sin²(πμ/2)/μ, written so that μ = 0 gives 0 instead of 0/0.
    double r = kPi * pimu2 * fact3 * fact3;
    double cc = 1.0, dd = -x2 * x2, sum = ff + r * q, sum1 = p;
    for (i = 1; i <= kMaxIterations; ++i) {
      ff = (i * ff + p + q) / (i * i - xmu2);
      // cc is (-x²/4)^i / i!; at x = 1 it runs -0.25, 0.03125 and so on.
      cc *= dd / i;
      p /= i - xmu;
      q /= i + xmu;
      double del = cc * (ff + r * q);
      sum += del;
      sum1 += cc * p - i * del;
      PollInterrupt();
      // The added 1 keeps the test reachable where Y passes near zero.
      if (std::fabs(del) < (1.0 + std::fabs(sum)) * kTolerance) break;
    }
    if (i > kMaxIterations) return kUndefinedFour;
    rymu = -sum;
    ry1 = -sum1 * xi2;
    rymup = xmu * xi * rymu - ry1;
    // From J Y' - J' Y = 2/(πx) with J' = f J.
    rjmu = w / (rymup - f * rymu);
  } else {
    // Steed's second continued fraction for (J' + iY') / (J + iY).
    double a = 0.25 - xmu2, p = -0.5 * xi, q = 1.0;
    double br = 2.0 * x, bi = 2.0;
    double fct = a * xi / (p * p + q * q);
    double cr = br + q * fct, ci = bi + p * fct;
    double den = br * br + bi * bi;
    double dr = br / den, di = -bi / den;
    double dlr = cr * dr - ci * di, dli = cr * di + ci * dr;
    double temp = p * dlr - q * dli;
    q = p * dli + q * dlr;
    p = temp;
    for (i = 2; i <= kMaxIterations; ++i) {
      // Keeps a at (i - 1/2)² - μ²: 0.25, 2.25, 6.25 less μ².
      a += 2 * (i - 1);
      bi += 2.0;
      dr = a * dr + br;
      di = a * di + bi;
      if (std::fabs(dr) + std::fabs(di) < kTiny) dr = kTiny;
      fct = a / (cr * cr + ci * ci);
      cr = br + cr * fct;
      ci = bi - ci * fct;
      if (std::fabs(cr) + std::fabs(ci) < kTiny) cr = kTiny;
      den = dr * dr + di * di;
      dr /= den;
      di /= -den;
      dlr = cr * dr - ci * di;
      dli = cr * di + ci * dr;
      temp = p * dlr - q * dli;
      q = p * dli + q * dlr;
      p = temp;
      PollInterrupt();
      if (std::fabs(dlr - 1.0) + std::fabs(dli) < kTolerance) break;
    }
    if (i > kMaxIterations) return kUndefinedFour;
    double gam = (p - f) / q;
    // The square root loses the sign of J, so it is taken from the recurrence value, which started
    // with isign.
    rjmu = std::copysign(std::sqrt(w / ((p - f) * gam + q)), rjl);
    rymu = rjmu * gam;
    rymup = rymu * (p + q / gam);
    ry1 = xmu * xi * rymu - rymup;
  }

  // Normalise by the Wronskian, then recur Y upward from μ to ν.
  const double scale = rjmu / rjl;
  BesselFour out;
  out.first = rjl1 * scale;
  out.firstDerivative = rjp1 * scale;
  // Upward is the stable direction for Y. After nl steps rymu holds order ν and ry1 order ν+1,
  // which the derivative below needs.
  for (int64_t k = 1; k <= nl; ++k) {
    double rytemp = (xmu + static_cast<double>(k)) * xi2 * ry1 - rymu;
    rymu = ry1;
    ry1 = rytemp;
    PollInterrupt();
  }
  out.second = rymu;
  out.secondDerivative = nu * xi * rymu - ry1;
  return out;
}

BesselFour BesselIKFrac(double x, double nu) {
  if (BadArguments(x, nu)) return kUndefinedFour;
  const int64_t nl = static_cast<int64_t>(nu + 0.5);
  const double xmu = nu - static_cast<double>(nl), xmu2 = xmu * xmu;
  const double xi = 1.0 / x, xi2 = 2.0 * xi;

  // First continued fraction: I'ν/Iν.
  double h = std::max(nu * xi, kTiny), b = xi2 * nu, d = 0.0, c = h;
  int i;
  for (i = 1; i <= kMaxIterations; ++i) {
    b += xi2;
    d = 1.0 / (b + d);
    c = b + 1.0 / c;
    double del = c * d;
    h *= del;
    PollInterrupt();
    if (std::fabs(del - 1.0) < kTolerance) break;
  }
  if (i > kMaxIterations) return kUndefinedFour;

  // Downward recurrence from ν to μ.
  double ril = kTiny, ripl = h * ril;
  const double ril1 = ril, rip1 = ripl;
  double fact = nu * xi;
  for (int64_t l = nl; l >= 1; --l) {
    double ritemp = fact * ril + ripl;
    fact -= xi;
    ripl = fact * ritemp + ril;
    ril = ritemp;
    PollInterrupt();
  }
  const double f = ripl / ril;

  double rkmu, rk1;
  if (x < kSeriesBelow) {
    // Temme's series for Kμ and Kμ+1.
    const TemmeStart start = StartTemme(x, xmu);
    const TemmeValues& g = start.g;
    const double x2 = start.halfX, e = start.expSigma;
    double ff = start.factor * start.bracket;
    double sum = ff;
    double p = 0.5 * e / g.gammaPlus, q = 0.5 / (e * g.gammaMinus);
    double cc = 1.0, dd = x2 * x2, sum1 = p;
    for (i = 1; i <= kMaxIterations; ++i) {
      ff = (i * ff + p + q) / (i * i - xmu2);
      cc *= dd / i;
      p /= i - xmu;
      q /= i + xmu;
      double del = cc * ff;
      sum += del;
      sum1 += cc * (p - i * ff);
      PollInterrupt();
      // K has no zeros at x > 0, so a purely relative test is enough here.
      if (std::fabs(del) < std::fabs(sum) * kTolerance) break;
    }
    if (i > kMaxIterations) return kUndefinedFour;
    rkmu = sum;
    rk1 = sum1 * xi2;
  } else {
    // The Thompson-Barnett form of the second continued fraction.
    double bb = 2.0 * (1.0 + x), dd = 1.0 / bb, hh = dd, delh = dd;
    double q1 = 0.0, q2 = 1.0, a1 = 0.25 - xmu2, q = a1, cc = a1, a = -a1;
    double s = 1.0 + q * delh;
    for (i = 2; i <= kMaxIterations; ++i) {
      a -= 2 * (i - 1);
      cc = -a * cc / i;
      double qnew = (q1 - bb * q2) / a;
      q1 = q2;
      q2 = qnew;
      q += cc * qnew;
      bb += 2.0;
      dd = 1.0 / (bb + a * dd);
      delh = (bb * dd - 1.0) * delh;
      hh += delh;
      double dels = q * delh;
      s += dels;
      PollInterrupt();
      if (std::fabs(dels / s) < kTolerance) break;
    }
    if (i > kMaxIterations) return kUndefinedFour;
    hh = a1 * hh;
    // s is the sum the fraction builds alongside hh; it sets the size of K, while hh gives the
    // ratio of order μ+1 to μ.
    rkmu = std::sqrt(kPi / (2.0 * x)) * std::exp(-x) / s;
    rk1 = rkmu * (xmu + x + 0.5 - hh) * xi;
  }

  // Normalise by the Wronskian, then recur K upward from μ to ν.
  const double rkmup = xmu * xi * rkmu - rk1;
  // From I' K - I K' = 1/x with I' = f I.
  const double rimu = xi / (f * rkmu - rkmup);
  BesselFour out;
  out.first = rimu * ril1 / ril;
  out.firstDerivative = rimu * rip1 / ril;
  for (int64_t k = 1; k <= nl; ++k) {
    double rktemp = (xmu + static_cast<double>(k)) * xi2 * rk1 + rkmu;
    rkmu = rk1;
    rk1 = rktemp;
    PollInterrupt();
  }
  out.second = rkmu;
  out.secondDerivative = nu * xi * rkmu - rk1;
  return out;
}

}  // namespace zv
