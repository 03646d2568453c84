// Regions, device-context wrappers, line patterns, printing results and display facts.
#include "base/errors.h"
#include "base/ptr_list.h"
#include "ports/line_patterns.h"
#include "ports/region.h"
#include "resources/drawing_resources.h"
#include "tests/ports/drawing_fixture.h"

namespace zv::test {
namespace {

using RegionsDisplayTest = DrawingTest;

// Asks GDI about the body behind the handle, so copies that share a body give the same answer.
bool Contains(const Region& region, int x, int y) { return win::PtInRegion(region.handle()->region, x, y) != 0; }

// Copies of a region share one body, so moving the copy moves the original too. SameRgn compares
// bodies and not shapes: other covers the same zone as region yet does not count as the same.
TEST_F(RegionsDisplayTest, RegionsAreSharedAndCombineByExclusiveOr) {
  const Zone zone{0, 0, 10, 10, 0, 0};
  Region* region = NewZoneRgn(&zone);
  // An exclusive-or with its own zone empties the region and a second one brings the zone back.
  // The shift by 100 below then takes 0..10 to 100..110, so x 105 is inside and 5 is not.
  EXPECT_EQ(XorRgnZone(*region, zone), win::NULLREGION);
  EXPECT_EQ(XorRgnZone(*region, zone), win::SIMPLEREGION);
  Region* copy = CopyRgn(*region);
  EXPECT_TRUE(SameRgn(*region, *copy));
  Region* other = NewZoneRgn(&zone);
  EXPECT_FALSE(SameRgn(*region, *other));
  OffsetRgn(*copy, 100, 0);
  EXPECT_TRUE(Contains(*region, 105, 5));
  EXPECT_FALSE(Contains(*region, 5, 5));
  const int listed = RegionList().count();
  DisposeRgn(copy);
  EXPECT_EQ(RegionList().count(), listed - 1);
  EXPECT_TRUE(Contains(*region, 105, 5));  // the body lives on in the other copy
  DisposeRgn(region);
  DisposeRgn(other);
  DisposeRgn(nullptr);
  Region* empty = NewZoneRgn(nullptr);
  win::RECT box{1, 1, 1, 1};
  EXPECT_EQ(win::GetRgnBox(empty->handle()->region, &box), win::NULLREGION);
  DisposeRgn(empty);
}

TEST_F(RegionsDisplayTest, NestedOperationsOnOnePortShareOneWrapper) {
  BitmapPort& a = Port(Zone{0, 0, 4, 4, 0, 0});
  std::unique_ptr<BitmapPort> b(NewBitmapPort(Zone{0, 0, 4, 4, 0, 0}, 16, kScreenDepth));
  {
    // The braces end all three references before the check that no wrapper is in use.
    PortDcRef outer(a);
    PortDcRef inner(a);
    EXPECT_EQ(&outer.dc(), &inner.dc());
    EXPECT_FALSE(outer.shared());
    EXPECT_TRUE(inner.shared());
    // Another port of the same kind while a's wrapper is in use gets one of its own.
    PortDcRef other(*b);
    EXPECT_NE(&other.dc(), &outer.dc());
    EXPECT_EQ(WrapperInUse(kBitmapKind), &outer.dc());
  }
  EXPECT_EQ(WrapperInUse(kBitmapKind), nullptr);
  // A line open on a still draws on a while b is drawn on.
  a.startLine(1);
  a.moveTo(0, 0);
  b->paintZone(Zone{0, 0, 4, 4, 0, 0}, kBlackColour);
  a.lineTo(3, 0);
  a.endLine();
  // The line from x 0 to 3 inks 4 pixels, its end point included; b's full 4 x 4 zone gives 16.
  EXPECT_EQ(InkCount(a), 4);
  EXPECT_EQ(InkCount(*b), 16);
}

TEST_F(RegionsDisplayTest, LinePatternsAreNumberedByPatternAndDirectionAndLoadedOnce) {
  EXPECT_EQ(kLinePatternFirstId + static_cast<unsigned>(LinePatternIndex(2, 3)), 519u);
  EXPECT_EQ(kLinePatternFirstId + static_cast<unsigned>(LinePatternIndex(0, 1)), 513u);
  EXPECT_EQ(LinePatternIndex(1, 0), 8);
  EXPECT_EQ(LinePatternIndex(3, 2), 14);
  // Start with nothing loaded, so that the load count of 1 below covers just the two requests for
  // the same pattern.
  FreeLinePatterns();
  ResetLinePatterns();
  win::HBITMAP first = LinePatternFor(1, 2);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(LinePatternFor(1, 2), first);
  EXPECT_EQ(LinePatternLoads(), 1);
  EXPECT_EQ(RgbOf(0x02123456), 0x123456u);
}

TEST_F(RegionsDisplayTest, BezierFlatteningAndPrinterResults) {
  const win::POINT loop[] = {{5, 5}, {20, 0}, {0, 20}, {5, 5}};
  // A curve that ends where it starts comes back as two points, although its control points lie
  // elsewhere.
  const auto flat = FlattenBezier(loop, 4);
  ASSERT_EQ(flat.size(), 2u);
  EXPECT_EQ(flat[1].x, 5);
  EXPECT_EQ(flat[1].y, 5);
  const win::POINT arc[] = {{0, 0}, {0, 40}, {40, 40}, {40, 0}};
  const auto curve = FlattenBezier(arc, 4);
  EXPECT_GT(curve.size(), 4u);
  EXPECT_EQ(curve.back().x, 40);
  // RunGuarded hands back the number of the error raised inside it. Code -2 gives 0, and a
  // positive result passes through checkError unchanged.
  EXPECT_EQ(RunGuarded([] { PrintEnv::startPage(); }), 596);
  EXPECT_EQ(RunGuarded([] { PrintEnv::checkError(-3); }), 594);
  EXPECT_EQ(RunGuarded([] { PrintEnv::checkError(-4); }), 599);
  EXPECT_EQ(RunGuarded([] { PrintEnv::checkError(-5); }), 600);
  EXPECT_EQ(RunGuarded([] { PrintEnv::checkError(-2); }), 0);
  EXPECT_EQ(PrintEnv::checkError(3), 3);
}

TEST_F(RegionsDisplayTest, DisplayFacts) {
  EXPECT_EQ(ColourClassForBits(16), 255);
  EXPECT_EQ(ColourClassForBits(8), 32);
  EXPECT_EQ(ColourClassForBits(4), 4);
  EXPECT_EQ(ColourClassForBits(1), 2);
  EXPECT_EQ(PhysicalDpi(1024, 320), 81);
  // The scale is dpi * 16 / 72: 81 gives 18 and 96 gives 21, while 60 would give 13 but is held at
  // 16.
  EXPECT_EQ(TextScaleForDpi(81), 18);
  EXPECT_EQ(TextScaleForDpi(60), 16);
  // The offscreen screen reports 96 dots per inch: text scale 21, true colour, no palette.
  EXPECT_EQ(Display().logicalDpi, 96);
  EXPECT_EQ(Display().physicalDpi, 96);
  EXPECT_EQ(ScreenTextScale(), 21);
  EXPECT_EQ(Display().colourClass, 255);
  EXPECT_EQ(PaletteChanged(nullptr, 0), 0);
  const auto palette = FindRcData(kRcPalette);
  // The size must hold before the checks below index the data at entry * 8 plus a byte offset, up
  // to byte 2044.
  ASSERT_EQ(palette.size(), 256u * 8);
  EXPECT_EQ(palette[1 * 8], 128);
  EXPECT_EQ(palette[10 * 8 + 2], 64);
  EXPECT_EQ(palette[10 * 8 + 6], 4);
  EXPECT_EQ(palette[255 * 8 + 4], 255);
}

}  // namespace
}  // namespace zv::test
