// The passes of AutoSimplify: a pass says it changed the expression exactly when its result
// differs from what went in, and the shortcuts that spare a pass (the snapshot in place of a copy,
// results known final, sums known simplified) give what passes compared with copies give.
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "algebra/equiv.h"
#include "core/owned_obj.h"
#include "tests/algebra/algebra_test_support.h"

namespace zv::test {
namespace {

using SimplifyPassesTest = AlgebraTest;

// Passes until one changes nothing, at most ten, each compared with a copy of what went in.
ObjHandle PassesComparedWithCopies(ObjHandle expr) {
  OwnedObj e(expr);
  for (int pass = 0; pass < kMaxAutoSimplifyPasses; ++pass) {
    OwnedObj copy(DupObj(e.get()));
    e.reset(SimpOne(e.release()));
    if (ExprEqualNumeric(e.get(), copy.get())) break;
  }
  return e.release();
}

// ±c*x^a*y^b*z^d as a person types them, from a fixed sequence; small exponent ranges make
// like terms that merge and cancel.
std::string RandomMonomialSum(int terms, int maxExponent, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> coefficient(1, 9), exponent(0, maxExponent), sign(0, 1);
  std::ostringstream text;
  for (int t = 0; t < terms; ++t) {
    text << (sign(random) == 1 ? "-" : t > 0 ? "+" : "") << coefficient(random);
    for (const char* name : {"x", "y", "z"}) {
      int power = exponent(random);
      if (power > 0) text << "*" << name << "^" << power;
    }
  }
  return text.str();
}

// ±p/q*x^a*y^b*z^d as a person types them (p/1 as p, x^0 left out, x^1 as x), from a fixed
// sequence: p from 1 to 9 and q from 1 to 6 make fractions in and out of lowest terms, and small
// exponent ranges like terms whose fractions add and cancel.
std::string RandomFractionalSum(int terms, int maxExponent, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> numerator(1, 9), denominator(1, 6),
      exponent(0, maxExponent), sign(0, 1);
  std::ostringstream text;
  for (int t = 0; t < terms; ++t) {
    int p = numerator(random), q = denominator(random);
    text << (sign(random) == 1 ? "-" : t > 0 ? "+" : "") << p;
    if (q != 1) text << "/" << q;
    for (const char* name : {"x", "y", "z"}) {
      int power = exponent(random);
      if (power == 1) text << "*" << name;
      if (power > 1) text << "*" << name << "^" << power;
    }
  }
  return text.str();
}

// Expressions a pass changes and expressions it leaves alone, covered by the snapshot or (number
// texts) compared through a copy.
const char* const kPassInputs[] = {
    "x+y",
    "y+x",
    "x+x",
    "x-x+y",
    "3*x^2+x+5",
    "5+x+3*x^2",
    "2+3",
    "x",
    "2.5",
    "2.5*x+y",
    "x*1",
    "x^1",
    "1/3",
    "x/2+1",
    "(x)",
    "abs(-3)",
    "sin(pi/6)",
    "5!",
    "sqrt(4)",
    "sqrt(x)",
    "x^2*x^3",
    "2*x*3",
    "-(-x)",
    "sin(x)^2+cos(x)^2",
    "2000000000*x+2000000000*x",
    "x+2.0",
    "x^(1/2)+x",
    "[1,2;3,4]+[1,0;0,1]",
    "x*y*z*x^2+1",
};

TEST_F(SimplifyPassesTest, APassReportsAChangeExactlyWhenItsResultDiffers) {
  std::vector<std::string> inputs(std::begin(kPassInputs), std::end(kPassInputs));
  // Each input again as Simplify writes it: those a pass mostly leaves alone.
  for (const char* text : kPassInputs) inputs.push_back(Simplify(text));
  inputs.push_back(RandomMonomialSum(40, 2, 3));
  inputs.push_back(Simplify(RandomMonomialSum(40, 2, 3)));
  int changed = 0, unchanged = 0;
  for (const std::string& text : inputs) {
    ObjHandle e = Parse(text);
    OwnedObj before(DupObj(e));
    std::string onePass = SimplifyOnce(text);
    ReportedPass reported{};
    ASSERT_EQ(RunGuarded([&] { reported = SimpOneReportingChange(e); }), 0) << text;
    OwnedObj result(reported.result);
    EXPECT_EQ(reported.changed, !ExprEqualNumeric(result.get(), before.get())) << text;
    EXPECT_EQ(Print(result.get()), onePass) << text;
    ++(reported.changed ? changed : unchanged);
  }
  EXPECT_GT(changed, 10);
  EXPECT_GT(unchanged, 10);
}

TEST_F(SimplifyPassesTest, AutoSimplifyGivesWhatPassesComparedWithCopiesGive) {
  std::vector<std::string> sums = {
      "x+x+x^2",
      "x-x+y",
      "x-x+y-y",
      "2*x*y^2-x^3+x-3*x*y^2-x+y",
      "x/2+x^2+1/3",
      "x+2.5+x/4",
      "sin(x)+x+sin(x)",
      "(x+1)^2+(x+1)^2-x",
      "2000000000*x+2000000000*x+y",
      "x+y+z+x*y*z+z*y*x",
      "sqrt(x)+3*sqrt(x)+x^(1/2)",
      "7+x+2*x^2+x^3",
      "x^3+x^2+x+1",
      "x*y+y*x+2",
      "i*x+x*i+3+2*i",
  };
  for (int terms : {20, 200})
    for (int maxExponent : {1, 3, 8}) sums.push_back(RandomMonomialSum(terms, maxExponent, 11));
  for (const std::string& text : sums) {
    std::string expected = Run(text, PassesComparedWithCopies);
    EXPECT_EQ(Simplify(text), expected) << text;
    // A sum Simplify wrote comes back as it is.
    EXPECT_EQ(Simplify(expected), Run(expected, PassesComparedWithCopies)) << text;
  }
}

// Sums of monomials as people write them, with whole coefficients and mostly distinct terms or
// with fractions and many like terms: one pass gives them in their final form and knows it, so
// AutoSimplify stops there, with the result the passes compared with copies reach.
TEST_F(SimplifyPassesTest, SumsOfMonomialsAreFinalAfterOnePass) {
  std::vector<std::string> sums = {
      "x/2+x/3+y",
      "3/4*x^2*y-1/4*x^2*y+1/2",
      "-2/3*x*y+5/6*z^2-7/4",
      "4/6*x+2/4*y+z",
      "x+y/3-x/3+1/3",
      "5*x^3*y-2*x*y^2+7",
      "2/3*y*z-1/6*x*y*z+1/3*y*z-z/2",
  };
  for (int terms : {30, 300}) {
    for (int maxExponent : {2, 29}) {
      sums.push_back(RandomFractionalSum(terms, maxExponent, 5));
      sums.push_back(RandomMonomialSum(terms, maxExponent + 35, 7));
    }
  }
  for (const std::string& text : sums) {
    std::string expected = Run(text, PassesComparedWithCopies);
    ReportedPass reported{};
    ASSERT_EQ(RunGuarded([&] { reported = SimpOneReportingChange(Parse(text)); }), 0) << text;
    OwnedObj result(reported.result);
    EXPECT_TRUE(reported.knownFinal) << Print(result.get());
    EXPECT_EQ(Print(result.get()), expected) << text;
    EXPECT_EQ(Simplify(text), expected) << text;
  }
}

}  // namespace
}  // namespace zv::test
