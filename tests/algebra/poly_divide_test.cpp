/*
 * Checks long division, greatest common divisors and partial fractions of polynomials, along with
 * the coefficient lists and main variable they rest on. Inputs are written as text and parsed into
 * object handles. Results are compared as canonical text, or by value at random points where the
 * exact form is not fixed. The list operations work in a shared main variable, so UseVar comes
 * before them. Handles are released by hand: what a call consumes must not be disposed again, and
 * what it only reads must be.
 */
#include "algebra/poly_divide.h"

#include <algorithm>
#include <vector>

#include "algebra/partial_fractions.h"
#include "algebra/poly_entry.h"
#include "algebra/questions.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "numeric/expr_checks.h"
#include "tests/algebra/poly_test_support.h"

namespace zv::test {
namespace {

struct DivisionCase {
  const char* num;
  const char* den;
  const char* quotient;
  const char* remainder;
};

class DivisionCases : public PolyTest, public ::testing::WithParamInterface<DivisionCase> {};

TEST_P(DivisionCases, GivesQuotientAndRemainder) {
  const DivisionCase& c = GetParam();
  UseVar("x");
  ObjHandle q, r;
  PolyDivide(Parse(c.num), Parse(c.den), q, r);
  EXPECT_EQ(ListText(q), c.quotient);
  // The remainder is either a coefficient list, a '+' object, or a plain expression such as 2.
  // ListText consumes a list, so only the plain form is left to dispose.
  bool isList = IsType(r, '+');
  EXPECT_EQ(isList ? ListText(r) : Print(r), c.remainder);
  if (!isList) DisposeObj(r);
}

// The fourth row by hand: x^2 leaves -2*x^2+4*x-7, then -x leaves 3*x-7, then 3/2 leaves -7+3/2 =
// -11/2. Other rows cover a numerator of lower degree than the divisor, which becomes the
// remainder whole, and a symbolic coefficient.
INSTANTIATE_TEST_SUITE_P(
    LongDivision, DivisionCases,
    ::testing::Values(DivisionCase{"x^2-1", "x-1", "x+1", "0"},
                      DivisionCase{"x^2+1", "x-1", "x+1", "2"}, DivisionCase{"x", "x^2", "0", "x"},
                      DivisionCase{"x^3+2*x+5", "x^2+1", "x", "x+5"},
                      DivisionCase{"2*x^3-3*x^2+4*x-7", "2*x-1", "x^2-x+3/2", "-(11/2)"},
                      DivisionCase{"a*x^2+b*x", "x", "b+a*x", "0"}));

TEST_F(PolyTest, ListsRoundTripAndTrimNegligibleLeadingReals) {
  UseVar("x");
  EXPECT_EQ(ListText(CoeffList(Parse("3*x^2*a-x+2"))), "3*a*x^2-x+2");
  // 0.30000000000000004 - 0.3 leaves 5.6e-17, below 0.3 * 1e-14: the leading term goes.
  ObjHandle a = NewMonomialList(NewReal(0.30000000000000004), 1);
  // The lists stand for 0.30000000000000004*x and -0.3*x+1, so only the constant 1 should survive
  // the addition.
  ObjHandle b = NewMonomialList(NewNegation(NewReal(0.3)), 1);
  AddCoeff(b, NewOne(), 0);
  ObjHandle sum = PolyAdd(a, b);
  // The length is read first because ListText consumes the list.
  EXPECT_EQ(PolyTerms(sum), 1);
  EXPECT_EQ(ListText(sum), "1");
}

TEST_F(PolyTest, FindsTheMainVariable) {
  struct Case {
    const char* e;
    const char* var;
  } cases[] = {{"3+x^2", "x"}, {"-(2*y*x)", "x"}, {"(y+1)/z", "y"}, {"2+pi", ""}, {"x^a+1", "1"}};
  for (const Case& c : cases) {
    ObjHandle e = Parse(c.e);
    bool found = FindPolyVar(e);
    // Both "" and "1" in the table mean that no variable is found, as for x^a+1, whose exponent is
    // symbolic.
    EXPECT_EQ(found ? Print(PolyVar()) : "", std::string(c.var) == "1" ? "" : c.var) << c.e;
    DisposeObj(e);
  }
}

TEST_F(PolyTest, GcdOfPolynomialsWithACommonFactor) {
  UseVar("x");
  ObjHandle a = CoeffList(Parse("x^3-3*x+2"));  // (x-1)^2 (x+2)
  ObjHandle b = CoeffList(Parse("3*x^2-3"));    // 3 (x-1)(x+1)
  ObjHandle g = PolyGcd(a, b);
  ASSERT_TRUE(g);
  // A multiple of x - 1.
  ObjHandle q, r;
  // A gcd is fixed only up to a constant factor: dividing a by b by hand leaves -2*x+2, not x-1. A
  // zero remainder shows that x-1 divides g, and a one-term quotient shows that g has no further
  // factor. PolyDivide takes g over, while a and b still belong to the test.
  PolyDivide(g, CoeffList(Parse("x-1")), q, r);
  EXPECT_TRUE(IsZeroRemainder(r));
  EXPECT_EQ(PolyTerms(q), 1);
  DisposeObj(q);
  DisposeObj(r);
  DisposeObj(a);
  DisposeObj(b);
}

struct FractionCase {
  const char* num;
  const char* den;
  const char* expected;  // after simplification; "none" for no decomposition
};

class PartialFractionCases : public PolyTest, public ::testing::WithParamInterface<FractionCase> {};

TEST_P(PartialFractionCases, Decompose) {
  const FractionCase& c = GetParam();
  ObjHandle num = Parse(c.num), den = Parse(c.den);
  ObjHandle result = PartialFracs(num, den);
  if (!result) {
    EXPECT_STREQ(c.expected, "none");
  } else {
    // The table holds fully simplified text, so the result is simplified before printing.
    result = AutoSimplify(SimpObj(SimpObj(result)));
    EXPECT_EQ(Print(result), c.expected);
    std::mt19937 rng(7);
    // The quotient takes over its operands, so it gets copies; num and den are disposed at the
    // end.
    ObjHandle whole = NewQuotient(DupObj(num), DupObj(den));
    ExpectSameFunction(whole, result, rng);
    DisposeObj(whole);
    DisposeObj(result);
  }
  DisposeObj(num);
  DisposeObj(den);
}

// For the last row, 3/x+(1-3*x)/(x^2+1) has the numerator 3*x^2+3+x-3*x^2 = x+3. The "none" row
// has a numerator of the same degree as its denominator.
INSTANTIATE_TEST_SUITE_P(
    Table, PartialFractionCases,
    ::testing::Values(FractionCase{"1", "(x-1)*(x+1)", "-(1/(2*(x+1)))+1/(2*(x-1))"},
                      FractionCase{"1", "(x-1)*(x+2)", "-(1/(3*(x+2)))+1/(3*(x-1))"},
                      FractionCase{"1", "(x-1)^2", "1/(x-1)^2"},
                      FractionCase{"x^2", "(x-1)*(x+1)", "none"},
                      FractionCase{"x+3", "x*(x^2+1)", "3*(1/x)+1/(x^2+1)-3*(x/(x^2+1))"}));

TEST_F(PolyTest, LargeDenominatorAsksFirst) {
  ObjHandle num = Parse("1"), den = Parse("x*(x-1)*(x+1)*(x+2)");
  host.AnswerNextBigExpand(kBigExpandNo);
  EXPECT_FALSE(PartialFracs(num, den));
  host.AnswerNextBigExpand(kBigExpandYes);
  ObjHandle result = PartialFracs(num, den);
  ASSERT_TRUE(result);
  // Two entries show that the refusal was not remembered: the second call asked again.
  EXPECT_EQ(host.dialogsShown, (std::vector<int>{kBigExpandDialog, kBigExpandDialog}));
  result = SimpObj(SimpObj(result));
  // Each coefficient is 1 over the product of the other factors at that root; at x = -2 it is
  // 1/((-2)*(-3)*(-1)) = -1/6.
  EXPECT_EQ(Print(result), "-(1/(2*x))-1/(6*(x+2))+1/(2*(x+1))+1/(6*(x-1))");
  std::mt19937 rng(3);
  ObjHandle whole = NewQuotient(DupObj(num), DupObj(den));
  ExpectSameFunction(whole, result, rng);
  for (ObjHandle h : {num, den, whole, result}) DisposeObj(h);
}

TEST_F(PolyTest, FiftyOneFactorsAreTooMany) {
  std::string text = "x";
  for (int k = 1; k <= 50; ++k) text += "*(x-" + std::to_string(k) + ")";
  ObjHandle num = Parse("1"), den = Parse(text);
  // With Yes prepared, a refusal by the host cannot be what stops the decomposition.
  host.AnswerNextBigExpand(kBigExpandYes);
  int id = RunGuarded([&] { DisposeObj(PartialFracs(num, den)); });
  EXPECT_EQ(id, kErrDenominatorTooLarge);
  ClearFailing();
  DisposeObj(num);
  DisposeObj(den);
}

// Random proper fractions over distinct integer roots with multiplicities: the decomposition
// has the fraction's value everywhere.
TEST_F(PolyTest, PartialFractionsKeepTheValue) {
  std::mt19937 rng(99);
  for (int trial = 0; trial < 25; ++trial) {
    int factors = 2 + static_cast<int>(rng() % 3);
    std::vector<int> roots;
    std::string den;
    int total = 0;
    while (static_cast<int>(roots.size()) < factors) {
      int r = static_cast<int>(rng() % 11) - 5;
      // Repeats are drawn again, so m is the true multiplicity of its root. At most 4 of the 11
      // values from -5 to 5 are needed.
      if (std::find(roots.begin(), roots.end(), r) != roots.end()) continue;
      roots.push_back(r);
      int m = 1 + static_cast<int>(rng() % 2);
      total += m;
      if (!den.empty()) den += "*";
      den += "(x-(" + std::to_string(r) + "))^" + std::to_string(m);
    }
    std::string num = std::to_string(1 + rng() % 5);
    // Powers stop at total-1, which keeps the fraction proper; the constant term of 1 to 5 keeps
    // the numerator from being zero.
    for (int k = 1; k < total; ++k) {
      num += "+(" + std::to_string(static_cast<int>(rng() % 9) - 4) + ")*x^" + std::to_string(k);
    }
    SCOPED_TRACE(num + " / " + den);
    ObjHandle n = SimpObj(Parse(num)), d = Parse(den);
    // The answer depends on the number of distinct factors, not the degree: three squared factors
    // have degree 6 and get none.
    if (factors > 3) host.AnswerNextBigExpand(kBigExpandYes);
    ObjHandle result = PartialFracs(n, d);
    ASSERT_TRUE(result);
    result = SimpObj(result);
    ObjHandle whole = NewQuotient(DupObj(n), DupObj(d));
    ExpectSameFunction(whole, result, rng);
    for (ObjHandle h : {n, d, whole, result}) DisposeObj(h);
  }
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

// The entry points Expand and Collect use: they find their own main variable and leave the
// caller's in place.
TEST_F(PolyTest, EntryPointsForExpandAndCollect) {
  // The polynomials below are in x, so finding y still set afterwards shows that the caller's
  // variable was put back.
  UseVar("y");
  ObjHandle num = Parse("x^3+2*x+5"), den = Parse("x^2+1");
  PolyQuotient division;
  ASSERT_TRUE(DividePolynomials(num, den, division));
  EXPECT_EQ(Canonical(division.quotient), "x");
  EXPECT_EQ(Canonical(division.remainder), "x+5");
  EXPECT_EQ(Print(PolyVar()), "y");
  // With automatic simplification on, as Expand divides, a cancelled leading coefficient is
  // left unsimplified, so the division stops early with a remainder of the divisor's length;
  // quotient + remainder / divisor still has the quotient's value.
  ObjHandle exactNum = Parse("x^2-1"), exactDen = Parse("x-1"), sine = Parse("sin(x)");
  ASSERT_TRUE(DividePolynomials(exactNum, exactDen, division));
  ASSERT_TRUE(division.quotient);
  // The sum takes over both parts of the division, so disposing recombined releases them too.
  ObjHandle recombined =
      NewSum(division.quotient, NewQuotient(division.remainder, DupObj(exactDen)));
  ObjHandle whole = NewQuotient(DupObj(exactNum), DupObj(exactDen));
  std::mt19937 rng(1);
  ExpectSameFunction(whole, recombined, rng);
  DisposeObj(recombined);
  DisposeObj(whole);
  EXPECT_FALSE(DividePolynomials(exactNum, sine, division));

  ObjHandle one = Parse("1"), factors = Parse("(x-1)*(x+2)"), numbers = Parse("2*a");
  ObjHandle fractions = PartialFractionsOf(one, factors);
  ASSERT_TRUE(fractions);
  whole = NewQuotient(DupObj(one), DupObj(factors));
  ExpectSameFunction(whole, fractions, rng);
  EXPECT_FALSE(PartialFractionsOf(one, numbers));
  EXPECT_EQ(Print(PolyVar()), "y");

  // Like powers gathered: three terms, highest power first.
  ObjHandle collected = CollectLikePowers(Parse("x^2+x*a+2*x+3"));
  EXPECT_EQ(ChildCount(collected), 3);
  // Children count from 0, so this is the middle term, x*a+2*x gathered. Canonical consumes its
  // argument, hence the copy of a child that collected still owns.
  EXPECT_EQ(Canonical(DupObj(ChildAt(collected, 1))), "x*(a+2)");
  DisposeObj(collected);
  for (ObjHandle h :
       {num, den, exactNum, exactDen, sine, one, factors, numbers, fractions, whole}) {
    DisposeObj(h);
  }
}

}  // namespace
}  // namespace zv::test
