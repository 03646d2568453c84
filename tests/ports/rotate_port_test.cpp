// The rotating port turns coordinates by quarter turns before forwarding them.
#include "ports/rotate_port.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "tests/ports/drawing_fixture.h"

namespace zv {
namespace {

TEST(RotateGeometry, QuarterTurnsOfPointsAndZones) {
  EXPECT_EQ(RotateZone(9000, Zone{0, 0, 10, 20, 0, 0}), (Zone{0, -10, 20, 0, 0, 0}));
  for (int angle : {9000, -9000, 18000, -18000}) {
    const ZonePoint turned = RotatePoint(angle, 3, -7);
    EXPECT_EQ(RotatePoint(-angle, turned.x, turned.y), (ZonePoint{3, -7})) << angle;
  }
  EXPECT_EQ(RotatePoint(4500, 3, -7), (ZonePoint{3, -7}));
  EXPECT_EQ(RotateZone(4500, Zone{1, 2, 3, 4, 5, 6}), (Zone{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(WrapAngle(18000, 9000), -9000);
  EXPECT_EQ(WrapAngle(-18000, 0), 18000);
}

class RotatePortTest : public test::DrawingTest {};

TEST_F(RotatePortTest, ZonesLandTurnedOnTheWrappedPort) {
  // A port whose bounds hold the turned zone: (2, 1, 4, 5) turned by 9000 is (1, -4, 5, -2).
  BitmapPort& target = Port(Zone{0, -8, 8, 0, 0, 0}, kRgbDepth);
  std::unique_ptr<oRotatePort> port(NewRotatePort(target, 9000));
  EXPECT_EQ(port->bounds, RotateZone(-9000, target.bounds));
  port->paintZone(Zone{2, 1, 4, 5, 0, 0}, kBlackColour);
  EXPECT_EQ(InkCount(target), 8);
  EXPECT_EQ(Pixel(target, 1, 4), 0u);       // device (1, -4)
  EXPECT_EQ(Pixel(target, 4, 5), 0u);       // device (4, -3): right and bottom stay out
  EXPECT_EQ(Pixel(target, 0, 4), 0xFFFFFFu);
}

// A smooth polyline is turned like a crisp line: an upright one lands on the same pixels.
TEST_F(RotatePortTest, ASmoothPolylineLandsWhereTheCrispLineDoes) {
  std::string inks[2];
  for (int smooth = 0; smooth < 2; ++smooth) {
    BitmapPort& target = Port(Zone{0, -8, 8, 0, 0, 0}, kRgbDepth);
    std::unique_ptr<oRotatePort> port(NewRotatePort(target, 9000));
    port->startLine(1);
    const ZonePoint upright[] = {{2, 1}, {2, 5}};
    if (smooth == 1) {
      port->smoothPolyline(2, upright);
    } else {
      port->moveTo(2, 1);
      port->lineTo(2, 5);
    }
    port->endLine();
    inks[smooth] = Ink(target);
  }
  EXPECT_EQ(inks[1], inks[0]);
  EXPECT_EQ(std::count(inks[1].begin(), inks[1].end(), '#'), 5);
}

}  // namespace
}  // namespace zv
