/*
 * Gives the hooks their bodies; only BeginCalcHook acts, by polling for an interrupt.
 */
#include "core/notebook_hooks.h"

#include "base/interrupt_poll.h"

namespace zv {

void BeginCalcHook(ObjHandle) { PollInterrupt(); }
void EndCalcHook() {}
void ObjCopyHook(ObjHandle) {}
void GetStarterLibraryPath(char*) {}

}  // namespace zv
