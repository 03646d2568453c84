// The hidden developer mode in the running program, driven by typed keys: the sequence switches
// it on (a wrong letter in the middle does not), then F2 puts a random integer in place of the
// selected part and F8 runs the notebook's tests (the other test keys: developer_keys_test.cpp).
#include "shell/app/developer_mode.h"

#include <gtest/gtest.h>

#include <Qt>
#include <string>
#include <vector>

#include "base/errors.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "derive/commands.h"
#include "richtext/comment_session.h"
#include "exprtext/expr_text.h"
#include "shell/app/application.h"
#include "shell/app/menu_ids.h"
#include "shell/app/shell_host.h"
#include "tests/support/program_driver.h"

namespace zv {
namespace {

// The first selected part as linear text, without the marks of declared names.
std::string SelectedText() {
  std::string text;
  for (char c : test::Print(gCurDoc->selection.entries[0].obj))
    if (c != '\'') text += c;
  return text;
}

class DeveloperModeTest : public test::ProgramFilesTest {
 protected:
  void SetUp() override {
    test::ProgramFilesTest::SetUp();
    DeveloperMode() = DeveloperModeState{};
    ASSERT_TRUE(StartApplication({"/NoSplash"}));
    test::Pump();
  }
  // The program ends with each test: a second start over a running program would measure the new
  // notebook with the font numbers of the old one's settings.
  void TearDown() override {
    TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
    CloseAllNotebooks(false);
    ShutdownApplication();
    test::ProgramFilesTest::TearDown();
  }
};

TEST_F(DeveloperModeTest, TheTypedSequenceSwitchesTheModeOnAndF2PutsARandomIntegerInPlace) {
  test::TypeText("y=morwinxdel+");
  EXPECT_FALSE(DeveloperMode().on);
  const int beeps = TheShellHost().beeps;
  test::TypeText("morwindel");
  EXPECT_TRUE(DeveloperMode().on);
  EXPECT_EQ(TheShellHost().beeps, beeps + 2);
  ASSERT_EQ(test::StatementTexts(), std::vector<std::string>{"y=morwinxdel+morwindel"});

  // Select Out from the caret until the right side is selected.
  for (int k = 0; k < 4 && SelectedText() != "morwinxdel+morwindel"; ++k)
    test::ChooseMenu(test::kEditMenu, kMenuSelectOut);
  ASSERT_EQ(SelectedText(), "morwinxdel+morwindel");
  test::PressKey(Qt::Key_F2);
  const std::vector<std::string> texts = test::StatementTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0], "y=morwinxdel+morwindel");
  EXPECT_EQ(texts[0].substr(0, 2), "y=");
  EXPECT_TRUE(gCurDoc->modified);
  EXPECT_EQ(SelectedText(), texts[0].substr(2));
}

TEST_F(DeveloperModeTest, F8RunsTheTestsOfTheNotebookAndKeepsItWhenTheyPass) {
  test::PressKey(Qt::Key_F8);  // the mode is off: nothing is run
  EXPECT_EQ(DeveloperMode().tests.testsRun, 0);
  test::TypeText("morwindel");
  ASSERT_TRUE(DeveloperMode().on);

  // A test notebook in place of what was typed: a directive, an assumption, its stored result.
  ObjHandle root = gCurDoc->root;
  ClearSelection();
  DeleteChildRange(root, FirstProp(root), ChildCount(root));
  AppendProp(NewCommentFromString("#Simplify", 0, 'c'), root);
  ObjHandle assumption = NewAssumption(test::Parse("y=x+x"));
  AppendProp(assumption, root);
  Select_Nowin(ChildAt(assumption, 0), kRangeWhole);
  ASSERT_EQ(RunGuarded(SimplifyCommand), 0);
  ClearSelection();

  test::PressKey(Qt::Key_F8);
  EXPECT_EQ(DeveloperMode().tests.testsRun, 1);
  EXPECT_EQ(test::StatementTexts(), (std::vector<std::string>{"y=x+x", "y=2*x"}));
}

// Only the keypad's keys are test keys: with the mode on, the main keyboard's asterisk (Shift with
// 8) still types a product, and the keypad's asterisk with Shift is the test key that types nothing.
TEST_F(DeveloperModeTest, TheMainKeyboardsAsteriskTypesAProductWhileTheKeypadsIsATestKey) {
  test::TypeText("morwindel");
  ASSERT_TRUE(DeveloperMode().on);
  test::PressKey(Qt::Key_Return);
  test::TypeText("u");
  test::PressKey(Qt::Key_Asterisk, Qt::ShiftModifier);
  test::TypeText("x");
  std::vector<std::string> texts = test::StatementTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1], "u*x");

  test::PressKey(Qt::Key_Asterisk, Qt::ShiftModifier | Qt::KeypadModifier);
  EXPECT_EQ(test::StatementTexts(), texts);
  test::PressKey(Qt::Key_Asterisk, Qt::ShiftModifier);
  test::TypeText("2");
  texts = test::StatementTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1], "u*x*2");
}

TEST_F(DeveloperModeTest, TheGeneratorRepeatsItsSeriesAndStaysInRange) {
  std::vector<int> first;
  for (int i = 0; i < 1000; ++i) {
    const int r = NextRandomForTests();
    EXPECT_GE(r, -32768);
    EXPECT_LE(r, 32767);
    first.push_back(r);
  }
  DeveloperMode().seed = kDeveloperSeedStart;
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(NextRandomForTests(), first[static_cast<size_t>(i)]);
}

}  // namespace
}  // namespace zv
