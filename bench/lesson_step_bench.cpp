// What a guided lesson's actions cost beside its pauses, in the started program under the
// offscreen platform, in a notebook of none or 500 assumptions: a typed character (given to the
// command table as a lesson gives it) and a new curve graph (the lessons' direct call), each
// followed by the display pass that shows it before the pause (laid out, the graph drawn, the
// window painted). A step's time is its pauses' (more than two and at most three seconds each)
// plus these.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/started_program.h"
#include "core/child_ops.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "core/sel_range.h"
#include "core/selection.h"
#include "examples/lesson_runner.h"
#include "graphs/graph_additions.h"
#include "graphs/graph_kinds.h"
#include "view/edit/command_codes.h"

namespace zv {
namespace {

using bench::StartedProgram;
using bench::TheStartedProgram;

// A notebook of `rows` assumptions y=x+k, the caret in an empty statement at its end.
std::string Notebook(int rows) {
  std::string body;
  for (int k = 0; k < rows; ++k) body += "~A(y=x+" + std::to_string(k + 1) + ")~p0\r\n0 ";
  body += "~A(?)~p0\r\n0 ";
  return TheStartedProgram().WriteNotebook("lesson_step_" + std::to_string(rows), body);
}

void RunAndShow(int code) {
  const ExampleServices& lesson = ExampleServicesInstalled();
  lesson.runCode(code);
  lesson.showChanges();
}

// A new statement and one character typed into it, each shown as a lesson shows it.
void BM_LessonTypedCharacter(benchmark::State& state) {
  const std::string path = Notebook(static_cast<int>(state.range(0)));
  NotebookView* view = StartedProgram::OpenAndPaint(path);
  for (auto _ : state) {
    RunAndShow(kCmdMathStatement);
    RunAndShow('y');
  }
  state.counters["actions"] = benchmark::Counter(2.0 * static_cast<double>(state.iterations()));
  StartedProgram::Close(view);
  std::remove(path.c_str());
}
BENCHMARK(BM_LessonTypedCharacter)->Arg(0)->Arg(500)->Iterations(100)->Unit(benchmark::kMillisecond);

// E1's third step: a curve graph of the selected y=x^2 made and shown, drawn.
void BM_LessonNewCurveGraph(benchmark::State& state) {
  const std::string path = Notebook(static_cast<int>(state.range(0)));
  NotebookView* view = StartedProgram::OpenAndPaint(path);
  for (const int code : {static_cast<int>('y'), static_cast<int>('='), static_cast<int>('x'),
                         static_cast<int>('^'), static_cast<int>('2')})
    ExampleServicesInstalled().runCode(code);
  const ObjHandle statement = ChildAt(gCurDoc->root, ChildCount(gCurDoc->root) - 1);
  for (auto _ : state) {
    state.PauseTiming();
    ClearSelection();
    Select_Nowin(statement, kRangeWhole);
    state.ResumeTiming();
    NewGraph(kActionNewGraph, kKindCurve);
    ExampleServicesInstalled().showChanges();
  }
  StartedProgram::Close(view);
  std::remove(path.c_str());
}
BENCHMARK(BM_LessonNewCurveGraph)->Arg(0)->Arg(500)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
