// Every built-in function on the grid of real and complex arguments (ordinary, huge and tiny
// magnitudes, next to zeros, poles and branch points, on the cuts), evaluated through Calc from
// linear text, against its 30-digit reference: within its function's tolerance, an infinity or
// undefined at a pole, undefined where there is no value.
#include <algorithm>
#include <string>

#include "tests/numeric/builtin_grid.h"
#include "text_calc_fixture.h"

namespace zv::test {
namespace {

// The largest error allowed, relative to the reference (or to the envelope of an oscillating
// Bessel or Airy function).
struct Tolerance {
  const char* group;
  double relative;
};
constexpr double kElementary = 1e-15;  // about 4.5 units in the last place
constexpr Tolerance kTolerances[] = {
    // Exact: rounding, parts, mod, min, max.
    {"floor", 0}, {"ceiling", 0}, {"round", 0}, {"Re", 0}, {"Im", 0}, {"Conjugate", 0},
    {"mod", 0}, {"min", 0}, {"max", 0},
    // Real gamma from the C library; complex gamma by Lanczos's approximation taken through its
    // logarithm, whose rounding grows with |ln Γ(z)| (2.3e-13 at 5 + 100i); beta through the
    // logarithms of the gammas where they overflow.
    {"gamma", 1e-12}, {"beta", 1e-12}, {"factorial", 1e-12},
    // Integer orders 0 and 1 by the published rational and polynomial approximations (about
    // 1e-8 for J and Y, 5.5e-7 for I and K), higher integer orders by recurrences from them or by
    // Miller's recurrence started ⌊√(40 n)⌋ above the order (5e-7 of the envelope at J_2(2));
    // other orders by continued fractions to 1e-10.
    {"J", 1e-6}, {"Y", 1e-6}, {"I", 1e-6}, {"K", 1e-6},
    // Airy functions with the eight-digit constants 1/√3 = 0.57735027 and Ai(0) = 0.35502805.
    {"Ai", 5e-8}, {"Bi", 5e-8},
};

double ToleranceOf(const std::string& group) {
  for (const Tolerance& t : kTolerances)
    if (group == t.group) return t.relative;
  return kElementary;  // the trigonometric and hyperbolic families, exp, ln, log, log_b, sqrt
}

// Known limitations: cases where the undefined value stands for a number that exists.
// - The exponential's range error gives the undefined value: beyond e^709.78 the value exceeds
//   the largest double (e^x through the power operator gives +infinity there instead).
// - Bessel functions of orders that are not integers stop their continued fractions after
//   10,000 steps, which they need near x = 10,000; the Airy functions use those of order 1/3 at
//   (2/3)|x|^(3/2), so they stop below about x = -600.
// - A logarithm to a base of a negative number is undefined, where log and ln take the complex
//   logarithm.
// - Gamma of an integral real takes the exact factorial, which refuses an argument beyond the
//   integer range (alert 726) where the value is beyond the largest double.
bool IsKnownLimitation(const GridCase& c) {
  if (c.group == "exp" && c.kind == GridKind::kOverflow) return true;
  for (const char* text : {"J_0.5(20000.0)", "Y_0.5(20000.0)", "Ai((-1000.0))", "Bi((-1000.0))",
                           "log_2.0(-8.0)", "gamma(1e+308)"})
    if (c.text == text) return true;
  return false;
}

class BuiltinGridTest : public TextCalcTest {
 protected:
  void SetUp() override {
    TextCalcTest::SetUp();
    DeclareGridFunctionNames();
  }
};

TEST_F(BuiltinGridTest, EveryFunctionWithinItsToleranceOfTheReference) {
  const std::vector<GridCase> cases = LoadBuiltinGrid();
  ASSERT_GT(cases.size(), 3000u);
  for (const GridCase& c : cases) {
    int failure = 0;
    Complex value = EvaluateGridCase(c, &failure);
    double error = GridError(c, value);
    if (IsKnownLimitation(c) && std::isnan(value.re)) continue;
    EXPECT_LE(error, ToleranceOf(c.group))
        << c.text << " gives " << value.re << " + " << value.im << "i (alert " << failure
        << "), the reference is " << c.expected.re << " + " << c.expected.im << "i";
  }
}

TEST_F(BuiltinGridTest, EveryFunctionOfTheMenusIsOnTheGrid) {
  const std::vector<GridCase> cases = LoadBuiltinGrid();
  for (const char* name :
       {"sin", "cos", "tan", "csc", "sec", "cot", "arcsin", "arccos", "arctan", "arccsc",
        "arcsec", "arccot", "sinh", "cosh", "tanh", "csch", "sech", "coth", "arcsinh", "arccosh",
        "arctanh", "arccsch", "arcsech", "arccoth", "exp", "ln", "log", "Re", "Im", "Conjugate",
        "floor", "ceiling", "round", "mod", "min", "max", "gamma", "beta", "J", "Y", "I", "K",
        "Ai", "Bi", "ToPolar", "FromPolar", "ToCylindrical", "FromCylindrical", "ToSpherical",
        "FromSpherical"}) {
    auto count = std::count_if(cases.begin(), cases.end(),
                               [&](const GridCase& c) { return c.group == name; });
    EXPECT_GT(count, 0) << name;
  }
}

}  // namespace
}  // namespace zv::test
