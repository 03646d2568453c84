/*
 * Builds table rules by number and flattens a built tree into a list, checking parent links on the
 * way.
 */
#include "tests/inttable/builder_test_support.h"

#include <gtest/gtest.h>

#include "core/numbers.h"
#include "inttable/integral_rules.h"

namespace zv::test {

// Blocks count from 0: number 100 gives 99 / 100 = block 0, number 101 gives block 1.
ObjHandle BuildRule(int number) { return IntegralRuleBlock((number - 1) / 100)(number); }

bool IsIntegerZero(ObjHandle obj) { return TypeOf(obj) == 'i' && IntPayload(obj) == 0; }

void CollectRecords(ObjHandle obj, std::vector<ObjHandle>& records) {
  records.push_back(obj);
  for (int i = FirstChildIndex(obj); i < ChildCount(obj); ++i) {
    ObjHandle child = ChildAt(obj, i);
    ASSERT_TRUE(child);
    EXPECT_EQ(ParentOf(child), obj);
    EXPECT_EQ(IndexInParent(child), i);
    CollectRecords(child, records);
  }
}

}  // namespace zv::test
