// The graph commands' questions in the running program, answered with real Qt mouse and key
// events: Graph Variables when nothing names a new graph's variables (its Dependent boxes kept
// at the number the graph needs, greyed ones toggled by a press on the dialog's surface), and
// Tag Text from Graph > Add Title Tag.
#include "shell/app/graph_dialogs.h"

#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/selection.h"
#include "exprtext/expr_text.h"
#include "platform/win/dialogs.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "shell/app/menu_commands.h"
#include "shell/app/menu_ids.h"
#include "shell/ui/dialog_toolkit.h"
#include "tests/support/dialog_program_fixture.h"
#include "tests/support/program_driver.h"

namespace zv {
namespace {

using test::Pump;
using test::TypeText;

// The items of the two-row dialog: row r's list box and check box.
constexpr int kRow0List = 11883, kRow0Check = 11884, kRow1Check = 11887;
// Of the three-row dialog: the check boxes.
constexpr int kThreeRowChecks[] = {12140, 12143, 12146};

class GraphDialogs : public test::DialogProgramTest {
 protected:
  // The graphs of the notebook, in order.
  static std::vector<ObjHandle> Graphs() {
    std::vector<ObjHandle> graphs;
    ObjHandle root = gCurDoc->root;
    for (int i = FirstProp(root); i < ChildCount(root); ++i)
      if (IsGraph(ChildAt(root, i))) graphs.push_back(ChildAt(root, i));
    return graphs;
  }
  static bool Checked(int id) { return GetDlgCheck(id); }
  // A press and release on the dialog's own surface at (x, y) of its client area.
  static void PressOnDialog(int x, int y) {
    QWidget* surface = CurrentDialog()->widget->client();
    QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
  }
};

// y = x^2 typed, nothing selected, Graph > 2D Graph > Curve: the dialog offers x and y on their
// rows, y dependent. Checking x's box clears y's; Cancel makes no graph; OK graphs y over x.
TEST_F(GraphDialogs, CurveWithNothingSelectedConfirmsItsVariables) {
  TypeText("y=x^2");
  ClearSelection();
  script_.Run({[] {
                 EXPECT_FALSE(Checked(kRow0Check));
                 EXPECT_TRUE(Checked(kRow1Check));
                 EXPECT_TRUE(test::ItemEnabled(kRow0Check));
                 EXPECT_GT(win::SendMessage(test::DialogItem(kRow0List), win::LB_GETCURSEL, 0, 0),
                           0);
                 test::ClickItem(kRow0Check);
               },
               [] {
                 EXPECT_TRUE(Checked(kRow0Check));
                 EXPECT_FALSE(Checked(kRow1Check));
                 test::ClickItem(kRow0Check);
               },
               [] {
                 EXPECT_FALSE(Checked(kRow0Check));
                 EXPECT_TRUE(Checked(kRow1Check));
                 test::ClickItem(win::IDCANCEL);
               }},
              [] { DoMenuCommand(kMenuGraphCurve); });
  Pump();
  EXPECT_TRUE(Graphs().empty());

  script_.Run({[] { test::ClickItem(win::IDOK); }}, [] { DoMenuCommand(kMenuGraphCurve); });
  Pump();
  ASSERT_EQ(Graphs().size(), 1u);
  ObjHandle graph = Graphs()[0];
  ObjHandle curve = ChildAt(graph, ChildCount(graph) - 1);
  ASSERT_EQ(TypeOf(curve), 'L');
  EXPECT_EQ(test::Print(ChildAt(curve, 1)), "[x,y]");
  EXPECT_EQ(test::Print(ChildAt(curve, 2)), "x=left:right");
  EXPECT_EQ(script_.Dialogs(), std::vector<std::string>{"Graph Variables"});
}

// Contour with nothing selected: three rows, the third ("Contour") dependent; the boxes are
// greyed, and a press inside a box's rectangle on the dialog's surface toggles it (the bounds
// themselves do not), the others giving way.
TEST_F(GraphDialogs, GreyedDependentBoxesToggleByAPressOnTheirRectangle) {
  TypeText("z=x*y");
  ClearSelection();
  // Row 0's box: x 16...116, y 304...324 (exclusive).
  script_.Run({[] {
                 for (int id : kThreeRowChecks) EXPECT_FALSE(test::ItemEnabled(id));
                 EXPECT_TRUE(Checked(kThreeRowChecks[2]));
                 PressOnDialog(16, 314);  // on the bound: nothing
               },
               [] {
                 EXPECT_FALSE(Checked(kThreeRowChecks[0]));
                 PressOnDialog(60, 314);
               },
               [] {
                 EXPECT_TRUE(Checked(kThreeRowChecks[0]));
                 EXPECT_FALSE(Checked(kThreeRowChecks[1]));
                 EXPECT_FALSE(Checked(kThreeRowChecks[2]));
                 test::ClickItem(win::IDCANCEL);
               }},
              [] { DoMenuCommand(kMenuGraphContour); });
  Pump();
  EXPECT_TRUE(Graphs().empty());
}

// Colour Scalar Complex Function with nothing selected: Graph Variables asks for four rows; on OK
// the first two are the names `real` and `imaginary` (not declared in the notebook), the graph
// declares them and draws its surface over them (the imaginary unit introduced with OK).
TEST_F(GraphDialogs, AComplexFunctionWithNothingSelectedIsDrawnOverRealAndImaginary) {
  TypeText("w=z^2");
  ClearSelection();
  script_.Run({[] { test::ClickItem(win::IDOK); }, [] { test::ClickItem(win::IDOK); }},
              [] { DoMenuCommand(kMenuGraphComplexColour); });
  Pump();
  ASSERT_EQ(Graphs().size(), 1u);
  ObjHandle graph = Graphs()[0];
  EXPECT_EQ(TypeOf(graph), 'Z');
  ObjHandle surface = ChildAt(graph, ChildCount(graph) - 1);
  ASSERT_EQ(TypeOf(surface), 'D');
  EXPECT_EQ(test::Print(ChildAt(surface, 1)).rfind("[real,imaginary,abs(", 0), 0u);
  EXPECT_EQ(test::Print(ChildAt(surface, 2)), "real=west:east");
  EXPECT_EQ(script_.Dialogs().front(), "Graph Variables");
}

// Graph > Add Title Tag: "Tag Text" proposes "abcd"; the title typed becomes the comment of a
// tag at the top of the graph.
TEST_F(GraphDialogs, AddTitleTagAsksForTheTitle) {
  TypeText("y=x^2");
  DoMenuCommand(kMenuGraphCurve);
  Pump();
  ASSERT_EQ(Graphs().size(), 1u);
  ObjHandle graph = Graphs()[0];
  const int before = ChildCount(graph);
  script_.Run({[] {
                 EXPECT_EQ(GetDlgText(kTagTextEdit), "abcd");
                 test::TypeOver(kTagTextEdit, "Parabola");
               },
               [] { test::ClickItem(win::IDOK); }},
              [] { DoMenuCommand(kMenuAddTitleTag2D); });
  Pump();
  ASSERT_EQ(ChildCount(graph), before + 2);
  EXPECT_EQ(TypeOf(ChildAt(graph, before)), 'Y');
  EXPECT_EQ(TypeOf(ChildAt(graph, before + 1)), 'Q');
  EXPECT_EQ(script_.Dialogs(), std::vector<std::string>{"Tag Text"});
}

}  // namespace
}  // namespace zv
