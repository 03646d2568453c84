// More of a person's first hour with the program, with real Qt events: what the program says
// when a number is too large to calculate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/notebook_doc.h"
#include "shell/app/app_context.h"
#include "shell/app/application.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"
#include "tests/support/program_driver.h"

namespace zv {
namespace {

using test::ChooseMenu;
using test::Pump;
using test::StatementTexts;
using test::TypeText;

class FirstHourMore : public test::ProgramFilesTest {
 protected:
  void SetUp() override {
    test::ProgramFilesTest::SetUp();
    ASSERT_TRUE(StartApplication({"/NoSplash"}));
    Pump();
  }
  void TearDown() override {
    TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
    CloseAllNotebooks(false);
    ShutdownApplication();
    test::ProgramFilesTest::TearDown();
  }
};

// 200! is past the largest real: the result stays undefined, and the status line says why.
TEST_F(FirstHourMore, AFactorialTooLargeToCalculateSaysSo) {
  TypeText("200!");
  test::SelectStatement();
  ChooseMenu(test::kComputeMenu, kMenuCalculate);
  ASSERT_EQ(StatementTexts().size(), 2u);
  EXPECT_NE(StatusText().find("too large to calculate"), std::string::npos) << StatusText();
  // A factorial within the reals says nothing of the kind.
  test::PressKey(Qt::Key_Return);
  TypeText("170!");
  test::SelectStatement();
  ChooseMenu(test::kComputeMenu, kMenuCalculate);
  ASSERT_EQ(StatementTexts().size(), 4u);
  EXPECT_EQ(StatusText().find("too large"), std::string::npos) << StatusText();
}

}  // namespace
}  // namespace zv
