// Get Info from the Notebook menu of the running program, answered with real Qt events.
#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/selection.h"
#include "core/statement_record.h"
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

class GetInfo : public test::DialogProgramTest {
 protected:
  ObjHandle Root() const { return gCurDoc->root; }
  // The first statement of type ('A' an assumption, 'C' a conclusion) in the notebook.
  ObjHandle Statement(char type) const {
    for (int i = FirstProp(Root()); i < ChildCount(Root()); ++i)
      if (TypeOf(ChildAt(Root(), i)) == type) return ChildAt(Root(), i);
    return kNoObj;
  }
  ObjHandle Selected() const { return gCurDoc->selection.entries[0].obj; }
  // Types text as a new statement below the others and makes it a working statement.
  void TypeWorkingStatement(const char* text) {
    test::TypeText(text);
    test::SelectStatement();
    test::ChooseMenu(test::kComputeMenu, kMenuMakeWorkingStmt);
  }
  void ClickOn(ObjHandle obj) {
    QTest::mouseClick(test::NotebookClient(), Qt::LeftButton, {}, test::MiddleOf(obj));
    Pump();
  }
};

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

// A declared name's More Info shows its declaration and definition; an empty fact cannot be
// chosen; Escape leaves it open; a click on the definition selects its statement.
TEST_F(GetInfo, MoreInfoOnANameSelectsItsDefinition) {
  TypeWorkingStatement("y=x^2");
  const ObjHandle definition = Statement('A');
  ASSERT_TRUE(definition);
  ClickOn(ChildAt(ChildAt(definition, 0), 0));
  ASSERT_EQ(TypeOf(Selected()), 'v');
  script_.Run({[] {
                 ASSERT_TRUE(test::ItemEnabled(kMoreInfoButton));
                 ClickItem(kMoreInfoButton);
               },
               [] {
                 EXPECT_TRUE(test::ShowsSomething(6759));   // the declaration
                 EXPECT_TRUE(test::ShowsSomething(6761));   // the definition
                 EXPECT_FALSE(test::ShowsSomething(6768));  // no maximum order
                 ClickItem(6768);
                 test::PressDialogKey(Qt::Key_Escape);
               },
               [] {
                 ASSERT_NE(CurrentDialog(), nullptr);
                 ClickItem(6761, QPoint(40, 20));
               }},
              [] { test::ChooseMenu(test::kNotebookMenu, kMenuGetInfo); });
  EXPECT_EQ(script_.Dialogs(), (std::vector<std::string>{"Get Info", "More Info"}));
  EXPECT_EQ(Selected(), definition);
  EXPECT_EQ(test::StatementTexts(), std::vector<std::string>{"y=x^2"});
}

// A conclusion's More Info lists the working statement it used; a click selects it. OK ends
// both dialogs and changes nothing.
TEST_F(GetInfo, MoreInfoOnAConclusionListsWhatItIsDerivedFrom) {
  TypeWorkingStatement("c=2");
  const ObjHandle definition = Statement('A');
  QTest::mouseClick(test::NotebookClient(), Qt::LeftButton, {},
                    test::MiddleOf(definition) + QPoint(0, 60));
  Pump();
  test::TypeText("c+1");
  test::ChooseMenu(test::kEditMenu, kMenuSelectExpression);
  test::ChooseMenu(test::kComputeMenu, kMenuCalculate);
  const ObjHandle conclusion = Statement('C');
  ASSERT_TRUE(conclusion);
  const std::string before = test::NotebookText();
  for (int chosen : {win::IDOK, 7271}) {
    // The conclusion is selected whole (how is not what this test is about).
    ClearSelection();
    Select_Nowin(conclusion, kRangeWhole);
    script_.Run({[] {
                   EXPECT_EQ(GetDlgText(kInfoKindText), "This is a: Conclusion");
                   ClickItem(kMoreInfoButton);
                 },
                 [chosen, conclusion] {
                   EXPECT_TRUE(test::ShowsSomething(7271));
                   EXPECT_EQ(test::ShowsSomething(7275), ContingencyCount(conclusion) > 4);
                   ClickItem(chosen, QPoint(40, 18));
                 }},
                [] { test::ChooseMenu(test::kNotebookMenu, kMenuGetInfo); });
    // Source 1 is the first proposition the conclusion depends on.
    EXPECT_EQ(Selected(), chosen == win::IDOK ? conclusion : ContingencyAt(conclusion, 0));
  }
  // The working statement is among them.
  bool used = false;
  for (int k = 0; k < ContingencyCount(conclusion); ++k)
    used |= ContingencyAt(conclusion, k) == definition;
  EXPECT_TRUE(used);
  EXPECT_EQ(test::NotebookText(), before);
}

}  // namespace
}  // namespace zv
