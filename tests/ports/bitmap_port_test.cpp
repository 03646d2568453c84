// Offscreen bitmaps: geometry, masks, rows, rotation, drawing under a held painter.
#include <optional>

#include "base/errors.h"
#include "base/ptr_list.h"
#include "ports/held_painter.h"
#include "tests/ports/drawing_fixture.h"

namespace zv::test {
namespace {

using BitmapPortTest = DrawingTest;

// The port spans x 10 to 30 and y 20 to 40, in coordinates that don't start at zero. A 5 wide area
// at x 25 ends exactly on the right edge and is allowed; 6 wide would end at 31, and starting at x
// 9 falls off the left.
TEST_F(BitmapPortTest, CanSavePixAllowsAreasTouchingTheEdges) {
  BitmapPort& port = Port(Zone{10, 20, 30, 40, 0, 0});
  EXPECT_TRUE(port.canSavePix(10, 20, 20, 20));
  EXPECT_TRUE(port.canSavePix(25, 20, 5, 5));
  EXPECT_FALSE(port.canSavePix(25, 20, 6, 5));
  EXPECT_FALSE(port.canSavePix(9, 20, 5, 5));
}

TEST_F(BitmapPortTest, CopyMaskReadsPairsOfPixelsThreeToACharacter) {
  BitmapPort& port = Port(Zone{0, 0, 10, 2, 0, 0});
  port.paintZone(Zone{0, 0, 6, 1, 0, 0}, kBlackColour);
  port.paintZone(Zone{6, 1, 7, 2, 0, 0}, kBlackColour);
  const std::string mask = port.copyMask();
  // Rows are read as 16 pixels: 8 pairs, 3 characters each.
  ASSERT_EQ(mask.size(), 6u);
  // Each character is 32 plus six bits, one per pixel. Pixels 0 to 5 are all black, so 32 + 63 =
  // 95, the underscore; a blank is six white pixels.
  EXPECT_EQ(mask.substr(0, 3), "_  ");
  // Pixel 6 is the first of the second character's six and lands in the lowest bit, hence 32 + 1.
  EXPECT_EQ(mask.substr(3, 3), std::string(" ") + static_cast<char>(32 + 1) + " ");
}

TEST_F(BitmapPortTest, MasksRoundTrip) {
  BitmapPort& port = Port(Zone{0, 0, 11, 5, 0, 0});
  port.paintZone(Zone{1, 1, 4, 3, 0, 0}, RGBColour{0, 0, 200, 255});
  port.paintZone(Zone{9, 0, 11, 5, 0, 0}, kBlackColour);
  const std::string mask = port.copyMask();
  const std::string ink = Ink(port);
  std::unique_ptr<BitmapPort> copy(NewBitmapPort(Zone{0, 0, 11, 5, 0, 0}, 16, kMonochromeDepth));
  copy->setMaskBits(mask.c_str());
  EXPECT_EQ(Ink(*copy), ink);
  EXPECT_EQ(copy->copyMask(), mask);
  copy->setMaskBits("");  // a short mask leaves the image white
  EXPECT_EQ(InkCount(*copy), 0);
}

TEST_F(BitmapPortTest, RowsRoundTripInBothLayouts) {
  BitmapPort& port = Port(Zone{0, 0, 5, 3, 0, 0}, kRgbDepth);
  port.paintZone(Zone{0, 0, 2, 2, 0, 0}, RGBColour{10, 20, 30, 255});
  const uint8_t* rows = nullptr;
  int stride = 0;
  port.getRows(rows, stride, false);
  ASSERT_NE(rows, nullptr);
  // Five pixels of 3 bytes make 15, padded to 16.
  EXPECT_EQ(stride, 16);
  EXPECT_EQ(rows[0], 10);
  EXPECT_EQ(rows[1], 20);
  EXPECT_EQ(rows[2], 30);
  const std::string before = Snapshot(port);
  // Copied out before the port is painted black, so that putRows restores from bytes the painting
  // can't have touched.
  std::vector<uint8_t> copy(rows, rows + stride * 3);
  port.paintZone(port.bounds, kBlackColour);
  port.putRows(copy.data(), 0, false);
  EXPECT_EQ(Snapshot(port), before);
  port.getRows(rows, stride, true);
  // With true each pixel takes 4 bytes, a zero before red, so 5 pixels fill 20 with no padding.
  EXPECT_EQ(stride, 20);
  EXPECT_EQ(rows[0], 0);
  EXPECT_EQ(rows[1], 10);
  copy.assign(rows, rows + stride * 3);
  port.putRows(copy.data(), 0, true);
  EXPECT_EQ(Snapshot(port), before);
  BitmapPort& screen = Port(Zone{0, 0, 5, 3, 0, 0}, kScreenDepth);
  screen.getRows(rows, stride, true);
  // rows still held the earlier pointer, so null here shows that getRows itself cleared it for a
  // screen-depth port.
  EXPECT_EQ(rows, nullptr);
}

TEST_F(BitmapPortTest, RotationByAQuarterTurn) {
  BitmapPort& port = Port(Zone{0, 0, 3, 2, 0, 0});
  port.paintZone(Zone{2, 0, 3, 1, 0, 0}, kBlackColour);  // the top-right pixel
  std::unique_ptr<BitmapPort> turned(RotatedBitmapPort(port, 9000));
  EXPECT_EQ(turned->width, 2);
  EXPECT_EQ(turned->height, 3);
  EXPECT_EQ(turned->bounds.left, 0);
  // The angle is in hundredths of a degree and turns anticlockwise: the top-right pixel of the 3
  // by 2 image becomes the top-left of a 2 by 3 one.
  EXPECT_EQ(Ink(*turned), "#./../..");
  std::unique_ptr<BitmapPort> half(RotatedBitmapPort(port, 18000));
  EXPECT_EQ(Ink(*half), ".../#..");
}

TEST_F(BitmapPortTest, SavePixAndRestorePixCopyAreas) {
  BitmapPort& port = Port(Zone{0, 0, 8, 8, 0, 0});
  port.paintZone(Zone{2, 2, 4, 4, 0, 0}, kBlackColour);
  std::unique_ptr<BitmapPort> saved(NewBitmapPort(Zone{0, 0, 4, 4, 0, 0}, 16, kScreenDepth));
  port.savePix(1, 1, *saved);
  EXPECT_EQ(Ink(*saved), "..../.##./.##./....");
  port.restorePix(4, 4, *saved);
  EXPECT_EQ(Pixel(port, 5, 5), 0u);
  port.restoreStretch(Zone{0, 0, 8, 8, 0, 0}, *saved);
  // The 2 by 2 black block doubles to 4 by 4, which is 16 pixels. The white is copied too;
  // otherwise three pixels of the block restored at 5,5 would remain and make 19.
  EXPECT_EQ(InkCount(port), 16);
  // A white pixel is a set bit, so the white top row of 8 pixels is one byte, FF.
  EXPECT_EQ(port.hexRows(false).substr(0, 3), "FF\n");
}

// Shapes drawn while one painter and device context are held, changing clips and colours
// between them, give the pixels of the same shapes each drawn on its own.
TEST_F(BitmapPortTest, AHeldPainterKeepsEveryClipAndColourOfTheShapes) {
  auto draw = [this](bool held) {
    BitmapPort& port = Port(Zone{0, 0, 24, 24, 0, 0}, kRgbDepth);
    std::optional<HeldBitmapPainter> painter;
    if (held) painter.emplace(port);
    const RGBColour red{200, 0, 0, 255}, green{0, 160, 0, 255}, blue{0, 0, 220, 255};
    const Zone first{2, 2, 12, 12, 0, 0}, second{10, 10, 22, 22, 0, 0};
    const ZonePoint square[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    const ZonePoint triangle[] = {{4, 22}, {22, 4}, {22, 22}};
    port.clipToZone(&first);
    port.paintZone(port.bounds, red);
    port.setColors(&kBlackColour, &kWhiteColour);
    port.paintPolygon(4, square, &blue, kCopyMode, 1);
    port.clipToZone(&second);
    port.paintPolygon(4, square, &green, kCopyMode, 0);
    port.paintPolygon(3, triangle, &blue, kCopyMode, 0);
    port.clipToZone(nullptr);
    // This zone lies outside both earlier clips, so it would vanish if either were still in force.
    port.paintZone(Zone{18, 0, 24, 5, 0, 0}, green);
    // Released explicitly because the return value is computed before locals are destroyed; the
    // snapshot would otherwise be taken with the painter still held.
    painter.reset();
    return Snapshot(port);
  };
  const std::string alone = draw(false);
  EXPECT_EQ(draw(true), alone);
}

TEST_F(BitmapPortTest, OffscreenPortsAreListedUntilDestroyed) {
  const int before = BitmapPortList().count();
  BitmapPort* port = NewBitmapPort(Zone{0, 0, 2, 2, 0, 0}, 16, kScreenDepth);
  EXPECT_EQ(BitmapPortList().count(), before + 1);
  delete port;
  EXPECT_EQ(BitmapPortList().count(), before);
  // Ten thousand million pixels must end in an error id from RunGuarded; the delete matters only
  // if the port is created after all.
  EXPECT_EQ(RunGuarded([] { delete NewBitmapPort(Zone{0, 0, 100000, 100000, 0, 0}, 16, kScreenDepth); }),
            kErrTooMuchMemory);
}

}  // namespace
}  // namespace zv::test
