// The item of a pop-up menu that stands for a value, from the menu's value table: what a record's
// pop-up choice shows when it is set by value.
#pragma once

#include <cstdint>

namespace zv {

// The item (menu x 256 + position) of the first position of menu's value table holding value;
// 0 when the menu has no table or no position holds it.
int32_t PopupItemOfValue(int menu, int32_t value);

}  // namespace zv
