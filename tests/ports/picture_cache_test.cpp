// The picture cache: hashing, probing, least-recently-stamped eviction, and the draw bracket
// copying a cached image instead of drawing.
#include "ports/picture_cache.h"

#include <vector>

#include "base/errors.h"
#include "base/ptr_list.h"
#include "tests/ports/drawing_fixture.h"

namespace zv::test {
namespace {

constexpr RGBColour kRed{255, 0, 0, 255};
constexpr RGBColour kBlue{0, 0, 255, 255};

class TestDrawHost : public CachedDrawHost {
 public:
  oGr* layoutPort() override { return port; }
  void useLayoutPort(oGr* newPort) override { port = newPort; }
  Zone updateArea() override { return update; }
  void setUpdateArea(const Zone& area) override { update = area; }
  oGr* port = nullptr;
  Zone update;
};

// Keys that all hash to one slot.
std::vector<PictKey> KeysAtSlot(int slot, int count) {
  std::vector<PictKey> keys;
  for (PictKey key = 4; static_cast<int>(keys.size()) < count; key += 4)
    if (PictCacheHash(key) == slot) keys.push_back(key);
  return keys;
}

class PictureCacheTest : public DrawingTest {
 protected:
  void SetUp() override {
    screen_ = &Port(Zone{0, 0, 100, 100, 0, 0});
    host_.port = screen_;
    host_.update = screen_->bounds;
    InstallCachedDrawHost(&host_);
  }
  void TearDown() override {
    FreePictCache();
    SetPictCaching(true);
    InstallCachedDrawHost(nullptr);
    DrawingTest::TearDown();
  }

  BitmapPort* Image() { return NewBitmapPort(Zone{0, 0, 4, 4, 0, 0}, ScreenTextScale(), kScreenDepth); }

  // Draws the object at zone in colour through the bracket; true when it really drew.
  bool DrawObject(PictKey key, const Zone& zone, const RGBColour& colour) {
    if (!BeginCachedDraw(key, zone, kScreenDepth)) return false;
    host_.port->paintZone(zone, colour);
    EndCachedDraw(0);
    return true;
  }

  BitmapPort* screen_ = nullptr;
  TestDrawHost host_;
};

TEST_F(PictureCacheTest, KeysHashToTheirSlots) {
  EXPECT_EQ(PictCacheHash(0x1000), 8);
  EXPECT_EQ(PictCacheHash(0x1004), 9);
  EXPECT_EQ(PictCacheHash(0), 0);
  EXPECT_EQ(PictCacheHash(0x10000), (16384 + 1 + ((16384 + 1) >> 7)) & 0x7F);
}

TEST_F(PictureCacheTest, ASixthKeyOfOneSlotEvictsTheLeastRecentlyStamped) {
  const auto keys = KeysAtSlot(120, 6);  // the neighbourhood wraps past the end of the table
  for (int i = 0; i < 5; ++i) CachePict(keys[i], Image());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(PictCacheAt(120 + i).key, keys[i]);
  EXPECT_EQ(PictCacheAt(124).stamp, PictCacheCounter());
  // A lookup stamps keys[0] with the counter of the last store, so keys[1] is now the oldest.
  ASSERT_EQ(FindCachedPict(keys[0]), 120);
  CachePict(keys[5], Image());
  EXPECT_EQ(PictCacheAt(121).key, keys[5]);
  EXPECT_EQ(FindCachedPict(keys[1]), -1);
  int held = 0;
  for (PictKey key : keys) held += FindCachedPict(key) >= 0;
  EXPECT_EQ(held, 5);
  // Storing a key again replaces its image in place.
  CachePict(keys[5], Image());
  EXPECT_EQ(FindCachedPict(keys[5]), 121);
}

TEST_F(PictureCacheTest, AnEmptyImageIsEvictedOnLookupAndTakenImagesLeaveTheCache) {
  CachePict(0x1000, new BitmapPort(nullptr, nullptr, kScreenDepth));
  EXPECT_EQ(FindCachedPict(0x1000), -1);
  EXPECT_EQ(PictCacheAt(8).key, 0u);
  BitmapPort* image = Image();
  CachePict(0x1004, image);
  EXPECT_EQ(TakeCachedPict(0x1004), image);
  EXPECT_EQ(GetCachedPict(0x1004), nullptr);
  delete image;
  const int before = BitmapPortList().count();
  CachePict(0x2000, Image());
  UncachePict(0x2000);
  EXPECT_EQ(BitmapPortList().count(), before);
}

TEST_F(PictureCacheTest, ARedrawInsideTheImageCopiesItAndAnExposedOneDrawsAgain) {
  const Zone object{10, 10, 40, 30, 0, 0};
  EXPECT_TRUE(DrawObject(0x3000, object, kRed));
  EXPECT_EQ(Pixel(*screen_, 20, 20), 0xFF0000u);
  ASSERT_NE(GetCachedPict(0x3000), nullptr);
  EXPECT_EQ(GetCachedPict(0x3000)->bounds, (Zone{0, 0, 30, 20, 0, 0}));  // relative to the object
  EXPECT_EQ(host_.port, screen_);
  EXPECT_EQ(host_.update, screen_->bounds);

  // The object moved by (20, 50) and only part of it is redrawn: the image is copied there.
  screen_->eraseZone(screen_->bounds);
  const Zone moved{30, 60, 60, 80, 0, 0};
  host_.update = Zone{35, 65, 50, 75, 0, 0};
  EXPECT_FALSE(DrawObject(0x3000, moved, kBlue));
  EXPECT_EQ(Pixel(*screen_, 40, 70), 0xFF0000u);

  // An update reaching past the image's area (it was cut to the port) draws and stores again.
  const Zone wide{80, 10, 130, 20, 0, 0};
  host_.update = screen_->bounds;
  EXPECT_TRUE(DrawObject(0x4000, wide, kBlue));
  EXPECT_EQ(GetCachedPict(0x4000)->bounds, (Zone{0, 0, 20, 10, 0, 0}));
  screen_->clipToZone(nullptr);
  EXPECT_TRUE(DrawObject(0x4000, Zone{70, 10, 120, 20, 0, 0}, kRed));
  EXPECT_EQ(GetCachedPict(0x4000)->bounds, (Zone{0, 0, 30, 10, 0, 0}));
  EXPECT_EQ(Pixel(*screen_, 75, 15), 0xFF0000u);
}

TEST_F(PictureCacheTest, WhileCachingIsOffEveryBracketDrawsAndNothingIsStored) {
  SetPictCaching(false);
  const Zone object{10, 10, 40, 30, 0, 0};
  EXPECT_TRUE(DrawObject(0x5000, object, kRed));
  EXPECT_TRUE(DrawObject(0x5000, object, kRed));
  EXPECT_EQ(GetCachedPict(0x5000), nullptr);
  EXPECT_EQ(Pixel(*screen_, 20, 20), 0xFF0000u);
}

TEST_F(PictureCacheTest, AFailureInsideABracketPutsThePortBackAndKeepsNothing) {
  const int before = BitmapPortList().count();
  int failed = 0;
  {
    ErrorFrame frame;
    try {
      CachedDraw draw(0x6000, Zone{10, 10, 40, 30, 0, 0}, kScreenDepth);
      ASSERT_TRUE(draw.mustDraw());
      EXPECT_NE(host_.port, screen_);  // drawing goes into the new image
      Fail(kErrUserInterrupt);
    } catch (const Failure& failure) {
      failed = failure.id;
    }
  }
  EXPECT_EQ(failed, kErrUserInterrupt);
  EXPECT_EQ(host_.port, screen_);
  EXPECT_EQ(host_.update, screen_->bounds);
  EXPECT_EQ(GetCachedPict(0x6000), nullptr);
  EXPECT_EQ(BitmapPortList().count(), before);
}

}  // namespace
}  // namespace zv::test
