// Compute > Simplify chosen from the menu on a statement of 1,000 terms in the started program
// under the offscreen platform, from the click on the menu's title to the conclusion painted,
// beside the engine's own Simplify of the same sum: what the command costs above its engine.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

#include "algebra/simp.h"
#include "base/errors.h"
#include "bench/started_program.h"
#include "core/current_document.h"
#include "core/dup_dispose.h"
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "core/sel_range.h"
#include "core/selection.h"
#include "shell/app/menu_ids.h"
#include "tests/support/program_driver.h"

namespace zv {
namespace {

using bench::StartedProgram;
using bench::TheStartedProgram;

constexpr int kTerms = 1000;
constexpr int kComputeMenuPosition = 4;

// ±c·x^a·y^b·z^d with c in 2..1000 and a, b, d in 1..64: terms that mostly stay distinct.
std::string RandomSum() {
  std::mt19937 random(1234);
  std::uniform_int_distribution<int> coefficient(2, 1000), power(1, 64), sign(0, 1);
  std::string sum;
  for (int k = 0; k < kTerms; ++k) {
    if (k > 0) sum += sign(random) ? "+" : "-";
    sum += std::to_string(coefficient(random)) + "*x^" + std::to_string(power(random)) + "*y^" +
           std::to_string(power(random)) + "*z^" + std::to_string(power(random));
  }
  return sum;
}

// A notebook whose last statement, where the caret stands when it is opened, is the sum.
std::string Notebook() {
  return TheStartedProgram().WriteNotebook("menu_simplify", "~A(" + RandomSum() + ")~p0\r\n0 ");
}

// The notebook's last statement, whose expression is the sum.
ObjHandle TheStatement() {
  const ObjHandle root = gCurDoc->root;
  return ChildAt(root, ChildCount(root) - 1);
}

// The statement selected whole, as a click on its bracket does.
void SelectTheStatement() {
  ClearSelection();
  Select_Nowin(TheStatement(), kRangeWhole);
}

void BM_MenuSimplify(benchmark::State& state) {
  const std::string path = Notebook();
  NotebookView* view = StartedProgram::OpenAndPaint(path);
  SelectTheStatement();
  for (auto _ : state) {
    const int rows = ChildCount(gCurDoc->root);
    test::ChooseMenu(kComputeMenuPosition, kMenuSimplify);
    state.PauseTiming();
    if (ChildCount(gCurDoc->root) != rows + 1) {
      state.SkipWithError("no conclusion came");
      break;
    }
    StartedProgram::Close(view);
    view = StartedProgram::OpenAndPaint(path);
    SelectTheStatement();
    state.ResumeTiming();
  }
  StartedProgram::Close(view);
  std::remove(path.c_str());
}
BENCHMARK(BM_MenuSimplify)->Unit(benchmark::kMillisecond);

void BM_EngineSimplify(benchmark::State& state) {
  const std::string path = Notebook();
  NotebookView* view = StartedProgram::OpenAndPaint(path);
  const ObjHandle sum = ChildAt(TheStatement(), 0);
  for (auto _ : state) {
    ObjHandle result = kNoObj;
    if (RunGuarded([&] { result = SimplifyStep(DupObj(sum)); }) != 0) {
      ClearFailing();
      state.SkipWithError("Simplify failed");
      break;
    }
    DisposeObj(result);
  }
  StartedProgram::Close(view);
  std::remove(path.c_str());
}
BENCHMARK(BM_EngineSimplify)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
