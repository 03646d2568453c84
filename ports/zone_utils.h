// Value operations on Zone shared by layout, hit-testing, drawing and window placement.
#pragma once

#include "base/zone.h"

namespace zv {

// Sides and axis become 0; the baseline keeps its value.
void ClearZone(Zone& zone);
// Sets the sides; axis and baseline only when the given value is greater than 0.
void SetZone(Zone& zone, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t axis,
             int32_t baseline);
void OffsetZone(Zone& zone, int32_t dx, int32_t dy);
// Moves each side inward (negative values grow the zone); axis and baseline stay on their lines.
void InsetZone(Zone& zone, int32_t dx, int32_t dy);
// The smallest zone holding a and b, with axis and baseline 0.
void UnionZone(Zone& result, const Zone& a, const Zone& b);
bool PtInZone(const Zone& zone, ZonePoint point);
// Clamps the point into the zone; right and bottom are reachable.
void PinPointInZone(const Zone& zone, ZonePoint& point);
void MoveZoneTo(Zone& zone, int32_t x, int32_t y);
// Moves the zone so that its left is x and its axis line (top + axis) is at y.
void MoveZoneAxisTo(Zone& zone, int32_t x, int32_t y);
// result's sides = the intersection (its axis and baseline untouched); true when not empty.
bool SectZone(const Zone& a, const Zone& b, Zone& result);
// Shrinks zone so that it no longer reaches into obstacle on the side away from the anchor's
// top-left point.
void ExcludeZone(Zone& zone, const Zone& anchor, const Zone& obstacle);

}  // namespace zv
