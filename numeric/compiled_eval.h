// The compiled form of an expression that is evaluated many times (integrands, the bodies of
// limits, plotted points): translated once into a program over registers (names bound to their
// knowledge entries, constants folded, built-ins resolved, small integer powers multiplied out)
// that evaluates integer and real values without the value stack. A point the program does not
// handle (a complex or matrix value, a name without a plain numeric binding, too little room
// left for the tree walk) is evaluated by Calc, so that every value, failure, alert and
// contingency is Calc's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/objects.h"
#include "numeric/compiled_program.h"
#include "numeric/complex.h"

namespace zv {

class CompiledExpr {
 public:
  explicit CompiledExpr(ObjHandle expr);
  CompiledExpr(const CompiledExpr&) = delete;
  CompiledExpr& operator=(const CompiledExpr&) = delete;

  // What Calc(expr) pushes, within the calculation in progress.
  void Push();
  // Calc(expr), then PopReal or PopComplex.
  double Real();
  Complex ComplexValue();
  // CalcReal(expr): a whole calculation of its own.
  double WholeReal();
  // WholeReal at each of `points` bound to `variable`, into `values`, for as long as the program
  // evaluates them: the count of points done. The checks a run makes are made once per run of
  // points; a caller evaluates the point where it stopped with WholeReal and goes on after it.
  // The variable is left bound to a point of the run.
  size_t ProgramReals(NameSlot& variable, std::span<const double> points,
                      std::span<double> values);

  // Whether the expression has a program (else every point goes to Calc).
  bool compiled() const { return usable_; }
  // Points the program evaluated, and points it left to Calc.
  uint64_t programRuns() const { return runs_; }
  uint64_t calcRuns() const { return fallbacks_; }

 private:
  // The program's value: false when Calc is to evaluate this point.
  bool Run(double& value, bool& isInt);
  // Whether the program may run in the calculation in progress, translated again when the tables
  // changed since.
  bool ReadyToRun();
  // The poll the tree walk makes; when it raises, the alert object shows the expression.
  void PollShowingExpr();
  // The parts of a run that most points never reach, kept out of its way.
  [[gnu::noinline]] bool RunWithCallOuts();
  [[gnu::noinline]] bool CountFallback();
  [[gnu::noinline]] bool TranslateAgain();
  // WholeReal once the real-only code found a name holding an integer.
  [[gnu::noinline]] double TypedReal();
  // Translates the expression into the program, and sets the room a run needs.
  void Translate();

  ObjHandle expr_;
  CompiledProgram program_;
  // A run needs Calc's depth below depthRoom_ and more than stackRoom_ bytes of the value stack.
  int depthRoom_ = 0;
  size_t stackRoom_ = 0;
  bool usable_ = false;
  // The program is real-only code that calls nothing out, stands on no definition and records
  // nothing: a whole calculation at a point needs only the checks that can change between points.
  bool plainReal_ = false;
  bool running_ = false;
  uint64_t runs_ = 0, fallbacks_ = 0;
};

}  // namespace zv
