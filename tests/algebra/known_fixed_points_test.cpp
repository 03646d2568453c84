// The sums AutoSimplify takes as final without another pass: only those one more pass gives
// back unchanged.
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
      {"x+i", false},            {"x+2.5", false},         {"x/2+1", false},
      {"x+1/2", false},          {"sin(x)+x", false},      {"x^(-1)+x", false},
      {"2.5*x+y", false},        {"x^y+x", false},         {"pi^2+x", false},
      {"x*y*z*x^2+1", true},      {"w*x*y*z+1", false},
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
                         "0*x+1",         "x+0",   "x+2+y", "2+x",     "x-x",     "x^1+2"};
  for (const char* text : texts) {
    ObjHandle e = Parse(text);
    EXPECT_FALSE(IsKnownSimplifiedSum(e)) << text;
    DisposeObj(e);
  }
}

// The sum handler tells from its sorted term list, without reading the rebuilt terms again,
// when one more pass would give its result back.
TEST_F(KnownFixedPointsTest, TheSumHandlerTellsWhenItKnowsItsResultIsFinal) {
  const FixedPointCase cases[] = {
      {"x+3*x^2+5", true}, {"y*x-x^3+2*x*y^2", true}, {"x+x+x^2", false}, {"x/2+x^2", false},
      {"x+sin(x)", false}, {"x+2.5", false},        {"x^2+x+1/3", false}, {"x", false},
  };
  for (const FixedPointCase& c : cases) {
    ObjHandle e = Parse(c.text);
    bool sum = TypeOf(e) == '+' || TypeOf(e) == '-';
    SimplifiedSum simplified = sum ? SimpSumKnowingFinal(e) : SimplifiedSum{SimpOne(e)};
    EXPECT_EQ(simplified.knownFinal, c.known) << c.text << " as " << Print(simplified.result);
    DisposeObj(simplified.result);
  }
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
