// The pixels of the big operators (integral, sum, limit, evaluation bar) drawn with the pinned
// fonts, against a golden 1-bit image (tests/fixtures/big_operators.pbm, a binary PBM any image
// viewer opens; ZV_UPDATE_GOLDEN=1 rewrites it). The layout tests check boxes and what is asked
// of the port; this checks what lands on the pixels, with a tolerance for a font rasteriser
// that moves a glyph's edge by a pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/dup_dispose.h"
#include "core/notebook_settings.h"
#include "core/view_services.h"
#include "exprtext/expr_text.h"
#include "ports/bitmap_port.h"
#include "ports/display.h"
#include "tests/support/scripted_host.h"
#include "tests/view/layout_fixture.h"
#include "view/layout/layout.h"
#include "view/layout/layout_pass.h"
#include "view/layout/layout_services.h"

namespace zv::test {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 90;
constexpr const char* kGolden = "big_operators.pbm";
// At most this share of the ink pixels (golden or drawn) may differ.
constexpr double kTolerance = 0.03;

constexpr const char* kOperators[] = {"integral(x^2,0,1)", "sum(k,1,n)*k^2", "lim(x,0,sin(x)/x)",
                                      "at(x^2,x=0,x=1)"};

// A 1-bit image, one byte a pixel (1 = ink).
struct Ink {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  int count() const {
    int n = 0;
    for (uint8_t p : pixels) n += p;
    return n;
  }
};

Ink DrawOperators() {
  EnsureDisplay();
  InstallLayoutServices();
  NotebookSettings settings{};
  DefaultNotebookSettings(settings);
  std::unique_ptr<BitmapPort> port(NewBitmapPort(Zone{0, 0, kWidth, kHeight, 0, 0}, 16, kRgbDepth));
  port->eraseZone(port->bounds);
  int x = 4;
  for (const char* text : kOperators) {
    ObjHandle expr = Parse(text);
    {
      LayoutPass pass(*port, &settings);
      SizeDrawAt(expr, ZonePoint{x, 8});
      x = Hdr(expr).box.right + 16;
    }
    DisposeObj(expr);
  }
  InstallViewServices(nullptr);
  const uint8_t* rows = nullptr;
  int stride = 0;
  port->getRows(rows, stride, true);
  Ink ink{kWidth, kHeight, std::vector<uint8_t>(static_cast<size_t>(kWidth * kHeight))};
  if (rows == nullptr) return ink;
  for (int y = 0; y < kHeight; ++y)
    for (int i = 0; i < kWidth; ++i) {
      const uint8_t* p = rows + y * stride + 4 * i;  // 0, red, green, blue
      const int light = p[1] + p[2] + p[3];
      ink.pixels[static_cast<size_t>(y * kWidth + i)] = light < 3 * 128 ? 1 : 0;
    }
  return ink;
}

std::string FixturePath() { return std::string(ZV_FIXTURES_DIR) + "/" + kGolden; }

void WritePbm(const Ink& ink, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "P4\n" << ink.width << ' ' << ink.height << '\n';
  const int rowBytes = (ink.width + 7) / 8;
  for (int y = 0; y < ink.height; ++y) {
    std::vector<char> row(static_cast<size_t>(rowBytes), 0);
    for (int x = 0; x < ink.width; ++x)
      if (ink.pixels[static_cast<size_t>(y * ink.width + x)])
        row[static_cast<size_t>(x / 8)] =
            static_cast<char>(row[static_cast<size_t>(x / 8)] | (0x80 >> (x % 8)));
    out.write(row.data(), rowBytes);
  }
}

// False when the file is missing or no binary PBM.
bool ReadPbm(const std::string& path, Ink& ink) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  if (!(in >> magic >> ink.width >> ink.height) || magic != "P4") return false;
  if (ink.width <= 0 || ink.height <= 0 || ink.width > 4096 || ink.height > 4096) return false;
  in.get();
  const int rowBytes = (ink.width + 7) / 8;
  ink.pixels.assign(static_cast<size_t>(ink.width * ink.height), 0);
  std::vector<char> row(static_cast<size_t>(rowBytes));
  for (int y = 0; y < ink.height; ++y) {
    if (!in.read(row.data(), rowBytes)) return false;
    for (int x = 0; x < ink.width; ++x)
      ink.pixels[static_cast<size_t>(y * ink.width + x)] =
          (static_cast<uint8_t>(row[static_cast<size_t>(x / 8)]) >> (7 - x % 8)) & 1;
  }
  return true;
}

TEST(BigOperatorPixelsTest, TheBigOperatorsDrawAsTheGoldenImageWithinATolerance) {
  ScriptedHost host;
  const Ink drawn = DrawOperators();
  const char* update = std::getenv("ZV_UPDATE_GOLDEN");
  if (update != nullptr && update[0] == '1') {
    WritePbm(drawn, FixturePath());
    GTEST_SKIP() << "rewrote " << FixturePath();
  }
  Ink golden;
  ASSERT_TRUE(ReadPbm(FixturePath(), golden)) << "missing or damaged " << FixturePath();
  ASSERT_EQ(golden.width, drawn.width);
  ASSERT_EQ(golden.height, drawn.height);
  // Each operator leaves a good deal of ink: a sign that is not drawn at all cannot hide in the
  // tolerance.
  ASSERT_GT(golden.count(), 400);
  int differing = 0;
  for (size_t i = 0; i < drawn.pixels.size(); ++i) differing += drawn.pixels[i] != golden.pixels[i];
  const int ink = std::max(golden.count(), drawn.count());
  EXPECT_LE(differing, static_cast<int>(kTolerance * ink))
      << differing << " of " << ink << " ink pixels differ from " << FixturePath();
}

}  // namespace
}  // namespace zv::test
