// Integrals through the Compute menu as a person reaches them: Evaluate At around an
// indefinite integral and a definite integral through Simplify, a rational integral with
// parameters through Expand. What the command gives is the integral's value or stays an
// integral; it is never another number.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/errors.h"
#include "core/builtin_ids.h"
#include "core/current_document.h"
#include "core/declarations.h"
#include "core/dup_dispose.h"
#include "derive/commands.h"
#include "numeric/builtin_ids.h"
#include "numeric/calc.h"
#include "numeric/knowledge.h"
#include "tests/derive/derive_test_support.h"
#include "tests/support/builtin_test_names.h"
#include "tests/support/fault_injection.h"

namespace zv::test {
namespace {

constexpr int kExpand = 2;

class IntegralRoutesTest : public DeriveTest {
 protected:
  void SetUp() override {
    DeriveTest::SetUp();
    gAutoCasingOn = 0;
    for (const NamedBuiltin& f : kElementaryFunctions) DeclareTestName(f.name, kKindFunction, f.id);
    for (const char* name : {"x", "y"}) NewDeclarationByName(name, kKindVariable, Root());
    for (const char* name : {"p", "q"})
      DeclareKnowledge(DeclareTestName(name, kKindConstant), kClassConstant);
    DeclareTestName("d", kKindDLinearOperator, kBuiltinDifferential);
  }
  // The right side of a new assumption y = text after the command on it, as linear text.
  std::string After(const std::string& text, void (*command)()) {
    ObjHandle a = Assume(("y=" + text).c_str());
    Select(Rhs(a));
    EXPECT_EQ(RunGuarded(command), 0) << text;
    std::string result = Text(PropAt(PropCount() - 1));
    return result.substr(result.find('=') + 1);
  }
  // The value of a text free of variables; NaN when it has none.
  static double Value(const std::string& text) {
    ObjHandle e = Parse(text.c_str());
    double value = std::nan("");
    if (RunGuarded([&] { value = CalcReal(e); }) != 0) ClearFailing();
    DisposeObj(e);
    return value;
  }
};

bool HoldsIntegral(const std::string& text) { return text.find("integral") != std::string::npos; }

// The antiderivatives jump at the poles of tan(x/2) between the limits: the difference at the
// limits once stood as the answer (0.5987 for 4.2263, 0 for 2 pi/sqrt(3)).
TEST_F(IntegralRoutesTest, SimplifyNeverGivesAnAntiderivativesJumpAsTheValue) {
  const struct {
    const char* text;
    double value;
  } kCases[] = {
      {"at(integral((1/(2+cos(x)))*d*x),x=-1,x=7)", 4.22633270172478},
      {"integral((1/(2+cos(x)))*d*x,0,2*pi)", 2 * 3.14159265358979324 / std::sqrt(3.0)},
      {"at(integral((1/(5-3*cos(x)))*d*x),x=0,x=2*pi)", 3.14159265358979324 / 2},
  };
  for (const auto& c : kCases) {
    const std::string answer = After(c.text, SimplifyCommand);
    if (HoldsIntegral(answer)) continue;
    EXPECT_NEAR(Value(answer), c.value, 1e-8) << c.text << " gave " << answer;
  }
}

// With p a constant, as a new notebook declares c and n, Expand once answered 1/(x - p)^2 with
// arctan((2x - 2p)/sqrt(4p^2 - (2p)^2)), a division by sqrt(0).
TEST_F(IntegralRoutesTest, ExpandOfARepeatedFactorWithAConstantIsTheRepeatedRootForm) {
  auto expand = [] { ApplyComputationCommand(kExpand); };
  EXPECT_EQ(After("integral(1/(x-p)^2*d*x)", expand), "-(1/(x-p))");
  const std::string answer = After("integral(x^3/((x-p)^2*(x-q))*d*x)", expand);
  EXPECT_EQ(answer.find("sqrt"), std::string::npos) << answer;
}

}  // namespace
}  // namespace zv::test
