#include "derive/recompute.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "algebra/builtin_naming.h"
#include "algebra/matrix_algebra.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/current_objects.h"
#include "core/declaration_hold.h"
#include "core/engine_services.h"
#include "core/name_binding.h"
#include "core/notebook_doc.h"
#include "core/owned_obj.h"
#include "core/sel_range.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "core/change_report.h"
#include "derive/compute_scope.h"
#include "derive/statement_flags.h"
#include "derive/selected_parts.h"
#include "derive/step_nodes.h"
#include "derive/step_paths.h"

namespace zv {
namespace {

// What one step of the queue did: nothing to stop the pass (the conclusion was clean, or was
// recomputed and others may follow), the pass stopped (a conclusion was recomputed or a cycle
// marked), or it stopped at a conclusion that waits for an empty slot to be filled.
enum class ChainStep { kGoOn, kStopped, kWaits };

bool IsDirtyConclusion(ObjHandle obj) {
  return obj && IsLiveHandle(obj) && TypeOf(obj) == 'C' && HasStatementFlag(obj, kStatementDirty);
}

void MarkCircular(const std::vector<ObjHandle>& visited, NotebookDoc& doc) {
  for (ObjHandle c : visited) {
    SetStatementError(c, kErrCircularCascade);
    SetStatementFlag(c, kStatementDirty, false);
    Changes().Relayout(c);
    doc.recomputeQueue.Remove(c);
  }
}

// Whether the conclusion waits for an assumption it was made from to have its empty slot filled.
bool WaitsForEmptySlot(ObjHandle c) {
  if (!HasStatementFlag(c, kStatementDerived)) return false;
  int count = ContingencyCount(c);
  if (count == 0) return false;
  ObjHandle last = ContingencyAt(c, count - 1);
  return IsLiveHandle(last) && TypeOf(last) == 'A' && HasEmptySlot(ChildAt(last, 0));
}

// Walks up from c to the first dirty conclusion whose sources are clean and recomputes it.
ChainStep ReComputeChain(ObjHandle c, NotebookDoc& doc) {
  if (!IsDirtyConclusion(c)) {
    doc.recomputeQueue.Remove(c);
    return ChainStep::kGoOn;
  }
  QueueReCompute(c);
  std::vector<ObjHandle> visited;
  std::unordered_set<uint32_t> seen;
  int steps = 0;
  for (int i = 0; i < ContingencyCount(c);) {
    ObjHandle s = ContingencyAt(c, i);
    if (!IsDirtyConclusion(s)) {
      ++i;
      continue;
    }
    c = s;
    QueueReCompute(s);
    i = 0;
    if (++steps <= kChainStepsBeforeCycleCheck) continue;
    if (!seen.insert(s.value).second) {
      MarkCircular(visited, doc);
      return ChainStep::kStopped;
    }
    visited.push_back(s);
  }
  if (WaitsForEmptySlot(c)) return ChainStep::kWaits;
  uint8_t savedAutoSimplify = gAutoSimplifyOn, savedAutoCasing = gAutoCasingOn;
  bool savedEngineAutoSimplify = EngineAutoSimplify();
  // No question is asked while a conclusion is recomputed, also by the full re-encode it may
  // start: names stay undeclared, and the next computation a person runs asks about them.
  bool savedAsk = AskToDeclare();
  SetAskToDeclare(false);
  gReplaying = true;
  int failure = RunGuarded([&] {
    DeclarationHold noQuestions;
    ReComputeConclusion(c);
    if (!doc.recomputeQueue.Remove(c)) AssertionFailure("couldn't remove conc");
  });
  gAutoSimplifyOn = savedAutoSimplify;
  gAutoCasingOn = savedAutoCasing;
  SetEngineAutoSimplify(savedEngineAutoSimplify);
  SetAskToDeclare(savedAsk);
  gReplaying = false;
  FailIfError(failure);
  return ChainStep::kStopped;
}

void QueueDirtyIn(ObjHandle container) {
  for (int i = FirstProp(container); i < ChildCount(container); ++i) {
    ObjHandle prop = ChildAt(container, i);
    if (!prop) continue;
    if (IsDirtyConclusion(prop)) QueueReCompute(prop);
    if (IsContainer(prop)) QueueDirtyIn(prop);
  }
}

// 1022 and 1023: the conclusion starts again from a copy of its source.
void ReplayCopyOfSource(const StepNode& node, ObjHandle c) {
  if (node.words.empty()) FailWithObj(kErrSelectionGone, ChildAt(c, 0));
  ObjHandle source = StepPathChild(c, node.words[0]);
  ObjHandle expr = ChildAt(source, 0);
  OwnedObj copy(DupObj(expr));
  if (!IsRelation(expr)) {
    OwnedObj right(DupObj(expr));
    copy.reset(NewEquation(copy.release(), right.release()));
  }
  SetChild(c, 0, copy.release());
}

// 1021: the right side becomes the source equation's left side minus its right side.
void ReplaySourceDifference(const StepNode& node, ObjHandle c) {
  if (node.words.empty()) FailWithObj(kErrSelectionGone, ChildAt(c, 0));
  ObjHandle source = StepPathChild(c, node.words[0]);
  ObjHandle equation = ChildAt(source, 0);
  if (TypeOf(equation) != '=') FailWithObj(kErrNoLongerEquationForGraph, equation);
  ObjHandle target = ChildAt(c, 0);
  if (TypeOf(target) != '=') FailWithObj(kErrSelectionGone, target);
  OwnedObj left(DupObj(ChildAt(equation, 0)));
  OwnedObj right(DupObj(ChildAt(equation, 1)));
  SetChild(target, 1, NewDifference(left.release(), right.release()));
}

// A computation replayed on the part its path names.
std::unordered_map<int32_t, StepReplay> gReplays;

bool IsReplayedElsewhere(int32_t op) {
  switch (op) {
    case 9: case 10: case 15: case 17:
    case kStepVariantBase + 9: case kStepVariantBase + 10: case kStepVariantBase + 11:
    case kStepVariantBase + 17: return true;
    default: return false;
  }
}

}  // namespace

bool gReplaying = false;

void RegisterStepReplay(int32_t op, StepReplay replay) {
  if (replay) gReplays[op] = replay;
  else gReplays.erase(op);
}

void ReplayAtRecordedPath(ObjHandle c, const StepNode& node,
                          const std::function<ObjHandle(ObjHandle part, size_t afterPath)>& compute) {
  ComputeScope scope(c);
  DecodedSelection sel;
  size_t afterPath = DecodeStepPath(c, node.words, 0, sel);
  SelRange range = DecodeRange(sel.object, sel.range);
  OwnedObj part(ExtractPart(sel.object, range, false));
  if (!part.get()) FailWithObj(kErrSelectionGone, sel.object);
  ObjHandle result = compute(part.release(), afterPath);
  ReplacePart(sel.object, range, result);
}

void QueueReCompute(ObjHandle conclusion) {
  NotebookDoc* doc = DocOfObj(conclusion);
  if (doc == nullptr) AssertionFailure("QueueReCompute");
  if (!doc->recomputeQueue.Contains(conclusion)) doc->recomputeQueue.Push(conclusion);
}

void DequeueReCompute(ObjHandle prop) {
  for (NotebookDoc* doc = DocList(); doc != nullptr; doc = doc->next) doc->recomputeQueue.Remove(prop);
}

ReComputeStep StepReComputeQueue(NotebookDoc& doc) {
  if (doc.recomputeQueue.IsEmpty()) return ReComputeStep::kEmpty;
  ReComputeStep step = ReComputeStep::kWorked;
  while (!doc.recomputeQueue.IsEmpty()) {
    const ChainStep chain = ReComputeChain(doc.recomputeQueue.Front(), doc);
    if (chain == ChainStep::kGoOn) continue;
    if (chain == ChainStep::kWaits) step = ReComputeStep::kWaits;
    break;
  }
  if (doc.recomputeQueue.IsEmpty() && gFrontView != nullptr) Changes().RepaintAll(&doc);
  return step;
}

bool ProcessReComputeQueue(NotebookDoc& doc) {
  return StepReComputeQueue(doc) != ReComputeStep::kEmpty;
}

bool StopReComputeQueue(NotebookDoc& doc) {
  if (doc.recomputeQueue.IsEmpty()) return false;
  doc.recomputeQueue.Clear();
  return true;
}

void QueueDirtyConclusions() {
  if (ObjHandle root = CurrentRoot()) QueueDirtyIn(root);
}

void ReComputeAll(NotebookDoc& doc) {
  while (StepReComputeQueue(doc) == ReComputeStep::kWorked) PollInterrupt();
}

bool ReComputeConclusion(ObjHandle c) {
  if (!HasStatementFlag(c, kStatementDirty)) return false;
  // A replay never asks the user to name a built-in: such a step fails with a stored error.
  NoNamingQuestions noQuestions;
  if (CurrentRoot()) Engine().ReEncodeIfDirty();
  Selection saved = SaveSelectionAround(c);
  ClearAlertObj();
  // Escape leaves the conclusion as it was before its replay began, still dirty.
  const ObjHandle expr = ChildAt(c, 0);
  OwnedObj before(expr ? DupObj(expr) : kNoObj);
  int failure = RunGuarded([&] {
    for (const StepNode* node = StepsOf(c); node != nullptr; node = node->next) {
      PollInterrupt();
      gAutoSimplifyOn = node->autoSimplify;
      gAutoCasingOn = node->autoCasing;
      SetEngineAutoSimplify(node->autoSimplify != 0);
      gRecordedAnswers = node->answers;
      gDeterminantByElimination = (node->flag & kStepFlagElimination) != 0;
      ReplayStep(*node, c);
    }
  });
  gDeterminantByElimination = false;
  gRecordedAnswers = kNoRecordedAnswers;
  SetSelection(saved);
  if (failure == kErrUserInterrupt) {
    SetChild(c, 0, before.release());
    Changes().Relayout(c);
    ClearFailing();
    ClearAlertObj();
    Fail(kErrUserInterrupt);
  }
  SetStatementError(c, failure);
  SetStatementFlag(c, kStatementDirty, false);
  Changes().Relayout(c);
  if (failure != 0) {
    ClearFailing();
    ClearAlertObj();
  }
  return true;
}

void ReplayStep(const StepNode& node, ObjHandle c) {
  auto registered = gReplays.find(node.op);
  if (registered != gReplays.end()) return registered->second(node, c);
  switch (node.op) {
    case kStepCopyNonRelation:
    case kStepCopyRelation: return ReplayCopyOfSource(node, c);
    case kStepSourceDifference: return ReplaySourceDifference(node, c);
    default:
      if (IsReplayedElsewhere(node.op)) return;
      return ReplayAtRecordedPath(
          c, node, [&](ObjHandle part, size_t) { return RunStep(node.op, part); });
  }
}

bool HasEmptySlot(ObjHandle expr) {
  std::vector<ObjHandle> pending{expr};
  while (!pending.empty()) {
    ObjHandle obj = pending.back();
    pending.pop_back();
    if (!obj) continue;
    if (TypeOf(obj) == '?') return true;
    for (int i = FirstChildIndex(obj); i < ChildCount(obj); ++i) pending.push_back(ChildAt(obj, i));
  }
  return false;
}

}  // namespace zv
