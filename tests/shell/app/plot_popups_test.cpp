// The pop-ups of a plot's sentence in the running program under the offscreen platform, driven by
// real Qt events: a graph made from the Graph menu, its header lines shown by their corner
// button (and its folded building-blocks comment opened by a double click on its icon), a pop-up of one of its plots clicked (or right-clicked) and an item chosen in the menu
// that opens. The notebook's text holds the choice, and where the choice changes the drawing the
// graph is drawn anew with other pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/graph_records.h"
#include "core/notebook_doc.h"
#include "graphs/corner_buttons.h"
#include "ports/picture_cache.h"
#include "shell/app/application.h"
#include "shell/app/graph_dialogs.h"
#include "shell/app/menu_ids.h"
#include "shell/app/shell_host.h"
#include "shell/ui/dialog_toolkit.h"
#include "shell/ui/popup_menus.h"
#include "tests/support/dialog_script.h"
#include "tests/support/graph_screen.h"
#include "tests/support/pointer_moves.h"
#include "tests/support/program_driver.h"

namespace zv {
namespace {

constexpr int kGraphMenu = 5;

// The graph's n-th plot of the type, in the order of its propositions.
ObjHandle PlotOfType(ObjHandle graph, ObjType type, int n = 0) {
  for (int i = FirstProp(graph); i < ChildCount(graph); ++i)
    if (TypeOf(ChildAt(graph, i)) == type && n-- == 0) return ChildAt(graph, i);
  return kNoObj;
}

ObjHandle FirstGraph() {
  for (int i = FirstProp(gCurDoc->root); i < ChildCount(gCurDoc->root); ++i)
    if (IsGraph(ChildAt(gCurDoc->root, i))) return ChildAt(gCurDoc->root, i);
  return kNoObj;
}

// The equation typed and selected whole, and graphed by the Graph menu's item (its Graph
// Variables dialog, when it asks, answered with OK); with a title, Graph > Add Title Tag adds it.
ObjHandle GraphTyped(const char* equation, int item, bool asks, const char* title) {
  test::TypeText(equation);
  test::SelectStatement();
  test::DialogScript script;
  if (asks)
    script.Run({[] { test::ClickItem(IDOK); }}, [item] { test::ChooseMenu(kGraphMenu, item); });
  else
    test::ChooseMenu(kGraphMenu, item);
  const ObjHandle graph = FirstGraph();
  if (graph && title != nullptr)
    script.Run({[title] { test::TypeOver(kTagTextEdit, title); }, [] { test::ClickItem(IDOK); }},
               [] { test::ChooseMenu(kGraphMenu, kMenuAddTitleTag2D); });
  return graph;
}

int DifferentPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height();
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

// The long records of the notebook's text go on over lines ending in '~': joined again.
std::string JoinedNotebookText() {
  std::string text = test::NotebookText();
  for (const char* wrap : {"~\r\n ", "~\n "})
    for (size_t at = text.find(wrap); at != std::string::npos; at = text.find(wrap)) text.erase(at, std::strlen(wrap));
  return text;
}

constexpr int kColour = -1;  // the plot's colour pop-up; 0 to 3: its choices

struct PopupCase {
  const char* name;
  const char* equation;
  int graphItem;
  bool asks;          // the Graph Variables dialog comes
  const char* title;  // a title tag added, when not null
  ObjType plot;
  int popup;          // kColour or the choice's index
  int menu;
  uint32_t value;     // of the item chosen
  Qt::MouseButton button;
  const char* before;  // the plot's record in the notebook's text before and after the choice
  const char* after;
  bool redrawn;        // the graph's pixels change
};

void PrintTo(const PopupCase& c, std::ostream* os) { *os << c.name; }

PopupChoice& Popup(ObjHandle plot, int popup) {
  return popup == kColour ? PlotOf(plot).colour : PlotOf(plot).choice[popup];
}

// Wheel notches down until the point where() gives stands in the window (at most thirty).
QPoint ScrolledIntoView(const std::function<QPoint()>& where) {
  QWidget* client = test::NotebookClient();
  const QRect inside = client->rect().adjusted(0, 10, 0, -10);
  for (int k = 0; k < 30 && !inside.contains(where()); ++k) {
    const QPoint at(100, 100);
    QWheelEvent wheel(QPointF(at), QPointF(client->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(client, &wheel);
    test::Pump();
  }
  return where();
}

// The program is left without asking to save, however the test ends.
class PlotPopups : public test::ProgramFilesTest, public ::testing::WithParamInterface<PopupCase> {
 protected:
  void TearDown() override {
    if (MainFrame() != nullptr) {
      TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
      EXPECT_TRUE(CloseAllNotebooks(false));
      ShutdownApplication();
    }
    test::ProgramFilesTest::TearDown();
  }
};

TEST_P(PlotPopups, AChoiceIsStoredInThePlotAndRedrawsItsGraph) {
  const PopupCase& c = GetParam();
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  test::Pump();
  const ObjHandle graph = GraphTyped(c.equation, c.graphItem, c.asks, c.title);
  ASSERT_TRUE(graph);
  ASSERT_TRUE(test::WaitForGraphImage(graph));
  const QRect header = test::CornerButtonRect(graph, kHeaderButton);
  test::DragThrough(test::NotebookClient(), header.center(), {header.center()});
  test::Pump();
  ASSERT_NE(GraphOf(graph).flags & kGraphHeaderShown, 0);
  const ObjHandle plot = PlotOfType(graph, c.plot);
  ASSERT_TRUE(plot);
  // The axes and grid lines stand under the graph's folded building-blocks comment: a double
  // click on the comment's icon unfolds it, as a person shows them.
  if (const ObjHandle blocks = ChildAt(graph, FirstProp(graph));
      TypeOf(blocks) == 'Q' && (Hdr(blocks).flags & kObjCollapsed) != 0 && Hdr(plot).outlineLevel > 0) {
    const QPoint icon = ScrolledIntoView([blocks] {
      const QRect row = test::ClientBoxOf(blocks);
      return QPoint(row.left() + 4, row.center().y());
    });
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QTest::mouseClick(test::NotebookClient(), Qt::LeftButton, {}, icon);
    test::Pump();
    test::SecondClickOfDouble(test::NotebookClient(), icon);
    test::Pump();
    ASSERT_EQ(Hdr(blocks).flags & kObjCollapsed, 0);
  }
  EXPECT_NE(JoinedNotebookText().find(c.before), std::string::npos) << JoinedNotebookText();
  const QPoint at = ScrolledIntoView([&] { return test::ChoiceMiddle(plot, Popup(plot, c.popup)); });
  ASSERT_TRUE(test::NotebookClient()->rect().contains(at)) << at.x() << "," << at.y();
  // The whole graph as drawn (scrolling may have dropped and redrawn its image; a tag or an arrow
  // may stand outside the part the window shows).
  ASSERT_TRUE(test::WaitForGraphImage(graph));
  const QImage pixels = test::CachedGraphPicture(graph);
  const BitmapPort* shown = GetCachedPict(KeyOf(graph));
  gCurDoc->modified = false;

  QTest::qWait(QApplication::doubleClickInterval() + 100);
  test::ChooseWhenPopupOpens(*GetPopupMenu(c.menu), FindMenuItemByValue(c.menu, c.value));
  QTest::mouseClick(test::NotebookClient(), c.button, {}, at);
  test::Pump();

  EXPECT_EQ(static_cast<uint32_t>(Popup(plot, c.popup).value), c.value);
  EXPECT_TRUE(gCurDoc->modified);
  EXPECT_NE(JoinedNotebookText().find(c.after), std::string::npos) << JoinedNotebookText();
  ASSERT_TRUE(test::WaitForNewGraphImage(graph, shown));
  if (c.redrawn) {
    EXPECT_GT(DifferentPixels(pixels, test::CachedGraphPicture(graph)), 20);
  }
}

// One choice in each kind of plot pop-up. A curve's line made dotted; an axis placed on the other
// side; the grid lines coloured red (a right click opens the pop-up as a left click does); the
// contours spaced densely (a right click); a density plot given a mesh, and its colouring made
// solid, which starts it at white (every cell white: the record keeps the colour); a vector field
// without arrowheads, drawn very densely, and with very large arrows; a title tag placed at the bottom left.
const PopupCase kPopupCases[] = {
    {"LineStyle", "y=x^2", kMenuGraphCurve, false, nullptr, 'L', 0, kLineStyleMenu, 3, Qt::LeftButton, "~L1 ",
     "~L3 ", true},
    {"AxisPlacement", "y=x^2", kMenuGraphCurve, false, nullptr, 'X', 0, kSidesMenu, 2, Qt::LeftButton, "~X1 ",
     "~X2 ", true},
    {"GridColour", "y=x^2", kMenuGraphCurve, false, nullptr, 'R', kColour, kColourMenu, 0xFF0000, Qt::RightButton,
     "~R", "~R16711680 ", true},
    {"ContourSpacing", "z=x^2+y^2", kMenuGraphContour, true, nullptr, 'O', 0, kContourSpacingMenu, 5,
     Qt::RightButton, "~O3 ", "~O4 ", true},
    {"SurfaceMesh", "z=x*y", kMenuGraphDensity, true, nullptr, 'D', 0, kMeshMenu, 2, Qt::LeftButton, "~D1 3 2 ",
     "~D2 3 2 ", true},
    {"SurfaceColouring", "z=x*y", kMenuGraphDensity, true, nullptr, 'D', 2, kColourMappingMenu, kMappingSolid,
     Qt::LeftButton, "~D1 3 2 0 16777215 ", "~D1 3 1 16777215 ? ? ", true},
    {"FieldArrowhead", "F=[y,-x]", kMenuGraphVectorField, true, nullptr, 'F', 1, kArrowheadMenu, 0,
     Qt::LeftButton, "~F1 1 ", "~F1 0 ", true},
    {"FieldDensity", "F=[y,-x]", kMenuGraphVectorField, true, nullptr, 'F', 2, kDensityMenu, 5, Qt::LeftButton,
     "~F1 1 3 2 ", "~F1 1 5 2 ", true},
    {"FieldSize", "F=[y,-x]", kMenuGraphVectorField, true, nullptr, 'F', 3, kArrowSizeMenu, 4, Qt::LeftButton,
     "~F1 1 3 2 ", "~F1 1 3 4 ", true},
    {"TagAlignment", "y=x^2", kMenuGraphCurve, false, "Parabola", 'Y', 0, kAlignmentMenu, 31, Qt::LeftButton,
     "~Y", "~Y31 ", true},
};

INSTANTIATE_TEST_SUITE_P(EachKind, PlotPopups, ::testing::ValuesIn(kPopupCases),
                         [](const ::testing::TestParamInfo<PopupCase>& popup) { return popup.param.name; });

}  // namespace
}  // namespace zv
