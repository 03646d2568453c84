// Fixture of the graph drawing tests: a notebook with the derivation layer started, graphs made
// in it as the graph command makes them, and their images rendered through an offscreen port;
// golden images compared with a tolerance for the odd pixel of antialiased text.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "graphs/graph_kinds.h"
#include "ports/bitmap_port.h"
#include "tests/derive/derive_test_support.h"

namespace zv::test {

class GraphTest : public DeriveTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The assumption y = ... selected and graphed by the command of the kind; the graph made.
  ObjHandle GraphOf(const char* equation, GraphKind kind = kKindCurve);
  // The assumptions first and second, selected together and graphed by the command of the kind
  // (a parametric curve of two equations); the graph made, after the second.
  ObjHandle GraphOfBoth(const char* first, const char* second, GraphKind kind);
  // The graph command of the kind on the selection, Graph Variables (asked for the kinds of two
  // independent or dependent variables) answered with OK: the rows as the selection proposes
  // them. The failure id.
  int RunGraphCommand(GraphKind kind);
  // The graph less its grid lines, on the ranges -3...3 of the default graph: its plots and axes
  // alone, for tests of their own pixels.
  void WithoutGridLines(ObjHandle graph);
  // Sets a range child of the graph (0 x, 1 y) to the linear text.
  void SetRange(ObjHandle graph, int axis, const char* text);
  // The graph rendered into a new port with its top-left at the origin; the failure id in
  // `failure`, the plot area drawn into in `plotArea`. The graph's coordinates stay current.
  std::unique_ptr<BitmapPort> Render(ObjHandle graph, int* failure = nullptr);
  static constexpr int kImageWidth = 520, kImageHeight = 260;
  Zone plotArea;

  // Ink within r pixels of the point (x, y) of the default graph (-3...3 on both axes) in an
  // image from Render.
  int InkNear(BitmapPort& image, double x, double y, int r = 2) const;
  // The colour of a failure message's frame and text.
  static constexpr uint32_t kFailureInk = 0xCF0020;

  // Pixels of an image: whether (x, y) is ink (not white), and the ink in a rectangle.
  static bool Ink(BitmapPort& image, int x, int y);
  static int InkIn(BitmapPort& image, int left, int top, int right, int bottom);
  static uint32_t Pixel(BitmapPort& image, int x, int y);
  static int CountColour(BitmapPort& image, uint32_t colour);
  // Calls f with the colour of every step-th pixel of every step-th row inside area.
  static void ForEachPixel(BitmapPort& image, const Zone& area, int step, const std::function<void(uint32_t)>& f);
  // Pixels that differ between two images from Render.
  static int DifferingPixels(BitmapPort& a, BitmapPort& b);
  // Ink of image a with no ink of image b within a pixel of it: where two pictures of the same
  // lines, sampled differently, part.
  static int InkAwayFrom(BitmapPort& a, BitmapPort& b);
  static void WritePng(BitmapPort& image, const std::string& path);
  // Compares the image with tests/fixtures/graphs/<name>.png (written instead when
  // ZV_UPDATE_GOLDEN is set): the share of pixels that differ must stay under `tolerance`.
  static void ExpectMatchesGolden(BitmapPort& image, const std::string& name,
                                  double tolerance = 0.01);
};

}  // namespace zv::test
