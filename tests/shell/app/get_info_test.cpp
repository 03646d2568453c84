// Get Info from the Notebook menu of the running program, answered with real Qt events.
#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/selection.h"
#include "platform/win/dialogs.h"
#include "shell/app/application.h"
#include "shell/app/engine_dialogs.h"
#include "shell/app/menu_commands.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"
#include "shell/ui/dialog_toolkit.h"
#include "tests/support/dialog_program_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/program_driver.h"

namespace zv {
namespace {

using test::ClickItem;
using test::Pump;

constexpr int kNotebookMenuPosition = 3;

class GetInfo : public test::DialogProgramTest {};

TEST_F(GetInfo, DescribesTheSelectionAndClosesOnlyWithOK) {
  test::TypeText("y=x^2");
  test::SelectStatement();
  std::vector<std::string> texts;
  script_.Run({[&] {
                 for (int id : {kInfoKindText, kInfoClassText, kInfoSubexpressionsText,
                                kInfoPropositionsText})
                   texts.push_back(GetDlgText(id));
                 EXPECT_TRUE(test::ShowsSomething(kGetInfoView));
                 EXPECT_FALSE(test::ItemEnabled(kMoreInfoButton));
                 test::PressDialogKey(Qt::Key_Escape);
               },
               [] {
                 // Escape left it open.
                 ASSERT_NE(CurrentDialog(), nullptr);
                 ClickItem(win::IDOK);
               }},
              [] { test::ChooseMenu(kNotebookMenuPosition, kMenuGetInfo); });
  EXPECT_EQ(texts, (std::vector<std::string>{"This is a: Assumption", "",
                                             "It contains 1 subexpression(s).", ""}));
  EXPECT_TRUE(messages_.empty());
}

}  // namespace
}  // namespace zv
