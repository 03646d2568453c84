// The battery of textbook integrands (tests/fixtures/integral_battery.txt), shared by the
// integration test that grades each answer and the benchmark that times them: each integral
// through Simplify, then through Expand when Simplify leaves it, and the check of an answer by
// differentiating it numerically at points of the integrand's interval; definite integrals graded
// against the numeric integral.
#pragma once

#include <string>
#include <vector>

namespace zv::test {

struct BatteryIntegrand {
  std::string integrand;  // in linear text, in the variable x
  double lo = 0, hi = 0;  // where the integrand is real and smooth
};

std::vector<BatteryIntegrand> LoadIntegralBattery();
// The textbook family (a x + b)/(c x^2 + p x + q) over every kind of quadratic: complex,
// distinct rational, irrational and repeated roots, leading coefficients other than 1.
std::vector<BatteryIntegrand> LoadRationalQuadraticFamily();

// kOverBudget: the integral's work budget ran out and the integral was kept.
enum class BatteryRoute { kSimplify, kExpand, kUnsolved, kFailed, kOverBudget };

struct BatteryAnswer {
  BatteryRoute route = BatteryRoute::kUnsolved;
  std::string antiderivative;  // printed; empty unless solved
  int failure = 0;             // the error id when the route is kFailed
};

// ∫ integrand d x by AutoSimplify, then (when an integral remains) by Expand and AutoSimplify,
// with the poll on as in the program, so that the integral's work budget applies.
// Needs the engine started with x, d and the elementary functions declared.
BatteryAnswer IntegrateForBattery(const std::string& integrand, const std::string& variable = "x");

// Whether d/dx antiderivative agrees with the integrand at several points of [lo, hi]; why
// names the first point that disagrees.
bool AntiderivativeAgrees(const BatteryIntegrand& c, const std::string& antiderivative,
                          std::string* why);

// The same without an interval: at several fixed points on both sides of 0 and 1, those where
// the integrand is real and finite; at least three such points are needed.
bool AntiderivativeAgreesWhereReal(const std::string& integrand, const std::string& antiderivative,
                                   std::string* why);

// A definite integral through Simplify, graded against the numeric integral of the same
// integral (what Calculate gives).
enum class DefiniteRoute { kValue, kKept, kFailed };

struct DefiniteGrade {
  DefiniteRoute route = DefiniteRoute::kFailed;
  std::string answer;   // printed
  bool agrees = false;  // a value, and the numeric integral's (both undefined counts as agreeing)
  std::string why;      // how the two differ when they do not
};

// The real part of the value of text (an answer or a kept integral), NaN where it has none.
double CalculatedValue(const std::string& text);

// ∫ from lo to hi of integrand d x by AutoSimplify; lo and hi in linear text.
DefiniteGrade GradeDefiniteIntegral(const std::string& integrand, const std::string& lo,
                                    const std::string& hi);

}  // namespace zv::test
