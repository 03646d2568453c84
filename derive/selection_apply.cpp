#include "derive/selection_apply.h"

#include <algorithm>
#include <vector>

#include "algebra/equiv.h"
#include "algebra/matrix_algebra.h"
#include "base/errors.h"
#include "base/host.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/engine_services.h"
#include "core/notebook_doc.h"
#include "core/outline_rows.h"
#include "core/owned_obj.h"
#include "core/sel_range.h"
#include "core/statement_record.h"
#include "core/undo_journal.h"
#include "core/change_report.h"
#include "derive/apply_command.h"
#include "derive/compute_scope.h"
#include "derive/conclusions.h"
#include "derive/contingency_lists.h"
#include "derive/selected_parts.h"
#include "derive/step_nodes.h"
#include "derive/step_words.h"

namespace zv {
namespace {

constexpr int kVkControl = 17;
constexpr int kVkMenu = 18;  // the Alt key

bool KeyHeld(int virtualKey) { return (CurrentHost().KeyState(virtualKey) & 0x8000) != 0; }

// The copy table of the last CopySelectedRoots.
struct CopyTable {
  std::vector<ObjHandle> sources;
  std::vector<ObjHandle> copies;
  std::vector<bool> relation;  // the copy is the source as it is (not e = e)
  std::vector<int> entryMap;   // per entry: its source's index, or -1 when computed in place
};
CopyTable gTable;

int EntryCount(const SelEntry* entries) {
  int n = 0;
  while (n < kMaxSelEntries && entries[n].obj) ++n;
  return n;
}

// The object standing in a copy for the part of source i that is compared and mapped.
ObjHandle CopyRootOf(size_t i) {
  ObjHandle expr = ExpressionOf(gTable.copies[i]);
  return gTable.relation[i] ? gTable.copies[i] : ChildAt(expr, 1);
}
ObjHandle SourceRootOf(size_t i) {
  return gTable.relation[i] ? gTable.sources[i] : ExpressionOf(gTable.sources[i]);
}

void PrepareCopies(const SelEntry* entries) {
  UndoReset();
  gTable = {};
  std::vector<ObjHandle> inPlace;
  for (int j = 0, n = EntryCount(entries); j < n; ++j) {
    ObjHandle p = GetSelProp(entries[j]);
    if (TypeOf(p) == 'N' || TypeOf(p) == 'V') Fail(kErrTableOrDeclaration);
    if (!gComputeInPlace && IsStatement(p)) {
      auto it = std::find(gTable.sources.begin(), gTable.sources.end(), p);
      gTable.entryMap.push_back(static_cast<int>(it - gTable.sources.begin()));
      if (it == gTable.sources.end()) gTable.sources.push_back(p);
      continue;
    }
    gTable.entryMap.push_back(-1);
    if (std::find(inPlace.begin(), inPlace.end(), p) != inPlace.end()) continue;
    inPlace.push_back(p);
    UndoSave(ParentOf(p), IndexInParent(p));
  }
}

int32_t FirstStepFlag(ObjHandle source) {
  for (const StepNode* node = StepsOf(source); node != nullptr; node = node->next)
    if (node->flag != 0) return node->flag;
  return 0;
}

// Where a copy goes: after its source, one level deeper; or, when an extra source lies in a
// container inside the source's, at the end of that container.
void PlaceCopy(ObjHandle copy, ObjHandle source, const ObjHandle* extras, int extraCount) {
  ObjHandle s = ParentOf(source);
  for (int k = 0; k < extraCount; ++k) {
    ObjHandle other = OwningContainer(extras[k]);
    if (ObjHandle outer = AncestorOfPair(s, other)) s = outer == s ? other : s;
  }
  if (s != ParentOf(source)) return AppendProp(copy, s);
  InsertPropIndented(copy, source);
  ObjHandle head = StartOfRowProp(source);
  uint8_t& flags = Hdr(head).flags;
  if ((flags & kObjCollapsed) && !(flags & kObjLocked)) {
    flags &= static_cast<uint8_t>(~kObjCollapsed);
    Hdr(copy).flags &= static_cast<uint8_t>(~kObjCollapsed);
    Changes().RepaintAll(gCurDoc);
  }
}

void MakeCopies(const ObjHandle* extras, int extraCount, bool forceAsIs) {
  for (ObjHandle source : gTable.sources) {
    OwnedObj copy(DupObj(source));
    SetStatementFlag(copy.get(), kStatementDefinition, false);
    bool relation = IsRelation(ExpressionOf(source)) || forceAsIs;
    gTable.relation.push_back(relation);
    if (!relation) {
      OwnedObj right(DupObj(ExpressionOf(copy.get())));
      ObjHandle left = TakeChild(copy.get(), 0);
      SetChild(copy.get(), 0, NewEquation(left, right.release()));
    }
    txconc(copy.get(), source);
    if (StepNode* first = StepsOf(copy.get())) first->flag = FirstStepFlag(source);
    for (int k = 0; k < extraCount; ++k) AddContingency(copy.get(), OwningProp(extras[k]));
    PlaceCopy(copy.get(), source, extras, extraCount);
    gTable.copies.push_back(copy.release());
    UndoSavePropIns(gTable.copies.back());
  }
}

void MapIntoCopies(SelEntry* entries) {
  for (int j = 0, n = EntryCount(entries); j < n; ++j) {
    int k = gTable.entryMap[static_cast<size_t>(j)];
    if (k < 0) continue;
    size_t i = static_cast<size_t>(k);
    SelEntry& entry = entries[j];
    if (!gTable.relation[i] && entry.obj == gTable.sources[i]) {
      entry = {CopyRootOf(i), kRangeWhole};
      continue;
    }
    entry.obj = InsideObj(SourceRootOf(i), entry.obj, CopyRootOf(i));
  }
}

// Maps the entries that point into withdrawn copies back into their sources and deletes those
// copies. `unchanged` says which copies go.
void WithdrawCopies(SelEntry* entries, const std::vector<bool>& unchanged) {
  for (int j = 0, n = EntryCount(entries); j < n; ++j) {
    for (size_t i = 0; i < gTable.copies.size(); ++i) {
      if (!unchanged[i] || !IsWithin(entries[j].obj, CopyRootOf(i))) continue;
      entries[j].obj = InsideObj(CopyRootOf(i), entries[j].obj, SourceRootOf(i));
      break;
    }
  }
  for (size_t i = 0; i < gTable.copies.size(); ++i) {
    if (!unchanged[i]) continue;
    ObjHandle copy = gTable.copies[i];
    ObjHandle parent = ParentOf(copy);
    int index = IndexInParent(copy);
    UndoSavePropDel(copy);
    DeleteChildRange(parent, index, index + 1);
    if (index < ChildCount(parent)) Changes().Relayout(ChildAt(parent, index));
  }
  gTable = {};
}

void RemoveUnchangedCopies(SelEntry* entries) {
  std::vector<bool> unchanged(gTable.copies.size());
  for (size_t i = 0; i < gTable.copies.size(); ++i) {
    ObjHandle now = gTable.relation[i] ? ExpressionOf(gTable.copies[i]) : CopyRootOf(i);
    unchanged[i] = ExprEqualNumeric(ExpressionOf(gTable.sources[i]), now);
  }
  WithdrawCopies(entries, unchanged);
}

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
    if (matrix) Select_Nowin(placed, entry.range);
    else Select_Nowin(result, kRangeWhole);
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

bool gComputeInPlace = false;

ObjHandle InsideObj(ObjHandle sourceRoot, ObjHandle obj, ObjHandle copyRoot) {
  std::vector<int> path;
  for (; obj != sourceRoot; obj = ParentOf(obj)) {
    if (!obj || !ParentOf(obj)) AssertionFailure("InsideObj");
    path.push_back(IndexInParent(obj));
  }
  // The two trees have the same shape where this is used; should they differ, the deepest
  // object that exists stands for the position.
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    if (*it < FirstChildIndex(copyRoot) || *it >= ChildCount(copyRoot) || !ChildAt(copyRoot, *it))
      break;
    copyRoot = ChildAt(copyRoot, *it);
  }
  return copyRoot;
}

void CopySelectedRoots(SelEntry* entries, const ObjHandle* extraSources, int extraCount,
                       bool forceAsIs) {
  PrepareCopies(entries);
  MakeCopies(extraSources, extraCount, forceAsIs);
  MapIntoCopies(entries);
}

void RetargetSelection(SelEntry* entries) {
  WithdrawCopies(entries, std::vector<bool>(gTable.copies.size(), true));
}

void WithdrawUnchangedCopies(SelEntry* entries) { RemoveUnchangedCopies(entries); }

void ApplyToSelection(StepFunction step, int id) {
  if (gCurDoc == nullptr) return;
  gComputeInPlace = KeyHeld(kVkMenu);
  // The determinant's method is the keys' choice for this command only; the step records it for
  // its replays.
  struct EliminationChoice {
    explicit EliminationChoice(bool on) { gDeterminantByElimination = on; }
    ~EliminationChoice() { gDeterminantByElimination = false; }
  } elimination(gComputeInPlace && KeyHeld(kVkControl));
  // An entry whose record was freed since it was selected names nothing to compute.
  SelDropFreed();
  Selection* selection = CurrentSelection();
  int n = selection ? SelectionCount(*selection) : 0;
  if (n == 0) Fail(kErrNothingSelected);
  if (n == 1 && TypeOf(selection->entries[0].obj) == '?') Fail(kErrOnlyEmptySlot);
  // An Apply in progress is recorded so far and goes on in the result; a failure ends it.
  SuspendApply();
  Engine().ReEncodeIfDirty();
  Selection working;
  TakeSelection(working);
  int failure = RunGuarded([&] {
    CopySelectedRoots(working.entries, nullptr, 0, false);
    ApplyToEntries(step, working.entries, n, id);
  });
  size_t copied = gTable.copies.size();
  if (failure != 0) {
    CurrentApply().resume = false;
    RemoveUnchangedCopies(working.entries);
    // The results selected so far may have gone with their copies.
    SelDropFreed();
    Fail(failure);
  }
  RemoveUnchangedCopies(selection->entries);
  if (copied > 1) Changes().RepaintAll(gCurDoc);
  Changes().ShowSelection();
  ResumeApplying();
}

}  // namespace zv
