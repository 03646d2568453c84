#include "derive/graph_macro_steps.h"

#include "algebra/commute_step.h"
#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/constructors.h"
#include "core/current_document.h"
#include "core/notebook_settings.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/variable_declarations.h"
#include "derive/macro_script.h"
#include "derive/recompute.h"
#include "derive/selection_apply.h"
#include "derive/step_nodes.h"
#include "derive/step_words.h"

namespace zv {
namespace {

// The subscript the next grab step gives its name (the second of a pair adds one).
int& GrabIndex() {
  static int index = 1;
  return index;
}

struct GrabKind {
  int id;
  const char* name;
  int offset;  // added to the macro's subscript
  int side;    // the equation side taken, or -1 for the whole relation
};

constexpr GrabKind kGrabKinds[] = {
    {kComputationGrabLeftSide, "y", 0, 0},
    {kComputationGrabRightSide, "y", 1, 1},
    {kComputationGrabExpression, "GrabExp", 0, -1},
    {kComputationGrabExpression2, "GrabExp", 1, -1},
};

const GrabKind& KindOf(int id) {
  for (const GrabKind& kind : kGrabKinds)
    if (kind.id == id) return kind;
  AssertionFailure("grab step id");
}

// name_index = the grabbed part of e (owned); e itself when a side is wanted and e is not an
// equation.
ObjHandle Grab(const GrabKind& kind, ObjHandle e, int index) {
  OwnedObj source(e);
  if (kind.side >= 0 && TypeOf(e) != '=') return source.release();
  OwnedObj grabbed(kind.side >= 0 ? DupObj(ChildAt(e, kind.side)) : source.release());
  OwnedObj base(NewName(kind.name)), subscript(NewInt(index));
  OwnedObj name = BuiltFrom(NewSubscript, base, subscript);
  ObjHandle result = BuiltFrom(NewEquation, name, grabbed).release();
  return result;
}

// A grab step records its subscript after the path, so that a recompute keeps the name.
ObjHandle GrabRecording(int id, ObjHandle e) {
  const GrabKind& kind = KindOf(id);
  const int index = GrabIndex() + kind.offset;
  RememberWord(index);
  return Grab(kind, e, index);
}

ObjHandle GrabLeftSideStep(ObjHandle e) { return GrabRecording(kComputationGrabLeftSide, e); }
ObjHandle GrabRightSideStep(ObjHandle e) { return GrabRecording(kComputationGrabRightSide, e); }
ObjHandle GrabExpressionStep(ObjHandle e) { return GrabRecording(kComputationGrabExpression, e); }
ObjHandle GrabExpressionStep2(ObjHandle e) { return GrabRecording(kComputationGrabExpression2, e); }

StepFunction StepOf(int id) {
  switch (id) {
    case kComputationGrabLeftSide:
      return GrabLeftSideStep;
    case kComputationGrabRightSide:
      return GrabRightSideStep;
    case kComputationGrabExpression:
      return GrabExpressionStep;
    default:
      return GrabExpressionStep2;
  }
}

void ReplayGrab(const StepNode& node, ObjHandle c) {
  const GrabKind& kind = KindOf(node.op);
  ReplayAtRecordedPath(c, node, [&](ObjHandle part, size_t pos) {
    if (pos >= node.words.size()) FailWithObj(kErrSelectionGone, c);
    return Grab(kind, part, node.words[pos]);
  });
}

}  // namespace

int TakeMacroNameIndex(int names) {
  int last = gCurSettings != nullptr ? gCurSettings->macroNameCounter : 0;
  if (last < 0 || last + names > kMaxMacroNameIndex) last = 0;
  if (gCurSettings != nullptr) gCurSettings->macroNameCounter = last + names;
  GrabIndex() = last + 1;
  return last + 1;
}

void GrabSelection(int id) {
  if (ObjHandle selected = FirstSelected())
    EnsureVariable(KindOf(id).name, OwningContainer(selected));
  ApplyToSelection(StepOf(id), id);
}

void RegisterGrabSteps() {
  for (const GrabKind& kind : kGrabKinds) RegisterStepReplay(kind.id, ReplayGrab);
}

void WithdrawGrabSteps() {
  for (const GrabKind& kind : kGrabKinds) RegisterStepReplay(kind.id, nullptr);
}

}  // namespace zv
