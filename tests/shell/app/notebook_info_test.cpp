// Get Notebook Info... from the Notebook menu of the running program, with real Qt events.
#include <gtest/gtest.h>

#include <QTest>
#include <regex>
#include <string>

#include "base/app_text.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_info_dialog.h"
#include "shell/ui/dialog_toolkit.h"
#include "tests/support/dialog_program_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/program_driver.h"

namespace zv {
namespace {

// 300 and 350 are split into their digits, giving 3.0.0 and 3.5.0, while 200 gives 2.50 and not
// 2.0.0.
TEST(NotebookInfoTexts, VersionOfTheNotebookFormat) {
  EXPECT_EQ(FormatVersionText(200), "2.50");
  EXPECT_EQ(FormatVersionText(300), "3.0.0");
  EXPECT_EQ(FormatVersionText(350), "3.5.0");
}

class NotebookInfo : public test::DialogProgramTest {};

TEST_F(NotebookInfo, DescribesAnUntitledNotebookAndClosesOnlyWithOK) {
  test::TypeText("y=x^2");
  const std::string before = test::NotebookText();
  // Filled by the first step while the dialog is open, and declared out here because they are
  // matched only after it has closed.
  std::string contents, theories, version;
  script_.Run({[&] {
                 EXPECT_EQ(GetDlgText(kInfoFileText), "-");
                 EXPECT_EQ(GetDlgText(kInfoAuthorText), "");
                 EXPECT_EQ(GetDlgText(kInfoSecurityText),
                           "This notebook has no lock or encryption.  Anybody can edit, save and "
                           "copy out of it.");
                 contents = GetDlgText(kInfoContentsText);
                 theories = GetDlgText(kInfoTheoriesText);
                 version = GetDlgText(kInfoVersionText);
                 // The key takes effect only once this step has returned, so the next step is the
                 // one that can tell whether Escape closed the dialog.
                 test::PressDialogKey(Qt::Key_Escape);
               },
               [] {
                 // Still open after Escape. If it were not, the assertion would leave just this
                 // step, and Return would not be pressed.
                 ASSERT_NE(CurrentDialog(), nullptr);
                 test::PressDialogKey(Qt::Key_Return);
               }},
              [] { test::ChooseMenu(test::kNotebookMenu, kMenuGetNotebookInfo); });
  // The counts depend on what a new notebook starts with, so the pattern fixes the wording and the
  // absence of rules but leaves the other numbers open.
  EXPECT_TRUE(
      std::regex_match(contents, std::regex("[0-9]+ propositions, including [0-9]+ comments and 0 "
                                            "rules\\.  [0-9]+ declared names in the main "
                                            "theory\\.  [0-9]+ objects total\\.")))
      << contents;
  EXPECT_EQ(theories, "1 theories, including 0 two-D graphs and 0 three-D graphs.");
  // Accepts both forms that FormatVersionText is shown to give, the two-part 2.50 and three single
  // digits.
  EXPECT_TRUE(
      std::regex_match(version, std::regex("If saved, this notebook can be opened by version "
                                           "(2\\.50|[0-9]\\.[0-9]\\.[0-9]) or later\\.")))
      << version;
  EXPECT_EQ(test::NotebookText(), before);
}

}  // namespace
}  // namespace zv
