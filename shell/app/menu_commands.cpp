/*
 * Builds the main menu from the layout tables, runs the command behind a chosen item and keeps
 * greying and check marks in step with the current notebook. A chosen id goes from DoMenuCommand
 * to RunMenuItem, which tries run-time items before the layout's own, and a command that returns
 * normally is followed by UpdateMenuChecks. Failures are caught in DoMenuCommand, so they end as
 * an alert rather than reaching its caller.
 */
#include "shell/app/menu_commands.h"

#include <new>

#include "base/alerts.h"
#include "base/errors.h"
#include "base/host.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/notebook_settings.h"
#include "shell/app/command_table.h"
#include "shell/app/menu_layout.h"
#include "shell/app/notebook_closing.h"
#include "shell/app/notebook_window.h"
#include "shell/ui/keyboard.h"
#include "shell/ui/main_menu.h"
#include "view/edit/command_codes.h"

namespace zv {
namespace {

// Merges the items and submenus of one menu by position, so both lists must be in ascending
// position order. Submenus are built by recursion, so the layout must not let a menu contain
// itself.
std::unique_ptr<Menu> BuildMenu(const MenuSpec& spec) {
  auto menu = std::make_unique<Menu>(spec.title);
  int position = 1;
  // Fills the unclaimed positions before next with separators. With items at 1 and 3 and nothing
  // at 2, position is 2 when 3 comes up, so one separator is added and position becomes 4.
  auto fillTo = [&](int next) {
    for (; position < next; ++position) menu->AppendSeparator();
    position = next + 1;
  };
  size_t item = 0;
  size_t submenu = 0;
  while (item < spec.items.size() || submenu < spec.submenus.size()) {
    // The low byte of an id is its position. 0x100 stands for a list that has run out: it is above
    // any byte, so the other list is taken.
    const int itemPosition = item < spec.items.size() ? (spec.items[item].id & 0xFF) : 0x100;
    const int submenuPosition = submenu < spec.submenus.size() ? spec.submenus[submenu].position : 0x100;
    if (itemPosition < submenuPosition) {
      fillTo(itemPosition);
      menu->Append(spec.items[item].id, spec.items[item].text);
      ++item;
    } else {
      fillTo(submenuPosition);
      const MenuSpec* child = FindMenuSpec(spec.submenus[submenu].menu);
      if (child == nullptr) AssertionFailure("BuildMenu");
      menu->AppendSubmenu(BuildMenu(*child), child->title);
      ++submenu;
    }
  }
  return menu;
}

// What a check mark of an item shows, from the current settings.
struct CheckRule {
  int id;
  bool (*on)(const NotebookSettings& settings);
};

// Items that show one value of a shared setting behave as a group: palette 1 checks Full, 2 checks
// Small and anything else checks neither. Always Redraw is inverted, because its setting records
// that redrawing is off.
constexpr CheckRule kChecks[] = {
    {kMenuAutoSave, [](const NotebookSettings& s) { return s.autosave != 0; }},
    {kMenuFortranish, [](const NotebookSettings& s) { return s.fortranish != 0; }},
    {kMenuRippleChanges, [](const NotebookSettings& s) { return s.rippleChanges != 0; }},
    {kMenuCopyRounded, [](const NotebookSettings& s) { return s.roundedCopies != 0; }},
    {kMenuSymbolFont, [](const NotebookSettings& s) { return s.symbolFontChoice != 0; }},
    {kMenuGuessWorkingStmts, [](const NotebookSettings& s) { return s.guessWorkingStatements != 0; }},
    {kMenuShowStepDescriptions, [](const NotebookSettings& s) { return s.showStepDescriptions != 0; }},
    {kMenuShowRulers, [](const NotebookSettings& s) { return s.showRulers != 0; }},
    {kMenuFullPalette, [](const NotebookSettings& s) { return s.palette == 1; }},
    {kMenuSmallPalette, [](const NotebookSettings& s) { return s.palette == 2; }},
    {kMenuIconsAlways, [](const NotebookSettings& s) { return s.showIcons == 3; }},
    {kMenuIconsGraphsOnly, [](const NotebookSettings& s) { return s.showIcons == 4; }},
    {kMenuIconsUnlessPrinting, [](const NotebookSettings& s) { return s.showIcons == 2; }},
    {kMenuIconsNever, [](const NotebookSettings& s) { return s.showIcons == 0; }},
    {kMenuAutoSimplify, [](const NotebookSettings& s) { return s.autoSimplify != 0; }},
    {kMenuAutoCasing, [](const NotebookSettings& s) { return s.autoCasing != 0; }},
    {kMenuAutoCollapsar, [](const NotebookSettings& s) { return s.autoCollapse != 0; }},
    {kMenuAlwaysReCompute, [](const NotebookSettings& s) { return s.alwaysRecompute != 0; }},
    {kMenuAlwaysRedraw, [](const NotebookSettings& s) { return s.alwaysRedrawOff == 0; }},
    {kMenuBlankSlots2D, [](const NotebookSettings& s) { return s.blankSlots != 0; }},
    {kMenuBlankSlots3D, [](const NotebookSettings& s) { return s.blankSlots != 0; }},
};

void RunMenuItem(int id, bool& handled) {
  // Run-time items come first because they may carry the id of a template item, whose command
  // would otherwise run instead.
  if (RunAdHocMenuItem(id, false, 0)) {
    handled = true;
    UpdateMenuChecks();
    return;
  }
  const MenuItemSpec* item = FindMenuItemSpec(id);
  if (item == nullptr) return;
  handled = true;
  RunCommandAndLayOut(item->command);
  UpdateMenuChecks();
}

}  // namespace

std::unique_ptr<Menu> BuildMainMenuTemplate() {
  auto bar = std::make_unique<Menu>();
  for (int number : MenuBarMenus()) {
    const MenuSpec* spec = FindMenuSpec(number);
    bar->AppendSubmenu(BuildMenu(*spec), spec->title);
  }
  return bar;
}

// A command that failed still counts as handled: true means that the id was found or that an alert
// was shown for it.
bool DoMenuCommand(int id) {
  bool handled = false;
  ErrorFrame frame;
  try {
    RunMenuItem(id, handled);
  } catch (const Failure& failure) {
    ClearFailing();
    AlertById(failure.id);
    return true;
  } catch (const std::bad_alloc&) {
    // Out of memory: say so, keep what can be kept beside the notebooks, and end in order.
    ClearFailing();
    QuitOutOfMemory();
    return true;
  }
  return handled;
}

void UpdateMenuChecks() {
  for (const MenuSpec& spec : MenuLayout()) {
    for (const MenuItemSpec& item : spec.items) {
      // A run-time item has the id of the template item it replaced (the window list's).
      if (IsAdHocMenuItem(item.id)) continue;
      const CommandEntry* entry = FindCommand(item.command);
      EnableMenuCommand(item.id, entry != nullptr && CommandEnabled(*entry));
    }
  }
  // Without a current document the settings are ignored, so each check rule below clears its mark.
  const NotebookSettings* settings = gCurDoc != nullptr ? gCurSettings : nullptr;
  if (settings != nullptr) ApplyKeyRoles(settings->keyRoles);
  for (const CheckRule& rule : kChecks) CheckMenuCommand(rule.id, settings != nullptr && rule.on(*settings));
  // The mark goes by command, not by position: the item whose command matches the one for the
  // current digit count is checked.
  const MenuSpec* digits = FindMenuSpec(kMenuDisplayPrecision);
  for (const MenuItemSpec& item : digits->items)
    CheckMenuCommand(item.id, settings != nullptr &&
                                  DisplayPrecisionCommand(settings->displayDigits) == item.command);
}

}  // namespace zv
