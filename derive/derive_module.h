// Starting and stopping the derivation layer: copying and freeing of conclusions, the
// computations it can replay, Calculate's simplification of its results, and the engine
// services through which the notebook core and the command router reach it.
#pragma once

namespace zv {

void StartDeriveModule();
void StopDeriveModule();

}  // namespace zv
