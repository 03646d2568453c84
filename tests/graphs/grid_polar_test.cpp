// Grid-lines plots, polar and parametric graphs made by their commands: the family of lines and
// which are major, a cardioid with its polar grid (golden image "polar"), a Lissajous figure
// (golden image "parametric").
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/errors.h"
#include "core/builtin_names.h"
#include "numeric/builtin_ids.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/declarations.h"
#include "core/dup_dispose.h"
#include "core/graph_records.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "derive/encode.h"
#include "graphs/axis_plots.h"
#include "graphs/corner_buttons.h"
#include "graphs/curve_sampling.h"
#include "graphs/graph_building.h"
#include "graphs/graph_drawing.h"
#include "graphs/grid_line_plots.h"
#include "graphs/theory_scope.h"
#include "tests/graphs/graph_fixture.h"

namespace zv::test {
namespace {

using GridPolarTest = GraphTest;

// The family's values are an axis's ticks; every tenth step is major.
TEST(GridLinesTest, FamilyValuesAndMajorLines) {
  const struct {
    double a, b, separation;
    std::vector<double> values;
    std::vector<bool> major;
  } cases[] = {
      {0, 10, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {0, 10, 0, {2, 4, 6, 8}, {0, 0, 0, 0}},
      {-3, 3, 0, {-2, 0, 2}, {0, 1, 0}},
      {0, 100, 5, {}, {}},
  };
  for (const auto& c : cases) {
    const AxisTicks t = AxisTickSpacing(c.a, c.b, c.separation);
    if (c.values.empty()) {
      EXPECT_EQ(t.count, 21);
      EXPECT_TRUE(IsMajorGridValue(50, t));
      EXPECT_FALSE(IsMajorGridValue(45, t));
      continue;
    }
    ASSERT_EQ(t.count, static_cast<int>(c.values.size())) << c.a << "..." << c.b;
    for (int k = 0; k < t.count; ++k) {
      EXPECT_NEAR(t.Value(k), c.values[static_cast<size_t>(k)], 1e-12);
      EXPECT_EQ(IsMajorGridValue(t.Value(k), t), c.major[static_cast<size_t>(k)])
          << t.Value(k);
    }
  }
}

// Logarithmic ticks over decimal exponents: whole decades from a decade's step, the mantissas
// of a table from a tenth of a decade, value steps below; a logarithmic family's major lines.
TEST(GridLinesTest, LogarithmicTicksAndMajorLines) {
  const struct {
    double a, b, separation;
    TickMode mode;
    std::vector<double> values;
    std::vector<bool> major;
  } cases[] = {
      {-1, 2, 0, TickMode::kDecades, {1, 10}, {1, 0}},
      {0, 0.5, 0, TickMode::kMantissas, {1, 1.2, 1.4, 1.6, 1.8, 2, 2.5, 3}, {1, 0, 0, 0, 0, 0, 0, 0}},
      {0, 2, 0.5, TickMode::kMantissas, {1, 2, 5, 10, 20, 50}, {1, 0, 0, 1, 0, 0}},
      {0, 0.1, 0, TickMode::kLogValues, {1.05, 1.1, 1.15, 1.2, 1.25}, {}},
  };
  for (const auto& c : cases) {
    const AxisTicks t = LogAxisTickSpacing(c.a, c.b, c.separation);
    EXPECT_EQ(t.mode, c.mode) << c.a << "..." << c.b;
    ASSERT_EQ(t.count, static_cast<int>(c.values.size())) << c.a << "..." << c.b;
    for (int k = 0; k < t.count; ++k) {
      EXPECT_NEAR(t.Value(k), c.values[static_cast<size_t>(k)], 1e-9) << k;
      if (!c.major.empty()) {
        EXPECT_EQ(IsMajorGridValue(t.Value(k), t), c.major[static_cast<size_t>(k)]) << t.Value(k);
      }
    }
  }
}

// A family of 601 values fails with its alert before a line is drawn; 501 values are drawn.
TEST_F(GridPolarTest, AFamilyOfMoreThan501ValuesIsRefused) {
  ObjHandle graph = GraphOf("'y='x^2");
  ObjHandle point = ChildAt(ChildAt(graph, ChildCount(graph) - 1), 1);
  ObjHandle x = ChildAt(point, 0), y = ChildAt(point, 1);
  const struct {
    int last, failure, cached;
  } cases[] = {{600, kErrTooManyGridLines, 0}, {500, 0, 501}, {11, 0, 12}};
  for (const auto& [last, failure, cached] : cases) {
    CurrentTheoryScope theory(graph);
    OwnedObj family(NewEquation(DupObj(y), NewRange(NewZero(), NewInt(last))));
    OwnedObj plot(NewGridPlot(Vector2(DupObj(x), NewQuotient(DupObj(y), NewInt(100))),
                              RangeOver(x, kBuiltinLeft, kBuiltinRight), family.release(),
                              NewOne()));
    ObjHandle placed = plot.release();
    AppendProp(placed, graph);
    ReEncodeAll(Root());
    RedrawGraph(graph, false);
    int code = -1;
    Render(graph, &code);
    EXPECT_EQ(code, failure) << last;
    // Every line drawn keeps its samples in its slot.
    EXPECT_EQ(GridCurveCache(placed).CurveCount(), cached) << last;
    DeleteChildRange(graph, IndexInParent(placed), IndexInParent(placed) + 1);
  }
}

// The sample blocks of a graph's curves, axes and grid lines, in order.
std::vector<ObjHandle> SampleBlocks(ObjHandle graph) {
  std::vector<ObjHandle> blocks;
  for (int i = FirstProp(graph); i < ChildCount(graph); ++i) {
    ObjHandle plot = ChildAt(graph, i);
    if (TypeOf(plot) == 'R') {
      const GridCurveCache cache(plot);
      for (int k = 0; k < cache.CurveCount(); ++k) blocks.push_back(cache.Curve(k));
    } else if (TypeOf(plot) == 'L' || TypeOf(plot) == 'X') {
      blocks.push_back(Slot(plot, kPlotDataWord).handle);
    }
  }
  return blocks;
}

// A change of resolution keeps the samples of the cardioid, its axes and its grid to refine: lines
// sampled as straight as they are, curves kept for a finer resolution and halved (the first, every
// odd-indexed inner and the last sample) for a coarser one. Refined at the next draw, the graph
// shows the same lines as one made at the new resolution, within a pixel.
TEST_F(GridPolarTest, AResolutionChangeRefinesTheSamplesItKeeps) {
  NewDeclarationByName("r", kKindVariable, Root());
  ObjHandle graph = GraphOf("'r=1+cos('t)", kKindPolarCurve);
  ObjHandle fresh = GraphOf("'r=1+cos('t)", kKindPolarCurve);
  ASSERT_TRUE(graph && fresh);
  ASSERT_EQ(Render(graph)->isEmpty(), false);
  for (const int delta : {-2, 1}) {
    const std::vector<ObjHandle> before = SampleBlocks(graph);
    std::vector<std::vector<CurveSample>> samples;
    for (ObjHandle b : before)
      samples.emplace_back(SamplesOf(b), SamplesOf(b) + SamplesHeader(b).count);
    ChangeGraphResolution(graph, delta);
    const std::vector<ObjHandle> after = SampleBlocks(graph);
    ASSERT_EQ(after.size(), before.size());
    int curves = 0;
    for (size_t i = 0; i < after.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "block " << i << ", change " << delta);
      if (IsStraightSamples(after[i])) {
        EXPECT_EQ(after[i], before[i]);
        EXPECT_FALSE(SamplesHeader(after[i]).refineAgain);
        continue;
      }
      ++curves;
      EXPECT_TRUE(SamplesHeader(after[i]).refineAgain);
      EXPECT_EQ(after[i] == before[i], delta > 0);
      const std::vector<CurveSample>& was = samples[i];
      const int count = SamplesHeader(after[i]).count;
      ASSERT_EQ(count, delta > 0 ? static_cast<int>(was.size())
                                 : static_cast<int>(was.size() - 1) / 2 + 2);
      for (int k = 1; delta < 0 && k + 1 < count; ++k)
        EXPECT_EQ(SamplesOf(after[i])[k].parameter, was[static_cast<size_t>(2 * k - 1)].parameter)
            << k;
      EXPECT_EQ(SamplesOf(after[i])[count - 1].parameter, was.back().parameter);
    }
    EXPECT_GT(curves, 0);
    std::vector<int> keptCounts;
    for (ObjHandle b : after) keptCounts.push_back(SamplesHeader(b).count);
    zv::GraphOf(fresh).resolution = zv::GraphOf(graph).resolution;
    RedrawGraph(fresh, false);
    int failure = -1;
    auto changed = Render(graph, &failure);
    ASSERT_EQ(failure, 0);
    // Refined for the finer resolution, the curves gain samples.
    int keptSamples = 0, refinedSamples = 0;
    const std::vector<ObjHandle> refined = SampleBlocks(graph);
    for (size_t i = 0; i < refined.size(); ++i) {
      EXPECT_FALSE(SamplesHeader(refined[i]).refineAgain);
      if (IsStraightSamples(refined[i])) continue;
      keptSamples += keptCounts[i];
      refinedSamples += SamplesHeader(refined[i]).count;
    }
    if (delta > 0) {
      EXPECT_GT(refinedSamples, keptSamples);
    }
    auto made = Render(fresh);
    EXPECT_LT(InkAwayFrom(*changed, *made), 40) << delta;
    EXPECT_LT(InkAwayFrom(*made, *changed), 40) << delta;
  }
}

// A family of more lines than a new cache has slots: the cache grows and keeps every line, a
// redraw uses them as they are; a smaller family frees the slots of the lines it lost.
TEST_F(GridPolarTest, AGrownCacheKeepsItsCurves) {
  ObjHandle graph = GraphOf("'y='x^2");
  WithoutGridLines(graph);
  ObjHandle point = ChildAt(ChildAt(graph, ChildCount(graph) - 1), 1);
  ObjHandle x = ChildAt(point, 0), y = ChildAt(point, 1);
  CurrentTheoryScope theory(graph);
  // Lines y / 10 = 0, 0.2 ... 6 across the graph, at separation 1 (31 lines) and then 6 (6 lines).
  auto family = [&](int separation) {
    OwnedObj plot(NewGridPlot(Vector2(DupObj(x), NewQuotient(DupObj(y), NewInt(10))),
                              RangeOver(x, kBuiltinLeft, kBuiltinRight),
                              NewEquation(DupObj(y), NewRange(NewZero(), NewInt(30))),
                              NewInt(separation)));
    ObjHandle placed = plot.release();
    AppendProp(placed, graph);
    ReEncodeAll(Root());
    RedrawGraph(graph, false);
    return placed;
  };
  ObjHandle plot = family(1);
  const GridCurveCache cache(plot);
  EXPECT_EQ(cache.Slots(), kNewGridCacheSlots);
  int failure = -1;
  auto first = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  ASSERT_EQ(cache.CurveCount(), 31);
  EXPECT_GE(cache.Slots(), 31);
  std::vector<ObjHandle> curves;
  for (int k = 0; k < 31; ++k) curves.push_back(cache.Curve(k));
  auto again = Render(graph);
  for (int k = 0; k < 31; ++k) EXPECT_EQ(cache.Curve(k), curves[static_cast<size_t>(k)]) << k;
  EXPECT_EQ(DifferingPixels(*first, *again), 0);

  SetChild(plot, 4, NewInt(6));
  ReEncodeAll(Root());
  RedrawGraph(graph, false);
  auto fewer = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  EXPECT_EQ(cache.CurveCount(), 6);
  for (int k = 6; k < cache.Slots(); ++k) EXPECT_EQ(cache.Curve(k), kNoObj) << k;
  EXPECT_EQ(DifferingPixels(*fewer, *Render(graph)), 0);
}

// r = 1 + cos t in a polar graph: square, fitted to the cardioid, an r axis along t = 0 and a t
// axis round the circle of radius; the grid circles and rays under the curve.
TEST_F(GridPolarTest, ACardioidOnItsPolarGrid) {
  NewDeclarationByName("r", kKindVariable, Root());
  ObjHandle graph = GraphOf("'r=1+cos('t)", kKindPolarCurve);
  ASSERT_TRUE(graph);
  const Zone box = zv::GraphOf(graph).box;
  EXPECT_EQ(box.right, box.bottom);
  std::vector<std::string> plots;
  for (int i = FirstProp(graph); i < ChildCount(graph); ++i)
    if (TypeOf(ChildAt(graph, i)) != 'v' && TypeOf(ChildAt(graph, i)) != 'V' && TypeOf(ChildAt(graph, i)) != 'Q')
      plots.push_back(std::string(1, static_cast<char>(TypeOf(ChildAt(graph, i)))) + " " +
                      Print(ChildAt(ChildAt(graph, i), 1)));
  EXPECT_EQ(plots,
            (std::vector<std::string>{"X FromPolar(r,0)", "X FromPolar(radius,t)",
                                      "R FromPolar(r,t)", "R FromPolar(r,t)", "L FromPolar(r,t)"}));
  // The cardioid reaches from x = -1/4 to 2.
  EXPECT_EQ(Print(ChildAt(graph, FirstChildIndex(graph))), "-0.25:2");
  int failure = -1;
  auto image = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  ExpectMatchesGolden(*image, "polar");
}

// x = sin 3t, y = cos 2t selected together: a parametric graph of [x, y] over t.
TEST_F(GridPolarTest, ALissajousFigureFromTwoEquations) {
  ObjHandle graph = GraphOfBoth("'x=sin(3*'t)", "'y=cos(2*'t)", kKindParametric);
  ASSERT_TRUE(IsGraph(graph));
  ObjHandle curve = ChildAt(graph, ChildCount(graph) - 1);
  ASSERT_EQ(TypeOf(curve), 'L');
  EXPECT_EQ(Print(ChildAt(curve, 1)) + " " + Print(ChildAt(curve, 2)), "[x,y] t=-3:3");
  int failure = -1;
  auto image = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  ExpectMatchesGolden(*image, "parametric");
}

// y = 10^x on SemiLog: the vertical coordinate is log y, so the curve is the line log y = x;
// the vertical axis counts decades (labels 0.01 ... 100) and the grid lines of y are powers of
// ten (golden image "semilog").
TEST_F(GridPolarTest, ASemiLogGraphDrawsAnExponentialAsALine) {
  ObjHandle graph = GraphOf("'y=10^'x", kKindSemiLog);
  ASSERT_TRUE(graph);
  ObjHandle curve = ChildAt(graph, ChildCount(graph) - 1);
  ASSERT_EQ(TypeOf(curve), 'L');
  EXPECT_EQ(Print(ChildAt(curve, 1)) + " " + Print(ChildAt(curve, 2)), "[x,log(y)] x=left:right");
  std::vector<std::string> axes;
  for (int i = FirstProp(graph); i < ChildCount(graph); ++i)
    if (TypeOf(ChildAt(graph, i)) == 'X' || TypeOf(ChildAt(graph, i)) == 'R')
      axes.push_back(Print(ChildAt(ChildAt(graph, i), 2)));
  EXPECT_EQ(axes, (std::vector<std::string>{"x=left:right", "log(y)=bottom:top", "x=left:right",
                                            "y=bottom:top"}));
  SetRange(graph, 0, "-2:2");
  SetRange(graph, 1, "-2:2");
  int failure = -1;
  auto image = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  // The line passes (x, log y) = (-1, -1), (0, 0) and (1, 1) of the -2...2 square.
  const Zone a = plotArea;
  for (double v : {-1.0, 0.0, 1.0}) {
    const int px = a.left + static_cast<int>(std::lround((v + 2) / 4 * (a.right - a.left)));
    const int py = a.bottom - static_cast<int>(std::lround((v + 2) / 4 * (a.bottom - a.top)));
    EXPECT_GT(InkIn(*image, px - 2, py - 2, px + 3, py + 3), 0) << v;
  }
  ExpectMatchesGolden(*image, "semilog");
}

}  // namespace
}  // namespace zv::test
