// Translation of an expression into the program of its compiled form.
#pragma once

#include "core/objects.h"
#include "numeric/compiled_program.h"

namespace zv {

// Translates expr into `program`; false when it has no program (a part that is never a real
// scalar, more registers than there are, or nothing but one call-out).
bool TranslateToProgram(ObjHandle expr, CompiledProgram& program);

}  // namespace zv
