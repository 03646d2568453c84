// The Case Theory command.
#include <vector>

#include "base/errors.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/current_objects.h"
#include "core/engine_services.h"
#include "core/notebook_doc.h"
#include "core/numbers.h"
#include "core/outline_rows.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "core/undo_journal.h"
#include "core/change_report.h"

namespace zv {
namespace {

// Where the new case theory goes: before the anchor, the first selected proposition of the
// innermost container; the outermost container is re-encoded afterwards.
struct GroupPlan {
  ObjHandle anchor;
  ObjHandle innermost;
  ObjHandle outermost;
  std::vector<ObjHandle> props;
};

bool StrictlyInside(ObjHandle inner, ObjHandle outer) {
  return inner != outer && IsWithin(inner, outer);
}

// Checks the whole selection before anything changes: every container must nest with the
// others (677), and no selected block may hold the place the new theory goes, since it could
// not move into itself (677).
GroupPlan PlanGrouping(const Selection& selection) {
  GroupPlan plan;
  for (int k = 0, n = SelectionCount(selection); k < n; ++k) {
    ObjHandle prop = GetSelProp(selection.entries[k]);
    ObjHandle container = ParentOf(prop);
    if (!container) Fail(kErrIncompatibleTheories);
    plan.props.push_back(prop);
    if (k == 0) {
      plan.anchor = prop;
      plan.innermost = plan.outermost = container;
    } else if (!AncestorOfPair(container, plan.innermost)) {
      Fail(kErrIncompatibleTheories);
    } else if (StrictlyInside(container, plan.innermost)) {
      plan.innermost = container;
      plan.anchor = prop;
    } else if (!AncestorOfPair(container, plan.outermost)) {
      Fail(kErrIncompatibleTheories);
    } else if (StrictlyInside(plan.outermost, container)) {
      plan.outermost = container;
    }
  }
  for (ObjHandle prop : plan.props) {
    ObjHandle container = ParentOf(prop);
    for (int i = IndexInParent(prop), end = BlockEnd(container, i); i < end; ++i) {
      ObjHandle row = ChildAt(container, i);
      if (row && IsWithin(plan.innermost, row)) Fail(kErrIncompatibleTheories);
    }
  }
  return plan;
}

ObjHandle GroupSelection(const GroupPlan& plan, ObjHandle theory) {
  Hdr(theory).outlineLevel = Hdr(plan.anchor).outlineLevel;
  InsertChild(plan.innermost, IndexInParent(plan.anchor), theory);
  UndoSavePropIns(theory);
  for (ObjHandle prop : plan.props) MovePropInto(prop, theory);
  return plan.outermost;
}

ObjHandle AddEmptyTheory(ObjHandle theory) {
  InsertPropAfter(theory, kNoObj);
  UndoSavePropIns(theory);
  ClearSelection();
  ObjHandle assumption = NewAssumption(NewQuestion());
  InsertChild(theory, FirstProp(theory), assumption);
  Select_Nowin(ChildAt(assumption, 0), kRangeWhole);
  return theory;
}

// Puts the notebook back after a failure part-way and forgets the half-done step.
void RollBack() {
  ErrorFrame frame;
  try {
    UndoRollBack();
  } catch (const Failure&) {
    ClearFailing();
    UndoForgetHistory();
  }
  ForgetMovedProps();
}

}  // namespace

void GroupIntoCaseTheory() {
  if (gCurDoc == nullptr) return;
  Engine().ReEncodeIfDirty();
  Selection& selection = gCurDoc->selection;
  GroupPlan plan;
  bool grouping = static_cast<bool>(selection.entries[0].obj);
  if (grouping) plan = PlanGrouping(selection);

  UndoReset();
  ObjHandle theory = NewCaseTheory();
  ObjHandle outermost;
  {
    ErrorFrame frame;
    try {
      outermost = grouping ? GroupSelection(plan, theory) : AddEmptyTheory(theory);
    } catch (const Failure& failure) {
      // The theory is linked by now (or freed by a failed insertion), so the journal holds it.
      RollBack();
      Fail(failure.id);
    }
  }
  Changes().Relayout(theory);
  Engine().ReEncodeAll(outermost);
  Changes().ShowSelection();
  ForgetMovedProps();
}

}  // namespace zv
