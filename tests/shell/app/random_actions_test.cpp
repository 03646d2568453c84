// The random actions of tests/shell/app/random_actions.h for one fixed seed and 15
// actions; the long run over many seeds is shell_random_actions_long. Also the driver's answer
// on a greyed menu item, which the random actions meet (Redo with nothing to redo), and on a
// submenu that does not open and on an action whose loop never ends, and the
// working statements the random actions found saved differently from what reading gives back, and
// the conclusions of a statement copied and pasted, with the paste undone and redone, and keys
// typed inside brackets and numbers undone and redone.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QTest>
#include <chrono>
#include <string>
#include <thread>

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/statement_record.h"
#include "shell/app/app_context.h"
#include "shell/app/application.h"
#include "shell/app/menu_ids.h"
#include "shell/app/shell_host.h"
#include "shell/ui/dialog_toolkit.h"
#include "shell/ui/main_menu.h"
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

// A submenu that does not open under the pointer (here its item is greyed, as a lost pointer
// move leaves it unopened) holds ChooseMenu only as long as its patience: the test fails naming
// the menu and the item, the menus are left with Escape, and the next choice goes through.
TEST_F(RandomActionsTest, ChooseMenuGivesUpOnASubmenuThatDoesNotOpen) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  TypeText("x=1");
  Menu& edit = *FrameMenuBar()->ItemAt(kEditMenu - 1)->submenu;
  MenuItem* opener = nullptr;
  for (int i = 0; i < edit.Count(); ++i)
    if (edit.ItemAt(i)->submenu && edit.ItemAt(i)->submenu->FindCommand(kMenuSelectProposition))
      opener = edit.ItemAt(i);
  ASSERT_NE(opener, nullptr);
  opener->flags |= kMenuDisabled;
  const std::chrono::milliseconds patience = MenuPatience();
  MenuPatience() = std::chrono::milliseconds(500);
  bool chosen = true;
  EXPECT_NONFATAL_FAILURE(chosen = ChooseMenu(kEditMenu, kMenuSelectProposition),
                          "the submenu holding the item did not open");
  MenuPatience() = patience;
  opener->flags &= ~kMenuDisabled;
  EXPECT_FALSE(chosen);
  EXPECT_EQ(PopupMenuWindow(), nullptr);
  EXPECT_TRUE(ChooseMenu(kEditMenu, kMenuSelectProposition));
  gCurDoc->modified = 0;
  CloseAllNotebooks(false);
  ShutdownApplication();
}

// A loop of the program that never ends holds an action only as long as its patience: here a
// timer due again before its procedure returns leaves the queue never empty, as a graph drawn
// again at every idle pass, each pass leaving more work than the idle period, did under a slow
// build. The action fails naming itself, and the program is asked to quit, which ends the loop.
TEST_F(RandomActionsTest, AnActionWhoseLoopNeverEndsFailsAndTheProgramIsAskedToQuit) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  const win::UINT_PTR busy =
      win::SetTimer(nullptr, 0, 10, [](win::HWND, win::UINT, win::UINT_PTR, win::DWORD) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      });
  const std::chrono::milliseconds patience = ActionPatience();
  ActionPatience() = std::chrono::milliseconds(500);
  bool ended = true;
  // The action pumps once the timer is due.
  const auto action = [] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Pump();
  };
  EXPECT_NONFATAL_FAILURE(ended = AnsweringDialogs(action, "the busy action"),
                          "the busy action: still running after 500 ms");
  ActionPatience() = patience;
  win::KillTimer(nullptr, busy);
  EXPECT_FALSE(ended);
  EXPECT_TRUE(QuitRequested());
  gCurDoc->modified = 0;
  CloseAllNotebooks(false);
  ShutdownApplication();
}

constexpr int kGraphMenuTitle = 5;

// The notebook's propositions of one type, in order.
std::vector<ObjHandle> RowsOfType(char type) {
  std::vector<ObjHandle> rows;
  const ObjHandle root = gCurDoc->root;
  for (int i = FirstProp(root); i < ChildCount(root); ++i)
    if (TypeOf(ChildAt(root, i)) == type) rows.push_back(ChildAt(root, i));
  return rows;
}

bool IsWorking(ObjHandle statement) { return (StatementFlags(statement) & kStatementDefinition) != 0; }

// Selects the statement whole with a click into it and Select Proposition.
void SelectWhole(ObjHandle statement) {
  QTest::mouseClick(NotebookClient(), Qt::LeftButton, {}, MiddleOf(ChildAt(statement, 0)));
  Pump();
  ASSERT_TRUE(ChooseMenu(kEditMenu, kMenuSelectProposition));
}

// y = x^2 typed at the end and graphed (Graph > Curve makes it the working statement of y); the
// new graph, or null when it did not come or was not drawn.
ObjHandle TypeAndGraphASquare() {
  ClickBelowTheRows();
  TypeText("y=x^2");
  EXPECT_TRUE(ChooseMenu(kEditMenu, kMenuSelectProposition));
  EXPECT_TRUE(ChooseMenu(kGraphMenuTitle, kMenuGraphCurve));
  const std::vector<ObjHandle> graphs = RowsOfType('G');
  return !graphs.empty() && WaitForGraphImage(graphs.back()) ? graphs.back() : kNoObj;
}

// A graph keeps drawing y after the working statement of y is deleted: the curve comes from the
// first statement that defines y, which drawing does not switch on. So the notebook saves the same
// text however often and whenever its graphs are drawn, and Redo brings back what Undo took.
TEST_F(RandomActionsTest, DrawingAGraphSwitchesNoGuessedStatementOn) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  TypeText("y=x^2+2*x+x");
  ASSERT_TRUE(TypeAndGraphASquare());
  // The second y = x^2 takes over from the first; deleting it (with its graph) leaves y with no
  // working statement.
  ASSERT_TRUE(TypeAndGraphASquare());
  std::vector<ObjHandle> statements = RowsOfType('A');
  ASSERT_EQ(statements.size(), 3u);
  SelectWhole(statements[2]);
  ASSERT_TRUE(ChooseMenu(kEditMenu, kMenuClear));
  Pump();
  statements = RowsOfType('A');
  ASSERT_EQ(statements.size(), 2u);
  ASSERT_EQ(RowsOfType('G').size(), 1u);
  ASSERT_TRUE(WaitForGraphImage(RowsOfType('G')[0]));
  EXPECT_FALSE(IsWorking(statements[0]));
  EXPECT_FALSE(IsWorking(statements[1]));
  ExpectReadsBackAsSaved("the working statement of a graphed name deleted");
  const std::string deleted = NotebookText();
  PressKey(Qt::Key_Z, Qt::ControlModifier);
  Pump();
  ExpectReadsBackAsSaved("the deletion taken back");
  ASSERT_TRUE(ChooseMenu(kEditMenu, kMenuRedo));
  Pump();
  EXPECT_EQ(NotebookText(), deleted) << "Redo did not bring back what Undo took";
  gCurDoc->modified = 0;
  CloseAllNotebooks(false);
  ShutdownApplication();
}

// A working definition retyped through Select In stays the working one: while it is typed it
// passes through forms that define nothing ("y", "y="), which must not switch it off.
TEST_F(RandomActionsTest, RetypingAWorkingDefinitionKeepsItWorking) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  TypeText("y=x^2+2*x+x");
  ASSERT_TRUE(TypeAndGraphASquare());
  const ObjHandle statement = RowsOfType('A')[1];
  ASSERT_TRUE(IsWorking(statement));
  SelectWhole(statement);
  ASSERT_TRUE(ChooseMenu(kEditMenu, kMenuSelectIn));
  TypeText("y=x^3");
  Pump();
  EXPECT_TRUE(IsWorking(RowsOfType('A')[1])) << NotebookText();
  ExpectReadsBackAsSaved("a working definition retyped");
  gCurDoc->modified = 0;
  CloseAllNotebooks(false);
  ShutdownApplication();
}

// A working definition typed over through Select In with something that defines nothing is
// neither saved nor shown as working while it is typed (the window shows what a fresh paint
// shows), and stops being working when its edit ends, however the person ends it: a click below
// the rows, or Return.
TEST_F(RandomActionsTest, TypingANonDefinitionOverAWorkingStatementEndsItsWorkingMark) {
  const struct {
    const char* typed;
    bool byReturn;
  } cases[] = {{"(x+1)^2", false}, {"2+3*4", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(StartApplication({"/NoSplash"}));
    Pump();
    ASSERT_TRUE(TypeAndGraphASquare());
    // A new notebook starts with an empty statement; the graphed one follows it.
    const ObjHandle statement = RowsOfType('A')[1];
    ASSERT_TRUE(IsWorking(statement));
    SelectWhole(statement);
    ASSERT_TRUE(ChooseMenu(kEditMenu, kMenuSelectIn));
    TypeText(c.typed);
    Pump();
    EXPECT_EQ(NotebookText().find("~d"), std::string::npos) << NotebookText();
    ExpectReadsBackAsSaved("typed over, still being typed");
    ExpectNoStalePixels();
    if (c.byReturn) {
      PressKey(Qt::Key_Return);
    } else {
      ClickBelowTheRows();
    }
    Pump();
    EXPECT_FALSE(IsWorking(RowsOfType('A')[1])) << NotebookText();
    ExpectReadsBackAsSaved("typed over, its edit ended");
    ExpectNoStalePixels();
    gCurDoc->modified = 0;
    CloseAllNotebooks(false);
    ShutdownApplication();
  }
}

// The contingency record of the notebook's text: from "~c" to the end.
std::string ContingencyRecords(const std::string& text) {
  const size_t at = text.find("~c");
  return at == std::string::npos ? std::string() : text.substr(at);
}

// Whether every conclusion of the notebook depends on the row just above it, and on it alone.
bool EachConclusionDependsOnTheRowAbove() {
  for (ObjHandle conclusion : RowsOfType('C')) {
    const ObjHandle above = ChildAt(ParentOf(conclusion), IndexInParent(conclusion) - 1);
    if (ContingencyCount(conclusion) != 1 || ContingencyAt(conclusion, 0) != above) return false;
  }
  return true;
}

// A statement copied and pasted while it is selected, with a conclusion computed from it: Undo
// puts the statement's row back as it was before the paste, and the conclusion depends on the
// row put back, not on one that left the notebook. Redo brings the paste back with its sources.
TEST_F(RandomActionsTest, UndoingAPasteKeepsTheSourcesOfConclusionsInTheNotebook) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  TypeText("z=(x^2-1)/(x-1)");
  ClickBelowTheRows();
  const ObjHandle statement = RowsOfType('A').back();
  SelectWhole(statement);
  ASSERT_TRUE(ChooseMenu(kComputeMenu, kMenuExpand));
  Pump();
  ASSERT_EQ(RowsOfType('C').size(), 1u) << NotebookText();
  const std::string computed = NotebookText();
  ASSERT_NE(ContingencyRecords(computed), "");
  SelectWhole(statement);
  ASSERT_TRUE(ChooseMenu(kEditMenu, kMenuCopy));
  ASSERT_TRUE(ChooseMenu(kEditMenu, kMenuPaste));
  Pump();
  ExpectReadsBackAsSaved("a statement and its conclusion pasted");
  const std::string pasted = NotebookText();
  // The pasted conclusion depends on the pasted statement.
  EXPECT_EQ(RowsOfType('C').size(), 2u) << pasted;
  EXPECT_TRUE(EachConclusionDependsOnTheRowAbove()) << pasted;
  ASSERT_NE(pasted, computed);
  PressKey(Qt::Key_Z, Qt::ControlModifier);
  Pump();
  ExpectReadsBackAsSaved("the paste taken back");
  EXPECT_EQ(ContingencyRecords(NotebookText()), ContingencyRecords(computed));
  EXPECT_TRUE(EachConclusionDependsOnTheRowAbove());
  ASSERT_TRUE(ChooseMenu(kEditMenu, kMenuRedo));
  Pump();
  ExpectReadsBackAsSaved("the paste brought back");
  EXPECT_EQ(ContingencyRecords(NotebookText()), ContingencyRecords(pasted));
  EXPECT_TRUE(EachConclusionDependsOnTheRowAbove());
  gCurDoc->modified = 0;
  CloseAllNotebooks(false);
  ShutdownApplication();
}

// Taylor Series of an expression with no variable to expand in: the dialog is offered again after
// each OK (there is no variable to choose), and the person who took its proposal ten times leaves
// it with Escape: the command ends with no dialog left up.
TEST_F(RandomActionsTest, ADialogOfferedAgainAndAgainIsLeftWithEscape) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDOK); };
  ClickBelowTheRows();
  TypeText("2+3*4");
  ClickBelowTheRows();
  SelectWhole(RowsOfType('A').back());
  AnsweringDialogs([] { ChooseMenu(kComputeMenu, kMenuTaylorSeries); }, "Taylor Series");
  Pump();
  EXPECT_EQ(CurrentDialog(), nullptr);
  gCurDoc->modified = 0;
  CloseAllNotebooks(false);
  ShutdownApplication();
}

// A key typed inside brackets or into a number, taken back by Undo and brought back by Redo: the
// notebook after Redo is the one before Undo, brackets and number texts as typed. (Typed
// brackets and numbers stay as typed until the next computation; encoded while Undo and Redo
// put the key back, the brackets left Undo's step unable to find its places again, so that Undo
// did nothing, or took the key back and offered no Redo, and Redo wrote the number 1E-300 as
// 1e-300.)
TEST_F(RandomActionsTest, RedoBringsBackKeysAsTheyWereTyped) {
  for (const char* typed : {"(x+1)^2", "(x+1)=2", "a*(k+c)", "z=(x^2-1)/(x-1)", "y=1E-300"}) {
    SCOPED_TRACE(typed);
    ASSERT_TRUE(StartApplication({"/NoSplash"}));
    Pump();
    ClickBelowTheRows();
    TypeText(typed);
    ClickBelowTheRows();
    const std::string typedText = NotebookText();
    PressKey(Qt::Key_Z, Qt::ControlModifier);
    Pump();
    EXPECT_NE(NotebookText(), typedText) << "Undo took nothing back";
    EXPECT_TRUE(ChooseMenu(kEditMenu, kMenuRedo)) << "Redo is not offered";
    Pump();
    EXPECT_EQ(NotebookText(), typedText) << "Redo did not bring back what Undo took";
    gCurDoc->modified = 0;
    CloseAllNotebooks(false);
    ShutdownApplication();
  }
}

}  // namespace
}  // namespace zv::test
