// Scatter plots and fitting a graph's ranges to its data: the markers' shapes, the points of a
// table plotted by the Scatter command (golden image "scatter"), the ranges' counts, and the
// ranges chosen from sampled values.
#include "graphs/scatter_plots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <tuple>
#include <vector>

#include "base/errors.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/declarations.h"
#include "core/dup_dispose.h"
#include "core/graph_records.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/table_record.h"
#include "derive/encode.h"
#include "graphs/auto_range.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_creation.h"
#include "graphs/graph_metrics.h"
#include "graphs/point_evaluator.h"
#include "graphs/scatter_creation.h"
#include "graphs/scatter_ranges.h"
#include "graphs/theory_scope.h"
#include "numeric/calc.h"
#include "numeric/name_bindings.h"
#include "ports/display.h"
#include "tests/graphs/graph_fixture.h"
#include "view/layout/layout_pass.h"

namespace zv::test {
namespace {

class ScatterTest : public GraphTest {
 protected:
  static int CountColourIn(BitmapPort& image, uint32_t colour, int left, int top, int right,
                           int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += Pixel(image, x, y) == colour;
    return n;
  }
  // Blue (a marker's colour) within 4 pixels of the point (x, y) of the graph over its ranges,
  // in an image from Render.
  int BlueNear(BitmapPort& image, ObjHandle graph, double x, double y) const {
    double low[2], high[2];
    for (int axis = 0; axis < 2; ++axis)
      EvalRangeBounds(ChildAt(graph, FirstChildIndex(graph) + axis), low[axis], high[axis]);
    const Zone& a = plotArea;
    const int px = a.left + static_cast<int>(std::lround((x - low[0]) / (high[0] - low[0]) *
                                                          (a.right - a.left)));
    const int py = a.bottom - static_cast<int>(std::lround((y - low[1]) / (high[1] - low[1]) *
                                                            (a.bottom - a.top)));
    return CountColourIn(image, 0x0000FF, px - 4, py - 4, px + 5, py + 5);
  }
};

// Each marker 16 pixels wide at (40, 40): where it inks and where it leaves white.
TEST_F(ScatterTest, EachMarkerHasItsShape) {
  const struct {
    int marker;
    std::vector<std::pair<int, int>> ink, blank;  // offsets from the centre
  } cases[] = {
      {kMarkerOctagons, {{0, -8}, {-8, 0}, {8, 0}, {0, 8}}, {{0, 0}, {-8, -8}, {8, 8}}},
      {kMarkerCrosses, {{8, 0}, {-8, 0}, {0, -8}, {0, 8}, {0, 0}}, {{5, 5}, {-5, -5}}},
      {kMarkerXs, {{5, 5}, {-5, -5}, {5, -5}, {0, 0}}, {{8, 0}, {0, -8}}},
      // Triangles, squares and diamonds: a stroke from the centre up to the top point.
      {kMarkerTriangles, {{0, 0}, {0, -4}, {0, -8}, {-8, 8}, {8, 8}}, {{-8, -8}, {8, -8}}},
      {kMarkerSquares, {{0, 0}, {0, -4}, {-8, -8}, {8, 8}, {-8, 8}}, {{-4, 4}, {4, 4}}},
      {kMarkerDiamonds,
       {{0, 0}, {0, -6}, {0, -12}, {-12, 0}, {12, 0}, {0, 12}},
       {{-8, -8}, {8, 8}, {0, 6}}},
      {kMarkerSpots, {{0, 0}, {-6, 0}, {0, 6}}, {{-8, -8}, {8, 8}}},
      {kMarkerSolidSquares, {{0, 0}, {-7, -7}, {7, 7}}, {{-10, 0}, {0, 10}}},
  };
  const Zone area{0, 0, 80, 80, 0, 0};
  for (const auto& c : cases) {
    std::unique_ptr<BitmapPort> image(NewBitmapPort(area, ScreenTextScale(), kRgbDepth));
    LayoutPass pass(*image, &Doc().settings);
    image->eraseZone(area);
    DrawScatterMarker(*image, c.marker, RGBColour{0, 0, 255, 255}, 40, 40, 16);
    for (auto [dx, dy] : c.ink)
      EXPECT_GT(InkIn(*image, 40 + dx - 1, 40 + dy - 1, 40 + dx + 2, 40 + dy + 2), 0)
          << c.marker << " at " << dx << "," << dy;
    for (auto [dx, dy] : c.blank)
      EXPECT_FALSE(Ink(*image, 40 + dx, 40 + dy)) << c.marker << " at " << dx << "," << dy;
  }
  std::unique_ptr<BitmapPort> empty(NewBitmapPort(area, ScreenTextScale(), kRgbDepth));
  LayoutPass pass(*empty, &Doc().settings);
  empty->eraseZone(area);
  DrawScatterMarker(*empty, kMarkerSolidSquares, RGBColour{0, 0, 255, 255}, 40, 40, 0);
  EXPECT_EQ(InkIn(*empty, 0, 0, 80, 80), 0);
}

TEST(ScatterMarkerTest, SizesAreSixteenthsOfTheLayoutUnit) {
  const struct {
    double size;
    int32_t unit, pixels;
  } cases[] = {{16, 12, 12},
               {-16, 12, 12},
               {3.5, 16, 3},
               {0, 16, 0},
               {std::nan(""), 16, 0},
               {1e12, 16, kMaxMarkerPixels},
               {std::numeric_limits<double>::infinity(), 16, kMaxMarkerPixels}};
  for (const auto& c : cases) EXPECT_EQ(MarkerPixels(c.size, c.unit), c.pixels) << c.size;
}

// Ranges run over the whole numbers inside their bounds; an inner range that depends on the outer
// variable changes its count from row to row, which the iteration refuses.
TEST_F(ScatterTest, RangesIterateOverTheWholeNumbersInside) {
  ReEncodeAll(Root());
  CurrentTheoryScope theory(Root());
  OwnedObj single(Parse("'x=0.5:3.7"));
  ScatterRanges one(single.get());
  EXPECT_EQ(one.CountScatterPoints(1), 3);
  std::vector<double> xs;
  one.IterateScatterPoints(
      [&](const ScatterRow& row) { xs.assign(row.values.begin(), row.values.end()); });
  EXPECT_EQ(xs, (std::vector<double>{1, 2, 3}));
  const struct {
    const char* ranges;
    int count;
  } counts[] = {{"?", 1}, {"('x=1:2)*('t=0:1)", 4}, {"'x=2:1", 0}, {"'x=-0.5:0.5", 1}};
  for (const auto& c : counts) {
    OwnedObj spec(Parse(c.ranges));
    ScatterRanges r(spec.get());
    int visited = 0;
    EXPECT_EQ(RunGuarded([&] {
                EXPECT_EQ(r.CountScatterPoints(1), c.count) << c.ranges;
                r.IterateScatterPoints([&](const ScatterRow& row) {
                  EXPECT_EQ(row.first, visited);
                  visited += static_cast<int>(row.values.size());
                });
              }),
              0)
        << c.ranges;
    EXPECT_EQ(visited, c.count) << c.ranges;
  }
  // Counted while x is 3, the inner range has 3 values; in the first row (x = 1) it has 1.
  OwnedObj triangle(Parse("('x=1:3)*('t=1:'x)"));
  OwnedObj x(Parse("'x"));
  ScatterRanges rows(triangle.get());
  {
    NameBindingScope outer(x.get());
    SetNameReal(x.get(), 3);
    EXPECT_EQ(rows.CountScatterPoints(1), 9);
  }
  EXPECT_EQ(RunGuarded([&] { rows.IterateScatterPoints([](const ScatterRow&) {}); }),
            kErrRangeCountChanged);
}

// A row's markers are evaluated together along the row; each must be its point and size
// evaluated on their own, bit for bit: where the program stops (the square root of a negative,
// whole numbers), where a component fails (u/0) and where the size cannot be evaluated.
TEST_F(ScatterTest, MarkersOfARowAreThePointsOneAtATime) {
  ObjHandle graph = GraphOf("'y='x^2");
  ASSERT_NE(Render(graph), nullptr);
  ObjHandle plot = NewScatterPlot(Parse("['u/'w,sqrt('u)*'w]"), Parse("('u=-2:2)*('w=-1:1)"),
                                  Parse("16*sqrt('u+1)"));
  AppendProp(plot, graph);
  ReEncodeAll(Root());
  CurrentTheoryScope theory(graph);
  std::vector<ScatterMarker> markers;
  ASSERT_EQ(RunGuarded([&] { markers = ComputeScatterPoints(plot); }), 0);
  ASSERT_EQ(markers.size(), 15u);
  ObjHandle point = ChildAt(plot, 1), size = ChildAt(plot, 3);
  ObjHandle u = ChildAt(ChildAt(ChildAt(plot, 2), 0), 0),
            w = ChildAt(ChildAt(ChildAt(plot, 2), 1), 0);
  NameBindingScope bindU(u), bindW(w);
  PointEvaluator single(point);
  size_t k = 0;
  for (int i = -2; i <= 2; ++i)
    for (int j = -1; j <= 1; ++j, ++k) {
      SetNameReal(u, i);
      SetNameReal(w, j);
      const FixedPoint p = single.Evaluate();
      double s = std::numeric_limits<double>::quiet_NaN();
      RunGuarded([&] { s = CalcReal(size); });
      const ScatterMarker& m = markers[k];
      EXPECT_EQ(std::tie(m.point.flags, m.point.x, m.point.y, m.point.z),
                std::tie(p.flags, p.x, p.y, p.z))
          << i << ", " << j;
      EXPECT_EQ(m.pixels, MarkerPixels(s, CurrentGraphMetrics().unit)) << i << ", " << j;
    }
}

// A table of x^2/3 over x = -3...3 made into a scatter graph by the command: seven triangles at its
// points over ranges fitted to them.
TEST_F(ScatterTest, ScatterOfATable) {
  NewDeclarationByName("k", kKindVariable, Root());
  const double values[] = {3, 4.0 / 3, 1.0 / 3, 0, 1.0 / 3, 4.0 / 3, 3};
  OwnedObj table(NewRealTable(-3, 1, 7, values));
  SetChild(table.get(), 0, NewCall(Parse("'y"), Parse("'x")));
  ObjHandle placed = table.release();
  AppendProp(placed, Root());
  ReEncodeAll(Root());
  Select(ChildAt(placed, 0));
  ASSERT_EQ(RunGraphCommand(kKindScatter), 0);
  ObjHandle graph = ChildAt(Root(), IndexInParent(placed) + 1);
  ASSERT_TRUE(IsGraph(graph));
  // The plot sits in a case theory that assumes x at the index's abscissa.
  ObjHandle cases = ChildAt(graph, ChildCount(graph) - 1);
  ASSERT_EQ(TypeOf(cases), 'T');
  ASSERT_EQ(ChildCount(cases), FirstProp(cases) + 2);
  ObjHandle plot = ChildAt(cases, FirstProp(cases) + 1);
  ASSERT_EQ(TypeOf(plot), 'S');
  const std::string index = Print(ChildAt(ChildAt(plot, 2), 0));
  EXPECT_EQ(index.substr(0, 2), "k_");
  EXPECT_EQ(Text(ChildAt(cases, FirstProp(cases))), "x=-3+" + index);
  EXPECT_EQ(Print(ChildAt(plot, 1)), "[x,y]");
  EXPECT_EQ(Print(ChildAt(plot, 2)), index + "=0:6");
  EXPECT_EQ(PlotOf(plot).choice[0].value, kMarkerTriangles);
  EXPECT_EQ(PlotOf(plot).colour.value, 0x0000FF);
  EXPECT_EQ(Print(ChildAt(graph, FirstChildIndex(graph))), "-3:3");
  EXPECT_EQ(Print(ChildAt(graph, FirstChildIndex(graph) + 1)), "0:3");
  int failure = -1;
  auto image = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  const Zone a = plotArea;
  auto px = [&](double x) {
    return a.left + static_cast<int>(std::lround((x + 3) / 6 * (a.right - a.left)));
  };
  auto py = [&](double y) {
    return a.bottom - static_cast<int>(std::lround(y / 3 * (a.bottom - a.top)));
  };
  for (int k = 0; k < 7; ++k)
    EXPECT_GT(CountColourIn(*image, 0x0000FF, px(k - 3) - 4, py(values[k]) - 4, px(k - 3) + 5,
                            py(values[k]) + 5),
              0)
        << k;
  EXPECT_EQ(CountColourIn(*image, 0x0000FF, px(-1.5) - 4, py(2) - 4, px(-1.5) + 5, py(2) + 5), 0);
  ExpectMatchesGolden(*image, "scatter");
}

// A table r(t) of radius 1 over t = 0...6 made into a polar scatter graph: the radius is the
// table's value (named from r), the angle its abscissa; seven markers round the unit circle in a
// square graph with its polar axes.
TEST_F(ScatterTest, PolarScatterOfATable) {
  NewDeclarationByName("k", kKindVariable, Root());
  NewDeclarationByName("r", kKindVariable, Root());
  const double values[] = {1, 1, 1, 1, 1, 1, 1};
  OwnedObj table(NewRealTable(0, 1, 7, values));
  SetChild(table.get(), 0, NewCall(Parse("'r"), Parse("'t")));
  ObjHandle placed = table.release();
  AppendProp(placed, Root());
  ReEncodeAll(Root());
  Select(ChildAt(placed, 0));
  ASSERT_EQ(RunGraphCommand(kKindPolarScatter), 0);
  ObjHandle graph = ChildAt(Root(), IndexInParent(placed) + 1);
  ASSERT_TRUE(IsGraph(graph));
  EXPECT_EQ(zv::GraphOf(graph).box.right, zv::GraphOf(graph).box.bottom);
  ObjHandle cases = ChildAt(graph, ChildCount(graph) - 1);
  ASSERT_EQ(TypeOf(cases), 'T');
  ObjHandle plot = ChildAt(cases, FirstProp(cases) + 1);
  ASSERT_EQ(TypeOf(plot), 'S');
  EXPECT_EQ(Print(ChildAt(plot, 1)), "FromPolar(r,t)");
  int axes = 0;
  for (int i = FirstProp(graph); i < ChildCount(graph); ++i)
    if (TypeOf(ChildAt(graph, i)) == 'X') ++axes;
  EXPECT_EQ(axes, 2);
  int failure = -1;
  auto image = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  // The marker at angle 0 (t = 0 lies at (1, 0)); none at the centre.
  EXPECT_GT(BlueNear(*image, graph, 1, 0), 0);
  EXPECT_EQ(BlueNear(*image, graph, 0, 0), 0);
}

// A = [1, 2; 2, 4; 3, 9] selected: a marker at each row (A_[k,1], A_[k,2]), k = 1...3, the
// ranges fitted to them.
TEST_F(ScatterTest, ScatterOfTheRowsOfAMatrix) {
  NewDeclarationByName("k", kKindVariable, Root());
  NewDeclarationByName("A", kKindMatrix, Root());
  ObjHandle statement = Assume("'A=[1,2;2,4;3,9]");
  ReEncodeAll(Root());
  Select(statement);
  ASSERT_EQ(RunGraphCommand(kKindScatter), 0);
  ObjHandle graph = ChildAt(Root(), IndexInParent(statement) + 1);
  ASSERT_TRUE(IsGraph(graph));
  ObjHandle plot = ChildAt(graph, ChildCount(graph) - 1);
  ASSERT_EQ(TypeOf(plot), 'S');
  const std::string index = Print(ChildAt(ChildAt(plot, 2), 0));
  EXPECT_EQ(Print(ChildAt(plot, 1)), "[A_[" + index + ",1],A_[" + index + ",2]]");
  EXPECT_EQ(Print(ChildAt(plot, 2)), index + "=1:3");
  int failure = -1;
  auto image = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  for (const auto& [x, y] : {std::pair{1.0, 2.0}, {2.0, 4.0}, {3.0, 9.0}})
    EXPECT_GT(BlueNear(*image, graph, x, y), 0) << x << "," << y;
  EXPECT_EQ(BlueNear(*image, graph, 2, 8), 0);
}

// Nothing to plot: 837 and no graph; a table without a name: 836.
TEST_F(ScatterTest, ScatterWithoutATableOrMatrixMakesNoGraph) {
  const int before = ChildCount(Root());
  EXPECT_EQ(RunGuarded([] { NewGraphCommand(kKindScatter); }), kErrNothingToScatter);
  EXPECT_EQ(ChildCount(Root()), before);
  Select(Assume("'y='x^2"));
  EXPECT_EQ(RunGuarded([] { NewGraphCommand(kKindScatter); }), kErrNothingToScatter);
  EXPECT_EQ(ChildCount(Root()), before + 1);
  OwnedObj table(NewRealTable(0, 1, 3, nullptr));
  ObjHandle placed = table.release();
  AppendProp(placed, Root());
  Select(ChildAt(placed, 0));
  EXPECT_EQ(RunGuarded([] { NewGraphCommand(kKindScatter); }), kErrUnnamedTable);
  EXPECT_EQ(ChildCount(Root()), before + 2);
}

TEST(AutoRangeTest, AxesSpanTheirSamples) {
  const struct {
    std::vector<double> samples;
    double low, high;
  } cases[] = {
      {{}, -3, 3},
      {{0}, -3, 3},
      {{4}, 0, 4},
      {{-2}, -2, 0},
      {{0, 0, 0}, -1, 1},
      {{5, 5, 5, 5}, 0, 10},
      // A lone outlier beyond twice the next is pulled in to the harmonic mean of the three
      // outermost; not with six samples fewer, nor when the next is near it.
      {{1, 2, 3, 5, 20, 1000}, 1, 3 / (0.001 + 0.05 + 0.2)},
      {{1000, 3, 20, 2, 5, 1}, 1, 3 / (0.001 + 0.05 + 0.2)},
      {{1, 2, 3, 5, 600, 1000}, 1, 1000},
      {{-1000, -20, -5, 1, 2, 3}, 3 / (-0.001 - 0.05 - 0.2), 3},
      {{1, 20, 1000}, 1, 1000},
      {{-5, -4, -3, -2, 1, 1000}, -5, 1000},  // the three outermost of two signs
      {{3, -2, 0.25, 1}, -2, 3},
  };
  for (const auto& c : cases) {
    std::vector<double> v = c.samples;
    double low = 0, high = 0;
    AutoRangeAxis(v, low, high);
    EXPECT_NEAR(low, c.low, 1e-9) << c.samples.size();
    EXPECT_NEAR(high, c.high, 1e-9) << c.samples.size();
  }
  EXPECT_NEAR(
      AutoRangeRandom(0),
      (2482.634976591441 * 4369.58557314881) - std::floor(2482.634976591441 * 4369.58557314881),
      1e-6);
}

// The automatic y range of a curve holds the curve over its x range, rounded outwards to ends that
// setting the range keeps: the maximum of t e^(-t) and its positive part, the top of x(1 - x), both
// humps of x^3 - 10x, the steep end of e^(3x). A lone value far beyond the others is pulled in:
// the pole's 100 at x = -3 and the -60 that t e^(-t) reaches at its left end; the rest of those
// curves stays inside.
TEST_F(ScatterTest, AutoRangeHoldsTheCurveAndPullsInALoneOutlier) {
  const struct {
    const char* equation;
    double (*f)(double);
    double heldFrom;  // the curve is held over heldFrom...3
  } curves[] = {
      {"'y='x*e^(-'x)", [](double x) { return x * std::exp(-x); }, -1},
      {"'y='x*(1-'x)", [](double x) { return x * (1 - x); }, -3},
      {"'y='x^3-10*'x", [](double x) { return x * x * x - 10 * x; }, -3},
      {"'y=e^(3*'x)", [](double x) { return std::exp(3 * x); }, -3},
      {"'y=1/('x+3.01)", [](double x) { return 1 / (x + 3.01); }, -2.5},
      {"'y=0.001*'x^2-5", [](double x) { return 0.001 * x * x - 5; }, -3},
  };
  for (const auto& c : curves) {
    ObjHandle graph = GraphOf(c.equation);
    AutoRangeGraph(graph);
    ObjHandle range = ChildAt(graph, FirstChildIndex(graph) + 1);
    BeginCalc(kCalcWithDefinitions);
    const double low = CalcReal(ChildAt(range, 0)), high = CalcReal(ChildAt(range, 1));
    EndCalc();
    double lowest = c.f(3), highest = lowest;
    for (double x = c.heldFrom; x <= 3; x += 0.01) {
      lowest = std::min(lowest, c.f(x));
      highest = std::max(highest, c.f(x));
    }
    // The samples miss the extremes between them by less than the outward rounding.
    EXPECT_LE(low, lowest) << c.equation << " " << Print(range);
    EXPECT_GE(high, highest) << c.equation << " " << Print(range);
    // The outlier at the left end is left out.
    if (c.heldFrom > -3) {
      EXPECT_TRUE(c.f(-3) < low || c.f(-3) > high) << c.equation << " " << Print(range);
    }
  }
}

// A curve graph fitted to its curve; the same ranges twice; a graph without data keeps its own.
TEST_F(ScatterTest, AutoRangeFitsTheFirstDataPlot) {
  ObjHandle graph = GraphOf("'y='x^2+1");
  auto range = [graph](int axis) { return Print(ChildAt(graph, FirstChildIndex(graph) + axis)); };
  AutoRangeGraph(graph);
  EXPECT_EQ(range(0), "-3:3");
  EXPECT_EQ(range(1), "1:10");
  AutoRangeGraph(graph);
  EXPECT_EQ(range(1), "1:10");
  ObjHandle plot = ChildAt(graph, ChildCount(graph) - 1);
  ASSERT_EQ(TypeOf(plot), 'L');
  DeleteChildRange(graph, ChildCount(graph) - 1, ChildCount(graph));
  SetRange(graph, 1, "-2:5");
  AutoRangeGraph(graph);
  EXPECT_EQ(range(1), "-2:5");
}

}  // namespace
}  // namespace zv::test
