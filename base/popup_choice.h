// A pop-up choice control as records store it: where it is drawn, its value, its menu and the
// chosen item (menu * 256 + position).
#pragma once

#include <cstdint>

#include "base/zone.h"

namespace zv {

struct PopupChoice {
  Zone zone;
  int32_t value;
  int32_t menu;
  int32_t item;
};

constexpr int32_t MenuItemId(int32_t menu, int32_t position) { return menu * 256 + position; }

}  // namespace zv
