#include "tests/numeric/builtin_grid.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "base/errors.h"
#include "base/float_values.h"
#include "core/dup_dispose.h"
#include "numeric/builtin_ids.h"
#include "numeric/calc.h"
#include "numeric/value_stack.h"
#include "tests/numeric/text_names.h"

namespace zv::test {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The largest error allowed, relative to the reference (or to the envelope of an oscillating
// Bessel or Airy function).
struct Tolerance {
  const char* group;
  double relative;
};
constexpr double kElementary = 1e-15;  // about 4.5 units in the last place
constexpr Tolerance kTolerances[] = {
    // Exact: rounding, parts, mod, min, max.
    {"floor", 0},
    {"ceiling", 0},
    {"round", 0},
    {"Re", 0},
    {"Im", 0},
    {"Conjugate", 0},
    {"mod", 0},
    {"min", 0},
    {"max", 0},
    // Real gamma from the C library; complex gamma and positive beta by Stirling's series in
    // extended precision; beta of other reals as a quotient of real gammas.
    {"gamma", kElementary},
    {"beta", kElementary},
    {"factorial", kElementary},
    // Bessel and Airy functions: a few units in the last place.
    {"J", kElementary},
    {"Y", kElementary},
    {"I", kElementary},
    {"K", kElementary},
    {"Ai", kElementary},
    {"Bi", kElementary},
};

// A number of the data file: 30 digits, or inf / -inf. Beyond the range of doubles it is the
// infinity or the zero it rounds to.
double ReadNumber(const std::string& text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range) {
    bool tiny = text.find("e-") != std::string::npos;
    return tiny ? 0.0 : (text[0] == '-' ? -kInfinity : kInfinity);
  }
  if (ec != std::errc() || end != text.data() + text.size())
    throw std::runtime_error("bad number in the reference data: " + text);
  return value;
}

GridKind ReadKind(const std::string& text) {
  if (text == "value") return GridKind::kValue;
  if (text == "overflow") return GridKind::kOverflow;
  if (text == "pole") return GridKind::kPole;
  if (text == "undefined") return GridKind::kUndefined;
  throw std::runtime_error("bad kind in the reference data: " + text);
}

bool IsUndefined(Complex v) { return std::isnan(v.re) || std::isnan(v.im); }

// The difference of one part; +infinity when the value's part is infinite and the reference's
// is not, or the reference's part is an infinity the value does not equal.
double PartDifference(double value, double expected) {
  if (std::isinf(expected)) return value == expected ? 0.0 : kInfinity;
  if (std::isinf(value)) return kInfinity;
  return value - expected;
}

}  // namespace

std::vector<GridCase> LoadBuiltinGrid() {
  std::ifstream in(ZV_BUILTIN_REFERENCE);
  if (!in) throw std::runtime_error("cannot read " ZV_BUILTIN_REFERENCE);
  std::vector<GridCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::istringstream fieldStream(line);
    for (std::string field; std::getline(fieldStream, field, '\t');) fields.push_back(field);
    if (fields.size() != 6) throw std::runtime_error("bad line in the reference data: " + line);
    cases.push_back({fields[0], fields[1], ReadKind(fields[2]),
                     {ReadNumber(fields[3]), ReadNumber(fields[4])}, ReadNumber(fields[5])});
  }
  return cases;
}

void DeclareGridFunctionNames() {
  const std::pair<const char*, int> functions[] = {
      {"sin", kBuiltinSin},         {"cos", kBuiltinCos},
      {"tan", kBuiltinTan},         {"csc", kBuiltinCsc},
      {"sec", kBuiltinSec},         {"cot", kBuiltinCot},
      {"arcsin", kBuiltinArcSin},   {"arccos", kBuiltinArcCos},
      {"arctan", kBuiltinArcTan},   {"arccsc", kBuiltinArcCsc},
      {"arcsec", kBuiltinArcSec},   {"arccot", kBuiltinArcCot},
      {"sinh", kBuiltinSinh},       {"cosh", kBuiltinCosh},
      {"tanh", kBuiltinTanh},       {"csch", kBuiltinCsch},
      {"sech", kBuiltinSech},       {"coth", kBuiltinCoth},
      {"arcsinh", kBuiltinArcSinh}, {"arccosh", kBuiltinArcCosh},
      {"arctanh", kBuiltinArcTanh}, {"arccsch", kBuiltinArcCsch},
      {"arcsech", kBuiltinArcSech}, {"arccoth", kBuiltinArcCoth},
      {"exp", kBuiltinExp},         {"ln", kBuiltinLn},
      {"log", kBuiltinLog},         {"Re", kBuiltinRe},
      {"Im", kBuiltinIm},           {"Conjugate", kBuiltinConjugate},
      {"floor", kBuiltinFloor},     {"ceiling", kBuiltinCeiling},
      {"round", kBuiltinRound},     {"mod", kBuiltinMod},
      {"min", kBuiltinMin},         {"max", kBuiltinMax},
      {"gamma", kBuiltinGamma},     {"beta", kBuiltinBeta},
      {"J", kBuiltinBesselJ},       {"Y", kBuiltinBesselY},
      {"I", kBuiltinBesselI},       {"K", kBuiltinBesselK},
      {"Ai", kBuiltinAiryAi},       {"Bi", kBuiltinAiryBi},
      {"ToPolar", kBuiltinToPolar}, {"FromPolar", kBuiltinFromPolar},
      {"ToCylindrical", kBuiltinToCylindrical},
      {"FromCylindrical", kBuiltinFromCylindrical},
      {"ToSpherical", kBuiltinToSpherical},
      {"FromSpherical", kBuiltinFromSpherical}};
  for (auto [name, id] : functions) DeclareTestName(name, kKindFunction, id);
}

Complex EvaluateGridExpr(ObjHandle expr, int* failure) {
  Complex value{NotANumber, NotANumber};
  *failure = RunGuarded([&] {
    BeginCalc(kCalcWithDefinitions);
    Calc(expr);
    value = PopComplex();
    EndCalc();
  });
  return value;
}

Complex EvaluateGridCase(const GridCase& c, int* failure) {
  ObjHandle expr = ParseForCalc(c.text);
  Complex value = EvaluateGridExpr(expr, failure);
  DisposeObj(expr);
  return value;
}

double GridError(const GridCase& c, Complex value) {
  switch (c.kind) {
    case GridKind::kPole:
      return IsUndefined(value) || std::isinf(value.re) || std::isinf(value.im) ? 0.0
                                                                                : kInfinity;
    case GridKind::kUndefined: return IsUndefined(value) ? 0.0 : kInfinity;
    case GridKind::kOverflow:
      // A gamma beyond the largest double is a finite value out of range: undefined, never
      // infinity.
      if (c.group == "gamma") return IsUndefined(value) ? 0.0 : kInfinity;
      break;
    case GridKind::kValue: break;
  }
  if (IsUndefined(value)) return kInfinity;
  double difference = std::hypot(PartDifference(value.re, c.expected.re),
                                 PartDifference(value.im, c.expected.im));
  // Below the smallest normal double the digits underflow: such a difference counts as none.
  if (difference < std::numeric_limits<double>::min()) return 0;
  return difference / c.scale;
}

double GridTolerance(const std::string& group) {
  for (const Tolerance& t : kTolerances)
    if (group == t.group) return t.relative;
  return kElementary;  // the trigonometric and hyperbolic families, exp, ln, log, log_b, sqrt
}

// Known limitations: cases where the undefined value stands for a number that exists.
// - The exponential's range error gives the undefined value: beyond e^709.78 the value exceeds
//   the largest double (e^x through the power operator gives +infinity there instead).
// - A logarithm to a base of a negative number is undefined, where log and ln take the complex
//   logarithm.
// - Gamma of an integral real takes the exact factorial, which refuses an argument beyond the
//   integer range (alert 726) where the value is beyond the largest double.
bool IsKnownLimitation(const GridCase& c) {
  if (c.group == "exp" && c.kind == GridKind::kOverflow) return true;
  for (const char* text : {"log_2.0(-8.0)", "gamma(1e+308)"})
    if (c.text == text) return true;
  return false;
}

}  // namespace zv::test
