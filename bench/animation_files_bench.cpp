// Save Animation's writers: ten 400 x 300 frames of a graph-like drawing (white, a black frame
// and a curve that moves from frame to frame) written as an animated GIF, an MNG and a QuickTime
// movie, the file put in place as the program does (temporary file, then rename).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ports/bitmap_port.h"
#include "ports/colours.h"
#include "ports/display.h"
#include "ports/display_startup.h"
#include "ports/pictures/gif_animation.h"
#include "ports/pictures/mng_animation.h"
#include "ports/pictures/movie_animation.h"

namespace zv {
namespace {

constexpr int kFrames = 10, kWidth = 400, kHeight = 300, kTicks = 10;

using Writer = void (*)(const std::string&, std::span<BitmapPort* const>, int);
struct Form {
  const char* name;
  Writer write;
};
constexpr Form kForms[] = {{"animation.gif", WriteAnimatedGif},
                           {"animation.mng", WriteMngAnimation},
                           {"animation.mov", WriteQuickTimeMovie}};

std::vector<std::unique_ptr<BitmapPort>> GraphLikeFrames() {
  std::vector<std::unique_ptr<BitmapPort>> frames;
  for (int k = 0; k < kFrames; ++k) {
    frames.emplace_back(
        NewBitmapPort(Zone{0, 0, kWidth, kHeight, 0, 0}, ScreenTextScale(), kScreenDepth));
    BitmapPort& frame = *frames.back();
    frame.paintZone(frame.bounds, kWhiteColour);
    frame.paintZone(Zone{0, 0, kWidth, 2, 0, 0}, kBlackColour);
    frame.paintZone(Zone{0, kHeight - 2, kWidth, kHeight, 0, 0}, kBlackColour);
    for (int x = 0; x < kWidth; x += 2) {
      const int y = kHeight / 2 + static_cast<int>(100 * std::sin(x / 40.0 + k * 0.6));
      frame.paintZone(Zone{x, y, x + 2, y + 2, 0, 0}, RGBColour{0, 0, 200, 255});
    }
  }
  return frames;
}

void BM_SaveAnimation(benchmark::State& state) {
  InitDisplayColors();
  const Form& form = kForms[state.range(0)];
  std::vector<std::unique_ptr<BitmapPort>> frames = GraphLikeFrames();
  std::vector<BitmapPort*> pointers;
  for (auto& frame : frames) pointers.push_back(frame.get());
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("zv_bench_" + std::to_string(::getpid()) + form.name);
  for (auto _ : state) form.write(path.string(), pointers, kTicks);
  state.SetLabel(form.name);
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_SaveAnimation)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
