// Recompute of a chain of conclusions after the first assumption is edited: each conclusion is
// a copy of the one before with a Simplify step on its right side, so every edit replays the
// whole chain. Reported per conclusion recomputed.
#include <benchmark/benchmark.h>

#include "algebra/simp.h"
#include "base/errors.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/dup_dispose.h"
#include "core/engine_services.h"
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "core/statement_record.h"
#include "core/undo_journal.h"
#include "derive/conclusions.h"
#include "derive/recompute.h"
#include "derive/step_nodes.h"
#include "derive/step_words.h"
#include "exprtext/expr_text.h"
#include "numeric/value_stack.h"
#include "shell/app/application.h"

namespace zv {
namespace {

ObjHandle DeriveFrom(ObjHandle source, ObjHandle root) {
  ObjHandle copy = DupObj(source);
  AppendProp(copy, root);
  txconc(copy, source);
  RememberSelPath(copy, ChildAt(ChildAt(copy, 0), 1), kCodeWhole);
  RecordStep(kComputationSimplify, copy);
  return copy;
}

void BM_RecomputeChain(benchmark::State& state) {
  StartEngineModules(false);
  UndoReset();
  NotebookView* view = NewNotebookDocAndView(nullptr, true);
  view->activate();
  NotebookDoc& doc = *view->doc;
  ObjHandle first = NewAssumption(test::Parse("y=x+x"));
  AppendProp(first, doc.root);
  ObjHandle last = first;
  for (int64_t i = 0; i < state.range(0); ++i) last = DeriveFrom(last, doc.root);
  const char* texts[] = {"y=x+x+x", "y=x+x"};
  int which = 0;
  for (auto _ : state) {
    SetChild(first, 0, test::Parse(texts[which]));
    which ^= 1;
    Engine().PropositionChanged(ChildAt(first, 0));
    QueueDirtyConclusions();
    ReComputeAll(doc);
  }
  if (StatementError(last) != 0) state.SkipWithError("the chain failed to recompute");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  delete view;
  UndoReset();
  test::ResetTestNames();
  StopEngineModules();
}
BENCHMARK(BM_RecomputeChain)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv
