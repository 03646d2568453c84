// Derivatives. A derivative operator stands as a factor of a product and acts on the factors to
// its right: the partial-derivative operator 'p' over its variable, or the differential d, which
// makes total differentials. Deriv differentiates one operand; what it cannot differentiate it
// returns as the product operator · operand, left for the next simplification.
#pragma once

#include "core/objects.h"

namespace zv {

// product is a '*' of exactly two children, the operator and its operand; consumes it and
// returns the derivative, a new detached expression. Raises 691 for a partial derivative whose
// variable is not a scalar variable.
ObjHandle Deriv(ObjHandle product);
// A 'p' record, or a name of the differential d.
bool IsDerivOperator(ObjHandle e);
// Whether e holds a partial-derivative operator over variable x.
bool HasDerivOperatorOn(ObjHandle e, ObjHandle x);
// The derivative of f by the variable x (neither consumed), simplified; null when a derivative
// operator over x stays in it or taking it fails (other than by an interrupt). What the engine's
// services give Newton's method.
ObjHandle SymbolicDerivative(ObjHandle f, ObjHandle x);
// op applied to f(u), f built-in function id: f'(u) · D(op · u), or op · call left for later when
// f has no rule. Consumes op and call.
ObjHandle DerivChainRule(ObjHandle op, ObjHandle call, int id);
// The factors from index on of a detached product applied: each derivative operator among them,
// from the last to the first, is applied to the product of the factors after it. Consumes product.
ObjHandle ApplyDerivOperators(ObjHandle product);

}  // namespace zv
