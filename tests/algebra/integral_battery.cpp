/*
 * Runs integrands through the simplifier, records which stage removed the integral, and checks the
 * answers numerically. Expressions pass between the stages as printed text, which is parsed again
 * for each calculation, and NaN stands for "no value" throughout. An antiderivative is checked by
 * differentiating it numerically at sample points, a definite integral by comparing its symbolic
 * answer with the calculated one. Failures raised by the algebra are caught and cleared on the
 * way, so one bad integrand does not end a run.
 */
#include "tests/algebra/integral_battery.h"

#include <cmath>
#include <complex>
#include <fstream>
#include <regex>
#include <sstream>

#include "algebra/expand.h"
#include "algebra/simp.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "base/work_budget.h"
#include "core/dup_dispose.h"
#include "exprtext/expr_text.h"
#include "numeric/calc.h"

namespace zv::test {
namespace {

using Complex = std::complex<double>;

// Works on the text alone: an answer counts as solved once the word no longer occurs anywhere in
// it.
bool HasIntegral(const std::string& printed) { return printed.find("integral") != std::string::npos; }

// The printed result of step on a copy of e; the id it raised, or 0.
template <typename Step>
int Printed(ObjHandle e, Step step, std::string* printed) {
  // The step consumes its argument, so it gets a copy and the caller still owns e afterwards. When
  // the step fails, *printed keeps its earlier content.
  ObjHandle copy = DupObj(e);
  int failure = RunGuarded([&] {
    ObjHandle r = step(copy);
    copy = kNoObj;
    *printed = Print(r);
    DisposeObj(r);
  });
  if (failure != 0) ClearFailing();
  return failure;
}

// The value of text, NaN where it has none.
Complex ValueOfText(const std::string& text) {
  ObjHandle e = kNoObj;
  // Parse reports bad text by throwing, outside the guarded run below, so it needs its own
  // handler; both kinds of failure end as NaN.
  try {
    e = Parse(text);
  } catch (const ParseError&) {
    return {NAN, NAN};
  }
  Complex value{NAN, NAN};
  if (RunGuarded([&] {
        zv::Complex z = CalcComplex(e);
        value = {z.re, z.im};
      }) != 0)
    ClearFailing();
  DisposeObj(e);
  return value;
}

// The value of text with x replaced by the number at, NaN where it has none.
Complex ValueAt(const std::string& text, double at) {
  // The word boundaries keep the x in names such as exp from being replaced.
  static const std::regex kX("\\bx\\b");
  std::ostringstream number;
  // The classic locale guarantees a decimal point, and 17 digits bring back the same double. The
  // parentheses keep a negative number whole: x^2 at -0.5 must become (-0.5)^2, not -0.5^2.
  number.imbue(std::locale::classic());
  number.precision(17);
  number << "(" << at << ")";
  return ValueOfText(std::regex_replace(text, kX, number.str()));
}

bool Finite(Complex z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); }

std::vector<BatteryIntegrand> LoadIntegrands(const char* path) {
  std::vector<BatteryIntegrand> cases;
  std::ifstream in(path);
  std::string line;
  // Fields are separated by white space, so an integrand may contain none. Lines that do not yield
  // all three fields are skipped, and a file that cannot be opened gives an empty list.
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    fields.imbue(std::locale::classic());
    BatteryIntegrand c;
    if (fields >> c.integrand >> c.lo >> c.hi) cases.push_back(c);
  }
  return cases;
}

}  // namespace

std::vector<BatteryIntegrand> LoadIntegralBattery() { return LoadIntegrands(ZV_INTEGRAL_BATTERY); }

std::vector<BatteryIntegrand> LoadRationalQuadraticFamily() {
  return LoadIntegrands(ZV_RATIONAL_QUADRATIC_FAMILY);
}

BatteryAnswer IntegrateForBattery(const std::string& integrand, const std::string& variable) {
  // Polling is switched on with a fresh state for this run only; the caller's state is put back
  // before returning.
  PollState saved = Poll();
  Poll() = PollState{};
  Poll().suppressed = false;
  // Compared again at the end: if the count has moved and no stage solved the integral, the result
  // is reported as over budget rather than unsolved. A solved or failed run keeps its route.
  const uint32_t endings = WorkBudgets().endings;
  ObjHandle integral = Parse("integral((" + integrand + ")*d*" + variable + ")");
  BatteryAnswer answer;
  std::string printed;
  if ((answer.failure = Printed(integral, [](ObjHandle e) { return AutoSimplify(e); }, &printed))) {
    answer.route = BatteryRoute::kFailed;
  } else if (!HasIntegral(printed)) {
    answer = {BatteryRoute::kSimplify, printed};
  } else {
    // Printed has already disposed of the simplified record, so the second stage starts from its
    // text.
    ObjHandle simplified = Parse(printed);
    answer.failure =
        Printed(simplified, [](ObjHandle e) { return AutoSimplify(ExpandObj(e)); }, &printed);
    if (answer.failure != 0)
      answer.route = BatteryRoute::kFailed;
    else if (!HasIntegral(printed))
      answer = {BatteryRoute::kExpand, printed};
    DisposeObj(simplified);
  }
  DisposeObj(integral);
  Poll() = saved;
  if (answer.route == BatteryRoute::kUnsolved && WorkBudgets().endings != endings)
    answer.route = BatteryRoute::kOverBudget;
  return answer;
}

namespace {

// Whether the antiderivative's five-point derivative at `at` is the integrand's value f there;
// why says how they differ when not.
// Next to a pole the first step is too coarse for the formula: a step eight times finer is tried
// before the point counts against the antiderivative.
bool DerivativeAgreesAt(const std::string& antiderivative, double at, Complex f, std::string* why) {
  Complex derivative;
  // The step grows with |at| beyond 1: at 3.41 the two tries use 0.00341 and 0.00042625.
  for (double h : {1e-3 * std::max(1.0, std::fabs(at)), 1.25e-4 * std::max(1.0, std::fabs(at))}) {
    Complex samples[4] = {ValueAt(antiderivative, at - 2 * h), ValueAt(antiderivative, at - h),
                          ValueAt(antiderivative, at + h), ValueAt(antiderivative, at + 2 * h)};
    bool finite = true;
    double size = 0;
    for (Complex s : samples) {
      finite = finite && Finite(s);
      size = std::max(size, std::abs(s));
    }
    // Central difference whose error shrinks with h^4; the middle point has weight zero and is not
    // sampled.
    derivative = (samples[0] - 8.0 * samples[1] + 8.0 * samples[2] - samples[3]) / (12 * h);
    // The second term allows for rounding, which the division by h magnifies. With samples near
    // 1e6 and h = 1e-3 it adds 1e-4, far more than the 2e-6 the first term gives for |f| = 1.
    double tolerance = 1e-6 * (1 + std::abs(f)) + 1e-13 * size / h;
    if (finite && std::abs(derivative - f) <= tolerance) return true;
  }
  std::ostringstream out;
  out << "at x = " << at << ": integrand " << f << ", derivative " << derivative;
  *why = out.str();
  return false;
}

}  // namespace

bool AntiderivativeAgrees(const BatteryIntegrand& c, const std::string& antiderivative,
                          std::string* why) {
  constexpr int kPoints = 5;
  int compared = 0;
  // On the interval from 0 to 1 the points are 0.0731, 0.286525, 0.49995, 0.713375 and 0.9268.
  for (int k = 0; k < kPoints; ++k) {
    // Points spread over the interval, away from its ends and from any simple fraction.
    double at = c.lo + (c.hi - c.lo) * (0.0731 + 0.8537 * k / (kPoints - 1));
    Complex f = ValueAt(c.integrand, at);
    // A point where the integrand has no value is passed over, but one disagreement rejects the
    // antiderivative, and at least one point must have been compared.
    if (!Finite(f)) continue;
    if (!DerivativeAgreesAt(antiderivative, at, f, why)) return false;
    ++compared;
  }
  if (compared == 0) *why = "the integrand has no value on the interval";
  return compared > 0;
}

bool AntiderivativeAgreesWhereReal(const std::string& integrand, const std::string& antiderivative,
                                   std::string* why) {
  // Points on both sides of 0 and of 1, none a simple fraction or a multiple of pi.
  constexpr double kPoints[] = {-2.43, -0.61, 0.23, 0.77, 1.29, 1.83, 3.41};
  constexpr int kEnough = 3;
  int compared = 0;
  for (double at : kPoints) {
    Complex f = ValueAt(integrand, at);
    // For sqrt(x) this passes over the two negative points and leaves five to compare, enough for
    // the minimum of three.
    if (!Finite(f) || f.imag() != 0) continue;
    if (!DerivativeAgreesAt(antiderivative, at, f, why)) return false;
    ++compared;
  }
  if (compared < kEnough) *why = "the integrand is real at fewer than three of the points";
  return compared >= kEnough;
}

double CalculatedValue(const std::string& text) { return ValueOfText(text).real(); }

DefiniteGrade GradeDefiniteIntegral(const std::string& integrand, const std::string& lo,
                                    const std::string& hi) {
  const std::string definite = "integral((" + integrand + ")*d*x," + lo + "," + hi + ")";
  ObjHandle integral = Parse(definite);
  DefiniteGrade grade;
  const int failure = Printed(
      integral, [](ObjHandle e) { return AutoSimplify(e); }, &grade.answer);
  DisposeObj(integral);
  // A failed simplification returns the grade with its default route and no comparison.
  if (failure != 0) return grade;
  if (HasIntegral(grade.answer)) {
    grade.route = DefiniteRoute::kKept;
    return grade;
  }
  grade.route = DefiniteRoute::kValue;
  // The numeric side calculates the original integral text, not the simplifier's answer, so the
  // two values come by different ways.
  Complex numeric = ValueOfText(definite), symbolic = ValueOfText(grade.answer);
  if (!Finite(numeric) || !Finite(symbolic)) {
    // With no finite value on either side the two agree, as for a divergent integral; a finite
    // value on one side only is a disagreement.
    grade.agrees = !Finite(numeric) && !Finite(symbolic);
  } else {
    // Relative above 1, absolute below: a value of 500 allows 5e-4, a value of 0.01 allows 1e-6.
    grade.agrees = std::abs(numeric - symbolic) <= 1e-6 * std::max(1.0, std::abs(numeric));
  }
  if (!grade.agrees) {
    std::ostringstream out;
    out << "numeric integral " << numeric << ", answer " << symbolic;
    grade.why = out.str();
  }
  return grade;
}

}  // namespace zv::test
