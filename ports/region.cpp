/*
 * Manages the lifetime of shared region bodies and edits their system regions in place. Each
 * Region enters itself in the global list when made and leaves it when deleted, and the last one
 * to go frees the body.
 */
#include "ports/region.h"

#include "base/ptr_list.h"

namespace zv {

Region::Region(RegionBody* body) : body_(body) { RegionList().append(this); }

Region::~Region() {
  RegionList().remove(this);
  if (--body_->references == 0) {
    win::DeleteObject(body_->region);
    delete body_;
  }
}

Region* NewZoneRgn(const Zone* zone) {
  auto* body = new RegionBody;
  body->region = zone != nullptr ? win::CreateRectRgn(zone->left, zone->top, zone->right, zone->bottom)
                                 : win::CreateRectRgn(0, 0, 0, 0);
  return new Region(body);
}

void DisposeRgn(Region* region) { delete region; }

Region* CopyRgn(const Region& region) {
  // The constructor does not count, so the reference is added here.
  ++region.handle()->references;
  return new Region(region.handle());
}

void OffsetRgn(Region& region, int dx, int dy) { win::OffsetRgn(region.handle()->region, dx, dy); }

int XorRgnZone(Region& region, const Zone& zone) {
  RegionBody& body = *region.handle();
  win::HRGN rectangle = win::CreateRectRgn(zone.left, zone.top, zone.right, zone.bottom);
  win::HRGN combined = win::CreateRectRgn(0, 0, 0, 0);
  const int complexity = win::CombineRgn(combined, body.region, rectangle, win::RGN_XOR);
  win::DeleteObject(rectangle);
  win::DeleteObject(body.region);
  // The new handle goes into the shared body, so all copies see the result.
  body.region = combined;
  return complexity;
}

// Compares identity, not area: two regions made separately from one zone differ.
bool SameRgn(const Region& a, const Region& b) { return a.handle() == b.handle(); }

void DeleteAllRegions() {
  RegionList().deleteAll([](void* item) { delete static_cast<Region*>(item); });
}

}  // namespace zv
