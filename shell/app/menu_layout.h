// The main menu's layout: for each menu its title, its items (id, text, the command code each
// runs) and where its submenus stand. Positions left free are separators.
#pragma once

#include <span>

namespace zv {

struct MenuItemSpec {
  int id;
  const char* text;
  int command;  // the command table's code
};

struct SubmenuSpec {
  int position;
  int menu;  // its menu number
};

struct MenuSpec {
  int menu;
  const char* title;
  std::span<const MenuItemSpec> items;
  std::span<const SubmenuSpec> submenus;
};

// Every menu of the menu bar and every submenu; the menu bar's own menus in bar order first.
std::span<const MenuSpec> MenuLayout();
// The menus of the menu bar, by number, left to right.
std::span<const int> MenuBarMenus();
const MenuSpec* FindMenuSpec(int menu);
// The item with this id (the About command included), or null.
const MenuItemSpec* FindMenuItemSpec(int id);

}  // namespace zv
