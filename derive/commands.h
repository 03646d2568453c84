// The commands that apply computations to the current selection, as the menus and the command
// router reach them (through EngineServices::ApplyComputation).
#pragma once

namespace zv {

void SimplifyCommand();
void CalculateCommand();
// Row reduction of the first selected part when it is a matrix (or a parenthesised one);
// nothing happens otherwise.
void RowReduceCommand();
// Applies computation id (one with a step function) to the current selection; false when the
// id has none.
bool ApplyComputationCommand(int id);

}  // namespace zv
