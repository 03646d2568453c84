// Pictures leaving the program: a notebook of 100 typeset rows written as Encapsulated PostScript
// (into a stream that only counts, so the disk does not enter the time), and a 1000 x 1000 image
// encoded as PNG.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/notebook_settings.h"
#include "core/streams.h"
#include "exprtext/expr_text.h"
#include "ports/bitmap_port.h"
#include "ports/display.h"
#include "ports/display_startup.h"
#include "ports/pictures/png_pictures.h"
#include "ports/postscript/ps_port.h"
#include "tools/gallery_drawing.h"
#include "view/layout/layout_services.h"

namespace zv {
namespace {

// Times two kinds of output, with the input prepared once before each loop so that only the output
// work repeats. The notebook picture is built with a small bitmap port, then drawn into a fresh
// PostScript port in each iteration, while the PNG run encodes one unchanging pixel buffer. Both
// keep the size of their last output as a counter, to be read beside the time.
constexpr int kRows = 100;
constexpr int kSide = 1000;

void BM_EpsOfHundredRowNotebook(benchmark::State& state) {
  InitDisplayColors();
  InstallLayoutServices();
  static NotebookSettings settings;
  DefaultNotebookSettings(settings);
  settings.autoCollapse = 0;
  const char* rows[] = {"x^2+2*x+1=y", "sqrt(b^2-4a*c)", "integral(x^2,0,1)", "(x+1)/(x-1)", "[a,b;c,d]"};
  std::vector<GalleryEntry> entries;
  for (int i = 0; i < kRows; ++i) entries.push_back({"row " + std::to_string(i + 1), test::Parse(rows[i % 5])});
  std::unique_ptr<BitmapPort> measure(NewBitmapPort(Zone{0, 0, 8, 8, 0, 0}, 16, kRgbDepth));
  GalleryPicture notebook(std::move(entries), settings, *measure);
  const Zone zone{0, 0, kGalleryWidth, notebook.height(), 0, 0};
  int64_t bytes = 0;
  for (auto _ : state) {
    stream out;
    std::unique_ptr<oPostScriptPort> port(NewPostScriptPort(out, zone, nullptr, nullptr, 16, 0, true, true));
    notebook.draw(*port);
    // Destroying the port before reading the total counts whatever it still writes while closing;
    // the stream, declared first, outlives it.
    port.reset();
    bytes = out.total();
  }
  state.counters["eps_bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_EpsOfHundredRowNotebook)->Unit(benchmark::kMillisecond);

void BM_PngEncodeThousandSquare(benchmark::State& state) {
  // A drawing-like image: flat areas with edges, not noise.
  std::vector<uint8_t> rows(size_t{kSide} * kSide * 4);
  std::mt19937 random(1);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      uint8_t* p = &rows[(size_t(y) * kSide + size_t(x)) * 4];
      // Tiles of 40 x 25 pixels, one in three inked, crossed by diagonal lines. On row 0, x=0 is
      // ink (tile sum 0), x=40 is blank (tile sum 1, 40 % 97 = 40), and x=97 is ink through its
      // diagonal (97 % 97 = 0).
      const bool ink = ((x / 40) + (y / 25)) % 3 == 0 || (x + y) % 97 < 2;
      p[0] = 0;
      p[1] = ink ? 20 : 255;
      p[2] = ink ? 40 : 255;
      p[3] = ink ? static_cast<uint8_t>(120 + random() % 8) : 255;
    }
  size_t size = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> png = EncodePngRGB(rows.data(), kSide, kSide, 4 * kSide, "");
    size = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["png_bytes"] = static_cast<double>(size);
  // Counts three bytes a pixel, 3,000,000 an image, though the buffer holds four: the first is 0
  // throughout.
  state.SetBytesProcessed(state.iterations() * int64_t{kSide} * kSide * 3);
}
BENCHMARK(BM_PngEncodeThousandSquare)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
