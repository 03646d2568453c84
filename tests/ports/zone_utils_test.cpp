/*
 * Checks the rectangle arithmetic on zones, which include their left and top edges but not their
 * right and bottom ones. Besides the four edges a zone carries an axis and a baseline, both
 * measured down from its top. Operations that move a whole zone therefore leave these two alone,
 * while moving just the top edge has to correct them.
 */
#include "ports/zone_utils.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(Zone, PointInZoneExcludesRightAndBottom) {
  Zone z{0, 0, 10, 10, 0, 0};
  struct Case {
    ZonePoint p;
    bool inside;
  } cases[] = {{{0, 0}, true}, {{9, 9}, true}, {{10, 5}, false}, {{5, 10}, false}, {{-1, 0}, false}};
  for (auto c : cases) EXPECT_EQ(PtInZone(z, c.p), c.inside) << c.p.x << "," << c.p.y;
  EXPECT_FALSE(PtInZone(Zone{5, 0, 5, 10, 0, 0}, {5, 5}));  // empty zone
  // A zone whose left lies beyond its right holds no points either.
  EXPECT_FALSE(PtInZone(Zone{6, 0, 5, 10, 0, 0}, {5, 5}));
}

TEST(Zone, SectZone) {
  Zone result{0, 0, 0, 0, 7, 9};
  EXPECT_FALSE(SectZone({0, 0, 10, 10}, {10, 0, 20, 10}, result));  // touching edges
  EXPECT_TRUE(SectZone({0, 0, 10, 10}, {5, 2, 20, 8}, result));
  EXPECT_EQ(result, (Zone{5, 2, 10, 8, 7, 9}));  // axis and baseline untouched
}

TEST(Zone, InsetKeepsAxisAndBaselineOnTheirLines) {
  Zone z{0, 0, 10, 10, 5, 8};
  InsetZone(z, 2, 3);
  EXPECT_EQ(z, (Zone{2, 3, 8, 7, 2, 5}));
  InsetZone(z, -2, -3);
  EXPECT_EQ(z, (Zone{0, 0, 10, 10, 5, 8}));
}

TEST(Zone, SetAndClear) {
  Zone z{1, 2, 3, 4, 5, 6};
  SetZone(z, 10, 20, 30, 40, 0, -1);
  // An axis of 0 with a baseline of -1 leaves the old pair in place.
  EXPECT_EQ(z, (Zone{10, 20, 30, 40, 5, 6}));
  SetZone(z, 10, 20, 30, 40, 7, 8);
  EXPECT_EQ(z, (Zone{10, 20, 30, 40, 7, 8}));
  ClearZone(z);
  // Clearing resets the axis but keeps the baseline.
  EXPECT_EQ(z, (Zone{0, 0, 0, 0, 0, 8}));
}

TEST(Zone, UnionOffsetMovePin) {
  Zone u{9, 9, 9, 9, 9, 9};
  UnionZone(u, {0, 0, 1, 1}, {5, 5, 6, 6});
  EXPECT_EQ(u, (Zone{0, 0, 6, 6, 0, 0}));
  ZonePoint p{20, -4};
  // Pinning can return the right edge itself, x 10, which PtInZone counts as outside.
  PinPointInZone({0, 0, 10, 10}, p);
  EXPECT_EQ(p, (ZonePoint{10, 0}));
  Zone z{1, 2, 11, 22, 4, 6};
  OffsetZone(z, 3, -2);
  EXPECT_EQ(z, (Zone{4, 0, 14, 20, 4, 6}));
  MoveZoneTo(z, 0, 0);
  EXPECT_EQ(z, (Zone{0, 0, 10, 20, 4, 6}));
  // The axis is to land on y 10 and lies 4 below the top, so the top becomes 6.
  MoveZoneAxisTo(z, 5, 10);
  EXPECT_EQ(z, (Zone{5, 6, 15, 26, 4, 6}));
}

TEST(Zone, ExcludeZoneCutsTheSideAwayFromTheAnchor) {
  const Zone anchor{50, 50, 60, 60};
  struct Case {
    Zone obstacle, expected;
  } cases[] = {
      {{0, 0, 30, 100}, {30, 0, 100, 100}},    // left of the anchor
      {{70, 0, 90, 100}, {0, 0, 70, 100}},     // right
      {{0, 0, 100, 20}, {0, 20, 100, 100}},    // above
      {{0, 80, 100, 90}, {0, 0, 100, 80}},     // below
      {{40, 40, 70, 70}, {0, 0, 100, 100}},    // holds the anchor point: nothing changes
  };
  for (const auto& c : cases) {
    Zone z{0, 0, 100, 100};
    ExcludeZone(z, anchor, c.obstacle);
    EXPECT_EQ(z, c.expected);
  }
}

}  // namespace
}  // namespace zv
