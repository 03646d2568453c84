// Typing a 2,000-character expression key by key, each key a command through the router, into
// a notebook of 500 assumptions laid out on an offscreen bitmap, with the engine's modules
// started as the program starts them: the time per key.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "core/numbers.h"
#include "core/statement_record.h"
#include "core/undo_journal.h"
#include "ports/bitmap_port.h"
#include "ports/display.h"
#include "shell/app/application.h"
#include "tests/support/scripted_host.h"
#include "view/edit/router.h"
#include "view/layout/layout.h"
#include "view/layout/layout_pass.h"
#include "view/layout/relayout.h"

namespace zv {
namespace {

constexpr int kAssumptions = 500;
constexpr size_t kExpressionKeys = 2000;

// ab+cd*ef-gh^2+... : names, sums, products, differences and powers.
std::string Keys() {
  const std::string pattern = "ab+cd*ef-gh^2+";
  std::string keys;
  while (keys.size() < kExpressionKeys) keys += pattern;
  keys.resize(kExpressionKeys);
  if (keys.back() == '+' || keys.back() == '*' || keys.back() == '-' || keys.back() == '^')
    keys.back() = 'z';
  return keys;
}

void BM_TypeExpression(benchmark::State& state) {
  test::ScriptedHost host;
  StartEngineModules(false);
  InitDisplayColors();
  InstallNotebookViewServices();
  std::unique_ptr<BitmapPort> port(
      NewBitmapPort(Zone{0, 0, 800, 600, 0, 0}, ScreenTextScale(), kRgbDepth));
  NotebookView* view = NewNotebookDocAndView(nullptr, true);
  view->activate();
  NotebookDoc* doc = view->doc;
  LayoutPass pass(*port, &doc->settings);
  const int assumptions = static_cast<int>(state.range(0));
  for (int k = 1; k <= assumptions; ++k) {
    ObjHandle ratio = NewQuotient(NewSum(NewProduct(NewInt(k), NewName("x")), NewInt(1)),
                                  NewDifference(NewName("x"), NewInt(k)));
    AppendProp(NewAssumption(NewEquation(NewName("y"), ratio)), doc->root);
  }
  SizeAtLevel(doc->root, kNormalLevel);
  UndoReset();
  const std::string keys = Keys();
  for (auto _ : state) {
    ClearSelection();
    for (char key : keys) NotebookKey(doc, static_cast<unsigned char>(key));
    state.PauseTiming();
    UndoReset();
    DeleteChildRange(doc->root, FirstProp(doc->root) + assumptions, ChildCount(doc->root));
    ClearSelection();
    state.ResumeTiming();
  }
  state.counters["us_per_key"] = benchmark::Counter(
      static_cast<double>(keys.size()) * 1e-6,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["alerts"] = static_cast<double>(host.boxes.size());
  UndoReset();
  delete view;
  StopEngineModules();
}
// The notebook's size must not show in the time per key: with none and with 500 assumptions.
BENCHMARK(BM_TypeExpression)
    ->Arg(0)
    ->Arg(kAssumptions)
    ->ArgName("assumptions")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace zv
