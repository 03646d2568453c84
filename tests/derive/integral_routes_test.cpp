// Integrals through the Compute menu as a person reaches them: Evaluate At around an
// indefinite integral and a definite integral through Simplify, a rational integral with
// parameters through Expand. What the command gives is the integral's value or stays an
// integral; it is never another number.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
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
    for (const char* name : {"p", "q", "c"})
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

// With a parameter c without a value the answer could not be calculated, so its check against the
// numeric integral was skipped and the tan(x/2) antiderivative's jump was lost: 1/(c + cos x)
// from 0 to 2 pi simplified to 0, Evaluate At of 1/(1 + c sin^2 x) from 0 to pi gave 0. The
// command keeps the integral or gives its value at each value of c tried.
TEST_F(IntegralRoutesTest, AParameterNeverHidesAJumpOfTheAntiderivative) {
  const struct {
    const char* text;
    const char* definite;  // the same integral, for its numeric value
  } kCases[] = {
      {"integral((1/(c+cos(x)))*d*x,0,2*pi)", "integral((1/(c+cos(x)))*d*x,0,2*pi)"},
      {"at(integral((1/(1+c*sin(x)^2))*d*x),x=0,x=pi)", "integral((1/(1+c*sin(x)^2))*d*x,0,pi)"},
      {"at(integral((1/(c+sin(x)))*d*x),x=0,x=2*pi)", "integral((1/(c+sin(x)))*d*x,0,2*pi)"},
      {"integral((1/(p+q*cos(x)))*d*x,0,2*pi)", "integral((1/(p+q*cos(x)))*d*x,0,2*pi)"},
      {"at(integral((p*x^2+q)*d*x),x=0,x=3)", "integral((p*x^2+q)*d*x,0,3)"},
  };
  for (const auto& c : kCases) {
    const std::string answer = After(c.text, SimplifyCommand);
    if (HoldsIntegral(answer)) continue;
    for (double value : {1.7, 2.9, 5.3}) {
      // c and p above 1 and q below p, where each integral converges.
      auto at = [&](const std::string& text) {
        static const std::regex kAboveOne("\\b[cp]\\b"), kBelow("\\bq\\b");
        const std::string above = "(" + std::to_string(value + 1) + ")";
        return std::regex_replace(std::regex_replace(text, kAboveOne, above), kBelow,
                                  "(" + std::to_string(value) + ")");
      };
      EXPECT_NEAR(Value(at(answer)), Value(at(c.definite)), 1e-6)
          << c.text << " gave " << answer << " at parameter " << value;
    }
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
