// The command table and the menu layout as data: every code has one entry, every entry a
// function, every menu item a command and the id its place in the menu gives it.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "examples/lesson_runner.h"
#include "resources/key_tables.h"
#include "shell/app/command_table.h"
#include "shell/app/menu_commands.h"
#include "shell/app/menu_layout.h"
#include "view/edit/command_codes.h"
#include "view/palette/palette_grid.h"
#include "view/palette/sub_palette.h"

namespace zv {
namespace {

int EntriesHolding(int code) {
  int count = 0;
  for (const CommandEntry& entry : CommandTable()) count += code >= entry.first && code <= entry.last ? 1 : 0;
  return count;
}

// A lesson's menu item can be chosen exactly when this version can perform its whole script,
// and its item's text names the lesson's code.
TEST(CommandTableTest, EveryLessonWhoseScriptCanRunIsBuiltAndNoOther) {
  ASSERT_EQ(LessonScripts().size(), 25u);
  for (const LessonScript& lesson : LessonScripts()) {
    const CommandEntry* entry = FindCommand(MenuOnlyCommand(lesson.menuId));
    ASSERT_NE(entry, nullptr) << lesson.code;
    EXPECT_EQ(CommandBuilt(*entry), LessonBuilt(lesson)) << lesson.code;
    const MenuItemSpec* item = FindMenuItemSpec(lesson.menuId);
    ASSERT_NE(item, nullptr) << lesson.code;
    EXPECT_EQ(std::string(item->text).rfind(std::string(lesson.code) + ": ", 0), 0u) << lesson.code;
  }
}

TEST(CommandTableTest, EntriesAreInOrderApartAndEachHasAFunction) {
  int previousLast = -1;
  for (const CommandEntry& entry : CommandTable()) {
    EXPECT_LE(entry.first, entry.last) << entry.name;
    EXPECT_GT(entry.first, previousLast) << entry.name;
    EXPECT_NE(entry.run, nullptr) << entry.name;
    EXPECT_NE(entry.name, nullptr);
    previousLast = entry.last;
  }
}

TEST(CommandTableTest, EveryKeystrokeCodeHasExactlyOneEntry) {
  int codes = 0;
  for (const KeystrokeRun& run : KeystrokeResource()) {
    for (int key = run.first; key <= run.last; ++key) {
      int code = run.value + (key - run.first);
      if (code == kCmdKeyDelete) code = kCmdDelete;  // the table's Delete is read as the router's
      EXPECT_EQ(EntriesHolding(code), 1) << std::hex << "key 0x" << key << " code 0x" << code;
      ++codes;
    }
  }
  EXPECT_GT(codes, 300);
}

TEST(CommandTableTest, EveryMenuItemHasOneCommandAndTheIdOfItsPlace) {
  std::set<int> ids;
  for (const MenuSpec& spec : MenuLayout()) {
    for (const MenuItemSpec& item : spec.items) {
      EXPECT_EQ(item.id >> 8, spec.menu) << item.text;
      EXPECT_TRUE(ids.insert(item.id).second) << item.id;
      EXPECT_EQ(EntriesHolding(item.command), 1) << item.text;
      EXPECT_EQ(FindMenuItemSpec(item.id), &item);
    }
  }
  // With the About command, the 263 ids of the menus (Row Reduce's among them).
  ASSERT_NE(FindMenuItemSpec(kMenuAbout), nullptr);
  EXPECT_EQ(EntriesHolding(FindMenuItemSpec(kMenuAbout)->command), 1);
  EXPECT_EQ(ids.size() + 1, 263u);

  // In the built menus each item stands at the position its id names.
  std::unique_ptr<Menu> bar = BuildMainMenuTemplate();
  ASSERT_EQ(bar->Count(), static_cast<int>(MenuBarMenus().size()));
  int walked = 0;
  auto walk = [&](auto&& self, const Menu& menu) -> void {
    for (int i = 0; i < menu.Count(); ++i) {
      const MenuItem* item = menu.ItemAt(i);
      if (item->submenu) {
        self(self, *item->submenu);
      } else if (!(item->flags & kMenuSeparator)) {
        EXPECT_EQ(item->id & 0xFF, i + 1) << item->text;
        const MenuItemSpec* spec = FindMenuItemSpec(item->id);
        ASSERT_NE(spec, nullptr) << item->id;
        EXPECT_EQ(item->text, spec->text);
        ++walked;
      }
    }
  };
  for (int i = 0; i < bar->Count(); ++i) walk(walk, *bar->ItemAt(i)->submenu);
  EXPECT_EQ(walked + 1, 263);
}

// What a palette button sends: every code of both layouts and of every sub-palette (the digit
// pairs as the digits each half types), all but the palette's own group, label and header codes.
TEST(CommandTableTest, EveryPaletteButtonSendsACodeWithExactlyOneEntry) {
  std::set<int> codes;
  auto collect = [&codes](const PaletteGrid& grid) {
    for (int row = 0; row < grid.rows; ++row)
      for (int column = 0; column < grid.columns; ++column) {
        const PaletteUnit unit;
        const CellSpan span = ButtonSpan(grid, row, column);
        const Zone rect = CellRectFromSpan(span, unit);
        for (int x : {rect.left + 1, rect.right - 2})
          if (const PaletteHit hit = HitPaletteButton(grid, {x, rect.top + 1}, unit);
              hit.hit && CodeClass(hit.code) != kPaletteGroupClass)
            codes.insert(hit.code);
      }
  };
  collect(FullPaletteLayout());
  collect(SmallPaletteLayout());
  for (int slot = 0; slot < 0x40; ++slot)
    if (const PaletteGrid* sub = SubPalette(0x6800 + slot)) collect(*sub);
  EXPECT_GT(codes.size(), 200u);
  for (int code : codes) EXPECT_EQ(EntriesHolding(code), 1) << std::hex << "palette code 0x" << code;
}

TEST(CommandTableTest, EachCommandRunsInItsLayer) {
  // Typing and editing run in the router; files and the clipboard in the shell.
  for (int code : {kCmdUndo, kCmdClear, kCmdSelectOut, kCmdIndentLeft, kCmdSimplify, int{'x'}})
    EXPECT_EQ(FindCommand(code)->layer, CommandLayer::kRouter) << code;
  for (int code : {kCmdCut, kCmdCopy, kCmdPaste, kCmdCopyAsPicture, kCmdCopyAsExprcode, kCmdNewNotebook, kCmdOpenNotebook, kCmdSaveAs})
    EXPECT_EQ(FindCommand(code)->layer, CommandLayer::kShell) << code;
  EXPECT_EQ(FindCommand(kCmdOpenNotebook)->enable, EnableRule::kAlways);
  EXPECT_EQ(FindCommand(kCmdExit)->enable, EnableRule::kAlways);
}

}  // namespace
}  // namespace zv
