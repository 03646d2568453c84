// What the calculus knows of the elementary functions: the derivative and the antiderivative of
// each built-in function of one argument, and the chain rule that differentiates a call of one.
#pragma once

#include "core/objects.h"

namespace zv {

// f'(u) for built-in function id, taking u over; null (u freed) for an id without a rule. Every
// built-in name in the result is the current theory's (NameForBuiltin), so this may raise.
ObjHandle DerivativeOfBuiltin(int id, ObjHandle u);
// F(u) with F' = f, taking u over; null (u freed) for an id without a rule.
ObjHandle AntiderivativeOfBuiltin(int id, ObjHandle u);

}  // namespace zv
