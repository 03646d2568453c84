#include "base/resource_data.h"

#include <gtest/gtest.h>

#include "resources/dialog_pictures.h"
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

bool Paper(const BitmapResource& b, int x, int y) {
  return (b.bits[y * b.widthBytes + x / 8] & (0x80 >> (x % 8))) != 0;
}

// One icon in the three icon sizes: 8, 16 and 32 pixels square, the largest the middle one with
// every pixel doubled, each with some ink.
void ExpectThreeSizes(const unsigned (&ids)[3]) {
  const BitmapResource* sizes[3];
  for (int i = 0; i < 3; ++i) {
    sizes[i] = FindBitmapResource(ids[i]);
    ASSERT_NE(sizes[i], nullptr) << ids[i];
    EXPECT_EQ(sizes[i]->width, 8 << i) << ids[i];
    EXPECT_EQ(sizes[i]->height, 8 << i) << ids[i];
  }
  int ink[3] = {}, doubled = 0;
  for (int i = 0; i < 3; ++i)
    for (int y = 0; y < (8 << i); ++y)
      for (int x = 0; x < (8 << i); ++x) ink[i] += !Paper(*sizes[i], x, y);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) doubled += Paper(*sizes[2], x, y) == Paper(*sizes[1], x / 2, y / 2);
  for (int i = 0; i < 3; ++i) EXPECT_GT(ink[i], 0) << ids[i];
  EXPECT_EQ(doubled, 32 * 32) << ids[2];
}

// The icons of the rows, by kind.
TEST(RowIconsTest, EachKindHasItsIconInTheThreeSizes) {
  const unsigned kinds[][3] = {
      {8202, 8201, 13776}, {8204, 8203, 13792}, {8206, 8205, 13808}, {8208, 8207, 13824},
      {8214, 8213, 13872}, {8216, 8215, 13888}, {8218, 8217, 13904}, {8220, 8219, 13920},
      {8222, 8221, 13936}, {8224, 8223, 13952}, {8230, 8229, 14000}, {8232, 8231, 14016},
      {8234, 8233, 14032}, {8236, 8235, 14048}, {8238, 8237, 14064}, {8240, 8239, 14080},
      {8242, 8241, 14096}, {8244, 8243, 14112}};
  for (const auto& ids : kinds) ExpectThreeSizes(ids);
}

// The icons of a table's title and expand box and of a graph's frame, each in the three sizes;
// the largest 2D graph icon is the Graph Variables dialog's picture.
TEST(FrameIconsTest, TablesAndGraphFramesHaveTheirIconsInTheThreeSizes) {
  const unsigned icons[][3] = {
      {8210, 8209, 13840}, {8212, 8211, 13856}, {8262, 14288, 14352}, {8264, 14384, 14416},
      {8257, 8258, 14224}, {8228, 8227, 13984}, {8251, 8245, 14128}, {8252, 8246, 14144},
      {8253, 8247, 14160}, {8254, 8248, 14176}, {8255, 8249, 14192}, {8256, 8250, 14208}};
  for (const auto& ids : icons) ExpectThreeSizes(ids);
  for (unsigned id : {8226u, 8225u}) {
    const BitmapResource* icon = FindBitmapResource(id);
    ASSERT_NE(icon, nullptr) << id;
    EXPECT_EQ(icon->width, id == 8226u ? 8 : 16) << id;
  }
  EXPECT_NE(DialogPictureSvg(13968), nullptr);
}

}  // namespace
}  // namespace zv
