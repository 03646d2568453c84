// Every rule of 1 to 700 verified by differentiation: the derivative of each right side (each
// row of a conditional) equals the integrand at random admissible points.
#include <gtest/gtest.h>

#include "core/dup_dispose.h"
#include "core/owned_obj.h"
#include "tests/core/object_test_support.h"
#include "tests/inttable/builder_test_support.h"
#include "tests/inttable/rule_check.h"

namespace zv::test {
namespace {

constexpr const char* kPositiveB =
    "the phase arctan(c/b) (or the square root of (b - c)/(b + c)) is the one of b > 0; for b < 0 "
    "the right side is the negative of an antiderivative";
constexpr const char* kPositiveA =
    "arcsin(x/a) and arccos(x/a) have the derivative ±1/sqrt(a^2 - x^2) with the sign of a: the "
    "right side is an antiderivative for a > 0";
constexpr const char* kPositiveAB =
    "for a, b < 0 every root is real but the right side has the wrong sign: the integrand changes "
    "sign with a and b while the right side, through sqrt(a·b) and sqrt(a/b), does not";

// The rules verified only on part of the domain the checker draws from, and why.
constexpr RuleDomain kRestricted[] = {
    {.number = 21,
     .xLow = 0.8,
     .xHigh = 1.25,
     .reason = "a series in ln(x), truncated after the tenth power: x near 1"},
    {.number = 22,
     .xLow = 0.85,
     .xHigh = 1.15,
     .intLow = -2,
     .intHigh = 2,
     .reason = "a series in (m + 1)·ln(x), truncated after the tenth power: x near 1, small m"},
    {.number = 301, .positiveConstants = true, .reason = kPositiveB},
    {.number = 302, .positiveConstants = true, .reason = kPositiveB},
    {.number = 352, .positiveConstants = true, .reason = kPositiveB},
    {.number = 354, .positiveConstants = true, .reason = kPositiveB},
    {.number = 356, .positiveConstants = true, .reason = kPositiveB},
    {.number = 357, .positiveConstants = true, .reason = kPositiveB},
    {.number = 359, .positiveConstants = true, .reason = kPositiveB},
    {.number = 434, .positiveConstants = true, .reason = kPositiveA},
    {.number = 437, .positiveConstants = true, .reason = kPositiveA},
    {.number = 438, .positiveConstants = true, .reason = kPositiveA},
    {.number = 440, .positiveConstants = true, .reason = kPositiveA},
    {.number = 442, .positiveConstants = true, .reason = kPositiveA},
    {.number = 443, .positiveConstants = true, .reason = kPositiveA},
    {.number = 444, .positiveConstants = true, .reason = kPositiveA},
    {.number = 446, .positiveConstants = true, .reason = kPositiveA},
    {.number = 456, .positiveConstants = true, .reason = kPositiveA},
    {.number = 458, .positiveConstants = true, .reason = kPositiveA},
    {.number = 620, .positiveConstants = true, .reason = kPositiveAB},
    {.number = 624, .positiveConstants = true, .reason = kPositiveAB},
    {.number = 628, .positiveConstants = true, .reason = kPositiveAB},
    {.number = 632, .positiveConstants = true, .reason = kPositiveAB},
};

// The draws are reproducible: a failure names its point, and the same seed finds it again.
constexpr uint32_t kSeed = 20261214u;

class RuleVerification : public ObjectTest {};

TEST_F(RuleVerification, EveryRuleDifferentiatesToItsIntegrand) {
  int rows = 0;
  for (int block = 0; block < 7; ++block) {
    for (const RowCheck& row : CheckRulesByDifferentiation(IntegralRuleBlock(block), 100 * block + 1,
                                                           100 * block + 100, kRestricted, kSeed)) {
      ++rows;
      EXPECT_EQ(row.failure, "") << "rule " << row.number << " row " << row.row;
    }
  }
  // 699 rules and the 47 second rows of the conditionals that hold a formula.
  EXPECT_EQ(rows, 746);
}

// Each restriction is needed: drawn from the whole domain, the rule fails.
TEST_F(RuleVerification, RestrictedRulesFailOutsideTheirDomain) {
  for (const RuleDomain& domain : kRestricted) {
    OwnedObj rule(BuildRule(domain.number));
    bool failed = false;
    for (const RowCheck& row : CheckRuleRecord(domain.number, rule.get(), {}, 7u))
      failed = failed || !row.failure.empty();
    EXPECT_TRUE(failed) << "rule " << domain.number << " verifies without its restriction";
  }
}

// A typo in a rule is caught: x·cosh(a·x) with cosh(a·x)/a^3 in place of cosh(a·x)/a^2.
TEST_F(RuleVerification, AChangedRuleFails) {
  OwnedObj rule(BuildIntegralRules1To100(63));
  ASSERT_TRUE(CheckRuleRecord(63, rule.get(), {}, 7u)[0].failure.empty());
  ObjHandle exponent = kNoObj;
  WalkTree(
      ChildAt(rule.get(), 1),
      [&](ObjHandle obj) {
        if (TypeOf(obj) == 'i' && IntPayload(obj) == 2) exponent = obj;
      },
      [](ObjHandle) {});
  ASSERT_TRUE(exponent);
  IntPayload(exponent) = 3;
  std::vector<RowCheck> rows = CheckRuleRecord(63, rule.get(), {}, 7u);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NE(rows[0].failure.find("derivative of the right side"), std::string::npos);
}

// A letter that names no built-in and is not a pattern letter is reported, not evaluated.
TEST_F(RuleVerification, AStrayWildcardIsReported) {
  OwnedObj rule(BuildIntegralRules1To100(63));
  WalkTree(
      ChildAt(rule.get(), 1),
      [](ObjHandle obj) {
        if (TypeOf(obj) == '`' && WildcardPayload(obj)[0] == 'a') WildcardPayload(obj)[0] = 'r';
      },
      [](ObjHandle) {});
  std::vector<RowCheck> rows = CheckRuleRecord(63, rule.get(), {}, 7u);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].failure, "wildcard left: r");
}

}  // namespace
}  // namespace zv::test
