/*
 * Fills an empty slot with a part of another statement, on a copy of the slot's statement.
 * FindTakeSource and IsTakeSlot decide what may be carried where, TakeIntoSlot makes the copy and
 * records the step, and ReplayTake repeats the fill on a recompute. The step's words hold the
 * slot's path, the source statement and the part's path, in the order ReplayTake decodes them, so
 * the two must change together.
 */
#include "derive/take.h"

#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/engine_services.h"
#include "core/sel_parts.h"
#include "core/undo_journal.h"
#include "core/change_report.h"
#include "core/view_services.h"
#include "derive/conclusions.h"
#include "derive/recompute.h"
#include "derive/selected_copies.h"
#include "derive/step_nodes.h"
#include "derive/step_paths.h"
#include "derive/step_words.h"

namespace zv {
namespace {

bool IsStatementProp(ObjHandle prop) { return prop && IsStatement(prop); }

// A run from 2 to 2 holds nothing and counts as a caret.
bool IsCaret(const SelRange& range) {
  return range.kind == RangeKind::kCaretBefore || range.kind == RangeKind::kCaretAfter ||
         (range.kind == RangeKind::kRun && range.start == range.end);
}

// A computing copy of the source part put in the slot's place.
ObjHandle PutPartInSlot(const SelEntry& source, ObjHandle slot) {
  ObjHandle part = ExtractSelPart(source, true);
  // This failure comes before the slot is touched.
  if (!part) Fail(kErrSelectionGone);
  ReplaceInParent(slot, part);
  InvalSizeUp(part);
  return part;
}

void ReplayTake(const StepNode& node, ObjHandle c) {
  DecodedSelection slot;
  size_t pos = DecodeStepPath(c, node.words, 0, slot);
  // Words that end with the slot's path name no source statement to go on with.
  if (pos >= node.words.size()) FailWithObj(kErrSelectionGone, ChildAt(c, 0));
  ObjHandle sourceProp = StepPathChild(c, node.words[pos]);
  DecodedSelection part;
  DecodeStepPath(sourceProp, node.words, pos + 1, part);
  const SelEntry source{part.object, DecodeRange(part.object, part.range)};
  PutPartInSlot(source, slot.object);
}

}  // namespace

bool FindTakeSource(SelEntry& source) {
  Selection* selection = gCurDoc ? CurrentSelection() : nullptr;
  if (!selection || SelectionCount(*selection) != 1) return false;
  const SelEntry& entry = selection->entries[0];
  if (!IsLiveEntry(entry) || IsStructuralObj(entry.obj) || TypeOf(entry.obj) == '?' ||
      IsCaret(entry.range))
    return false;
  if (!IsStatementProp(OwningProp(entry.obj))) return false;
  // The caller's entry is written only once every test has passed.
  source = entry;
  return true;
}

bool IsTakeSlot(ObjHandle obj, const SelEntry& source) {
  if (!obj || TypeOf(obj) != '?') return false;
  const ObjHandle prop = OwningProp(obj);
  return IsStatementProp(prop) && prop != OwningProp(source.obj);
}

void TakeIntoSlot(const SelEntry& source, ObjHandle slot) {
  Engine().FinishApply();
  Engine().ReEncodeIfDirty();
  ClearSelection();
  SelEntry entries[2] = {{slot, kRangeWhole}, {kNoObj, kRangeWhole}};
  SetComputeInPlace(false);
  CopySelectedRoots(entries, &source.obj, 1, true);
  // CopySelectedRoots has redirected the entry to the slot inside the copy; the original statement
  // keeps its '?'.
  const ObjHandle copySlot = entries[0].obj;
  const ObjHandle copy = OwningProp(copySlot);
  MarkNotebookChanged();
  UndoResetAndSave(copy);
  ClearRemember();
  // Both paths are remembered before the fill, because PutPartInSlot replaces copySlot and its
  // path could not be taken afterwards.
  RememberSelPath(copy, copySlot, kRangeWhole);
  RecordContingency(copy, source.obj);
  RememberSelPath(OwningProp(source.obj), source.obj, source.range);
  const int failure = RunGuarded([&] {
    PutPartInSlot(source, copySlot);
    RecordStep(kStepTakeByPointing, copy);
  });
  // The words remembered for a failed take are dropped before the error goes on.
  if (failure != 0) {
    ClearRemember();
    Fail(failure);
  }
  Select_Nowin(copy, kRangeWhole);
  Changes().Relayout(copy);
  Changes().ShowSelection();
}

void RegisterTakeReplay() { RegisterStepReplay(kStepTakeByPointing, ReplayTake); }
void WithdrawTakeReplay() { RegisterStepReplay(kStepTakeByPointing, nullptr); }

}  // namespace zv
