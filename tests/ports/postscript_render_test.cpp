// The PostScript port draws the test sheet and the layout gallery as EPS; Ghostscript renders
// each file and the rendering must match the offscreen image of the same drawing, block by block,
// within what rasterising the same shapes and fonts differently leaves.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/notebook_settings.h"
#include "ports/bitmap_port.h"
#include "ports/display.h"
#include "ports/fonts.h"
#include "tests/ports/drawing_fixture.h"
#include "tools/eps_output.h"
#include "tools/gallery_drawing.h"
#include "tools/test_sheet_drawing.h"
#include "view/layout/layout_services.h"

namespace zv {
namespace {

// A grey image: 0 black to 255 white.
struct Grey {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

Grey FromPort(BitmapPort& port) {
  const uint8_t* rows = nullptr;
  int stride = 0;
  port.getRows(rows, stride, false);
  Grey grey{port.width, port.height, {}};
  for (int y = 0; y < port.height; ++y)
    for (int x = 0; x < port.width; ++x) {
      const uint8_t* p = rows + y * stride + 3 * x;
      grey.pixels.push_back(static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3));
    }
  return grey;
}

Grey ReadPng(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  Grey grey;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return grey;
  image.format = PNG_FORMAT_GRAY;
  grey.width = static_cast<int>(image.width);
  grey.height = static_cast<int>(image.height);
  grey.pixels.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, grey.pixels.data(), 0, nullptr) == 0) grey = Grey{};
  return grey;
}

// The share of 8 x 8 blocks whose mean grey differs by more than a quarter of the range.
double DifferentBlocks(const Grey& a, const Grey& b) {
  constexpr int kBlock = 8;
  int blocks = 0, different = 0;
  for (int by = 0; by + kBlock <= a.height; by += kBlock)
    for (int bx = 0; bx + kBlock <= a.width; bx += kBlock) {
      int sumA = 0, sumB = 0;
      for (int y = by; y < by + kBlock; ++y)
        for (int x = bx; x < bx + kBlock; ++x) {
          sumA += a.pixels[static_cast<size_t>(y * a.width + x)];
          sumB += b.pixels[static_cast<size_t>(y * b.width + x)];
        }
      ++blocks;
      if (std::abs(sumA - sumB) > 64 * kBlock * kBlock) ++different;
    }
  return blocks == 0 ? 1.0 : static_cast<double>(different) / blocks;
}

class PostScriptRenderTest : public test::DrawingTest {
 protected:

  void SetUp() override {
    if (std::system("command -v gs >/dev/null 2>&1") != 0) {
      if (std::getenv("ZV_REQUIRE_GHOSTSCRIPT") != nullptr) FAIL() << "Ghostscript (gs) is required here";
      GTEST_SKIP() << "Ghostscript (gs) is not installed: the EPS renderings are not checked";
    }
    folder_ = std::filesystem::temp_directory_path() /
              ("zv_ps_render_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }

  // Writes the drawing as EPS at the screen's text scale and renders it with Ghostscript at the
  // resolution that makes one port unit one pixel, with the fonts the setup installs.
  Grey Render(const Zone& zone, const std::function<void(oGr&)>& draw) {
    const std::string png = (folder_ / "drawing.png").string();
    char resolution[32];
    std::snprintf(resolution, sizeof resolution, "%.4f", 72.0 * ScreenTextScale() / 16.0);
    RunGhostscript(zone, draw,
                   std::string("-dTextAlphaBits=1 -dGraphicsAlphaBits=1 -sDEVICE=pnggray -r") +
                       resolution + " -sOutputFile=" + png);
    return ReadPng(png);
  }

  // The text Ghostscript reads out of the drawing's EPS (UTF-8).
  std::string ExtractText(const Zone& zone, const std::function<void(oGr&)>& draw) {
    const std::string text = (folder_ / "drawing.txt").string();
    RunGhostscript(zone, draw, "-sDEVICE=txtwrite -sOutputFile=" + text);
    std::ifstream in(text, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  void RunGhostscript(const Zone& zone, const std::function<void(oGr&)>& draw,
                      const std::string& device) {
    const std::string eps = (folder_ / "drawing.eps").string();
    EXPECT_TRUE(WriteEpsFile(eps.c_str(), zone, ScreenTextScale(), draw));
    const std::string command =
        "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop "
        "-sFONTPATH=/usr/share/fonts/truetype/liberation2:/usr/share/fonts/opentype/urw-base35 " +
        device + " " + eps + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }

  static Grey Offscreen(const Zone& zone, const std::function<void(oGr&)>& draw) {
    std::unique_ptr<BitmapPort> port(NewBitmapPort(zone, ScreenTextScale(), kRgbDepth));
    draw(*port);
    return FromPort(*port);
  }

  static void ExpectAlike(const Grey& rendered, const Grey& offscreen) {
    ASSERT_EQ(rendered.width, offscreen.width);
    ASSERT_EQ(rendered.height, offscreen.height);
    Grey blank = offscreen;
    std::fill(blank.pixels.begin(), blank.pixels.end(), uint8_t{255});
    // Measured against how far an empty page is from the drawing, so that sparse drawings count
    // as much as dense ones. The sheet differs where PostScript has no exclusive-or drawing and no
    // region erasing, and in the dot spacing of its line patterns.
    const double empty = DifferentBlocks(blank, offscreen);
    EXPECT_GT(empty, 0.005);
    EXPECT_LT(DifferentBlocks(rendered, offscreen), 0.2 * empty);
  }

  std::filesystem::path folder_;
};

TEST_F(PostScriptRenderTest, TestSheetMatchesTheOffscreenImage) {
  const Zone sheet{0, 0, kTestSheetWidth, kTestSheetHeight, 0, 0};
  auto draw = [](oGr& port) { DrawTestSheet(port); };
  ExpectAlike(Render(sheet, draw), Offscreen(sheet, draw));
}

TEST_F(PostScriptRenderTest, LayoutGalleryMatchesTheOffscreenImage) {
  InstallLayoutServices();
  static NotebookSettings settings;
  DefaultNotebookSettings(settings);
  settings.autoCollapse = 0;
  std::unique_ptr<BitmapPort> measure(NewBitmapPort(Zone{0, 0, 8, 8, 0, 0}, ScreenTextScale(), kRgbDepth));
  GalleryPicture gallery(DefaultGalleryEntries(), settings, *measure);
  const Zone zone{0, 0, kGalleryWidth, gallery.height(), 0, 0};
  auto draw = [&](oGr& port) { gallery.draw(port); };
  ExpectAlike(Render(zone, draw), Offscreen(zone, draw));
  InstallViewServices(nullptr);
}

// Texts are written in the notebook's character set and must come out of a PostScript reader as
// the same characters: delimiters escaped, accented letters, dashes, quotes and the euro encoded.
TEST_F(PostScriptRenderTest, GhostscriptReadsBackTheTexts) {
  const int text = FontNumberForLetter('t');
  const int variable = FontNumberForLetter('v');
  auto draw = [&](oGr& port) {
    port.drawString(
        "caf\xE9 \x96 \x80"
        "10 \x93x\x94",
        text, 10, 30);
    port.drawString("(a\\b) \xFC\xDF f(x)=1", variable, 10, 70);
  };
  const std::string read = ExtractText(Zone{0, 0, 400, 100, 0, 0}, draw);
  EXPECT_NE(read.find("caf\u00E9 \u2013 \u20AC10 \u201Cx\u201D"), std::string::npos) << read;
  EXPECT_NE(read.find("(a\\b) \u00FC\u00DF f(x)=1"), std::string::npos) << read;
}

}  // namespace
}  // namespace zv
