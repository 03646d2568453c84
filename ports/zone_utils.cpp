/*
 * Does arithmetic on the sides of a zone and on its axis and baseline, which count down from the
 * top. No state is kept, and the functions that move a zone leave the shift to OffsetZone, so axis
 * and baseline travel along.
 */
#include "ports/zone_utils.h"

#include <algorithm>

namespace zv {

void ClearZone(Zone& zone) { zone.left = zone.top = zone.right = zone.bottom = zone.axis = 0; }

void SetZone(Zone& zone, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t axis,
             int32_t baseline) {
  zone.left = left;
  zone.top = top;
  zone.right = right;
  zone.bottom = bottom;
  // Zero or less means keep the present value, so this call cannot reset an axis or baseline to 0.
  if (axis > 0) zone.axis = axis;
  if (baseline > 0) zone.baseline = baseline;
}

void OffsetZone(Zone& zone, int32_t dx, int32_t dy) {
  zone.left += dx;
  zone.right += dx;
  zone.top += dy;
  zone.bottom += dy;
}

void InsetZone(Zone& zone, int32_t dx, int32_t dy) {
  zone.left += dx;
  zone.right -= dx;
  zone.top += dy;
  zone.bottom -= dy;
  // With top 10 and axis 20 the line is at 30; an inset of 5 gives top 15 and axis 15, still 30.
  zone.axis -= dy;
  zone.baseline -= dy;
}

void UnionZone(Zone& result, const Zone& a, const Zone& b) {
  result = Zone{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom), 0, 0};
}

bool PtInZone(const Zone& zone, ZonePoint point) {
  // Right and bottom are excluded, so a point on the border of two adjoining zones belongs to just
  // one.
  return zone.left <= point.x && point.x < zone.right && zone.top <= point.y &&
         point.y < zone.bottom;
}

void PinPointInZone(const Zone& zone, ZonePoint& point) {
  point.x = std::min(zone.right, std::max(zone.left, point.x));
  point.y = std::min(zone.bottom, std::max(zone.top, point.y));
}

void MoveZoneTo(Zone& zone, int32_t x, int32_t y) { OffsetZone(zone, x - zone.left, y - zone.top); }

void MoveZoneAxisTo(Zone& zone, int32_t x, int32_t y) {
  OffsetZone(zone, x - zone.left, y - (zone.top + zone.axis));
}

bool SectZone(const Zone& a, const Zone& b, Zone& result) {
  result.left = std::max(a.left, b.left);
  result.top = std::max(a.top, b.top);
  result.right = std::min(a.right, b.right);
  result.bottom = std::min(a.bottom, b.bottom);
  // Zones that merely touch give false, yet the result's sides have been written by then.
  return result.top < result.bottom && result.left < result.right;
}

void ExcludeZone(Zone& zone, const Zone& anchor, const Zone& obstacle) {
  const int32_t ax = anchor.left;
  const int32_t ay = anchor.top;
  // With the anchor at 100, a zone from 0 and an obstacle from 30 to 60, the left side becomes 60.
  if (obstacle.right < ax && obstacle.right > zone.left) zone.left = obstacle.right;
  if (obstacle.left > ax && obstacle.left < zone.right) zone.right = obstacle.left;
  if (obstacle.bottom < ay && obstacle.bottom > zone.top) zone.top = obstacle.bottom;
  if (obstacle.top > ay && obstacle.top < zone.bottom) zone.bottom = obstacle.top;
}

}  // namespace zv
