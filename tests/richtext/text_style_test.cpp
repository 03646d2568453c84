// Text styles: merging changes, combining and normalising, packing, and the size ladder.
#include "richtext/text_style.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "richtext/size_ladder.h"
#include "richtext/style_changes.h"
#include "richtext/style_table.h"

namespace zv {
namespace {

// The style table and the size ladder are global, and the tests change both freely. Nothing is
// restored afterwards; instead SetUp resets the table and then rebuilds the ladder, in that order
// because the ladder is computed from the natural style's size.
class TextStyleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStyleTable();
    BuildFontSizeLadder();
  }
  // A change that sets the size alone and leaves every other attribute as it is.
  static TextStyle Sized(int32_t size) {
    TextStyle s = NoChangeStyle();
    s.size = size;
    return s;
  }
};

TEST_F(TextStyleTest, LadderFromTheNaturalSize) {
  EXPECT_EQ(SizeLadder(), (std::vector<int32_t>{6, 7, 9, 10, 12, 14, 18, 20, 24}));
  // Writing the record does not touch the ladder until it is rebuilt. Going from 12 to 16 moves
  // two steps, 12 to 13 and 24 to 32; the 16 itself is not on the ladder.
  StyleRecord(kNaturalStyle).size = 16;
  BuildFontSizeLadder();
  EXPECT_EQ(SizeLadder(), (std::vector<int32_t>{6, 7, 9, 10, 13, 14, 18, 20, 32}));
}

// The natural size changed by hand rescales the fixed sizes with it (rounded to nearest) and
// rebuilds the ladder; changed back, the ladder is as it was.
TEST_F(TextStyleTest, RescalingTheNaturalStyleRescalesTheLadder) {
  // Copied by value, so that the rebuilds below cannot change what is compared at the end.
  const std::vector<int32_t> before = SizeLadder();
  RescaleDefaultStyle(Sized(24));
  EXPECT_EQ(StyleRecord(kNaturalStyle).size, 24);
  const std::vector<int32_t>& ladder = SizeLadder();
  // Doubling the natural size from 12 to 24 doubles the fixed sizes too: 12, 14, 18 and 20 become
  // these four.
  for (int32_t size : {24, 28, 36, 40})
    EXPECT_NE(std::find(ladder.begin(), ladder.end(), size), ladder.end()) << size;
  EXPECT_EQ(FontSizeUp(24), 28);
  RescaleDefaultStyle(Sized(12));
  EXPECT_EQ(SizeLadder(), before);
}

TEST_F(TextStyleTest, StepsUpAndDown) {
  // Above 24 the steps repeat the ladder at double size: 14 to 18 becomes 28 to 36. 1024 is the
  // ceiling, and a larger size is brought down to it.
  const int32_t ups[][2] = {{24, 28}, {28, 36}, {36, 40},     {40, 48},    {48, 56},
                            {56, 72}, {12, 14}, {1024, 1024}, {5000, 1024}};
  for (const auto& [from, to] : ups) EXPECT_EQ(FontSizeUp(from), to) << from;
  // 6 is the floor, so stepping "down" from 5 gives 6.
  const int32_t downs[][2] = {{6, 6}, {5, 6}, {12, 10}, {14, 12}, {28, 24}};
  for (const auto& [from, to] : downs) EXPECT_EQ(FontSizeDown(from), to) << from;
}

TEST_F(TextStyleTest, MergingSizes) {
  struct Case {
    int32_t base, change, result;
  } cases[] = {{12, -1000, 12},     {12, -998, 18}, {-1001, -999, -1000},
               {-2000, -998, -998}, {12, 9, 9},     {12, -2000, -2000}};
  for (const Case& c : cases) {
    TextStyle base = Sized(c.base);
    MergeTextStyle(base, Sized(c.change));
    EXPECT_EQ(base.size, c.result) << c.base << " " << c.change;
  }
}

TEST_F(TextStyleTest, MergingFacesFollowsTheItalicCode) {
  TextStyle base = StyleRecord(kNaturalStyle);
  MergeTextStyle(base, StyleRecord(5));  // italic code 1, the flag carried
  EXPECT_EQ(base.italicCode(), 1);
  EXPECT_EQ(base.italic, 1);
  EXPECT_EQ(base.bold, 0);
  // Merged into the same base, so this also shows that turning bold on keeps the italic code set
  // by the first merge.
  MergeTextStyle(base, StyleRecord(4));  // bold on; its italic flag 1 with code 2 changes nothing
  EXPECT_EQ(base.bold, 1);
  EXPECT_EQ(base.italicCode(), 1);
  EXPECT_STREQ(base.fontName, "Times");
}

TEST_F(TextStyleTest, CombineNormaliseCompare) {
  TextStyle a = StyleRecord(kNaturalStyle);
  TextStyle b = a;
  b.setName("Symbol");
  b.bold = 1;
  // Attributes that differ become mixed, "?" for the name; normalising then turns mixed into
  // unchanged, "*" for the name.
  CombineTextStyles(a, b);
  EXPECT_STREQ(a.fontName, "?");
  EXPECT_EQ(a.bold, kStyleMixed);
  NormalizeTextStyle(a);
  EXPECT_STREQ(a.fontName, "*");
  EXPECT_EQ(a.bold, kStyleUnchanged);

  TextStyle c = StyleRecord(kNaturalStyle);
  TextStyle d = c;
  d.italic = 1;
  d.extraFaces[2] = 1;
  // The styles count as equal although the italic flag and an extra face differ.
  EXPECT_TRUE(TextStyleEquals(c, d));
}

TEST_F(TextStyleTest, PackingNormalisesAndSharesNames) {
  TextStyle s = StyleRecord(kNaturalStyle);
  s.bold = kStyleMixed;
  s.extraFaces[0] = 1;
  PackedTextStyle p1;
  PackedTextStyle p2;
  PackTextStyle(s, p1);
  // Measured after the first packing, which may add the name to the pool; the second packing must
  // find it there and add nothing.
  const size_t poolBytes = FontNamePoolBytes();
  PackTextStyle(StyleRecord(kNaturalStyle), p2);
  EXPECT_EQ(p1.nameOffset, p2.nameOffset);
  EXPECT_EQ(FontNamePoolBytes(), poolBytes);
  TextStyle back;
  UnpackTextStyle(back, p1);
  // Packing loses detail: the mixed bold returns as unchanged and the extra face is cleared.
  EXPECT_EQ(back.bold, kStyleUnchanged);
  EXPECT_EQ(back.extraFaces[0], 0);
  EXPECT_STREQ(back.fontName, "Times");
}

TEST_F(TextStyleTest, RelativeStylesAndTemplates) {
  TextStyle big = StyleRecord(kNaturalStyle);
  big.size = 18;
  StyleRelativeTo(big, StyleRecord(kNaturalStyle));
  // 18 is two ladder steps above 12, hence -1000 + 2. Attributes equal to the reference become
  // unchanged.
  EXPECT_EQ(big.size, -998);
  EXPECT_STREQ(big.fontName, "*");
  EXPECT_EQ(big.bold, kStyleUnchanged);
  EXPECT_EQ(SizeStepDifference(11, 12), 11);  // off the ladder: kept absolute

  TextStyle symbol = StyleRecord(kNaturalStyle);
  symbol.setName("Symbol");
  EXPECT_TRUE(StyleMatchesTemplate(symbol, StyleRecord(2)));
  // The two styles differ just in the font name, so the name decides the match.
  EXPECT_FALSE(StyleMatchesTemplate(StyleRecord(kNaturalStyle), StyleRecord(2)));
}

}  // namespace
}  // namespace zv
