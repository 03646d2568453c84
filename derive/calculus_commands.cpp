#include "derive/calculus_commands.h"

#include <cstdint>
#include <vector>

#include "algebra/integrate_by_parts.h"
#include "algebra/taylor.h"
#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/current_document.h"
#include "core/engine_services.h"
#include "core/name_binding.h"
#include "core/owned_obj.h"
#include "core/sel_range.h"
#include "core/selection.h"
#include "core/change_report.h"
#include "derive/compute_scope.h"
#include "derive/conclusions.h"
#include "derive/encode.h"
#include "derive/contingency_lists.h"
#include "derive/recompute.h"
#include "derive/selected_copies.h"
#include "derive/selection_apply.h"
#include "derive/step_nodes.h"
#include "derive/step_paths.h"
#include "derive/step_words.h"

namespace zv {
namespace {

// Ends the list of part paths an Integrate by Parts step records.
constexpr int32_t kPartsListEnd = -5;
constexpr int32_t kStepWordsMark = -1;

// Taylor's step words after the path: -1, the number of terms, a reserved word, -1, then the
// contingency indexes of the point's and of the variable's declarations (-1: none). Older steps
// hold the number of terms first and no reserved word.
ObjHandle TaylorRecordingStep(ObjHandle e) {
  const TaylorResult applied = TaylorApplyChoosing(e);
  OwnedObj result(applied.series);
  const TaylorChoice& choice = applied.choice;
  const int32_t words[] = {kStepWordsMark, choice.terms, 0, kStepWordsMark};
  RememberWords(words, 4);
  ObjHandle conclusion = ComputingProp();
  RecordContingency(conclusion, choice.pointDecl);
  RecordContingency(conclusion, choice.variableDecl);
  return result.release();
}

int32_t WordAt(const StepNode& node, size_t pos, ObjHandle c) {
  if (pos >= node.words.size()) FailWithObj(kErrSelectionGone, ChildAt(c, 0));
  return node.words[pos];
}

// A name bound to the declaration a recorded contingency index points at; null for -1.
ObjHandle RecordedName(ObjHandle c, int32_t index) {
  if (index < 0) return kNoObj;
  return NewBoundVar(StepPathChild(c, index));
}

void ReplayTaylor(const StepNode& node, ObjHandle c) {
  ReplayAtRecordedPath(c, node, [&](ObjHandle part, size_t pos) {
    OwnedObj expression(part);
    int32_t terms;
    if (WordAt(node, pos, c) == kStepWordsMark) {
      terms = WordAt(node, pos + 1, c);
      pos += 3;
    } else {
      terms = WordAt(node, pos, c);
      pos += 1;
    }
    if (WordAt(node, pos, c) != kStepWordsMark) FailWithObj(kErrSelectionGone, ChildAt(c, 0));
    OwnedObj point(RecordedName(c, WordAt(node, pos + 1, c)));
    OwnedObj variable(RecordedName(c, WordAt(node, pos + 2, c)));
    // A step whose dialog was cancelled changed nothing.
    if (!variable) return expression.release();
    return TaylorStep(expression.release(), ClampTaylorOrder(terms - 1) + 1, variable.get(),
                      point.get());
  });
}

void ReplayIntegrateByParts(const StepNode& node, ObjHandle c) {
  ComputeScope scope(c);
  Selection parts;
  size_t pos = 0;
  int count = 0;
  while (WordAt(node, pos, c) >= kPartsListEnd + 1) {
    if (count == kMaxSelEntries) FailWithObj(kErrSelectionGone, ChildAt(c, 0));
    DecodedSelection sel;
    pos = DecodeStepPath(c, node.words, pos, sel);
    SetSelEntry(parts.entries[count++], sel.object, DecodeRange(sel.object, sel.range));
  }
  IntegrateByPartsAt(parts);
}

}  // namespace

void TaylorCommand() { ApplyToSelection(TaylorRecordingStep, kComputationTaylor); }

void IntegrateByPartsCommand() {
  Selection* selection = CurrentSelection();
  if (gCurDoc == nullptr || selection == nullptr || SelectionCount(*selection) == 0) return;
  FindPartsIntegral(*selection);
  Engine().FinishApply();
  // The command asks about the names of what it computes, not of every row.
  const SelectionQuestionsScope questions;
  Engine().ReEncodeIfDirty();
  Selection working;
  TakeSelection(working);
  int failure = RunGuarded([&] {
    CopySelectedRoots(working.entries, nullptr, 0, false);
    ObjHandle conclusion = OwningProp(working.entries[0].obj);
    for (int i = 0; working.entries[i].obj; ++i)
      RememberSelPath(conclusion, working.entries[i].obj, working.entries[i].range);
    RememberWord(kPartsListEnd);
    ObjHandle result = IntegrateByPartsAt(working);
    RecordStep(kComputationIntegrateByParts, conclusion);
    Select_Nowin(result, kRangeWhole);
    Changes().Relayout(result);
    Changes().Relayout(conclusion);
    MarkNotebookChanged();
  });
  if (failure != 0) {
    ClearRemember();
    RetargetSelection(working.entries);
    SetSelection(working);
    Fail(failure);
  }
  Changes().ShowSelection();
}

void RegisterCalculusReplays() {
  RegisterStepReplay(kComputationTaylor, ReplayTaylor);
  RegisterStepReplay(kComputationIntegrateByParts, ReplayIntegrateByParts);
}

void WithdrawCalculusReplays() {
  RegisterStepReplay(kComputationTaylor, nullptr);
  RegisterStepReplay(kComputationIntegrateByParts, nullptr);
}

}  // namespace zv
