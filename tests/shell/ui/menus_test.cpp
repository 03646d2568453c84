// Menus by number: pop-up value tables, the main menu's two copies, and run-time items.
#include <gtest/gtest.h>

#include "shell/ui/main_menu.h"
#include "shell/ui/popup_menus.h"
#include "tests/support/scripted_host.h"
#include "view/layout/sentence.h"

namespace zv {
namespace {

TEST(PopupMenus, ValuesAndItems) {
  EXPECT_EQ(FindMenuItemByValue(68, 15), 68 * 256 + 5);
  EXPECT_EQ(FindMenuItemByValue(68, 16), 0);
  EXPECT_EQ(FindMenuItemByValue(82, 0xFFFFFFFF), 82 * 256 + 19);  // "Other..." comes last
  EXPECT_EQ(FindMenuItemByValue(99, 1), 0);                       // no such menu

  EXPECT_EQ(PopupItemValue(68, 68 * 256 + 5), 15u);
  EXPECT_EQ(PopupItemValue(46, 46 * 256 + 3), kSeparatorValue);
  EXPECT_EQ(PopupItemValue(99, 99 * 256 + 1), 0u);
  EXPECT_EQ(PopupItemValue(68, 68 * 256 + 9), 0u);  // past the table
  EXPECT_EQ(PopupItemValue(68, 68 * 256), 0u);
  EXPECT_EQ(PopupValueCount(83), 78);

  // Every shipped pop-up menu has one value per item, and separators where the table has them.
  for (const MenuResource& resource : PopupMenuResource()) {
    Menu* menu = GetPopupMenu(resource.menu);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->Count(), PopupValueCount(resource.menu)) << resource.title;
    for (int i = 0; i < menu->Count(); ++i)
      EXPECT_EQ((menu->ItemAt(i)->flags & kMenuSeparator) != 0,
                PopupValueTable(resource.menu)[static_cast<size_t>(i)] == kSeparatorValue)
          << resource.title << " " << i;
  }
  EXPECT_EQ(GetMenuItemText(68 * 256 + 4), "6 frames/second");
  EXPECT_EQ(GetMenuItemText(68 * 256 + 40), "");
  FreePopupMenus();
  EXPECT_EQ(FindCachedPopupMenu(68), nullptr);
  EXPECT_EQ(GetMenuItemText(68 * 256 + 4), "");  // only loaded menus answer
}

TEST(PopupMenus, ChoiceByItemAndByValue) {
  PopupChoice choice{};
  choice.zone.right = 40;
  EXPECT_NE(InitPopupChoiceByValue(choice, 55, 4), nullptr);
  EXPECT_EQ(choice.item, 55 * 256 + 4);
  EXPECT_EQ(choice.zone, Zone{});
  EXPECT_EQ(InitPopupChoiceByItem(choice, 59, 59 * 256 + 2), nullptr);  // values, no texts
  EXPECT_EQ(choice.value, 2);
  Menu* menu = InitPopupChoiceByItem(choice, 56, 56 * 256 + 2);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->title(), "Aspect Ratio");
  EXPECT_EQ(choice.value, 2);
  FreePopupMenus();
}

TEST(PopupMenus, NotebookSentencesShowTheMenuTexts) {
  InstallPopupChoiceTexts();
  PopupChoice choice{};
  InitPopupChoiceByValue(choice, 68, 10);
  char text[64];
  PopupChoiceText(choice, text, sizeof text);
  EXPECT_STREQ(text, "6 frames/second");
  PopupChoiceText(choice, text, 4);  // cut to the buffer
  EXPECT_STREQ(text, "6 f");
  choice.menu = 99;  // no such menu: empty
  PopupChoiceText(choice, text, sizeof text);
  EXPECT_STREQ(text, "");
  SetPopupTextSource(nullptr);
  FreePopupMenus();
}

// A small main menu: File (1), Notebooks (8) with its placeholder, Help (45).
std::unique_ptr<Menu> SampleMenu() {
  auto top = std::make_unique<Menu>();
  auto file = std::make_unique<Menu>("File");
  file->Append(257, "Starter Library...");
  file->AppendSeparator().id = 258;
  file->Append(259, "&New Notebook");
  auto window = std::make_unique<Menu>("Notebooks");
  window->Append(2049, "placeholder");
  auto help = std::make_unique<Menu>("Help");
  help->Append(11521, "Contents");
  top->AppendSubmenu(std::move(file), "&File");
  top->AppendSubmenu(std::move(window), "&Notebooks");
  top->AppendSubmenu(std::move(help), "&Help");
  return top;
}

int gRuns = 0;
intptr_t gLastData = 0;
void CountRun(intptr_t data) {
  ++gRuns;
  gLastData = data;
}

TEST(MainMenu, RunTimeItemsInBothCopies) {
  InitMainMenu(SampleMenu(), CountRun);
  EXPECT_EQ(WindowMenuItemCount(), 0);  // the placeholder is removed
  // The About item follows a separator at the end of the last menu.
  Menu* help = FindMenuByNumber(45, false).menuTemplate;
  ASSERT_NE(help, nullptr);
  ASSERT_EQ(help->Count(), 3);
  EXPECT_TRUE(help->ItemAt(1)->flags & kMenuSeparator);
  EXPECT_EQ(help->ItemAt(2)->text, "About Zorvanta...");

  gRuns = 0;
  EXPECT_EQ(AddAdHocMenuItem(kWindowMenu, "", CountRun, 7), 0);  // an empty text adds nothing
  int id = AddAdHocMenuItem(kWindowMenu, "Untitled 1", CountRun, 7);
  EXPECT_EQ(id, kWindowMenu * 256 + 1);
  MenuPair window = FindMenuByNumber(kWindowMenu, false);
  ASSERT_NE(window.frame, nullptr);
  EXPECT_EQ(window.frame->CommandText(id), "Untitled 1");
  EXPECT_TRUE(window.frame->FindCommand(id)->flags & kMenuOwnerDraw);
  EXPECT_FALSE(window.menuTemplate->FindCommand(id)->flags & kMenuOwnerDraw);
  EXPECT_EQ(AddAdHocMenuItem(kWindowMenu, "Untitled 2", CountRun, 8), kWindowMenu * 256 + 2);

  CheckAdHocMenuItem(kWindowMenu, CountRun, 7, true);
  EXPECT_TRUE(window.menuTemplate->FindCommand(id)->flags & kMenuChecked);
  EXPECT_TRUE(window.frame->FindCommand(id)->flags & kMenuChecked);

  RunAdHocMenuItem(id, true, 0);  // a control's notification runs nothing
  EXPECT_EQ(gRuns, 0);
  RunAdHocMenuItem(id, false, 0);
  EXPECT_EQ(gRuns, 1);
  EXPECT_EQ(gLastData, 7);

  RemoveAdHocMenuItem(kWindowMenu, 7);
  EXPECT_EQ(window.menuTemplate->FindCommand(id), nullptr);
  EXPECT_EQ(window.frame->FindCommand(id), nullptr);
  RunAdHocMenuItem(id, false, 0);
  EXPECT_EQ(gRuns, 1);

  test::ScriptedHost host;
  EXPECT_THROW(DeleteAdHocListItem(CountRun, 7), test::ProcessExit);
  FreeMainMenu();
}

TEST(MainMenu, ChecksAndEnableStatesReachBothCopies) {
  InitMainMenu(SampleMenu(), CountRun);
  CheckMenuCommand(259, true);
  EnableMenuCommand(257, false);
  MenuPair file = FindMenuByNumber(1, false);
  ASSERT_NE(file.frame, nullptr);
  for (Menu* menu : {file.menuTemplate, file.frame}) {
    EXPECT_TRUE(menu->FindCommand(259)->flags & kMenuChecked);
    EXPECT_TRUE(menu->FindCommand(257)->flags & kMenuGrayed);
  }
  EXPECT_EQ(FindMenuByNumber(259, true).menuTemplate, file.menuTemplate);
  EXPECT_EQ(FindMenuByNumber(30, false).menuTemplate, nullptr);

  // A pop-up menu's item is enabled in the loaded pop-up when the main menu has no such menu.
  Menu* popup = GetPopupMenu(68);
  EnableMenuCommand(68 * 256 + 2, false);
  EXPECT_TRUE(popup->FindCommand(68 * 256 + 2)->flags & kMenuGrayed);
  EnableMenuTree(*popup, true);
  EXPECT_FALSE(popup->FindCommand(68 * 256 + 2)->flags & kMenuGrayed);
  FreeMainMenu();
}

}  // namespace
}  // namespace zv
