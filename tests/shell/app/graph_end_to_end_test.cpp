// A graph in the running program under the offscreen platform, driven by real Qt events: an
// equation typed and selected, Graph > 2D Graph > Curve, the graph drawn by the idle passes
// (the window's pixels as the oracle), the equation edited and the graph drawn anew, the notebook
// saved and opened again; contour and density graphs made from the Graph menu; a scatter graph of
// a table made with Tabulate; a polar curve; an implicit curve; the Add actions and "with blank
// slots"; a 2D graph panned,
// zoomed to a box and resized with the mouse; a 3D surface
// turned by dragging it and left spinning by a flick; Find Graph Root on a parabola's graph; a
// graph animated, stopped and resumed by clicks and saved as an animated GIF, an MNG and a
// QuickTime movie; a surface exported
// as a VRML scene and as Illustrator-style PostScript.
// ZV_SCREENSHOT_DIR names a folder to write the window's picture into (docs/graph_window.png).
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/child_ops.h"
#include "core/comment_record.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/graph_records.h"
#include "core/input_streams.h"
#include "core/name_binding.h"
#include "core/notebook_doc.h"
#include "core/notebook_files.h"
#include "core/notebook_settings.h"
#include "core/notebook_view.h"
#include "core/notebook_writer.h"
#include "core/sel_range.h"
#include "core/selection.h"
#include "core/streams.h"
#include "core/table_record.h"
#include "core/text_output.h"
#include "exprtext/expr_text.h"
#include "graphs/corner_buttons.h"
#include "graphs/graph_animation.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_drawing.h"
#include "graphs/graph_metrics.h"
#include "graphs/graph_mouse.h"
#include "graphs/graph_record_ops.h"
#include "graphs/view_rotation.h"
#include "numeric/knowledge.h"
#include "ole/selection_copy.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "ports/bitmap_port.h"
#include "ports/display.h"
#include "ports/picture_cache.h"
#include "ports/zone_utils.h"
#include "resources/drawing_resources.h"
#include "richtext/chars.h"
#include "richtext/comments.h"
#include "shell/app/application.h"
#include "shell/app/engine_dialogs.h"
#include "shell/app/graph_dialogs.h"
#include "shell/app/idle_work.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/preference_dialogs.h"
#include "shell/app/shell_host.h"
#include "shell/ui/dialog_toolkit.h"
#include "shell/ui/popup_menus.h"
#include "tests/support/animation_readers.h"
#include "tests/support/dialog_script.h"
#include "tests/support/graph_screen.h"
#include "tests/support/pointer_moves.h"
#include "tests/support/program_driver.h"
#include "view/layout/layout.h"
#include "view/layout/layout_pass.h"

namespace zv {
namespace {

using test::AtScreenScale;
using test::ChooseMenu;
using test::ChoiceMiddle;
using test::CornerButtonRect;
using test::GraphClientBox;
using test::Pump;
using test::TypeText;

constexpr int kFileMenu = 1, kEditMenu = 2, kComputeMenu = 4, kGraphMenu = 5;

QWidget* Client() { return FrontNotebookWidget()->pane()->window()->widget->client(); }

std::string PrintSel() {
  std::string text;
  for (char c : test::Print(gCurDoc->selection.entries[0].obj))
    if (c != '\'') text += c;
  return text;
}

ObjHandle FirstGraph() {
  for (int i = FirstProp(gCurDoc->root); i < ChildCount(gCurDoc->root); ++i)
    if (IsGraph(ChildAt(gCurDoc->root, i))) return ChildAt(gCurDoc->root, i);
  return kNoObj;
}

ObjHandle FirstAssumption() {
  for (int i = FirstProp(gCurDoc->root); i < ChildCount(gCurDoc->root); ++i)
    if (TypeOf(ChildAt(gCurDoc->root, i)) == 'A') return ChildAt(gCurDoc->root, i);
  return kNoObj;
}

// Types the equation into the started program and selects it whole; whether it is selected.
bool TypeAndSelect(const std::string& equation) {
  TypeText(equation.c_str());
  for (int k = 0; k < 6 && PrintSel() != equation; ++k) ChooseMenu(kEditMenu, kMenuSelectOut);
  return PrintSel() == equation;
}

// The index-th proposition of the type at the front notebook's top level.
ObjHandle NthTopLevel(ObjType type, int index) {
  ObjHandle root = gCurDoc->root;
  for (int i = FirstProp(root); i < ChildCount(root); ++i)
    if (TypeOf(ChildAt(root, i)) == type && index-- == 0) return ChildAt(root, i);
  return kNoObj;
}

// y = x^2 typed, tabulated by Compute > Generate Table from -3 to 3 in 7 points and the table
// named y(x) (its empty name is selected: typing names it); the table, none when it was not made.
ObjHandle TabulateParabola() {
  if (!TypeAndSelect("y=x^2")) return kNoObj;
  test::DialogScript script;
  script.Run({[] { test::TypeOver(kTableRangeEdits[kRangeFrom], "-3"); },
              [] { test::TypeOver(kTableRangeEdits[kRangeTo], "3"); },
              [] { test::TypeOver(kTableRangeEdits[kRangePoints], "7"); },
              [] { test::ClickItem(IDOK); }},
             [] { ChooseMenu(kComputeMenu, kMenuGenerateTable); });
  Pump();
  TypeText("y(x)");
  return NthTopLevel('N', 0);
}

// Whether the Graph menu's item asks Graph Variables whatever the selection: its kind has two
// independent or two dependent variables.
bool AlwaysAsks(int item) {
  constexpr int kAsking[] = {kMenuGraphContour,     kMenuGraphDensity,       kMenuGraphSurface,
                             kMenuGraphScatter,     kMenuGraphImplicit,      kMenuGraphSpherical,
                             kMenuGraphCylindrical, kMenuGraphVectorField3D, kMenuGraphComplexColour,
                             kMenuDataSemilog,      kMenuDataSemilogX,       kMenuDataLogLog,
                             kMenuDataPolar};
  return std::find(std::begin(kAsking), std::end(kAsking), item) != std::end(kAsking);
}

// The Graph menu's item chosen; when it asks Graph Variables, OK is clicked (the rows as the
// selection proposes them).
void ChooseGraphItem(int item, bool asks) {
  if (!asks) {
    ChooseMenu(kGraphMenu, item);
    return;
  }
  test::DialogScript script;
  script.Run({[] { test::ClickItem(IDOK); }}, [item] { ChooseMenu(kGraphMenu, item); });
}
void ChooseGraphItem(int item) { ChooseGraphItem(item, AlwaysAsks(item)); }

// The equation typed, selected whole and graphed by the Graph menu's item; the graph made. A
// curve's equation of two independent variables (y = x + a) asks which is the graph's: `asks`.
ObjHandle GraphTypedEquation(const char* equation, int item, bool asks = false) {
  TypeAndSelect(equation);
  ChooseGraphItem(item, asks || AlwaysAsks(item));
  return FirstGraph();
}


// Whether one of the monochrome icons stands pixel for pixel, ink dark and paper light, somewhere
// in the area of the window's picture (client coordinates).
bool IconShown(const QImage& picture, const QRect& area, std::initializer_list<int> ids) {
  for (int id : ids) {
    const BitmapResource* icon = FindBitmapResource(static_cast<unsigned>(id));
    if (icon == nullptr) continue;
    auto ink = [icon](int x, int y) {
      return (icon->bits[y * icon->widthBytes + x / 8] & (0x80 >> (x % 8))) == 0;
    };
    for (int top = area.top(); top + icon->height <= area.bottom() + 1; ++top)
      for (int left = area.left(); left + icon->width <= area.right() + 1; ++left) {
        bool same = true;
        for (int y = 0; same && y < icon->height; ++y)
          for (int x = 0; same && x < icon->width; ++x) {
            const QPoint p(left + x, top + y);
            same = picture.valid(p) && (qGray(picture.pixel(p)) < 128) == ink(x, y);
          }
        if (same) return true;
      }
  }
  return false;
}

// The object's box in the window's client coordinates.
QRect ClientRect(ObjHandle obj) {
  GetAbsBox(obj);
  const Zone at = Layout().drawBox;
  const NotebookWidget* widget = FrontNotebookWidget();
  return QRect(QPoint(at.left + widget->originX, at.top + widget->originY),
               QPoint(at.right + widget->originX - 1, at.bottom + widget->originY - 1));
}

// The quarter of the graph's box at one of its corners, in client coordinates.
QRect GraphCorner(ObjHandle graph, bool right, bool bottom) {
  const Zone box = GraphClientBox(graph);
  const int w = (box.right - box.left) / 4, h = (box.bottom - box.top) / 4;
  const int left = right ? box.right - w : box.left, top = bottom ? box.bottom - h : box.top;
  return QRect(left, top, w, h);
}

// Quits the program, answering No to saving each notebook.
void CloseUnsavedAndQuit() {
  TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
  EXPECT_TRUE(CloseAllNotebooks(false));
  ShutdownApplication();
}

bool WaitForImage(ObjHandle graph) { return test::WaitForGraphImage(graph); }

// The program started, the equation typed and graphed by the Graph menu's item, the graph drawn;
// null when any step fails.
ObjHandle StartAndGraph(const char* equation, int item, bool asks = false) {
  if (!StartApplication({"/NoSplash"})) return kNoObj;
  Pump();
  ObjHandle graph = GraphTypedEquation(equation, item, asks);
  return graph && WaitForImage(graph) ? graph : kNoObj;
}

// The program started and the typed equation graphed as a surface with a coarse mesh (resolution
// 3), so that it draws quickly (and turns live) also on a loaded machine; null when a step fails.
ObjHandle StartWithCoarseSurface(const char* equation) {
  ObjHandle graph = StartAndGraph(equation, kMenuGraphSurface);
  if (!graph) return kNoObj;
  GraphOf(graph).resolution = 3;
  RedrawGraph(graph, true);
  return WaitForImage(graph) ? graph : kNoObj;
}

// The window's pixels and where graph points land in them over the graph's ranges.
struct GraphPixels {
  QImage image;
  Zone area;
  Zone frame;  // the graph's box
  double low[2] = {-3, -3}, high[2] = {3, 3};
  int X(double x) const {
    return area.left + static_cast<int>(std::lround((x - low[0]) / (high[0] - low[0]) *
                                                    (area.right - area.left)));
  }
  int Y(double y) const {
    return area.bottom - static_cast<int>(std::lround((y - low[1]) / (high[1] - low[1]) *
                                                      (area.bottom - area.top)));
  }
  int InkNear(double x, double y, int r = 2) const {
    int ink = 0;
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        ink += image.pixelColor(X(x) + dx, Y(y) + dy) != QColor(Qt::white);
    return ink;
  }
  // The pixels within r of the graph point (x, y) that `wanted` accepts.
  int CountNear(const std::function<bool(QColor)>& wanted, double x, double y, int r) const {
    int n = 0;
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) n += wanted(image.pixelColor(X(x) + dx, Y(y) + dy));
    return n;
  }
  int ColourNear(QColor colour, double x, double y, int r = 3) const {
    return CountNear([colour](QColor c) { return c == colour; }, x, y, r);
  }
  // Pixels of a red (or blue) tint, of lines drawn in full colour or lighter.
  int RedNear(double x, double y, int r) const {
    return CountNear([](QColor c) { return c.red() - std::max(c.green(), c.blue()) >= 60; }, x, y,
                     r);
  }
  int BlueNear(double x, double y, int r) const {
    return CountNear([](QColor c) { return c.blue() - std::max(c.red(), c.green()) >= 60; }, x, y,
                     r);
  }
};

// Turns the mouse wheel over the window, a notch at a time, until the graph's box stands in it
// whole (or its top at the window's top when it is taller); a graph in view stays where it is.
void WheelGraphIntoView(ObjHandle graph) {
  QWidget* client = Client();
  for (int k = 0; k < 20; ++k) {
    const QRect box = test::ClientBoxOf(graph);
    const bool below = box.bottom() > client->height() && box.top() > 0;
    const int notch = box.top() < 0 ? 120 : below ? -120 : 0;
    if (notch == 0) return;
    const QPoint at(100, 100);
    QWheelEvent wheel(QPointF(at), QPointF(client->mapToGlobal(at)), QPoint(), QPoint(0, notch),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(client, &wheel);
    Pump();
  }
}

GraphPixels Grab(ObjHandle graph) {
  WheelGraphIntoView(graph);
  GraphPixels pixels;
  pixels.image = Client()->grab().toImage();
  return AtScreenScale(graph, [&](int32_t x, int32_t y) {
    SetupGraphTransform(graph, x, y);
    const GraphCoords& c = CurrentGraphCoords();
    pixels.area = c.plotArea;
    pixels.frame = c.box;
    for (int axis = 0; axis < 2; ++axis) {
      pixels.low[axis] = c.low[axis];
      pixels.high[axis] = c.high[axis];
    }
    return pixels;
  });
}

// The whole notebook as its file has it.
std::string NotebookText() {
  oOMemoryStream buffer(kTextBufferSize);
  WriteNotebookText(buffer, nullptr, *gCurDoc);
  return buffer.text();
}

// Every file dialog from now on answers path; the request is kept in *asked when given.
void AnswerFileDialogs(const std::string& path, FileDialogRequest* asked = nullptr) {
  TheShellHost().fileDialogScript = [path, asked](const FileDialogRequest& request,
                                                  std::string& chosen) {
    if (asked != nullptr) *asked = request;
    chosen = path;
    return true;
  };
}

// Every message box from now on is answered OK; the last one's text is kept in alert.
void RecordAlerts(std::string& alert) {
  TheShellHost().messageBoxScript = [&alert](const char* text, unsigned) {
    alert = text;
    return static_cast<int>(IDOK);
  };
}

// Any message box from now on fails the test.
void FailOnAlerts() {
  TheShellHost().messageBoxScript = [](const char* text, unsigned) {
    ADD_FAILURE() << "message box: " << text;
    return static_cast<int>(IDCANCEL);
  };
}

// File > Save As to path, File > Exit, and the program started again on the file; false when
// the file was not written or did not open.
bool SaveExitAndReopen(const std::string& path) {
  AnswerFileDialogs(path);
  ChooseMenu(kFileMenu, kMenuSaveAs);
  if (!std::filesystem::exists(path)) return false;
  ChooseMenu(kFileMenu, kMenuExit);
  ShutdownApplication();
  if (gAnimatingGraph || !StartApplication({"/NoSplash", path})) return false;
  Pump();
  return true;
}

void DragThrough(QPoint from, const std::vector<QPoint>& through, Qt::KeyboardModifiers modifiers = {}) {
  test::DragThrough(Client(), from, through, modifiers);
}

// A drag from beside the graph's centre 40 pixels to the right in moves of 10 pixels, released
// while moving: the flick that leaves a quick 3D graph spinning.
void FlickRight(ObjHandle graph) {
  const Zone box = GraphClientBox(graph);
  const QPoint centre((box.left + box.right) / 2 + 10, (box.top + box.bottom) / 2 + 10);
  std::vector<QPoint> path;
  for (int k = 1; k <= 4; ++k) path.push_back(centre + QPoint(10 * k, 0));
  DragThrough(centre, path);
}

ViewMatrix RecordView(ObjHandle graph) {
  ViewMatrix v{};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) v.m[r][c] = GraphOf(graph).view[r][c];
  return v;
}

double Distance(const ViewMatrix& a, const ViewMatrix& b) {
  double d = 0;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) d = std::max(d, std::fabs(a.m[r][c] - b.m[r][c]));
  return d;
}

class GraphEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("zv_graph_end_to_end_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    FailOnAlerts();
  }
  void TearDown() override {
    TheShellHost().messageBoxScript = nullptr;
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
};

TEST_F(GraphEndToEnd, GraphAnEquationAndEditIt) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  ASSERT_TRUE(TypeAndSelect("y=x^2+1"));

  ChooseMenu(kGraphMenu, kMenuGraphCurve);
  ObjHandle graph = FirstGraph();
  ASSERT_TRUE(graph);
  ASSERT_TRUE(WaitForImage(graph));
  // Fitted to the parabola: x over -3...3, y over 1...10, grid lines at x = -2, 0, 2 and at
  // y = 2, 4, 6, 8.
  EXPECT_EQ(test::Print(ChildAt(graph, FirstChildIndex(graph) + 1)), "1:10");
  GraphPixels before = Grab(graph);
  EXPECT_GT(before.InkNear(0, 1), 0);
  EXPECT_GT(before.InkNear(1, 2), 0);
  EXPECT_GT(before.InkNear(2.5, 7.25), 0);
  EXPECT_EQ(before.InkNear(-1, 5), 0);
  EXPECT_GE(before.InkNear(-2.5, 1), 5);  // the horizontal axis along the bottom
  EXPECT_GT(before.InkNear(-1, 4, 1), 0);  // a grid line
  if (const char* docs = std::getenv("ZV_SCREENSHOT_DIR"))
    MainFrame()->widget->grab().save(QString::fromLocal8Bit(docs) + "/graph_window.png");

  // Double-clicking between the terms of x^2+1 takes the sum; typing replaces it.
  // The equation stands right above its graph (the new notebook's declarations come first).
  ObjHandle statement = ChildAt(gCurDoc->root, IndexInParent(graph) - 1);
  ObjHandle sum = ChildAt(ChildAt(statement, 0), 1);
  ASSERT_EQ(TypeOf(sum), '+');
  GetAbsBox(ChildAt(sum, 0));
  const Zone left = Layout().drawBox;
  GetAbsBox(ChildAt(sum, 1));
  const Zone right = Layout().drawBox;
  const QPoint gap((left.right + right.left) / 2 + FrontNotebookWidget()->originX,
                   (left.top + left.bottom) / 2 + FrontNotebookWidget()->originY);
  QTest::mouseClick(Client(), Qt::LeftButton, {}, gap);
  Pump();
  test::SecondClickOfDouble(Client(), gap);
  Pump();
  ASSERT_EQ(PrintSel(), "x^2+1");
  const BitmapPort* shown = GetCachedPict(KeyOf(graph));
  TypeText("x^3");
  EXPECT_EQ(test::StatementTexts()[0], "y=x^3");
  ASSERT_TRUE(test::WaitForNewGraphImage(graph, shown));
  // The ranges stay as they were fitted to the parabola.
  GraphPixels after = Grab(graph);
  EXPECT_GT(after.InkNear(1.5, 3.375), 0);
  EXPECT_GT(after.InkNear(2, 8), 0);
  EXPECT_EQ(after.InkNear(1, 5), 0);
  EXPECT_GT(after.InkNear(0, 0.4, 4), 0);  // the tick label under the horizontal axis
  // The new image is drawn into the graph alone: the rows above the equation are as they were.
  GetAbsBox(statement);
  const int above = Layout().drawBox.top + FrontNotebookWidget()->originY;
  EXPECT_EQ(after.image.copy(0, 0, after.image.width(), above),
            before.image.copy(0, 0, before.image.width(), above));

  // Saved and opened again: the same graph, drawn with the same pixels.
  const std::string notebookText = NotebookText();
  ASSERT_TRUE(WaitForImage(graph));
  const QImage picture = test::CachedGraphPicture(graph);
  ASSERT_FALSE(picture.isNull());
  const std::string path = (folder_ / "parabola.zvn").string();
  ASSERT_TRUE(SaveExitAndReopen(path));
  graph = FirstGraph();
  ASSERT_TRUE(graph);
  EXPECT_EQ(test::Print(ChildAt(graph, FirstChildIndex(graph))), "-3:3");
  EXPECT_EQ(test::Print(ChildAt(graph, FirstChildIndex(graph) + 1)), "1:10");
  EXPECT_EQ(NotebookText(), notebookText);
  ASSERT_TRUE(WaitForImage(graph));
  GraphPixels reopened = Grab(graph);
  EXPECT_GT(reopened.InkNear(2, 8), 0);
  const QImage reopenedPicture = test::CachedGraphPicture(graph);
  ASSERT_EQ(reopenedPicture.size(), picture.size());
  int differing = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) differing += reopenedPicture.pixel(x, y) != picture.pixel(x, y);
  // The axis names may stand a few pixels apart (a difference in how a name made by the command
  // and the same name read from the file are measured); every other pixel is the same.
  EXPECT_LT(differing, picture.width() * picture.height() / 500);
  CloseUnsavedAndQuit();
}

// Graph > 2D Graph > Contour and Density on z = f(x, y): each graph is drawn by the idle passes.
// A graph made from the last of many rows is brought into view whole, as far as the window
// holds it: the new surface below the window's bottom edge is scrolled up to be seen.
TEST_F(GraphEndToEnd, ANewGraphBelowTheWindowIsScrolledIntoView) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  for (int row = 0; row < 26; ++row) {
    TypeText(("a" + std::to_string(row) + "=" + std::to_string(row)).c_str());
    test::PressKey(Qt::Key_Return);
  }
  ObjHandle graph = GraphTypedEquation("z=x*y", kMenuGraphSurface);
  ASSERT_TRUE(graph);
  ASSERT_TRUE(WaitForImage(graph));
  Pump();
  const Zone box = GraphClientBox(graph);
  const int height = Client()->height();
  ASSERT_LE(box.bottom - box.top, height) << "the window cannot hold the graph whole";
  EXPECT_GE(box.top, 0);
  EXPECT_LE(box.bottom, height) << "the graph runs " << box.bottom - height << " px below the window";
  CloseUnsavedAndQuit();
}

// z = x y from Graph > Graph 3D > Surface, OK in Graph Variables: the surface is cut at the top and
// the bottom of its z range (-3...3, where x y reaches -9...9), so it stays inside the frame: the
// bands along the frame's top and bottom, between the corner buttons, are left blank.
TEST_F(GraphEndToEnd, ASurfaceFromTheGraphMenuStaysInsideItsFrame) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  ObjHandle graph = GraphTypedEquation("z=x*y", kMenuGraphSurface, true);
  ASSERT_TRUE(graph);
  EXPECT_EQ(test::Print(ChildAt(graph, FirstChildIndex(graph) + 2)), "-3:3");
  ASSERT_TRUE(WaitForImage(graph));
  const GraphPixels pixels = Grab(graph);
  const Zone& frame = pixels.frame;
  const int quarter = (frame.right - frame.left) / 4;
  int ink = 0;
  for (int x = frame.left + quarter; x < frame.right - quarter; ++x)
    for (int band = 3; band <= 6; ++band)
      for (int y : {frame.top + band, frame.bottom - band})
        ink += pixels.image.pixelColor(x, y) != QColor(Qt::white);
  EXPECT_EQ(ink, 0);
  CloseUnsavedAndQuit();
  FailOnAlerts();
}

TEST_F(GraphEndToEnd, ContourAndDensityFromTheGraphMenu) {
  const struct {
    const char* equation;
    int menuItem;
  } kinds[] = {{"z=x^2+y^2", kMenuGraphContour}, {"z=x*y", kMenuGraphDensity}};
  for (const auto& kind : kinds) {
    ASSERT_TRUE(StartApplication({"/NoSplash"}));
    Pump();
    ASSERT_TRUE(TypeAndSelect(kind.equation));
    ChooseGraphItem(kind.menuItem);
    ObjHandle graph = FirstGraph();
    ASSERT_TRUE(graph) << kind.equation;
    ASSERT_TRUE(WaitForImage(graph)) << kind.equation;
    GraphPixels pixels = Grab(graph);
    if (kind.menuItem == kMenuGraphContour) {
      // The level 2 circle, nothing between it and the origin.
      EXPECT_GT(pixels.InkNear(std::sqrt(2.0), 0), 0);
      EXPECT_GT(pixels.InkNear(-1, 1), 0);
      EXPECT_EQ(pixels.InkNear(0.7, 0.7), 0);
    } else {
      // Black where x y is 0 or less, white where it is 1 or more, grey between.
      EXPECT_EQ(pixels.image.pixelColor(pixels.X(-1), pixels.Y(1)), QColor(Qt::black));
      EXPECT_EQ(pixels.image.pixelColor(pixels.X(2), pixels.Y(2)), QColor(Qt::white));
      EXPECT_NEAR(pixels.image.pixelColor(pixels.X(0.7), pixels.Y(0.7)).red(), 128, 40);
    }
    CloseUnsavedAndQuit();
    FailOnAlerts();
  }
}

// y = x^2 tabulated from the Compute menu (its dialog answered: x from -3 to 3 in 7 points), the
// table named y(x) by typing over its empty name, and Graph > 2D Graph > Scatter: a triangle at
// each of the table's points, over ranges fitted to them.
TEST_F(GraphEndToEnd, ScatterOfATableFromTheGraphMenu) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  const ObjHandle table = TabulateParabola();
  ASSERT_TRUE(table);
  ASSERT_EQ(TableCount(table), 7);
  ChooseGraphItem(kMenuGraphScatter);
  ObjHandle graph = FirstGraph();
  ASSERT_TRUE(graph);
  EXPECT_EQ(test::Print(ChildAt(graph, FirstChildIndex(graph))), "-3:3");
  EXPECT_EQ(test::Print(ChildAt(graph, FirstChildIndex(graph) + 1)), "0:9");
  ASSERT_TRUE(WaitForImage(graph));
  GraphPixels pixels = Grab(graph);
  const QColor blue(0, 0, 255);
  auto blueNear = [&](double x, double y) {
    const int px = pixels.X(x);
    const int py = pixels.area.bottom -
                   static_cast<int>(std::lround(y / 9 * (pixels.area.bottom - pixels.area.top)));
    int n = 0;
    for (int dy = -4; dy <= 4; ++dy)
      for (int dx = -4; dx <= 4; ++dx) n += pixels.image.pixelColor(px + dx, py + dy) == blue;
    return n;
  };
  for (int x = -2; x <= 2; ++x) EXPECT_GT(blueNear(x, x * x), 0) << x;
  EXPECT_EQ(blueNear(-1, 6), 0);
  if (const char* docs = std::getenv("ZV_SCREENSHOT_DIR"))
    MainFrame()->widget->grab().save(QString::fromLocal8Bit(docs) + "/graph_scatter_window.png");
  CloseUnsavedAndQuit();
}

// The program started with a new notebook, text typed into it and selected whole.
bool StartWithSelected(const char* text) {
  if (!StartApplication({"/NoSplash"})) return false;
  Pump();
  return TypeAndSelect(text);
}

// Idle passes until the statements read `wanted` (an edit recomputes from the idle work).
std::vector<std::string> WaitForStatements(const std::vector<std::string>& wanted) {
  for (int k = 0; k < 50 && test::StatementTexts() != wanted; ++k) {
    QTest::qWait(20);
    Pump();
  }
  return test::StatementTexts();
}

bool HasStatement(const char* text) {
  const std::vector<std::string> statements = test::StatementTexts();
  return std::find(statements.begin(), statements.end(), text) != statements.end();
}

// Idle passes until a statement reads `text`; whether one does.
bool WaitForStatement(const char* text) {
  for (int k = 0; k < 50 && !HasStatement(text); ++k) {
    QTest::qWait(20);
    Pump();
  }
  return HasStatement(text);
}

// The macro chosen from the Compute menu in a fresh notebook: the person takes the name offered
// for the first of the built-ins max and min that the axes need; one command asks once, and the
// other name is introduced as offered.
void ChooseMacroIntroducingNames(int item) {
  test::DialogScript script;
  script.Run({[] { test::ClickItem(IDOK); }}, [item] { ChooseMenu(kComputeMenu, item); });
  EXPECT_EQ(script.Dialogs(), std::vector<std::string>{"Must Introduce Predefined Name"});
}

// The right side of the first assumption, selected and typed over.
void RetypeRightSide(const char* was, const char* text) {
  ClearSelection();
  Select_Nowin(ChildAt(ChildAt(FirstAssumption(), 0), 1), kRangeWhole);
  ASSERT_EQ(PrintSel(), was);
  TypeText(text);
}

// x < 3 selected and Compute > Graph 1D Inequality: the conclusion GrabExp_1 = (x < 3), then a
// folded graph over -7...7 with blue squares on the axis where the inequality holds; the
// inequality edited, the conclusion follows and the squares move with it. A second use takes the
// next name.
TEST_F(GraphEndToEnd, Graph1DInequalityFromTheComputeMenu) {
  ASSERT_TRUE(StartWithSelected("x<3"));
  ChooseMenu(kComputeMenu, kMenuGraph1DInequality);
  EXPECT_EQ(test::StatementTexts(), (std::vector<std::string>{"x<3", "GrabExp_1=(x<3)"}));
  EXPECT_EQ(gCurDoc->settings.macroNameCounter, 1);
  ObjHandle graph = FirstGraph();
  ASSERT_TRUE(graph);
  EXPECT_TRUE(Hdr(graph).flags & kObjCollapsed);
  ASSERT_TRUE(WaitForImage(graph));
  const QColor blue(0, 0, 255);
  GraphPixels pixels = Grab(graph);
  for (double x : {-6.0, -2.0, 0.0, 2.5}) EXPECT_GT(pixels.ColourNear(blue, x, 0), 0) << x;
  for (double x : {3.5, 5.0, 6.5}) EXPECT_EQ(pixels.ColourNear(blue, x, 0), 0) << x;

  // The inequality edited: the conclusion is recomputed under its name, the graph drawn anew.
  const BitmapPort* old = GetCachedPict(KeyOf(graph));
  RetypeRightSide("3", "-2");
  const std::vector<std::string> changed{"x<-2", "GrabExp_1=(x<-2)"};
  EXPECT_EQ(WaitForStatements(changed), changed);
  ASSERT_TRUE(test::WaitForNewGraphImage(graph, old));
  pixels = Grab(graph);
  EXPECT_GT(pixels.ColourNear(blue, -4, 0), 0);
  for (double x : {-1.0, 2.5}) EXPECT_EQ(pixels.ColourNear(blue, x, 0), 0) << x;

  // A second use names its relation GrabExp_2.
  ClearSelection();
  Select_Nowin(ChildAt(FirstAssumption(), 0), kRangeWhole);
  ChooseMenu(kComputeMenu, kMenuGraph1DInequality);
  EXPECT_EQ(gCurDoc->settings.macroNameCounter, 2);
  EXPECT_TRUE(HasStatement("GrabExp_2=(x<-2)"));

  CloseUnsavedAndQuit();
}

// x^2 = x + 2 selected and Compute > Graph Solutions: the conclusions y_1 = x^2 and y_2 = x + 2,
// a graph of both curves (y_1 red) with blue markers where they cross (x = -1 on the curve and on
// the axis, x = 2 on the axis) and nowhere else; the equation edited, the markers move; a second
// use names its curves y_3 and y_4.
TEST_F(GraphEndToEnd, GraphSolutionsFromTheComputeMenu) {
  ASSERT_TRUE(StartWithSelected("x^2=x+2"));
  ChooseMacroIntroducingNames(kMenuGraphSolutions);
  EXPECT_TRUE(HasStatement("y_1=x^2"));
  EXPECT_TRUE(HasStatement("y_2=x+2"));
  EXPECT_EQ(gCurDoc->settings.macroNameCounter, 2);
  ObjHandle graph = FirstGraph();
  ASSERT_TRUE(graph);
  ASSERT_TRUE(WaitForImage(graph));
  GraphPixels pixels = Grab(graph);
  const QColor blue(0, 0, 255), red(255, 0, 0);
  EXPECT_GT(pixels.ColourNear(red, 1.5, 2.25), 0);
  EXPECT_GT(pixels.ColourNear(blue, -1, 1), 0);
  EXPECT_GT(pixels.ColourNear(blue, -1, 0), 0);
  EXPECT_GT(pixels.ColourNear(blue, 2, 0), 0);
  for (double x : {-2.0, 0.0, 1.0}) EXPECT_EQ(pixels.ColourNear(blue, x, 0), 0) << x;

  // x + 2 becomes 4 - 3x: the curves now cross at x = -4 and x = 1.
  const BitmapPort* old = GetCachedPict(KeyOf(graph));
  RetypeRightSide("x+2", "4-3*x");
  EXPECT_TRUE(WaitForStatement("y_2=4-3*x")) << ::testing::PrintToString(test::StatementTexts());
  ASSERT_TRUE(test::WaitForNewGraphImage(graph, old));
  pixels = Grab(graph);
  EXPECT_GT(pixels.ColourNear(blue, 1, 0), 0);
  EXPECT_EQ(pixels.ColourNear(blue, 2, 0), 0);

  ClearSelection();
  Select_Nowin(ChildAt(FirstAssumption(), 0), kRangeWhole);
  ChooseMenu(kComputeMenu, kMenuGraphSolutions);
  EXPECT_EQ(gCurDoc->settings.macroNameCounter, 4);
  EXPECT_TRUE(HasStatement("y_3=x^2"));
  EXPECT_TRUE(HasStatement("y_4=4-3*x"));
  CloseUnsavedAndQuit();
}

// y < x selected and Compute > Graph 2D Inequality: the conclusion GrabExp_1 = (y < x), then a
// folded graph over -7...7 both ways hatched in red where y < x; the right side edited to -x, the
// hatching moves to the other side of the axis.
TEST_F(GraphEndToEnd, Graph2DInequalityFromTheComputeMenu) {
  ASSERT_TRUE(StartWithSelected("y<x"));
  ChooseMacroIntroducingNames(kMenuGraph2DInequality);
  EXPECT_EQ(test::StatementTexts(), (std::vector<std::string>{"y<x", "GrabExp_1=(y<x)"}));
  EXPECT_EQ(gCurDoc->settings.macroNameCounter, 1);
  ObjHandle graph = FirstGraph();
  ASSERT_TRUE(graph);
  EXPECT_TRUE(Hdr(graph).flags & kObjCollapsed);
  ASSERT_TRUE(WaitForImage(graph));
  GraphPixels pixels = Grab(graph);
  // The hatching lines lie (right - left)/50 apart: a box of 17 pixels meets one.
  EXPECT_GT(pixels.RedNear(4, 2, 8), 0);
  EXPECT_GT(pixels.RedNear(-2, -5, 8), 0);
  EXPECT_EQ(pixels.RedNear(-4, 2, 8), 0);

  const BitmapPort* old = GetCachedPict(KeyOf(graph));
  RetypeRightSide("x", "-x");
  const std::vector<std::string> changed{"y<-x", "GrabExp_1=(y<-x)"};
  EXPECT_EQ(WaitForStatements(changed), changed);
  ASSERT_TRUE(test::WaitForNewGraphImage(graph, old));
  pixels = Grab(graph);
  EXPECT_GT(pixels.RedNear(-4, 2, 8), 0);
  EXPECT_EQ(pixels.RedNear(4, 2, 8), 0);

  // Saved and opened again: the name counter and the graph are read back, drawn as before.
  ASSERT_TRUE(SaveExitAndReopen((folder_ / "region.zvn").string()));
  EXPECT_EQ(gCurDoc->settings.macroNameCounter, 1);
  EXPECT_EQ(test::StatementTexts(), changed);
  graph = FirstGraph();
  ASSERT_TRUE(graph);
  ASSERT_TRUE(WaitForImage(graph));
  pixels = Grab(graph);
  EXPECT_GT(pixels.RedNear(-4, 2, 8), 0);
  EXPECT_EQ(pixels.RedNear(4, 2, 8), 0);

  CloseUnsavedAndQuit();
}

// y > 1 and Graph 2D Inequality: cancelled at its first question, the macro says so and changes
// nothing; taken on, it pairs y with x across and hatches the band above y = 1.
TEST_F(GraphEndToEnd, Graph2DInequalityPairsItsOneVariableWithX) {
  ASSERT_TRUE(StartWithSelected("y>1"));
  const std::string before = NotebookText();
  std::vector<std::string> messages;
  TheShellHost().messageBoxScript = [&](const char* text, unsigned) {
    messages.push_back(text);
    return static_cast<int>(IDOK);
  };
  test::DialogScript cancel;
  cancel.Run({[] { test::ClickItem(IDCANCEL); }},
             [] { ChooseMenu(kComputeMenu, kMenuGraph2DInequality); });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].find("Canceled by User Interrupt"), 0u);
  EXPECT_EQ(NotebookText(), before);
  ChooseMacroIntroducingNames(kMenuGraph2DInequality);
  EXPECT_EQ(test::StatementTexts(), (std::vector<std::string>{"y>1", "GrabExp_1=(y>1)"}));
  ObjHandle graph = FirstGraph();
  ASSERT_TRUE(graph);
  ASSERT_TRUE(WaitForImage(graph));
  const GraphPixels pixels = Grab(graph);
  for (double x : {-5.0, 0.0, 5.0}) {
    EXPECT_GT(pixels.RedNear(x, 3, 8), 0) << x;
    EXPECT_EQ(pixels.RedNear(x, -3, 8), 0) << x;
  }
  CloseUnsavedAndQuit();
}

// y < x and y > -2, the second shift-clicked onto the first, and Compute > Graph System of 2D
// Inequalities: GrabExp_1 and GrabExp_2 name them, and the graph hatches y < x in red and y > -2
// in blue.
TEST_F(GraphEndToEnd, GraphInequalitySystemFromTheComputeMenu) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  TypeText("y<x");
  test::PressKey(Qt::Key_Return);
  TypeAndSelect("y>-2");
  ASSERT_EQ(PrintSel(), "y>-2");
  // A click on the first relation's sign, with Shift, adds the relation.
  const ObjHandle first = ChildAt(FirstAssumption(), 0);
  GetAbsBox(ChildAt(first, 0));
  const Zone left = Layout().drawBox;
  GetAbsBox(ChildAt(first, 1));
  const Zone right = Layout().drawBox;
  const QPoint sign((left.right + right.left) / 2 + FrontNotebookWidget()->originX,
                    (left.top + left.bottom) / 2 + FrontNotebookWidget()->originY);
  QTest::mouseClick(Client(), Qt::LeftButton, Qt::ShiftModifier, sign);
  Pump();
  ASSERT_EQ(SelectionCount(gCurDoc->selection), 2);
  ChooseMacroIntroducingNames(kMenuGraphInequalitySystem);
  EXPECT_EQ(gCurDoc->settings.macroNameCounter, 2);
  EXPECT_TRUE(HasStatement("GrabExp_1=(y>-2)") || HasStatement("GrabExp_2=(y>-2)"));
  EXPECT_TRUE(HasStatement("GrabExp_1=(y<x)") || HasStatement("GrabExp_2=(y<x)"));
  ObjHandle graph = FirstGraph();
  ASSERT_TRUE(graph);
  ASSERT_TRUE(WaitForImage(graph));
  const GraphPixels pixels = Grab(graph);
  // The relation selected first is hatched in red, the other in blue.
  const bool lessFirst = HasStatement("GrabExp_1=(y<x)");
  auto less = [&](double x, double y) {
    return lessFirst ? pixels.RedNear(x, y, 8) : pixels.BlueNear(x, y, 8);
  };
  auto above = [&](double x, double y) {
    return lessFirst ? pixels.BlueNear(x, y, 8) : pixels.RedNear(x, y, 8);
  };
  EXPECT_GT(less(4, -4), 0);
  EXPECT_EQ(less(-4, 2), 0);
  EXPECT_GT(above(-4, 2), 0);
  EXPECT_EQ(above(4, -5), 0);

  CloseUnsavedAndQuit();
}

// r = 1 + cos t and Graph > 2D Graph > Polar: a square graph fitted to the cardioid, drawn over its
// grid of circles and rays without a failure, the circles out to the cardioid's tip.
TEST_F(GraphEndToEnd, PolarCurveFromTheGraphMenu) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  TypeText("r=1+cos(t)");
  // The equation, its typed parentheses kept.
  for (int k = 0; k < 6 && PrintSel().rfind("r=1+cos", 0) != 0; ++k) ChooseMenu(kEditMenu, kMenuSelectOut);
  ASSERT_EQ(PrintSel(), "r=1+cos(paren(t))");
  // A new notebook does not name FromPolar yet: the program asks to introduce it, and OK takes
  // the name it suggests.
  test::DialogScript script;
  script.Run({[] { test::ClickItem(IDOK); }}, [] { ChooseMenu(kGraphMenu, kMenuGraphPolar); });
  ObjHandle graph = FirstGraph();
  ASSERT_TRUE(graph);
  EXPECT_EQ(test::Print(ChildAt(graph, FirstChildIndex(graph))), "-0.25:2");
  ASSERT_TRUE(WaitForImage(graph));
  EXPECT_EQ(zv::GraphOf(graph).box.right, zv::GraphOf(graph).box.bottom);
  const GraphPixels pixels = Grab(graph);
  const Zone& a = pixels.area;
  const int width = a.right - a.left;
  int black = 0, grid = 0, failure = 0;
  for (int y = a.top; y < a.bottom; ++y)
    for (int x = a.left; x < a.right; ++x) {
      const QColor c = pixels.image.pixelColor(x, y);
      black += c == QColor(Qt::black);
      grid += c.red() >= 0x80 && c.red() == c.blue() && c.green() < c.red();
      failure += c == QColor(kFailureRed, kFailureGreen, kFailureBlue);
    }
  EXPECT_GT(black, width);  // the cardioid
  EXPECT_GT(grid, width);   // the grid's circles and rays
  EXPECT_EQ(failure, 0);
  // The grid's circles reach out as far as the curve does (to 2 along the r axis): the circle of
  // radius 1.5 runs through the picture's right half, clear of the cardioid.
  const auto gridNear = [&pixels](double r, double degrees) {
    const double t = degrees * 3.141592653589793 / 180;
    return pixels.CountNear(
        [](QColor c) { return c.red() >= 0x80 && c.red() == c.blue() && c.green() < c.red(); },
        r * std::cos(t), r * std::sin(t), 2);
  };
  for (double degrees : {-30.0, -15.0, 15.0, 30.0}) EXPECT_GT(gridNear(1.5, degrees), 0) << degrees;
  CloseUnsavedAndQuit();
}

// Graph > 2D Graph > SemiLog of y = 10^x: the vertical coordinate is log y, so the curve is the
// straight line log y = x, over grid lines a decade apart.
TEST_F(GraphEndToEnd, SemiLogFromTheGraphMenu) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  ASSERT_TRUE(TypeAndSelect("y=10^x"));
  ChooseMenu(kGraphMenu, kMenuGraphSemiLog);
  ObjHandle graph = FirstGraph();
  ASSERT_TRUE(graph);
  ObjHandle curve = ChildAt(graph, ChildCount(graph) - 1);
  EXPECT_EQ(test::Print(ChildAt(curve, 1)), "[x,log(y)]");
  ASSERT_TRUE(WaitForImage(graph));
  const GraphPixels pixels = Grab(graph);
  for (double v : {-1.0, 0.0, 1.0}) EXPECT_GT(pixels.InkNear(v, v), 0) << v;
  EXPECT_EQ(pixels.InkNear(1, -1), 0);
  CloseUnsavedAndQuit();
}

// Graph > 2D Graph > Add Title Tag on the graph of y = x^2+1: the title typed into "Tag Text"
// shows in the graph's picture at the middle of its top edge, in the curve's empty region.
TEST_F(GraphEndToEnd, TitleTagFromTheGraphMenu) {
  ObjHandle graph = StartAndGraph("y=x^2+1", kMenuGraphCurve);
  ASSERT_TRUE(graph);
  // Ink along the top edge's middle, where neither the curve (x^2 + 1 over 1...10) nor a grid
  // line passes.
  auto titleInk = [graph] {
    const GraphPixels pixels = Grab(graph);
    int ink = 0;
    for (double x : {-0.6, -0.3, 0.3, 0.6}) ink += pixels.InkNear(x, 10, 3);
    return ink;
  };
  EXPECT_EQ(titleInk(), 0);
  const BitmapPort* shown = GetCachedPict(KeyOf(graph));
  test::DialogScript script;
  script.Run({[] { test::TypeOver(kTagTextEdit, "Parabola"); }, [] { test::ClickItem(IDOK); }},
             [] { ChooseMenu(kGraphMenu, kMenuAddTitleTag2D); });
  ASSERT_TRUE(test::WaitForNewGraphImage(graph, shown));
  EXPECT_GT(titleInk(), 10);
  // Edit > Undo takes the tag and its comment away and leaves Redo to choose; Redo puts them
  // back, and Undo is offered again.
  // (The graph's first row is its folded building-blocks comment.)
  auto tagRows = [graph] {
    int rows = 0;
    for (int i = FirstProp(graph) + 1; i < ChildCount(graph); ++i)
      rows += TypeOf(ChildAt(graph, i)) == 'Y' || TypeOf(ChildAt(graph, i)) == 'Q';
    return rows;
  };
  EXPECT_EQ(tagRows(), 2);
  shown = GetCachedPict(KeyOf(graph));
  ASSERT_TRUE(ChooseMenu(kEditMenu, kMenuUndo));
  EXPECT_EQ(tagRows(), 0);
  ASSERT_TRUE(test::WaitForNewGraphImage(graph, shown));
  EXPECT_EQ(titleInk(), 0);
  shown = GetCachedPict(KeyOf(graph));
  ASSERT_TRUE(ChooseMenu(kEditMenu, kMenuRedo));
  EXPECT_EQ(tagRows(), 2);
  ASSERT_TRUE(test::WaitForNewGraphImage(graph, shown));
  EXPECT_GT(titleInk(), 10);
  EXPECT_TRUE(ChooseMenu(kEditMenu, kMenuUndo));
  EXPECT_EQ(tagRows(), 0);
  CloseUnsavedAndQuit();
}

// A surface on a fine grid draws slowly: while its picture is made, a bar across the lower part of
// its plot area in the window fills with dark grey, and the finished picture takes it away.
TEST_F(GraphEndToEnd, ASlowSurfaceShowsItsProgressWhileItIsDrawn) {
  ObjHandle graph = StartWithCoarseSurface("z=x*y");
  ASSERT_TRUE(graph);
  const Zone bar = AtScreenScale(graph, [graph](int32_t x, int32_t y) {
    SetupGraphTransform(graph, x, y);
    const Zone& p = CurrentGraphCoords().plotArea;
    const int32_t top = (3 * p.bottom + p.top) / 4;
    return Zone{(7 * p.left + p.right) / 8, top, (7 * p.right + p.left) / 8,
                top + std::max<int32_t>(1, CurrentGraphMetrics().unit / 4), 0, 0};
  });
  auto barPixels = [&bar](const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = bar.top; y < bar.bottom; ++y)
      for (int x = bar.left; x < bar.right; ++x)
        n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
  };
  const QRgb kToDo = qRgb(180, 180, 255), kDone = qRgb(64, 64, 64);
  const int area = (bar.right - bar.left) * (bar.bottom - bar.top);
  ASSERT_GT(area, 0);
  // The window as a person sees it while the program is busy drawing.
  bool seen = false;
  int mostDone = 0;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    const QImage image = Client()->grab().toImage();
    const int toDo = barPixels(image, kToDo), done = barPixels(image, kDone);
    if (toDo + done < area) return;
    seen = true;
    mostDone = std::max(mostDone, done);
  });
  GraphOf(graph).resolution = 8;
  GraphOf(graph).flags = static_cast<uint8_t>(GraphOf(graph).flags & ~kGraphQuickDraw);
  RedrawGraph(graph, true);
  watch.start(5);
  ASSERT_TRUE(WaitForImage(graph));
  watch.stop();
  EXPECT_TRUE(seen);
  EXPECT_GT(mostDone, 0);
  const QImage after = Client()->grab().toImage();
  EXPECT_EQ(barPixels(after, kToDo), 0);
  EXPECT_LT(barPixels(after, kDone), area / 2);
  CloseUnsavedAndQuit();
}

// The statement (or table) whole as the selection, as a drag across it leaves it.
void SelectWholeProp(ObjHandle prop) {
  ClearSelection();
  Select_Nowin(TypeOf(prop) == 'N' ? prop : ChildAt(prop, 0), kRangeWhole);
  Pump();
}

int PlotCount(ObjHandle graph, ObjType type) {
  int count = 0;
  for (int i = FirstProp(graph); i < ChildCount(graph); ++i) count += TypeOf(ChildAt(graph, i)) == type;
  return count;
}

// The ink (any pixel not white) and the grid lines' ink inside the plot area.
struct PlotInk {
  int ink = 0, grid = 0;
};
PlotInk InkOf(const GraphPixels& pixels) {
  PlotInk counted;
  const Zone& a = pixels.area;
  for (int y = a.top + 1; y < a.bottom; ++y)
    for (int x = a.left + 1; x < a.right; ++x) {
      const QColor c = pixels.image.pixelColor(x, y);
      counted.ink += c != QColor(Qt::white);
      counted.grid += c.red() >= 0x80 && c.red() == c.blue() && c.green() < c.red();
    }
  return counted;
}

// Return pressed in the notebook: a new statement after the one being typed.
void NewStatement() {
  QTest::keyClick(Client(), Qt::Key_Return);
  Pump();
}

// w = x y, x y = 1, v = [y, -x] and x^2 + y^2 = 4 typed; Graph > 2D Graph > Implicit on the
// circle's equation: the circle of radius 2 drawn from ImplicitDifference_0, which the notebook
// holds. Add Implicit Plot with x y = 1 selected adds the hyperbola, Add Contour Plot with w = x y
// its level lines, Add Vector Field Plot with v = [y, -x] its arrows.
TEST_F(GraphEndToEnd, ImplicitGraphAndAddedPlotsFromTheGraphMenu) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  TypeText("w=x*y");
  NewStatement();
  TypeText("x*y=1");
  NewStatement();
  TypeText("v=[y,-x]");
  NewStatement();
  ObjHandle graph = GraphTypedEquation("x^2+y^2=4", kMenuGraphImplicit);
  ASSERT_TRUE(graph);
  ASSERT_TRUE(WaitForImage(graph));
  EXPECT_NE(NotebookText().find("ImplicitDifference"), std::string::npos);
  GraphPixels circle = Grab(graph);
  for (const auto& [x, y] : {std::pair{2.0, 0.0}, {0.0, 2.0}, {-2.0, 0.0}, {0.0, -2.0}, {1.414, 1.414}})
    EXPECT_GT(circle.InkNear(x, y), 0) << x << "," << y;
  EXPECT_EQ(circle.InkNear(1, 1), 0);
  EXPECT_EQ(circle.InkNear(-1, -0.5), 0);

  // Add Implicit Plot of x y = 1: the hyperbola through (1, 1) and (-1, -1).
  SelectWholeProp(NthTopLevel('A', 1));
  const BitmapPort* shown = GetCachedPict(KeyOf(graph));
  ChooseMenu(kGraphMenu, kMenuAddImplicitPlot2D);
  ASSERT_TRUE(test::WaitForNewGraphImage(graph, shown));
  const GraphPixels hyperbola = Grab(graph);
  EXPECT_GT(hyperbola.InkNear(1, 1), 0);
  EXPECT_GT(hyperbola.InkNear(-1, -1), 0);
  EXPECT_EQ(hyperbola.InkNear(-1, -0.5), 0);
  EXPECT_NE(NotebookText().find("ImplicitDifference_1"), std::string::npos);

  // Add Contour Plot of w = x y: its level lines, -4 through (-2.5, 1.6) and (1.6, -2.5).
  SelectWholeProp(NthTopLevel('A', 0));
  shown = GetCachedPict(KeyOf(graph));
  ChooseMenu(kGraphMenu, kMenuAddContourPlot2D);
  ASSERT_TRUE(test::WaitForNewGraphImage(graph, shown));
  const GraphPixels levels = Grab(graph);
  for (const auto& [x, y] : {std::pair{-2.5, 1.6}, {1.6, -2.5}}) {
    EXPECT_EQ(hyperbola.InkNear(x, y), 0) << x << "," << y;
    EXPECT_GT(levels.InkNear(x, y), 0) << x << "," << y;
  }
  // Add Vector Field Plot of v = [y, -x]: arrows round the origin, in the empty corner too.
  SelectWholeProp(NthTopLevel('A', 2));
  ASSERT_NE(test::Print(ChildAt(NthTopLevel('A', 2), 0)).find("v="), std::string::npos);
  shown = GetCachedPict(KeyOf(graph));
  ChooseMenu(kGraphMenu, kMenuAddVectorPlot2D);
  ASSERT_TRUE(test::WaitForNewGraphImage(graph, shown));
  const GraphPixels arrows = Grab(graph);
  EXPECT_GT(InkOf(arrows).ink, InkOf(levels).ink + 200);
  EXPECT_EQ(PlotCount(graph, 'O'), 3);
  EXPECT_EQ(PlotCount(graph, 'F'), 1);
  CloseUnsavedAndQuit();
}

// A contour graph has no grid lines: Add Grid Lines draws them, Add Axes adds a second pair of
// axes. With "with blank slots" checked in the Graph menu, Add Axes adds an axis of empty slots
// and a new graph is an empty frame whose ranges are empty slots.
TEST_F(GraphEndToEnd, GridLinesAxesAndBlankSlotsFromTheGraphMenu) {
  ObjHandle graph = StartAndGraph("z=x^2+y^2", kMenuGraphContour);
  ASSERT_TRUE(graph);
  EXPECT_LT(InkOf(Grab(graph)).grid, 100);  // the odd pixel of a label's edge
  const BitmapPort* shown = GetCachedPict(KeyOf(graph));
  ChooseMenu(kGraphMenu, kMenuAddGridLines2D);
  ASSERT_TRUE(test::WaitForNewGraphImage(graph, shown));
  const GraphPixels pixels = Grab(graph);
  EXPECT_GT(InkOf(pixels).grid, pixels.area.right - pixels.area.left);
  ChooseMenu(kGraphMenu, kMenuAddAxes2D);
  EXPECT_EQ(PlotCount(graph, 'X'), 4);
  EXPECT_EQ(PlotCount(graph, 'R'), 2);

  ChooseMenu(kGraphMenu, kMenuBlankSlots2D);
  ASSERT_NE(gCurDoc->settings.blankSlots, 0);
  ChooseMenu(kGraphMenu, kMenuAddAxes2D);
  ASSERT_EQ(PlotCount(graph, 'X'), 5);
  // The axis stands first under the graph's folded building-blocks comment.
  ObjHandle blankAxis = ChildAt(graph, FirstProp(graph) + 1);
  ASSERT_EQ(TypeOf(blankAxis), 'X');
  EXPECT_EQ(test::Print(ChildAt(blankAxis, 1)), "?");
  SelectWholeProp(NthTopLevel('A', 0));
  const int props = ChildCount(gCurDoc->root);
  ChooseMenu(kGraphMenu, kMenuGraphCurve);
  ASSERT_EQ(ChildCount(gCurDoc->root), props + 1);
  ObjHandle blankGraph = kNoObj;
  for (int i = FirstProp(gCurDoc->root); i < ChildCount(gCurDoc->root); ++i)
    if (IsGraph(ChildAt(gCurDoc->root, i)) && ChildAt(gCurDoc->root, i) != graph) blankGraph = ChildAt(gCurDoc->root, i);
  ASSERT_TRUE(blankGraph);
  EXPECT_EQ(test::Print(ChildAt(blankGraph, FirstChildIndex(blankGraph))), "?");
  EXPECT_EQ(PlotCount(blankGraph, 'L'), 0);
  ChooseMenu(kGraphMenu, kMenuBlankSlots2D);
  EXPECT_EQ(gCurDoc->settings.blankSlots, 0);
  CloseUnsavedAndQuit();
}

// y = x^2 tabulated and named y(x) (as above), the equation graphed with Graph > Curve, then the
// table selected and Graph > Add Scatter Plot: a marker at each of the table's points over the
// parabola.
TEST_F(GraphEndToEnd, ScatterPlotAddedToACurveFromTheGraphMenu) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  const ObjHandle table = TabulateParabola();
  ASSERT_TRUE(table);
  SelectWholeProp(NthTopLevel('A', 0));
  ChooseMenu(kGraphMenu, kMenuGraphCurve);
  ObjHandle graph = FirstGraph();
  ASSERT_TRUE(graph);
  ASSERT_TRUE(WaitForImage(graph));
  const BitmapPort* shown = GetCachedPict(KeyOf(graph));
  SelectWholeProp(table);
  ChooseMenu(kGraphMenu, kMenuAddScatterPlot2D);
  ASSERT_TRUE(test::WaitForNewGraphImage(graph, shown));
  const GraphPixels pixels = Grab(graph);
  const QColor blue(0, 0, 255);
  auto blueNear = [&](double x, double y) {
    int n = 0;
    for (int dy = -4; dy <= 4; ++dy)
      for (int dx = -4; dx <= 4; ++dx) n += pixels.image.pixelColor(pixels.X(x) + dx, pixels.Y(y) + dy) == blue;
    return n;
  };
  for (int x = -2; x <= 2; ++x) EXPECT_GT(blueNear(x, x * x), 0) << x;
  EXPECT_EQ(blueNear(-1, 6), 0);
  CloseUnsavedAndQuit();
}

// The graph-cache setting: bit 0 puts a drawn graph's cached data into saved files, bit 1 into
// clipboard copies ("When saving a file, but not when copying/pasting" is 1, "Always" 3).
TEST_F(GraphEndToEnd, CopiesCarryTheCachedDataOnlyWhenTheSettingSaysSo) {
  const ObjHandle graph = StartAndGraph("y=x^2+1", kMenuGraphCurve);
  ASSERT_TRUE(graph);
  ClearSelection();
  Select_Nowin(graph, kRangeWhole);
  std::string copied[4];
  for (uint8_t setting : {0, 1, 2, 3}) {
    gCurSettings->graphCache = setting;
    copied[setting] = SelectedPropositionsText();
  }
  EXPECT_EQ(copied[1], copied[0]);
  EXPECT_EQ(copied[3], copied[2]);
  EXPECT_GT(copied[2].size(), copied[0].size() + 100);
  CloseUnsavedAndQuit();
}

// A graph saved without its cached plot data loses only that: with the user's title tag, the
// text written without the cache is the text written with it less the cached records, and read
// back it writes again the same (nothing the user made goes with the cache).
TEST_F(GraphEndToEnd, SavingWithoutTheCachedDataDropsNothingTheUserMade) {
  const ObjHandle graph = StartAndGraph("y=x^2+1", kMenuGraphCurve);
  ASSERT_TRUE(graph);
  const BitmapPort* shown = GetCachedPict(KeyOf(graph));
  test::DialogScript script;
  script.Run({[] { test::TypeOver(kTagTextEdit, "Parabola"); }, [] { test::ClickItem(IDOK); }},
             [] { ChooseMenu(kGraphMenu, kMenuAddTitleTag2D); });
  ChooseMenu(kGraphMenu, kMenuAddGridLines2D);
  ASSERT_TRUE(test::WaitForNewGraphImage(graph, shown));
  gCurSettings->graphCache = 1;
  const std::string withCache = NotebookText();
  gCurSettings->graphCache = 0;
  const std::string without = NotebookText();
  ASSERT_NE(withCache.find("~gc"), std::string::npos);
  ASSERT_EQ(without.find("~gc"), std::string::npos);
  // The body (the settings before it hold the cache setting itself) without the cached records
  // and the line continuations whose places their bytes moved.
  auto plain = [](const std::string& text) {
    const std::string body = text.substr(text.find("~Q"));
    return std::regex_replace(std::regex_replace(body, std::regex("~g[cs][^~]*"), ""),
                              std::regex("~\r?\n "), "");
  };
  EXPECT_EQ(plain(withCache), plain(without));
  EXPECT_NE(without.find("Parabola"), std::string::npos);
  NotebookView* copy = nullptr;
  ASSERT_EQ(RunGuarded([&] {
              std::unique_ptr<oIMemoryStream> in =
                  NewMemoryInStream(without.data(), without.size());
              copy = OpenNotebookStream(*in, "copy", true);
            }),
            0);
  ASSERT_NE(copy, nullptr);
  Pump();
  copy->doc->settings.graphCache = 0;
  oOMemoryStream again(kTextBufferSize);
  WriteNotebookText(again, nullptr, *copy->doc);
  EXPECT_EQ(again.text(), without);
  CloseUnsavedAndQuit();
}

// A drag in a 2D graph pans it: both x bounds move by the drag's width in graph units (rounded),
// y stays. The first corner button turns knife mode on; the box dragged then becomes the ranges
// and knife mode goes off. The bottom-right corner dragged makes the graph's box larger.
TEST_F(GraphEndToEnd, PanZoomBoxAndResizeWithTheMouse) {
  ObjHandle graph = StartAndGraph("y=x^2", kMenuGraphCurve);
  ASSERT_TRUE(graph);
  auto range = [graph](int axis) { return test::Print(ChildAt(graph, FirstChildIndex(graph) + axis)); };
  auto bounds = [graph](int axis, double& lo, double& hi) {
    ObjHandle r = ChildAt(graph, FirstChildIndex(graph) + axis);
    lo = std::strtod(test::Print(ChildAt(r, 0)).c_str(), nullptr);
    hi = std::strtod(test::Print(ChildAt(r, 1)).c_str(), nullptr);
  };
  // The graph's geometry in client coordinates, at the screen's scale.
  struct Geometry {
    Zone box, area, knife;
    double xpp = 0, ypp = 0;
    int32_t icon = 0;
  };
  auto geometry = [graph] {
    return AtScreenScale(graph, [graph](int32_t x, int32_t y) {
      SetupGraphTransform(graph, x, y);
      const GraphCoords& c = CurrentGraphCoords();
      return Geometry{c.box, c.projection, CornerButtonZone(0), c.unitsPerPixel[0], c.unitsPerPixel[1],
                      CurrentGraphMetrics().icon};
    });
  };
  Geometry g = geometry();
  const QPoint centre((g.area.left + g.area.right) / 2, (g.area.top + g.area.bottom) / 2);

  std::vector<QPoint> path;
  for (int k = 1; k <= 4; ++k) path.push_back(centre - QPoint(10 * k, 0));
  DragThrough(centre, path);
  double lo = 0, hi = 0;
  bounds(0, lo, hi);
  EXPECT_NEAR(lo, -3 + 40 * g.xpp, 0.2) << range(0);
  EXPECT_NEAR(hi - lo, 6, 1e-9) << range(0);
  EXPECT_EQ(range(1), "0:9");

  ASSERT_TRUE(WaitForImage(graph));
  g = geometry();
  ASSERT_LT(g.knife.left, g.knife.right) << "no corner buttons";
  QTest::mouseClick(Client(), Qt::LeftButton, {}, QPoint((g.knife.left + g.knife.right) / 2, (g.knife.top + g.knife.bottom) / 2));
  Pump();
  ASSERT_NE(GraphOf(graph).flags & kGraphKnife, 0);
  ASSERT_TRUE(WaitForImage(graph));  // the button shows the mode
  double xLow = 0, yLow = 0, yHigh = 0;
  bounds(0, xLow, hi);
  bounds(1, yLow, yHigh);
  const QPoint from(g.area.left + 40, g.area.top + 30), to(g.area.left + 120, g.area.top + 90);
  DragThrough(from, {from + QPoint(40, 30), to});
  EXPECT_EQ(GraphOf(graph).flags & kGraphKnife, 0);
  bounds(0, lo, hi);
  EXPECT_NEAR(lo, xLow + 40 * g.xpp, 0.1) << range(0);
  EXPECT_NEAR(hi, xLow + 120 * g.xpp, 0.1) << range(0);
  bounds(1, lo, hi);
  EXPECT_NEAR(hi, yHigh - 30 * g.ypp, 0.1) << range(1);
  EXPECT_NEAR(lo, yHigh - 90 * g.ypp, 0.1) << range(1);

  ASSERT_TRUE(WaitForImage(graph));
  g = geometry();
  const Zone before = GraphOf(graph).box;
  const QPoint corner(g.box.right - g.icon / 2, g.box.bottom - g.icon / 2);
  DragThrough(corner, {corner + QPoint(20, 10), corner + QPoint(40, 20)});
  const Zone after = GraphOf(graph).box;
  EXPECT_GT(after.right, before.right);
  EXPECT_GT(after.bottom, before.bottom);
  ASSERT_TRUE(WaitForImage(graph));
  // The new box, measured again, is the old one 40 x 20 pixels larger (within the rounding of the
  // record's sixteenths of a unit).
  const Geometry resized = geometry();
  EXPECT_NEAR(resized.box.right - g.box.right, 40, 2);
  EXPECT_NEAR(resized.box.bottom - g.box.bottom, 20, 2);
  CloseUnsavedAndQuit();
}

// y = x^2 - 2 graphed, then Find Graph Root from the Compute menu's solving macros: the root
// (-sqrt 2, the one the search windows meet first over -3...3) comes after the graph as a case
// theory, in the notebook's text too.
TEST_F(GraphEndToEnd, FindGraphRootOfAParabola) {
  ObjHandle graph = StartAndGraph("y=x^2-2", kMenuGraphCurve);
  ASSERT_TRUE(graph);
  ChooseMenu(kComputeMenu, kMenuFindGraphRoot);
  Pump();
  ObjHandle theory = ChildAt(gCurDoc->root, IndexInParent(graph) + 1);
  ASSERT_EQ(TypeOf(theory), 'T');
  ObjHandle root = ChildAt(ChildAt(theory, FirstProp(theory)), 0);
  EXPECT_EQ(test::Print(ChildAt(root, 0)), "x");
  const std::string value = test::Print(ChildAt(root, 1));
  EXPECT_NEAR(std::fabs(std::strtod(value.c_str(), nullptr)), std::sqrt(2.0), 1e-9) << value;
  EXPECT_NE(NotebookText().find("1.41421356"), std::string::npos);
  CloseUnsavedAndQuit();
}

// Which sixth of the colour circle a clearly coloured pixel's hue lies in; -1 for greys.
int HueSextant(const QColor& colour) {
  return colour.hsvSaturation() > 100 && colour.value() > 60 ? colour.hsvHue() / 60 : -1;
}

// The other 3D kinds of Graph > 3D Graph and the logarithmic and polar items of Graph > Data Plot,
// each on an equation typed and selected: the graph is made with its plot (the notebook's text
// names it), and its picture, drawn by the idle passes, shows the plot: a surface covering a good
// share of it, a complex function's phases in every hue, arrows or markers in their colour; saved
// and opened again, the notebook's text is the same.
TEST_F(GraphEndToEnd, The3DKindsAndTheDataPlotsFromTheGraphMenu) {
  const struct {
    const char* equation;
    int item;
    ObjType record;
    const char* text;  // in the notebook's text
    int share;         // at least 1/share of the picture's pixels are ink, when not 0
    int hues;          // hue sextants seen
    QRgb colour;       // at least 20 pixels of it, when not 0
    int introduced;    // built-in names a new notebook does not name yet, introduced with OK
    const char* shot;  // the picture's file under ZV_SCREENSHOT_DIR, when not null
  } kinds[] = {
      {"r=2+0*u*v", kMenuGraphSpherical, 'Z', "FromSpherical", 6, 0, 0, 1, "graph_spherical.png"},
      {"r=1+0*u*z", kMenuGraphCylindrical, 'Z', "FromCylindrical", 8, 0, 0, 1, nullptr},
      {"F=[y,-x,z]", kMenuGraphVectorField3D, 'Z', "bottom...top", 24, 0, 0x804080, 0, "graph_field_3d.png"},
      {"S=[u,v,u*v]", kMenuGraphParametricSurface, 'Z', "u=-3...3", 6, 0, 0, 0, nullptr},
      {"w=z^2", kMenuGraphComplexColour, 'Z', "real+imaginary", 6, 6, 0, 1, "graph_complex.png"},
      {"A=[1,10;2,100;3,1000]", kMenuDataSemilog, 'G', "log(A", 0, 0, 0x0000FF, 0, nullptr},
      {"A=[1,10;2,100;3,1000]", kMenuDataSemilogX, 'G', "log(A", 0, 0, 0x0000FF, 0, nullptr},
      {"A=[1,10;2,100;3,1000]", kMenuDataLogLog, 'G', "log(A", 0, 0, 0x0000FF, 0, nullptr},
      {"A=[1,0;2,1;3,2]", kMenuDataPolar, 'G', "FromPolar", 0, 0, 0x0000FF, 1, nullptr},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.item);
    ASSERT_TRUE(StartApplication({"/NoSplash"}));
    Pump();
    TypeText(kind.equation);
    // The equation, a typed matrix in its brackets.
    std::string equation = kind.equation;
    if (const size_t at = equation.find('['); at != std::string::npos)
      equation = equation.substr(0, at) + "paren(" + equation.substr(at) + ")";
    for (int k = 0; k < 6 && PrintSel() != equation; ++k) ChooseMenu(kEditMenu, kMenuSelectOut);
    ASSERT_EQ(PrintSel(), equation);
    test::DialogScript script;
    // OK to each name introduced, and to Graph Variables where the kind asks it.
    const size_t answers = static_cast<size_t>(kind.introduced) + (AlwaysAsks(kind.item) ? 1 : 0);
    script.Run(std::vector<std::function<void()>>(answers, [] { test::ClickItem(IDOK); }),
               [&] { ChooseMenu(kGraphMenu, kind.item); });
    ObjHandle graph = FirstGraph();
    ASSERT_TRUE(graph);
    EXPECT_EQ(TypeOf(graph), kind.record);
    ASSERT_TRUE(WaitForImage(graph));
    EXPECT_NE(NotebookText().find(kind.text), std::string::npos) << NotebookText();
    const Zone box = GraphClientBox(graph);
    const QImage picture = Client()->grab().toImage().copy(
        QRect(box.left, box.top, box.right - box.left, box.bottom - box.top));
    ASSERT_FALSE(picture.isNull());
    if (const char* docs = std::getenv("ZV_SCREENSHOT_DIR"); docs && kind.shot)
      picture.save(QString::fromLocal8Bit(docs) + "/" + kind.shot);
    int ink = 0, coloured = 0;
    std::set<int> hues;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const QRgb pixel = picture.pixel(x, y) & 0xFFFFFF;
        ink += pixel != 0xFFFFFF;
        coloured += pixel == kind.colour;
        if (const int sextant = HueSextant(QColor(pixel)); sextant >= 0) hues.insert(sextant);
      }
    if (kind.share != 0) {
      EXPECT_GT(ink, picture.width() * picture.height() / kind.share);
    }
    EXPECT_GE(static_cast<int>(hues.size()), kind.hues);
    if (kind.colour != 0) {
      EXPECT_GT(coloured, 20);
    }
    // Saved and opened again: the same notebook, the graph drawn again.
    const std::string text = NotebookText();
    ASSERT_TRUE(SaveExitAndReopen((folder_ / "kind.zvn").string()));
    EXPECT_EQ(NotebookText(), text);
    ASSERT_TRUE(FirstGraph());
    EXPECT_TRUE(WaitForImage(FirstGraph()));
    CloseUnsavedAndQuit();
    FailOnAlerts();
  }
}

// Graph > 3D Graph > Surface on z = x y. A drag of 5 pixels is a click: nothing turns. A drag of
// 40 pixels to the right turns the view a step per mouse move as the turntable computes, one
// step more at the release, and the flick leaves the graph spinning by the same step from the
// idle passes; a click stops it.
TEST_F(GraphEndToEnd, DraggingASurfaceTurnsItAndAFlickLeavesItSpinning) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  ASSERT_TRUE(TypeAndSelect("z=x*y"));
  ChooseGraphItem(kMenuGraphSurface);
  ObjHandle graph = FirstGraph();
  ASSERT_TRUE(graph);
  ASSERT_EQ(TypeOf(graph), 'Z');
  ASSERT_TRUE(WaitForImage(graph));
  // A coarse mesh, so that the graph draws quickly (and turns live) also on a loaded machine; a
  // graph that still draws slowly turns its wire box instead, by the same steps, and never spins.
  GraphOf(graph).resolution = 3;
  RedrawGraph(graph, true);
  ASSERT_TRUE(WaitForImage(graph));
  if (const char* docs = std::getenv("ZV_SCREENSHOT_DIR"))
    MainFrame()->widget->grab().save(QString::fromLocal8Bit(docs) + "/graph_surface_window.png");

  // The graph's box in client coordinates, and its centre.
  const Zone box = GraphClientBox(graph);
  const QPoint centre((box.left + box.right) / 2 + 10, (box.top + box.bottom) / 2 + 10);
  const QImage before = Client()->grab().toImage();
  const ViewMatrix start = RecordView(graph);

  DragThrough(centre, {centre + QPoint(3, 0), centre + QPoint(5, 0)});
  EXPECT_EQ(Distance(RecordView(graph), start), 0);
  EXPECT_FALSE(gSpinningGraph);
  ASSERT_TRUE(WaitForImage(graph));

  std::vector<QPoint> path;
  for (int k = 1; k <= 4; ++k) path.push_back(centre + QPoint(10 * k, 0));
  const bool live = (GraphOf(graph).flags & kGraphQuickDraw) != 0;
  DragThrough(centre, path);
  EXPECT_EQ(gSpinningGraph, live ? graph : kNoObj);
  // The turntable's steps from the press on, 10 pixels each.
  std::vector<ViewMatrix> expected{start};
  for (int k = 0; k < 400; ++k) {
    ViewMatrix next = expected.back();
    RotateView(next, box, centre.x() + 10 * k, centre.y(), centre.x() + 10 * (k + 1), centre.y(), false);
    expected.push_back(next);
  }
  for (int k = 0; k < 10; ++k) {
    Pump();
    QTest::qWait(30);
  }
  QTest::mouseClick(Client(), Qt::LeftButton, {}, centre);
  Pump();
  EXPECT_FALSE(gSpinningGraph);
  const ViewMatrix turned = RecordView(graph);
  int steps = -1;
  for (int k = 0; k < static_cast<int>(expected.size()); ++k)
    if (Distance(turned, expected[static_cast<size_t>(k)]) < 1e-5) steps = k;
  // Four moves, then (live) the step at the release and at least one spin step.
  if (live) EXPECT_GE(steps, 6);
  else EXPECT_EQ(steps, 4);
  EXPECT_NEAR(turned.m[0][2], 0, 1e-6);  // z stays upright
  // The clicked graph stays as it is; its picture shows the turned view.
  Pump();
  EXPECT_LT(Distance(RecordView(graph), turned), 1e-12);
  ASSERT_TRUE(WaitForImage(graph));
  const QImage after = Client()->grab().toImage();
  const QRect inside(box.left + 20, box.top + 20, box.right - box.left - 40, box.bottom - box.top - 40);
  EXPECT_NE(after.copy(inside), before.copy(inside));
  CloseUnsavedAndQuit();
}

// A surface and a parabola's graph below it; the surface turned by a drag and left spinning by a
// flick. The turn changes the surface alone: the parabola keeps its picture while the surface
// spins. Notebook > Clarify then drops every graph's picture: the parabola is drawn again while the
// surface goes on spinning, not left at "stand by..." until the spin is stopped.
TEST_F(GraphEndToEnd, AnotherGraphIsDrawnWhileASurfaceSpins) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  TypeText("z=x*y");
  NewStatement();
  const ObjHandle curve = GraphTypedEquation("y=x^2", kMenuGraphCurve);
  ASSERT_TRUE(curve);
  ASSERT_TRUE(WaitForImage(curve));
  SelectWholeProp(NthTopLevel('A', 0));
  ChooseGraphItem(kMenuGraphSurface);
  ObjHandle surface = kNoObj;
  for (int i = FirstProp(gCurDoc->root); i < ChildCount(gCurDoc->root); ++i)
    if (IsGraph(ChildAt(gCurDoc->root, i)) && ChildAt(gCurDoc->root, i) != curve) surface = ChildAt(gCurDoc->root, i);
  ASSERT_TRUE(surface);
  ASSERT_EQ(TypeOf(surface), 'Z');
  GraphOf(surface).resolution = 3;  // coarse, so that it draws quickly and spins after a flick
  RedrawGraph(surface, true);
  ASSERT_TRUE(WaitForImage(surface));
  ASSERT_TRUE(WaitForImage(curve));
  const BitmapPort* curvePicture = GetCachedPict(KeyOf(curve));

  WheelGraphIntoView(surface);
  FlickRight(surface);
  ASSERT_NE(GraphOf(surface).flags & kGraphQuickDraw, 0);
  ASSERT_EQ(gSpinningGraph, surface);
  auto spinFor = [surface](int passes) {
    for (int k = 0; k < passes; ++k) {
      Pump();
      QTest::qWait(30);
    }
    return gSpinningGraph == surface;
  };
  // Whether the surface still spins and turns on within a few dozen idle passes.
  auto turnsOn = [&] {
    const ViewMatrix before = RecordView(surface);
    for (int k = 0; k < 50 && spinFor(1); ++k)
      if (Distance(RecordView(surface), before) > 1e-3) return true;
    return false;
  };
  EXPECT_TRUE(turnsOn());
  EXPECT_EQ(GetCachedPict(KeyOf(curve)), curvePicture) << "the turn dropped the other graph's picture";

  ASSERT_TRUE(ChooseMenu(3, kMenuClarify));
  bool drawn = false;
  for (int k = 0; k < 100 && !drawn && gSpinningGraph == surface; ++k) {
    spinFor(1);
    const BitmapPort* picture = GetCachedPict(KeyOf(curve));
    drawn = picture != nullptr && picture != curvePicture && !picture->isEmpty();
  }
  EXPECT_TRUE(drawn) << "the parabola waits while the surface spins";
  EXPECT_TRUE(turnsOn());
  // The parabola as the window shows it: the curve through (1, 1) and (2, 4), none at (-1, 3).
  const GraphPixels pixels = Grab(curve);
  EXPECT_GT(pixels.InkNear(1, 1), 0);
  EXPECT_GT(pixels.InkNear(2, 4), 0);
  EXPECT_EQ(pixels.InkNear(-1, 3), 0);
  EXPECT_EQ(gSpinningGraph, surface);
  CloseUnsavedAndQuit();
}

// A surface flicked into spinning and saved: its file keeps the spin's speeds, and the notebook
// opened again spins the surface once it is drawn, by the flick's step (10 pixels to the right, as
// the turntable turns it). Stopped by a click and saved again, it opens standing still.
TEST_F(GraphEndToEnd, ASurfaceSavedWhileItSpinsSpinsAgainWhenOpened) {
  ObjHandle graph = StartWithCoarseSurface("z=x*y");
  ASSERT_TRUE(graph);
  FlickRight(graph);
  ASSERT_EQ(gSpinningGraph, graph) << "the surface draws too slowly to spin";
  const std::string file = (folder_ / "spinning.zvn").string();
  ASSERT_TRUE(SaveExitAndReopen(file));
  // Whether the surface spins within a few dozen idle passes, and by how much one pass turns it.
  auto spinning = [](double& turn) {
    for (int k = 0; k < 60 && !gSpinningGraph; ++k) {
      Pump();
      QTest::qWait(30);
    }
    if (!gSpinningGraph) return false;
    ObjHandle spun = gSpinningGraph;
    const ViewMatrix before = RecordView(spun);
    for (int k = 0; k < 60 && Distance(RecordView(spun), before) == 0; ++k) {
      Pump();
      QTest::qWait(30);
    }
    const ViewMatrix after = RecordView(spun);
    // The turntable's step about z from before: the angle between the two x rows.
    turn = std::atan2(after.m[0][1], after.m[0][0]) - std::atan2(before.m[0][1], before.m[0][0]);
    return Distance(after, before) > 0;
  };
  double turn = 0;
  ASSERT_TRUE(spinning(turn)) << "the surface opened standing still";
  ASSERT_EQ(gSpinningGraph, FirstGraph());
  EXPECT_EQ(TypeOf(gSpinningGraph), 'Z');
  // The turn of one step of 10 pixels across the box (m12 of the default view scales it).
  const Zone opened = GraphClientBox(FirstGraph());
  EXPECT_NEAR(std::fabs(std::remainder(turn, 2 * std::numbers::pi)),
              10.0 / (opened.right - opened.left) * std::fabs(RecordView(FirstGraph()).m[1][2]), 1e-3);

  const QPoint inside = test::MiddleOf(FirstGraph());
  QTest::mouseClick(Client(), Qt::LeftButton, {}, inside);
  Pump();
  ASSERT_FALSE(gSpinningGraph);
  ASSERT_TRUE(SaveExitAndReopen(file));
  ASSERT_TRUE(WaitForImage(FirstGraph()));
  double still = 0;
  EXPECT_FALSE(spinning(still)) << "the surface stopped by a click spins again";
  CloseUnsavedAndQuit();
}

// The bottom-left corner of a turned surface z = x y / 9, pressed and released on it: the view is
// the default again and the z range fits the data (about -1...1 instead of -3...3). A press there
// released elsewhere does nothing.
TEST_F(GraphEndToEnd, TheResetCornerOfASurfaceFitsItsRangesAndRestoresItsView) {
  ObjHandle graph = StartWithCoarseSurface("z=x*y/9");
  ASSERT_TRUE(graph);
  const ViewMatrix initial = RecordView(graph);
  const Zone box = GraphClientBox(graph);
  const QPoint centre((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  DragThrough(centre, {centre + QPoint(20, 0), centre + QPoint(40, 0)});
  QTest::mouseClick(Client(), Qt::LeftButton, {}, centre);  // stops any spin
  Pump();
  ASSERT_GT(Distance(RecordView(graph), initial), 0.1);
  const ViewMatrix turned = RecordView(graph);
  auto zRange = [graph] { return test::Print(ChildAt(graph, FirstChildIndex(graph) + 2)); };
  const std::string before = zRange();
  // Just inside the box's bottom-left corner, and well above it.
  const QPoint corner(box.left + 12, box.bottom - 5);
  // Presses apart by more than a double click's interval, each a single click.
  const int apart = QApplication::doubleClickInterval() + 100;
  QTest::qWait(apart);
  ASSERT_TRUE(WaitForImage(graph));  // a graph without its picture takes a click as "redraw"
  DragThrough(corner, {corner + QPoint(0, -40)});
  EXPECT_LT(Distance(RecordView(graph), turned), 1e-12);
  EXPECT_EQ(zRange(), before);
  QTest::qWait(apart);
  ASSERT_TRUE(WaitForImage(graph));
  DragThrough(corner, {corner + QPoint(1, 0)});
  EXPECT_LT(Distance(RecordView(graph), initial), 1e-6);
  EXPECT_NE(zRange(), before) << zRange();
  CloseUnsavedAndQuit();
}

// Knife mode on a surface z = x y / 9 (the first corner button on): a drag across the surface
// cuts the x, y and z ranges to the cells it crossed, in the notebook's text too; the view does not turn and knife mode goes off. A knife press off the
// surface changes nothing and turns nothing.
TEST_F(GraphEndToEnd, TheKnifeCutsASurfacesRangesToTheCellsDraggedAcross) {
  ObjHandle graph = StartWithCoarseSurface("z=x*y/9");
  ASSERT_TRUE(graph);
  const ViewMatrix initial = RecordView(graph);
  auto range = [graph](int axis) { return test::Print(ChildAt(graph, FirstChildIndex(graph) + axis)); };
  // A press apart from the last by more than a double click's interval, on the drawn graph (a
  // graph without its picture takes a click as "redraw").
  auto knifeOn = [graph] {
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    if (!WaitForImage(graph)) return false;
    const QRect knife = CornerButtonRect(graph, kKnifeButton);
    QTest::mouseClick(Client(), Qt::LeftButton, {}, knife.center());
    Pump();
    return (GraphOf(graph).flags & kGraphKnife) != 0 && WaitForImage(graph);
  };
  const Zone box = GraphClientBox(graph);
  const std::string before[3] = {range(0), range(1), range(2)};

  ASSERT_TRUE(knifeOn());
  const QPoint corner(box.left + 4, box.top + (box.bottom - box.top) / 3);
  DragThrough(corner, {corner + QPoint(30, 0), corner + QPoint(60, 0)});
  EXPECT_EQ(GraphOf(graph).flags & kGraphKnife, 0);
  EXPECT_EQ(Distance(RecordView(graph), initial), 0);
  for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(range(axis), before[axis]);

  // From the surface over (0.5, 0.5) to over (-1.8, -1.8): the 8 x 8 cells are 0.75 wide, so
  // the cut holds x and y from -2.25 to 0.75, and z = x y / 9 from -0.1875 to 0.5625 over them.
  auto onSurface = [graph](double x, double y) {
    return AtScreenScale(graph, [graph, x, y](int32_t left, int32_t top) {
      SetupGraphTransform(graph, left, top);
      int32_t px = 0, py = 0;
      ProjectGraphPoint(x, y, x * y / 9, px, py);
      return QPoint(px, py);
    });
  };
  ASSERT_TRUE(knifeOn());
  const QPoint from = onSurface(0.5, 0.5), to = onSurface(-1.8, -1.8);
  DragThrough(from, {(from + to) / 2, to});
  EXPECT_EQ(GraphOf(graph).flags & kGraphKnife, 0);
  EXPECT_EQ(Distance(RecordView(graph), initial), 0);
  // The ranges, rounded to a step below a thirtieth of the span; x and y (exact in binary) as
  // the notebook's text has them too.
  const std::string text = NotebookText();
  const double expected[3][2] = {{-2.25, 0.75}, {-2.25, 0.75}, {-0.1875, 0.5625}};
  for (int axis = 0; axis < 3; ++axis) {
    const ObjHandle r = ChildAt(graph, FirstChildIndex(graph) + axis);
    const std::string low = test::Print(ChildAt(r, 0)), high = test::Print(ChildAt(r, 1));
    EXPECT_NEAR(std::strtod(low.c_str(), nullptr), expected[axis][0], 0.1) << range(axis);
    EXPECT_NEAR(std::strtod(high.c_str(), nullptr), expected[axis][1], 0.1) << range(axis);
    if (axis < 2) {
      EXPECT_NE(text.find(low + "..." + high), std::string::npos) << range(axis);
    }
  }
  CloseUnsavedAndQuit();
}

// The pointer over a graph of y = x^2 shows what a press there does: the move cursor over the body
// (a drag pans it), the arrow over the corner buttons and the resize corner, the cross over the
// body in knife mode, the arrow again beside the graph; over a surface the body turns it (the
// move cursor) and the reset corner shows the arrow.
TEST_F(GraphEndToEnd, ThePointerShowsWhatAPressInAGraphDoes) {
  ObjHandle graph = StartAndGraph("y=x^2", kMenuGraphCurve);
  ASSERT_TRUE(graph);
  auto shapeAt = [](QPoint at) {
    test::MovePointer(Client(), at);
    Pump();
    const QCursor* shown = QGuiApplication::overrideCursor();
    return shown != nullptr ? shown->shape() : Qt::ArrowCursor;
  };
  const Zone box = GraphClientBox(graph);
  const QPoint body((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  const QRect knife = CornerButtonRect(graph, kKnifeButton);
  const QPoint resize(box.right - 3, box.bottom - 3), beside(box.right + 3, body.y());
  EXPECT_EQ(shapeAt(body), Qt::SizeAllCursor);
  EXPECT_EQ(shapeAt(knife.center()), Qt::ArrowCursor);
  EXPECT_EQ(shapeAt(body + QPoint(5, 5)), Qt::SizeAllCursor);
  EXPECT_EQ(shapeAt(resize), Qt::ArrowCursor);
  EXPECT_EQ(shapeAt(beside), Qt::ArrowCursor);
  QTest::mouseClick(Client(), Qt::LeftButton, {}, knife.center());
  Pump();
  ASSERT_NE(GraphOf(graph).flags & kGraphKnife, 0);
  EXPECT_EQ(shapeAt(body), Qt::CrossCursor);
  EXPECT_EQ(shapeAt(knife.center()), Qt::ArrowCursor);
  CloseUnsavedAndQuit();

  graph = StartWithCoarseSurface("z=x*y/9");
  ASSERT_TRUE(graph);
  const Zone cube = GraphClientBox(graph);
  EXPECT_EQ(shapeAt(QPoint((cube.left + cube.right) / 2, (cube.top + cube.bottom) / 2)), Qt::SizeAllCursor);
  EXPECT_EQ(shapeAt(QPoint(cube.left + 3, cube.bottom - 3)), Qt::ArrowCursor);
  CloseUnsavedAndQuit();
}

// A person's Control-drag of the selected row from its middle to the point.
void DragSelectedRowTo(ObjHandle row, QPoint to) {
  const QPoint from = test::MiddleOf(row);
  DragThrough(from, {(from + to) / 2, to}, Qt::ControlModifier);
}

// A person's Control-drag of rows onto a graph of y = x^2: the row w = 2 x dropped on the graph adds
// its curve there (drawn through (1.5, 3) and (2.5, 5), well off the parabola), and a comment
// row dropped on it becomes a tag where it was dropped, placing a copy of the comment; the
// notebook's text holds both.
TEST_F(GraphEndToEnd, RowsDroppedOnAGraphBecomeItsPlotsAndTags) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  TypeText("w=2*x");
  NewStatement();
  ObjHandle graph = GraphTypedEquation("y=x^2", kMenuGraphCurve);
  ASSERT_TRUE(graph);
  ASSERT_TRUE(WaitForImage(graph));
  const Zone box = GraphClientBox(graph);
  const QPoint onGraph(box.left + (box.right - box.left) / 4, box.top + (box.bottom - box.top) / 4);
  auto dropOnGraph = [&](ObjHandle row) { DragSelectedRowTo(row, onGraph); };

  const ObjHandle line = NthTopLevel('A', 0);
  ASSERT_EQ(test::Print(ChildAt(line, 0)), "w=2*x");
  const GraphPixels before = Grab(graph);
  SelectWholeProp(line);
  const BitmapPort* shown = GetCachedPict(KeyOf(graph));
  dropOnGraph(line);
  EXPECT_EQ(PlotCount(graph, 'L'), 2);
  ASSERT_TRUE(test::WaitForNewGraphImage(graph, shown));
  const GraphPixels after = Grab(graph);
  for (const auto& [x, y] : {std::pair{1.5, 3.0}, {2.5, 5.0}}) {
    EXPECT_EQ(before.InkNear(x, y), 0) << x << "," << y;
    EXPECT_GT(after.InkNear(x, y), 0) << x << "," << y;
  }
  EXPECT_GT(after.InkNear(2, 4), 0);  // the parabola stays
  EXPECT_GT(after.InkNear(-2, 4), 0);

  ChooseMenu(3, kMenuTextComment);
  TypeText("peak");
  const ObjHandle comment = NthTopLevel('Q', 1);  // after the notebook's "Declarations"
  ASSERT_TRUE(comment);
  ClearSelection();
  Select_Nowin(comment, kRangeWhole);
  Pump();
  shown = GetCachedPict(KeyOf(graph));
  dropOnGraph(comment);
  ASSERT_EQ(PlotCount(graph, 'Y'), 1);
  ASSERT_EQ(PlotCount(graph, 'Q'), 2);  // the folded building-blocks comment and the tag's
  ASSERT_TRUE(test::WaitForNewGraphImage(graph, shown));
  // The tag's text stands where it was dropped, where the window was blank before.
  const QImage image = Client()->grab().toImage();
  auto inkAround = [](const QImage& picture, QPoint at) {
    int ink = 0;
    for (int dy = -8; dy <= 8; ++dy)
      for (int dx = -20; dx <= 20; ++dx) ink += qGray(picture.pixel(at + QPoint(dx, dy))) < 128;
    return ink;
  };
  EXPECT_EQ(inkAround(before.image, onGraph), 0);
  EXPECT_GT(inkAround(image, onGraph), 10);
  const std::string text = NotebookText();
  const size_t first = text.find("peak");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(text.find("peak", first + 1), std::string::npos);
  CloseUnsavedAndQuit();
}

// A row dropped on a graph while a computation of another row has left names undeclared: the
// Calculate of 2^10 asks nothing about w = 2 x or p + 1 (left undeclared when the graph was
// made), and the drop asks about its row's w as a drop does, declares it and draws the curve.
TEST_F(GraphEndToEnd, ARowDroppedOnAGraphAfterAComputationOfAnotherRowIsDeclaredAndDrawn) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  const auto savedScript = TheShellHost().declareNameScript;
  std::vector<std::string> asked;
  bool declare = false;
  TheShellHost().declareNameScript = [&](int, const char* name, int&) {
    asked.push_back(name);
    return declare ? 2 : kDeclareCancel;
  };
  TypeText("w=2*x");
  NewStatement();
  TypeText("p+1");
  NewStatement();
  const ObjHandle graph = GraphTypedEquation("y=x^2", kMenuGraphCurve);
  ASSERT_TRUE(graph);
  ASSERT_TRUE(WaitForImage(graph));
  const ObjHandle line = NthTopLevel('A', 0);
  ASSERT_EQ(test::Print(ChildAt(line, 0)), "'w=2*x");

  asked.clear();
  NewStatement();
  ASSERT_TRUE(TypeAndSelect("2^10"));
  ChooseMenu(kComputeMenu, kMenuCalculate);
  Pump();
  EXPECT_EQ(asked, std::vector<std::string>{});
  EXPECT_EQ(test::Print(ChildAt(line, 0)), "'w=2*x");

  declare = true;
  const Zone box = GraphClientBox(graph);
  const QPoint onGraph(box.left + (box.right - box.left) / 4, box.top + (box.bottom - box.top) / 4);
  SelectWholeProp(line);
  const BitmapPort* shown = GetCachedPict(KeyOf(graph));
  DragSelectedRowTo(line, onGraph);
  TheShellHost().declareNameScript = savedScript;
  EXPECT_NE(std::find(asked.begin(), asked.end(), "w"), asked.end());
  ASSERT_EQ(PlotCount(graph, 'L'), 2);
  // No name the graph uses is left undeclared (a declaration holds its own name as text).
  const std::function<int(ObjHandle)> undeclared = [&](ObjHandle obj) {
    int count = obj && TypeOf(obj) == '\'';
    for (int i = obj ? FirstChildIndex(obj) : 0; obj && TypeOf(obj) != 'V' && i < ChildCount(obj); ++i)
      count += undeclared(ChildAt(obj, i));
    return count;
  };
  EXPECT_EQ(undeclared(graph), 0);
  ASSERT_TRUE(test::WaitForNewGraphImage(graph, shown));
  const GraphPixels after = Grab(graph);
  EXPECT_GT(after.InkNear(1.5, 3.0), 0);
  EXPECT_GT(after.InkNear(2.5, 5.0), 0);
  CloseUnsavedAndQuit();
}

// Equations of each form a person drags (Control held) onto a graph, one after another: onto a
// curve of y = x^2 in the plane, onto a surface of z = x y / 9 in space. Each adds the plot its
// form asks for, which the notebook's text holds and the graph draws where nothing was drawn
// before (or, where no point is named, changing the graph's picture). The rows are typed first,
// the graph made last.
struct EquationDrop {
  bool space;    // dropped on the surface, else on the curve
  const char* row;
  ObjType plot;      // the record the drop adds to the graph
  const char* text;  // what the notebook's text holds afterwards
  std::vector<std::pair<double, double>> inked;  // graph points drawn only afterwards
};

const EquationDrop kEquationDrops[] = {
    // Numbers: a scatter plot of the matrix's rows.
    {false, "P=[1.5,6.5;-1.5,7.5;2.5,8.5]", 'S', "P_", {{1.5, 6.5}, {-1.5, 7.5}}},
    // An arithmetic left side: the curve where the equation holds.
    {false, "x^2+y^2=4", 'O', "ImplicitDifference_0", {{1.414, 1.414}, {-1.8, 0.872}}},
    // y is the parabola already: the row is renamed y_n and drawn as a line.
    {false, "y=3-x", 'L', "y_1=3-x", {{-1.5, 4.5}, {-2.5, 5.5}}},
    // A function whose values are points: the ellipse round (0, 5), over t = left...right.
    {false, "f(?t)=[2*cos(?t),sin(?t)+5]", 'L', "2*cos(t)", {{-1.602, 5.598}, {1.081, 4.159}}},
    // A vector of expressions: arrows all over the graph.
    {false, "v=[y,-x]", 'F', "v=", {}},
    // In space: arrows of a vector of three expressions.
    {true, "G=[y,-x,z]", 'F', "G=", {}},
    // A function of two arguments whose values are points: a surface over west...east and
    // south...north.
    {true, "s(?u,?v)=[?u,?v,?u*?v/9+1]", 'D', "(u,v,u*(v/9)+1)", {}},
    // z is the surface already: the row is renamed z_n and drawn as a second surface.
    {true, "z=x+y", 'D', "z_1=x+y", {}},
};

class EquationDropsOnAGraph : public GraphEndToEnd, public ::testing::WithParamInterface<bool> {};

// The pixels that differ between two pictures of the window inside the box.
int ChangedPixels(const QImage& a, const QImage& b, const Zone& box) {
  int changed = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) changed += a.pixel(x, y) != b.pixel(x, y);
  return changed;
}

TEST_P(EquationDropsOnAGraph, EachBecomesThePlotItsFormAsksFor) {
  const bool space = GetParam();
  std::vector<const EquationDrop*> drops;
  for (const EquationDrop& c : kEquationDrops)
    if (c.space == space) drops.push_back(&c);
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  for (const EquationDrop* c : drops) {
    TypeText(c->row);
    NewStatement();
  }
  const ObjHandle graph =
      GraphTypedEquation(space ? "z=x*y/9" : "y=x^2", space ? kMenuGraphSurface : kMenuGraphCurve);
  ASSERT_TRUE(graph);
  if (space) {
    GraphOf(graph).resolution = 3;  // quick to draw
    RedrawGraph(graph, true);
  }
  ASSERT_TRUE(WaitForImage(graph));
  const Zone box = GraphClientBox(graph);
  const QPoint onGraph(box.left + (box.right - box.left) / 3, box.top + (box.bottom - box.top) / 3);
  int index = 0;
  for (const EquationDrop* c : drops) {
    SCOPED_TRACE(c->row);
    const ObjHandle row = NthTopLevel('A', index++);
    ASSERT_TRUE(row);
    const int plots = PlotCount(graph, c->plot);
    const GraphPixels before = Grab(graph);
    const BitmapPort* shown = GetCachedPict(KeyOf(graph));
    SelectWholeProp(row);
    DragSelectedRowTo(row, onGraph);
    EXPECT_EQ(PlotCount(graph, c->plot), plots + 1);
    ASSERT_TRUE(test::WaitForNewGraphImage(graph, shown));
    const GraphPixels after = Grab(graph);
    EXPECT_NE(NotebookText().find(c->text), std::string::npos);
    for (const auto& [x, y] : c->inked) {
      EXPECT_EQ(before.InkNear(x, y), 0) << x << "," << y;
      EXPECT_GT(after.InkNear(x, y), 0) << x << "," << y;
    }
    if (c->inked.empty()) {
      EXPECT_GT(ChangedPixels(before.image, after.image, box), 200);
    }
  }
  CloseUnsavedAndQuit();
}

INSTANTIATE_TEST_SUITE_P(PlaneAndSpace, EquationDropsOnAGraph, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "OnASurface" : "OnACurve";
                         });

// Graph > Export Graph > Generate MetaFile... writes the graph's picture as SVG: Qt SVG reads it,
// and drawn at the graph's size it is the graph on the screen but for the corner buttons, which
// it leaves out. Generate EPS File... writes PostScript that Ghostscript draws as the screen
// does. Without a graph the command says so and writes nothing.
TEST_F(GraphEndToEnd, ExportingAGraphWritesItsPictureAsSvg) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  const std::string path = (folder_ / "parabola.svg").string();
  FileDialogRequest asked;
  AnswerFileDialogs(path, &asked);
  std::string alert;
  RecordAlerts(alert);
  ChooseMenu(kGraphMenu, kMenuExportMetafile);
  EXPECT_NE(alert.find("couldn't find a graph"), std::string::npos) << alert;
  EXPECT_FALSE(std::filesystem::exists(path));
  ObjHandle graph = GraphTypedEquation("y=x^2", kMenuGraphCurve);
  ASSERT_TRUE(graph);
  ASSERT_TRUE(WaitForImage(graph));
  const QImage shown = test::CachedGraphPicture(graph);
  ChooseMenu(kGraphMenu, kMenuExportMetafile);
  EXPECT_EQ(asked.fileName, "MetaFile.svg");
  ASSERT_TRUE(std::filesystem::exists(path));
  QSvgRenderer svg(QString::fromStdString(path));
  ASSERT_TRUE(svg.isValid());
  // Its size is the graph's at the screen's physical resolution: the same shape.
  EXPECT_NEAR(static_cast<double>(svg.defaultSize().width()) / svg.defaultSize().height(),
              static_cast<double>(shown.width()) / shown.height(), 0.02);
  QImage drawn(shown.size(), QImage::Format_RGB32);
  drawn.fill(Qt::white);
  {
    QPainter painter(&drawn);
    svg.render(&painter);
  }
  GetAbsBox(graph);
  std::unique_ptr<BitmapPort> measure(NewBitmapPort(Zone{0, 0, 1, 1, 0, 0}, ScreenTextScale(), kScreenDepth));
  LayoutPass pass(*measure, &gCurDoc->settings);
  SetupGraphCoords(graph, 0, 0);
  Zone knife = CornerButtonZone(kKnifeButton);
  InsetZone(knife, 2, 2);  // within the button, clear of the frame beside it
  auto ink = [](const QImage& image, const Zone& z) {
    int n = 0;
    for (int y = z.top; y < z.bottom; ++y)
      for (int x = z.left; x < z.right; ++x) n += qGray(image.pixel(x, y)) < 128;
    return n;
  };
  EXPECT_GT(ink(shown, knife), 0);
  EXPECT_EQ(ink(drawn, knife), 0);
  const Zone area = CurrentGraphCoords().plotArea;
  const Zone left{area.left, area.top, (area.left + area.right) / 2, area.bottom, 0, 0};
  // The curve and the axes in the left half of the plot area: the screen's dark pixels have dark
  // pixels within `reach` of them in the other image.
  auto missingInk = [&](const QImage& other, int reach, int& total) {
    int missing = 0;
    total = 0;
    for (int y = left.top; y < left.bottom; ++y)
      for (int x = left.left; x < left.right; ++x) {
        if (qGray(shown.pixel(x, y)) >= 128) continue;
        ++total;
        bool near = false;
        for (int dy = -reach; dy <= reach && !near; ++dy)
          for (int dx = -reach; dx <= reach && !near; ++dx) near = qGray(other.pixel(x + dx, y + dy)) < 160;
        missing += !near;
      }
    return missing;
  };
  int total = 0;
  const int missing = missingInk(drawn, 2, total);
  EXPECT_GT(total, 100);
  EXPECT_LT(missing, total / 20);

  // Generate EPS File...: Ghostscript renders the file at the screen's scale (a point of the file
  // is 16 / ScreenTextScale() pixels) as the screen shows the graph.
  const std::string eps = (folder_ / "parabola.eps").string(), png = (folder_ / "parabola.png").string();
  AnswerFileDialogs(eps, &asked);
  ChooseMenu(kGraphMenu, kMenuExportEps);
  EXPECT_EQ(asked.fileName, "PostScr.eps");
  ASSERT_TRUE(std::filesystem::exists(eps));
  char resolution[32];
  std::snprintf(resolution, sizeof resolution, "-r%g", 72.0 * ScreenTextScale() / 16);
  const std::string gs = std::string("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop ") + resolution +
                         " -sDEVICE=png16m -sOutputFile=" + png + " " + eps;
  ASSERT_EQ(std::system(gs.c_str()), 0) << gs;
  const QImage printed = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(printed.isNull());
  EXPECT_NEAR(printed.width(), shown.width(), 2);
  EXPECT_NEAR(printed.height(), shown.height(), 2);
  EXPECT_LT(missingInk(printed, 2, total), total / 10);
  CloseUnsavedAndQuit();
}

// The corner buttons of a surface, clicked as a person clicks them: the rocket doubles every
// range about its middle, and with Ctrl and Alt held halves it; the resolution button's upper half
// makes the mesh finer and its lower half coarser, never past 0 or 10; the header-lines button
// toggles them and shows its dark picture while they are shown.
TEST_F(GraphEndToEnd, CornerButtonsOfASurfaceZoomChangeTheResolutionAndShowTheHeader) {
  ObjHandle graph = StartWithCoarseSurface("z=x*y");
  ASSERT_TRUE(graph);
  auto range = [graph](int axis) { return test::Print(ChildAt(graph, FirstChildIndex(graph) + axis)); };
  auto button = [graph](int code) { return CornerButtonRect(graph, code); };
  auto click = [&](int code, Qt::KeyboardModifiers keys = {}) {
    const QRect zone = button(code);
    EXPECT_FALSE(zone.isEmpty()) << "no corner buttons";
    if (keys == Qt::NoModifier) DragThrough(zone.center(), {zone.center()});
    else QTest::mouseClick(Client(), Qt::LeftButton, keys, zone.center());
    Pump();
  };
  ASSERT_EQ(range(0), "-3:3");
  click(kRocketButton);
  for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(range(axis), "-6:6") << axis;
  ASSERT_TRUE(WaitForImage(graph));
  click(kRocketButton, Qt::ControlModifier | Qt::AltModifier);
  for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(range(axis), "-3:3") << axis;
  ASSERT_TRUE(WaitForImage(graph));

  const struct {
    int from, code, to;
  } steps[] = {{3, kResolutionButton + kUpperHalf, 4}, {4, kResolutionButton + kLowerHalf, 3},
               {10, kResolutionButton + kUpperHalf, 10}, {0, kResolutionButton + kLowerHalf, 0}};
  for (const auto& step : steps) {
    GraphOf(graph).resolution = static_cast<uint8_t>(step.from);
    click(step.code);
    EXPECT_EQ(GraphOf(graph).resolution, step.to) << step.from;
    ASSERT_TRUE(WaitForImage(graph));
  }
  GraphOf(graph).resolution = 3;
  RedrawGraph(graph, true);
  ASSERT_TRUE(WaitForImage(graph));

  // A press that leaves the button before the release does nothing.
  const QRect header = button(kHeaderButton);
  DragThrough(header.center(), {header.center() + QPoint(0, 30), header.center() + QPoint(0, 60)});
  EXPECT_EQ(GraphOf(graph).flags & kGraphHeaderShown, 0);
  auto darkShare = [&] {
    const QImage shown = Client()->grab().toImage().copy(header);
    int dark = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) dark += qGray(shown.pixel(x, y)) < 64;
    return static_cast<double>(dark) / (shown.width() * shown.height());
  };
  EXPECT_LT(darkShare(), 0.5);
  // The header lines stand under the graph's box: the range lines and the plots' sentences.
  auto inkUnderTheBox = [graph] {
    const Zone box = GraphClientBox(graph);
    const QRect strip(box.left, box.bottom + 4, box.right - box.left, 300);
    const QImage shown = Client()->grab().toImage();
    int ink = 0;
    for (int y = strip.top(); y < std::min(strip.bottom(), shown.height()); ++y)
      for (int x = std::max(strip.left(), 0); x < std::min(strip.right(), shown.width()); ++x)
        ink += qGray(shown.pixel(x, y)) < 128;
    return ink;
  };
  const int inkClosed = inkUnderTheBox();
  click(kHeaderButton);
  EXPECT_NE(GraphOf(graph).flags & kGraphHeaderShown, 0);
  ASSERT_TRUE(WaitForImage(graph));
  Pump();
  EXPECT_GT(darkShare(), 0.5);
  EXPECT_GT(inkUnderTheBox(), inkClosed + 500);
  // A click on the x range in the header selects (a part of) that range.
  const ObjHandle xRange = ChildAt(graph, FirstChildIndex(graph));
  GetAbsBox(xRange);
  const Zone at = Layout().drawBox;
  const NotebookWidget* widget = FrontNotebookWidget();
  const QPoint onRange((at.left + at.right) / 2 + widget->originX, (at.top + at.bottom) / 2 + widget->originY);
  DragThrough(onRange, {onRange});
  Pump();
  ASSERT_NE(CurrentSelection(), nullptr);
  ASSERT_GT(SelectionCount(*CurrentSelection()), 0);
  ObjHandle selected = CurrentSelection()->entries[0].obj;
  while (selected && selected != xRange && selected != graph) selected = ParentOf(selected);
  EXPECT_EQ(selected, xRange);
  // The header's Perspective set to "Infinitely Distant" by its pop-up: the graph is drawn anew,
  // without perspective.
  const BitmapPort* withPerspective = GetCachedPict(KeyOf(graph));
  const QImage near = test::CachedGraphPicture(graph);
  QTest::qWait(QApplication::doubleClickInterval() + 100);
  test::ChooseWhenPopupOpens(*GetPopupMenu(kPerspectiveMenu), FindMenuItemByValue(kPerspectiveMenu, 7));
  QTest::mouseClick(Client(), Qt::LeftButton, {}, ChoiceMiddle(graph, GraphOf(graph).perspective));
  Pump();
  EXPECT_EQ(GraphOf(graph).perspective.value, 7u);
  ASSERT_TRUE(test::WaitForNewGraphImage(graph, withPerspective));
  EXPECT_NE(test::CachedGraphPicture(graph), near);
  click(kHeaderButton);
  EXPECT_EQ(GraphOf(graph).flags & kGraphHeaderShown, 0);
  Pump();
  EXPECT_LE(inkUnderTheBox(), inkClosed + 50);
  CloseUnsavedAndQuit();
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// The name `text` inside obj, first in pre-order; null when there is none.
ObjHandle FindNamed(ObjHandle obj, const char* text) {
  if (!obj) return kNoObj;
  if (IsVariable(obj)) {
    std::string name;
    for (char c : test::Print(obj))
      if (c != '\'') name += c;
    if (name == text) return obj;
  }
  for (int i = FirstChildIndex(obj); i < ChildCount(obj); ++i)
    if (ObjHandle found = FindNamed(ChildAt(obj, i), text)) return found;
  return kNoObj;
}

// The pixels of the plot area in the colour of failure messages.
int FailureInk(const GraphPixels& pixels) {
  int red = 0;
  for (int y = pixels.area.top; y < pixels.area.bottom; ++y)
    for (int x = pixels.area.left; x < pixels.area.right; ++x)
      red += pixels.image.pixelColor(x, y) == QColor(kFailureRed, kFailureGreen, kFailureBlue);
  return red;
}

// Clicks on the name in the notebook's first assumption, as a person selects it; whether it is
// then the selection.
bool ClickOnName(const char* text) {
  ObjHandle name;
  for (int i = FirstProp(gCurDoc->root); i < ChildCount(gCurDoc->root) && !name; ++i)
    if (TypeOf(ChildAt(gCurDoc->root, i)) == 'A') name = FindNamed(ChildAt(gCurDoc->root, i), text);
  if (!name) return false;
  DragThrough(test::MiddleOf(name), {test::MiddleOf(name)});
  Pump();
  return PrintSel() == text;
}

// The program started, y = x + a typed and graphed, the graph drawn and a selected (to be
// animated over); the graph, null when any of it failed.
ObjHandle RisingLineWithASelected() {
  ObjHandle graph = StartAndGraph("y=x+a", kMenuGraphCurve, true);
  return graph && ClickOnName("a") ? graph : kNoObj;
}

// Idle passes until the animation shows frame `index` (false after about ten seconds).
bool WaitForFrame(int32_t index) {
  for (int k = 0; k < 200 && !(gAnimatingGraph && Animation().index == index); ++k) {
    Pump();
    QTest::qWait(50);
  }
  return gAnimatingGraph && Animation().index == index;
}

// Graph > Start Animating on the graph of y = x + a with a selected: the idle passes show frame
// after frame, the line higher in each; a click in the running graph stops it, the next plain
// click only clears that stop and the one after resumes at the frame it stopped at; a click
// elsewhere stops it and selects there (drawn again, the graph keeps that frame's value). Save
// Animation > as Animated GIF, as MNG Movie and as QuickTime Movie write the ten frames, which
// giflib, libmng and FFmpeg read back at the graph's size and speed, and Stop Animating makes the
// graph an ordinary one again.
TEST_F(GraphEndToEnd, AnimatingAGraphPlaysUntilAClickAndSavesItsFrames) {
  ObjHandle graph = RisingLineWithASelected();
  ASSERT_TRUE(graph);
  ChooseMenu(kGraphMenu, kMenuStartAnimating);
  EXPECT_EQ(gAnimatingGraph, graph);
  EXPECT_NE(GraphOf(graph).flags & kGraphAnimated, 0);
  EXPECT_EQ(Animation().count, 10);
  ASSERT_TRUE(WaitForFrame(1));
  const GraphPixels first = Grab(graph);
  ASSERT_TRUE(WaitForFrame(3));
  const GraphPixels third = Grab(graph);
  // a = pi / 5 at frame 1 and 3 pi / 5 at frame 3: the line passes x = 1 at 1 + a.
  const double low = 1 + std::numbers::pi / 5, high = 1 + 3 * std::numbers::pi / 5;
  EXPECT_GT(first.InkNear(1, low), 0);
  EXPECT_EQ(first.InkNear(1, high, 1), 0);
  EXPECT_GT(third.InkNear(1, high), 0);
  EXPECT_EQ(third.InkNear(1, low, 1), 0);

  GetAbsBox(graph);
  const QPoint centre = test::MiddleOf(graph);
  QTest::mouseClick(Client(), Qt::LeftButton, {}, centre);
  Pump();
  EXPECT_FALSE(gAnimatingGraph);
  EXPECT_EQ(Animation().stopClick, graph);
  const int32_t stoppedAt = Animation().index;
  // Clicks apart by more than a double click's interval.
  const int apart = QApplication::doubleClickInterval() + 100;
  QTest::qWait(apart);
  Pump();
  EXPECT_EQ(Animation().index, stoppedAt);
  QTest::mouseClick(Client(), Qt::LeftButton, {}, centre);
  Pump();
  EXPECT_FALSE(gAnimatingGraph);
  EXPECT_FALSE(Animation().stopClick);
  QTest::qWait(apart);
  QTest::mouseClick(Client(), Qt::LeftButton, {}, centre);
  Pump();
  EXPECT_EQ(gAnimatingGraph, graph);
  EXPECT_EQ(Animation().index, stoppedAt);

  // A press elsewhere in the notebook stops it too, and does there what it does: it selects a.
  // Stopped, the graph keeps its frame's value (a statement a = value in the graph): drawn
  // again, as after an edit, the line passes x = -2.8 at a - 2.8, and the lower half of the
  // picture is the stopped frame's, "Click to Animate" and all.
  QTest::qWait(apart);
  EXPECT_TRUE(ClickOnName("a"));
  EXPECT_FALSE(gAnimatingGraph);
  EXPECT_FALSE(Animation().stopClick);
  const int32_t held = Animation().index;
  const QImage stopped = test::CachedGraphPicture(graph);
  RedrawGraph(graph, true);
  ASSERT_TRUE(WaitForImage(graph));
  const GraphPixels redrawn = Grab(graph);
  EXPECT_EQ(FailureInk(redrawn), 0);
  EXPECT_GT(redrawn.InkNear(-2.8, held * std::numbers::pi / 5 - 2.8), 0) << held;
  const QImage again = test::CachedGraphPicture(graph);
  ASSERT_EQ(again.size(), stopped.size());
  const int half = stopped.height() / 2;
  EXPECT_EQ(again.copy(0, half, again.width(), half), stopped.copy(0, half, stopped.width(), half));

  // Each Save Animation item proposes its own file name (whose extension a name typed without one
  // gets) and writes its form; the ten frames read back at the graph's size, each shown for 10
  // ticks (GIF: 17 hundredths).
  struct SavedForm {
    int item;
    const char* name;
    test::AnimationContents (*read)(const std::string&);
    double seconds;
  };
  const SavedForm forms[] = {
      {kMenuAnimationGif, "Animation.gif", test::ReadGifAnimation, 1.7},
      {kMenuAnimationMng, "Animation.mng", test::ReadMngAnimation, 10 / 6.0},
      {kMenuAnimationMovie, "Animation.mov", test::ReadQuickTimeMovie, 10 / 6.0},
  };
  const QImage shown = test::CachedGraphPicture(graph);
  for (const SavedForm& form : forms) {
    SCOPED_TRACE(form.name);
    const std::string path = (folder_ / form.name).string();
    FileDialogRequest asked;
    AnswerFileDialogs(path, &asked);
    ChooseMenu(kGraphMenu, form.item);  // greyed, it would write nothing
    EXPECT_EQ(asked.fileName, form.name);
    EXPECT_EQ("Animation." + asked.defaultExtension, form.name);
    const test::AnimationContents saved = form.read(path);
    EXPECT_EQ(saved.frameCount, 10);
    EXPECT_EQ(saved.frames.size(), 10u);
    EXPECT_EQ(saved.width, shown.width());
    EXPECT_EQ(saved.height, shown.height());
    EXPECT_NEAR(saved.seconds, form.seconds, 0.011);
  }
  // A folder that is not there: the alert names the file and says why; nothing is written.
  const std::string nowhere = (folder_ / "missing" / "Animation.mov").string();
  AnswerFileDialogs(nowhere);
  std::string alert;
  RecordAlerts(alert);
  ChooseMenu(kGraphMenu, kMenuAnimationMovie);
  EXPECT_NE(alert.find("Could not save the file \"" + nowhere + "\": No such file or directory"),
            std::string::npos)
      << alert;
  EXPECT_FALSE(std::filesystem::exists(folder_ / "missing"));
  FailOnAlerts();

  auto statements = [graph] {
    int n = 0;
    for (int i = FirstProp(graph); i < ChildCount(graph); ++i)
      n += TypeOf(ChildAt(graph, i)) == 'A';
    return n;
  };
  EXPECT_EQ(statements(), 1);
  ChooseMenu(kGraphMenu, kMenuStopAnimating);
  EXPECT_FALSE(gAnimatingGraph);
  EXPECT_EQ(GraphOf(graph).flags & kGraphAnimated, 0);
  EXPECT_EQ(statements(), 0);
  CloseUnsavedAndQuit();
}

// A plot's colour pop-up clicked and "Other..." chosen in it: the colour chooser asks, and the
// colour typed there is the plot's, an edit of the notebook; given up with Escape, the plot keeps
// its colour and the notebook is unchanged.
TEST_F(GraphEndToEnd, APlotsColourOtherAsksForTheColourAndStoresIt) {
  ObjHandle graph = StartAndGraph("y=x^2", kMenuGraphCurve);
  ASSERT_TRUE(graph);
  // The header lines shown (by their corner button): the curve's sentence, after the folded
  // building-blocks comment, "coloured Black", is in the window.
  const QRect header = CornerButtonRect(graph, kHeaderButton);
  DragThrough(header.center(), {header.center()});
  Pump();
  ASSERT_NE(GraphOf(graph).flags & kGraphHeaderShown, 0);
  const ObjHandle plot = ChildAt(graph, ChildCount(graph) - 1);
  ASSERT_EQ(TypeOf(plot), 'L');
  auto colourPoint = [plot] { return ChoiceMiddle(plot, PlotOf(plot).colour); };
  ASSERT_TRUE(Client()->rect().contains(colourPoint()));
  const int other = FindMenuItemByValue(kColourMenu, 0xFFFFFFFFu);
  const int apart = QApplication::doubleClickInterval() + 100;
  auto chooseOther = [&](const char* answer) {
    QTest::qWait(apart);
    test::AnswerColourChooser(answer);
    test::ChooseWhenPopupOpens(*GetPopupMenu(kColourMenu), other);
    QTest::mouseClick(Client(), Qt::LeftButton, {}, colourPoint());
    Pump();
    EXPECT_TRUE(test::ColourChooserAnswered());
  };
  const int32_t before = PlotOf(plot).colour.value;
  gCurDoc->modified = false;
  chooseOther(nullptr);
  EXPECT_EQ(PlotOf(plot).colour.value, before);
  EXPECT_FALSE(gCurDoc->modified);
  // The chooser opens at the curve's colour, as its colour field shows it.
  EXPECT_EQ(test::ColourChooserShown().toStdString(),
            QColor(static_cast<QRgb>(before)).name().toStdString());
  chooseOther("#3366cc");
  EXPECT_EQ(PlotOf(plot).colour.value, 0x3366CC);
  EXPECT_TRUE(gCurDoc->modified);
  // The notebook keeps the colour chosen (0x3366CC).
  EXPECT_NE(NotebookText().find("~L1 3368652 "), std::string::npos) << NotebookText();
  CloseUnsavedAndQuit();
}

// Graph > Graph Prefs > Drawing Prefs... answered: "Border" turned off, "Paint-style Pixmap" on.
void BorderOffPixmapOn() {
  test::DialogScript script;
  script.Run({[] {
                EXPECT_TRUE(GetDlgCheck(kGraphPrefsChecks[0]));
                EXPECT_FALSE(GetDlgCheck(kGraphPrefsChecks[3]));
                test::ClickItem(kGraphPrefsChecks[0]);
                test::ClickItem(kGraphPrefsChecks[3]);
              },
              [] { test::ClickItem(IDOK); }},
             [] { ChooseMenu(kGraphMenu, kMenuGraphDrawingPrefs); });
  EXPECT_EQ(gCurDoc->settings.animationBorder, 0);
  EXPECT_EQ(gCurDoc->settings.pixmapPictures, 1);
}

// Dark pixels down the middle of the image's left edge and along its bottom edge (clear of the
// corner buttons on the right).
int EdgeInk(const QImage& image) {
  int ink = 0;
  for (int y = image.height() / 3; y < 2 * image.height() / 3; ++y)
    ink += qGray(image.pixel(0, y)) < 128;
  for (int x = image.width() / 3; x < 2 * image.width() / 3; ++x)
    ink += qGray(image.pixel(x, image.height() - 1)) < 128;
  return ink;
}

// With Drawing Prefs' "Border" off the frames of an animation have no frame round the graph box,
// which the still graph has.
TEST_F(GraphEndToEnd, AnimationFramesHaveABorderOnlyWhenDrawingPrefsSaySo) {
  ObjHandle graph = RisingLineWithASelected();
  ASSERT_TRUE(graph);
  const QImage still = test::CachedGraphPicture(graph);
  ASSERT_FALSE(still.isNull());
  EXPECT_GT(EdgeInk(still), still.height() / 3);
  BorderOffPixmapOn();
  ChooseMenu(kGraphMenu, kMenuStartAnimating);
  ASSERT_TRUE(WaitForFrame(1));
  const QImage frame = test::CachedGraphPicture(graph);
  ASSERT_EQ(frame.size(), still.size());
  EXPECT_EQ(EdgeInk(frame), 0);
  ChooseMenu(kGraphMenu, kMenuStopAnimating);
  CloseUnsavedAndQuit();
}

// With Drawing Prefs' "Paint-style Pixmap" on, the graph's picture (here exported as SVG) is the
// graph's pixels as the screen shows them, dark where they are dark, where drawn as lines it
// differs from them a little.
TEST_F(GraphEndToEnd, PaintStylePixmapPicturesAreTheGraphsPixels) {
  ObjHandle graph = StartAndGraph("y=x^2", kMenuGraphCurve);
  ASSERT_TRUE(graph);
  const QImage shown = test::CachedGraphPicture(graph);
  ASSERT_FALSE(shown.isNull());
  GetAbsBox(graph);
  std::unique_ptr<BitmapPort> measure(
      NewBitmapPort(Zone{0, 0, 1, 1, 0, 0}, ScreenTextScale(), kScreenDepth));
  LayoutPass pass(*measure, &gCurDoc->settings);
  SetupGraphCoords(graph, 0, 0);
  // The plot area (the corner buttons, which pictures leave out, are outside it).
  const Zone area = CurrentGraphCoords().plotArea;
  auto exportedDifference = [&](const char* name) {
    const std::string path = (folder_ / name).string();
    AnswerFileDialogs(path);
    ChooseMenu(kGraphMenu, kMenuExportMetafile);
    QSvgRenderer svg(QString::fromStdString(path));
    EXPECT_TRUE(svg.isValid());
    QImage drawn(shown.size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
      QPainter painter(&drawn);
      svg.render(&painter);
    }
    int differing = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x)
        differing += (qGray(shown.pixel(x, y)) < 128) != (qGray(drawn.pixel(x, y)) < 128);
    return differing;
  };
  EXPECT_GT(exportedDifference("lines.svg"), 0);
  BorderOffPixmapOn();
  EXPECT_EQ(exportedDifference("pixels.svg"), 0);
  CloseUnsavedAndQuit();
}

// The height of the graph's layout box (its box and the lines under it).
int32_t LayoutHeight(ObjHandle graph) {
  GetAbsBox(graph);
  return Layout().drawBox.bottom - Layout().drawBox.top;
}

// An animated graph shows its animation line under its box, the range, step and count there
// to be edited; stopped by a click, its frame says "Click to Animate" at the bottom left. A count
// typed in the line gives the step, a step the count (in a cycle). Saved
// while it runs and opened again, it animates again once shown; Stop Animating takes the line
// away.
TEST_F(GraphEndToEnd, AnAnimatedGraphShowsItsAnimationLineAndResumesWhenOpened) {
  ObjHandle graph = RisingLineWithASelected();
  ASSERT_TRUE(graph);
  const int32_t plain = LayoutHeight(graph);
  ChooseMenu(kGraphMenu, kMenuStartAnimating);
  ASSERT_TRUE(WaitForFrame(1));
  EXPECT_GT(LayoutHeight(graph), plain);
  GetAbsBox(graph);
  const Zone box = GraphPixelBox(graph, Layout().drawBox.left, Layout().drawBox.top);
  const int first = FirstChildIndex(graph) + 2;
  for (int i = first; i < first + 3; ++i) {
    ObjHandle child = ChildAt(graph, i);
    EXPECT_EQ(Hdr(child).flags & kObjHidden, 0) << i;
    GetAbsBox(child);
    EXPECT_GE(Layout().drawBox.top, box.bottom) << i;
  }
  // The line's frame: a black rule across the window under the graph's box.
  const QImage window = Client()->grab().toImage();
  const NotebookWidget* widget = FrontNotebookWidget();
  const int x = (box.left + box.right) / 2 + widget->originX;
  int rules = 0;
  for (int y = box.bottom + widget->originY + 1; y < window.height(); ++y)
    rules += window.pixelColor(x, y) == QColor(Qt::black);
  EXPECT_GT(rules, 0);

  // A click stops it: the frame shown gets the words at its bottom left.
  const QImage frame = test::CachedGraphPicture(graph);
  QTest::mouseClick(Client(), Qt::LeftButton, {}, test::MiddleOf(graph));
  Pump();
  ASSERT_FALSE(gAnimatingGraph);
  const QImage stopped = test::CachedGraphPicture(graph);
  ASSERT_EQ(stopped.size(), frame.size());
  const int half = frame.height() / 2;
  EXPECT_NE(stopped.copy(0, half, frame.width() / 2, half), frame.copy(0, half, frame.width() / 2, half));
  EXPECT_EQ(stopped.copy(0, 0, frame.width(), half / 2), frame.copy(0, 0, frame.width(), half / 2));

  // In a cycle, a count typed into the line gives the step (b - a) / n, a step typed there the
  // count (b - a) / step.
  const int apart = QApplication::doubleClickInterval() + 100;
  auto typeInto = [&](int child, const char* text) {
    ObjHandle slot = ChildAt(graph, FirstChildIndex(graph) + 2 + child);
    QTest::qWait(apart);
    QTest::mouseClick(Client(), Qt::LeftButton, {}, test::MiddleOf(slot));
    Pump();
    test::SecondClickOfDouble(Client(), test::MiddleOf(slot));
    Pump();
    TypeText(text);
    Pump();
  };
  auto valueOf = [&](int child) {
    return std::stod(test::Print(ChildAt(graph, FirstChildIndex(graph) + 2 + child)));
  };
  typeInto(2, "4");
  EXPECT_NEAR(valueOf(1), std::numbers::pi / 2, 1e-6);
  typeInto(1, "1");
  EXPECT_NEAR(valueOf(2), 2 * std::numbers::pi, 1e-6);
  EXPECT_NEAR(valueOf(1), 1, 1e-12);

  // The edits dropped the frames and the stop: a click starts it again, over 0...2 pi in steps
  // of 1. Saved while it runs, the file names it; opened again, it runs.
  ASSERT_TRUE(WaitForImage(graph));
  QTest::qWait(apart);
  QTest::mouseClick(Client(), Qt::LeftButton, {}, test::MiddleOf(graph));
  Pump();
  ASSERT_EQ(gAnimatingGraph, graph);
  EXPECT_EQ(Animation().count, 6);
  const std::string path = (folder_ / "animated.zvn").string();
  ASSERT_TRUE(SaveExitAndReopen(path));
  graph = FirstGraph();
  ASSERT_TRUE(graph);
  ASSERT_TRUE(WaitForFrame(2));
  EXPECT_EQ(gAnimatingGraph, graph);
  const int32_t animated = LayoutHeight(graph);
  ChooseMenu(kGraphMenu, kMenuStopAnimating);
  EXPECT_FALSE(gAnimatingGraph);
  EXPECT_LT(LayoutHeight(graph), animated);
  CloseUnsavedAndQuit();
}

// A function's name typed over the animated variable in the animation line, then its opening
// bracket: the line takes the name in the variable's place at each key (the notebook encoded
// again each time), the bracket makes the function's template there with its empty slot
// selected, and a name typed into the slot fills it.
TEST_F(GraphEndToEnd, ATemplateTypedOverTheAnimatedVariableLeavesItsSlotSelected) {
  ObjHandle graph = RisingLineWithASelected();
  ASSERT_TRUE(graph);
  ChooseMenu(kGraphMenu, kMenuStartAnimating);
  ASSERT_TRUE(WaitForFrame(1));
  QTest::mouseClick(Client(), Qt::LeftButton, {}, test::MiddleOf(graph));
  Pump();
  ASSERT_FALSE(gAnimatingGraph);
  const ObjHandle variable = ChildAt(ChildAt(graph, FirstChildIndex(graph) + 2), 0);
  QTest::qWait(QApplication::doubleClickInterval() + 100);
  QTest::mouseClick(Client(), Qt::LeftButton, {}, test::MiddleOf(variable));
  Pump();
  test::SecondClickOfDouble(Client(), test::MiddleOf(variable));
  Pump();
  TypeText("abs(");
  Pump();
  const Selection* selection = CurrentSelection();
  ASSERT_TRUE(selection != nullptr && SelectionCount(*selection) == 1);
  const ObjHandle slot = selection->entries[0].obj;
  ASSERT_EQ(TypeOf(slot), '?');
  const ObjHandle range = ChildAt(graph, FirstChildIndex(graph) + 2);
  ObjHandle up = slot;
  while (up && ParentOf(up) != graph) up = ParentOf(up);
  EXPECT_EQ(up, range);
  TypeText("t");
  Pump();
  const std::string typed = test::Print(ChildAt(ChildAt(graph, FirstChildIndex(graph) + 2), 0));
  EXPECT_TRUE(typed.starts_with("abs(") && typed.ends_with("t)")) << typed;
  CloseUnsavedAndQuit();
}

// The window's pixels over the graph's box.
QImage WindowBox(ObjHandle graph) {
  const Zone box = GraphClientBox(graph);
  return Client()->grab().toImage().copy(box.left, box.top, box.right - box.left, box.bottom - box.top);
}

// The box the pixels that differ between two pictures of the same size lie in.
QRect DifferingPixels(const QImage& a, const QImage& b) {
  QRect differing;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) differing |= QRect(x, y, 1, 1);
  return differing;
}

// The longest row of black pixels inside the area.
int LongestBlackRow(const QImage& image, const QRect& area) {
  int longest = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(), row = 0; x <= area.right(); ++x) {
      row = qGray(image.pixel(x, y)) < 32 ? row + 1 : 0;
      longest = std::max(longest, row);
    }
  return longest;
}

// Graph > Start Animating with the idle passes held back: the first frame waits to be drawn, and
// meanwhile the graph shows the banner at the bottom left of its box (its film picture and
// "Generating this frame...") over the picture it had. Once every frame has been drawn the
// replay shows the frames without it.
TEST_F(GraphEndToEnd, AFrameBeingDrawnShowsTheGeneratingBannerOverTheGraph) {
  ObjHandle graph = RisingLineWithASelected();
  ASSERT_TRUE(graph);
  StopIdleTimer();
  Pump();
  const QImage before = WindowBox(graph);
  ChooseMenu(kGraphMenu, kMenuStartAnimating);
  Pump();
  ASSERT_EQ(gAnimatingGraph, graph);
  const QImage during = WindowBox(graph);
  ASSERT_EQ(during.size(), before.size());
  const QRect banner = DifferingPixels(before, during);
  ASSERT_FALSE(banner.isEmpty());
  EXPECT_LT(banner.right(), during.width() / 2);
  EXPECT_GT(banner.top(), during.height() / 2);
  // The film picture: black from side to side along its top (no text has such a row). The
  // frame around the box is left out.
  const int inset = 4;
  const QRect corner(inset, during.height() / 2, during.width() / 2, during.height() / 2 - inset);
  EXPECT_GE(LongestBlackRow(during, corner), 12);
  EXPECT_TRUE(Animation().frames.empty());

  StartIdleTimer();
  ASSERT_TRUE(WaitForFrame(Animation().count - 1));
  ASSERT_TRUE(WaitForFrame(2));
  StopIdleTimer();
  Pump();
  EXPECT_LT(LongestBlackRow(WindowBox(graph), corner), 12);
  StartIdleTimer();
  CloseUnsavedAndQuit();
}

// The animation line of a stopped animated graph: Up To switched to "one-way" by its pop-up works
// the step out again as (b - a) / (n - 1), so that ten frames run from 0 to 2 pi (a right click
// sets the Animation Speed, leaving the step as it is); the range
// replaced by a bare name b is made whole (b = ?...?) and the graph's statement a = value becomes
// b = value. With the header lines shown (by their corner button) the line stands on one row,
// wider than the graph's box. A number put for the range's variable ends the animation.
TEST_F(GraphEndToEnd, TheAnimationLinesUpToAndRangeKeepTheAnimationWhole) {
  ObjHandle graph = RisingLineWithASelected();
  ASSERT_TRUE(graph);
  ChooseMenu(kGraphMenu, kMenuStartAnimating);
  ASSERT_TRUE(WaitForFrame(1));
  const int apart = QApplication::doubleClickInterval() + 100;
  QTest::mouseClick(Client(), Qt::LeftButton, {}, test::MiddleOf(graph));
  Pump();
  ASSERT_FALSE(gAnimatingGraph);
  const int first = AnimationChildIndex(graph);
  auto child = [&](int k) { return ChildAt(graph, first + k); };

  // The item of value `value` chosen in the pop-up `choice` (of menu `menu`) opened by a click;
  // the choice's value then.
  auto choose = [&](PopupChoice& choice, int menu, uint32_t value, Qt::MouseButton button) {
    QTest::qWait(apart);
    test::ChooseWhenPopupOpens(*GetPopupMenu(menu), FindMenuItemByValue(menu, value));
    QTest::mouseClick(Client(), button, {}, ChoiceMiddle(graph, choice));
    Pump();
    return choice.value;
  };
  EXPECT_EQ(choose(GraphOf(graph).upTo, kUpToMenu, 0, Qt::LeftButton), 0u);
  EXPECT_NEAR(std::stod(test::Print(child(1))), 2 * std::numbers::pi / 9, 1e-9);
  EXPECT_EQ(test::Print(child(2)), "10");
  // A right click opens the Animation Speed pop-up as the left one does.
  EXPECT_EQ(choose(GraphOf(graph).speed, kSpeedMenu, 4, Qt::RightButton), 4u);
  EXPECT_NEAR(std::stod(test::Print(child(1))), 2 * std::numbers::pi / 9, 1e-9);
  ASSERT_TRUE(WaitForImage(graph));
  QTest::qWait(apart);
  QTest::mouseClick(Client(), Qt::LeftButton, {}, test::MiddleOf(graph));
  Pump();
  ASSERT_EQ(gAnimatingGraph, graph);
  EXPECT_EQ(Animation().count, 10);
  EXPECT_NEAR(Animation().start + 9 * Animation().step, 2 * std::numbers::pi, 1e-9);
  ASSERT_TRUE(WaitForFrame(2));

  // The whole range selected (a click on its variable, then Select Out) and b typed over it.
  QTest::qWait(apart);
  DragThrough(test::MiddleOf(ChildAt(child(0), 0)), {test::MiddleOf(ChildAt(child(0), 0))});
  Pump();
  ASSERT_FALSE(gAnimatingGraph);
  for (int k = 0; k < 4 && gCurDoc->selection.entries[0].obj != child(0); ++k)
    ChooseMenu(kEditMenu, kMenuSelectOut);
  ASSERT_EQ(gCurDoc->selection.entries[0].obj, child(0));
  TypeText("b");
  EXPECT_EQ(test::Print(child(0)), "b=?:?");
  const ObjHandle statement = FindAnimatedVarStatement(graph, kNoObj);
  ASSERT_TRUE(statement);
  EXPECT_EQ(test::Print(ChildAt(ChildAt(statement, 0), 0)), "b");
  // In the file: the graph's range b = ?...? and its statement ~A(b = value).
  std::string text = NotebookText();
  // Long records go on over lines that end in '~' and start with a blank.
  for (const char* wrap : {"~\r\n ", "~\n "})
    for (size_t at = text.find(wrap); at != std::string::npos; at = text.find(wrap))
      text.erase(at, std::strlen(wrap));
  EXPECT_NE(text.find("(b=?...?)"), std::string::npos) << text;
  EXPECT_NE(text.find("~A(b="), std::string::npos) << text;

  // The header lines shown: the line on one row, from the range to the Animation Speed, its
  // frame reaching past the box. The corner buttons answer once the edited graph is drawn again.
  ASSERT_TRUE(WaitForImage(graph));
  const QRect header = CornerButtonRect(graph, kHeaderButton);
  QTest::qWait(apart);
  DragThrough(header.center(), {header.center()});
  Pump();
  ASSERT_NE(GraphOf(graph).flags & kGraphHeaderShown, 0);
  const int rangeRow = test::MiddleOf(child(0)).y();
  EXPECT_LT(std::abs(ChoiceMiddle(graph, GraphOf(graph).speed).y() - rangeRow), 8);
  const Zone box = GraphClientBox(graph);
  const QImage window = Client()->grab().toImage();
  int ruleRight = 0;
  for (int y = box.bottom + 1; y < box.bottom + 12; ++y)
    for (int x = box.right; x < window.width(); ++x)
      if (window.pixelColor(x, y) == QColor(Qt::black)) ruleRight = std::max(ruleRight, x);
  EXPECT_GT(ruleRight, box.right + 40);

  // A number typed for the range's variable: once drawn, the graph is no longer animated (its
  // statement b = value goes).
  QTest::qWait(apart);
  DragThrough(test::MiddleOf(ChildAt(child(0), 0)), {test::MiddleOf(ChildAt(child(0), 0))});
  Pump();
  ASSERT_EQ(PrintSel(), "b");
  TypeText("5");
  for (int k = 0; k < 100 && (GraphOf(graph).flags & kGraphAnimated) != 0; ++k) {
    Pump();
    QTest::qWait(20);
  }
  EXPECT_EQ(GraphOf(graph).flags & kGraphAnimated, 0);
  EXPECT_EQ(NotebookText().find("~A(b="), std::string::npos);
  CloseUnsavedAndQuit();
}

// Animating y = x + a b over a: the first frame cannot be drawn (b has no value), so the animation
// stops as soon as the idle pass tries it, the user is told why, and the graph shows the failure
// in its red frame.
TEST_F(GraphEndToEnd, AnAnimationWhoseFrameFailsStopsAndTheGraphShowsWhy) {
  ObjHandle graph = StartAndGraph("y=x+a*b", kMenuGraphCurve, true);
  ASSERT_TRUE(graph);
  ASSERT_TRUE(ClickOnName("a"));
  std::vector<std::string> alerts;
  TheShellHost().messageBoxScript = [&](const char* text, unsigned) {
    alerts.emplace_back(text);
    return static_cast<int>(IDOK);
  };
  ChooseMenu(kGraphMenu, kMenuStartAnimating);
  for (int k = 0; k < 100 && gAnimatingGraph; ++k) {
    Pump();
    QTest::qWait(20);
  }
  EXPECT_FALSE(gAnimatingGraph);
  EXPECT_EQ(alerts.size(), 1u);
  EXPECT_TRUE(Animation().frames.empty());
  ASSERT_TRUE(WaitForImage(graph));
  EXPECT_GT(FailureInk(Grab(graph)), 50);
  CloseUnsavedAndQuit();
}

// A saddle turning about the z axis as a runs from 0 to 2 pi (by 2 a: it is its own image a half
// turn on), animated and saved from the Graph menu: ten frames of the 3D graph, each turned
// further than the one before. With ZV_SCREENSHOT_DIR set the GIF is kept there
// (docs/graph_spin.gif).
TEST_F(GraphEndToEnd, ASpinningSurfaceIsSavedAsAnAnimatedGif) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  ObjHandle graph =
      GraphTypedEquation("z=((x*x-y*y)*cos(2*a)+2*x*y*sin(2*a))/3", kMenuGraphSurface);
  ASSERT_TRUE(graph);
  ASSERT_TRUE(WaitForImage(graph));
  ASSERT_TRUE(ClickOnName("a"));
  GraphOf(graph).speed.value = 4;  // 15 frames a second
  ChooseMenu(kGraphMenu, kMenuStartAnimating);
  ASSERT_EQ(gAnimatingGraph, graph);
  const std::string path = (folder_ / "spin.gif").string();
  AnswerFileDialogs(path);
  ChooseMenu(kGraphMenu, kMenuAnimationGif);
  const std::vector<QImage> frames = test::ReadGifAnimation(path).frames;
  ASSERT_EQ(frames.size(), 10u);
  // The middle of the picture (clear of the frame number and value in the corners) differs.
  const QRect middle(frames[0].width() / 4, frames[0].height() / 4, frames[0].width() / 2,
                     frames[0].height() / 2);
  for (size_t k = 1; k < frames.size(); ++k)
    EXPECT_NE(frames[k].copy(middle), frames[k - 1].copy(middle)) << k;
  if (const char* docs = std::getenv("ZV_SCREENSHOT_DIR"))
    std::filesystem::copy_file(path, std::string(docs) + "/graph_spin.gif",
                               std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(gAnimatingGraph, graph);  // saving leaves it playing
  CloseUnsavedAndQuit();
}

// A small reader of the VRML scenes the program writes: the numbers of each bracketed list after
// a keyword, in order.
struct VrmlScene {
  std::vector<std::vector<double>> points, colours;
  std::vector<std::vector<long>> faces;
  int lights = 0;
  bool crlf = true;
};

VrmlScene ReadVrml(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  VrmlScene scene;
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
    scene.crlf = scene.crlf && at > 0 && text[at - 1] == '\r';
  EXPECT_EQ(text.rfind("#VRML V1.0 ascii", 0), 0u);
  // Commas become words of their own: a point or colour row ends at its comma, a face at -1.
  std::string spaced;
  for (char c : text) spaced += c == ',' ? std::string(" , ") : std::string(1, c);
  std::istringstream words(spaced);
  std::string word, list;
  std::vector<double> row;
  while (words >> word) {
    if (word == "DirectionalLight") ++scene.lights;
    if (word == "point" || word == "diffuseColor" || word == "coordIndex") list = word;
    if (word == "]") list.clear();
    if (list.empty() || word == list || word == "[") continue;
    if (word != ",") {
      row.push_back(std::stod(word));
      if (list == "coordIndex" && row.back() == -1) {
        scene.faces.push_back(std::vector<long>(row.begin(), row.end() - 1));
        row.clear();
      }
      continue;
    }
    if (list == "point") scene.points.push_back(row);
    if (list == "diffuseColor") scene.colours.push_back(row);
    if (list != "coordIndex") row.clear();
  }
  return scene;
}

// Graph > Export Graph > Generate VRML File... on the surface z = x y / 9 on a 5 x 5 mesh: the
// scene holds its 25 points in the cube of side 80 (z with the sign of x y), one colour per cell,
// two triangles per cell (the k-th and the (k + 16)-th the same cell), and the lights its Optical
// setting chooses. Generate AI-EPS File... writes the Illustrator-style PostScript, the same size
// in points as Generate EPS File... writes.
TEST_F(GraphEndToEnd, ExportingASurfaceWritesVrmlAndIllustratorPostScript) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  ObjHandle graph = GraphTypedEquation("z=x*y/9", kMenuGraphSurface);
  ASSERT_TRUE(graph);
  GraphOf(graph).resolution = 2;
  RedrawGraph(graph, true);
  ASSERT_TRUE(WaitForImage(graph));
  std::string proposed, path = (folder_ / "saddle.wrl").string();
  TheShellHost().fileDialogScript = [&](const FileDialogRequest& request, std::string& chosen) {
    proposed = request.fileName;
    chosen = path;
    return true;
  };
  ChooseMenu(kGraphMenu, kMenuExportVrml);
  EXPECT_NE(proposed.find("3d.wrl"), std::string::npos) << proposed;
  const VrmlScene scene = ReadVrml(path);
  EXPECT_TRUE(scene.crlf);
  ASSERT_EQ(scene.points.size(), 25u);
  ASSERT_EQ(scene.colours.size(), 16u);
  ASSERT_EQ(scene.faces.size(), 32u);
  for (const auto& p : scene.points) {
    ASSERT_EQ(p.size(), 3u);
    for (double v : p) EXPECT_LE(std::fabs(v), 40.0);
    if (std::fabs(p[0] * p[1]) > 1) {
      EXPECT_EQ(p[2] > 0, p[0] * p[1] > 0) << p[0] << " " << p[1] << " " << p[2];
    }
  }
  for (const auto& c : scene.colours) {
    ASSERT_EQ(c.size(), 3u);
    for (double v : c) EXPECT_TRUE(v >= 0 && v <= 1.0001) << v;
  }
  for (size_t k = 0; k < 16; ++k) {
    ASSERT_EQ(scene.faces[k].size(), 3u);
    EXPECT_EQ(scene.faces[k][0], scene.faces[k + 16][0]);
    EXPECT_EQ(scene.faces[k][2], scene.faces[k + 16][1]);
    for (long index : scene.faces[k]) EXPECT_LT(index, 25);
  }
  const std::map<int, int> lightsByOptical{{1, 4}, {2, 4}, {3, 4}, {4, 2}, {5, 6}, {6, 6}};
  ObjHandle plot;
  for (int i = FirstProp(graph); i < ChildCount(graph) && !plot; ++i)
    if (TypeOf(ChildAt(graph, i)) == 'D') plot = ChildAt(graph, i);
  ASSERT_TRUE(plot);
  EXPECT_EQ(scene.lights, lightsByOptical.at(PlotOf(plot).choice[1].value));

  // Each PostScript form at its own unit, the same size in points.
  auto written = [&](int item, const char* name) {
    path = (folder_ / name).string();
    ChooseMenu(kGraphMenu, item);
    EXPECT_NE(proposed.find("PostScr.eps"), std::string::npos) << proposed;
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  auto boundingBox = [](const std::string& text) {
    int left = -1, top = -1, width = -1, height = -1;
    const size_t at = text.find("%%BoundingBox:");
    if (at != std::string::npos)
      std::sscanf(text.c_str() + at, "%%%%BoundingBox: %d %d %d %d", &left, &top, &width, &height);
    return std::pair{width, height};
  };
  const std::string ai = written(kMenuExportAiEps, "saddle.ai.eps"),
                    eps = written(kMenuExportEps, "saddle.eps");
  EXPECT_EQ(ai.rfind("%!PS-Adobe-3.0", 0), 0u);
  EXPECT_NE(ai.find("%%DocumentProcessColors: Black"), std::string::npos);
  EXPECT_NE(ai.find("%%EOF"), std::string::npos);
  EXPECT_EQ(ai.find(" clip"), std::string::npos);
  EXPECT_EQ(eps.rfind("%!PS-Adobe-2.0 EPSF", 0), 0u);
  const auto [aiWidth, aiHeight] = boundingBox(ai);
  const auto [epsWidth, epsHeight] = boundingBox(eps);
  EXPECT_GT(epsWidth, 100);
  EXPECT_NEAR(aiWidth, epsWidth, 2);
  EXPECT_NEAR(aiHeight, epsHeight, 2);
  CloseUnsavedAndQuit();
}

// A new table shows its title icon and its expand box; a 2D graph's frame shows its kind at the
// top left and the resize grip at the bottom right; a 3D graph's also the nearest cube face at
// the bottom left.
TEST_F(GraphEndToEnd, TablesAndGraphFramesShowTheirIcons) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  const ObjHandle table = TabulateParabola();
  ASSERT_TRUE(table);
  Pump();
  QImage picture = Client()->grab().toImage();
  const QRect tableArea = ClientRect(table);
  EXPECT_TRUE(IconShown(picture, tableArea, {8210, 8209, 13840}));
  EXPECT_TRUE(IconShown(picture, tableArea, {8262, 14288, 14352, 8264, 14384, 14416}));
  EXPECT_FALSE(IconShown(picture, tableArea, {8212, 8211, 13856}));
  CloseUnsavedAndQuit();

  ObjHandle graph = StartAndGraph("y=x^2+1", kMenuGraphCurve);
  ASSERT_TRUE(graph);
  picture = Client()->grab().toImage();
  EXPECT_TRUE(IconShown(picture, GraphCorner(graph, false, false), {8226, 8225}));
  EXPECT_TRUE(IconShown(picture, GraphCorner(graph, true, true), {8257, 8258, 14224}));
  EXPECT_FALSE(
      IconShown(picture, GraphCorner(graph, false, true), {8251, 8245, 8252, 8246, 8253, 8247}));
  CloseUnsavedAndQuit();

  graph = StartWithCoarseSurface("z=x*y");
  ASSERT_TRUE(graph);
  picture = Client()->grab().toImage();
  EXPECT_TRUE(IconShown(picture, GraphCorner(graph, false, false), {8228, 8227, 13984}));
  EXPECT_TRUE(IconShown(picture, GraphCorner(graph, true, true), {8257, 8258, 14224}));
  EXPECT_TRUE(IconShown(picture, GraphCorner(graph, false, true),
                        {8251, 8245, 14128, 8252, 8246, 14144, 8253, 8247, 14160, 8254, 8248, 14176,
                         8255, 8249, 14192, 8256, 8250, 14208}));
  CloseUnsavedAndQuit();
}

// A graph's rows in order, each as its type and outline level ("Q0" for a comment at the top,
// "+" after a folded one, then its words, "_" for a space; the name after a declaration):
// "Q0+Some_title V1left ...".
std::string GraphRows(ObjHandle graph) {
  std::string rows;
  for (int i = FirstProp(graph); i < ChildCount(graph); ++i) {
    const ObjHandle row = ChildAt(graph, i);
    if (!rows.empty()) rows += ' ';
    rows += static_cast<char>(TypeOf(row));
    rows += std::to_string(Hdr(row).outlineLevel);
    if (TypeOf(row) == 'Q' && (Hdr(row).flags & kObjCollapsed) != 0) rows += '+';
    if (TypeOf(row) == 'Q') {
      const eParagraph& paragraph = CommentParagraphOf(row);
      for (int32_t k = 0; k < paragraph.childCount; ++k) {
        const eExpr* word = paragraph.child(k);
        rows += word->isWord() ? std::string(static_cast<const eWord*>(word)->text()) : "_";
      }
    }
    if (TypeOf(row) == 'V')
      for (char c : test::Print(ChildAt(row, 0)))
        if (c != '\'') rows += c;
  }
  return rows;
}

// Graph > 2D Graph > Curve on y = x^2 + 1 and Graph > 3D Graph > Surface on z = x y: the graph's
// first row is the folded comment "Graph Building Blocks" holding the declarations of its bound
// names, then its axes and grid lines; its data plot follows the comment's block. With its header
// shown (the corner button) the graph shows the comment and its plot, not the declarations. Saved
// and opened again, the comment still holds them folded, and the graph zoomed out by its rocket
// button is computed anew over the bound names.
TEST_F(GraphEndToEnd, ANewGraphsBoundNamesStandFoldedUnderGraphBuildingBlocks) {
  const struct {
    const char* equation;
    int item;
    const char* rows;
  } kinds[] = {
      {"y=x^2+1", kMenuGraphCurve, "Q0+Graph_Building_Blocks X1 X1 R1 R1 V1left V1right V1bottom V1top L0"},
      {"z=x*y", kMenuGraphSurface, "Q0+Graph_Building_Blocks X1 X1 X1 V1west V1east V1south V1north V1bottom V1top D0"},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.equation);
    ObjHandle graph = StartAndGraph(kind.equation, kind.item);
    ASSERT_TRUE(graph);
    EXPECT_EQ(GraphRows(graph), kind.rows);
    const QRect header = CornerButtonRect(graph, kHeaderButton);
    DragThrough(header.center(), {header.center()});
    Pump();
    ASSERT_NE(GraphOf(graph).flags & kGraphHeaderShown, 0);
    ASSERT_TRUE(WaitForImage(graph));
    Pump();
    if (const char* docs = std::getenv("ZV_SCREENSHOT_DIR"))
      MainFrame()->widget->grab().save(QString::fromLocal8Bit(docs) + "/graph_building_blocks_" +
                                       QString::number(TypeOf(graph)) + ".png");
    // The rows the header shows, and the height they take under the graph's box.
    std::string shown;
    for (int i = FirstProp(graph); i < ChildCount(graph); ++i)
      if ((Hdr(ChildAt(graph, i)).flags & kObjHidden) == 0) shown += static_cast<char>(TypeOf(ChildAt(graph, i)));
    EXPECT_EQ(shown, std::string("Q") + kind.rows[std::strlen(kind.rows) - 2]);

    const std::string text = NotebookText();
    ASSERT_TRUE(SaveExitAndReopen((folder_ / "folded.zvn").string()));
    EXPECT_EQ(NotebookText(), text);
    graph = FirstGraph();
    ASSERT_TRUE(graph);
    EXPECT_EQ(GraphRows(graph), kind.rows);
    ASSERT_TRUE(WaitForImage(graph));
    const std::string ranges = test::Print(ChildAt(graph, FirstChildIndex(graph)));
    const BitmapPort* drawn = GetCachedPict(KeyOf(graph));
    const QRect rocket = CornerButtonRect(graph, kRocketButton);
    DragThrough(rocket.center(), {rocket.center()});
    Pump();
    EXPECT_NE(test::Print(ChildAt(graph, FirstChildIndex(graph))), ranges);
    ASSERT_TRUE(test::WaitForNewGraphImage(graph, drawn));
    const GraphPixels pixels = Grab(graph);
    EXPECT_EQ(FailureInk(pixels), 0);
    if (TypeOf(graph) == 'G') {
      EXPECT_GT(pixels.InkNear(2, 5), 0);
      EXPECT_GT(pixels.InkNear(-2.5, 7.25), 0);
    }
    CloseUnsavedAndQuit();
  }
}


// Idle passes, the idle timer's period apart; how many of them drew the graph again (each
// drawing caches a new picture).
int DrawingsOver(ObjHandle graph, int passes) {
  int drawings = 0;
  const BitmapPort* shown = GetCachedPict(KeyOf(graph));
  for (int k = 0; k < passes; ++k) {
    QTest::qWait(static_cast<int>(kIdleTimerMs) + 20);
    Pump();
    const BitmapPort* now = GetCachedPict(KeyOf(graph));
    drawings += now != shown;
    shown = now;
  }
  return drawings;
}

// A declaration row copied and pasted below the graph of y = x^2 + 1 declares x twice: the paste
// says so once. Drawing the graph again (the paste changed the notebook) says nothing more and
// leaves the selection alone, and the graph then keeps its picture through the idle passes.
TEST_F(GraphEndToEnd, ANameDeclaredTwiceIsReportedOnceNotAtEveryDrawing) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  ASSERT_TRUE(TypeAndSelect("y=x^2+1"));
  ChooseMenu(kGraphMenu, kMenuGraphCurve);
  const ObjHandle graph = FirstGraph();
  ASSERT_TRUE(graph);
  ASSERT_TRUE(WaitForImage(graph));
  EXPECT_EQ(DrawingsOver(graph, 5), 0);

  std::vector<std::string> alerts;
  TheShellHost().messageBoxScript = [&alerts](const char* text, unsigned) {
    alerts.emplace_back(text != nullptr ? text : "");
    return static_cast<int>(IDOK);
  };
  ClearSelection();
  Select_Nowin(FindDeclByName(gCurDoc->root, "x"), kRangeWhole);
  ChooseMenu(kEditMenu, kMenuCopy);
  const ObjHandle last = ChildAt(gCurDoc->root, ChildCount(gCurDoc->root) - 1);
  QTest::mouseClick(Client(), Qt::LeftButton, {}, QPoint(40, ClientRect(last).bottom() + 20));
  Pump();
  ChooseMenu(kEditMenu, kMenuPaste);
  Pump();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(alerts[0].find("declared twice"), std::string::npos) << alerts[0];
  const Selection selected = gCurDoc->selection;

  EXPECT_GE(DrawingsOver(graph, 10), 1);
  EXPECT_EQ(alerts.size(), 1u);
  EXPECT_EQ(SelectionCount(gCurDoc->selection), SelectionCount(selected));
  EXPECT_EQ(gCurDoc->selection.entries[0].obj, selected.entries[0].obj);
  EXPECT_NE(GetCachedPict(KeyOf(graph)), nullptr);
  EXPECT_EQ(DrawingsOver(graph, 10), 0);
  FailOnAlerts();
  CloseUnsavedAndQuit();
}

}  // namespace
}  // namespace zv
