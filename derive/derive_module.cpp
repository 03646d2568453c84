/*
 * Connects the derivation layer to the rest of the engine. Starting it registers the copy and
 * dispose operations, the computations and the step replays, then installs a service object whose
 * methods forward to the layer's functions. Stopping it withdraws the replays, puts the earlier
 * services back and clears the knowledge tables. The installed object and the one it replaced are
 * kept in a single static, so start and stop must be paired.
 */
#include "derive/derive_module.h"

#include "algebra/deriv.h"
#include "algebra/dlinear_range.h"
#include "core/dup_dispose.h"
#include "core/engine_services.h"
#include "core/notebook_doc.h"
#include "derive/apply_command.h"
#include "derive/big_expand.h"
#include "derive/calculus_commands.h"
#include "derive/cascades.h"
#include "derive/commands.h"
#include "derive/commute_drag.h"
#include "derive/computations.h"
#include "derive/conclusions.h"
#include "derive/encode.h"
#include "derive/graph_macro_steps.h"
#include "derive/isolate.h"
#include "derive/limit_macros.h"
#include "derive/macros.h"
#include "derive/recompute.h"
#include "derive/rule_commands.h"
#include "derive/solving_macros.h"
#include "derive/step_history.h"
#include "derive/substitute.h"
#include "derive/take.h"
#include "derive/working_statements.h"
#include "numeric/builtin_table.h"
#include "numeric/knowledge.h"

namespace zv {
namespace {

// Many methods share their name with the function they forward to. The zv:: in front is needed
// there: without it the name would resolve to the method itself, which would call itself without
// end.
class DeriveServices final : public EngineServices {
 public:
  void PropositionChanged(ObjHandle obj) override { zv::PropositionChanged(obj); }
  void PropositionRemoved(ObjHandle prop) override { zv::PropositionRemoved(prop); }
  void PropagateChange(ObjHandle container, ObjHandle changed, bool detach) override {
    zv::PropagateChange(container, changed, detach);
  }
  ObjHandle Derivative(ObjHandle f, ObjHandle x) override { return SymbolicDerivative(f, x); }
  bool CheckDLinearRange(ObjHandle product, int start, int end) override {
    return zv::CheckDLinearRange(product, start, end);
  }
  // The function returns whether the declarations are sound, but this interface has no result, so
  // callers here do not learn of a name declared twice.
  void ReEncodeIfDirty() override { zv::ReEncodeIfDirty(); }
  void ReEncodeAll(ObjHandle root) override { zv::ReEncodeAll(root); }
  // Only a mark is set; the next ReEncodeIfDirty then does a full encode instead of a light one.
  void MarkDeclarationsChanged() override { MarkKnowledgeDirty(); }
  bool GuessWorkingStatement(ObjHandle name, const char* kinds) override {
    return zv::GuessWorkingStatement(name, kinds);
  }
  ObjHandle FunctionDefinitionWithoutWildcards(ObjHandle name) override {
    return zv::FunctionDefinitionWithoutWildcards(name);
  }
  bool StaysWorking(ObjHandle statement) override { return zv::StaysWorking(statement); }
  void StatementEditEnded(ObjHandle statement) override { EndWorkingStatementEdit(statement); }
  // False tells the caller that the id has neither a command of its own nor a registered step.
  bool ApplyComputation(int id) override { return ApplyComputationCommand(id); }
  bool ProcessReComputeQueue(NotebookDoc& doc) override { return zv::ProcessReComputeQueue(doc); }
  bool ReplayingStep() override { return gReplaying; }
  bool ReplayedBigExpandAnswer(int& answer) override { return zv::ReplayedBigExpandAnswer(answer); }
  void NoteBigExpandAnswer(int answer) override { zv::NoteBigExpandAnswer(answer); }
  void WriteStepHistory(stream& out, ObjHandle conclusion) override {
    zv::WriteStepHistory(out, conclusion);
  }
  void ReadStepHistory(oIStream& in, ObjHandle conclusion, int fileVersion) override {
    // The argument order differs: the interface takes the stream first, the function the
    // conclusion.
    zv::ReadStepHistory(conclusion, in, fileVersion);
  }
  void ApplyKey(int code) override { zv::ApplyKey(code); }
  void FinishApply() override { zv::FinishApply(); }
  bool ApplyInProgress() override { return CurrentApply().applying; }
  void PredefinedMeanings(const char* text, int meanings[kMaxPredefinedMeanings]) override {
    BuiltinIdsNamed(text, meanings, kMaxPredefinedMeanings);
  }
  const char* BuiltinName(int id) override {
    const BuiltinEntry* entry = FindBuiltinEntry(id);
    // An id that is not in the table gives null, so callers must check before using the text.
    return entry != nullptr ? BuiltinNameText(*entry) : nullptr;
  }
  int BuiltinClass(int id) override {
    const BuiltinEntry* entry = FindBuiltinEntry(id);
    // Here 0 stands for an id that is not in the table.
    return entry != nullptr ? static_cast<int>(entry->kind) : 0;
  }
};

// The derivation layer's services as installed: ours, and the ones they replaced (put back when
// the module stops).
struct InstalledServices {
  DeriveServices ours;
  EngineServices* replaced = nullptr;
};
// Static storage keeps the service object alive for as long as the engine holds the pointer to it.
InstalledServices gInstalled;

}  // namespace

// The services are installed last, so by the time a call can arrive through them, the operations,
// computations and replays are registered.
void StartDeriveModule() {
  RegisterConclusionOps();
  RegisterBuiltinComputations();
  RegisterCalculusReplays();
  RegisterIsolateReplays();
  RegisterSubstituteReplays();
  RegisterTakeReplay();
  RegisterCommuteMoveReplay();
  RegisterApplyReplay();
  RegisterTransformReplay();
  RegisterMacroComputations();
  RegisterLimitMacroComputations();
  RegisterSolvingMacroReplays();
  RegisterGrabSteps();
  // The first computation encodes everything.
  MarkKnowledgeDirty();
  EngineServices* previous = InstallEngineServices(&gInstalled.ours);
  // On a second start without a stop, the previous services are our own. Storing them would lose
  // the real predecessor, and stopping would then put this object back instead of removing it.
  if (previous != &gInstalled.ours) gInstalled.replaced = previous;
}

// The replays and macro computations registered at the start are withdrawn in the same order. The
// conclusion operations and the built-in computations are not withdrawn here, so conclusions can
// still be copied and freed afterwards.
void StopDeriveModule() {
  WithdrawCalculusReplays();
  WithdrawIsolateReplays();
  WithdrawSubstituteReplays();
  WithdrawTakeReplay();
  WithdrawCommuteMoveReplay();
  WithdrawApplyReplay();
  WithdrawTransformReplay();
  WithdrawMacroComputations();
  WithdrawLimitMacroComputations();
  WithdrawSolvingMacroReplays();
  WithdrawGrabSteps();
  // The predecessor goes back before the pointer to it is cleared; it is null if nothing had been
  // installed before the start.
  InstallEngineServices(gInstalled.replaced);
  gInstalled.replaced = nullptr;
  // Drops the knowledge tables built by encoding; the next start marks them dirty, so they are
  // built again.
  ClearKnowledge();
}

}  // namespace zv
