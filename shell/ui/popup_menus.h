// Pop-up menus as value choosers: each pop-up menu number has a value table giving, for every
// item position, the number a setting stores (kSeparatorValue at separators). A PopupChoice holds
// the chosen item (menu x 256 + position) and its value.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "base/popup_choice.h"
#include "resources/menu_resources.h"
#include "shell/ui/menu.h"

namespace zv {

// The pop-up menu n, loaded on first use and kept until FreePopupMenus; null when the program
// has no such menu.
Menu* GetPopupMenu(int n);
// The pop-up menu n when it is loaded, else null.
Menu* FindCachedPopupMenu(int n);
void FreePopupMenus();

std::span<const uint32_t> PopupValueTable(int n);
int PopupValueCount(int n);
// The item id n x 256 + position of the first position whose value is `value`; 0 when none.
int FindMenuItemByValue(int n, uint32_t value);
// The value at the item's position; 0 when the menu has no table or no such position.
uint32_t PopupItemValue(int n, int itemId);

// Set a choice to an item or to a value; both answer the pop-up menu.
Menu* InitPopupChoiceByItem(PopupChoice& choice, int n, int itemId);
Menu* InitPopupChoiceByValue(PopupChoice& choice, int n, uint32_t value);

// The text of item id of the loaded pop-up menu id >> 8; empty when missing.
std::string GetMenuItemText(int id);

// Makes the pop-up choices of notebook sentences show their chosen item's menu text.
void InstallPopupChoiceTexts();

}  // namespace zv
