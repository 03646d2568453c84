// Fonts by number: the cache, the name map, layout metrics, caret positions, pinned widths.
#include <cstring>

#include "tests/ports/drawing_fixture.h"

namespace zv::test {
namespace {

using FontsTest = DrawingTest;

// Asking again with an equal description returns the number already given, while a change of style
// alone gives another one.
TEST_F(FontsTest, TheSameFaceSizeAndStyleGiveTheSameFontNumber) {
  FontDescription description;
  std::strcpy(description.face, "Times");
  description.size = 14;
  description.italic = 1;
  const int a = FontNumberForSpec(description);
  EXPECT_EQ(FontNumberForSpec(description), a);
  description.bold = 1;
  EXPECT_NE(FontNumberForSpec(description), a);
  // Sizes have a lower limit: a request for 2 is stored as 4.
  description.size = 2;
  EXPECT_EQ(FontEntryOf(FontNumberForSpec(description)).size, 4);
}

TEST_F(FontsTest, MissingFacesMapToInstalledOnes) {
  EXPECT_GE(FontNumberOfName("Arial"), 0);
  EXPECT_EQ(FontNumberOfName("Helvetica"), FontNumberOfName("Arial"));
  EXPECT_EQ(FontNumberOfName("Times"), FontNumberOfName("Times New Roman"));
  EXPECT_EQ(FontNumberOfName("Courier"), FontNumberOfName("Courier New"));
  // A lookup by name reports an unknown or null face as -1, but FontNumberForSpec below still
  // gives a usable number, whose face is System.
  EXPECT_EQ(FontNumberOfName("No Such Face"), -1);
  EXPECT_EQ(FontNumberOfName(nullptr), -1);
  EXPECT_EQ(FontClassOfFace("Symbol"), 's');
  EXPECT_EQ(FontClassOfFace("Arial"), 'i');
  EXPECT_EQ(FontClassOfFace("No Such Face"), '?');
  EXPECT_EQ(FontSymbolClass(SymbolFace()), 's');
  FontDescription description;
  std::strcpy(description.face, "No Such Face");
  description.size = 12;
  char face[32];
  GetFontFaceName(FontEntryOf(FontNumberForSpec(description)).spec.face, face);
  EXPECT_STREQ(face, "System");
  // The face table is in strictly ascending strcmp order, which also rules out duplicate names.
  for (int i = 1; i < FaceCount(); ++i) EXPECT_LT(std::strcmp(FaceRecord(i - 1).lfFaceName, FaceRecord(i).lfFaceName), 0);
}

// Metrics are worked out for each scale, not stretched from another: 13 * 21 / 16 is about 17, yet
// the height at scale 21 is 18. At scale 16 the height is ascent plus descent, 10 + 3.
TEST_F(FontsTest, LayoutMetricsDependOnSizeAndScaleAlone) {
  const FontMetrics at16 = LayoutMetrics(12, 16);
  EXPECT_EQ(at16.height, 13);
  EXPECT_EQ(at16.ascent, 10);
  EXPECT_EQ(at16.descent, 3);
  EXPECT_EQ(at16.lineHeight, 14);
  const FontMetrics at21 = LayoutMetrics(12, 21);
  EXPECT_EQ(at21.height, 18);
  EXPECT_EQ(at21.quarterHeight, 5);
  // A real font number must give the same figures as LayoutMetrics does for size 12, whatever its
  // face.
  const int font = FontNumberForLetter('h');
  EXPECT_EQ(FontMetricsAtSize(font, 21).metrics.height, 18);
  EXPECT_EQ(FontMetricsAtSize(font, 16).metrics.lineHeight, 14);
}

TEST_F(FontsTest, TheRingKeepsAtMost253DeviceFontsAndRemakesEvictedOnes) {
  FontDescription description;
  std::strcpy(description.face, "Courier");
  std::vector<int> fonts;
  // Each size makes a distinct font, and the loop makes kFontRingSize + 1 of them, one more than
  // the ring holds, so at least one must lose its device font.
  for (int size = 200; size < 200 + kFontRingSize + 1; ++size) {
    description.size = size;
    fonts.push_back(FontNumberForSpec(description));
  }
  EXPECT_LE(LiveDeviceFonts(), kFontRingSize);
  EXPECT_NE(FontEntryOf(fonts.back()).spec.font, nullptr);
  // Drawing with an evicted font number makes its device font again.
  int evicted = -1;
  // An evicted entry keeps its number and description; only its device font becomes null.
  for (int font : fonts)
    if (FontEntryOf(font).spec.font == nullptr) evicted = font;
  // The number is used as an index below, so the test has to end here if none was found.
  ASSERT_GE(evicted, 0);
  BitmapPort& port = Port(Zone{0, 0, 40, 40, 0, 0});
  port.drawString("W", evicted, 0, 30);
  EXPECT_NE(FontEntryOf(evicted).spec.font, nullptr);
}

TEST_F(FontsTest, CaretIndexByWidth) {
  const int font = FontNumberForLetter('t');
  const char* text = "Hello";
  // Width 0 gives the position before the first character, and a width past the end is held to the
  // text length, 5.
  EXPECT_EQ(CharIndexAtWidth(text, font, 0), 0);
  EXPECT_EQ(CharIndexAtWidth(text, font, 10000), 5);
  // The two functions are inverse at a character boundary: the width of the first three characters
  // leads back to index 3.
  const int upToL = TextWidthToPos(text, font, 3);
  EXPECT_EQ(CharIndexAtWidth(text, font, upToL), 3);
  EXPECT_EQ(CharIndexAtWidth("", font, 50), 0);
}

TEST_F(FontsTest, CharacterClasses) {
  EXPECT_EQ(CharWordClass('a'), 0);
  EXPECT_EQ(CharWordClass('7'), 1);
  EXPECT_EQ(CharWordClass('@'), 1);
  EXPECT_EQ(CharWordClass(' '), 3);
  EXPECT_EQ(CharWordClass('\t'), 3);
  EXPECT_EQ(CharWordClass('+'), 2);
  // Codes above 127 have classes too: 0xE9 goes with the letters and 0xB2 with the digits. They
  // are written as numbers because a plain char may be signed and turn negative.
  EXPECT_EQ(CharWordClass(0xE9), 0);
  EXPECT_EQ(CharWordClass(0xB2), 1);
  EXPECT_EQ(SlantClassOf('f'), 2);
  EXPECT_EQ(SlantClassOf('b'), 0);
  EXPECT_EQ(SlantClassOf(127), 0);
  EXPECT_EQ(SlantClassOf('o'), 1);
}

TEST_F(FontsTest, StandardPostScriptNames) {
  char name[64];
  // With no device font the name is built from face and style, and Arial takes the Helvetica name.
  // With a device font, as in the last case, Liberation Serif keeps its own name.
  StandardPSFontName(nullptr, kFontBold | kFontItalic, "Arial", name);
  EXPECT_STREQ(name, "Helvetica-BoldOblique");
  StandardPSFontName(nullptr, 0, "", name);
  EXPECT_STREQ(name, "Times-Roman");
  const int font = FontNumberForLetter('t');
  StandardPSFontName(FontEntryOf(font).spec.font, 0, "Liberation Serif", name);
  EXPECT_STREQ(name, "Liberation Serif");
}

// The pinned fonts measure the same on every machine: these widths are the fonts' own.
TEST_F(FontsTest, TextWidthsArePinned) {
  oMeasurePort* port = NewMeasurePort(16, false);
  struct Case {
    char letter;
    int width;
  } cases[] = {{'t', 59}, {'h', 64}, {'c', 77}};
  for (const Case& c : cases)
    EXPECT_EQ(port->stringWidth("Hello World", FontNumberForLetter(c.letter)), c.width) << c.letter;
  // The measuring port belongs to the caller. The loop uses EXPECT rather than ASSERT, so a wrong
  // width does not skip this delete.
  delete port;
}

}  // namespace
}  // namespace zv::test
