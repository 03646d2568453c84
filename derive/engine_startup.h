// The engine's start-up and shutdown, the same for the program, the tools, the benchmarks and
// the tests, so that each gets every module ready in the same order.
#pragma once

namespace zv {

// Floating-point modes, the string cache, error frames (with the crash-signal handlers when
// asked: the program's), the value stack, the simplifier Calculate runs on its results, the
// notebook's naming of built-ins and the undo journal (encoding a notebook may declare a name
// and journal it, in any host).
// False when the value stack cannot be had.
bool StartEngine(bool installCrashHandlers);
// Undoes StartEngine, last step first.
void StopEngine();

}  // namespace zv
