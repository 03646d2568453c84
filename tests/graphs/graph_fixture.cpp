/*
 * Builds graphs from equation text inside a test notebook, draws them into offscreen images and
 * measures the pixels. A test first makes a graph by running the graph command on selected
 * assumptions, may then change its ranges or strip its grid, and renders it. Rendering also
 * records the plot area, which turns graph coordinates into pixel positions, so ink near a graph
 * point can be asked for only after a render. The remaining helpers take images alone: they count
 * or compare colours, or check an image against a stored PNG.
 */
#include "tests/graphs/graph_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/declarations.h"
#include "core/graph_records.h"
#include "core/selection.h"
#include "derive/encode.h"
#include "exprtext/expr_text.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_creation.h"
#include "graphs/graph_drawing.h"
#include "graphs/graph_services.h"
#include "ports/display.h"
#include "ports/display_startup.h"
#include "ports/picture_cache.h"
#include "ports/pictures/png_pictures.h"
#include "tests/support/builtin_test_names.h"
#include "view/layout/layout_pass.h"

namespace zv::test {

void GraphTest::SetUp() {
  static bool displayReady = false;
  // The static flag outlives each fixture object, so the display colours are set up once per
  // process while the rest is repeated for each test.
  if (!displayReady) InitDisplayColors();
  displayReady = true;
  DeriveTest::SetUp();
  InstallGraphServices();
  // The functions the plotted equations call are the engine's built-ins, as a notebook has them.
  for (const NamedBuiltin& f : kElementaryFunctions) DeclareTestName(f.name, kKindFunction, f.id);
  DeclareTestName("floor", kKindFunction, kBuiltinFloor);
  DeclareTestName("FromPolar", kKindFunction, kBuiltinFromPolar);
  DeclareTestName("pi", kKindConstant, kBuiltinPi);
  for (const char* name : {"x", "y", "t", "u", "v", "w", "z"})
    NewDeclarationByName(name, kKindVariable, Root());
}

void GraphTest::TearDown() {
  // Cached pictures are dropped here so that none carries over into the next test; the services
  // and the base fixture then go in the reverse of their setup order.
  EvictAllCachedPicts();
  RemoveGraphServices();
  DeriveTest::TearDown();
}

ObjHandle GraphTest::GraphOf(const char* equation, GraphKind kind) {
  ObjHandle statement = Assume(equation);
  ReEncodeAll(Root());
  Select(statement);
  const int failure = RunGraphCommand(kind);
  EXPECT_EQ(failure, 0) << "the graph command " << kind << " failed";
  // The graph is looked for as the sibling right after the statement. EXPECT_EQ does not stop the
  // function, so a failed command still gets here, and a statement that is the last child yields
  // kNoObj.
  const int index = IndexInParent(statement) + 1;
  return index < ChildCount(Root()) ? ChildAt(Root(), index) : kNoObj;
}

ObjHandle GraphTest::GraphOfBoth(const char* first, const char* second, GraphKind kind) {
  ObjHandle statements[] = {Assume(first), Assume(second)};
  ReEncodeAll(Root());
  for (ObjHandle statement : statements) Select(statement);
  const int failure = RunGraphCommand(kind);
  EXPECT_EQ(failure, 0) << "the graph command " << kind << " failed";
  // The second statement is the one to count from, since the graph follows both.
  const int index = IndexInParent(statements[1]) + 1;
  return index < ChildCount(Root()) ? ChildAt(Root(), index) : kNoObj;
}

int GraphTest::RunGraphCommand(GraphKind kind) {
  host.AnswerNextGraphVariables([](GraphVariablesRequest&) { return true; });
  const int failure = RunGuarded([kind] { NewGraphCommand(kind); });
  // Clears the queued answer even when the command failed or never asked, so it cannot answer a
  // later command's request.
  host.ForgetGraphVariablesAnswers();
  return failure;
}

void GraphTest::WithoutGridLines(ObjHandle graph) {
  // Runs backwards because a deletion shifts the children after it, which have already been
  // visited.
  for (int i = ChildCount(graph) - 1; i >= FirstProp(graph); --i)
    if (TypeOf(ChildAt(graph, i)) == 'R') DeleteChildRange(graph, i, i + 1);
  SetRange(graph, 0, "-3:3");
  SetRange(graph, 1, "-3:3");
}

void GraphTest::SetRange(ObjHandle graph, int axis, const char* text) {
  // The axis is an offset from the first child: 0 replaces that child and 1 the next. The text
  // must be parsed, encoded and redrawn in this order for the graph to show the new range.
  SetChild(graph, FirstChildIndex(graph) + axis, Parse(text));
  ReEncodeAll(Root());
  RedrawGraph(graph, false);
}

std::unique_ptr<BitmapPort> GraphTest::Render(ObjHandle graph, int* failure) {
  const Zone area{0, 0, kImageWidth, kImageHeight, 0, 0};
  std::unique_ptr<BitmapPort> image(NewBitmapPort(area, ScreenTextScale(), kRgbDepth));
  LayoutPass pass(*image, &Doc().settings);
  image->eraseZone(area);
  const int code = DrawGraphImage(*image, graph, 0, 0);
  // The graph's coordinates stay set up as the image was drawn (a range that fails leaves them
  // as far as they got).
  RunGuarded([graph] { SetupGraphTransform(graph, 0, 0); });
  ClearAlertObj();
  // Must follow the transform setup above, since it reads the current coordinates that InkNear
  // later relies on.
  plotArea = CurrentGraphCoords().plotArea;
  if (failure != nullptr) *failure = code;
  return image;
}

namespace {

// The image's rows, read once per question (reading them converts the whole image).
struct Rows {
  explicit Rows(BitmapPort& image) { image.getRows(data, stride, true); }
  uint32_t at(int x, int y) const {
    // Pixels are four bytes wide with the first one skipped; bytes CF, 00, 20 after it give
    // 0xCF0020.
    const uint8_t* p = data + y * stride + x * 4;
    return (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
  }
  const uint8_t* data = nullptr;
  int stride = 0;
};

}  // namespace

int GraphTest::InkNear(BitmapPort& image, double x, double y, int r) const {
  // Maps -3...3 linearly onto the plot area: with left 40 and right 340, x = 0 gives 40 + 150 =
  // 190. The y axis is measured up from the bottom, because rows count downwards.
  const int px =
      plotArea.left + static_cast<int>(std::lround((x + 3) / 6 * (plotArea.right - plotArea.left)));
  const int py = plotArea.bottom -
                 static_cast<int>(std::lround((y + 3) / 6 * (plotArea.bottom - plotArea.top)));
  // The right and bottom bounds are exclusive, hence the + 1: r = 2 covers a square of 5 by 5
  // pixels.
  return InkIn(image, px - r, py - r, px + r + 1, py + r + 1);
}

uint32_t GraphTest::Pixel(BitmapPort& image, int x, int y) { return Rows(image).at(x, y); }

// Walks the fixed render size, so both images must be at least that large.
int GraphTest::DifferingPixels(BitmapPort& a, BitmapPort& b) {
  const Rows first(a), second(b);
  int differing = 0;
  for (int y = 0; y < kImageHeight; ++y)
    for (int x = 0; x < kImageWidth; ++x) differing += first.at(x, y) != second.at(x, y);
  return differing;
}

// Not symmetric: ink found only in b goes uncounted, so a full comparison needs a second call with
// the images swapped. Ink of a at (10, 10) is matched by ink of b at (11, 11), but not by ink at
// (12, 10).
int GraphTest::InkAwayFrom(BitmapPort& a, BitmapPort& b) {
  const Rows first(a), second(b);
  auto ink = [](const Rows& rows, int x, int y) { return rows.at(x, y) != 0xFFFFFF; };
  int away = 0;
  // The outermost pixels are left out so that the neighbour lookups stay inside the image.
  for (int y = 1; y + 1 < kImageHeight; ++y)
    for (int x = 1; x + 1 < kImageWidth; ++x) {
      if (!ink(first, x, y)) continue;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) near = ink(second, x + dx, y + dy);
      away += !near;
    }
  return away;
}

bool GraphTest::Ink(BitmapPort& image, int x, int y) { return Pixel(image, x, y) != 0xFFFFFF; }

int GraphTest::InkIn(BitmapPort& image, int left, int top, int right, int bottom) {
  const Rows rows(image);
  int count = 0;
  // Clamping lets callers pass rectangles that reach past the image; one wholly outside counts 0.
  for (int y = std::max(top, 0); y < std::min(bottom, image.height); ++y)
    for (int x = std::max(left, 0); x < std::min(right, image.width); ++x)
      count += rows.at(x, y) != 0xFFFFFF;
  return count;
}

// Matches exactly, so blended edge pixels of that colour are not counted.
int GraphTest::CountColour(BitmapPort& image, uint32_t colour) {
  const Rows rows(image);
  int count = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) count += rows.at(x, y) == colour;
  return count;
}

// The area is not clamped and must lie within the image, and step must be positive for the loops
// to end. Columns 0 to 10 with step 3 visit 0, 3, 6 and 9.
void GraphTest::ForEachPixel(BitmapPort& image, const Zone& area, int step, const std::function<void(uint32_t)>& f) {
  const Rows rows(image);
  for (int y = area.top; y < area.bottom; y += step)
    for (int x = area.left; x < area.right; x += step) f(rows.at(x, y));
}

void GraphTest::WritePng(BitmapPort& image, const std::string& path) {
  const uint8_t* rows = nullptr;
  int stride = 0;
  image.getRows(rows, stride, true);
  const std::vector<uint8_t> png = EncodePngRGB(rows, image.width, image.height, stride, "");
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

void GraphTest::ExpectMatchesGolden(BitmapPort& image, const std::string& name, double tolerance) {
  const std::string path = std::string(ZV_FIXTURES_DIR) + "/graphs/" + name + ".png";
  const uint8_t* rows = nullptr;
  int stride = 0;
  image.getRows(rows, stride, true);
  // Only the variable's presence counts, so even a value of 0 rewrites the image and skips the
  // comparison.
  if (std::getenv("ZV_UPDATE_GOLDEN") != nullptr) {
    WritePng(image, path);
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "no golden image " << path << " (run with ZV_UPDATE_GOLDEN=1 to write it)";
  const std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
  int width = 0, height = 0;
  ASSERT_TRUE(PngImageSize(png.data(), png.size(), width, height));
  // A size mismatch returns here, before the loops below index both buffers with the same offsets.
  ASSERT_EQ(width, image.width);
  ASSERT_EQ(height, image.height);
  // Uses the rendered image's stride, so one offset finds the same pixel in both.
  std::vector<uint8_t> golden(static_cast<size_t>(stride) * static_cast<size_t>(height));
  DecodePngRGB(golden.data(), width, height, stride, png.data(), png.size());
  int differing = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t* a = rows + y * stride + x * 4;
      const uint8_t* b = golden.data() + y * stride + x * 4;
      int d = 0;
      for (int c = 1; c < 4; ++c) d = std::max(d, std::abs(a[c] - b[c]));
      // The largest channel difference decides: 64 still passes, 65 counts as differing.
      differing += d > 64;
    }
  // At 520 by 260 pixels, a tolerance of 0.01 puts the limit at about 1352. The comparison is
  // strict, so a tolerance of 0 fails even for identical images.
  EXPECT_LT(differing, tolerance * width * height) << name << ": " << differing << " pixels differ";
}

}  // namespace zv::test
