/*
 * Returns the item at the value's position in the menu's table, counted from 1 with separators
 * included; only the first table for that menu is searched.
 */
#include "core/popup_items.h"

#include <cstddef>

#include "base/popup_choice.h"
#include "resources/menu_resources.h"

namespace zv {

int32_t PopupItemOfValue(int menu, int32_t value) {
  for (const PopupValues& table : PopupValueResource()) {
    if (table.menu != menu) continue;
    for (size_t i = 0; i < table.values.size(); ++i)
      if (table.values[i] != kSeparatorValue && static_cast<int32_t>(table.values[i]) == value)
        return MenuItemId(menu, static_cast<int32_t>(i) + 1);
    return 0;
  }
  return 0;
}

}  // namespace zv
