// The statement records 'A' (assumption) and 'C' (conclusion) as far as the notebook core
// reads and makes them: child 0 the expression, then the contingency list (a handle block of a
// 32-bit count and that many proposition handles), the step list, the error code of the last
// recompute and the flag byte. The algebra engine owns their behaviour.
#pragma once

#include "core/objects.h"

namespace zv {

constexpr int kStatementContingencyWord = 1;
constexpr int kStatementStepsWord = 2;
constexpr int kStatementErrorWord = 3;
constexpr int kStatementFlagsWord = 4;
constexpr int kStatementWords = 5;

// A new 'A' holding expr as child 0, with no contingencies or steps, error 0 and flags 0.
ObjHandle NewAssumption(ObjHandle expr);
// Whether a conclusion or graph lists prop among the propositions it depends on.
bool DependsOn(ObjHandle holder, ObjHandle prop);

}  // namespace zv
