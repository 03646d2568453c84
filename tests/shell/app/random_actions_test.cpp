// The random actions of tests/shell/app/random_actions.h for one fixed seed and 15
// actions; the long run over many seeds is shell_random_actions_long. Also the driver's answer
// on a greyed menu item, which the random actions meet (Redo with nothing to redo).
#include <gtest/gtest.h>

#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "shell/app/application.h"
#include "shell/app/menu_ids.h"
#include "shell/ui/popup_tracking.h"
#include "tests/shell/app/random_actions.h"
#include "tests/support/program_driver.h"

namespace zv::test {
namespace {

using RandomActionsTest = ProgramFilesTest;

TEST_F(RandomActionsTest, ActionsOfAFixedSeedKeepTheNotebookAsSaved) { RunRandomActions(68, 15, folder_); }

// A greyed item is seen once its menu opens: the menu is closed and the choice reported, not
// waited on; the program goes on taking keys.
TEST_F(RandomActionsTest, AGreyedMenuItemIsReportedAndItsMenuClosed) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  EXPECT_FALSE(ChooseMenu(kEditMenu, kMenuRedo));
  EXPECT_EQ(PopupMenuWindow(), nullptr);
  TypeText("x=1");
  EXPECT_TRUE(ChooseMenu(kEditMenu, kMenuSelectProposition));
  EXPECT_TRUE(ChooseMenu(kEditMenu, kMenuClear));
  gCurDoc->modified = 0;
  CloseAllNotebooks(false);
  ShutdownApplication();
}

}  // namespace
}  // namespace zv::test
