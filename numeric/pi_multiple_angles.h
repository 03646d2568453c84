// Sine, cosine, tangent and their reciprocals at a rational multiple of pi written with integers
// and pi (or degrees), such as tan(pi), sin(3*pi/2) or cos(1000*pi/3). Computed from the
// argument's value such a call carries rounding noise that hides a zero or turns a pole into a
// huge number; from the multiple reduced to one period its zeros and poles are exact.
#pragma once

#include "core/objects.h"

namespace zv {

// The expression a name in an angle stands for (its definition), or null where the name stands
// for no such expression.
using NameExpression = ObjHandle (*)(ObjHandle name);

// The value of built-in function id at angle (not consumed) when id is one of those functions
// and angle such a multiple: NaN at a pole. False for every other function or angle. With
// `expressionOf`, a name in angle counts as the expression it gives.
bool TrigValueAtPiMultiple(int id, ObjHandle angle, double& value,
                           NameExpression expressionOf = nullptr);

// Whether built-in function id has a pole at angle written so: tan(pi/2), sec(5*pi/2), csc(pi),
// cot(0). Such a call has no value.
bool AtTrigPole(int id, ObjHandle angle);

// Whether e holds such a call at a pole anywhere: then e has no value, whatever its names stand
// for.
bool HoldsTrigPole(ObjHandle e);

}  // namespace zv
