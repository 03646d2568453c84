// Keeping an animated graph's range, step and frame count in step with one another after the
// user edits one of them in the animation line.
#pragma once

#include "core/objects.h"

namespace zv {

// After an edit of `edited` (an animation child of graph or an expression inside one; null:
// the range, as after a change of the Up To choice): in a cycle an edited step gives the count
// (b - a) / step and an edited range or count the step (b - a) / n; one-way an edited range
// gives the step (b - a) / (n - 1) and an edited step or count the end a + step (n - 1). A
// range typed in an incomplete form is first made whole with empty slots and nothing else is
// recomputed; after any edit of the range the graph's animated-variable statement takes the
// range's variable. A result that cannot be worked out is an empty slot. The graph's stored
// frames are dropped. An edit of the range's variable has the notebook encoded again whole, as
// the command that made it ends.
void SyncAnimationSpec(ObjHandle graph, ObjHandle edited);

}  // namespace zv
