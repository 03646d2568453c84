#include "examples/lesson_previews.h"

#include <initializer_list>

#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_objects.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/rule_record.h"
#include "core/statement_record.h"
#include "graphs/curve_plots.h"

namespace zv {
namespace {

// The variable x, or the wildcard ?x where the lesson's point is the wildcard.
ObjHandle X(bool wildcard) { return wildcard ? NewWildcard('x') : NewName("x"); }

// sin or cos applied through the notebook's declared name of the built-in, which may first ask
// the user to introduce it (a refusal fails): every part made before is owned until attached.
ObjHandle Sin(ObjHandle argument) { return NewBuiltinCall(kBuiltinSin, argument); }
ObjHandle Cos(ObjHandle argument) { return NewBuiltinCall(kBuiltinCos, argument); }

// The rule sin(2x) -> 2 sin(x) cos(x).
ObjHandle DoubleAngleRule(bool wildcard) {
  OwnedObj left(Sin(NewProduct(NewInt(2), X(wildcard))));
  OwnedObj sine(Sin(X(wildcard)));
  OwnedObj cosine(Cos(X(wildcard)));
  ObjHandle right = NewProduct3(NewInt(2), sine.release(), cosine.release());
  return NewBuiltinRule(left.release(), right);
}

ObjHandle SinOfTwice(const char* name) {
  return NewAssumption(Sin(NewProduct(NewInt(2), NewName(name))));
}

ObjHandle Equation(ObjHandle left, ObjHandle right) {
  return NewAssumption(NewBinary('=', left, right));
}

// Zolp(x) = x + sin(x).
ObjHandle ZolpDefinition(bool wildcard) {
  OwnedObj sine(Sin(X(wildcard)));
  ObjHandle right = NewSum(X(wildcard), sine.release());
  return Equation(NewCall(NewName("Zolp"), X(wildcard)), right);
}

ObjHandle ZolpOfThree() { return NewAssumption(NewCall(NewName("Zolp"), NewInt(3))); }

// y_k = x^2 - 3 (k = 1) or y_k = 2x + 1 (k = 2).
ObjHandle GraphedEquation(int k) {
  ObjHandle right = k == 1 ? NewDifference(NewPower(NewName("x"), NewInt(2)), NewInt(3))
                           : NewSum(NewProduct(NewInt(2), NewName("x")), NewInt(1));
  return Equation(NewSubscript(NewName("y"), NewInt(k)), right);
}

// The curve plot (x, y_k) over x = -3...3, as a new graph has it.
ObjHandle GraphedCurve(int k) {
  OwnedObj point(NewMatrixObj(1, 2));
  SetChild(point.get(), 0, NewName("x"));
  SetChild(point.get(), 1, NewSubscript(NewName("y"), NewInt(k)));
  OwnedObj range(NewRange(NewInt(-3), NewInt(3)));
  OwnedObj over(NewEquation(NewName("x"), range.release()));
  return NewCurvePlot(point.release(), over.release());
}

// A theory with the statements made by `makers`, in order.
template <class... Makers>
ObjHandle Theory(Makers... makers) {
  OwnedObj theory(NewMainTheory(nullptr));
  int place = FirstProp(theory.get());
  for (ObjHandle (*make)() : std::initializer_list<ObjHandle (*)()>{makers...})
    InsertChild(theory.get(), place++, make());
  return theory.release();
}

}  // namespace

ObjHandle NewLessonPreview(int dialog) {
  switch (dialog) {
    case 4197:
      return Theory([] {
        return NewAssumption(NewDifference(NewPower(NewName("x"), NewInt(3)),
                                           NewPower(NewName("x"), NewInt(2))));
      });
    case 4264:
      return Theory([] { return Equation(NewName("y"), NewInt(4)); },
                    [] { return Equation(NewName("y"), NewInt(7)); },
                    [] { return NewAssumption(NewSum(NewName("y"), NewInt(13))); });
    case 4269:
      return Theory([] { return DoubleAngleRule(false); });
    case 4270:
      return Theory([] { return SinOfTwice("x"); });
    case 4271:
      return Theory([] { return SinOfTwice("z"); });
    case 4272:
      return Theory([] { return DoubleAngleRule(false); }, [] { return DoubleAngleRule(true); });
    case 4274:
      return Theory([] { return ZolpDefinition(false); });
    case 4276:
    case 4278:
      return Theory(ZolpOfThree);
    case 4277:
      return Theory([] { return ZolpDefinition(false); }, [] { return ZolpDefinition(true); });
    case 4279:
      return Theory([] { return ZolpDefinition(true); },
                    [] { return Equation(NewName("y"), NewCall(NewName("Zolp"), NewName("x"))); });
    case 4281:
      return Theory([] { return GraphedEquation(1); }, [] { return GraphedEquation(2); });
    case 4282:
      return Theory([] { return GraphedCurve(1); }, [] { return GraphedCurve(2); });
    case 4283:
      return Theory([] { return GraphedCurve(2); });
    default:
      return kNoObj;
  }
}

LessonPreview::~LessonPreview() {
  if (theory_.get() && DialogPreviewExpr() == theory_.get()) SetDialogPreviewExpr(kNoObj);
}

void LessonPreview::Show(int dialog) {
  OwnedObj theory(NewLessonPreview(dialog));
  SetDialogPreviewExpr(theory.get());
  theory_.reset(theory.release());
}

}  // namespace zv
