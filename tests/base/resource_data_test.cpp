#include "base/resource_data.h"

#include <gtest/gtest.h>

#include "resources/drawing_resources.h"

namespace zv {
namespace {

TEST(ResourceDataTest, LoadsByTheIdsLowSixteenBitsAndMissesAsEmpty) {
  ResourceData palette;
  palette.loadById(kRcPalette);
  ASSERT_NE(palette.data, nullptr);
  EXPECT_EQ(palette.size, 2048u);
  ResourceData high;
  high.loadById(0x10000 + kRcPalette);
  EXPECT_EQ(high.data, palette.data);
  EXPECT_EQ(high.size, palette.size);
  palette.release();
  EXPECT_EQ(palette.data, nullptr);
  EXPECT_EQ(palette.size, 0u);

  ResourceData missing;
  missing.loadById(11001);
  EXPECT_EQ(missing.data, nullptr);
  EXPECT_EQ(missing.size, 0u);
  missing.loadByName("DlgInitStuff");
  EXPECT_EQ(missing.data, nullptr);
  EXPECT_EQ(missing.size, 0u);
}

}  // namespace
}  // namespace zv
