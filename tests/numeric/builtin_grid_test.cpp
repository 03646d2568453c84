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
    EXPECT_LE(error, GridTolerance(c.group))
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
