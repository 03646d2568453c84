/*
 * Implements the menu tree: a Menu owns its items by value and their submenus through unique_ptr.
 * Checking, enabling and reading a text go through FindCommand, which searches depth first, so an
 * id is expected to be unique within a tree. Pointers and references to items last until the item
 * list they belong to next grows or shrinks.
 */
#include "shell/ui/menu.h"

#include <algorithm>

namespace zv {

MenuItem* Menu::ItemAt(int position) {
  return position >= 0 && position < Count() ? &items_[static_cast<size_t>(position)] : nullptr;
}

const MenuItem* Menu::ItemAt(int position) const {
  return position >= 0 && position < Count() ? &items_[static_cast<size_t>(position)] : nullptr;
}

MenuItem* Menu::FindCommand(int id) {
  for (MenuItem& item : items_) {
    // The id of an item that opens a submenu is not compared; AppendSubmenu leaves it 0.
    if (item.submenu) {
      if (MenuItem* found = item.submenu->FindCommand(id)) return found;
    } else if (item.id == id && !(item.flags & kMenuSeparator)) {
      return &item;
    }
  }
  return nullptr;
}

const MenuItem* Menu::FindCommand(int id) const { return const_cast<Menu*>(this)->FindCommand(id); }

MenuItem& Menu::Append(int id, std::string text, unsigned flags) {
  // The returned reference must be used before the next Append, which may move the items.
  MenuItem& item = items_.emplace_back();
  item.id = id;
  item.text = std::move(text);
  item.flags = flags;
  return item;
}

MenuItem& Menu::AppendSeparator() { return Append(0, std::string(), kMenuSeparator); }

MenuItem& Menu::AppendSubmenu(std::unique_ptr<Menu> submenu, std::string text) {
  MenuItem& item = Append(0, std::move(text));
  item.submenu = std::move(submenu);
  return item;
}

bool Menu::DeleteCommand(int id) {
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    if (it->submenu) {
      // Unlike FindCommand, this also matches separators, so run-time separators can be deleted by
      // their id.
      if (it->submenu->DeleteCommand(id)) return true;
    } else if (it->id == id) {
      items_.erase(it);
      return true;
    }
  }
  return false;
}

bool Menu::CheckCommand(int id, bool on) {
  MenuItem* item = FindCommand(id);
  if (item == nullptr) return false;
  item->flags = on ? (item->flags | kMenuChecked) : (item->flags & ~kMenuChecked);
  return true;
}

bool Menu::EnableCommand(int id, bool on) {
  MenuItem* item = FindCommand(id);
  if (item == nullptr) return false;
  item->flags = on ? (item->flags & ~(kMenuGrayed | kMenuDisabled))
                   : (item->flags | kMenuGrayed | kMenuDisabled);
  return true;
}

std::string Menu::CommandText(int id) const {
  const MenuItem* item = FindCommand(id);
  return item ? item->text : std::string();
}

int Menu::NextMenuItemId() const {
  int largest = 0;
  // Separators count too. Deleting the item with the largest id frees that id: after 2051 is
  // removed from 2049 to 2051, the next is 2051 again.
  for (const MenuItem& item : items_)
    if (!item.submenu) largest = std::max(largest, item.id);
  return largest + 1;
}

std::unique_ptr<Menu> Menu::Clone() const {
  auto copy = std::make_unique<Menu>(title_);
  for (const MenuItem& item : items_) {
    MenuItem& to = copy->Append(item.id, item.text, item.flags);
    to.data = item.data;
    // Submenus are cloned recursively, so the copy shares no item with the source and can be
    // flagged on its own.
    if (item.submenu) to.submenu = item.submenu->Clone();
  }
  return copy;
}

}  // namespace zv
