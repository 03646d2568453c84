// Keeping an animated graph's range, step and frame count in step with one another after the
// user edits one of them in the animation line.
#pragma once

#include "core/objects.h"

namespace zv {

// After an edit of `edited` (an animation child of graph or an expression inside one; null:
// the range): in a cycle an edited step gives the count (b - a) / step and an edited range or
// count the step (b - a) / n; one-way an edited range gives the step (b - a) / (n - 1) and an
// edited step or count the end a + step (n - 1). A range typed in an incomplete form is first
// made whole with empty slots and nothing else is recomputed. A result that cannot be worked
// out is an empty slot. The graph's stored frames are dropped.
void SyncAnimationSpec(ObjHandle graph, ObjHandle edited);

}  // namespace zv
