// The Calc operation: the handler of each record type pushes the value of its record on the
// value stack, evaluating its children first. Also the evaluation mode, the wildcard argument
// slots of user-defined functions, and the entry points through which the rest of the program
// evaluates an expression (graphs call them for every plotted point).
//
// An evaluation error unwinds with the alert object left at the innermost record that was being
// evaluated.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/objects.h"
#include "core/op_tables.h"
#include "core/wildcard_slots.h"
#include "numeric/complex.h"

namespace zv {

constexpr int kErrCircularDefinition = 655;
constexpr int kErrCannotEvaluateFunction = 702;
// A function with no definition but a statement that would define it with plain arguments.
constexpr int kErrFunctionArgumentsNotWildcards = 1491;
constexpr int kErrScalarExpected = 717;

// How deeply Calc may nest before the evaluation stops: with a definition or user function being
// evaluated that is taken for a circular definition (655), otherwise for runaway recursion (604).
constexpr int kMaxCalcDepth = 1500;

// One level of evaluation nesting. Calc takes one for each record; code that recurses without
// going through Calc (operator factors acting on the rest of a product) takes its own.
class CalcNesting {
 public:
  CalcNesting();
  ~CalcNesting();
  CalcNesting(const CalcNesting&) = delete;
  CalcNesting& operator=(const CalcNesting&) = delete;
};

// The levels of evaluation nesting in progress.
int CalcDepth();
// Counts `levels` more levels for the length of a scope without the check CalcNesting makes:
// compiled evaluation, having checked that there is room, evaluates a part of an expression at
// the depth the part has in the whole.
class CalcDepthOffset {
 public:
  explicit CalcDepthOffset(int levels);
  ~CalcDepthOffset();
  CalcDepthOffset(const CalcDepthOffset&) = delete;
  CalcDepthOffset& operator=(const CalcDepthOffset&) = delete;

 private:
  int levels_;
};

using CalcHandler = void (*)(ObjHandle);
// The handler table; types without a handler stop the program ("UndefCalc").
OpTable<void(ObjHandle)>& CalcOps();

// Pushes the value of expr (one more entry on the value stack).
void Calc(ObjHandle expr);

// Evaluation mode: 1 lets names use the definitions of the current theory, 0 only built-ins.
enum CalcModeValue : uint8_t { kCalcBuiltinsOnly = 0, kCalcWithDefinitions = 1 };
uint8_t CalcMode();
// Empties the value stack, sets the mode and clears the wildcard slots.
void BeginCalc(uint8_t mode);
// Stops the program ("EndCalc") unless the value stack is empty.
void EndCalc();
// A finite value past the range of reals (a factorial above 170!) was made undefined; whether
// that happened since the last BeginCalc.
void NoteValueOutOfRange();
bool ValueWentOutOfRange();

// The value of a function parameter while the body is evaluated: the address of its value-stack
// entry, by wildcard letter ('a' .. 'z'); null when the letter is not bound.
using WildcardSlots = std::array<const uint8_t*, kWildcardSlots>;
WildcardSlots& CalcWildcardSlots();
// The slot index of a wildcard record, or -1 for a letter outside 'a' .. 'z'.
int WildcardSlotIndex(ObjHandle wildcard);

// Definitions and function bodies being evaluated, innermost last: the depth guard reports the
// innermost of them as the circular definition.
class DefinitionScope {
 public:
  explicit DefinitionScope(ObjHandle definition);
  ~DefinitionScope();
  DefinitionScope(const DefinitionScope&) = delete;
  DefinitionScope& operator=(const DefinitionScope&) = delete;
};

// Everything a calculation has in progress: the used part of the value stack, the mode and the
// wildcard slots. Code that must run a whole calculation of its own inside another one keeps
// them in a CalcStateSaver, which puts them back when it goes away (also when a failure passes).
class CalcStateSaver {
 public:
  CalcStateSaver();
  ~CalcStateSaver();
  CalcStateSaver(const CalcStateSaver&) = delete;
  CalcStateSaver& operator=(const CalcStateSaver&) = delete;

 private:
  std::vector<uint8_t> stack_;
  size_t stackPointer_;
  uint8_t mode_;
  WildcardSlots slots_;
};

// Whether a Calc is running (code called from evaluation then evaluates within it).
bool CalcInProgress();
// The real value of expr: within the calculation in progress, or as one of its own (CalcReal)
// when none is.
double CalcRealWithin(ObjHandle expr);

// Entry points: a whole calculation in mode 1 on an empty stack, the value popped as asked.
double CalcReal(ObjHandle expr);
Complex CalcComplex(ObjHandle expr);
int32_t CalcInt(ObjHandle expr);
void Calc2Vector(ObjHandle expr, double& x, double& y);
void Calc3Vector(ObjHandle expr, double& x, double& y, double& z);

// The variable evaluation of expr stops at: the first declared variable without a value, else
// the first declared variable when only built-ins count, else null. Shows no alert.
ObjHandle CalcTrapped(ObjHandle expr);
// Whether a definition of `kind` ('=', 'd' or 'f'; any other kind is calculable) can be
// evaluated: false only for a circular definition. Leaves the value stack as it found it.
bool IsCalculable(ObjHandle expr, char kind);

}  // namespace zv
