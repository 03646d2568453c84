/*
 * Carries the effect of a changed, removed or diverted proposition to the conclusions that list
 * it. PropagateChange puts a container on the pending list in gCascade and drains the list;
 * MarkContainer goes through the container and MarkDependent marks what it finds. MarkDirty calls
 * PropagateChange again for the conclusion just marked, which during a drain only adds an entry.
 * PropositionChanged and PropositionRemoved feed in edits and deletions, while the menu commands
 * work on the current selection.
 */
#include "derive/cascades.h"

#include <utility>

#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/current_objects.h"
#include "core/engine_services.h"
#include "core/notebook_settings.h"
#include "core/outline_rows.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "core/table_record.h"
#include "core/undo_journal.h"
#include "core/change_report.h"
#include "derive/apply_command.h"
#include "derive/conclusions.h"
#include "derive/contingency_lists.h"
#include "derive/recompute.h"
#include "derive/step_nodes.h"

namespace zv {
namespace {

struct PendingChange {
  ObjHandle container;
  ObjHandle changed;
  bool detach;
};

// The marking in progress, one for the process. Marking is iterative: a conclusion marked dirty
// adds its own dependants to the pending list, so a long chain of conclusions never deepens the
// C++ stack; while the list is being drained, a new change only joins it.
struct CascadeState {
  std::vector<PendingChange> pending;
  bool draining = false;
};
CascadeState gCascade;

void MarkDependent(ObjHandle prop, ObjHandle changed, bool detach) {
  if (!prop || TypeOf(prop) != 'C' || !DependsOn(prop, changed)) return;
  if (detach) {
    ZeroContings(prop);
    ConclusionToAssumption(prop);
    Changes().Relayout(prop);
  }
  MarkDirty(prop);
}

void MarkContainer(const PendingChange& change) {
  MarkDependent(change.container, change.changed, change.detach);
  for (int i = FirstProp(change.container); i < ChildCount(change.container); ++i) {
    ObjHandle prop = ChildAt(change.container, i);
    if (!prop) continue;
    MarkDependent(prop, change.changed, change.detach);
    if (IsContainer(prop)) gCascade.pending.push_back({prop, change.changed, change.detach});
  }
}

bool RippleImmediately() {
  return gCurSettings != nullptr && gCurSettings->alwaysRecompute && gCurSettings->rippleChanges;
}

// Divert Cascade hands a's sources to b, so a list that names b would leave b derived from itself:
// if r rests on q, q would take over a list that holds q.
void CheckNoSelfDerivation(ObjHandle a, ObjHandle b) {
  if (TypeOf(a) == 'C' && DependsOn(a, b)) Fail(kErrSelfDerivation);
}

template <class T>
void Exchange(ObjHandle q, ObjHandle r, int word, T ObjSlot::*field) {
  std::swap(Slot(q, word).*field, Slot(r, word).*field);
}

// After Divert Cascade: a statement carrying an error is deleted with its outline block; one
// left without steps becomes an assumption. True when it was deleted.
bool RemoveOrReassume(ObjHandle s) {
  ObjHandle container = ParentOf(s);
  if (StatementError(s) != 0) {
    int index = IndexInParent(s), end = BlockEnd(container, index);
    // Listed before the deletion, while the block can still be read: with index 4 and end 7,
    // children 4, 5 and 6 are noted.
    std::vector<ObjHandle> removed;
    for (int i = index; i < end; ++i) removed.push_back(ChildAt(container, i));
    DeleteChildRange(container, index, end);
    // Only the handles' values are compared from here on: the records are gone.
    for (ObjHandle prop : removed) PropositionRemoved(prop);
    Changes().Relayout(container);
    return true;
  }
  if (TypeOf(s) == 'C' && StepsOf(s) == nullptr) ConclusionToAssumption(s);
  Changes().Relayout(s);
  PropagateChange(container, s, false);
  Select_Nowin(s, kRangeWhole);
  return false;
}

}  // namespace

void PropagateChange(ObjHandle container, ObjHandle changed, bool detach) {
  if (!container) return;
  gCascade.pending.push_back({container, changed, detach});
  if (gCascade.draining) return;
  gCascade.draining = true;
  try {
    // Suppose B lists A and C lists B, all in one container. The entry for A marks B, whose
    // MarkDirty adds an entry for B; a later turn of the loop takes that one and marks C.
    while (!gCascade.pending.empty()) {
      // Copied out of the vector, because MarkContainer may push new entries and a reference into
      // it could then dangle.
      PendingChange change = gCascade.pending.back();
      gCascade.pending.pop_back();
      MarkContainer(change);
    }
  } catch (...) {
    // If draining stayed true, later calls would only add entries and return, and their changes
    // would never be marked.
    gCascade.pending.clear();
    gCascade.draining = false;
    throw;
  }
  gCascade.draining = false;
}

void MarkDirty(ObjHandle prop) {
  if (TypeOf(prop) != 'C' || HasStatementFlag(prop, kStatementDirty)) return;
  // Set before going on to the dependants: a conclusion already dirty is skipped, so the marking
  // ends even if conclusions list each other in a circle.
  SetStatementFlag(prop, kStatementDirty, true);
  Changes().Relayout(prop);
  if (RippleImmediately() && DocOfObj(prop) != nullptr) QueueReCompute(prop);
  PropagateChange(ParentOf(prop), prop, false);
}

void PropositionChanged(ObjHandle obj) {
  Engine().MarkDeclarationsChanged();
  MarkNotebookChanged();
  // Typing into a table's cell editor leaves an edit to store.
  if (ObjHandle parent = obj ? ParentOf(obj) : kNoObj;
      parent && TypeOf(obj) == 'n' && TypeOf(parent) == 'N' && IndexInParent(obj) == 1)
    TableOf(parent).flags |= kTableEditPending;
  // An Apply types into its conclusion; that edit is its step, recorded by the Apply.
  if (CurrentApply().applying) return;
  ObjHandle prop = OwningProp(obj);
  if (!prop) return;
  switch (TypeOf(prop)) {
    case 'C': AssertionFailure("Change of a Conclusion");
    case 'A':
    case 'V':
    case 'N':
    case 'H': PropagateChange(ParentOf(prop), prop, false); break;
    default: break;
  }
}

void PropositionRemoved(ObjHandle prop) {
  Engine().MarkDeclarationsChanged();
  MarkNotebookChanged();
  // The search starts at the root because prop may already be deleted and cannot be asked for its
  // parent; its handle still serves for comparison.
  if (ObjHandle root = CurrentRoot()) PropagateChange(root, prop, true);
  DequeueReCompute(prop);
}

std::vector<ObjHandle> ListDependents(ObjHandle prop) {
  std::vector<ObjHandle> found;
  // Finds direct dependants only: a conclusion that lists one of the results but not prop is left
  // out. With no parent the answer is empty.
  std::vector<ObjHandle> containers{ParentOf(prop)};
  while (!containers.empty()) {
    ObjHandle container = containers.back();
    containers.pop_back();
    if (!container) continue;
    for (int i = FirstProp(container); i < ChildCount(container); ++i) {
      ObjHandle p = ChildAt(container, i);
      if (!p) continue;
      if (DependsOn(p, prop)) found.push_back(p);
      if (IsContainer(p)) containers.push_back(p);
    }
  }
  return found;
}

void BreakCascadeBelow() {
  Selection* selection = CurrentSelection();
  ObjHandle root = CurrentRoot();
  if (selection == nullptr || !root) return;
  for (int i = 0, n = SelectionCount(*selection); i < n; ++i)
    PropagateChange(root, GetSelProp(selection->entries[i]), true);
}

void BreakCascadeAbove() {
  Selection* selection = CurrentSelection();
  int n = selection ? SelectionCount(*selection) : 0;
  if (n == 0) Fail(kErrNoCascadeToBreak);
  for (int i = 0; i < n; ++i) {
    ObjHandle prop = GetSelProp(selection->entries[i]);
    if (TypeOf(prop) == 'C') {
      ConclusionToAssumption(prop);
      Changes().Relayout(prop);
    } else {
      AlertWithObj(kErrNoCascadeToBreak, prop);
    }
  }
}

void DivertCascadeCommand() {
  Selection* selection = CurrentSelection();
  if (selection == nullptr || SelectionCount(*selection) == 0) return;
  if (SelectionCount(*selection) != 2) Fail(kErrSelectTwoEquations);
  ObjHandle q = GetSelProp(selection->entries[0]);
  ObjHandle r = GetSelProp(selection->entries[1]);
  if (!IsStatement(q)) FailWithObj(kErrSelectTwoEquations, q);
  if (!IsStatement(r) || r == q || ParentOf(r) != ParentOf(q))
    FailWithObj(kErrSelectTwoEquations, r);
  CheckNoSelfDerivation(r, q);
  CheckNoSelfDerivation(q, r);
  UndoReset();
  // Both sides go through the exchange as conclusions; one that ends up without steps becomes an
  // assumption again in RemoveOrReassume.
  if (TypeOf(q) == 'A') txconc(q, kNoObj);
  if (TypeOf(r) == 'A') txconc(r, kNoObj);
  Exchange(q, r, kStatementStepsWord, &ObjSlot::pointer);
  Exchange(q, r, kStatementContingencyWord, &ObjSlot::handle);
  Exchange(q, r, kStatementErrorWord, &ObjSlot::int32);
  ObjHandle qExpr = TakeChild(q, 0), rExpr = TakeChild(r, 0);
  SetChild(q, 0, rExpr);
  SetChild(r, 0, qExpr);
  constexpr uint32_t kExchanged = kStatementDirty | kStatementDefinition;
  uint32_t qFlags = StatementFlags(q), rFlags = StatementFlags(r);
  // Only the dirty and definition bits travel with the expression; the other flags stay with their
  // statement. Both words were read beforehand, so if only q was dirty, only r is dirty now.
  Slot(q, kStatementFlagsWord).uint32 = (qFlags & ~kExchanged) | (rFlags & kExchanged);
  Slot(r, kStatementFlagsWord).uint32 = (rFlags & ~kExchanged) | (qFlags & kExchanged);
  // The old selection may lie in a block about to be deleted; RemoveOrReassume selects the
  // statements that remain.
  ClearSelection();
  bool qGone = RemoveOrReassume(q);
  // r may have stood in q's outline block.
  bool rGone = !IsLiveHandle(r) || RemoveOrReassume(r);
  if (!rGone) Changes().Reveal(r, kRangeWhole);
  else if (!qGone) Changes().Reveal(q, kRangeWhole);
}

}  // namespace zv
