#include "derive/solving_macros.h"

#include "algebra/equiv.h"
#include "algebra/factor_commands.h"
#include "algebra/pattern.h"
#include "algebra/poly_lists.h"
#include "algebra/simp.h"
#include "base/alerts.h"
#include "base/errors.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/sel_range.h"
#include "core/selection.h"
#include "derive/computations.h"
#include "derive/isolate.h"
#include "derive/macro_script.h"
#include "derive/recompute.h"
#include "derive/selection_apply.h"
#include "derive/step_nodes.h"
#include "derive/step_words.h"
#include "derive/substitute.h"
#include "derive/working_statements.h"
#include "numeric/builtin_ids.h"
#include "numeric/calc.h"
#include "numeric/calculate.h"

namespace zv {
namespace {

// The factor Solve by Factoring takes next, counted from 0 among the factors of the selected
// product.
int& FactorIndex() {
  static int index = 0;
  return index;
}

// The product inside a leading negation, or the expression itself.
ObjHandle ProductOf(ObjHandle e) { return TypeOf(e) == '-' ? ChildAt(e, 0) : e; }

int FactorCount(ObjHandle e) {
  const ObjHandle product = ProductOf(e);
  return TypeOf(product) == '*' ? ChildCount(product) : 1;
}

ObjHandle FactorAt(ObjHandle e, int index) {
  const ObjHandle product = ProductOf(e);
  return TypeOf(product) == '*' ? ChildAt(product, index) : product;
}

// Factor `index` of e (owned); e itself when it has no such factor.
ObjHandle TakeFactor(ObjHandle e, int index) {
  OwnedObj whole(e);
  if (index < 0 || index >= FactorCount(e)) return whole.release();
  return DupObj(FactorAt(e, index));
}

// The step records which factor it took after the path, so that a recompute takes the same one.
ObjHandle IsolateFactorRecordingStep(ObjHandle e) {
  RememberWord(FactorIndex());
  return TakeFactor(e, FactorIndex());
}

void ReplayIsolateFactor(const StepNode& node, ObjHandle c) {
  ReplayAtRecordedPath(c, node, [&](ObjHandle part, size_t pos) {
    const int index = pos < node.words.size() ? node.words[pos] : 0;
    return TakeFactor(part, index);
  });
}

// Whether e is polynomial = 0 with a polynomial left side in its first variable.
bool IsPolynomialEqualsZero(ObjHandle e) {
  if (!e || TypeOf(e) != '=') return false;
  OwnedObj zero(NewZero());
  if (!ExprEqual(ChildAt(e, 1), zero.get())) return false;
  SavedPolyVar savedVariable;
  return FindPolyVar(ChildAt(e, 0)) && IsPolyInVar(ChildAt(e, 0));
}

// Whether a factor of the factored side holds the variable of `polynomial` (a power, or a
// polynomial in it): the factors Solve by Factoring solves for.
bool FactorHoldsVariable(ObjHandle factor, ObjHandle polynomial) {
  if (TypeOf(factor) == '^') return true;
  SavedPolyVar savedVariable;
  return FindPolyVar(polynomial) && IsPolyInVar(factor);
}

bool IsEquationEqualsZero(ObjHandle e) {
  if (!e || TypeOf(e) != '=') return false;
  OwnedObj zero(NewZero());
  return ExprEqual(ChildAt(e, 1), zero.get());
}

// x0 = SolveNewton([F, NewtonSeed, 20]) for the equation F = 0 and the first unknown x of F. The
// solution gets a name of its own, x with the index 0: named x it would define the very unknown
// its calculation solves for. Anything else is returned as it is.
ObjHandle SolveByNewtonStep(ObjHandle e) {
  OwnedObj equation(e);
  if (TypeOf(e) != '=') return equation.release();
  OwnedObj trial(DupObj(ChildAt(e, 0)));
  const ObjHandle unknown = CalcTrapped(trial.get());
  if (!unknown) return equation.release();
  // Each part is made and held in turn until the record that takes it is made.
  OwnedObj name(DupObj(unknown)), zero(NewZero());
  OwnedObj solution = BuiltFrom(NewSubscript, name, zero);
  OwnedObj function(DupObj(ChildAt(e, 0))), seed(NewName("NewtonSeed")),
      steps(NewInt(kNewtonSteps));
  OwnedObj arguments = BuiltFrom(NewRow3, function, seed, steps);
  OwnedObj call(NewBuiltinCall(kBuiltinSolveNewton, arguments.release()));
  ObjHandle result = BuiltFrom(NewEquation, solution, call).release();
  return result;
}

// The equation of the selected one's theory that defines the application `application` (f(x)),
// or null.
ObjHandle DefinitionOf(ObjHandle application, ObjHandle selectedEquation) {
  const ObjHandle prop = OwningProp(selectedEquation);
  const ObjHandle container = prop ? ParentOf(prop) : kNoObj;
  if (!container) return kNoObj;
  for (int i = FirstProp(container); i < ChildCount(container); ++i) {
    const ObjHandle candidate = ChildAt(container, i);
    if (candidate == prop || (TypeOf(candidate) != 'A' && TypeOf(candidate) != 'C')) continue;
    const ObjHandle definition = ChildAt(candidate, 0);
    if (TypeOf(definition) != '=' || TypeOf(ChildAt(definition, 0)) != ';') continue;
    const bool matches = MatchPattern(application, ChildAt(definition, 0));
    ResetPatternBindings();
    if (matches) return definition;
  }
  return kNoObj;
}

}  // namespace

void SolveByNewtonCommand() {
  const ObjHandle equation = TakeSelectedStatement();
  if (!IsEquationEqualsZero(equation)) {
    AlertById(kErrSolveByNewtonNeedsEquation);
    return;
  }
  // The built-in's name is settled before anything is added: when the notebook uses the name
  // SolveNewton for a function of its own the user is asked for another, and a refusal leaves the
  // notebook as it was.
  OwnedObj solver(NameForBuiltin(kBuiltinSolveNewton));
  MoveSelection({kInsertNewtonSeed});
  SelectOnly(equation);
  // F(x) = 0 with f a function of the notebook: the definition is put in first.
  if (TypeOf(ChildAt(equation, 0)) == ';') {
    MoveSelection({kMoveSelectHome});
    const ObjHandle definition = DefinitionOf(FirstSelected(), equation);
    if (!definition) {
      AlertById(kErrSolveByNewtonNeedsEquation);
      return;
    }
    Select_Nowin(definition, kRangeWhole);
    SubstituteCommand();
  }
  Compute(kComputationSolveByNewton);
  MoveSelection({kMoveSelectHome, kMoveSelectNext});
  Compute(kComputationCalculate);
  DeclarationsOnOffCommand(true);
}

void SolveByFactoringMacro() {
  MacroSettings settings(/*autoSimplify=*/true, /*autoCasing=*/false);
  const ObjHandle equation = TakeSelectedStatement();
  if (!IsPolynomialEqualsZero(equation)) Fail(kErrSolveByFactoringNeedsPolynomial);
  const ObjHandle polynomial = ChildAt(equation, 0);
  SelectOnly(polynomial);
  Compute(kComputationFactor);
  Compute(kComputationSimplify);
  const ObjHandle factored = FirstSelected();
  struct Reset {
    ~Reset() { FactorIndex() = 0; }
  } reset;
  for (int i = 0; i < FactorCount(factored); ++i) {
    const ObjHandle factor = FactorAt(factored, i);
    if (!FactorHoldsVariable(factor, polynomial)) continue;
    const bool power = TypeOf(factor) == '^';
    FactorIndex() = i;
    SelectOnly(factored);
    ApplyToSelection(IsolateFactorRecordingStep, kComputationIsolateEachFactor);
    // A power's base is solved for first; the equation that makes is selected, so its left side
    // (the base) is taken to the general isolate below.
    if (power) {
      MoveSelection({kMoveSelectHome});
      Compute(kComputationIsolate);
      MoveSelection({kMoveSelectHome});
    }
    // A factor that is the variable alone is solved already.
    if (ChildCount(FirstSelected()) == 0) continue;
    MoveSelection({kMoveSelectHome});
    Compute(kComputationIsolate);
    Compute(kComputationSimplify);
    MoveSelection({kMoveSelectExpression});
  }
}

void RegisterSolvingMacroReplays() {
  RegisterStepReplay(kComputationIsolateEachFactor, ReplayIsolateFactor);
  RegisterComputation(kComputationSolveByNewton, SolveByNewtonStep);
}

void WithdrawSolvingMacroReplays() {
  RegisterStepReplay(kComputationIsolateEachFactor, nullptr);
  RegisterComputation(kComputationSolveByNewton, nullptr);
}

}  // namespace zv
