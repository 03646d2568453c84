// The lessons' pause: more than two and at most three seconds on a one-second clock, ended at
// once by a key or mouse button (which stays queued for its own handling). It spins on the
// input check, the clock and the interrupt poll, so Escape ends the lesson (594).
#pragma once

namespace zv {

void ExamplePause();

}  // namespace zv
