#include "graphs/animation_spec.h"

#include <cmath>

#include "algebra/equiv.h"
#include "algebra/expand.h"
#include "algebra/name_queries.h"
#include "base/errors.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/graph_records.h"
#include "core/name_binding.h"
#include "core/notebook_doc.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/view_services.h"
#include "graphs/graph_animation.h"
#include "graphs/graph_record_ops.h"
#include "graphs/theory_scope.h"
#include "numeric/calc.h"
#include "view/edit/router.h"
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

// A name as typed (declared or not yet) or a variable.
bool IsNameOrVariable(ObjHandle obj) { return NameText(obj) != nullptr || IsVariable(obj); }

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
  // Each part is made and held before the equation takes them, so that an interrupt while one
  // is copied frees the others.
  OwnedObj variable, low;
  if (TypeOf(range) != '=') {
    if (IsNameOrVariable(range)) {
      variable.reset(DupObj(range));
    } else {
      low.reset(DupObj(range));
      variable.reset(StatementVariable(graph));
    }
  } else if (TypeOf(ChildAt(range, 1)) != ':') {
    variable.reset(DupObj(ChildAt(range, 0)));
    low.reset(DupObj(ChildAt(range, 1)));
  } else {
    return false;
  }
  if (!low) low.reset(NewQuestion());
  OwnedObj high(NewQuestion());
  OwnedObj bounds = BuiltFrom(NewRange, low, high);
  OwnedObj repaired = BuiltFrom(NewEquation, variable, bounds);
  SetChild(graph, at, repaired.release());
  return true;
}

// The graph's animated-variable statement takes the range's variable (a statement "a = 1.2"
// becomes "b = 1.2" when the range now reads b = ...); true when it changed.
bool StatementTakesRangeVariable(ObjHandle graph) {
  ObjHandle statement = FindAnimatedVarStatement(graph, kNoObj);
  ObjHandle variable = ChildAt(Child(graph, kRange), 0);
  if (!statement || !IsNameOrVariable(variable)) return false;
  ObjHandle equation = ChildAt(statement, 0);
  if (ExprEqual(ChildAt(equation, 0), variable)) return false;
  SetChild(equation, 0, DupObj(variable));
  return true;
}

// What making the range whole did.
struct RangeSync {
  bool repaired = false;          // the range was incomplete: nothing else is worked out
  bool statementRenamed = false;  // the animated-variable statement took a new variable
};

// The edited range made whole, and the graph's animated-variable statement given its variable.
RangeSync SyncAnimationRangeChild(ObjHandle graph) {
  RangeSync done;
  done.repaired = RepairRangeChild(graph);
  done.statementRenamed = StatementTakesRangeVariable(graph);
  return done;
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
  // Copies are made one at a time and held until the expression that takes them is made.
  auto width = [&] {
    OwnedObj upper(DupObj(b));
    OwnedObj lower(DupObj(a));
    return NewDifference(upper.release(), lower.release());
  };
  auto stepsOf = [&](double steps) {
    if (!std::isfinite(steps) || steps <= 0) return NewQuestion();
    OwnedObj span(width());
    return Worked(graph, NewQuotient(span.release(), NewReal(steps)));
  };
  auto countOf = [&] {
    if (StepIsZero(graph)) return NewQuestion();
    OwnedObj span(width());
    OwnedObj step(DupObj(Child(graph, kStep)));
    return Worked(graph, NewQuotient(span.release(), step.release()));
  };
  auto lastOf = [&] {
    if (!std::isfinite(n)) return NewQuestion();
    OwnedObj start(DupObj(a));
    OwnedObj step(DupObj(Child(graph, kStep)));
    OwnedObj steps(NewReal(n - 1));
    OwnedObj advance = BuiltFrom(NewProduct, step, steps);
    OwnedObj last = BuiltFrom(NewSum, start, advance);
    return Worked(graph, last.release());
  };
  const int first = AnimationChildIndex(graph);
  if (!oneWay && edited == kStep) {
    SetChild(graph, first + kCount, countOf());
  } else if (!oneWay || edited == kRange) {
    SetChild(graph, first + kStep, stepsOf(oneWay ? n - 1 : n));
  } else {
    SetChild(bounds, 1, lastOf());
  }
}

}  // namespace

void SyncAnimationSpec(ObjHandle graph, ObjHandle edited) {
  const int which = EditedChild(graph, edited);
  if (which < 0 || Router().multiSelection) return;
  ObjHandle range = Child(graph, kRange);
  bool reEncode = edited && TypeOf(range) == '=' && edited == ChildAt(range, 0);
  if (which != kRange) {
    Recompute(graph, which);
  } else {
    const RangeSync done = SyncAnimationRangeChild(graph);
    reEncode = reEncode || done.statementRenamed;
    if (!done.repaired) Recompute(graph, which);
  }
  View().ReLayoutObj(graph);
  DropAnimationFrames(graph);
  if (reEncode)
    if (NotebookDoc* doc = DocOfObj(graph)) ReEncodeWhenCommandEnds(*doc);
}

}  // namespace zv
