// The sums AutoSimplify takes as final without another pass: only those one more pass gives
// back unchanged.
#include <cstdint>
#include <sstream>
#include <string>

#include "algebra/known_fixed_points.h"
#include "algebra/sums_products.h"
#include "tests/algebra/algebra_test_support.h"

namespace zv::test {
namespace {

using KnownFixedPointsTest = AlgebraTest;

struct FixedPointCase {
  const char* text;  // simplified first, so the sum is in the order Simplify writes
  bool known;
};

TEST_F(KnownFixedPointsTest, SimplifiedPolynomialsAreKnownAndAPassKeepsThem) {
  const FixedPointCase cases[] = {
      {"3*x^2+x+5", true},       {"x^3-2*x+1", true},      {"y+x", true},
      {"2*x+3*y^2-4", true},     {"-x-y", true},           {"x^2+x", true},
      {"x*y+x", true},           {"3*x*y^2-2*x*y+y", true}, {"x+pi", true},
      {"2*pi*x+e", true},        {"x+y+z", true},          {"x", false},
      {"x+i", false},            {"x+2.5", false},         {"x/2+1", true},
      {"x+1/2", true},          {"sin(x)+x", false},      {"x^(-1)+x", false},
      {"2.5*x+y", false},        {"x^y+x", false},         {"pi^2+x", false},
      {"x*y*z*x^2+1", true},      {"w*x*y*z+1", false},     {"3*y*z+2*x*y*z", true},
      {"y^2*z-x*y^2*z+x^3", true},
  };
  for (const FixedPointCase& c : cases) {
    std::string simplified = Simplify(c.text);
    ObjHandle e = Parse(simplified);
    EXPECT_EQ(IsKnownSimplifiedSum(e), c.known) << c.text << " as " << simplified;
    DisposeObj(e);
    EXPECT_EQ(SimplifyOnce(simplified), simplified) << c.text;
  }
}

TEST_F(KnownFixedPointsTest, SumsOutOfOrderOrWithLikeTermsAreNot) {
  const char* texts[] = {"7+x+2*x^2+x^3", "x+x^3", "x+x",   "2*x+3*x", "x^2+x^2", "1*x+2",
                         "0*x+1",         "x+0",   "x+2+y", "2+x",     "x-x",     "x^1+2",
                         "(2/4)*x+1",     "x+4/2", "x+1/1", "(1/2)*x+(1/3)*x", "(1/2)*(x*y)+1"};
  for (const char* text : texts) {
    ObjHandle e = Parse(text);
    EXPECT_FALSE(IsKnownSimplifiedSum(e)) << text;
    DisposeObj(e);
  }
}

// The sum handler tells from its sorted term list, without reading the rebuilt terms again,
// when one more pass would give its result back: like terms merged by their whole coefficients
// leave it final, a merge that overflows into a real factor does not.
TEST_F(KnownFixedPointsTest, TheSumHandlerTellsWhenItKnowsItsResultIsFinal) {
  const FixedPointCase cases[] = {
      {"x+3*x^2+5", true},
      {"y*x-x^3+2*x*y^2", true},
      {"x+x+x^2", true},
      {"2*x*y^2-x^3+x-3*x*y^2-x+y", true},
      {"5*x^2-5*x^2+x*y+7-x^2", true},
      {"x-x+y", false},
      {"x-x+y-y", false},
      {"2000000000*x+2000000000*x+y", false},
      {"x/2+x^2", true},
      {"x+sin(x)", false},
      {"x+2.5", false},
      {"x^2+x+1/3", true},
      {"x", false},
  };
  for (const FixedPointCase& c : cases) {
    ObjHandle e = Parse(c.text);
    bool sum = TypeOf(e) == '+' || TypeOf(e) == '-';
    SimplifiedExpr simplified = sum ? SimpSumKnowingFinal(e) : SimplifiedExpr{SimpOne(e)};
    std::string printed = Print(simplified.result);
    EXPECT_EQ(simplified.knownFinal, c.known) << c.text << " as " << printed;
    if (simplified.knownFinal) {
      EXPECT_EQ(SimplifyOnce(printed), printed) << c.text;
    }
    DisposeObj(simplified.result);
  }
}

// Sums of monomials as a person types them, many of them alike, some cancelling: every result
// the handler calls final is one a second pass gives back.
TEST_F(KnownFixedPointsTest, MergedMonomialSumsTheHandlerCallsFinalAreFixedPoints) {
  uint32_t state = 7;
  auto next = [&state](uint32_t bound) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % bound);
  };
  int known = 0;
  for (int round = 0; round < 20; ++round) {
    std::ostringstream text;
    for (int t = 0; t < 60; ++t) {
      text << (next(2) == 0 ? "-" : t > 0 ? "+" : "") << next(4) + 1 << "*x^" << next(4) + 1;
      if (next(3) > 0) text << "*y^" << next(3) + 1;
    }
    ObjHandle e = Parse(text.str());
    SimplifiedExpr simplified = SimpSumKnowingFinal(e);
    std::string printed = Print(simplified.result);
    if (simplified.knownFinal) {
      ++known;
      EXPECT_EQ(SimplifyOnce(printed), printed) << text.str();
    }
    DisposeObj(simplified.result);
  }
  EXPECT_EQ(known, 20);
}

TEST_F(KnownFixedPointsTest, AutoSimplifyHandsASimplifiedSumBackAsItIs) {
  ObjHandle e = Parse(Simplify("x+5+3*x^2"));
  ObjHandle result = AutoSimplify(e);
  EXPECT_EQ(result, e);
  EXPECT_TRUE(Hdr(result).flags & kObjCollapseCheck);
  DisposeObj(result);
}

}  // namespace
}  // namespace zv::test
