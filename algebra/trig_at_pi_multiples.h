// Sine, cosine, tangent and their reciprocals at a rational multiple of pi written with integers
// and pi (or degrees), such as tan(pi), sin(3*pi/2) or cos(1000*pi/3). Computed from the
// argument's value such a call carries rounding noise that hides a zero or turns a pole into a
// huge number; from the multiple reduced to one period its zeros and poles are exact.
#pragma once

#include "core/objects.h"

namespace zv {

// True when call (a ';' application, not consumed) is one of those functions at such a multiple;
// value is then its exact form as a new record, or null where the function has a pole there or
// the value has no recognised form (the call is to stay as it is). False for every other call.
bool TrigAtPiMultiple(ObjHandle call, ObjHandle& value);

// Whether e holds such a call at one of its poles, anywhere: a value computed for e would stand
// for an undefined one.
bool HoldsTrigPole(ObjHandle e);

}  // namespace zv
