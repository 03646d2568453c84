#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/float_values.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/dup_dispose.h"
#include "core/owned_obj.h"
#include "numeric/builtin_ids.h"
#include "numeric/calculate.h"
#include "numeric/knowledge.h"
#include "numeric/name_bindings.h"
#include "numeric/numeric_limit.h"
#include "tests/numeric/limit_grading.h"
#include "text_calc_fixture.h"

namespace zv::test {
namespace {

constexpr double kHalfPi = 1.5707963267948966;

struct LimitCase {
  const char* text;
  double expected;  // NaN: the undefined value
  double tolerance;
};

const LimitCase kOneSided[] = {
    {"limabove(x, 0, sin(x)/x)", 1, 0},       {"limbelow(x, 0, sin(x)/x)", 1, 0},
    {"limabove(x, 0, 1/x)", PlusInfinity, 0}, {"limbelow(x, 0, 1/x)", MinusInfinity, 0},
    {"limabove(x, 0, x/abs(x))", 1, 0},       {"limbelow(x, 0, x/abs(x))", -1, 0},
    {"limbelow(x, 2, floor(x))", 1, 0},       {"limabove(x, 2, floor(x))", 2, 0},
    {"limabove(x, 0, sqrt(x))", 0, 0},
};

const LimitCase kTwoSided[] = {
    {"lim(x, 0, sin(x)/x)", 1, 0},
    {"lim(x, 1, (x^2-1)/(x-1))", 2, 0},
    {"lim(x, 1/2, x)", 0.5, 0},
    {"lim(x, 0, abs(x))", 0, 0},
    {"lim(x, 0, x*ln(abs(x)))", 0, 0},
    {"lim(x, 0, 1/x^2)", PlusInfinity, 0},
    {"lim(x, 0, -1/x^2)", MinusInfinity, 0},
    // Sides of ±1e-14 each snap to 0.
    {"lim(x, 0, 0.00000000000001*x/abs(x))", 0, 0},
    {"lim(x, 0, (cos(x)-1)/x^2)", -0.5, 1e-5},
    // Close to π the sine's rounding outweighs the vanishing difference: the approach stops
    // where its steps were smallest instead of reaching the point (+∞ from sin(π)/0).
    {"lim(x, pi, sin(x)/(x-pi))", -1, 1e-8},
    {"lim(x, 0, (sqrt(1+x)-1)/x)", 0.5, 1e-8},
    {"limabove(x, 0, (sqrt(1+x)-1)/x)", 0.5, 1e-8},
    {"limbelow(x, 0, (sqrt(1+x)-1)/x)", 0.5, 1e-8},
    // 1 + x rounds towards 1 as x shrinks: the answer is where the digits held, never the 1
    // of pure rounding.
    {"lim(x, 0, (1+x)^(1/x))", std::exp(1.0), 1e-8},
    {"lim(x, 0, (1+2*x)^(1/x))", std::exp(2.0), 1e-8},
    {"lim(x, 0, (1-x)^(1/x))", std::exp(-1.0), 1e-8},
    {"lim(x, 0, (1+x)^(3/x))", std::exp(3.0), 1e-8},
};

const LimitCase kAtInfinity[] = {
    {"lim(x, inf, 1/x)", 0, 0},
    {"lim(x, inf, x^2)", PlusInfinity, 0},
    {"lim(x, inf, x/(x+1))", 1, 0},
    {"lim(x, inf, atan(x))", std::acos(-1.0) / 2, 1e-15},
    {"lim(x, -inf, x^3)", MinusInfinity, 0},
    {"lim(x, -inf, e^x)", 0, 0},
    // 1 + 1/x and e^(1/x) - 1 lose their digits as x grows; the answer is extrapolated from
    // values before rounding took over, never the 1 or 0 of pure rounding.
    {"lim(x, inf, (1+1/x)^x)", std::exp(1.0), 1e-8},
    {"lim(x, inf, x*(e^(1/x)-1))", 1, 1e-8},
    {"lim(x, -inf, (1+1/x)^x)", std::exp(1.0), 1e-8},
    {"lim(x, inf, x/e^x)", 0, 0},
};

// Differences of nearly equal numbers cancel to exactly 0 once x is large enough for rounding to
// swallow the difference: the limit is found where the digits still hold, never that 0.
const LimitCase kCancellation[] = {
    {"lim(x, inf, x*(sqrt(x^2+1)-x))", 0.5, 1e-6},
    {"lim(x, inf, x^2*(1-cos(1/x)))", 0.5, 1e-6},
    {"lim(x, inf, sqrt(x)*(sqrt(x+1)-sqrt(x)))", 0.5, 1e-6},
    {"lim(x, inf, x*ln(1+1/x))", 1, 1e-6},
    {"lim(x, -inf, x*(sqrt(x^2+1)+x))", -0.5, 1e-6},
    {"lim(x, inf, x^3*(sin(1/x)-1/x))", -1.0 / 6, 1e-6},
    // A limit of 0 reached without cancellation stays 0.
    {"lim(x, inf, sqrt(x^2+1)-x)", 0, 1e-9},
    {"lim(x, inf, 1/ln(x))", 0, 0},
    {"lim(x, inf, 1/sqrt(x-20000))", 0, 0},
    {"lim(x, inf, 1/ln(x-20000))", 0, 0},
    {"lim(x, inf, 1/(x-10000))", 0, 0},
};

const LimitCase kNoLimit[] = {
    {"lim(x, 0, 1/x)", NotANumber, 0},       // sides +∞ and −∞
    {"lim(x, 0, x/abs(x))", NotANumber, 0},  // a jump, undefined at the point
    {"lim(x, 2, floor(x))", NotANumber, 0},  // a jump, defined at the point
    {"lim(x, 0, sin(1/x))", NotANumber, 0},
    {"lim(x, 0, atan(1/x))", NotANumber, 0},  // sides -pi/2 and pi/2
    {"lim(x, 1, atan(1/(x-1)))", NotANumber, 0},
    {"lim(x, pi/2, tan(x))", NotANumber, 0},        // sides +∞ and −∞
    {"lim(x, 3, sqrt(x-3)/(x-3))", NotANumber, 0},  // no value below 3
};

// A value that grows without bound as the point is approached is infinite, although floating
// point stops the approach next to the point at a finite size (tan(x) below 1.7e16 next to pi/2,
// 1/sqrt(x - 3) below 5e7 next to 3).
const LimitCase kPoles[] = {
    {"limabove(x, pi/2, tan(x))", MinusInfinity, 0},
    {"limbelow(x, pi/2, tan(x))", PlusInfinity, 0},
    {"limabove(x, -pi/2, tan(x))", MinusInfinity, 0},
    {"limbelow(x, -pi/2, tan(x))", PlusInfinity, 0},
    {"limabove(x, pi, cot(x))", PlusInfinity, 0},
    {"limbelow(x, pi, cot(x))", MinusInfinity, 0},
    {"limabove(x, 3, sqrt(x-3)/(x-3))", PlusInfinity, 0},
    {"limabove(x, 3, 1/sqrt(x-3))", PlusInfinity, 0},
    {"limabove(x, 3, -1/(x-3)^(1/3))", MinusInfinity, 0},
    {"limabove(x, 2, ln(x-2))", MinusInfinity, 0},
    {"limbelow(x, 1, 1/(x-1))", MinusInfinity, 0},
    {"lim(x, 1, 1/(x-1)^2)", PlusInfinity, 0},
};

// A side that settles on another value than the one at the point: the side's value.
const LimitCase kJumps[] = {
    {"limbelow(x, 0, atan(1/x))", -kHalfPi, 1e-15},
    {"limabove(x, 0, atan(1/x))", kHalfPi, 1e-15},
    {"limbelow(x, 1, atan(1/(x-1)))", -kHalfPi, 1e-15},
    {"limabove(x, 1, atan(1/(x-1)))", kHalfPi, 1e-15},
    {"limbelow(x, 0, e^(1/x))", 0, 0},
    {"limabove(x, 0, 1/(1+e^(1/x)))", 0, 0},
    {"limbelow(x, 0, 1/(1+e^(1/x)))", 1, 0},
};

// Rounding noise amplified by a growing factor grows too, but it is no growth: x^3 times a
// difference that rounding leaves near 1e-16 where the true value is 1/(24 x^4).
const LimitCase kAmplifiedNoise[] = {
    {"lim(x, inf, x^3*(cos(1/x)-1+1/(2*x^2)))", 0, 0},
    {"lim(x, -inf, x^3*(cos(1/x)-1+1/(2*x^2)))", 0, 0},
    {"lim(x, inf, x^2*(sin(1/x)-1/x))", 0, 0},
    // True growth stays infinite, also where it starts late or from below zero.
    {"lim(x, inf, x-5000)", PlusInfinity, 0},
    {"lim(x, inf, e^x)", PlusInfinity, 0},
    {"lim(x, inf, ln(x))", PlusInfinity, 0},
    {"lim(x, -inf, x^2-1000000*x)", PlusInfinity, 0},
};

// A factor that grows as fast as a difference vanishes: in doubles the difference is rounding
// noise long before the product settles, and the noise times the factor grows without bound.
// Many-digit samples find the true value.
const LimitCase kAmplifiedCancellation[] = {
    {"lim(x, inf, x^4*(cos(1/x)-1+1/(2*x^2)))", 1.0 / 24, 1e-12},
    {"lim(x, inf, x^2*(ln(1+1/x)-1/x))", -0.5, 1e-12},
    {"lim(x, -inf, x^4*(cos(1/x)-1+1/(2*x^2)))", 1.0 / 24, 1e-12},
    {"lim(x, inf, x^5*(sin(1/x)-1/x+1/(6*x^3)))", 1.0 / 120, 1e-12},
    {"lim(x, inf, x^3*(e^(1/x)-1-1/x-1/(2*x^2)))", 1.0 / 6, 1e-12},
    {"lim(x, inf, x^4*(e^(1/x)-1-1/x-1/(2*x^2)))", PlusInfinity, 0},
    {"lim(x, inf, x^3*(atan(1/x)-1/x))", -1.0 / 3, 1e-12},
};

// A difference that is exactly 0 in doubles once its small term is rounded away.
const LimitCase kVanishedDifference[] = {
    {"lim(x, inf, x*(sqrt(x^2+3*x)-x))", PlusInfinity, 0},
    {"lim(x, inf, x^2*(sqrt(x^2+1)-x))", PlusInfinity, 0},
    {"lim(x, inf, (x+1)^2-x^2-2*x)", 1, 1e-12},
    {"lim(x, inf, x*(ln(x+1)-ln(x)))", 1, 1e-12},
    {"lim(x, -inf, x^2*(sqrt(x^2+1)+x))", PlusInfinity, 0},
};

// Parts far beyond the largest double (e^x at x = 1e20): a sample whose part overflows or
// underflows even in many digits is no sample, never the 0 or infinity it rounds to.
const LimitCase kBeyondTheDoubles[] = {
    {"lim(x, inf, e^x/e^(x+1))", std::exp(-1.0), 1e-12},
    {"lim(x, inf, x*(e^(-x))^(1/x))", PlusInfinity, 0},
    {"lim(x, inf, (e^(-x))^(1/x))", std::exp(-1.0), 1e-12},
    {"lim(x, inf, x^100*e^(-x))", 0, 0},
    {"limabove(x, 0, 1/(1+e^(1/x)))", 0, 0},
};

// A term so small that 1 plus it rounds to 1 even in many digits, behind a function or a power
// that would make something of it: the sample is no sample until the digits hold the term.
const LimitCase kAbsorbedTerms[] = {
    {"lim(x, inf, x^3*ln(1+1/x^3))", 1, 1e-12},
    {"lim(x, inf, (1+1/x^3)^(x^3))", std::exp(1.0), 1e-12},
    {"lim(x, inf, x^4*acos(1-1/x^4)^2)", 2, 1e-12},
    {"lim(x, inf, x^3*sin(pi+1/x^3))", -1, 1e-12},
};

// Differences that cancel next to a finite point, divided by a vanishing power.
const LimitCase kCancellationAtAPoint[] = {
    {"lim(x, 0, (x-sin(x))/x^3)", 1.0 / 6, 1e-12},
    {"lim(x, 0, (e^x-1-x)/x^2)", 0.5, 1e-12},
    {"lim(x, 0, (tan(x)-x)/x^3)", 1.0 / 3, 1e-12},
    {"lim(x, 0, (sqrt(1+x)-1-x/2)/x^2)", -0.125, 1e-12},
    {"limabove(x, 0, (cos(x)-1+x^2/2)/x^4)", 1.0 / 24, 1e-12},
    {"lim(x, 1, (ln(x)-(x-1))/(x-1)^2)", -0.5, 1e-12},
    {"lim(x, 0, (gamma(1+x)-1)/x)", -0.57721566490153286, 1e-12},
    {"lim(x, 0, (asinh(x)-x)/x^3)", -1.0 / 6, 1e-12},
};

// Values that swing without settling have no limit, however close the last two happen to be.
const LimitCase kOscillation[] = {
    {"lim(x, inf, sin(x))", NotANumber, 0},
    {"lim(x, -inf, cos(x))", NotANumber, 0},
    {"lim(x, inf, x*sin(x))", NotANumber, 0},
    {"lim(x, inf, sin(x^2))", NotANumber, 0},
    {"limabove(x, 0, cos(1/x))", NotANumber, 0},
    {"limabove(x, 0, sin(ln(x)))", NotANumber, 0},
    // Whole numbers repeat these exactly: samples there would settle on 0.
    {"lim(x, inf, x-floor(x))", NotANumber, 0},
    {"lim(x, inf, sin(pi*x))", NotANumber, 0},
    {"lim(x, inf, sin(pi*x/sqrt(2)))", NotANumber, 0},
    // A swing that dies away has a limit.
    {"lim(x, inf, sin(x)/x)", 0, 0},
    {"lim(x, 0, x*sin(1/x))", 0, 0},
};

// Sides with different limits, one of them infinite: no two-sided limit.
const LimitCase kUnequalSides[] = {
    {"lim(x, 2, e^(1/(x-2)))", NotANumber, 0},
    {"limbelow(x, 2, e^(1/(x-2)))", 0, 0},
    {"limabove(x, 2, e^(1/(x-2)))", PlusInfinity, 0},
    {"lim(x, 0, e^(-1/x))", NotANumber, 0},
    {"lim(x, 0, 1/(1+e^(1/x)))", NotANumber, 0},
    {"lim(x, 1, ln(abs(x-1))+1/(x-1))", NotANumber, 0},
};

// Races too slow for any sample to settle: no number, unless the true one.
const LimitCase kSlowRaces[] = {
    {"lim(x, inf, ln(ln(x))/ln(x))", 0, 0},
    {"lim(x, inf, 1/ln(ln(x)))", 0, 0},
    {"lim(x, inf, ln(x)/x^(1/100))", 0, 0},
    {"lim(x, inf, 1+1/ln(x))", 1, 0},
    {"limabove(x, 0, 1/ln(-ln(x)))", 0, 0},
};

// A point written with a real number, a variable that is no variable, an undefined point: no
// limit is taken.
const LimitCase kNotTaken[] = {
    {"lim(x, 0.5, x)", NotANumber, 0},
    {"lim(2, 0, x)", NotANumber, 0},
    {"lim(x, ?, x)", NotANumber, 0},
};

class LimitTest : public TextCalcTest {
 protected:
  void SetUp() override {
    TextCalcTest::SetUp();
    DeclareTestName("tan", kKindFunction, kBuiltinTan);
    DeclareTestName("cot", kKindFunction, kBuiltinCot);
    DeclareTestName("gamma", kKindFunction, kBuiltinGamma);
    DeclareTestName("asinh", kKindFunction, kBuiltinArcSinh);
    DeclareTestName("acos", kKindFunction, kBuiltinArcCos);
  }
  template <size_t n>
  void ExpectLimits(const LimitCase (&cases)[n]) {
    for (const LimitCase& c : cases) {
      Entry value = ValueOf(c.text);
      EXPECT_EQ(value.type, kRealElement) << c.text;
      EXPECT_TRUE(Near(value.Re(), c.expected, c.tolerance)) << c.text << " gave " << value.Re();
    }
  }
};

TEST_F(LimitTest, OneSided) { ExpectLimits(kOneSided); }

TEST_F(LimitTest, TwoSided) { ExpectLimits(kTwoSided); }

TEST_F(LimitTest, AtInfinity) { ExpectLimits(kAtInfinity); }

TEST_F(LimitTest, CancellationAtInfinityIsNoZero) { ExpectLimits(kCancellation); }

TEST_F(LimitTest, LimitsThatDoNotExist) {
  ExpectLimits(kNoLimit);
  ExpectLimits(kNotTaken);
}

TEST_F(LimitTest, PolesAreInfinite) { ExpectLimits(kPoles); }

TEST_F(LimitTest, SidesOfAJumpKeepTheirValues) { ExpectLimits(kJumps); }

TEST_F(LimitTest, AmplifiedRoundingIsNoGrowth) { ExpectLimits(kAmplifiedNoise); }

TEST_F(LimitTest, CancellationTimesAGrowingFactorGivesTheTrueValue) {
  ExpectLimits(kAmplifiedCancellation);
}

TEST_F(LimitTest, ADifferenceRoundedToZeroIsNoZero) { ExpectLimits(kVanishedDifference); }

TEST_F(LimitTest, PartsBeyondTheDoublesAreNoSamples) { ExpectLimits(kBeyondTheDoubles); }

TEST_F(LimitTest, TermsRoundedAwayAreNoSamples) { ExpectLimits(kAbsorbedTerms); }

TEST_F(LimitTest, CancellationNextToAPointGivesTheTrueValue) {
  ExpectLimits(kCancellationAtAPoint);
}

TEST_F(LimitTest, SwingingValuesHaveNoLimit) { ExpectLimits(kOscillation); }

TEST_F(LimitTest, SidesThatDifferHaveNoCommonLimit) { ExpectLimits(kUnequalSides); }

// The body through a user function and a defined name is read the same way.
TEST_F(LimitTest, UserFunctionsAndDefinitionsAreSampledToo) {
  auto define = [this](const char* text) {
    ObjHandle equation = Expr(text);
    ObjHandle left = ChildAt(equation, 0);
    FindKnowledgeEntry(TypeOf(left) == ';' ? ChildAt(left, 0) : left)->definition = equation;
  };
  define("g(`u)=cos(1/`u)-1+1/(2*`u^2)");
  define("w=sin(x)");
  const LimitCase cases[] = {
      {"lim(x, inf, x^4*g(x))", 1.0 / 24, 1e-12},
      {"lim(x, inf, w)", NotANumber, 0},
      {"lim(x, inf, w/x)", 0, 0},
  };
  ExpectLimits(cases);
}

// A body with a part that many digits cannot evaluate (round here) keeps the approach in
// doubles, whose answer stands only where the body's values out towards the point confirm it.
TEST_F(LimitTest, AnswersWithoutManyDigitsAreProbed) {
  DeclareTestName("round", kKindFunction, kBuiltinRound);
  const LimitCase cases[] = {
      {"lim(x, inf, x/(x+1)+round(0.2))", 1, 1e-12},
      {"lim(x, 0, sin(x)/x+round(0.2))", 1, 1e-12},
      {"lim(x, inf, x^2+round(0.2))", PlusInfinity, 0},
      {"limabove(x, 0, 1/x+round(0.2))", PlusInfinity, 0},
      // Swinging, and lost to cancellation: no number.
      {"lim(x, inf, sin(x)+round(0.2))", NotANumber, 0},
      {"lim(x, inf, x^4*(cos(1/x)-1+1/(2*x^2))+round(0.2))", NotANumber, 0},
      {"lim(x, inf, ln(ln(x))/ln(x)+round(0.2))", NotANumber, 0},
  };
  ExpectLimits(cases);
}

// A difference quotient that the approach in doubles ends where rounding takes over shows the
// digits its error leaves sure, and no more: the limit itself where those digits are all there
// is to it, else a number that 9 digits write whole. Limits found exactly keep every digit.
TEST_F(LimitTest, AnApproachShowsOnlyTheDigitsItsErrorLeavesSure) {
  DeclareTestName("round", kKindFunction, kBuiltinRound);
  const LimitCase rounded[] = {
      {"lim(h, 0, ((2+h)^2-4)/h+round(0.2))", 4, 0},
      {"lim(h, 0, (3*(2+h)^2-12)/h+round(0.2))", 12, 0},
      {"lim(h, 0, (sin(1+h)-sin(1))/h+round(0.2))", std::cos(1.0), 1e-6},
  };
  for (const LimitCase& c : rounded) {
    const double value = RealOf(c.text);
    EXPECT_TRUE(Near(value, c.expected, c.tolerance)) << c.text << " gave " << value;
    char nine[32];
    std::snprintf(nine, sizeof nine, "%.9g", value);
    EXPECT_EQ(std::strtod(nine, nullptr), value) << c.text << " gave " << value;
  }
  EXPECT_EQ(RealOf("lim(x, 0, (sin(x)+x)/x)"), 2);
  EXPECT_EQ(RealOf("lim(x, 0, x+sqrt(2))"), std::sqrt(2.0));
}

// Special functions next to the points where their series start: differences with their first
// terms keep their digits while the samples do ((1 - J_0(x))/x^2 at 0 once went to -infinity on
// J_0(0) = 1.0000000028). Where the samples lose all their digits to cancellation the limit is
// undefined (or the true value), never infinite.
TEST_F(LimitTest, SpecialFunctionsNextToWhereTheirSeriesStart) {
  DeclareTestName("J", kKindFunction, kBuiltinBesselJ);
  DeclareTestName("I", kKindFunction, kBuiltinBesselI);
  DeclareTestName("K", kKindFunction, kBuiltinBesselK);
  DeclareTestName("Ai", kKindFunction, kBuiltinAiryAi);
  const LimitCase kept[] = {
      {"lim(x, 0, (1-J(x))/x^2)", 0.25, 1e-6},
      {"lim(x, 0, (I(x)-1)/x^2)", 0.25, 1e-6},
      {"limabove(x, 0, K(x)+ln(x/2))", -0.5772156649015329, 1e-9},
      {"lim(x, 0, (Ai(x)-Ai(0))/x)", -0.2588194037928068, 1e-9},
  };
  ExpectLimits(kept);
  for (const char* text : {"lim(x, 0, (J(x)-1+x^2/4)/x^4)", "lim(x, 0, (I(x)-1-x^2/4)/x^4)",
                           "lim(x, 0, (J(x)-1+x^2/4-x^4/64)/x^6)"}) {
    double value = RealOf(text);
    EXPECT_FALSE(std::isinf(value)) << text << " gave " << value;
  }
}

// The true limit or no number, never the value where the samples happened to stop.
TEST_F(LimitTest, SlowRacesGiveTheirLimitOrNone) {
  for (const LimitCase& c : kSlowRaces) {
    double value = RealOf(c.text);
    EXPECT_TRUE(std::isnan(value) || value == c.expected) << c.text << " gave " << value;
  }
}

// Every answer of the cases above, graded by the body's values at points approaching the limit
// on its side or sides: no answer may disagree with them. The tally is printed for the record.
TEST_F(LimitTest, EveryAnswerAgreesWithTheApproachingValues) {
  int agree = 0, inconclusive = 0, cases = 0;
  std::string unsure;
  auto grade = [&](const auto& table) {
    for (const LimitCase& c : table) {
      ObjHandle limit = Expr(c.text);
      double answer = RealOf(c.text);
      std::string why;
      LimitGrade g = GradeLimitAnswer(limit, answer, &why);
      ++cases;
      if (g == LimitGrade::kAgrees) ++agree;
      if (g == LimitGrade::kInconclusive) {
        ++inconclusive;
        unsure += std::string("; ") + c.text;
      }
      EXPECT_NE(g, LimitGrade::kDisagrees) << c.text << " gave " << answer << "; " << why;
    }
  };
  grade(kOneSided);
  grade(kTwoSided);
  grade(kAtInfinity);
  grade(kCancellation);
  grade(kNoLimit);
  grade(kPoles);
  grade(kJumps);
  grade(kAmplifiedNoise);
  std::printf("%d limits graded: %d agree, %d inconclusive%s\n", cases, agree, inconclusive,
              unsure.c_str());
  EXPECT_GE(agree, cases - 5);
}

// The grading catches the answers these limits once had: the finite size where floating point
// stopped the approach to a pole, the value at the point for a side of a jump, and rounding's
// growth.
TEST_F(LimitTest, GradingRejectsTheWrongAnswersOfPolesJumpsAndRounding) {
  const LimitCase kWrong[] = {
      {"limabove(x, pi/2, tan(x))", 1.633123935319537e16, 0},
      {"limbelow(x, pi/2, tan(x))", 1.633123935319537e16, 0},
      {"limabove(x, 3, sqrt(x-3)/(x-3))", 4.7453132e7, 0},
      {"limbelow(x, 0, atan(1/x))", kHalfPi, 0},
      {"lim(x, 0, atan(1/x))", kHalfPi, 0},
      {"lim(x, inf, x^3*(cos(1/x)-1+1/(2*x^2)))", PlusInfinity, 0},
      {"lim(x, 0, sin(x)/x)", NotANumber, 0},
      {"lim(x, inf, x-5000)", -5000, 0},
  };
  for (const LimitCase& c : kWrong) {
    std::string why;
    EXPECT_EQ(GradeLimitAnswer(Expr(c.text), c.expected, &why), LimitGrade::kDisagrees)
        << c.text << " graded " << c.expected << "; " << why;
  }
}

// A limit binds its variable: one that cannot be evaluated (k has no value) is kept whole by
// Calculate, never calculated part by part with the value its variable has outside it. The
// Calculate step on it alone fails with the evaluation's error, showing the name without a value;
// where another part gets a value, the result stands with the limit in it.
TEST_F(LimitTest, CalculateKeepsALimitItCannotEvaluateWhole) {
  ObjHandle limit = Expr("lim(x, 0, k*x+sin(1))");
  SetNameReal(ChildAt(limit, 0), 3);
  EXPECT_EQ(CalculateObj(limit), limit);
  ClearNameValue(ChildAt(limit, 0));
  EXPECT_EQ(Print(limit), "lim(x,0,k*x+sin(1))");

  OwnedObj alone(DupObj(limit));
  EXPECT_EQ(FailureOf([&] { CalculateStep(alone.get()); }), kErrNoValueForVariable);
  ASSERT_TRUE(AlertObjCopy());
  EXPECT_EQ(Print(AlertObjCopy()), "k");
  ClearAlertObj();

  OwnedObj sum(CalculateStep(DupObj(Expr("lim(x, 0, k*x+sin(1))+sin(1)"))));
  EXPECT_EQ(Print(sum.get()), "lim(x,0,k*x+sin(1))+0.8414709848078965");
}

TEST_F(LimitTest, TheSideWordTravelsWithCopies) {
  ObjHandle below = Expr("limbelow(x, 0, x/abs(x))");
  ObjHandle copy = DupObj(below);
  EXPECT_EQ(LimitSide(copy), '-');
  BeginCalc(kCalcWithDefinitions);
  Calc(copy);
  EXPECT_EQ(PopReal(), -1);
  EndCalc();
  DisposeObj(copy);
  // A limit record made without the word is two-sided.
  ObjHandle bare = NewNary('l', 3);
  EXPECT_EQ(LimitSide(bare), 0);
  DisposeObj(bare);
}

TEST_F(LimitTest, FailuresOfTheBodyOrThePointPropagate) {
  EXPECT_EQ(FailureOfCalc("lim(x, 0, x*y)"), kErrNoValueForVariable);
  EXPECT_FALSE(IsBound("x"));
  EXPECT_EQ(FailureOfCalc("limabove(x, inf, x*y)"), kErrNoValueForVariable);
  EXPECT_FALSE(IsBound("x"));
  // The point is evaluated even when the limit is not taken.
  EXPECT_EQ(FailureOfCalc("lim(x, y+0.5, x)"), kErrNoValueForVariable);
}

TEST_F(LimitTest, CombiningTheSides) {
  ObjHandle x = Expr("x"), body = Expr("x");
  BeginCalc(kCalcWithDefinitions);
  struct Case {
    double below, above, expected;
  } cases[] = {
      {NotANumber, 1, NotANumber},
      {PlusInfinity, MinusInfinity, NotANumber},
      {PlusInfinity, PlusInfinity, PlusInfinity},
      // One side infinite, the other not: e^(1/(x - 2)) at 2.
      {PlusInfinity, 3, NotANumber},
      {3, MinusInfinity, NotANumber},
      {-0.05, 0.05, 0},          // small and of opposite signs
      {2, 2.000001, 2.0000005},  // within 1e-5: the mean
      {2, 3, NotANumber},        // apart, and the body (x) at 5 is neither
  };
  for (const Case& c : cases)
    EXPECT_TRUE(Near(CombineSidedLimits(x, body, 5, c.below, c.above), c.expected, 1e-15))
        << c.below << " " << c.above;
  // Both sides within 1e-5 of the value at the point give that value.
  EXPECT_EQ(CombineSidedLimits(x, body, 5, 4.999995, 5.000008), 5);
  EndCalc();
}

}  // namespace
}  // namespace zv::test
