// Simplification of powers, square roots and n-th roots. Roots are simplified through the
// equivalent power and written back in root form; a power of two constants is evaluated and
// recognised as an exact value. Identities that change the value for negative or complex bases
// are applied only where they hold.
#pragma once

#include "core/objects.h"

namespace zv {

ObjHandle SimpPower(ObjHandle e);
ObjHandle SimpSqrt(ObjHandle e);
ObjHandle SimpRoot(ObjHandle e);

}  // namespace zv
