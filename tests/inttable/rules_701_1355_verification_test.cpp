// Every rule of 701 to 1354 verified by differentiation: the derivative of each right side (each
// row of a conditional) equals the integrand at random admissible points.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/owned_obj.h"
#include "tests/core/object_test_support.h"
#include "tests/inttable/builder_test_support.h"
#include "tests/inttable/rule_check.h"

namespace zv::test {
namespace {

// The admit functions get the drawn letters as an array indexed from 'a', so a is v[0] and q is
// v[16], the last entry. These accessors keep the index arithmetic in one place; the capitals A
// and B in the reason strings below mean other things.
double A(const double* v) { return v['a' - 'a']; }
double B(const double* v) { return v['b' - 'a']; }
double P(const double* v) { return v['p' - 'a']; }
double Q(const double* v) { return v['q' - 'a']; }

// The roots hold only a^2 and so ignore the sign of a, while arcsinh(x/a) and arcsin(x/a) are odd
// in it. For a = -2 the root is the one for a = 2, but arcsinh(x/a) has changed sign.
constexpr const char* kPositiveA =
    "arcsinh(x/a), arccosh(x/a) and arcsin(x/a) against roots of a^2 - x^2 or x^2 ± a^2: the "
    "signs agree for a > 0 only";
// Real roots alone do not give the interval: a = -2, x = -1 makes both a·x - x^2 and (a - x)/x
// equal to 1. But sqrt((a - x)/x) is sqrt(a·x - x^2)/abs(x), so its sign relation to the other
// root turns with x, and the admit functions must ask for x > 0 as well.
constexpr const char* kInsideInterval =
    "sqrt(a·x - x^2) and arcsin((x - a/2)/(a/2)) with sqrt((a - x)/x): an antiderivative for "
    "0 < x < a (0 < x < 2a in 1096)";
// With A = -2 and B = -8, sqrt(B/A) is 2 but sqrt(A·B)/A is -2. A is the linear factor that the
// entry's admit function tests: a·x + b in 1273 and 1274, x + b in 1275 and 1276.
constexpr const char* kPositiveLinear =
    "sqrt(B/A) is sqrt(A·B)/abs(A): the right side keeps sqrt(A·B)/A, which holds where A > 0";
// For p = 2, q = -6 the point x = 1 gives p·(p·x + q) = -8 and is admitted; x = 4 gives 4 and is
// rejected, since the derivative has the wrong sign there.
constexpr const char* kArctanRow =
    "the arctan row has the derivative -sign(p·(p·x + q))/sqrt(A·B): it holds where p and "
    "p·x + q have opposite signs";
// The second row of 1261 and 1262 where p and p·x + q have opposite signs.
bool ArctanRowAdmits(const double* v, double x) { return P(v) * (P(v) * x + Q(v)) < 0; }

// The condition 1 > 0 excludes no draw, so equality has to come from the admit function. In 1354
// the second row contains no b although the integrand does, so a draw such as a = 2, b = 3 must
// not count.
constexpr const char* kEqualParameters =
    "the second row, under the condition 1 > 0, is the value for a = b that the first row leaves "
    "out";

// The rules verified only on part of the domain the checker draws from, and why.
constexpr RuleDomain kRestricted[] = {
    {.number = 826,
     .reason = "the logarithm of tanh(x/2 + arctanh(1/b)/2): an antiderivative for b > 1",
     .admit = [](const double* v, double) { return B(v) > 1; }},
    {.number = 827,
     .reason = "arctan(sinh(x + arctanh(1/a))): an antiderivative for a > 1",
     .admit = [](const double* v, double) { return A(v) > 1; }},
    {.number = 832,
     .reason = "arctan(sinh(x - arctanh(1/a))): an antiderivative for a > 1",
     .admit = [](const double* v, double) { return A(v) > 1; }},
    {.number = 833,
     .reason = "arctan(sinh(x - arctanh(b/a))): an antiderivative for a > abs(b)",
     .admit = [](const double* v, double) { return A(v) > std::fabs(B(v)); }},
    {.number = 834,
     .reason = "the logarithm of tanh(x/2 - arctanh(1/b)/2): an antiderivative for b > 1",
     .admit = [](const double* v, double) { return B(v) > 1; }},
    {.number = 836,
     .reason = "the logarithm of tanh(x/2 + arctanh(-a/b)/2): an antiderivative for b > abs(a)",
     .admit = [](const double* v, double) { return B(v) > std::fabs(A(v)); }},
    {.number = 839, .positiveConstants = true, .reason = kPositiveA},
    {.number = 841, .positiveConstants = true, .reason = kPositiveA},
    {.number = 843, .positiveConstants = true, .reason = kPositiveA},
    {.number = 850, .positiveConstants = true, .reason = kPositiveA},
    {.number = 906, .positiveConstants = true, .reason = kPositiveA},
    {.number = 908, .positiveConstants = true, .reason = kPositiveA},
    {.number = 942,
     .row = 2,
     .xLow = 0.05,
     .xHigh = 3,
     .reason = "the second row, arccos(sqrt(abs(a))/x), is an antiderivative for x > 0"},
    {.number = 971,
     .positiveConstants = true,
     .reason = "abs(a)^(1/4) stands for the fourth root of a: an antiderivative for a > 0"},
    {.number = 1096,
     .reason = kInsideInterval,
     .admit = [](const double* v, double x) { return A(v) > 0 && x > 0 && x < 2 * A(v); }},
    {.number = 1099,
     .reason = kInsideInterval,
     .admit = [](const double* v, double x) { return A(v) > 0 && x > 0 && x < A(v); }},
    {.number = 1101,
     .reason = kInsideInterval,
     .admit = [](const double* v, double x) { return A(v) > 0 && x > 0 && x < A(v); }},
    {.number = 1102,
     .reason = kInsideInterval,
     .admit = [](const double* v, double x) { return A(v) > 0 && x > 0 && x < A(v); }},
    {.number = 1103,
     .reason = kInsideInterval,
     .admit = [](const double* v, double x) { return A(v) > 0 && x > 0 && x < A(v); }},
    {.number = 1261, .row = 2, .reason = kArctanRow, .admit = ArctanRowAdmits},
    {.number = 1262, .row = 2, .reason = kArctanRow, .admit = ArctanRowAdmits},
    {.number = 1263,
     .row = 2,
     .reason = "the arctan row holds only where both linear factors are negative",
     .admit = [](const double* v, double x) { return x + Q(v) < 0; }},
    {.number = 1273,
     .reason = kPositiveLinear,
     .admit = [](const double* v, double x) { return A(v) * x + B(v) > 0; }},
    {.number = 1274,
     .reason = kPositiveLinear,
     .admit = [](const double* v, double x) { return A(v) * x + B(v) > 0; }},
    {.number = 1275,
     .reason = kPositiveLinear,
     .admit = [](const double* v, double x) { return x + B(v) > 0; }},
    {.number = 1276,
     .reason = kPositiveLinear,
     .admit = [](const double* v, double x) { return x + B(v) > 0; }},
    {.number = 1353,
     .row = 2,
     .reason = kEqualParameters,
     .admit = [](const double* v, double) { return A(v) == B(v); }},
    {.number = 1354,
     .row = 2,
     .reason = kEqualParameters,
     .admit = [](const double* v, double) { return A(v) == B(v); }},
    {.number = 854,
     .noAdmissiblePoint = true,
     .reason = "x^2·arccoth(x/a) needs abs(x) > abs(a), ln(a^2 - x^2) needs abs(x) < abs(a)"},
    {.number = 969,
     .row = 1,
     .noAdmissiblePoint = true,
     .reason = "ln(x^2 + a) needs x^2 > -a, arctanh(x/sqrt(-a)) needs x^2 < -a"},
};

// Rows whose condition admits a zero denominator: verified wherever the denominator is not 0
// (the checker passes over such points); the Integral operation must leave the integral
// unevaluated there.
constexpr std::pair<int, const char*> kZeroDenominators[] = {
    {828, "first row (a < b): sqrt(b^2 - a^2) is 0 for a = -b"},
    {1070, "first row (b < abs(a)): sqrt(a^2 - b^2) is 0 for b = -abs(a)"},
    {1353, "first row (a != b): -a^2 + b^2 is 0 for a = -b"},
    {1354, "first row (a != b): -a^2 + b^2 is 0 for a = -b"},
};

class RuleVerification701To1354 : public ObjectTest {};

TEST_F(RuleVerification701To1354, EveryRuleDifferentiatesToItsIntegrand) {
  // Numbers without a rule are skipped silently, so only this count reveals a rule or row that has
  // gone missing.
  int rows = 0;
  for (int block = 0; block < 7; ++block) {
    // Blocks 0 to 6 of the table cover 1 to 700, hence the offset of 7 in the builder index. The
    // last pass asks for 1301 to 1400; the numbers from 1355 on give no rule and add no rows.
    const int first = 701 + 100 * block;
    for (const RowCheck& row :
         CheckRulesByDifferentiation(IntegralRuleBlock(block + 7), first, first + 99, kRestricted, 20261214u)) {
      ++rows;
      // A failure does not end the loop, so one run lists each failing row. For a
      // noAdmissiblePoint entry an empty failure means that no real point was found.
      EXPECT_EQ(row.failure, "") << "rule " << row.number << " row " << row.row;
    }
  }
  // 652 rules and the 47 second rows of the conditionals that hold a formula.
  EXPECT_EQ(rows, 699);
}

// Each restriction is needed: drawn from the whole domain, the rule fails.
TEST_F(RuleVerification701To1354, RestrictedRulesFailOutsideTheirDomain) {
  for (const RuleDomain& domain : kRestricted) {
    // Such an entry narrows nothing: it states that the row has no real point, so there is no
    // wider domain to try.
    if (domain.noAdmissiblePoint) continue;
    OwnedObj rule(BuildRule(domain.number));
    bool failed = false;
    // A restriction may cut off only a small part of the domain, which the draws of one seed can
    // miss. One failing row under any of the three seeds is enough.
    for (uint32_t seed : {7u, 8u, 9u})
      for (const RowCheck& row : CheckRuleRecord(domain.number, rule.get(), {}, seed))
        failed = failed || !row.failure.empty();
    EXPECT_TRUE(failed) << "rule " << domain.number << " verifies without its restriction";
  }
}

// The zero-denominator rows verify at every other point.
TEST_F(RuleVerification701To1354, ZeroDenominatorRowsVerifyElsewhere) {
  for (const auto& [number, why] : kZeroDenominators) {
    OwnedObj rule(BuildRule(number));
    // The restrictions stay in force because 1353 and 1354 also have a second row that holds only
    // for a = b. 828 and 1070 have no entry and are drawn from the whole domain.
    for (const RowCheck& row : CheckRuleRecord(number, rule.get(), kRestricted, 11u))
      EXPECT_EQ(row.failure, "") << "rule " << number << " row " << row.row << ": " << why;
  }
}

// A typo in a rule is caught: the reduction of sin(x)^n with sin(x)^(n - 3) in its integral.
TEST_F(RuleVerification701To1354, AChangedRuleFails) {
  OwnedObj rule(BuildRule(1039));
  // The unchanged rule must verify first, or the failure expected below would prove nothing. The
  // check does not consume the record, so the same one can be altered and checked again.
  ASSERT_EQ(CheckRuleRecord(1039, rule.get(), {}, 7u)[0].failure, "");
  ObjHandle remaining = ChildAt(ChildAt(ChildAt(rule.get(), 1), 1), 1);  // Integral(...)
  ASSERT_EQ(TypeOf(remaining), 'j');
  // From the integral down: the product with d·x, the power, its exponent n + (-(2)), the
  // negation, and the integer 2 inside it.
  ObjHandle two = ChildAt(ChildAt(ChildAt(ChildAt(ChildAt(remaining, 0), 0), 1), 1), 0);
  ASSERT_EQ(TypeOf(two), 'i');
  // Both assertions guard the write below: if the tree of 1039 takes another shape, the test stops
  // here instead of altering some other node.
  ASSERT_EQ(IntPayload(two), 2);
  // The payload is changed in place, and since records are not shared, only this exponent becomes
  // n - 3. For n = 4 the remaining integral then contributes the first power of the sine, not the
  // second.
  IntPayload(two) = 3;
  std::vector<RowCheck> rows = CheckRuleRecord(1039, rule.get(), {}, 7u);
  ASSERT_EQ(rows.size(), 1u);
  // Matching the text makes sure that the derivative comparison rejected the rule, not another
  // failure such as a leftover wildcard.
  EXPECT_NE(rows[0].failure.find("derivative of the right side"), std::string::npos);
}

}  // namespace
}  // namespace zv::test
