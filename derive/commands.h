// The computation commands: each applies its step to the current selection.
#pragma once

namespace zv {

// Calculate on the current selection.
void CalculateCommand();

}  // namespace zv
