// Factor as a person applies it to a typed polynomial: double and triple roots come out as one
// root of that multiplicity, rational roots exactly, whether the coefficients are fractions or
// numbers with decimals.
#include <gtest/gtest.h>

#include <string>

#include "algebra/factor_commands.h"
#include "algebra/questions.h"
#include "derive/commands.h"
#include "tests/derive/derive_test_support.h"

namespace zv::test {
namespace {

class FactorCommandTest : public DeriveTest {
 protected:
  // The conclusion Factor draws from the right side of the typed assumption.
  std::string Factored(const char* typed) {
    ObjHandle a = Assume(typed);
    Select(Rhs(a));
    if (int id = RunGuarded([] { ApplyComputationCommand(kComputationFactor); }))
      return "error " + std::to_string(id);
    return Text(PropAt(PropCount() - 1));
  }
};

struct FactorCase {
  const char* typed;
  const char* factored;
};

TEST_F(FactorCommandTest, MultipleRootsComeOutOnceWithTheirMultiplicity) {
  const FactorCase kCases[] = {
      // Exact coefficients: rational roots, repeated ones included.
      {"y=x^2-5*x+25/4", "y=(x-5/2)^2"},
      {"y=4*x^2-20*x+25", "y=4*(x-5/2)^2"},
      {"y=x^3-x^2/2-x/4+1/8", "y=(x+1/2)*(x-1/2)^2"},
      {"y=x^5-5*x^4+(29/4)*x^3-4*x^2+(5/4)*x+25/4", "y=(x-5/2)^2*(x^3+x+1)"},
      {"y=x^4-10*x^3+(75/2)*x^2-(125/2)*x+625/16", "y=(x-5/2)^4"},
      // Numbers with decimals: the square root of the discriminant's rounding (1e-8) split these.
      {"y=x^2-0.2*x+0.01", "y=(x-0.1)^2"},
      {"y=x^2-1.4*x+0.49", "y=(x-0.7)^2"},
      {"y=x^2-2.2*x+1.21", "y=(x-1.1)^2"},
      {"y=x^2-5*x+6.25", "y=(x-5/2)^2"},
      {"y=x^3-0.3*x^2+0.03*x-0.001", "y=(x-1/10)^3"},
      // Distinct roots with decimals: 0.2, not 0.19999999999999998 from the formula.
      {"y=x^2-0.3*x+0.02", "y=(x-0.1)*(x-0.2)"},
      {"y=x^2-0.05*x-0.015", "y=(x+0.1)*(x-0.15)"},
      {"y=x^2-0.37*x+0.0342", "y=(x-0.18)*(x-0.19)"},
  };
  for (const FactorCase& c : kCases) EXPECT_EQ(Factored(c.typed), c.factored) << c.typed;
}

// Roots found numerically, of polynomials no rational root divides: a cluster that is a multiple
// root becomes that root once, with its multiplicity; distinct roots close together stay apart.
TEST_F(FactorCommandTest, NumericMultipleRootsAreRecognisedAndCloseRootsKept) {
  const struct {
    const char* typed;
    const char* factor;  // in the answer
    int factors;         // the answer's factors
  } kCases[] = {
      // (x - 1.2345678)^2 (x^4 + x^3 + 1), multiplied out in doubles.
      {"y=x^6-1.4691356*x^5-0.9449779472031601*x^4+1.52415765279684*x^3+x^2-2.4691356*x+"
       "1.52415765279684",
       "*(x-1.2345678)^2", 5},
      // (x - 1.2345)^2 (x^3 + x + 1) and (x - 0.37)^2 (x^3 + 2 x^2 + 3).
      {"y=x^5-2.469*x^4+2.5239902499999998*x^3-1.4689999999999999*x^2-0.9450097500000001*x+"
       "1.5239902499999998",
       "*(x-1.2345)^2", 4},
      {"y=x^5+1.26*x^4-1.3431*x^3+3.2738*x^2-2.2199999999999998*x+0.41069999999999995",
       "*(x-0.37)^2", 4},
      // Roots 1 - 1e-7 and 1 + 1e-7: two roots.
      {"y=x^2-2*x+0.99999999999999", "y=(x-0.99999990", 2},
  };
  for (const auto& c : kCases) {
    std::string text = Factored(c.typed);
    EXPECT_NE(text.find(c.factor), std::string::npos) << c.typed << " gave " << text;
    int factors = 0;
    for (size_t at = 0; (at = text.find("(x", at)) != std::string::npos; ++at) ++factors;
    EXPECT_EQ(factors, c.factors) << c.typed << " gave " << text;
  }
}

// A cube and a fourth power of x - 1 moved by 1e-14 (roots 2e-5 and 3e-4 apart): x - 1 divides
// neither, whatever the rounding of the division leaves (it gave (x - 1)^3 and (x - 1)^4).
TEST_F(FactorCommandTest, NearlyAPowerIsNoPower) {
  for (const char* nearly :
       {"y=x^3-3*x^2+3*x-0.99999999999999", "y=x^4-4*x^3+6*x^2-4*x+0.99999999999999"}) {
    host.AnswerNextBigExpand(kBigExpandNo);
    std::string text = Factored(nearly);
    EXPECT_EQ(text.find("(x-1)"), std::string::npos) << nearly << " gave " << text;
  }
}

// Cubics and quartics with decimals whose formulas the person asks for, or numeric roots: a
// double or triple root comes out once (Cardano's formula in numbers split it into 2.5000000217
// and a pair of unsimplified complex roots).
TEST_F(FactorCommandTest, FormulasOnDecimalsGiveMultipleRootsOnce) {
  const struct {
    const char* typed;
    const char* factor;
  } kCases[] = {
      // (x - 2.5)^2 (x - 0.1234), (x - 2.5)^3 (x + 0.12345), (x - 2.5)^2 (x^2 - 0.12345 x + 1.7)
      {"y=x^3-5.1234*x^2+6.867*x-0.77125", "(x-2.5)^2*"},
      {"y=x^4-7.37655*x^3+17.824125*x^2-13.3103125*x-1.92890625", "(x-2.5)^3*"},
      {"y=x^4-5.12345*x^3+8.56725*x^2-9.2715625*x+10.625", "*(x-2.5)^2"},
      // (x - 0.1)^2 (x - 0.12345): 0.1, not 0.09999999999999995.
      {"y=x^3-0.32345*x^2+0.034690000000000006*x-0.0012345000000000004", "(x-0.1)^2*"},
  };
  for (int answer : {kBigExpandYes, kBigExpandNumerically}) {
    for (const auto& c : kCases) {
      host.AnswerNextBigExpand(answer);
      std::string text = Factored(c.typed);
      EXPECT_NE(text.find(c.factor), std::string::npos)
          << c.typed << " (answer " << answer << ") gave " << text;
      EXPECT_EQ(text.find("sqrt(3)"), std::string::npos) << c.typed << " gave " << text;
    }
  }
}

}  // namespace
}  // namespace zv::test
