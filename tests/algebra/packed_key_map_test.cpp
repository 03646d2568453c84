// The map of packed exponents: every key keeps its own value through the table's growth, the
// keys that are all zeros and all ones included, and the entries stay in the order first met.
#include "algebra/packed_key_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace zv {
namespace {

TEST(PackedKeyMapTest, KeysKeepTheirValuesAndOrderThroughGrowth) {
  PackedKeyMap<int> map(2);
  std::vector<uint64_t> keys = {0, UINT64_MAX};
  // Keys that differ only in high bits, or by one, as packed exponents do.
  for (uint64_t k = 1; k <= 3000; ++k) keys.push_back(k % 2 ? k << 40 : k);
  for (int round = 1; round <= 3; ++round)
    for (uint64_t key : keys) map[key] += round;
  ASSERT_EQ(map.Entries().size(), keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(map.Entries()[i].first, keys[i]);
    EXPECT_EQ(map.Entries()[i].second, 6) << keys[i];
  }
}

}  // namespace
}  // namespace zv
