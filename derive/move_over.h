// The Move Over core: the selected part is carried to the other side of its equation. The side
// that holds it is first peeled down to the part's parent (after flattening nested products and
// quotients around it), then the part is taken out of that side and the walk of
// derive/unwrap.h moves it across.
#pragma once

#include "core/objects.h"

namespace zv {

constexpr int kErrCannotIsolateFurther = 734;

// Moves part over on every current case; returns 734 when a factor that does not commute stands
// in the way (nothing is moved then), else 0.
int MoveOverAt(ObjHandle part);

}  // namespace zv
