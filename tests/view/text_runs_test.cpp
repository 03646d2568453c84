// Text runs: the alphabet's classes, measuring and drawing with one advance.
#include "tests/view/layout_fixture.h"
#include "view/layout/math_style.h"

namespace zv::test {
namespace {

TEST_F(LayoutTest, TheHighBytesMapToTheSymbolFont) {
  struct Case {
    uint8_t byte;
    RunCharKind kind;
    uint8_t symbol;
  };
  const Case cases[] = {
      {'-', RunCharKind::kSymbol, 45},    {'a', RunCharKind::kLiteral, 0},   {0xA6, RunCharKind::kSymbol, 180},
      {0xA5, RunCharKind::kSymbol, 183},  {0xB2, RunCharKind::kSymbol, 163}, {0xB3, RunCharKind::kSymbol, 179},
      {0xAD, RunCharKind::kSymbol, 185},  {0xA4, RunCharKind::kSymbol, 182}, {0x8C, RunCharKind::kSymbol, 'a'},
      {0x90, RunCharKind::kSpecial, 0},   {0xEE, RunCharKind::kSpecial, 0},  {0xA2, RunCharKind::kPrime, 162},
      {'\'', RunCharKind::kPrime, 162},   {0xFF, RunCharKind::kLiteral, 0},  {0x87, RunCharKind::kLiteral, 0},
  };
  for (const Case& c : cases) {
    const RunChar rc = CharClass(c.byte);
    EXPECT_EQ(rc.kind, c.kind) << int(c.byte);
    EXPECT_EQ(rc.symbol, c.symbol) << int(c.byte);
  }
}

TEST_F(LayoutTest, AFirstPrimeIsTwiceAsWideAsTheNext) {
  EXPECT_EQ(MeasureRun(0, kNameFontSet, "x'", 2), 6 + 12);
  EXPECT_EQ(MeasureRun(0, kNameFontSet, "x''", 3), 6 + 12 + 6);
}

TEST_F(LayoutTest, DrawingAdvancesExactlyAsMeasuring) {
  // Literals, symbol characters, primes and the special glyphs: every piece is drawn where the
  // measure put it, and nothing passes the measured width.
  const char run[] = "ab\xA6" "c''\x90" "5\x80\x82\x85-\x92";
  Zone box;
  SizeTextBox(0, kTextFontSet, run, box);
  const int width = box.right - box.left;
  DrawRun(0, kTextFontSet, run, box);
  ASSERT_FALSE(port_.texts.empty());
  int pen = box.left;
  for (const FixedWidthPort::Text& t : port_.texts) {
    EXPECT_GE(t.x, pen) << t.text;
    pen = t.x + kFixedCharWidth * static_cast<int>(t.text.size());
  }
  EXPECT_LE(pen, box.left + width);
  // The last piece (the bold '?') ends exactly at the measured edge.
  EXPECT_EQ(pen, box.left + width);
  EXPECT_EQ(port_.texts.back().text, "?");
  EXPECT_EQ(port_.texts.back().font, style_.fonts[kBoldFonts][0]);
}

TEST_F(LayoutTest, TheExponentMarkIsTheTimesSignAndTen) {
  DrawRun(0, kTextFontSet, "2\x90", Zone{});
  ASSERT_EQ(port_.texts.size(), 2u);
  EXPECT_EQ(port_.texts[1].text, "\xB4" "10");
  EXPECT_EQ(port_.texts[1].font, style_.fonts[kSymbolFonts][0]);
  EXPECT_EQ(MeasureRun(0, kTextFontSet, "2\x90", 2), 6 + 18);
}

TEST_F(LayoutTest, ABarredHIsAnHWithASlantedBar) {
  DrawRun(0, kTextFontSet, "\xEE", Zone{10, 0, 0, 0, 7, 0});
  ASSERT_EQ(port_.texts.size(), 1u);
  EXPECT_EQ(port_.texts[0].text, "h");
  ASSERT_EQ(port_.ops.size(), 4u);
  EXPECT_EQ(port_.ops[0], "start 1");  // 12 / 32 + 1
  EXPECT_EQ(port_.ops[1], "move 10 4");  // baseline 10, half a level size up
  EXPECT_EQ(port_.ops[2], "line 13 1");
}

TEST_F(LayoutTest, ATextBoxSitsItsBaselineAnAxisHeightBelowItsAxis) {
  Zone box;
  SizeTextBox(0, kTextFontSet, "abc", box);
  // 12 points at one pixel a point: ascent 10, descent 3, axis height 3.
  EXPECT_EQ(box, (Zone{0, -7, 18, 6, 7, 10}));
  Zone script{5, 20, 0, 0, 4, 0};
  SizeTextBox(2, kTextFontSet, "a", script);
  EXPECT_EQ(script, (Zone{5, 20, 11, 27, 4, 5}));
}

}  // namespace
}  // namespace zv::test
