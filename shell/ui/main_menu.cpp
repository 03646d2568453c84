/*
 * Keeps the main menu as two trees of the same shape and finds the matching popups of both
 * together as a MenuPair, so that a change can be made at the same place in each. A menu is
 * addressed by its number, the high byte of its command ids, and Find walks the two trees in step
 * to reach it. One static state holds the trees, the window-list popups and the list of run-time
 * items, which ties command ids to callbacks. Until InitMainMenu has supplied a template, lookups
 * give nulls and no run-time item can be added; FreeMainMenu returns to that state.
 */
#include "shell/ui/main_menu.h"

#include <list>

#include "base/errors.h"
#include "base/app_text.h"
#include "shell/ui/popup_menus.h"

namespace zv {
namespace {

// The id matches an arriving command to its callback; callers of the remove and check functions
// name the item by menu and data instead.
struct AdHocItem {
  int menu;
  int id;
  std::string text;
  AdHocCallback callback;
  intptr_t data;
};

struct MainMenuState {
  std::unique_ptr<Menu> menuTemplate;
  std::unique_ptr<Menu> frame;
  int windowMenuItemCount = 0;
  MenuPair windowList;  // the window-list popups, found before their placeholder goes
  std::list<AdHocItem> adHocItems;
};

MainMenuState& State() {
  static MainMenuState state;
  return state;
}

// The menu number of a popup: the high byte of its first plain item's id; -1 when it has none.
int MenuNumberOf(const Menu& menu) {
  for (int i = 0; i < menu.Count(); ++i) {
    const MenuItem* item = menu.ItemAt(i);
    // Command id 2049 gives 2049 >> 8 = 8. Separators are passed over because AppendSeparator
    // gives them id 0, which would read as menu 0.
    if (!item->submenu && !(item->flags & kMenuSeparator)) return item->id >> 8;
  }
  return -1;
}

// Whether an item of the menu itself (not of a submenu) has the id.
bool HoldsItemId(const Menu& menu, int id) {
  for (int i = 0; i < menu.Count(); ++i) {
    const MenuItem* item = menu.ItemAt(i);
    if (!item->submenu && item->id == id) return true;
  }
  return false;
}

// Searches the template's tree for the popup; frame is walked in step (it is a copy, so the same
// positions hold the same popups).
MenuPair Find(Menu* menuTemplate, Menu* frame, int n, bool byCommand) {
  bool here = byCommand ? HoldsItemId(*menuTemplate, n) : MenuNumberOf(*menuTemplate) == n;
  // A menu is tested before its submenus, so the outer one wins when both match.
  if (here) return {menuTemplate, frame};
  for (int i = 0; i < menuTemplate->Count(); ++i) {
    MenuItem* item = menuTemplate->ItemAt(i);
    if (!item->submenu) continue;
    // Where the frame has no counterpart, null is carried down and the template's popup is still
    // found, with a null frame in the pair.
    MenuItem* frameItem = frame ? frame->ItemAt(i) : nullptr;
    Menu* frameSub = frameItem && frameItem->submenu ? frameItem->submenu.get() : nullptr;
    MenuPair found = Find(item->submenu.get(), frameSub, n, byCommand);
    if (found.menuTemplate) return found;
  }
  return {};
}

void MarkOwnerDrawn(Menu& menu) {
  for (int i = 0; i < menu.Count(); ++i) {
    MenuItem* item = menu.ItemAt(i);
    if (item->submenu)
      MarkOwnerDrawn(*item->submenu);
    else if (!(item->flags & kMenuSeparator))
      item->flags |= kMenuOwnerDraw;
  }
}

}  // namespace

void SeparatorMenuCallback(intptr_t) {}

void InitMainMenu(std::unique_ptr<Menu> menuTemplate, AdHocCallback about) {
  FreeMainMenu();
  MainMenuState& state = State();
  state.menuTemplate = std::move(menuTemplate);
  state.frame = state.menuTemplate->Clone();
  for (int i = 0; i < state.frame->Count(); ++i)
    if (state.frame->ItemAt(i)->submenu) MarkOwnerDrawn(*state.frame->ItemAt(i)->submenu);
  // FreeMainMenu has just emptied windowList, so this call really searches the trees. It must come
  // before the placeholder is deleted: a popup left without a plain item has menu number -1 and
  // could no longer be found by number.
  MenuPair window = FindMenuByNumber(kWindowMenu, false);
  state.windowList = window;
  if (window.menuTemplate) {
    window.menuTemplate->DeleteCommand(kWindowMenuPlaceholder);
    if (window.frame) window.frame->DeleteCommand(kWindowMenuPlaceholder);
    // Counted after the placeholder is gone and before run-time items are appended, so it covers
    // the template's own items alone.
    state.windowMenuItemCount = window.menuTemplate->Count();
  }
  Menu& top = *state.menuTemplate;
  if (top.Count() == 0) return;
  MenuItem* last = top.ItemAt(top.Count() - 1);
  if (!last->submenu) return;
  int menuNumber = MenuNumberOf(*last->submenu);
  if (menuNumber < 0) return;
  AddAdHocMenuItem(menuNumber, "-", SeparatorMenuCallback, 0);
  AddAdHocMenuItem(menuNumber, AppTextWith(kStrAboutItem, AppText(kStrAppName)), about, 0);
}

void FreeMainMenu() {
  MainMenuState& state = State();
  FreePopupMenus();
  state.adHocItems.clear();
  state.frame.reset();
  state.menuTemplate.reset();
  state.windowMenuItemCount = 0;
  state.windowList = MenuPair{};
}

Menu* MainMenuTemplate() { return State().menuTemplate.get(); }
Menu* FrameMenuBar() { return State().frame.get(); }
int WindowMenuItemCount() { return State().windowMenuItemCount; }

MenuPair FindMenuByNumber(int n, bool byCommand) {
  MainMenuState& state = State();
  if (!state.menuTemplate) return {};
  // The window menu may have no plain item to take a number from, so its popups come from the pair
  // kept at start-up. The pointers survive changes to the item lists because a MenuItem holds its
  // submenu through a unique_ptr. A search by command id still walks the trees.
  if (n == kWindowMenu && !byCommand && state.windowList.menuTemplate) return state.windowList;
  return Find(state.menuTemplate.get(), state.frame.get(), n, byCommand);
}

void CheckMenuCommand(int id, bool on) {
  MenuPair pair = FindMenuByNumber(id >> 8, false);
  // With no popup of that number, the id is looked up through the whole template.
  Menu* menuTemplate = pair.menuTemplate ? pair.menuTemplate : MainMenuTemplate();
  if (menuTemplate) menuTemplate->CheckCommand(id, on);
  if (pair.frame) pair.frame->CheckCommand(id, on);
}

void EnableMenuCommand(int id, bool on) {
  MenuPair pair = FindMenuByNumber(id >> 8, false);
  // A number the main menu lacks may belong to a cached pop-up menu, which has no copy in the
  // frame.
  if (!pair.menuTemplate) pair.menuTemplate = FindCachedPopupMenu(id >> 8);
  if (pair.menuTemplate) pair.menuTemplate->EnableCommand(id, on);
  if (pair.frame) pair.frame->EnableCommand(id, on);
}

void EnableMenuTree(Menu& menu, bool on) {
  for (int i = 0; i < menu.Count(); ++i) {
    MenuItem* item = menu.ItemAt(i);
    item->flags =
        on ? (item->flags & ~(kMenuDisabled | kMenuGrayed)) : (item->flags | kMenuDisabled);
    if (item->submenu) EnableMenuTree(*item->submenu, on);
  }
}

int AddAdHocMenuItem(int n, const std::string& text, AdHocCallback callback, intptr_t data) {
  if (text.empty()) return 0;
  MenuPair pair = FindMenuByNumber(n, false);
  if (!pair.menuTemplate) return 0;
  int id = pair.menuTemplate->NextMenuItemId();
  // NextMenuItemId answers 1 for a menu without ids, so for menu 8 the first item becomes 8 * 256
  // + 1 = 2049. If 2050 is already the largest id, the answer 2051 is above 2048 and is kept.
  if (id < n * 256) id = n * 256 + id;
  bool separator = callback == SeparatorMenuCallback;
  // A run-time separator gets a real id, unlike those of AppendSeparator alone, so that
  // DeleteCommand can find it again.
  if (separator)
    pair.menuTemplate->AppendSeparator().id = id;
  else
    pair.menuTemplate->Append(id, text);
  if (pair.frame) {
    if (separator)
      pair.frame->AppendSeparator().id = id;
    else
      pair.frame->Append(id, text, kMenuOwnerDraw);
  }
  State().adHocItems.push_back({n, id, text, callback, data});
  return id;
}

void RemoveAdHocMenuItem(int n, intptr_t data) {
  for (const AdHocItem& item : State().adHocItems) {
    if (item.data != data || item.menu != n) continue;
    MenuPair pair = FindMenuByNumber(n, false);
    if (pair.menuTemplate) pair.menuTemplate->DeleteCommand(item.id);
    if (pair.frame) pair.frame->DeleteCommand(item.id);
    DeleteAdHocListItem(item.callback, item.data);
    // The erased list node is the one `item` refers to, so the loop must end here.
    return;
  }
}

void DeleteAdHocListItem(AdHocCallback callback, intptr_t data) {
  auto& items = State().adHocItems;
  for (auto it = items.begin(); it != items.end(); ++it) {
    if (it->callback == callback && it->data == data) {
      items.erase(it);
      return;
    }
  }
  AssertionFailure("DeleteAdHocListItem");
}

void CheckAdHocMenuItem(int n, AdHocCallback callback, intptr_t data, bool on) {
  for (const AdHocItem& item : State().adHocItems) {
    if (item.menu != n || item.callback != callback || item.data != data) continue;
    MenuPair pair = FindMenuByNumber(n, false);
    if (pair.menuTemplate) pair.menuTemplate->CheckCommand(item.id, on);
    if (pair.frame) pair.frame->CheckCommand(item.id, on);
    return;
  }
}

bool RunAdHocMenuItem(int id, bool fromControl, int notifyCode) {
  if (!IsAdHocMenuItem(id)) return false;
  // The id is known to be a run-time item's, so the notification counts as handled although no
  // callback runs.
  if (fromControl && notifyCode != 1) return true;
  for (const AdHocItem& item : State().adHocItems) {
    if (item.menu == (id >> 8) && item.id == id) {
      // The callback may remove its own item; take what it needs first.
      AdHocCallback callback = item.callback;
      intptr_t data = item.data;
      callback(data);
      // The callback may have erased the node the loop stands on, so the loop must not step on
      // from it.
      break;
    }
  }
  return true;
}

bool IsAdHocMenuItem(int id) {
  for (const AdHocItem& item : State().adHocItems)
    if (item.menu == (id >> 8) && item.id == id) return true;
  return false;
}

}  // namespace zv
