#include "derive/selection_apply.h"

#include <vector>

#include "algebra/matrix_algebra.h"
#include "algebra/simp_entry.h"
#include "base/errors.h"
#include "base/host.h"
#include "core/change_report.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/current_document.h"
#include "core/engine_services.h"
#include "core/notebook_doc.h"
#include "core/owned_obj.h"
#include "core/sel_range.h"
#include "core/statement_record.h"
#include "derive/apply_command.h"
#include "derive/compute_scope.h"
#include "derive/encode.h"
#include "derive/selected_copies.h"
#include "derive/selected_parts.h"
#include "derive/statement_flags.h"
#include "derive/step_nodes.h"
#include "derive/step_words.h"
#include "derive/working_statements.h"
#include "numeric/calc.h"
#include "numeric/calculate.h"

namespace zv {
namespace {

constexpr int kVkControl = 17;
constexpr int kVkMenu = 18;  // the Alt key

// What the status line says when a command's result is its selection unchanged.
constexpr int kStrNothingToSimplify = 1455;
constexpr int kStrSimplifyKeepsLimit = 1456;
constexpr int kStrNothingChanged = 1457;
constexpr int kStrArgumentPlainOnTheRight = 1494;

bool HoldsLimit(ObjHandle top) {
  std::vector<ObjHandle> pending{top};
  while (!pending.empty()) {
    const ObjHandle obj = pending.back();
    pending.pop_back();
    if (TypeOf(obj) == 'l') return true;
    for (int i = FirstChildIndex(obj); i < ChildCount(obj); ++i)
      if (ObjHandle child = ChildAt(obj, i)) pending.push_back(child);
  }
  return false;
}

// Why Calculate leaves top as it is when top applies a function defined as written defines
// nothing: f(x) = x^2, with a plain argument, or v(?t) = 9.8*t, with the argument plain on the
// right. 0 when top applies no such function.
int PlainlyDefinedFunctionStatus(ObjHandle top) {
  std::vector<ObjHandle> pending{top};
  while (!pending.empty()) {
    const ObjHandle obj = pending.back();
    pending.pop_back();
    if (TypeOf(obj) == ';') {
      if (FunctionDefinitionWithoutWildcards(ChildAt(obj, 0)))
        return kErrFunctionArgumentsNotWildcards;
      if (FunctionDefinitionWithPlainArguments(ChildAt(obj, 0))) return kStrArgumentPlainOnTheRight;
    }
    for (int i = FirstChildIndex(obj); i < ChildCount(obj); ++i)
      if (ObjHandle child = ChildAt(obj, i)) pending.push_back(child);
  }
  return 0;
}

int UnchangedStatus(int id, const Selection& selection) {
  // Calculate says why such a function has no value, and how its definition is written.
  if (id == kComputationCalculate)
    for (int j = 0, n = SelectionCount(selection); j < n; ++j)
      if (const int status = PlainlyDefinedFunctionStatus(selection.entries[j].obj)) return status;
  if (id != kComputationSimplify) return kStrNothingChanged;
  for (int j = 0, n = SelectionCount(selection); j < n; ++j)
    if (HoldsLimit(selection.entries[j].obj)) return kStrSimplifyKeepsLimit;
  return kStrNothingToSimplify;
}

bool KeyHeld(int virtualKey) { return (CurrentHost().KeyState(virtualKey) & 0x8000) != 0; }

// Runs the step on a copy of part, recording the step in the entry's proposition.
ObjHandle ComputePart(StepFunction step, int id, ObjHandle prop, ObjHandle part) {
  OwnedObj result;
  int failure = RunGuarded([&] {
    const uint64_t eliminations = EliminationCount();
    result.reset(RunStepFunction(step, part));
    RecordStep(id, prop, EliminationCount() != eliminations);
  });
  if (failure != 0) {
    ClearRemember();
    Fail(failure);
  }
  return result.release();
}

// Applies the step to the entry's part and returns what now stands there; the entry follows it.
ObjHandle ApplyToEntry(StepFunction step, SelEntry& entry, int id) {
  ObjHandle obj = entry.obj;
  ObjHandle prop = OwningProp(obj);
  ComputeScope scope(prop);
  if (!IsStructuralObj(obj)) {
    ObjHandle part = ExtractPart(obj, entry.range, true);
    if (!part) Fail(kErrCaretOnly);
    RememberSelPath(prop, obj, entry.range);
    ObjHandle result = ComputePart(step, id, prop, part);
    bool matrix = TypeOf(obj) == 'm';
    ObjHandle placed = ReplacePart(obj, entry.range, result);
    if (matrix)
      Select_Nowin(placed, entry.range);
    else
      Select_Nowin(result, kRangeWhole);
    MarkNotebookChanged();
    Changes().Relayout(OwningProp(placed));
    entry = {placed, matrix ? entry.range : kRangeWhole};
    return placed;
  }
  if (IsStatement(obj)) {
    RememberSelPath(obj, ExpressionOf(obj), kCodeWhole);
    ObjHandle result = ComputePart(step, id, obj, DupObj(ExpressionOf(obj)));
    SetChild(obj, 0, result);
    Select_Nowin(result, kRangeWhole);
    Changes().Relayout(obj);
    return obj;
  }
  Select_Nowin(obj, kRangeWhole);
  return obj;
}

// Applies the step to every entry in turn. A part's result replaces the records of that part,
// so an entry inside an earlier part is freed by it: such an entry then stands for that part's
// result and is not computed again, and the entries never name a freed record.
void ApplyToEntries(StepFunction step, SelEntry* entries, int count, int id) {
  std::vector<bool> done(static_cast<size_t>(count), false);
  for (int j = 0; j < count; ++j) {
    if (done[static_cast<size_t>(j)]) continue;
    ObjHandle placed = ApplyToEntry(step, entries[j], id);
    for (int k = 0; k < count; ++k) {
      if (IsLiveHandle(entries[k].obj)) continue;
      entries[k] = {placed, kRangeWhole};
      done[static_cast<size_t>(k)] = true;
    }
    SelDropFreed();
  }
}

}  // namespace

void ApplyToSelection(StepFunction step, int id) {
  if (gCurDoc == nullptr) return;
  const bool inPlace = KeyHeld(kVkMenu);
  SetComputeInPlace(inPlace);
  // The determinant's method is the keys' choice for this command only; the step records it for
  // its replays.
  struct EliminationChoice {
    explicit EliminationChoice(bool on) { gDeterminantByElimination = on; }
    ~EliminationChoice() { gDeterminantByElimination = false; }
  } elimination(inPlace && KeyHeld(kVkControl));
  // An entry whose record was freed since it was selected names nothing to compute.
  SelDropFreed();
  Selection* selection = CurrentSelection();
  int n = selection ? SelectionCount(*selection) : 0;
  if (n == 0) Fail(kErrNothingSelected);
  if (n == 1 && TypeOf(selection->entries[0].obj) == '?') Fail(kErrOnlyEmptySlot);
  // An Apply in progress is recorded so far and goes on in the result; a failure ends it.
  SuspendApply();
  // The command asks about the names of what it computes, not of every row.
  const SelectionQuestionsScope questions;
  if (!ReEncodeIfDirty()) {
    // The alert showed the declarations of a name declared twice, selected for the person to
    // put right: the command stops there, leaving the rows as they were.
    CurrentApply().resume = false;
    return;
  }
  Selection working;
  TakeSelection(working);
  int failure = RunGuarded([&] {
    CopySelectedRoots(working.entries, nullptr, 0, false);
    ApplyToEntries(step, working.entries, n, id);
  });
  size_t copied = SelectedCopyCount();
  if (failure != 0) {
    CurrentApply().resume = false;
    WithdrawUnchangedCopies(working.entries);
    // The results selected so far may have gone with their copies.
    SelDropFreed();
    Fail(failure);
  }
  if (WithdrawUnchangedCopies(selection->entries) == copied && copied > 0)
    Changes().SayStatus(UnchangedStatus(id, *selection));
  if (copied > 1) Changes().RepaintAll(gCurDoc);
  Changes().ShowSelection();
  ResumeApplying();
}

}  // namespace zv
