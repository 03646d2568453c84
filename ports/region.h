// Regions: shared, reference-counted areas made of rectangles, in port coordinates. Copies share
// one body, so a change through one copy is seen through all; the body's system region lives as
// long as its last Region. Every Region is listed in RegionList until it is disposed.
#pragma once

#include "base/zone.h"
#include "platform/gdi/gdi.h"

namespace zv {

struct RegionBody {
  int references = 1;
  win::HRGN region = nullptr;
};

class Region {
 public:
  explicit Region(RegionBody* body);
  ~Region();
  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;
  RegionBody* handle() const { return body_; }

 private:
  RegionBody* body_;
};

// The rectangle of the zone, or the empty rectangle for null.
Region* NewZoneRgn(const Zone* zone);
void DisposeRgn(Region* region);
Region* CopyRgn(const Region& region);
void OffsetRgn(Region& region, int dx, int dy);
// The region becomes region XOR the zone's rectangle; returns the region's complexity.
int XorRgnZone(Region& region, const Zone& zone);
bool SameRgn(const Region& a, const Region& b);
// Deletes every region still listed (program shutdown).
void DeleteAllRegions();

}  // namespace zv
