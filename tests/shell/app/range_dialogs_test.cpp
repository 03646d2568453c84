// The settings dialogs of Tabulate and of the integration of differential equations, opened from
// the Compute menu of the running program and filled with real Qt mouse and key events; the
// tables they make are checked in the notebook's text.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/selection.h"
#include "core/table_record.h"
#include "platform/win/dialogs.h"
#include "shell/app/application.h"
#include "shell/app/engine_dialogs.h"
#include "shell/app/menu_commands.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"
#include "shell/ui/dialog_toolkit.h"
#include "tests/core/text_test_support.h"
#include "tests/support/dialog_program_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/program_driver.h"

namespace zv {
namespace {

using test::ClickItem;
using test::Pump;
using test::TypeOver;

constexpr int kComputeMenuPosition = 4;

// The texts of the notebook's tables, in order.
std::vector<std::string> TableTexts() {
  std::vector<std::string> texts;
  ObjHandle root = gCurDoc->root;
  for (int i = FirstProp(root); i < ChildCount(root); ++i)
    if (TypeOf(ChildAt(root, i)) == 'N') texts.push_back(test::TextOf(ChildAt(root, i)));
  return texts;
}

// The last table of the notebook, null when it has none.
ObjHandle LastTable() {
  ObjHandle root = gCurDoc->root;
  for (int i = ChildCount(root) - 1; i >= FirstProp(root); --i)
    if (TypeOf(ChildAt(root, i)) == 'N') return ChildAt(root, i);
  return kNoObj;
}

// The values of the last table of the notebook.
std::vector<double> LastTableValues() {
  ObjHandle table = LastTable();
  if (!table) return {};
  const double* cells = TableCells(table);
  return std::vector<double>(cells, cells + TableCount(table));
}

// The lines of text (runs of rows with ink, white rows between them) the window shows in the
// lower half of obj's box, inside its frame.
int TextLinesInLowerHalf(ObjHandle obj) {
  constexpr int kInsideFrame = 4;
  const QRect box = test::ClientBoxOf(obj);
  const QImage shown = test::NotebookClient()->grab().toImage();
  int lines = 0;
  bool inLine = false;
  for (int y = box.top() + box.height() / 2; y < std::min(box.bottom(), shown.height()); ++y) {
    bool ink = false;
    for (int x = std::max(box.left() + kInsideFrame, 0);
         x < std::min(box.right() - kInsideFrame, shown.width()) && !ink; ++x)
      ink = (shown.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    lines += ink && !inLine;
    inLine = ink;
  }
  return lines;
}

class RangeDialogs : public test::DialogProgramTest {};

TEST_F(RangeDialogs, TabulateFromTheMenu) {
  test::TypeText("y=x^2");
  test::SelectStatement();
  script_.Run(
      {[] {
         // A table's sign stands at the top-left corner, left of "Tabulate the".
         EXPECT_TRUE(test::ShowsPictureOnFace(kTableDecoration, QPoint(16, 12)));
         EXPECT_TRUE(test::ShowsSomething(kTableView));
         // The variable of the expression is chosen.
         EXPECT_GE(win::SendMessage(test::DialogItem(kTableVariableList), win::LB_GETCURSEL, 0, 0),
                   0);
         TypeOver(kTableRangeEdits[kRangeTo], "1");
       },
       [] {
         // From 0 to 1 with the 11 points offered: 0.1 apart.
         EXPECT_EQ(GetDlgText(kTableRangeEdits[kRangeSeparation]), "0.1");
         TypeOver(kTableRangeEdits[kRangePoints], "5");
       },
       [] {
         EXPECT_EQ(GetDlgText(kTableRangeEdits[kRangeSeparation]), "0.25");
         ClickItem(win::IDOK);
       }},
      [] { test::ChooseMenu(kComputeMenuPosition, kMenuGenerateTable); });
  Pump();
  EXPECT_EQ(LastTableValues(), (std::vector<double>{0, 0.0625, 0.25, 0.5625, 1}));
  const std::vector<std::string> tables = TableTexts();
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_NE(tables[0].find("0.5625"), std::string::npos) << tables[0];
  // The new table shows its values at once: a line for each of its five points under its header.
  ASSERT_TRUE(LastTable());
  EXPECT_NE(TableOf(LastTable()).flags & kTableExpanded, 0);
  EXPECT_GE(TextLinesInLowerHalf(LastTable()), 4);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(RangeDialogs, IntegrateFromTheMenu) {
  test::TypeText("Diff(x)*y=y");
  test::SelectStatement();
  script_.Run({[] {
                 EXPECT_TRUE(test::ShowsPictureOnFace(kTableDecoration, QPoint(16, 12)));
                 EXPECT_TRUE(test::ShowsSomething(kOdeView));
                 TypeOver(kOdeRangeEdits[kRangeTo], "1");
               },
               [] {
                 // The separation stays; the points follow the range.
                 TypeOver(kOdeRangeEdits[kRangePoints], "11");
               },
               [] {
                 EXPECT_EQ(GetDlgText(kOdeRangeEdits[kRangeSeparation]), "0.1");
                 ClickItem(win::IDOK);
               },
               [] {
                 EXPECT_FALSE(test::ShowsPictureOnFace(kTableDecoration, QPoint(16, 12)));
                 EXPECT_TRUE(test::ShowsSomething(kInitialValueView));
                 TypeOver(kInitialValueEdit, "1");
                 ClickItem(win::IDOK);
               }},
              [] { test::ChooseMenu(kComputeMenuPosition, kMenuIntegrateODE); });
  Pump();
  EXPECT_EQ(script_.Dialogs(), (std::vector<std::string>{"ODE Solver", "Initial Value"}));
  const std::vector<double> values = LastTableValues();
  ASSERT_EQ(values.size(), 11u);
  EXPECT_NEAR(values.back(), 2.718279744135166, 1e-12);
  const std::vector<std::string> tables = TableTexts();
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_NE(tables[0].find("2.71827"), std::string::npos) << tables[0];
  EXPECT_TRUE(messages_.empty());
}

// Each dialog refuses a number of points no table can hold with the message that says so, stays
// open with what was typed, and on Cancel leaves the notebook and the next opening's range as
// they were.
TEST_F(RangeDialogs, InvalidPointsAreRefusedAndCancelChangesNothing) {
  struct Case {
    const char* statement;
    int menuItem;
    const int* edits;
    const char* points;
  };
  const Case cases[] = {
      {"y=x^2", kMenuGenerateTable, kTableRangeEdits, "0"},
      {"y=x^2", kMenuGenerateTable, kTableRangeEdits, "-4"},
      {"y=x^2", kMenuGenerateTable, kTableRangeEdits, "points"},
      {"y=x^2", kMenuGenerateTable, kTableRangeEdits, "9e9"},
      {"Diff(x)*y=y", kMenuIntegrateODE, kOdeRangeEdits, "0"},
      {"Diff(x)*y=y", kMenuIntegrateODE, kOdeRangeEdits, "99999999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    // A fresh program each time, with a new notebook.
    TearDown();
    SetUp();
    test::TypeText(c.statement);
    test::SelectStatement();
    ASSERT_EQ(test::StatementTexts().size(), 1u);
    std::string offered;
    const int pointsEdit = c.edits[kRangePoints];
    const int firstEdit = c.edits[kRangeFrom];
    script_.Run({[&] {
                   offered = GetDlgText(pointsEdit);
                   TypeOver(pointsEdit, c.points);
                 },
                 [&] { ClickItem(win::IDOK); },
                 [&] {
                   // Still open, the input kept.
                   EXPECT_EQ(GetDlgText(pointsEdit), c.points);
                   TypeOver(firstEdit, "3");
                   ClickItem(win::IDCANCEL);
                 },
                 [&] {
                   // Opened again: the range as it was before.
                   EXPECT_EQ(GetDlgText(pointsEdit), offered);
                   EXPECT_NE(GetDlgText(firstEdit), "3");
                   ClickItem(win::IDCANCEL);
                 }},
                [&] {
                  test::ChooseMenu(kComputeMenuPosition, c.menuItem);
                  Pump();
                  test::ChooseMenu(kComputeMenuPosition, c.menuItem);
                });
    Pump();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("too large or too strange"), std::string::npos) << messages_[0];
    messages_.clear();
    EXPECT_TRUE(TableTexts().empty());
  }
}

}  // namespace
}  // namespace zv
