// The calculus commands on the selection: Taylor Series (each selected part expanded with the
// variable, point and order the user chooses, the choices recorded so a recompute expands
// again without asking) and Integrate by Parts (the selected parts together are dv of one
// integral; their paths are recorded and replayed).
#pragma once

namespace zv {

void TaylorCommand();
void IntegrateByPartsCommand();

// Registers the two computations' replays with the recompute engine, and withdraws them.
void RegisterCalculusReplays();
void WithdrawCalculusReplays();

}  // namespace zv
