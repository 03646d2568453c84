// Idle work of the main loop. When the message queue is empty the active pane's caret blinks at
// the system's blink time, a finished computation's wait cursor goes away and the hover tip
// follows the mouse, and the front notebook's recompute cascade takes one step: one conclusion
// recomputed, what it changed laid out, and the next step due at once, after the events that
// came in meanwhile (Escape stops the cascade). Heavier work runs from a 100 ms timer as an idle
// pass over the notebook windows: the front notebook's next graph is drawn, and every open
// notebook takes its autosave tick. No pass or step runs while a dialog is up, while a window
// paints, or inside another pass; each pass first checks that memory is left.
#pragma once

#include "platform/win/win.h"

namespace zv {

constexpr unsigned kIdleTimerMs = 100;

// A counted start and stop of the idle timer: the first start arms it, the last stop ends it.
void StartIdleTimer();
void StopIdleTimer();
// The idle step of an empty queue.
void IdleBlinkAndTrack();
// One step of the front notebook's recompute cascade, when one is queued. True when the next
// step is due at once: the main loop then only takes the events that came in, without waiting.
bool ReComputeIdleStep();
// Whether the last step left the next one due at once.
bool IdleStepDue();
// Escape pressed while the front notebook's cascade runs stops it: the conclusions not yet
// recomputed stay dirty until ReCompute Now. True when the message was that Escape (taken).
bool StopCascadeOnEscape(const win::MSG& message);
// The idle passes run so far; a pass is not counted while a dialog is up.
int IdlePasses();
// For tests: the free-memory check the idle pass makes (null: the system's).
void SetIdleMemoryCheck(bool (*hasFreeMemory)());

}  // namespace zv
