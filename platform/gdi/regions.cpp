// Regions: areas made of rectangles, kept as QRegion in device coordinates.
#include "platform/gdi/gdi_objects.h"

namespace win {
namespace {

// Maps a region to the code the functions below return: no area gives NULLREGION, one rectangle
// SIMPLEREGION, two or more COMPLEXREGION.
int Complexity(const QRegion& region) {
  if (region.isEmpty()) return NULLREGION;
  return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  auto* region = new Region;
  // Corners may come in either order: left 10, right 4 is swapped to 4 and 10, so the width is 6
  // and not -6.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  region->region = QRegion(QRect(left, top, right - left, bottom - top));
  return region;
}

int CombineRgn(HRGN targetHandle, HRGN aHandle, HRGN bHandle, int mode) {
  Region* target = As<Region>(targetHandle);
  Region* a = As<Region>(aHandle);
  Region* b = As<Region>(bHandle);
  // Only RGN_COPY leaves b unread, so only there may it be null. The target must already exist,
  // and an error return leaves its area as it was.
  if (target == nullptr || a == nullptr || (mode != RGN_COPY && b == nullptr)) return RGN_ERROR;
  switch (mode) {
    case RGN_AND: target->region = a->region.intersected(b->region); break;
    case RGN_OR: target->region = a->region.united(b->region); break;
    case RGN_XOR: target->region = a->region.xored(b->region); break;
    case RGN_DIFF: target->region = a->region.subtracted(b->region); break;
    case RGN_COPY: target->region = a->region; break;
    default: return RGN_ERROR;
  }
  return Complexity(target->region);
}

int OffsetRgn(HRGN handle, int dx, int dy) {
  Region* region = As<Region>(handle);
  if (region == nullptr) return RGN_ERROR;
  region->region.translate(dx, dy);
  return Complexity(region->region);
}

int GetRgnBox(HRGN handle, RECT* box) {
  Region* region = As<Region>(handle);
  if (region == nullptr || box == nullptr) return RGN_ERROR;
  // QRect::right() is left + width - 1, so the exclusive edges are built from the sizes: left 4
  // and width 6 give right 10, not 9.
  const QRect r = region->region.boundingRect();
  *box = region->region.isEmpty() ? RECT{} : RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  return Complexity(region->region);
}

BOOL PtInRegion(HRGN handle, int x, int y) {
  Region* region = As<Region>(handle);
  return region != nullptr && region->region.contains(QPoint(x, y));
}

}  // namespace win
