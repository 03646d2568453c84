/*
 * Builds pop-up menus from the resource tables on demand and translates between item ids and
 * stored values. An id is menu * 256 + position, with positions from 1, and the value tables are
 * indexed by the same position less one. Loaded menus sit in one shared cache that owns them, so
 * pointers handed out die when it is cleared.
 */
#include "shell/ui/popup_menus.h"

#include <algorithm>
#include <map>
#include <memory>

#include "view/layout/sentence.h"

namespace zv {
namespace {

std::map<int, std::unique_ptr<Menu>>& Cache() {
  static std::map<int, std::unique_ptr<Menu>> cache;
  return cache;
}

std::unique_ptr<Menu> LoadPopupResource(int n) {
  for (const MenuResource& resource : PopupMenuResource()) {
    if (resource.menu != n) continue;
    auto menu = std::make_unique<Menu>(resource.title);
    int position = 1;
    for (const char* text : resource.items) {
      // Separators use up a position too, which keeps ids in step with the value table: in menu 5,
      // an item after one item and a separator gets 5 * 256 + 3 = 1283.
      int id = n * 256 + position++;
      if (std::string(text) == "-")
        menu->AppendSeparator().id = id;
      else
        menu->Append(id, text);
    }
    return menu;
  }
  return nullptr;
}

}  // namespace

Menu* GetPopupMenu(int n) {
  auto& cache = Cache();
  auto it = cache.find(n);
  if (it != cache.end()) return it->second.get();
  std::unique_ptr<Menu> menu = LoadPopupResource(n);
  // A failed load isn't cached, so the next request searches the resources again.
  if (!menu) return nullptr;
  return (cache[n] = std::move(menu)).get();
}

Menu* FindCachedPopupMenu(int n) {
  auto it = Cache().find(n);
  return it == Cache().end() ? nullptr : it->second.get();
}

void FreePopupMenus() { Cache().clear(); }

std::span<const uint32_t> PopupValueTable(int n) {
  for (const PopupValues& table : PopupValueResource())
    if (table.menu == n) return table.values;
  return {};
}

int PopupValueCount(int n) { return static_cast<int>(PopupValueTable(n).size()); }

// With duplicate values the first position wins. Zero can stand for no match because positions
// start at 1.
int FindMenuItemByValue(int n, uint32_t value) {
  std::span<const uint32_t> values = PopupValueTable(n);
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i] == value) return n * 256 + static_cast<int>(i) + 1;
  return 0;
}

uint32_t PopupItemValue(int n, int itemId) {
  std::span<const uint32_t> values = PopupValueTable(n);
  // Just the low byte counts; the menu part of itemId isn't compared with n.
  int position = itemId & 0xFF;
  if (position < 1 || static_cast<size_t>(position) > values.size()) return 0;
  return values[static_cast<size_t>(position) - 1];
}

Menu* InitPopupChoiceByItem(PopupChoice& choice, int n, int itemId) {
  choice.menu = n;
  choice.item = itemId;
  choice.zone = Zone{};
  choice.value = static_cast<int32_t>(PopupItemValue(n, itemId));
  return GetPopupMenu(n);
}

// The value is kept even when no item has it; the item is then 0.
Menu* InitPopupChoiceByValue(PopupChoice& choice, int n, uint32_t value) {
  choice.menu = n;
  choice.item = FindMenuItemByValue(n, value);
  choice.zone = Zone{};
  choice.value = static_cast<int32_t>(value);
  return GetPopupMenu(n);
}

std::string GetMenuItemText(int id) {
  Menu* menu = FindCachedPopupMenu(id >> 8);
  return menu ? menu->CommandText(id) : std::string();
}

void InstallPopupChoiceTexts() {
  SetPopupTextSource([](const PopupChoice& choice, char* buffer, int size) {
    Menu* menu = GetPopupMenu(choice.menu);
    std::string text = menu != nullptr ? menu->CommandText(choice.item) : std::string();
    // Longer text is cut to size - 1 bytes to leave room for the terminator, so size must be at
    // least 1.
    size_t length = std::min(text.size(), static_cast<size_t>(size - 1));
    text.copy(buffer, length);
    buffer[length] = '\0';
  });
}

}  // namespace zv
