// Idle work of the main loop. When the message queue is empty the active pane's caret blinks at
// the system's blink time, a finished computation's wait cursor goes away and the hover tip
// follows the mouse. Heavier work runs from a 100 ms timer as an idle pass over the notebook
// windows: the front notebook's conclusions are recomputed and its next graph drawn, and every
// open notebook takes its autosave tick. No pass runs while a dialog is up, while a window paints,
// or inside another pass; each pass first checks that memory is left.
#pragma once

namespace zv {

constexpr unsigned kIdleTimerMs = 100;

// A counted start and stop of the idle timer: the first start arms it, the last stop ends it.
void StartIdleTimer();
void StopIdleTimer();
// The idle step of an empty queue.
void IdleBlinkAndTrack();
// The idle passes run so far; a pass is not counted while a dialog is up.
int IdlePasses();
// For tests: the free-memory check the idle pass makes (null: the system's).
void SetIdleMemoryCheck(bool (*hasFreeMemory)());

}  // namespace zv
