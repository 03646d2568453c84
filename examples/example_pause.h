// The lessons' pause: more than two and at most three seconds on a one-second clock, ended at
// once by a key or mouse button pressed since the last look (which stays queued for its own
// handling; a press looked at before, or the release of the key that closed a step dialog, does
// not end it). It spins on the input check, the clock and the interrupt poll; Escape pressed
// during it ends the lesson (594).
#pragma once

namespace zv {

void ExamplePause();

}  // namespace zv
