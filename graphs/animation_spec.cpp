#include "graphs/animation_spec.h"

#include <cmath>

#include "algebra/expand.h"
#include "algebra/name_queries.h"
#include "base/errors.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/graph_records.h"
#include "core/notebook_doc.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/view_services.h"
#include "derive/encode.h"
#include "graphs/graph_animation.h"
#include "graphs/graph_record_ops.h"
#include "graphs/theory_scope.h"
#include "numeric/calc.h"
#include "view/edit/router_state.h"

namespace zv {
namespace {

enum AnimationChild { kRange = 0, kStep = 1, kCount = 2 };
constexpr int kOneWay = 0;

// Which animation child `edited` lies in; -1 for none.
int EditedChild(ObjHandle graph, ObjHandle edited) {
  if (!edited) return kRange;
  ObjHandle child = edited;
  while (child && ParentOf(child) != graph) child = ParentOf(child);
  if (!child) return -1;
  const int which = IndexInParent(child) - AnimationChildIndex(graph);
  return which >= kRange && which <= kCount ? which : -1;
}

ObjHandle Child(ObjHandle graph, int which) {
  return ChildAt(graph, AnimationChildIndex(graph) + which);
}

// The variable of the graph's animated-variable statement; an empty slot without one.
ObjHandle StatementVariable(ObjHandle graph) {
  ObjHandle statement = FindAnimatedVarStatement(graph, kNoObj);
  return statement ? DupObj(ChildAt(ChildAt(statement, 0), 0)) : NewQuestion();
}

// The range child made whole: a name alone becomes name = ?...?, a value alone the statement's
// variable = value...?, a right side that is no range right side...?. True when it was repaired.
bool RepairRangeChild(ObjHandle graph) {
  const int at = AnimationChildIndex(graph);
  ObjHandle range = ChildAt(graph, at);
  OwnedObj repaired;
  if (TypeOf(range) != '=') {
    if (IsVariable(range))
      repaired.reset(NewEquation(DupObj(range), NewRange(NewQuestion(), NewQuestion())));
    else
      repaired.reset(NewEquation(StatementVariable(graph), NewRange(DupObj(range), NewQuestion())));
  } else if (TypeOf(ChildAt(range, 1)) != ':') {
    repaired.reset(NewEquation(DupObj(ChildAt(range, 0)),
                               NewRange(DupObj(ChildAt(range, 1)), NewQuestion())));
  } else {
    return false;
  }
  SetChild(graph, at, repaired.release());
  return true;
}

// expr expanded and simplified under the graph's theory; an empty slot when that fails.
ObjHandle Worked(ObjHandle graph, ObjHandle expr) {
  OwnedObj owned(expr);
  ObjHandle result = kNoObj;
  const int failure = RunGuarded([&] {
    CurrentTheoryScope theory(graph);
    result = ExpandStep(owned.release());
  });
  return failure == 0 && result ? result : NewQuestion();
}

// The count child as a whole number (a real one by its floor); NaN when it has no value.
double CountOf(ObjHandle graph) {
  double n = NAN;
  static_cast<void>(RunGuarded([&] {
    CurrentTheoryScope theory(graph);
    n = std::floor(CalcReal(Child(graph, kCount)));
  }));
  return n;
}

// Whether the step has no usable value or the value 0.
bool StepIsZero(ObjHandle graph) {
  double step = NAN;
  static_cast<void>(RunGuarded([&] {
    CurrentTheoryScope theory(graph);
    step = CalcReal(Child(graph, kStep));
  }));
  return !std::isfinite(step) || step == 0;
}

// The child that follows from the edited one (see SyncAnimationSpec); a count, a step or a
// divisor without a usable value gives an empty slot.
void Recompute(ObjHandle graph, int edited) {
  ObjHandle bounds = ChildAt(Child(graph, kRange), 1);
  ObjHandle a = ChildAt(bounds, 0), b = ChildAt(bounds, 1);
  const bool oneWay = GraphOf(graph).upTo.value == kOneWay;
  const double n = CountOf(graph);
  auto width = [&] { return NewDifference(DupObj(b), DupObj(a)); };
  auto stepsOf = [&](double steps) {
    return std::isfinite(steps) && steps > 0 ? Worked(graph, NewQuotient(width(), NewReal(steps)))
                                             : NewQuestion();
  };
  const int first = AnimationChildIndex(graph);
  if (!oneWay && edited == kStep) {
    ObjHandle step = Child(graph, kStep);
    SetChild(graph, first + kCount,
             StepIsZero(graph) ? NewQuestion() : Worked(graph, NewQuotient(width(), DupObj(step))));
  } else if (!oneWay || edited == kRange) {
    SetChild(graph, first + kStep, stepsOf(oneWay ? n - 1 : n));
  } else {
    SetChild(bounds, 1,
             std::isfinite(n) ? Worked(graph, NewSum(DupObj(a), NewProduct(DupObj(Child(graph, kStep)),
                                                                           NewReal(n - 1))))
                              : NewQuestion());
  }
}

}  // namespace

void SyncAnimationSpec(ObjHandle graph, ObjHandle edited) {
  const int which = EditedChild(graph, edited);
  if (which < 0 || Router().multiSelection) return;
  ObjHandle range = Child(graph, kRange);
  const bool variableEdited = edited && TypeOf(range) == '=' && edited == ChildAt(range, 0);
  if (which != kRange || !RepairRangeChild(graph)) Recompute(graph, which);
  View().ReLayoutObj(graph);
  DropAnimationFrames(graph);
  if (variableEdited)
    if (NotebookDoc* doc = DocOfObj(graph)) ReEncodeAll(doc->root);
}

}  // namespace zv
