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
// op applied to f(u), f built-in function id: f'(u) · D(op · u), or op · call left for later when
// f has no rule. Consumes op and call.
ObjHandle DerivChainRule(ObjHandle op, ObjHandle call, int id);

// ∫ log_b(u) d variable for a base b free of the variable and u linear in it with u' not 0:
// u · log_b(u / e) / u' (no quotient when u' is 1); null otherwise. 709 showing the call when
// there is no variable. Consumes call.
ObjHandle IntegrateLogWithBase(ObjHandle variable, ObjHandle call);

}  // namespace zv
