// The animation files (animated GIF, MNG, QuickTime movie) as other programs read them: the
// libraries that read each form give back every frame at its size, with its pixels and its time;
// a file that cannot be written leaves what was there and says why.
#include <QImage>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "base/file_errors.h"
#include "ports/pictures/gif_animation.h"
#include "ports/pictures/mng_animation.h"
#include "ports/pictures/movie_animation.h"
#include "tests/core/stream_fixtures.h"
#include "tests/ports/drawing_fixture.h"
#include "tests/support/animation_readers.h"

namespace zv::test {
namespace {

using Writer = void (*)(const std::string&, std::span<BitmapPort* const>, int);
using Reader = AnimationContents (*)(const std::string&);

struct AnimationForm {
  const char* name;
  Writer write;
  Reader read;
};
const AnimationForm kForms[] = {
    {"animation.gif", WriteAnimatedGif, ReadGifAnimation},
    {"animation.mng", WriteMngAnimation, ReadMngAnimation},
    {"animation.mov", WriteQuickTimeMovie, ReadQuickTimeMovie},
};

constexpr int kWidth = 41, kHeight = 23;  // odd sizes: rows padded in memory, not in the files

class AnimationFilesTest : public DrawingTest {
 protected:
  // Frame k: white, with a block of its own colour further right in each.
  void MakeFrames(int count) {
    for (int k = 0; k < count; ++k) {
      frames_.emplace_back(
          NewBitmapPort(Zone{0, 0, kWidth, kHeight, 0, 0}, ScreenTextScale(), kScreenDepth));
      BitmapPort& frame = *frames_.back();
      frame.paintZone(frame.bounds, kWhiteColour);
      const auto shade = static_cast<uint8_t>(40 * k);
      frame.paintZone(Zone{5 + 9 * k, 4, 14 + 9 * k, 19, 0, 0}, RGBColour{200, shade, 90, 255});
      pointers_.push_back(&frame);
    }
  }
  QImage Expected(int k) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        image.setPixel(x, y, 0xFF000000u | Pixel(*frames_[static_cast<size_t>(k)], x, y));
    return image;
  }

  ScratchFolder folder_;
  std::vector<std::unique_ptr<BitmapPort>> frames_;
  std::vector<BitmapPort*> pointers_;
};

// Three frames of a tenth of a second each (6 ticks): each reader sees three frames at the size,
// with exactly the pixels drawn (the colours are few, so even GIF keeps them) and the time.
TEST_F(AnimationFilesTest, EveryFormReadsBackFrameByFrame) {
  MakeFrames(3);
  for (const AnimationForm& form : kForms) {
    SCOPED_TRACE(form.name);
    const std::string path = folder_ / form.name;
    ASSERT_EQ(RunGuarded([&] { form.write(path, pointers_, 6); }), 0);
    const AnimationContents read = form.read(path);
    ASSERT_TRUE(read.read);
    EXPECT_EQ(read.width, kWidth);
    EXPECT_EQ(read.height, kHeight);
    EXPECT_EQ(read.frameCount, 3);
    EXPECT_EQ(read.frameMs, std::vector<int>(3, 100));
    EXPECT_NEAR(read.seconds, 0.3, 1e-9);
    ASSERT_EQ(read.frames.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(read.frames[static_cast<size_t>(k)], Expected(k)) << k;
  }
}

// The Animation Speed's slow and fast ends: two seconds a frame, and 30 frames a second (2 ticks,
// which GIF can only round to 3 hundredths). MNG and the movie keep the time exactly.
TEST_F(AnimationFilesTest, FrameTimesFollowTheSpeed) {
  MakeFrames(2);
  struct Case {
    int ticks;
    double gifSeconds, exactSeconds;
  };
  for (const Case& c : {Case{120, 4.0, 4.0}, Case{2, 0.06, 2.0 / 30}}) {
    for (const AnimationForm& form : kForms) {
      SCOPED_TRACE(std::string(form.name) + " " + std::to_string(c.ticks));
      const std::string path = folder_ / form.name;
      ASSERT_EQ(RunGuarded([&] { form.write(path, pointers_, c.ticks); }), 0);
      const bool gif = form.write == WriteAnimatedGif;
      EXPECT_NEAR(form.read(path).seconds, gif ? c.gifSeconds : c.exactSeconds, 1e-3);
    }
  }
}

// A disk that fills up half way, and a folder that is not there: the error names the file, the
// old file is as it was and no half file or temporary file is left.
TEST_F(AnimationFilesTest, AFailedWriteLeavesTheOldFile) {
  MakeFrames(3);
  for (const AnimationForm& form : kForms) {
    SCOPED_TRACE(form.name);
    const std::string path = folder_ / form.name;
    WriteWholeFile(path, "old");
    int id = 0;
    {
      FaultyFileSystem faulty;
      faulty.failWriteNumber = 1;
      id = RunGuarded([&] { form.write(path, pointers_, 6); });
    }
    EXPECT_TRUE(IsFileErrorId(id));
    EXPECT_EQ(FileErrorNumber(id), ENOSPC);
    EXPECT_EQ(ReadWholeFile(path), "old");
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{form.name});
    std::filesystem::remove(path);

    id = RunGuarded([&] { form.write(folder_ / "missing/animation", pointers_, 6); });
    EXPECT_EQ(FileErrorNumber(id), ENOENT);
    EXPECT_TRUE(folder_.Names().empty());
  }
}

}  // namespace
}  // namespace zv::test
