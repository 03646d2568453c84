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

// The icons of the rows, by kind: 8, 16 and 32 pixels square, the largest the middle one with
// every pixel doubled.
TEST(RowIconsTest, EachKindHasItsIconInTheThreeSizes) {
  const unsigned kinds[][3] = {
      {8202, 8201, 13776}, {8204, 8203, 13792}, {8206, 8205, 13808}, {8208, 8207, 13824},
      {8214, 8213, 13872}, {8216, 8215, 13888}, {8218, 8217, 13904}, {8220, 8219, 13920},
      {8222, 8221, 13936}, {8224, 8223, 13952}, {8230, 8229, 14000}, {8232, 8231, 14016},
      {8234, 8233, 14032}, {8236, 8235, 14048}, {8238, 8237, 14064}, {8240, 8239, 14080},
      {8242, 8241, 14096}, {8244, 8243, 14112}};
  auto pixel = [](const BitmapResource& b, int x, int y) {
    return (b.bits[y * b.widthBytes + x / 8] & (0x80 >> (x % 8))) != 0;
  };
  for (const auto& ids : kinds) {
    const BitmapResource* sizes[3];
    for (int i = 0; i < 3; ++i) {
      sizes[i] = FindBitmapResource(ids[i]);
      ASSERT_NE(sizes[i], nullptr) << ids[i];
      EXPECT_EQ(sizes[i]->width, 8 << i) << ids[i];
      EXPECT_EQ(sizes[i]->height, 8 << i) << ids[i];
    }
    int ink = 0, doubled = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        ink += !pixel(*sizes[2], x, y);
        doubled += pixel(*sizes[2], x, y) == pixel(*sizes[1], x / 2, y / 2);
      }
    EXPECT_GT(ink, 0) << ids[2];
    EXPECT_EQ(doubled, 32 * 32) << ids[2];
  }
}

}  // namespace
}  // namespace zv
