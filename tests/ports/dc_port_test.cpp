// Pixel rules of the device port, checked on offscreen bitmaps.
#include "base/errors.h"
#include "ports/region.h"
#include "tests/ports/drawing_fixture.h"

namespace zv::test {
namespace {

using DcPortTest = DrawingTest;

// The pixels of row y from x0 to x1 (inclusive) as '#' and '.'.
std::string Row(const std::string& ink, int width, int y, int x0, int x1) {
  // Ink puts a '/' between rows, so a row starts every width + 1 characters: with width 6, row 2
  // starts at index 14. Both x0 and x1 count, hence the + 1 in the length.
  return ink.substr(static_cast<size_t>(y * (width + 1) + x0), static_cast<size_t>(x1 - x0 + 1));
}

// A pen of width w is a w by w square whose top-left corner follows the line. From (2, 5) to (6,
// 5) it covers rows 5 to 5 + w - 1 and columns 2 to 6 + w - 1, so width 3 gives rows 5 to 7 and
// columns 2 to 8.
TEST_F(DcPortTest, HorizontalLinesCoverBothEndsAndHangBelowRight) {
  struct Case {
    int width;
    int firstRow, lastRow, lastX;
  } cases[] = {{1, 5, 5, 6}, {3, 5, 7, 8}};
  for (const Case& c : cases) {
    // Port destroys the port made before it, so each case starts on white and a reference from an
    // earlier case must not be kept.
    BitmapPort& port = Port();
    port.startLine(c.width);
    port.moveTo(2, 5);
    port.lineTo(6, 5);
    port.endLine();
    const std::string ink = Ink(port);
    for (int y = 0; y < 16; ++y) {
      std::string expected(16, '.');
      // Columns 2 to lastX make lastX - 1 characters: 7 when lastX is 8.
      if (y >= c.firstRow && y <= c.lastRow) expected.replace(2, static_cast<size_t>(c.lastX - 1), std::string(c.lastX - 1, '#'));
      EXPECT_EQ(Row(ink, 16, y, 0, 15), expected) << "width " << c.width << " row " << y;
    }
  }
}

TEST_F(DcPortTest, DiagonalLineFillsTheSweptHexagon) {
  BitmapPort& port = Port(Zone{0, 0, 6, 6, 0, 0});
  port.startLine(1);
  port.moveTo(0, 0);
  port.lineTo(3, 3);
  port.endLine();
  // The pen square's top-left runs along the line: each (i, i) is covered, nothing beyond (4, 4).
  const std::string ink = Ink(port);
  for (int i = 0; i <= 3; ++i) EXPECT_EQ(ink[static_cast<size_t>(i * 7 + i)], '#') << i;
  EXPECT_EQ(Row(ink, 6, 4, 0, 5), "......");
  // The other two corners of the line's bounding box stay white, so a filled box would fail here.
  EXPECT_EQ(ink[static_cast<size_t>(0 * 7 + 3)], '.');
  EXPECT_EQ(ink[static_cast<size_t>(3 * 7 + 0)], '.');
}

// A smooth polyline is one stroke: its slants are shaded at their edges, it has no gap at its
// corners, and an upright part covers exactly the pixels a crisp line of the pen would.
TEST_F(DcPortTest, ASmoothPolylineIsOneShadedStrokeWithoutGaps) {
  // The bracket's points lie at x = 10 or less and the upright at x = 13, so columns 0 to 11 and
  // column 13 can be judged apart.
  BitmapPort& port = Port(Zone{0, 0, 16, 24, 0, 0});
  port.startLine(1);
  const ZonePoint bracket[] = {{10, 0}, {6, 4}, {2, 11}, {6, 18}, {10, 22}};
  port.smoothPolyline(5, bracket);
  const ZonePoint upright[] = {{13, 3}, {13, 12}};
  port.smoothPolyline(2, upright);
  port.endLine();
  int shaded = 0;
  for (int y = 0; y < 24; ++y) {
    int inked = 0;
    for (int x = 0; x < 12; ++x) {
      // The stroke is black on white, so one colour byte is enough to give the tone.
      const uint32_t grey = Pixel(port, x, y) & 0xFF;
      inked += grey < 0xFF;
      shaded += grey > 0x20 && grey < 0xE0;
    }
    EXPECT_EQ(inked > 0, y <= 22) << "row " << y;
    // The '?' stands for a half tone, so a shaded pixel in the upright fails just as a missing one
    // does.
    std::string column(1, Pixel(port, 13, y) == 0          ? '#'
                          : Pixel(port, 13, y) == 0xFFFFFF ? '.'
                                                           : '?');
    EXPECT_EQ(column, y >= 3 && y <= 12 ? "#" : ".") << "row " << y;
  }
  EXPECT_GT(shaded, 12);
  EXPECT_EQ(PenPosition().x, 13);
}

// A zone's right and bottom edges are exclusive: 0 to 3 covers pixels 0 to 2.
TEST_F(DcPortTest, PaintZoneFillsTheZoneAndFrameZoneOutlinesIt) {
  BitmapPort& port = Port(Zone{0, 0, 4, 4, 0, 0});
  port.paintZone(Zone{0, 0, 3, 3, 0, 0}, kBlackColour);
  EXPECT_EQ(Ink(port), "###./###./###./....");
  // The filled square has to go first, or the frame's white middle at (1, 1) would still be black.
  port.eraseZone(port.bounds);
  port.frameZone(Zone{0, 0, 3, 3, 0, 0}, 1, kBlackColour, kSolidPattern, kCopyMode);
  EXPECT_EQ(Ink(port), "###./#.#./###./....");
}

TEST_F(DcPortTest, ZoneFeedbackShowsAndASecondCallTakesItAway) {
  BitmapPort& port = Port(Zone{0, 0, 6, 6, 0, 0});
  // The coloured block covers columns 0 and 1, and the outline and highlight start at column 1, so
  // restoring is checked over colour as well as over white.
  port.paintZone(Zone{0, 0, 2, 5, 0, 0}, RGBColour{200, 30, 90, 255});
  const std::string before = Snapshot(port);
  port.xorFrameZone(Zone{1, 1, 4, 4, 0, 0}, kWhiteColour);
  EXPECT_EQ(Row(Ink(port), 6, 2, 3, 5), "#..");  // the outline's right edge, not its inside
  port.xorFrameZone(Zone{1, 1, 4, 4, 0, 0}, kWhiteColour);
  EXPECT_EQ(Snapshot(port), before);
  port.hiliteZone(Zone{1, 1, 4, 4, 0, 0});
  EXPECT_NE(Pixel(port, 2, 2), 0xFFFFFFu);
  EXPECT_EQ(Pixel(port, 5, 5), 0xFFFFFFu);
  port.hiliteZone(Zone{1, 1, 4, 4, 0, 0});
  EXPECT_EQ(Snapshot(port), before);
  port.invertZone(Zone{3, 3, 5, 5, 0, 0});
  EXPECT_EQ(Pixel(port, 3, 3), 0x000000u);
  port.invertZone(Zone{3, 3, 5, 5, 0, 0});
  EXPECT_EQ(Snapshot(port), before);
}

TEST_F(DcPortTest, ThickFramesStayInsideTheZone) {
  BitmapPort& port = Port(Zone{0, 0, 8, 8, 0, 0});
  // The zone holds pixels 1 to 6. Two pixels of frame on each side leave a 2 by 2 hole at 3 and 4.
  port.frameZone(Zone{1, 1, 7, 7, 0, 0}, 2, kBlackColour, kSolidPattern, kCopyMode);
  EXPECT_EQ(Ink(port), "......../.######./.######./.##..##./.##..##./.######./.######./........");
}

TEST_F(DcPortTest, ExclusiveOrDrawingTwiceRestoresThePicture) {
  BitmapPort& port = Port(Zone{0, 0, 24, 24, 0, 0});
  port.paintZone(Zone{2, 2, 20, 9, 0, 0}, RGBColour{200, 30, 90, 255});
  port.paintCircle(Zone{4, 4, 18, 18, 0, 0});
  const std::string before = Snapshot(port);
  // The first pass puts the shapes on the picture; the second repeats the same calls and must
  // cancel them. The shapes may overlap, since the result of exclusive-or does not depend on
  // order.
  for (int pass = 0; pass < 2; ++pass) {
    // The loop needs the pattern constants to be consecutive from kSolidPattern to kSparsePattern.
    for (int pattern = kSolidPattern; pattern <= kSparsePattern; ++pattern) {
      port.startDeluxeLine(pattern + 1, RGBColour{10, 200, 40, 255}, pattern, kXorMode);
      port.moveTo(1, 3 + pattern * 5);
      port.lineTo(22, 5 + pattern * 4);
      port.endLine();
    }
    port.frameZone(Zone{3, 3, 21, 21, 0, 0}, 1, kBlackColour, kDottedPattern, kXorMode);
    port.startDeluxeLine(3, RGBColour{10, 200, 40, 255}, kSolidPattern, kXorMode);
    const ZonePoint bracket[] = {{20, 2}, {15, 8}, {20, 14}};
    port.smoothPolyline(3, bracket);
    port.endLine();
    const ZonePoint triangle[] = {{2, 20}, {12, 2}, {22, 20}};
    const RGBColour fill{0, 0, 255, 255};
    port.paintPolygon(3, triangle, &fill, kXorMode, 0);
    port.drawDeluxeString("Xor", FontNumberForLetter('t'), 2, 18, RGBColour{255, 0, 0, 255}, kXorMode);
    // Without this check, a port that drew nothing in kXorMode would pass the final comparison.
    if (pass == 0) {
      EXPECT_NE(Snapshot(port), before);
    }
  }
  EXPECT_EQ(Snapshot(port), before);
}

// Of every four pixels the dotted pattern inks two, the dashed three and the sparse one. The line
// starts at x = 0, so the phase is the same counted from the line or from the port.
TEST_F(DcPortTest, PatternsRepeatEveryFourPixelsAlongAFlatLine) {
  struct Case {
    int pattern;
    const char* row;
  } cases[] = {{kDottedPattern, "##..##..##..##.."}, {kDashedPattern, "###.###.###.###."},
               {kSparsePattern, "#...#...#...#..."}, {kSolidPattern, "################"}};
  for (const Case& c : cases) {
    BitmapPort& port = Port();
    port.startDeluxeLine(1, kBlackColour, c.pattern, kCopyMode);
    port.moveTo(0, 4);
    port.lineTo(15, 4);
    port.endLine();
    EXPECT_EQ(Row(Ink(port), 16, 4, 0, 15), c.row) << c.pattern;
  }
}

// The port and the argument overlap in {5, 0, 10, 8}; the stored right and bottom are one larger,
// 11 and 9.
TEST_F(DcPortTest, ClipToZoneKeepsTheOverlapAndGrowsTheStoredClip) {
  BitmapPort& port = Port(Zone{0, 0, 10, 10, 0, 0});
  const Zone partly{5, -5, 20, 8, 0, 0};
  port.clipToZone(&partly);
  EXPECT_EQ(port.clip.left, 5);
  EXPECT_EQ(port.clip.top, 0);
  EXPECT_EQ(port.clip.right, 11);
  EXPECT_EQ(port.clip.bottom, 9);
  port.paintZone(port.bounds, kBlackColour);
  const std::string ink = Ink(port);
  EXPECT_EQ(Row(ink, 10, 0, 0, 9), ".....#####");
  // Row 8 is already outside the zone passed in, whose bottom is 8, but the stored bottom of 9
  // lets it be painted. Row 9 is the first one cut off.
  EXPECT_EQ(Row(ink, 10, 8, 0, 9), ".....#####");
  EXPECT_EQ(Row(ink, 10, 9, 0, 9), "..........");
  // A null zone lifts the clip, so the whole 10 by 10 port is painted.
  port.clipToZone(nullptr);
  port.paintZone(port.bounds, kBlackColour);
  EXPECT_EQ(InkCount(port), 100);
}

// Zones are given in port coordinates and rows read in bitmap coordinates, 10 less: zone a covers
// columns and rows 1 to 3, zone b 2 to 5.
TEST_F(DcPortTest, EraseAreaPaintsOnlyTheRegionAtThePortsOrigin) {
  BitmapPort& port = Port(Zone{10, 10, 20, 20, 0, 0});
  port.paintZone(port.bounds, kBlackColour);
  const Zone a{11, 11, 14, 14, 0, 0};
  const Zone b{12, 12, 16, 16, 0, 0};
  Region* region = NewZoneRgn(&a);
  // Exclusive-or takes the overlap of the two zones out of the region, so the overlap stays black
  // when the rest is erased.
  XorRgnZone(*region, b);
  port.eraseArea(*region);
  const std::string ink = Ink(port);
  EXPECT_EQ(Row(ink, 10, 1, 0, 9), "#...######");
  // Row 2 crosses both zones: column 1 and columns 4 and 5 are erased, while the shared columns 2
  // and 3 keep their ink.
  EXPECT_EQ(Row(ink, 10, 2, 0, 9), "#.##..####");
  EXPECT_EQ(Row(ink, 10, 4, 0, 9), "##....####");
  EXPECT_EQ(Row(ink, 10, 6, 0, 9), "##########");
  DisposeRgn(region);
}

TEST_F(DcPortTest, InvertingAndFramingARegionTwiceLeaveThePictureUnchanged) {
  BitmapPort& port = Port(Zone{0, 0, 12, 12, 0, 0});
  port.paintZone(Zone{0, 0, 6, 12, 0, 0}, RGBColour{30, 60, 90, 255});
  const std::string before = Snapshot(port);
  // The region spans columns 2 to 9 and the paint ends at column 5, so both operations act on
  // colour and on white.
  const Zone z{2, 2, 10, 9, 0, 0};
  Region* region = NewZoneRgn(&z);
  port.xorFrameRgn(region, 2);
  EXPECT_NE(Snapshot(port), before);
  port.xorFrameRgn(region, 2);
  EXPECT_EQ(Snapshot(port), before);
  port.invertRgn(region);
  port.invertRgn(region);
  // A null region changes nothing. This third call has no partner to undo it, so an effect would
  // show in the snapshot.
  port.invertRgn(nullptr);
  EXPECT_EQ(Snapshot(port), before);
  DisposeRgn(region);
}

TEST_F(DcPortTest, CirclesAreInscribedAndSymmetric) {
  BitmapPort& port = Port(Zone{0, 0, 12, 12, 0, 0});
  port.paintCircle(Zone{1, 1, 11, 11, 0, 0});
  const std::string ink = Ink(port);
  // Without a pen the ellipse fills the box less its last column and row: 1..9 here.
  for (int y = 0; y <= 10; ++y) {
    const std::string row = Row(ink, 12, y, 0, 11);
    EXPECT_EQ(row[0], '.');
    EXPECT_EQ(row.substr(10), "..");
    // Row 5 is the middle of rows 1 to 9, so row y must equal row 10 - y.
    EXPECT_EQ(row, Row(ink, 12, 10 - y, 0, 11)) << y;
    // The reverse range skips columns 11 and 10 at its start and column 0 at its end, so columns 9
    // down to 1 are compared with 1 up to 9.
    EXPECT_EQ(row.substr(1, 9), std::string(row.rbegin() + 2, row.rend() - 1)) << y;
  }
  EXPECT_EQ(Row(ink, 12, 0, 0, 11), "............");
  EXPECT_EQ(Row(ink, 12, 5, 0, 11).find('#'), 1u);
  // A full disc 9 pixels across has about 64 pixels and a mere outline far fewer, so the count
  // tells filled from framed.
  EXPECT_GT(InkCount(port), 60);
}

TEST_F(DcPortTest, DotsAndTheOriginOfAnOffscreenPort) {
  BitmapPort& port = Port(Zone{100, 50, 110, 60, 0, 0});
  port.startLine(1);
  // dotAt takes port coordinates and Pixel bitmap coordinates: (100, 50) is the port's top-left
  // corner, pixel (0, 0).
  port.dotAt(100, 50);
  port.endLine();
  EXPECT_EQ(Pixel(port, 0, 0), 0u);
  EXPECT_EQ(InkCount(port), 1);
  port.startLine(4);
  port.dotAt(105, 55);
  port.endLine();
  EXPECT_GT(InkCount(port), 2);
  EXPECT_EQ(Pixel(port, 9, 9), 0xFFFFFFu);
}

TEST_F(DcPortTest, HornTapersFromTheTipToThreePixelsAtTheBase) {
  BitmapPort& port = Port(Zone{0, 0, 11, 21, 0, 0});
  port.paintHorn(Zone{0, 0, 10, 20, 0, 0}, 3, 0, 1);
  const std::string ink = Ink(port);
  // The base at x = 10 (last column 9) spans rows 17..19; the tip runs up the left edge to (0, 0).
  for (int y = 0; y < 21; ++y) EXPECT_EQ(ink[static_cast<size_t>(y * 12 + 9)], y >= 17 && y <= 19 ? '#' : '.') << y;
  // The horn hugs the left edge in its upper part: row 6 has ink in column 0 or 1, and rows 0 to
  // 11 have none from column 4 on.
  EXPECT_NE(Row(ink, 11, 6, 0, 1).find('#'), std::string::npos);
  for (int y = 0; y < 12; ++y) EXPECT_EQ(Row(ink, 11, y, 4, 10), ".......") << y;
  EXPECT_EQ(Row(ink, 11, 20, 0, 10), "...........");
}

TEST_F(DcPortTest, IntegralSignsStayInTheirBoxesAndTheContourMarkCrossesThem) {
  BitmapPort& port = Port(Zone{0, 0, 40, 40, 0, 0});
  // The second sign stands 10 to the right of the first, so ink may reach x = 14 + 10 = 24. The
  // check below lets the right and bottom limits themselves be inked.
  port.integralSign(Zone{4, 4, 14, 36, 0, 0}, 10, 2, 0, 3, 0);
  const std::string ink = Ink(port);
  int outside = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if (ink[static_cast<size_t>(y * 41 + x)] == '#' && (x < 4 || x > 24 || y < 4 || y > 36)) ++outside;
  EXPECT_EQ(outside, 0);
  EXPECT_GT(InkCount(port), 40);
  const int plain = InkCount(port);
  // The first drawing is wiped so that the next count holds one drawing only. The two calls differ
  // just in the argument that goes from 0 to 3, so the extra ink comes from it.
  port.eraseZone(port.bounds);
  port.integralSign(Zone{4, 4, 14, 36, 0, 0}, 10, 2, 3, 3, 0);
  EXPECT_GT(InkCount(port), plain);
}

TEST_F(DcPortTest, LineProtocolAllowsOneOpenLineAndStopsOnMisuse) {
  BitmapPort& port = Port();
  port.startLine(1);
  port.moveTo(0, 0);
  port.lineTo(3, 0);
  port.endLine();
  // This line stays open, which makes the next startLine a misuse: a message box is shown and the
  // program stop arrives as ProcessExit.
  port.startLine(1);
  EXPECT_THROW(port.startLine(1), ProcessExit);
  ASSERT_FALSE(host_.boxes.empty());
  EXPECT_NE(host_.boxes.back().text.find("missing endLine"), std::string::npos);
  ClearFailing();
  port.endLine();
  port.lineTo(9, 9);  // no open line: nothing is drawn
  // Only the first line has left ink: x = 0 to 3, both ends included, makes 4 pixels.
  EXPECT_EQ(InkCount(port), 4);
  // Without an open line dotAt stops the program, whereas lineTo is ignored.
  EXPECT_THROW(port.dotAt(1, 1), ProcessExit);
  ClearFailing();
}

TEST_F(DcPortTest, RestoreColorizeDrawsInkAndPaperInTheGivenColours) {
  BitmapPort& port = Port(Zone{0, 0, 8, 8, 0, 0});
  // The fixture holds a single port, and a second call of Port would destroy the target, so the
  // image needs its own owner.
  std::unique_ptr<BitmapPort> image(NewBitmapPort(Zone{0, 0, 4, 4, 0, 0}, ScreenTextScale(), kScreenDepth));
  // The green half counts as ink although it is not black. Placed at (2, 2), image columns 0 and 1
  // turn red at 2 and 3, the white columns turn blue at 4 and 5, and column 6 is untouched.
  image->paintZone(Zone{0, 0, 2, 4, 0, 0}, RGBColour{0, 90, 0, 255});
  port.restoreColorize(2, 2, *image, RGBColour{255, 0, 0, 255}, RGBColour{0, 0, 255, 255});
  EXPECT_EQ(Pixel(port, 2, 2), 0xFF0000u);
  EXPECT_EQ(Pixel(port, 4, 2), 0x0000FFu);
  EXPECT_EQ(Pixel(port, 6, 2), 0xFFFFFFu);
  // An image id that names no resource draws nothing.
  port.drawImage(7000, Zone{0, 0, 4, 4, 0, 0}, kBlackColour, kWhiteColour, 0);
  port.drawImage(9000, Zone{0, 0, 4, 4, 0, 0}, kBlackColour, kWhiteColour, 0);
  EXPECT_EQ(Pixel(port, 0, 0), 0xFFFFFFu);
}

}  // namespace
}  // namespace zv::test
