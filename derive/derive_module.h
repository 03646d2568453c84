// Starting and stopping the derivation layer (after StartEngine, before StopEngine): copying and
// freeing of conclusions, the computations it can replay, and the engine services through which
// the notebook core and the command router reach it.
#pragma once

namespace zv {

void StartDeriveModule();
void StopDeriveModule();

}  // namespace zv
