// Sine, cosine, tangent and their reciprocals at a rational multiple of pi, such as tan(pi),
// sin(3*pi/2) or cos(1000*pi/3), simplified to their exact values (numeric/pi_multiple_angles.h).
#pragma once

#include "core/objects.h"

namespace zv {

// True when call (a ';' application, not consumed) is one of those functions at such a multiple;
// value is then its exact form as a new record, or null where the function has a pole there or
// the value has no recognised form (the call is to stay as it is). False for every other call.
bool TrigAtPiMultiple(ObjHandle call, ObjHandle& value);

}  // namespace zv
