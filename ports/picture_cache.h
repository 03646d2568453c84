// The picture cache: for up to 128 objects, an offscreen image of what was last drawn for the
// object, so that redrawing an unchanged object copies pixels instead of drawing again. Images
// are kept relative to their object's top-left, so they stay valid when the object only moves.
//
// A key is the object's handle or any pointer value; keys are never dereferenced, so an object
// that is deleted must have its image dropped (UncachePict). One thread; one draw bracket at a
// time.
#pragma once

#include <cstdint>

#include "base/zone.h"
#include "core/objects.h"

namespace zv {

class BitmapPort;
class oGr;

constexpr int kPictCacheSize = 128;
// A lookup compares at most this many entries from the key's slot, a store chooses among five.
constexpr int kPictProbe = 6;
constexpr int kPictCandidates = 5;

using PictKey = uintptr_t;
inline PictKey KeyOf(ObjHandle object) { return object.value; }

// The home slot of a key.
constexpr int PictCacheHash(PictKey key) {
  const uint32_t p = static_cast<uint32_t>(key);
  const uint32_t a = p / 4 + (p >> 16);
  return static_cast<int>((a + (a >> 7)) & 0x7F);
}

struct PictCacheEntry {
  uint32_t stamp = 0;
  PictKey key = 0;  // 0: free
  BitmapPort* image = nullptr;
};

// The entry at an index (the table is made on first use), and the use counter.
const PictCacheEntry& PictCacheAt(int index);
uint32_t PictCacheCounter();

BitmapPort* GetCachedPict(PictKey key);
// The key's index, or -1. An empty image found is evicted (-1); a found one is stamped now.
int FindCachedPict(PictKey key);
// Stores the image (owned by the cache from now on) under the key.
void CachePict(PictKey key, BitmapPort* image);
// The entry a store of the key takes (its old image deleted); counts one use.
int PictCacheSlot(PictKey key);
// Removes the key's image from the cache and hands it to the caller; null when none.
BitmapPort* TakeCachedPict(PictKey key);
void UncachePict(PictKey key);
void EvictCachedPict(int index);
void EvictAllCachedPicts();
void FreePictCache();

// Printing switches the cache off; while off, every draw bracket draws directly (and a graph
// draws its body instead of copying its image).
void SetPictCaching(bool on);
bool PictCaching();

// The layout engine's side of the draw bracket: the port it draws into and the part of it being
// drawn. The view installs it.
class CachedDrawHost {
 public:
  virtual ~CachedDrawHost() = default;
  virtual oGr* layoutPort() = 0;
  virtual void useLayoutPort(oGr* port) = 0;
  virtual Zone updateArea() = 0;
  virtual void setUpdateArea(const Zone& area) = 0;
};
void InstallCachedDrawHost(CachedDrawHost* host);

// The draw bracket of an object at `zone` (layout-port coordinates): false when the cached image
// covered what is being drawn and was copied; true when the caller must draw (into a new image
// that EndCachedDraw stores and copies, or directly when the cache is bypassed).
bool BeginCachedDraw(PictKey key, const Zone& zone, int depth);
// Completes the bracket; returns value.
int EndCachedDraw(int value);
// Drops an open bracket that will not be completed (its drawing failed): the image is deleted
// and the layout port and update area are put back. Nothing without an open bracket.
void AbandonCachedDraw();

// A draw bracket that is abandoned unless ended (so a failure while drawing leaves nothing).
class CachedDraw {
 public:
  CachedDraw(PictKey key, const Zone& zone, int depth) : mustDraw_(BeginCachedDraw(key, zone, depth)) {}
  ~CachedDraw() { AbandonCachedDraw(); }
  CachedDraw(const CachedDraw&) = delete;
  CachedDraw& operator=(const CachedDraw&) = delete;
  bool mustDraw() const { return mustDraw_; }
  int end(int value) { return EndCachedDraw(value); }

 private:
  bool mustDraw_;
};

}  // namespace zv
