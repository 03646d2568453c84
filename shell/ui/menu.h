// Menus as the program addresses them: a tree of items, each with a command id (menu number
// x 256 + position from 1, separators counting), a text, and check, grey and owner-drawn states.
// The main menu, its copy in the frame's menu bar and the pop-up menus are all such trees.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zv {

enum MenuItemFlag : unsigned {
  kMenuChecked = 0x1,
  kMenuGrayed = 0x2,
  kMenuDisabled = 0x4,
  kMenuSeparator = 0x8,
  kMenuOwnerDraw = 0x10,
  // In a pop-up menu: the item starts a new column; the owner window measures and draws the item
  // (WM_MEASUREITEM, WM_DRAWITEM), a picture in place of a text.
  kMenuColumnBreak = 0x20,
  kMenuOwnerPicture = 0x40,
};

class Menu;

struct MenuItem {
  int id = 0;
  std::string text;  // in the 8-bit character set; '&' marks the access key
  unsigned flags = 0;
  std::unique_ptr<Menu> submenu;
  intptr_t data = 0;  // what the owner keeps with the item
};

class Menu {
 public:
  Menu() = default;
  explicit Menu(std::string title) : title_(std::move(title)) {}

  const std::string& title() const { return title_; }
  int Count() const { return static_cast<int>(items_.size()); }
  // The item at a position from 0, or null.
  MenuItem* ItemAt(int position);
  const MenuItem* ItemAt(int position) const;
  // The first item with command id `id` here or in a submenu, or null.
  MenuItem* FindCommand(int id);
  const MenuItem* FindCommand(int id) const;

  MenuItem& Append(int id, std::string text, unsigned flags = 0);
  MenuItem& AppendSeparator();
  MenuItem& AppendSubmenu(std::unique_ptr<Menu> submenu, std::string text);
  // Deletes the first item with command id `id` here or in a submenu; false when there is none.
  bool DeleteCommand(int id);

  // Set or clear a state of an item by command id; false when there is no such item.
  bool CheckCommand(int id, bool on);
  bool EnableCommand(int id, bool on);
  // The text of an item by command id; empty when there is no such item.
  std::string CommandText(int id) const;
  // One more than the largest item id here (not in submenus); 1 for a menu without ids.
  int NextMenuItemId() const;

  // A deep copy, for the frame's menu bar.
  std::unique_ptr<Menu> Clone() const;

 private:
  std::string title_;
  std::vector<MenuItem> items_;
};

}  // namespace zv
