// Undo and Redo in the running program, driven by keys and menus as a person uses them: each
// Undo takes the notebook back to the text it had before the step, several steps deep, and Redo
// goes forward again.
#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/engine_services.h"
#include "core/notebook_doc.h"
#include "core/notebook_settings.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "derive/statement_flags.h"
#include "core/undo_journal.h"
#include "exprtext/expr_text.h"
#include "shell/app/menu_ids.h"
#include "shell/app/application.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"
#include "tests/support/program_driver.h"
#include "view/layout/relayout.h"

namespace zv {
namespace {

using test::ChooseMenu;
using test::NotebookText;
using test::Pump;
using test::StatementTexts;
using test::TypeText;

class UndoRedo : public ::testing::Test {
 protected:
  void SetUp() override {
    TheShellHost().messageBoxScript = [](const char* text, unsigned) {
      ADD_FAILURE() << "message box: " << text;
      return static_cast<int>(IDCANCEL);
    };
    ASSERT_TRUE(StartApplication({"/NoSplash"}));
    Pump();
  }
  void TearDown() override {
    TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
    CloseAllNotebooks(false);
    ShutdownApplication();
    TheShellHost().messageBoxScript = nullptr;
  }

  // From here on every alert is answered with OK and its text kept in alerts_.
  void KeepAlerts() {
    TheShellHost().messageBoxScript = [this](const char* text, unsigned) {
      alerts_.emplace_back(text);
      return static_cast<int>(IDOK);
    };
  }

  // Appends an outline block to the front notebook, a row "x+0" with `beneath` rows "x+1", "x+2"
  // and on under it, then the statements `after` at the top level, and lays the notebook out
  // again; returns the block's first row.
  static ObjHandle AppendBlock(int beneath, std::initializer_list<const char*> after = {}) {
    const ObjHandle root = gCurDoc->root;
    ObjHandle head = kNoObj;
    for (int k = 0; k <= beneath; ++k) {
      const ObjHandle prop = NewAssumption(test::Parse(("x+" + std::to_string(k)).c_str()));
      AppendProp(prop, root);
      Hdr(prop).outlineLevel = k == 0 ? 0 : 1;
      if (k == 0) head = prop;
    }
    for (const char* statement : after) AppendProp(NewAssumption(test::Parse(statement)), root);
    ClearLayoutFlags(root);
    FrontNotebookWidget()->layOut();
    Pump();
    return head;
  }

  std::vector<std::string> alerts_;
};

// The number of declarations at the top of the front notebook.
int Declarations() {
  int count = 0;
  ObjHandle root = gCurDoc->root;
  for (int i = FirstProp(root); i < ChildCount(root); ++i) count += TypeOf(ChildAt(root, i)) == 'V';
  return count;
}

// Clicks below the last statement, where typing starts a new one.
void ClickBelowTheStatements() {
  ObjHandle root = gCurDoc->root;
  const QPoint last = test::MiddleOf(ChildAt(root, ChildCount(root) - 1));
  QTest::mouseClick(test::NotebookClient(), Qt::LeftButton, {}, QPoint(last.x(), last.y() + 60));
  Pump();
}

TEST_F(UndoRedo, UndoingTypingBelowAConclusionLeavesTheAssumptionAlone) {
  TypeText("a+b");
  ChooseMenu(test::kEditMenu, kMenuSelectExpression);
  ChooseMenu(test::kComputeMenu, kMenuCalculate);
  ClickBelowTheStatements();
  TypeText("r+s");
  std::vector<std::string> typed = StatementTexts();
  ASSERT_EQ(typed.back(), "r+s") << ::testing::PrintToString(typed);
  const int declared = Declarations();
  test::PressKey(Qt::Key_Z, Qt::ControlModifier);
  test::PressKey(Qt::Key_Z, Qt::ControlModifier);
  typed.back() = "r";
  EXPECT_EQ(StatementTexts(), typed);
  EXPECT_EQ(Declarations(), declared);
}

TEST_F(UndoRedo, UndoGoesBackSeveralStepsAndRedoComesForwardFromTheEditMenu) {
  std::vector<std::string> texts{NotebookText()};
  for (const char* key : {"x", "+", "1"}) {
    TypeText(key);
    texts.push_back(NotebookText());
  }
  ASSERT_EQ(StatementTexts(), std::vector<std::string>{"x+1"});
  for (size_t k = texts.size() - 1; k > 0; --k) {
    ChooseMenu(test::kEditMenu, kMenuUndo);
    EXPECT_EQ(NotebookText(), texts[k - 1]) << k;
  }
  for (size_t k = 1; k < texts.size(); ++k) {
    ChooseMenu(test::kEditMenu, kMenuRedo);
    EXPECT_EQ(NotebookText(), texts[k]) << k;
  }
  // A new change ends the way forward.
  ChooseMenu(test::kEditMenu, kMenuUndo);
  TypeText("2");
  EXPECT_EQ(StatementTexts(), std::vector<std::string>{"x+2"});
  EXPECT_FALSE(CanRedo());
}

// A graph made by Graph > Curve is one step: Ctrl+Z takes the whole graph away (not only its
// plots, which left an empty graph) and switches the equation the command switched on off
// again, and Redo brings the graph back with its curve.
TEST_F(UndoRedo, UndoTakesANewGraphAwayWholeAndRedoBringsItBack) {
  TypeText("y=x^2");
  test::SelectStatement();
  constexpr int kGraphMenu = 5;
  ChooseMenu(kGraphMenu, kMenuGraphCurve);
  const std::string graphed = NotebookText();
  ASSERT_NE(graphed.find("~G"), std::string::npos) << graphed;
  ASSERT_NE(graphed.find("~d"), std::string::npos) << graphed;
  test::PressKey(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(NotebookText().find("~G"), std::string::npos) << NotebookText();
  EXPECT_EQ(NotebookText().find("~d"), std::string::npos) << NotebookText();
  EXPECT_EQ(StatementTexts(), std::vector<std::string>{"y=x^2"});
  ChooseMenu(test::kEditMenu, kMenuRedo);
  EXPECT_EQ(NotebookText(), graphed);
}

// A step that leaves a product or an application as the editor made it, not as computing would
// write it: a function name times its argument ("sin*x" typed), an application whose function
// was deleted ("?(x)"). Undo brings back the notebook before the step and Redo the one after it,
// neither rewriting the product or the application while it puts the step back.
TEST_F(UndoRedo, UndoAndRedoLeaveProductsAndApplicationsAsTheStepLeftThem) {
  struct Case {
    const char* typed;
    std::vector<int> keys;  // the last key, or else the last letter typed, is the step
    const char* stepped;
  };
  const Case cases[] = {
      {"sin*x", {}, "sin*x"},
      {"sin(x)", {Qt::Key_End, Qt::Key_Left, Qt::Key_Left, Qt::Key_Backspace, Qt::Key_Backspace},
       "?(paren(x))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::string typed = c.typed;
    if (c.keys.empty()) typed.pop_back();
    TypeText(typed.c_str());
    for (size_t k = 0; k + 1 < c.keys.size(); ++k) test::PressKey(c.keys[k]);
    const std::string before = NotebookText();
    if (c.keys.empty())
      TypeText(c.typed + typed.size());
    else
      test::PressKey(c.keys.back());
    ASSERT_EQ(StatementTexts(), std::vector<std::string>{c.stepped});
    const std::string after = NotebookText();
    test::PressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(NotebookText(), before);
    // A greyed item does not close its menu when clicked: a person would not choose it.
    EXPECT_TRUE(CanRedo());
    if (CanRedo()) ChooseMenu(test::kEditMenu, kMenuRedo);
    EXPECT_EQ(NotebookText(), after);
    EXPECT_EQ(StatementTexts(), std::vector<std::string>{c.stepped});
    ChooseMenu(test::kFileMenu, kMenuNewNotebook);
  }
}

// Ctrl+Z during an Apply ends the Apply, recording the key typed into both sides as its step,
// and takes nothing back; the next Ctrl+Z takes the key back and Redo brings back exactly the
// notebook the Apply left (the Undo that took the key back while the Apply recorded it left a
// step on the conclusion that Redo could not account for).
TEST_F(UndoRedo, UndoDuringAnApplyEndsItAndTheNextUndoIsRedoneExactly) {
  TypeText("y=x^2");
  ChooseMenu(test::kEditMenu, kMenuSelectExpression);
  ChooseMenu(test::kComputeMenu, kMenuApply);
  TypeText("2");
  const std::vector<std::string> applied{"y=x^2", "2=2"};
  ASSERT_EQ(StatementTexts(), applied);
  ASSERT_TRUE(Engine().ApplyInProgress());
  test::PressKey(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(Engine().ApplyInProgress());
  EXPECT_EQ(StatementTexts(), applied);
  EXPECT_FALSE(CanRedo());
  const std::string ended = NotebookText();
  test::PressKey(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(StatementTexts(), (std::vector<std::string>{"y=x^2", "y=x^2"}));
  EXPECT_TRUE(CanRedo());
  if (CanRedo()) ChooseMenu(test::kEditMenu, kMenuRedo);
  EXPECT_EQ(NotebookText(), ended);
}

// A paste of more rows than one step can journal: Undo takes back what the journal holds, with
// its warning, and Redo brings back exactly what Undo took (it was refused, looking for the
// notebook before the paste, which an Undo that could not take everything back never reaches).
TEST_F(UndoRedo, RedoBringsBackWhatUndoTookOfAPasteTooLargeForTheJournal) {
  KeepAlerts();
  // One outline block: a row with more rows beneath it than a step journals.
  const ObjHandle head = AppendBlock(kUndoCapacity);
  QTest::mouseClick(test::NotebookClient(), Qt::LeftButton, {}, test::MiddleOf(ChildAt(head, 0)));
  Pump();
  ChooseMenu(test::kEditMenu, kMenuSelectProposition);
  ChooseMenu(test::kEditMenu, kMenuCopy);
  const std::string copied = NotebookText();
  ChooseMenu(test::kEditMenu, kMenuPaste);
  const std::string pasted = NotebookText();
  ASSERT_NE(pasted, copied);
  ASSERT_TRUE(alerts_.empty()) << alerts_.front();
  test::PressKey(Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(alerts_.size(), 1u);
  EXPECT_NE(alerts_[0].find("too many changes"), std::string::npos) << alerts_[0];
  EXPECT_NE(NotebookText(), pasted);
  ASSERT_TRUE(CanRedo());
  ChooseMenu(test::kEditMenu, kMenuRedo);
  EXPECT_EQ(NotebookText(), pasted);
  // And Undo and Redo go on alternating.
  test::PressKey(Qt::Key_Z, Qt::ControlModifier);
  ChooseMenu(test::kEditMenu, kMenuRedo);
  EXPECT_EQ(NotebookText(), pasted);
}

// Undo of a deletion selects the rows it puts back, up to 250 of them. A paste over them
// journals more slots than a step holds (each row whole and each part): it goes through,
// journalling while the step has room, and Undo warns that it cannot take everything back (it
// stopped the paste as a fault in the program).
TEST_F(UndoRedo, APasteOverMoreSelectedRowsThanAStepJournalsGoesThroughAndUndoWarns) {
  KeepAlerts();
  // A block of 130 rows, and a row after it.
  const ObjHandle head = AppendBlock(129, {"y"});
  const ObjHandle last = ChildAt(gCurDoc->root, ChildCount(gCurDoc->root) - 1);
  const auto selectRow = [](ObjHandle row) {
    QTest::mouseClick(test::NotebookClient(), Qt::LeftButton, {}, test::MiddleOf(ChildAt(row, 0)));
    Pump();
    ChooseMenu(test::kEditMenu, kMenuSelectProposition);
  };
  selectRow(last);
  ChooseMenu(test::kEditMenu, kMenuCopy);
  selectRow(head);
  ChooseMenu(test::kEditMenu, kMenuClear);
  const std::string cleared = NotebookText();
  test::PressKey(Qt::Key_Z, Qt::ControlModifier);
  ASSERT_NE(NotebookText(), cleared);
  // Each selected row is journalled twice: whole, and as the selected part.
  ASSERT_GT(2 * SelectionCount(*CurrentSelection()), kUndoCapacity);
  const std::string restored = NotebookText();
  ChooseMenu(test::kEditMenu, kMenuPaste);
  ASSERT_TRUE(alerts_.empty()) << alerts_.front();
  EXPECT_NE(NotebookText(), restored);
  test::PressKey(Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(alerts_.size(), 1u);
  EXPECT_NE(alerts_[0].find("too many changes"), std::string::npos) << alerts_[0];
}

// The first proposition of a type at the top of the front notebook; none when there is none.
ObjHandle FirstOfType(ObjType type) {
  const ObjHandle root = gCurDoc->root;
  for (int i = FirstProp(root); i < ChildCount(root); ++i)
    if (TypeOf(ChildAt(root, i)) == type) return ChildAt(root, i);
  return kNoObj;
}

// A step may journal a statement it then leaves as it was: a paste journals the selected
// statement whole, a Down arrow pressed on a name journals the name. Ctrl+Z puts the statement
// back as it stood, which does not mark the conclusion made from it to be computed again, and
// Redo gives back exactly the notebook Ctrl+Z started from (the conclusion was left marked, a
// difference that showed while conclusions are not computed again on their own).
TEST_F(UndoRedo, UndoAndRedoOfAStepThatLeftAStatementAsItWasLeaveItsConclusionAlone) {
  const auto paste = [](ObjHandle statement) {
    QTest::mouseClick(test::NotebookClient(), Qt::LeftButton, {}, test::MiddleOf(statement));
    Pump();
    ChooseMenu(test::kEditMenu, kMenuSelectProposition);
    ChooseMenu(test::kEditMenu, kMenuCopy);
    ChooseMenu(test::kEditMenu, kMenuPaste);
  };
  struct Case {
    const char* name;
    const char* typed;
    std::function<void(ObjHandle statement)> step;
  };
  const Case cases[] = {
      {"paste over the statement", "x+x", paste},
      // The journal keeps the statement with its names unbound: "sin" then reads as a name
      // times its argument.
      {"paste over a statement of functions", "sin(x)+sin(x)", paste},
      {"Down arrow on a name", "x+x",
       [](ObjHandle statement) {
         const ObjHandle name = ChildAt(ChildAt(statement, 0), 0);
         QTest::mouseClick(test::NotebookClient(), Qt::LeftButton, {}, test::MiddleOf(name));
         Pump();
         test::PressKey(Qt::Key_Down);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A conclusion marked stays marked until the person asks for it to be computed again.
    if (gCurSettings->alwaysRecompute) ChooseMenu(test::kComputeMenu, kMenuAlwaysReCompute);
    ASSERT_FALSE(gCurSettings->alwaysRecompute);
    TypeText(c.typed);
    ChooseMenu(test::kEditMenu, kMenuSelectExpression);
    ChooseMenu(test::kComputeMenu, kMenuSimplify);
    const ObjHandle statement = FirstOfType('A');
    ASSERT_NE(statement, kNoObj) << NotebookText();
    ASSERT_NE(FirstOfType('C'), kNoObj) << NotebookText();
    const int depth = UndoDepth();
    c.step(statement);
    ASSERT_GT(UndoDepth(), depth) << "the step journalled nothing";
    const std::string before = NotebookText();
    ASSERT_FALSE(HasStatementFlag(FirstOfType('C'), kStatementDirty)) << before;
    test::PressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(HasStatementFlag(FirstOfType('C'), kStatementDirty)) << NotebookText();
    if (CanRedo() && NotebookText() != before) ChooseMenu(test::kEditMenu, kMenuRedo);
    EXPECT_EQ(NotebookText(), before);
    ChooseMenu(test::kFileMenu, kMenuNewNotebook);
  }
}

// Random sequences of typing, computing, Undo and Redo: each Undo gives back the statements as
// they were before the step it takes back, and each Redo the statements after it.
TEST_F(UndoRedo, RandomEditsComputationsUndosAndRedosRestoreTheNotebook) {
  // Computing on a half-typed expression may be refused with an alert: that is part of the game.
  TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDOK); };
  int refused = 0;
  for (unsigned seed = 1; seed <= 3; ++seed) {
    std::mt19937 random(seed);
    std::vector<std::vector<std::string>> undoModel, redoModel;
    for (int op = 0; op < 30; ++op) {
      const std::vector<std::string> before = StatementTexts();
      const int depth = UndoDepth();
      const unsigned pick = random() % 10;
      std::string what;
      if (pick < 5) {
        static const char kKeys[] = "ab2+*^-";
        const char key[2] = {kKeys[random() % (sizeof kKeys - 1)], '\0'};
        what = std::string("type ") + key;
        TypeText(key);
      } else if (pick == 5) {
        what = "simplify";
        ChooseMenu(test::kEditMenu, kMenuSelectExpression);
        ChooseMenu(test::kComputeMenu, kMenuSimplify);
      } else if (pick < 8) {
        what = "undo";
        test::PressKey(Qt::Key_Z, Qt::ControlModifier);
      } else {
        // A greyed item does not close its menu when clicked: a person would not choose it.
        what = "redo";
        if (!CanRedo()) continue;
        ChooseMenu(test::kEditMenu, kMenuRedo);
      }
      const std::string context = "seed " + std::to_string(seed) + " op " + std::to_string(op) + " " + what;
      if (what == "undo") {
        if (undoModel.empty()) continue;
        if (UndoDepth() == 0 && depth > 1) {
          // The journal found the notebook not as the step left it and refused: nothing moved.
          ASSERT_EQ(StatementTexts(), before) << context;
          ++refused;
          undoModel.clear();
          redoModel.clear();
          continue;
        }
        ASSERT_EQ(UndoDepth(), depth - 1) << context;
        ASSERT_EQ(StatementTexts(), undoModel.back()) << context;
        undoModel.pop_back();
        redoModel.push_back(before);
      } else if (what == "redo") {
        if (redoModel.empty()) continue;
        ASSERT_EQ(StatementTexts(), redoModel.back()) << context;
        redoModel.pop_back();
        undoModel.push_back(before);
      } else if (UndoDepth() > depth) {
        // Selecting may first declare a name typed before (a step that leaves the statements
        // as they were); the command's own step comes after it.
        for (int k = depth; k < UndoDepth(); ++k) undoModel.push_back(before);
        redoModel.clear();
      }
    }
    ChooseMenu(test::kFileMenu, kMenuNewNotebook);
  }
  // Refusing is the safe way out of a step the journal did not see whole: the notebook is kept
  // as it is. How often it happens is reported, not asserted.
  RecordProperty("refused", refused);
}

}  // namespace
}  // namespace zv
