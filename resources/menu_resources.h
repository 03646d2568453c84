// The pop-up menu resources: for each pop-up menu its title and item texts ("-" for a separator),
// and the value table that maps each item position to the number a setting stores.
#pragma once

#include <cstdint>
#include <span>

namespace zv {

// The value standing at a separator's position.
constexpr uint32_t kSeparatorValue = 0x80000000;

struct PopupValues {
  int menu;
  std::span<const uint32_t> values;  // by position, from position 1
};
// Every pop-up value table, by menu number.
std::span<const PopupValues> PopupValueResource();

struct MenuResource {
  int menu;
  const char* title;
  std::span<const char* const> items;  // texts in the 8-bit character set, "-" for a separator
};
// The pop-up menus whose item texts the program ships.
std::span<const MenuResource> PopupMenuResource();

}  // namespace zv
