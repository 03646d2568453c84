// The port interface: shared measuring, word-wrapped text, colours and the asserting defaults.
#include <cstring>
#include <string>
#include <vector>

#include "base/errors.h"
#include "tests/ports/drawing_fixture.h"

namespace zv::test {
namespace {

using PortTest = DrawingTest;

// A port that measures every byte as 10 pixels and records the texts it draws.
class RecordingPort : public oGr {
 public:
  // Ignores the font, so line breaks can be worked out by hand: a zone 70 pixels wide holds seven
  // bytes.
  int stringWidth(const char* text, int) override { return 10 * static_cast<int>(std::strlen(text)); }
  // Keeps the text and its position in drawing order and leaves out font and colour, so index i of
  // both lists belongs to the same line.
  void drawDeluxeString(const char* text, int, int x, int y, const RGBColour&, int) override {
    lines.push_back(text);
    positions.push_back({x, y});
  }
  std::vector<std::string> lines;
  std::vector<ZonePoint> positions;
};

TEST_F(PortTest, ColourForms) {
  EXPECT_EQ(Color332ToRGB(0xFF), (RGBColour{255, 255, 255, 255}));
  // The lowest blue bit gives 73, not the 85 that an even split of two bits over 255 would give.
  EXPECT_EQ(Color332ToRGB(0x01), (RGBColour{0, 0, 73, 255}));
  EXPECT_EQ(PackRgb332(RGBColour{255, 255, 255, 255}), 0xFF);
  // -1 is the packed form of no colour: it unpacks to alpha 0 and must pack back to -1, while an
  // ordinary value makes the round trip unchanged.
  EXPECT_EQ(UnpackRGBColor(-1).alpha, 0);
  EXPECT_EQ(PackRGBColor(UnpackRGBColor(-1)), -1);
  EXPECT_EQ(PackRGBColor(UnpackRGBColor(0x123456)), 0x123456);
  // Red is in the lowest byte, then green and blue; the 2 in the top byte marks a palette-relative
  // colour for GDI.
  EXPECT_EQ(GdiColour(RGBColour{1, 2, 3, 255}), 0x02030201u);
}

TEST_F(PortTest, WrappedTextBreaksAtBlanksAndLineEnds) {
  RecordingPort port;
  port.textScale = 16;
  // An array rather than a literal, because the text is written to while it is being drawn.
  char text[] = "one two three\r\nfour  five";
  const int font = FontNumberForLetter('t');
  // The zone is 75 - 5 = 70 pixels wide. "one two" fits exactly; in "four  five" the last blank
  // that fits is the second one, so the first blank stays at the end of "four ".
  DrawTextInZone(port, text, font, Zone{5, 100, 75, 200, 0, 0});
  // A break at a blank keeps the text up to that blank; the next line skips the blanks.
  ASSERT_EQ(port.lines, (std::vector<std::string>{"one two", "three", "four ", "five"}));
  const FontMetrics metrics = FontMetricsAtSize(font, 16).metrics;
  EXPECT_EQ(port.positions[1].x, 5);
  // The recorded y is the baseline: the top of the zone, one line height down, plus the ascent.
  EXPECT_EQ(port.positions[1].y, 100 + metrics.lineHeight + metrics.ascent);
  EXPECT_STREQ(text, "one two three\r\nfour  five");  // restored
}

TEST_F(PortTest, WrappedTextCutsLongWordsEvenlyAndStopsAfter100Lines) {
  RecordingPort port;
  char word[] = "abcdefghijklmnop";
  // 160 pixels measured, 55 available: 16 * 55 / 160 = 5 bytes, cut to an even 4.
  DrawTextInZone(port, word, FontNumberForLetter('t'), Zone{0, 0, 55, 10, 0, 0});
  ASSERT_FALSE(port.lines.empty());
  EXPECT_EQ(port.lines[0], "abcd");
  std::string many;
  for (int i = 0; i < 150; ++i) many += "w\n";
  port.lines.clear();
  // Each line is 10 pixels in a zone of 100, so width causes no break here, and the zone's height
  // of 10 does not end the drawing either. What stops it is the limit of 100 lines.
  DrawTextInZone(port, many.data(), FontNumberForLetter('t'), Zone{0, 0, 100, 10, 0, 0});
  EXPECT_EQ(port.lines.size(), 100u);
  // A zone too narrow for one byte still advances through the text.
  char narrow[] = "xyz";
  port.lines.clear();
  // The cut comes to 3 * 0 / 30 = 0 bytes; without a minimum of one byte the loop would never get
  // past the first letter.
  DrawTextInZone(port, narrow, FontNumberForLetter('t'), Zone{0, 0, 0, 10, 0, 0});
  EXPECT_EQ(port.lines, (std::vector<std::string>{"x", "y", "z"}));
}

TEST_F(PortTest, SharedMeasuring) {
  BitmapPort& port = Port(Zone{0, 0, 50, 50, 0, 0});
  const int font = FontNumberForLetter('t');
  EXPECT_EQ(port.stringWidth("", font), 0);
  // The snapshot shows that measuring leaves the port's pixels alone.
  const std::string before = Snapshot(port);
  Zone box;
  port.measureString("Hg", font, box);
  EXPECT_EQ(Snapshot(port), before);
  EXPECT_EQ(box.right, port.stringWidth("Hg", font));
  EXPECT_GT(box.baseline, 0);
  EXPECT_GT(box.bottom, box.baseline);  // the descender of g
  FontDescription italic;
  std::strcpy(italic.face, "Times");
  italic.size = 24;
  italic.italic = 1;
  const int slanted = FontNumberForSpec(italic);
  int left = 0, right = 0, slantF = 0, slantO = 0;
  // The slant belongs to the end of the string: an italic f leans out further than an o, so "of"
  // needs more room on the right than "fo".
  port.stringExtents("of", slanted, left, right, slantF);
  port.stringExtents("fo", slanted, left, right, slantO);
  EXPECT_GT(slantF, slantO);
}

TEST_F(PortTest, PortStateDefaultsAndFactories) {
  BitmapPort& port = Port();
  const RGBColour red{255, 0, 0, 255};
  // Red first, so that the null call has something to replace with black on white.
  port.setColors(&red, &red);
  port.setColors(nullptr, nullptr);
  EXPECT_EQ(port.foreground, kBlackColour);
  EXPECT_EQ(port.background, kWhiteColour);
  // A width of 4096 is the first to be refused, with a null result and not a failure; 4095 still
  // gets a port.
  EXPECT_EQ(NewScreenBitmapPort(Zone{0, 0, 4096, 10, 0, 0}), nullptr);
  std::unique_ptr<BitmapPort> screen(NewScreenBitmapPort(Zone{0, 0, 4095, 10, 0, 0}));
  EXPECT_NE(screen, nullptr);
  std::unique_ptr<oMeasurePort> measure(NewMeasurePort(32, true));
  EXPECT_EQ(measure->wholeScale, 2);
  EXPECT_TRUE(measure->creatorFlag);
  std::unique_ptr<oMeasurePort> copy(measure->clone());
  EXPECT_NE(copy->internal, measure->internal);
}

// The base class stands in for operations a port kind does not offer. Calling one ends the
// program, seen here as ProcessExit, after a message box that names the operation. ClearFailing
// comes between the calls so that the second failure is handled like a first one.
TEST_F(PortTest, OperationsAPortKindLacksStopTheProgram) {
  RecordingPort port;
  EXPECT_THROW(port.paintHorn(Zone{}, 1, 0, 0), ProcessExit);
  ClearFailing();
  ASSERT_FALSE(host_.boxes.empty());
  EXPECT_NE(host_.boxes.back().text.find("oGr::paintHorn"), std::string::npos);
  EXPECT_THROW(port.setColors(nullptr, nullptr), ProcessExit);
  ClearFailing();
  EXPECT_NE(host_.boxes.back().text.find("oGr::setColors"), std::string::npos);
}

TEST_F(PortTest, DebugRulerMarksEvery25Pixels) {
  // The zone starts at y = -30, so a pixel row is y + 30: the marks at -25, 0 and 25 are in rows
  // 5, 30 and 55.
  BitmapPort& port = Port(Zone{0, -30, 100, 60, 0, 0});
  port.drawRuler();
  EXPECT_EQ(Pixel(port, 0, 5), 0u);    // y = -25
  EXPECT_EQ(Pixel(port, 9, 30), 0u);   // y = 0
  EXPECT_EQ(Pixel(port, 99, 55), 0u);  // y = 25
  EXPECT_EQ(Pixel(port, 10, 30), 0u);  // a line includes its end point
  EXPECT_EQ(Pixel(port, 11, 30), 0xFFFFFFu);
}

}  // namespace
}  // namespace zv::test
