// Editing the top row of a 10,000-row notebook whose every tenth row is a conclusion derived from
// the one before (1,000 conclusions in one chain back to the top row), inside the started program
// under the offscreen platform. The edit is made as a key would make it; then the program's own
// message loop runs until every conclusion is recomputed and the window painted. Reported: the
// whole time, and the longest stretch the program spent without looking at its events (the edit
// itself, or one turn of the message loop).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/started_program.h"
#include "algebra/simp_entry.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/engine_services.h"
#include "core/notebook_doc.h"
#include "core/notebook_files.h"
#include "core/notebook_view.h"
#include "derive/conclusions.h"
#include "derive/recompute.h"
#include "derive/step_nodes.h"
#include "derive/step_words.h"
#include "exprtext/expr_text.h"
#include "shell/app/application.h"
#include "shell/app/notebook_window.h"

namespace zv {
namespace {

using bench::StartedProgram;
using bench::TheStartedProgram;
using Clock = std::chrono::steady_clock;

constexpr size_t kRows = 10000;
constexpr size_t kConclusionEvery = 10;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The equations of the notebook's root, in order (a new notebook's own rows left out).
std::vector<ObjHandle> Statements(const NotebookDoc& doc) {
  std::vector<ObjHandle> statements;
  for (int i = FirstProp(doc.root); i < ChildCount(doc.root); ++i) {
    ObjHandle row = ChildAt(doc.root, i);
    if ((TypeOf(row) == 'A' || TypeOf(row) == 'C') && TypeOf(ChildAt(row, 0)) == '=')
      statements.push_back(row);
  }
  return statements;
}

ObjHandle TopRow(const NotebookDoc& doc) { return Statements(doc).front(); }

// Writes the notebook: rows of assumptions y=x+x, every tenth made a conclusion of the one
// before (a copy of it with its right side simplified), recomputed once and saved.
std::string Notebook() {
  std::string rows;
  for (size_t i = 0; i < kRows; ++i) rows += "~A(y=x+x)~p0\r\n0 ";
  const std::string plain = TheStartedProgram().WriteNotebook("cascade_plain", rows);
  NotebookView* view = StartedProgram::OpenAndPaint(plain);
  view->activate();
  NotebookDoc& doc = *view->doc;
  const std::vector<ObjHandle> statements = Statements(doc);
  if (statements.size() != kRows) std::abort();
  ObjHandle source = statements.front();
  for (size_t i = kConclusionEvery; i < statements.size(); i += kConclusionEvery) {
    ObjHandle row = statements[i];
    txconc(row, source);
    RememberSelPath(row, ChildAt(ChildAt(row, 0), 1), kCodeWhole);
    RecordStep(kComputationSimplify, row);
    source = row;
  }
  Engine().PropositionChanged(ChildAt(TopRow(doc), 0));
  QueueDirtyConclusions();
  ReComputeAll(doc);
  std::string path = "/tmp/zv_bench_cascade.zvn";
  if (StatementError(source) != 0 || !SaveNotebookFile(doc, path, view)) std::abort();
  StartedProgram::Close(view);
  std::remove(plain.c_str());
  return path;
}

void BM_EditTopRowOfCascade(benchmark::State& state) {
  const std::string path = Notebook();
  double longest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    NotebookView* view = StartedProgram::OpenAndPaint(path);
    view->activate();
    NotebookDoc& doc = *view->doc;
    state.ResumeTiming();
    const Clock::time_point edited = Clock::now();
    SetChild(TopRow(doc), 0, test::Parse("y=x+x+x"));
    Engine().PropositionChanged(ChildAt(TopRow(doc), 0));
    ApplyChangesInFront();
    longest = std::max(longest, MillisecondsSince(edited));
    if (doc.recomputeQueue.IsEmpty()) state.SkipWithError("the edit queued no conclusion");
    do {
      const Clock::time_point turn = Clock::now();
      PumpMessages();
      longest = std::max(longest, MillisecondsSince(turn));
    } while (!doc.recomputeQueue.IsEmpty());
    PumpMessages();
    state.PauseTiming();
    StartedProgram::Close(view);
    state.ResumeTiming();
  }
  std::remove(path.c_str());
  state.counters["longest_ms_between_event_checks"] = longest;
}
BENCHMARK(BM_EditTopRowOfCascade)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zv
