/*
 * Moves a run of terms to another gap of its sum, product or dot product and records the move as a
 * replayable step. FindCommuteRun turns the selection into a list, a child range and a depth;
 * CanCommuteRunTo judges a target gap, and CommuteTerms makes the move on a copy. The recorded
 * words are the path of the unmoved run followed by the target, and ReplayCommuteStep reads them
 * back in that order.
 */
#include "derive/commute_drag.h"

#include <cstring>

#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/current_document.h"
#include "core/current_objects.h"
#include "core/engine_services.h"
#include "core/notebook_doc.h"
#include "core/sel_range.h"
#include "core/selection.h"
#include "core/change_report.h"
#include "derive/recompute.h"
#include "derive/selected_copies.h"
#include "derive/step_nodes.h"
#include "derive/step_paths.h"
#include "derive/step_words.h"

namespace zv {
namespace {

bool IsTermList(ObjHandle obj) {
  if (!obj) return false;
  const ObjType type = TypeOf(obj);
  return type == '+' || type == '*' || type == 'd';
}

// A run over every character of a leaf selects the leaf as a term.
bool CoversLeaf(ObjHandle obj, const SelRange& range) {
  // Names and numbers must be covered to the end of their text: for abc the run 0 to 3 counts, 0
  // to 2 does not. For other leaves a non-empty run from 0 is enough.
  if (!IsLeaf(obj) || range.kind != RangeKind::kRun) return false;
  const ObjType type = TypeOf(obj);
  const bool text = type == '\'' || type == 'n';
  return range.start == 0 && range.end > 0 &&
         (!text || range.end >= static_cast<int32_t>(strnlen(TextPayload(obj), kObjTextSize)));
}

// The container of the list as the current theory while the move is judged or made.
class ListTheory {
 public:
  // The destructor clears the current theory instead of restoring an earlier one, so these scopes
  // must not be nested.
  explicit ListTheory(ObjHandle list) { SetCurrentTheory(OwningContainer(list)); }
  ~ListTheory() { SetCurrentTheory(kNoObj); }
  ListTheory(const ListTheory&) = delete;
  ListTheory& operator=(const ListTheory&) = delete;
};

// The run of one child of its parent list, found from `child` at `depth` below the selection.
bool ChildRun(ObjHandle child, int depth, CommuteRun& run) {
  ObjHandle parent = ParentOf(child);
  // A negated term moves with its sign. With b selected in a + -b, the child becomes -b and the
  // depth 1, so the run is recorded at depth 2 below the sum.
  if (parent && TypeOf(parent) == '-' && IsTermList(ParentOf(parent))) {
    child = parent;
    parent = ParentOf(parent);
    ++depth;
  }
  if (!IsTermList(parent)) return false;
  run = {parent, IndexInParent(child), IndexInParent(child) + 1, depth + 1};
  return true;
}

void ReplayCommuteStep(const StepNode& node, ObjHandle c) {
  DecodedSelection sel;
  const size_t pos = DecodeStepPath(c, node.words, 0, sel);
  // The word after the path is the target gap; without it there is no move to replay.
  if (pos >= node.words.size()) FailWithObj(kErrSelectionGone, ChildAt(c, 0));
  ListTheory theory(sel.object);
  // The range is packed with its start in the high 16 bits and its end in the low 16: children 1
  // to 3 are 0x10003.
  ReplayCommuteMove(sel.object, sel.range >> 16, sel.range & 0xFFFF, node.words[pos]);
}

}  // namespace

bool FindCommuteRun(CommuteRun& run) {
  Selection* selection = gCurDoc ? CurrentSelection() : nullptr;
  if (!selection || SelectionCount(*selection) != 1 || !IsLiveEntry(selection->entries[0]))
    return false;
  const SelEntry& entry = selection->entries[0];
  if (IsStructuralObj(entry.obj)) return false;
  if (entry.range.kind == RangeKind::kRun && IsTermList(entry.obj)) {
    if (entry.range.end <= entry.range.start) return false;
    // A run over the whole list has nowhere to go inside it, so it falls through to ChildRun and
    // counts as one child of the list around it.
    if (entry.range.start > 0 || entry.range.end < ChildCount(entry.obj)) {
      run = {entry.obj, entry.range.start, entry.range.end, 0};
      return true;
    }
  } else if (entry.range.kind != RangeKind::kWhole && !CoversLeaf(entry.obj, entry.range)) {
    return false;
  }
  return ChildRun(entry.obj, 0, run);
}

bool CanCommuteRunTo(const CommuteRun& run, int target) {
  ListTheory theory(run.list);
  return CanMoveRange(run.list, run.start, run.end, target);
}

void CommuteTerms(const CommuteRun& run, int target) {
  // Re-encoding can drop parentheses and rewrite selection entries, so it has to be done before
  // the selection is taken.
  Engine().FinishApply();
  Engine().ReEncodeIfDirty();
  Selection working;
  TakeSelection(working);
  const int failure = RunGuarded([&] {
    SetComputeInPlace(false);
    CopySelectedRoots(working.entries, nullptr, 0, false);
    MarkNotebookChanged();
    ObjHandle list = working.entries[0].obj;
    // run.list lies in the original statement. The matching list in the copy is found by climbing
    // run.depth parents from the copied entry.
    for (int i = 0; i < run.depth; ++i) list = ParentOf(list);
    if (!IsTermList(list)) AssertionFailure("Commute");
    const ObjHandle prop = OwningProp(list);
    {
      ListTheory theory(list);
      if (!CanMoveRange(list, run.start, run.end, target)) Fail(kErrFactorsDontCommute);
      MoveRange(list, run.start, run.end, target);
    }
    ClearRemember();
    // The path keeps the range from before the move, because a replay starts from the unmoved
    // list.
    RememberSelPath(prop, list, RunRange(run.start, run.end));
    RememberWord(target);
    RecordStep(kStepCommuteMove, prop);
    const int length = run.end - run.start;
    // The target is a gap counted before the move, so taking the run out shifts later gaps down by
    // its length: children 1 to 3 moved to gap 5 start at 3, moved to gap 0 they start at 0.
    const int start = target > run.start ? target - length : target;
    Select_Nowin(list, RunRange(start, start + length));
    Changes().Relayout(list);
    Changes().Relayout(prop);
  });
  if (failure != 0) {
    // The half-recorded words and the unchanged copies go first, then the selection is put back,
    // and only then is the failure raised again.
    ClearRemember();
    WithdrawUnchangedCopies(working.entries);
    SetSelection(working);
    Fail(failure);
  }
  Changes().ShowSelection();
}

void RegisterCommuteMoveReplay() { RegisterStepReplay(kStepCommuteMove, ReplayCommuteStep); }
void WithdrawCommuteMoveReplay() { RegisterStepReplay(kStepCommuteMove, nullptr); }

}  // namespace zv
