// Graphs: y = sin(x)·exp(−x²/3) on a 600 × 400 graph drawn from nothing (its axes and curve
// sampled, refined and drawn into a new image) and from the picture cache (the image copied to
// the window's port, as every repaint of an unchanged graph does); the contours of sin(x·y) on a
// mesh of 129 × 129 points (resolution 7) and the density of sin(x)·cos(y) on 257 × 257 points
// (resolution 8, in the 600 × 400 box and in a 200 × 200 one), each from nothing: every mesh
// point evaluated, traced or filled, drawn; a 3D surface of sin(x)·cos(y) on 65 × 65 points
// (resolution 6, the first mesh of at least 40 × 40) from nothing, and one spin step of it: the
// view turned, the cells sorted by depth again and drawn (its points stay computed); and the points
// alone, without drawing, of a curve whose refinement adds many points (y = sin(5/x)), of a scatter
// plot of 121 x 81 points over a product of two ranges and of a vector field at the finest density.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/errors.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/declarations.h"
#include "core/graph_records.h"
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "core/numbers.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "derive/encode.h"
#include "exprtext/expr_text.h"
#include "graphs/curve_sampling.h"
#include "graphs/graph_creation.h"
#include "graphs/graph_drawing.h"
#include "graphs/scatter_plots.h"
#include "graphs/theory_scope.h"
#include "graphs/vector_field_plots.h"
#include "graphs/view_rotation.h"
#include "numeric/builtin_ids.h"
#include "ports/bitmap_port.h"
#include "ports/display.h"
#include "ports/display_startup.h"
#include "ports/picture_cache.h"
#include "shell/app/application.h"
#include "tests/support/scripted_host.h"
#include "view/layout/layout_context.h"
#include "view/layout/layout_pass.h"

namespace zv {
namespace {

constexpr int kWidth = 600, kHeight = 400;

// A notebook holding the equation and its graph of the kind, sized 600 x 400. As in a notebook
// the user typed, x, y and z are declared in it and sin, cos and exp are the built-in functions.
class GraphBench {
 public:
  explicit GraphBench(const char* equation = "'y=sin('x)*exp(-'x^2/3)", GraphKind kind = kKindCurve,
                      int resolution = kDefaultResolution, int width = 0, int height = kHeight) {
    StartEngineModules(false);
    InitDisplayColors();
    view_ = NewNotebookDocAndView(nullptr, true);
    view_->activate();
    ObjHandle root = view_->doc->root;
    for (const char* name : {"x", "y", "z"}) NewDeclarationByName(name, kKindVariable, root);
    test::DeclareTestName("sin", kKindFunction, kBuiltinSin);
    test::DeclareTestName("cos", kKindFunction, kBuiltinCos);
    test::DeclareTestName("exp", kKindFunction, kBuiltinExp);
    ObjHandle statement = NewAssumption(test::Parse(equation));
    AppendProp(statement, root);
    ReEncodeAll(root);
    Select_Nowin(statement, kRangeWhole);
    // Graph Variables (asked for graphs of two variables) answered with OK, its rows as the
    // selection proposes them.
    host_.AnswerNextGraphVariables([](GraphVariablesRequest&) { return true; });
    if (const int failure = RunGuarded([kind] { NewGraphCommand(kind); }); failure != 0) {
      error_ = "the graph command failed with " + std::to_string(failure);
      return;
    }
    const int index = IndexInParent(statement) + 1;
    if (index >= ChildCount(root) || !IsGraph(ChildAt(root, index))) {
      error_ = "the graph command made no graph";
      return;
    }
    graph_ = ChildAt(root, index);
    GraphOf(graph_).resolution = static_cast<uint8_t>(resolution);
    Zone& box = GraphOf(graph_).box;
    box.right = box.left + (width != 0 ? width : IsKind3D(kind) ? kHeight : kWidth);
    box.bottom = box.top + height;
    window_.reset(NewBitmapPort(Zone{0, 0, kWidth + 40, kHeight + 40, 0, 0}, ScreenTextScale(),
                                kScreenDepth));
    // A graph that cannot be drawn would time its failure message.
    LayoutPass pass(*window_, &view_->doc->settings);
    if (const int failure = DrawGraphImage(*window_, graph_, 0, 0); failure != 0)
      error_ = "the graph failed to draw with " + std::to_string(failure);
  }
  ~GraphBench() {
    EvictAllCachedPicts();
    delete view_;
    test::ResetTestNames();
    StopEngineModules();
  }
  ObjHandle graph() const { return graph_; }
  ObjHandle root() const { return view_->doc->root; }
  BitmapPort& window() { return *window_; }
  const NotebookSettings* settings() const { return &view_->doc->settings; }
  // Why the graph cannot be timed, or empty.
  const std::string& error() const { return error_; }

 private:
  test::ScriptedHost host_;
  NotebookView* view_ = nullptr;
  ObjHandle graph_;
  std::unique_ptr<BitmapPort> window_;
  std::string error_;
};

void DrawFromNothing(benchmark::State& state, GraphBench& bench) {
  if (!bench.error().empty()) return state.SkipWithError(bench.error().c_str());
  LayoutPass pass(bench.window(), bench.settings());
  ErrorFrame frame;
  for (auto _ : state) {
    RedrawGraph(bench.graph(), false);
    std::unique_ptr<BitmapPort> image(RenderGraphImage(bench.graph()));
    benchmark::DoNotOptimize(image.get());
  }
}

void GraphFromNothing(benchmark::State& state) {
  GraphBench bench;
  DrawFromNothing(state, bench);
}
BENCHMARK(GraphFromNothing)->Unit(benchmark::kMillisecond);

void ContourOfSinXYFromNothing(benchmark::State& state) {
  GraphBench bench("'z=sin('x*'y)", kKindContour, 7);
  DrawFromNothing(state, bench);
}
BENCHMARK(ContourOfSinXYFromNothing)->Unit(benchmark::kMillisecond);

void DensityFromNothing(benchmark::State& state) {
  GraphBench bench("'z=sin('x)*cos('y)", kKindDensity, 8);
  DrawFromNothing(state, bench);
}
BENCHMARK(DensityFromNothing)->Unit(benchmark::kMillisecond);

// The same density in a 200 x 200 box: the cells are a few pixels each, so drawing them costs
// as much as computing them.
void DensityInASmallBoxFromNothing(benchmark::State& state) {
  GraphBench bench("'z=sin('x)*cos('y)", kKindDensity, 8, 200, 200);
  DrawFromNothing(state, bench);
}
BENCHMARK(DensityInASmallBoxFromNothing)->Unit(benchmark::kMillisecond);

void Surface3DFromNothing(benchmark::State& state) {
  GraphBench bench("'z=sin('x)*cos('y)", kKindSurface, 6);
  DrawFromNothing(state, bench);
}
BENCHMARK(Surface3DFromNothing)->Unit(benchmark::kMillisecond);

void Surface3DSpinStep(benchmark::State& state) {
  GraphBench bench("'z=sin('x)*cos('y)", kKindSurface, 6);
  if (!bench.error().empty()) return state.SkipWithError(bench.error().c_str());
  LayoutPass pass(bench.window(), bench.settings());
  ErrorFrame frame;
  const Zone box{0, 0, kHeight, kHeight, 0, 0};
  GraphFields& g = GraphOf(bench.graph());
  ViewMatrix view{};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) view.m[r][c] = g.view[r][c];
  int32_t x = kHeight / 2;
  for (auto _ : state) {
    RotateView(view, box, x, kHeight / 2, x + 10, kHeight / 2, false);
    x += 10;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) g.view[r][c] = static_cast<float>(view.m[r][c]);
    std::unique_ptr<BitmapPort> image(RenderGraphImage(bench.graph()));
    benchmark::DoNotOptimize(image.get());
  }
}
BENCHMARK(Surface3DSpinStep)->Unit(benchmark::kMillisecond);

// The plot of kind `type` last added to the bench's graph.
ObjHandle LastPlot(GraphBench& bench, ObjType type) {
  ObjHandle found;
  if (!bench.error().empty()) return found;
  for (int i = FirstProp(bench.graph()); i < ChildCount(bench.graph()); ++i)
    if (TypeOf(ChildAt(bench.graph(), i)) == type) found = ChildAt(bench.graph(), i);
  return found;
}

// Computing a plot's points in the graph drawn once (its coordinates set), as a draw computes
// them, without the drawing.
template <typename Compute>
void ComputeAgain(benchmark::State& state, GraphBench& bench, Compute compute) {
  if (!bench.error().empty()) return state.SkipWithError(bench.error().c_str());
  LayoutPass pass(bench.window(), bench.settings());
  ErrorFrame frame;
  CurrentTheoryScope theory(bench.graph());
  for (auto _ : state) {
    if (const int failure = RunGuarded([&] { benchmark::DoNotOptimize(compute()); }); failure != 0)
      return state.SkipWithError(("the points failed with " + std::to_string(failure)).c_str());
  }
}

// y = sin(5/x) sampled and refined at resolution 9: 2,048 starting samples, refinement down to
// the pixel near the oscillation. The graph's point (x, y) evaluates y's definition through Calc;
// the point (x, sin(5/x)) written out runs the compiled program alone.
void CurveSampledAndRefined(benchmark::State& state) {
  GraphBench bench("'y=sin(5/'x)");
  ObjHandle curve = LastPlot(bench, 'L');
  ComputeAgain(state, bench,
               [&] { return SampleCurve(ChildAt(curve, 1), ChildAt(curve, 2), 9).samples.size(); });
}
BENCHMARK(CurveSampledAndRefined)->Unit(benchmark::kMillisecond);

void CurveWrittenOutSampledAndRefined(benchmark::State& state) {
  GraphBench bench("'y=sin(5/'x)");
  ObjHandle curve = LastPlot(bench, 'L');
  ObjHandle point = test::Parse("['x,sin(5/'x)]");
  if (curve) {
    AppendProp(NewAssumption(point), bench.root());
    ReEncodeAll(bench.root());
  }
  ComputeAgain(state, bench,
               [&] { return SampleCurve(point, ChildAt(curve, 2), 9).samples.size(); });
}
BENCHMARK(CurveWrittenOutSampledAndRefined)->Unit(benchmark::kMillisecond);

// The 9,801 points and marker sizes of a scatter plot of (x/20, sin(x·y/100)) for x = -60...60
// and y = -40...40, in a contour graph of z = x + y (x and y free variables).
void ScatterPointsComputed(benchmark::State& state) {
  GraphBench bench("'z='x+'y", kKindContour, 1);
  if (bench.error().empty()) {
    ObjHandle ranges = NewProduct(test::Parse("'x=-60:60"), test::Parse("'y=-40:40"));
    AppendProp(
        NewScatterPlot(test::Parse("['x/20,sin('x*'y/100)]"), ranges, test::Parse("3+'x/60")),
        bench.graph());
    ReEncodeAll(bench.root());
  }
  ObjHandle scatter = LastPlot(bench, 'S');
  ComputeAgain(state, bench, [&] { return ComputeScatterPoints(scatter).size(); });
}
BENCHMARK(ScatterPointsComputed)->Unit(benchmark::kMillisecond);

// The 1,024 arrows of a vector field of (sin(x·y), cos(x − y)) at (x, y) for x, y = -3...3 at
// the finest density.
void VectorFieldComputed(benchmark::State& state) {
  GraphBench bench("'z='x+'y", kKindContour, 1);
  if (bench.error().empty()) {
    ObjHandle field = NewPlotRecord('F');
    SetChild(field, 1, test::Parse("['x,'y]"));
    SetChild(field, 2, test::Parse("[sin('x*'y),cos('x-'y)]"));
    SetChild(field, 3, NewProduct(test::Parse("'x=-3:3"), test::Parse("'y=-3:3")));
    SetChoiceByValue(PlotOf(field).choice[2], kDensityMenu, 5);
    AppendProp(field, bench.graph());
    ReEncodeAll(bench.root());
  }
  ObjHandle field = LastPlot(bench, 'F');
  ComputeAgain(state, bench, [&] { return ComputeVectorField(field).size(); });
}
BENCHMARK(VectorFieldComputed)->Unit(benchmark::kMillisecond);

void GraphFromTheCache(benchmark::State& state) {
  GraphBench bench;
  if (!bench.error().empty()) return state.SkipWithError(bench.error().c_str());
  LayoutPass pass(bench.window(), bench.settings());
  ErrorFrame frame;
  ImageOneGraph(bench.graph());
  Layout().drawBox = Zone{0, 0, kWidth + 20, kHeight + 20, 0, 0};
  Layout().updateRect = bench.window().bounds;
  for (auto _ : state) DrawGraph(bench.graph());
}
BENCHMARK(GraphFromTheCache)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zv
