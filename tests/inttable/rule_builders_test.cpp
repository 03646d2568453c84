// The builders of rules 1 to 700: what each number gives, the trees of representative rows, and
// the records they make (fresh, unshared, all freed).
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

using RuleBuilders = ObjectTest;

TEST_F(RuleBuilders, EveryNumberOfABlockGivesARuleExcept256) {
  for (int number = 1; number <= 700; ++number) {
    OwnedObj rule(BuildRule(number));
    if (number == 256) {
      EXPECT_TRUE(IsIntegerZero(rule.get()));
      continue;
    }
    ASSERT_EQ(TypeOf(rule.get()), 'H') << number;
    ASSERT_EQ(ChildCount(rule.get()), 2) << number;
    EXPECT_EQ(Rule(rule.get()).computation.value, kRuleSimplify) << number;
    EXPECT_EQ(Rule(rule.get()).computation.menu, kRuleMenu) << number;
    // The pattern: an integral of a product chain whose last two factors are d and x.
    ObjHandle chain = ChildAt(ChildAt(rule.get(), 0), 0);
    ASSERT_EQ(TypeOf(ChildAt(rule.get(), 0)), 'j') << number;
    ASSERT_EQ(TypeOf(chain), '*') << number;
    while (TypeOf(ChildAt(chain, 1)) == '*') chain = ChildAt(chain, 1);
    EXPECT_EQ(Describe(chain), "*(`E,`x)") << number;
  }
}

TEST_F(RuleBuilders, NumbersOutsideTheBlockGiveIntegerZero) {
  for (int block = 0; block < 7; ++block) {
    const int first = 100 * block + 1;
    for (int number : {first - 1, first + 100, 0, -5, -first, INT_MIN, INT_MAX}) {
      OwnedObj result(IntegralRuleBlock(block)(number));
      EXPECT_TRUE(IsIntegerZero(result.get())) << "block " << block << " number " << number;
    }
  }
}

TEST_F(RuleBuilders, RowsGiveTheirTreesNodeForNode) {
  struct Case {
    int number;
    const char* tree;
  };
  const Case cases[] = {
      // e^sqrt(x)/sqrt(x) | 2·e^sqrt(x) + INT[0]
      {1, "H(j(*(/(^(`B,%(`x)),%(`x)),*(`E,`x))),+(*(i2,^(`B,%(`x))),j(i0)))"},
      // A leading minus covers the whole first term; -x^2 is the negation of a power.
      {19, "H(j(*(^(`B,-(^(`x,i2))),*(`x,*(`E,`x)))),+(-(*(/(i1,i2),^(`B,-(^(`x,i2))))),j(i0)))"},
      // Relations in the slots of a conditional; -1 is a negation over 1.
      {20,
       "H(j(*(/(^(;(`G,`x),`n),`x),*(`E,`x))),{(m2x2(+(/(^(;(`G,`x),+(`n,i1)),+(`n,i1)),"
       "j(i0)),\\(`n,-(i1)),+(;(`G,;(`G,`x)),j(i0)),=(`n,-(i1)))))"},
      // The empty slot under a condition on the empty slot.
      {456,
       "H(j(*(^(`x,`n),*(;(`N,/(`x,`a)),*(`E,`x)))),{(m2x2(+(*(/(^(`x,+(`n,i1)),+(`n,i1)),"
       ";(`N,/(`x,`a))),+(-(*(/(i1,+(`n,i1)),j(*(/(^(`x,+(`n,i1)),%(+(^(`a,i2),-(^(`x,i2)))))"
       ",*(`E,`x))))),j(i0))),\\(`n,-(i1)),?,](?,i0))))"},
      // One factor that is itself a product, against two factors of the chain.
      {360,
       "H(j(*(*(^(;(`L,*(`a,`x)),i2),^(;(`J,*(`a,`x)),`n)),*(`E,`x))),+(/(^(;(`J,*(`a,`x)),"
       "+(`n,i1)),*(`a,+(`n,i1))),j(i0)))"},
      {361,
       "H(j(*(^(;(`J,`x),`n),*(^(;(`L,`x),i2),*(`E,`x)))),+(/(^(;(`J,`x),+(`n,i1)),+(`n,i1)),"
       "j(i0)))"},
      // -1·ln(...) keeps the factor 1 under the negation.
      {383, "H(j(*(/(i1,;(`M,`x)),*(`E,`x))),+(-(*(i1,;(`G,|(;(`I,`x))))),j(i0)))"},
      // Rewritten to another integral, with INT[0·d·x].
      {468,
       "H(j(*(/(i1,^(;(`L,`x),`n)),*(`E,`x))),+(j(*(^(;(`I,`x),`n),*(`E,`x))),"
       "j(*(i0,*(`E,`x)))))"},
      // pi, factorial of a sum, and a sum of a sum nested to the left.
      {31, nullptr},
  };
  for (const Case& c : cases) {
    if (!c.tree) continue;
    OwnedObj rule(BuildRule(c.number));
    EXPECT_EQ(Describe(rule.get()), c.tree) << "rule " << c.number;
  }
  // Rule 31: (ln(abs(x)) + x^2/(2·2!) + … + x^16/(16·16!)) + INT[0], the group nested to the left.
  OwnedObj rule31(BuildRule(31));
  ObjHandle right = ChildAt(rule31.get(), 1);
  EXPECT_EQ(Describe(ChildAt(right, 1)), "j(i0)");
  EXPECT_EQ(Describe(ChildAt(right, 0)).substr(0, 42),
            "+(;(`G,|(`x)),+(/(^(`x,i2),*(i2,!(i2))),+(");
  // Rule 251 ends with INT[0] + 12.
  OwnedObj rule251(BuildRule(251));
  EXPECT_NE(Describe(ChildAt(rule251.get(), 1)).find("+(j(i0),i12)"), std::string::npos);
}

TEST_F(RuleBuilders, NoRecordIsSharedWithinOrBetweenRules) {
  std::vector<OwnedObj> rules;
  std::vector<ObjHandle> records;
  for (int number = 1; number <= 700; ++number) {
    rules.emplace_back(BuildRule(number));
    if (TypeOf(rules.back().get()) == 'H') CollectRecords(rules.back().get(), records);
  }
  // Building a number again gives an equal tree of new records.
  rules.emplace_back(BuildRule(97));
  CollectRecords(rules.back().get(), records);
  EXPECT_EQ(Describe(rules.back().get()), Describe(rules[96].get()));
  std::set<uint32_t> distinct;
  for (ObjHandle r : records) distinct.insert(r.value);
  EXPECT_EQ(distinct.size(), records.size());
}

TEST_F(RuleBuilders, OnlyTheLettersOfTheTableAppear) {
  const std::string allowed = "xabcmnABEGHIJKLMNOPRSTUVWXY1";
  for (int number = 1; number <= 700; ++number) {
    OwnedObj rule(BuildRule(number));
    if (TypeOf(rule.get()) != 'H') continue;
    std::vector<ObjHandle> records;
    CollectRecords(rule.get(), records);
    for (ObjHandle r : records) {
      if (TypeOf(r) != '`') continue;
      char letter = static_cast<char>(WildcardPayload(r)[0]);
      EXPECT_NE(allowed.find(letter), std::string::npos) << "rule " << number << ": " << letter;
      // A name letter stands only for a built-in; a pattern letter for none.
      EXPECT_EQ(BuiltinIdOfRuleLetter(letter) == 0,
                std::string("xabcmn").find(letter) != std::string::npos);
    }
  }
}

}  // namespace
}  // namespace zv::test
