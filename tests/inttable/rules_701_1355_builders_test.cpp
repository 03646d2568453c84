// The builders of rules 701 to 1354: what each number gives, the trees of representative rows,
// and the records they make (fresh, unshared, all freed).
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "core/owned_obj.h"
#include "core/rule_record.h"
#include "inttable/integral_rules.h"
#include "tests/core/object_test_support.h"
#include "tests/inttable/builder_test_support.h"
#include "tests/inttable/rule_check.h"

namespace zv::test {
namespace {

using RuleBuilders701To1400 = ObjectTest;

TEST_F(RuleBuilders701To1400, EveryNumberGivesARuleExceptTheEmptyOnes) {
  for (int number = 701; number <= 1400; ++number) {
    OwnedObj rule(BuildRule(number));
    // 1140 and 1143 hold no rule; 1355 is the theory sentinel, which the Integral operation
    // makes itself; 1356 to 1400 lie past the table.
    if (number == 1140 || number == 1143 || number >= 1355) {
      EXPECT_TRUE(IsIntegerZero(rule.get())) << number;
      continue;
    }
    ASSERT_EQ(TypeOf(rule.get()), 'H') << number;
    ASSERT_EQ(ChildCount(rule.get()), 2) << number;
    EXPECT_EQ(Rule(rule.get()).computation.value, kRuleSimplify) << number;
    // The pattern: an integral of one child, a product chain whose innermost product is d·x
    // (under a negation in 966).
    ObjHandle left = ChildAt(rule.get(), 0);
    ASSERT_EQ(TypeOf(left), 'j') << number;
    ASSERT_EQ(ChildCount(left), 1) << number;
    ObjHandle chain = ChildAt(left, 0);
    if (number == 966) chain = ChildAt(chain, 0);
    ASSERT_EQ(TypeOf(chain), '*') << number;
    while (TypeOf(ChildAt(chain, 1)) == '*') chain = ChildAt(chain, 1);
    EXPECT_EQ(Describe(chain), "*(`E,`x)") << number;
  }
}

TEST_F(RuleBuilders701To1400, NumbersOutsideTheBlockGiveIntegerZero) {
  for (int block = 0; block < 7; ++block) {
    const int first = 701 + 100 * block;
    for (int number : {first - 1, first + 100, 0, -1, -first, 700, 1501, INT_MIN, INT_MAX}) {
      OwnedObj result(IntegralRuleBlock(block + 7)(number));
      EXPECT_TRUE(IsIntegerZero(result.get())) << "block " << first << " number " << number;
    }
  }
}

TEST_F(RuleBuilders701To1400, RowsGiveTheirTreesNodeForNode) {
  struct Case {
    int number;
    const char* tree;
  };
  const Case cases[] = {
      // x^2/sqrt(x^2 + a) dx: (x/2)·sqrt(x^2 + a) + (-((a/2)·ln|x + sqrt(x^2 + a)|) + INT[0]).
      {940,
       "H(j(*(/(^(`x,i2),%(+(^(`x,i2),`a))),*(`E,`x))),+(*(/(`x,i2),%(+(^(`x,i2),`a))),+(-(*(/("
       "`a,i2),;(`G,|(+(`x,%(+(^(`x,i2),`a))))))),j(i0))))"},
      // A reduction: n - 1 is n + (-1), the remaining integral keeps its own d·x.
      {1039,
       "H(j(*(^(;(`H,`x),`n),*(`E,`x))),+(/(-(*(^(;(`H,`x),+(`n,-(i1))),;(`I,`x))),`n),*(/(+("
       "`n,-(i1)),`n),j(*(^(;(`H,`x),+(`n,-(i2))),*(`E,`x))))))"},
      // Two rows; the second under the condition 1 > 0.
      {1354,
       "H(j(*(^(`B,*(`a,`x)),*(;(`U,*(`b,`x)),*(`E,`x)))),{(m2x2(/(+(-(*(`a,*(^(`B,*(`a,`x)),;("
       "`U,*(`b,`x))))),*(`b,*(^(`B,*(`a,`x)),;(`T,*(`b,`x))))),+(-(^(`a,i2)),^(`b,i2))),\\(`a,"
       "`b),+(/(^(`B,*(i2,*(`a,`x))),*(i4,`a)),*(/(i1,i2),`x)),>(i1,i0))))"},
      // The integrand is the negation of the whole chain, the differential included.
      {966,
       "H(j(-(*(`x,*(;(`G,`x),*(`E,`x))))),+(-(+(*(/(^(`x,i2),i2),;(`G,`x)),-(/(^(`x,i2),i4)))),"
       "j(i0)))"},
      // The constant term is the integral of 0·d·x.
      {1125,
       "H(j(*(^(;(`K,*(`a,`x)),`n),*(;(`M,*(`a,`x)),*(`E,`x)))),+(-(/(^(;(`K,*(`a,`x)),`n),*(`a,"
       "`n))),j(*(i0,*(`E,`x)))))"},
  };
  for (const Case& c : cases) {
    OwnedObj rule(BuildRule(c.number));
    EXPECT_EQ(Describe(rule.get()), c.tree) << "rule " << c.number;
  }
  // 1322: the empty slot as the value of the second row.
  OwnedObj rule1322(BuildRule(1322));
  EXPECT_NE(Describe(rule1322.get()).find(",<(^(`x,i2),`a),?,>(^(`x,i2),`a))))"),
            std::string::npos);
  // 1338: the cube root root(a, 3) in x + root(a, 3).
  OwnedObj rule1338(BuildRule(1338));
  EXPECT_NE(Describe(rule1338.get()).find("+(`x,$(`a,i3))"), std::string::npos);
  // 1242: the conditional is the first term of a sum that ends with INT[0], and b <= 0 is '['.
  OwnedObj rule1242(BuildRule(1242));
  ObjHandle right = ChildAt(rule1242.get(), 1);
  EXPECT_EQ(TypeOf(right), '+');
  EXPECT_EQ(TypeOf(ChildAt(right, 0)), '{');
  EXPECT_EQ(Describe(ChildAt(right, 1)), "j(i0)");
  EXPECT_NE(Describe(right).find("[(`b,i0)"), std::string::npos);
  // 741 repeats 738 whole, as separate records.
  OwnedObj rule738(BuildRule(738)), rule741(BuildRule(741));
  EXPECT_EQ(Describe(rule741.get()), Describe(rule738.get()));
}

TEST_F(RuleBuilders701To1400, NoRecordIsSharedWithinOrBetweenRules) {
  std::vector<OwnedObj> rules;
  std::vector<ObjHandle> records;
  for (int number = 701; number <= 1400; ++number) {
    rules.emplace_back(BuildRule(number));
    if (TypeOf(rules.back().get()) == 'H') CollectRecords(rules.back().get(), records);
  }
  // Building a number again gives an equal tree of new records.
  rules.emplace_back(BuildRule(1354));
  CollectRecords(rules.back().get(), records);
  EXPECT_EQ(Describe(rules.back().get()), Describe(rules[1354 - 701].get()));
  std::set<uint32_t> distinct;
  for (ObjHandle r : records) distinct.insert(r.value);
  EXPECT_EQ(distinct.size(), records.size());
}

TEST_F(RuleBuilders701To1400, NodesAreOfTheTableKinds) {
  const std::string letters = "xabcdmnpqBEGHIJKLMNOPQRSTUVWXYZ1245";
  for (int number = 701; number <= 1354; ++number) {
    OwnedObj rule(BuildRule(number));
    if (TypeOf(rule.get()) != 'H') continue;
    std::vector<ObjHandle> records;
    CollectRecords(rule.get(), records);
    for (ObjHandle r : records) {
      switch (TypeOf(r)) {
        case '`': {
          char letter = static_cast<char>(WildcardPayload(r)[0]);
          EXPECT_NE(letters.find(letter), std::string::npos) << number << ": " << letter;
          break;
        }
        case '+':
        case '*':
          EXPECT_EQ(ChildCount(r), 2) << number;
          break;
        case 'i':
          EXPECT_GE(IntPayload(r), 0) << number;
          EXPECT_LE(IntPayload(r), 448) << number;
          break;
        default:
          break;
      }
    }
  }
}

}  // namespace
}  // namespace zv::test
