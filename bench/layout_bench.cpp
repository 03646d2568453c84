// Sizing and drawing expressions, with the size cache cold (every box measured) and warm (only the
// root measured again), reported per node: a sum of 10,000 terms k*x^2 on one line, and the
// 1,000 equations of a notebook's assumptions stacked as the outline's rows, drawn into an
// offscreen bitmap.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/declarations.h"
#include "core/dup_dispose.h"
#include "core/name_binding.h"
#include "core/notebook_settings.h"
#include "core/numbers.h"
#include "core/view_services.h"
#include "ports/bitmap_port.h"
#include "ports/display.h"
#include "ports/display_startup.h"
#include "tests/support/scripted_host.h"
#include "view/layout/layout.h"
#include "view/layout/layout_pass.h"
#include "view/layout/layout_services.h"

namespace zv {
namespace {

// Each benchmark builds its trees, opens a LayoutPass on an offscreen port and sizes once before
// the timed loop. The sizing pair then invalidates and measures again in each iteration, while the
// drawing pair repaints boxes already laid out. Building the trees comes first because it calls
// Shared(), whose setup of colors and layout services then precedes the port and the pass.
constexpr int kSumTerms = 10000;
constexpr int kAssumptions = 1000;

struct Setup {
  Setup() {
    InitDisplayColors();
    InstallLayoutServices();
    DefaultNotebookSettings(settings);
    x = NewDeclaration(NewName("x"), kKindVariable);
    y = NewDeclaration(NewName("y"), kKindVariable);
  }
  // Declared first so that it is constructed before the settings and before the constructor's body
  // runs.
  test::ScriptedHost host;
  NotebookSettings settings{};
  ObjHandle x, y;
};

Setup& Shared() {
  static Setup* setup = new Setup;  // lives to the end of the process
  return *setup;
}

// k*x^2 for k = 1..n.
ObjHandle BigSum(int n) {
  ObjHandle sum = NewNary('+', n);
  for (int k = 0; k < n; ++k)
    SetChild(sum, k, NewProduct(NewInt(k + 1), NewSquare(NewBoundVar(Shared().x))));
  return sum;
}

// y = (k*x + 1)/(x - k) for k = 1..n.
std::vector<ObjHandle> Assumptions(int n) {
  std::vector<ObjHandle> rows;
  for (int k = 1; k <= n; ++k) {
    ObjHandle ratio = NewQuotient(NewSum(NewProduct(NewInt(k), NewBoundVar(Shared().x)), NewInt(1)),
                                  NewDifference(NewBoundVar(Shared().x), NewInt(k)));
    rows.push_back(NewEquation(NewBoundVar(Shared().y), ratio));
  }
  return rows;
}

int CountNodes(ObjHandle obj) {
  int n = 0;
  WalkTree(obj, [&n](ObjHandle) { ++n; }, [](ObjHandle) {});
  return n;
}

void Invalidate(ObjHandle obj) {
  // Only the size bit is cleared and the other flags survive; the cast is there because ~ yields
  // an int.
  WalkTree(obj, [](ObjHandle o) { Hdr(o).flags &= static_cast<uint8_t>(~kObjSizeValid); }, [](ObjHandle) {});
}

std::unique_ptr<BitmapPort> Bitmap(int width, int height) {
  return std::unique_ptr<BitmapPort>(NewBitmapPort(Zone{0, 0, width, height, 0, 0}, ScreenTextScale(), kRgbDepth));
}

void PerNode(benchmark::State& state, int nodes) {
  // The rate is nodes * 1e-9 * iterations / seconds, and kInvert turns it into nanoseconds per
  // node: 1,000 nodes in 1 ms give 1e-6 / 1e-3 = 0.001, inverted to 1000.
  state.counters["ns_per_node"] =
      benchmark::Counter(static_cast<double>(nodes) * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
}

void BM_SizeSum(benchmark::State& state) {
  const bool warm = state.range(0) != 0;
  ObjHandle sum = BigSum(kSumTerms);
  auto port = Bitmap(64, 64);
  // The pass is built on the port, so the port is declared before it and destroyed after it.
  LayoutPass pass(*port, &Shared().settings);
  // Fills the size cache, without which the first warm iteration would start cold.
  SizeAtLevel(sum, kNormalLevel);
  for (auto _ : state) {
    // Invalidating is inside the timing, so the cold figure also carries a walk over the whole
    // tree.
    if (warm)
      InvalSizeUp(sum);
    else
      Invalidate(sum);
    SizeAtLevel(sum, kNormalLevel);
  }
  PerNode(state, CountNodes(sum));
  DisposeObj(sum);
}
BENCHMARK(BM_SizeSum)->Arg(0)->Arg(1)->ArgName("warm")->Unit(benchmark::kMillisecond);

void BM_DrawSum(benchmark::State& state) {
  ObjHandle sum = BigSum(kSumTerms);
  auto port = Bitmap(2048, 64);
  LayoutPass pass(*port, &Shared().settings);
  SizeAtLevel(sum, kNormalLevel);
  // The width can be read only after sizing, and it may go well past the 2048 of the port.
  Layout().updateRect = Zone{0, 0, BoxWidth(sum) + 64, 64, 0, 0};  // every term painted
  for (auto _ : state) DrawAtOrigin(sum);
  PerNode(state, CountNodes(sum));
  DisposeObj(sum);
}
BENCHMARK(BM_DrawSum)->Unit(benchmark::kMillisecond);

// The assumptions' rows one under another, as the outline stacks them.
int32_t StackRows(const std::vector<ObjHandle>& rows) {
  int32_t top = 0;
  for (ObjHandle row : rows) {
    // Sizing must come before the height is read. Rows 20 and 30 high are offset by 0 and 20, and
    // 50 is returned.
    SizeAtLevel(row, kNormalLevel);
    OffsetObjBox(row, 0, top);
    top += BoxHeight(row);
  }
  return top;
}

void BM_SizeAssumptions(benchmark::State& state) {
  const bool warm = state.range(0) != 0;
  std::vector<ObjHandle> rows = Assumptions(kAssumptions);
  auto port = Bitmap(64, 64);
  LayoutPass pass(*port, &Shared().settings);
  StackRows(rows);
  int nodes = 0;
  // Summed over the rows, so that the figure is per node and not per row.
  for (ObjHandle row : rows) nodes += CountNodes(row);
  for (auto _ : state) {
    for (ObjHandle row : rows) {
      if (warm)
        InvalSizeUp(row);
      else
        Invalidate(row);
    }
    // The height has no other use here, and DoNotOptimize keeps the compiler from discarding it.
    benchmark::DoNotOptimize(StackRows(rows));
  }
  PerNode(state, nodes);
  for (ObjHandle row : rows) DisposeObj(row);
}
BENCHMARK(BM_SizeAssumptions)->Arg(0)->Arg(1)->ArgName("warm")->Unit(benchmark::kMillisecond);

void BM_DrawAssumptions(benchmark::State& state) {
  std::vector<ObjHandle> rows = Assumptions(kAssumptions);
  auto port = Bitmap(640, 4000);
  LayoutPass pass(*port, &Shared().settings);
  // The loop below never sizes, so it draws from the boxes and offsets set here.
  const int32_t height = StackRows(rows);
  Layout().updateRect = Zone{0, 0, 640, height, 0, 0};  // every row painted; the port clips
  int nodes = 0;
  for (ObjHandle row : rows) nodes += CountNodes(row);
  for (auto _ : state)
    for (ObjHandle row : rows) DrawAtOrigin(row);
  PerNode(state, nodes);
  for (ObjHandle row : rows) DisposeObj(row);
}
BENCHMARK(BM_DrawAssumptions)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
