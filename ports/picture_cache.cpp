/*
 * Keeps offscreen images in a fixed hash table and draws objects through them. BeginCachedDraw
 * either copies a stored image to the layout port, or points the host at a new image for the
 * caller to draw into; EndCachedDraw then stores that image, copies it to the former port and
 * restores the host, while AbandonCachedDraw undoes an open bracket. The table owns its images
 * through raw pointers, so an entry must be evicted, or its image handed out, before it is
 * cleared.
 */
#include "ports/picture_cache.h"

#include <memory>

#include "core/dup_dispose.h"
#include "ports/bitmap_port.h"
#include "ports/display.h"
#include "ports/zone_utils.h"

namespace zv {
namespace {

constexpr int kBypassed = 10000;
constexpr int kDrawing = -1;

std::unique_ptr<PictCacheEntry[]> gTable;
uint32_t gCounter = 0;
bool gCaching = true;
CachedDrawHost* gHost = nullptr;

// The bracket being drawn.
struct Bracket {
  int state = 0;
  PictKey key = 0;
  BitmapPort* image = nullptr;
  oGr* previousPort = nullptr;
  Zone object;
  Zone area;
  Zone savedUpdate;
};
Bracket gBracket;

void UncacheDisposedObject(ObjHandle object) { UncachePict(KeyOf(object)); }

// The table is made on the first store; from then on a record freed drops its image, so a later
// record given the same handle never finds it.
PictCacheEntry* Table() {
  if (!gTable) {
    gTable = std::make_unique<PictCacheEntry[]>(kPictCacheSize);
    SetPictureUncacher(UncacheDisposedObject);
  }
  return gTable.get();
}

int Wrap(int index) { return index % kPictCacheSize; }

void DeleteImage(PictCacheEntry& entry) {
  delete entry.image;
  entry.image = nullptr;
}

}  // namespace

const PictCacheEntry& PictCacheAt(int index) { return Table()[Wrap(index)]; }
uint32_t PictCacheCounter() { return gCounter; }

int FindCachedPict(PictKey key) {
  if (!gTable || key == 0) return -1;
  // Key 0x1000 has home slot 8, so slots 8 to 13 are compared; from home 126 the probe wraps to
  // 127, 0, 1, 2 and 3. A free slot doesn't end the search, since evictions leave gaps.
  const int home = PictCacheHash(key);
  for (int i = 0; i < kPictProbe; ++i) {
    const int index = Wrap(home + i);
    PictCacheEntry& entry = gTable.get()[index];
    if (entry.key != key) continue;
    if (entry.image == nullptr || entry.image->isEmpty()) {
      EvictCachedPict(index);
      return -1;
    }
    entry.stamp = gCounter;
    return index;
  }
  return -1;
}

BitmapPort* GetCachedPict(PictKey key) {
  const int index = FindCachedPict(key);
  return index >= 0 ? gTable.get()[index].image : nullptr;
}

int PictCacheSlot(PictKey key) {
  PictCacheEntry* table = Table();
  // Counted only on a store, so hits between two stores share one stamp.
  ++gCounter;
  const int home = PictCacheHash(key);
  for (int i = 0; i < kPictCandidates; ++i) {
    const int index = Wrap(home + i);
    PictCacheEntry& entry = table[index];
    if (entry.key == key || entry.key == 0 || entry.image == nullptr || entry.image->isEmpty()) {
      DeleteImage(entry);
      return index;
    }
  }
  int oldest = home;
  for (int i = 1; i < kPictCandidates; ++i) {
    const int index = Wrap(home + i);
    // Stamps 9, 4, 7, 4, 8 give the second slot: on a tie the one nearer home goes.
    if (table[index].stamp < table[oldest].stamp) oldest = index;
  }
  EvictCachedPict(oldest);
  return oldest;
}

void CachePict(PictKey key, BitmapPort* image) {
  if (key == 0 || image == nullptr) return;
  // Storing an image that is cached already under another entry would leave two owners.
  for (int i = 0; i < kPictCacheSize && gTable; ++i)
    if (gTable.get()[i].image == image) {
      // This has to come before PictCacheSlot, which deletes the image of the entry it takes:
      // storing an image again under its own key would otherwise free it.
      gTable.get()[i].image = nullptr;
      gTable.get()[i].key = 0;
    }
  const int index = PictCacheSlot(key);
  PictCacheEntry& entry = gTable.get()[index];
  entry.key = key;
  entry.image = image;
  entry.stamp = gCounter;
}

BitmapPort* TakeCachedPict(PictKey key) {
  const int index = FindCachedPict(key);
  if (index < 0) return nullptr;
  PictCacheEntry& entry = gTable.get()[index];
  BitmapPort* image = entry.image;
  entry.image = nullptr;
  entry.key = 0;
  return image;
}

void UncachePict(PictKey key) {
  const int index = FindCachedPict(key);
  if (index >= 0) EvictCachedPict(index);
}

void EvictCachedPict(int index) {
  if (!gTable || index < 0 || index >= kPictCacheSize) return;
  DeleteImage(gTable.get()[index]);
  gTable.get()[index].key = 0;
}

void EvictAllCachedPicts() {
  if (!gTable) return;
  for (int i = 0; i < kPictCacheSize; ++i)
    if (gTable.get()[i].key != 0) EvictCachedPict(i);
}

void FreePictCache() {
  // Resetting the table frees only the entries, so the images are deleted first. A later store
  // makes a new table.
  EvictAllCachedPicts();
  gTable.reset();
}

void SetPictCaching(bool on) { gCaching = on; }
bool PictCaching() { return gCaching; }
void InstallCachedDrawHost(CachedDrawHost* host) { gHost = host; }

bool BeginCachedDraw(PictKey key, const Zone& zone, int depth) {
  AbandonCachedDraw();  // a bracket a failure left open
  gBracket = Bracket{};
  oGr* port = gHost != nullptr ? gHost->layoutPort() : nullptr;
  if (!gCaching || port == nullptr) {
    gBracket.state = kBypassed;
    return true;
  }
  const Zone update = gHost->updateArea();
  Zone wanted = zone;
  const bool exposed = SectZone(zone, update, wanted);
  if (BitmapPort* image = GetCachedPict(key)) {
    Zone placed = image->bounds;
    OffsetZone(placed, zone.left, zone.top);
    // Image bounds are relative to the object: an image starting at 20 is placed at 320 for an
    // object at 300. One that misses part of the exposed area is not used, and the object is drawn
    // again.
    if (!exposed || (placed.left <= wanted.left && placed.top <= wanted.top && placed.right >= wanted.right &&
                     placed.bottom >= wanted.bottom)) {
      port->restorePix(placed.left, placed.top, *image);
      return false;
    }
  }
  Zone area = zone;
  if (!SectZone(zone, port->bounds, area)) {
    gBracket.state = kBypassed;
    return true;
  }
  BitmapPort* image = NewBitmapPort(area, ScreenTextScale(), depth);
  image->foreground = port->foreground;
  image->background = port->background;
  // Set before the host is redirected, so that AbandonCachedDraw can undo a failure in any later
  // step.
  gBracket = Bracket{kDrawing, key, image, port, zone, area, update};
  gHost->useLayoutPort(image);
  image->eraseZone(area);
  // The update area is widened to the whole image; otherwise parts not exposed now would stay
  // blank in the stored copy.
  gHost->setUpdateArea(area);
  return true;
}

int EndCachedDraw(int value) {
  if (gBracket.state != kDrawing) {
    gBracket = Bracket{};
    return value;
  }
  Bracket bracket = gBracket;
  // Closed first, so the AbandonCachedDraw in CachedDraw's destructor finds nothing to undo and
  // can't delete an image the cache now owns.
  gBracket = Bracket{};
  CachePict(bracket.key, bracket.image);
  bracket.previousPort->restorePix(bracket.area.left, bracket.area.top, *bracket.image);
  bracket.image->moveBounds(bracket.area.left - bracket.object.left, bracket.area.top - bracket.object.top);
  gHost->useLayoutPort(bracket.previousPort);
  gHost->setUpdateArea(bracket.savedUpdate);
  return value;
}

void AbandonCachedDraw() {
  if (gBracket.state != kDrawing) return;
  Bracket bracket = gBracket;
  gBracket = Bracket{};
  if (gHost != nullptr) {
    // The host gets its former port back before the image is deleted, so it is not left drawing
    // into a freed port.
    gHost->useLayoutPort(bracket.previousPort);
    gHost->setUpdateArea(bracket.savedUpdate);
  }
  delete bracket.image;
}

}  // namespace zv
