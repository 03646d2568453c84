// A graph on screen, on paper and on the clipboard, in the running program driven by real Qt
// events: a curve made with the toolbar's Curve button is drawn by the idle passes without a
// click; a curve that leaves its ranges stays inside the plot area; the notebook printed to PDF
// shows the curve at the page's resolution (read back with poppler's pdftoppm); a title tag shows
// whole on screen and on paper; Copy as Picture puts the graph as the window draws it on the
// clipboard.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPrinter>
#include <QTest>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/notebook_writer.h"
#include "core/streams.h"
#include "core/text_output.h"
#include "core/sel_range.h"
#include "core/selection.h"
#include "core/graph_records.h"
#include "graphs/corner_buttons.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_metrics.h"
#include "platform/gdi/print_dialog_script.h"
#include "platform/sys/instance_channel.h"
#include "platform/win/dialogs.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "ports/bitmap_port.h"
#include "ports/display.h"
#include "ports/picture_cache.h"
#include "shell/app/graph_dialogs.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/toolbars.h"
#include "shell/ui/dialog_toolkit.h"
#include "tests/support/dialog_script.h"
#include "tests/support/graph_screen.h"
#include "tests/support/notebook_window_fixture.h"
#include "tests/support/pdf_reader.h"
#include "tests/support/pointer_moves.h"
#include "tests/support/program_driver.h"
#include "view/layout/layout.h"
#include "view/layout/layout_pass.h"

namespace zv::test {
namespace {

constexpr int kFileMenu = 1, kEditMenu = 2, kGraphMenu = 5;

// Where points of the graph land in a picture of it: its plot area there and its ranges.
struct PlotMap {
  Zone area{};
  double low[2] = {0, 0}, high[2] = {1, 1};
  int X(double x) const {
    return area.left + static_cast<int>(std::lround((x - low[0]) / (high[0] - low[0]) *
                                                    (area.right - area.left)));
  }
  int Y(double y) const {
    return area.bottom - static_cast<int>(std::lround((y - low[1]) / (high[1] - low[1]) *
                                                      (area.bottom - area.top)));
  }
};

// The pixels of the picture within r of the graph point (x, y) darker than the grey `below` (a
// printed hairline rendered at a screen's resolution is a light grey).
int DarkNear(const QImage& image, const PlotMap& map, double x, double y, int r = 2,
             int below = 128) {
  int dark = 0;
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      const QPoint p(map.X(x) + dx, map.Y(y) + dy);
      dark += image.valid(p) && qGray(image.pixel(p)) < below;
    }
  return dark;
}

class GraphOutputTest : public NotebookWindowTest {
 protected:
  // The program listens for hand-offs in a runtime folder of this process's own, so that another
  // copy of the program running beside the tests never answers for it.
  void SetUp() override {
    std::filesystem::create_directories(folder_);
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    NotebookWindowTest::SetUp();
  }
  void TearDown() override {
    win::SetPrintDialogScript(nullptr);
    NotebookWindowTest::TearDown();
    std::filesystem::remove_all(folder_);
  }

  static ObjHandle FirstGraph() {
    for (int i = FirstProp(gCurDoc->root); i < ChildCount(gCurDoc->root); ++i)
      if (IsGraph(ChildAt(gCurDoc->root, i))) return ChildAt(gCurDoc->root, i);
    return kNoObj;
  }

  // Clicks the toolbar's button: the press, then the release once the button's loop holds the
  // mouse.
  void ClickToolbarButton(int index) {
    QWidget* strip = ToolbarStripWindow(0)->widget->client();
    const int width = strip->width() / 18;
    const QPoint middle(index * width + width / 2, strip->height() / 2);
    QTest::mousePress(strip, Qt::LeftButton, {}, middle);
    Scripted({[strip, middle] { QTest::mouseRelease(strip, Qt::LeftButton, {}, middle); }}, Pump);
  }

  // The graph's box and plot map in the window's client, at the screen's scale.
  static PlotMap ClientMap(ObjHandle graph, Zone* box = nullptr) {
    GetAbsBox(graph);
    const Zone at = Layout().drawBox;
    std::unique_ptr<BitmapPort> measure(
        NewBitmapPort(Zone{0, 0, 1, 1, 0, 0}, ScreenTextScale(), kScreenDepth));
    LayoutPass pass(*measure, &gCurDoc->settings);
    SetupGraphTransform(graph, at.left + Front()->originX, at.top + Front()->originY);
    const GraphCoords& c = CurrentGraphCoords();
    if (box != nullptr) *box = c.box;
    PlotMap map;
    map.area = c.plotArea;
    for (int axis = 0; axis < 2; ++axis) {
      map.low[axis] = c.low[axis];
      map.high[axis] = c.high[axis];
    }
    return map;
  }

  // The equation typed and selected (Select Out from the caret until the equation is selected,
  // not its row: the highlight of a row covers the graph made under it).
  static void TypeAndSelectEquation(const char* equation) {
    TypeText(equation);
    for (int k = 0; k < 6 && TypeOf(gCurDoc->selection.entries[0].obj) != '='; ++k)
      ChooseMenu(kEditMenu, kMenuSelectOut);
  }

  // y = x^2 + 1 typed, selected and graphed with the toolbar's Curve button: x over -3...3, y
  // over 1...10; the graph, once the idle passes have drawn it.
  ObjHandle ParabolaFromTheToolbar() {
    TypeAndSelectEquation("y=x^2+1");
    ClickToolbarButton(0);
    ObjHandle graph = FirstGraph();
    return graph && WaitForGraphImage(graph) ? graph : kNoObj;
  }

  // File > Print Notebook... into a PDF in the test's folder, rendered by pdftoppm at `dpi` in
  // grey; the first page's picture.
  QImage PrintFirstPage(int dpi) {
    std::filesystem::create_directories(folder_);
    const std::string pdf = (folder_ / "graph.pdf").string();
    win::SetPrintDialogScript([pdf](QPrinter& printer, bool) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(pdf));
      return true;
    });
    ChooseMenu(kFileMenu, kMenuPrintNotebook);
    const std::string png = (folder_ / "page").string();
    RunTool("pdftoppm", {"-png", "-gray", "-singlefile", "-r", QString::number(dpi), "-f", "1",
                         "-l", "1", QString::fromStdString(pdf), QString::fromStdString(png)});
    return QImage(QString::fromStdString(png + ".png"));
  }

  std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("zv_graph_output_" + std::to_string(::getpid()));
};

// A printed hairline rendered at a screen's resolution is a light grey.
constexpr int kPrintedInk = 230;

// Rows of the page whose dark run is nearly the page's longest: the graph frame's top and bottom
// edges (text and the curve make no run that long). The frame found, in page pixels.
QRect FrameOnPage(const QImage& page) {
  int longest = 0;
  std::vector<std::pair<int, int>> runs(
      static_cast<size_t>(page.height()));  // per row: left, length
  for (int y = 0; y < page.height(); ++y) {
    int start = -1;
    for (int x = 0; x <= page.width(); ++x) {
      const bool dark = x < page.width() && qGray(page.pixel(x, y)) < kPrintedInk;
      if (dark && start < 0) start = x;
      if (!dark && start >= 0) {
        if (x - start > runs[static_cast<size_t>(y)].second)
          runs[static_cast<size_t>(y)] = {start, x - start};
        start = -1;
      }
    }
    longest = std::max(longest, runs[static_cast<size_t>(y)].second);
  }
  QRect frame;
  for (int y = 0; y < page.height(); ++y)
    if (runs[static_cast<size_t>(y)].second * 10 >= longest * 9)
      frame |= QRect(runs[static_cast<size_t>(y)].first, y, runs[static_cast<size_t>(y)].second, 1);
  return frame;
}

TEST_F(GraphOutputTest, ACurveFromTheToolbarIsDrawnWithoutAClickAndStaysInItsPlotArea) {
  ObjHandle graph = ParabolaFromTheToolbar();
  ASSERT_TRUE(graph);
  QImage shown = Client()->grab().toImage();
  PlotMap map = ClientMap(graph);
  EXPECT_GT(DarkNear(shown, map, 1, 2), 0);
  EXPECT_GT(DarkNear(shown, map, 2.5, 7.25), 0);
  EXPECT_EQ(DarkNear(shown, map, -1, 5), 0);

  // Retyped as y = x^3 (the sum selected by a double click between its terms): the ranges stay,
  // and the curve above y = 10 is cut off at the top of the plot area.
  const BitmapPort* old = GetCachedPict(KeyOf(graph));
  ObjHandle statement = ChildAt(gCurDoc->root, IndexInParent(graph) - 1);
  ObjHandle sum = ChildAt(ChildAt(statement, 0), 1);
  const Zone left = Abs(ChildAt(sum, 0)), right = Abs(ChildAt(sum, 1));
  const QPoint gap =
      ClientPoint(ZonePoint{(left.right + right.left) / 2, (left.top + left.bottom) / 2});
  QTest::mouseClick(Client(), Qt::LeftButton, {}, gap);
  Pump();
  SecondClickOfDouble(Client(), gap);
  Pump();
  TypeText("x^3");
  for (int k = 0; k < 100 && GetCachedPict(KeyOf(graph)) == old; ++k) {
    Pump();
    QTest::qWait(50);
  }
  ASSERT_TRUE(WaitForGraphImage(graph));
  shown = Client()->grab().toImage();
  Zone box{};
  map = ClientMap(graph, &box);
  EXPECT_GT(DarkNear(shown, map, 2, 8), 0);
  // Between the frame and the plot area's top, over x = 2.2 ... 2.7 (y = x^3 above 10 there):
  // nothing of the curve.
  int margin = 0;
  for (int y = box.top + 2 * CurrentGraphMetrics().gap + 1; y < map.area.top - 1; ++y)
    for (int x = map.X(2.2); x <= map.X(2.7); ++x) margin += qGray(shown.pixel(x, y)) < 200;
  EXPECT_EQ(margin, 0);
}

// A new graph's y range holds the whole curve: both humps of y = x^3 - 10x (at x = -1.83 and
// 1.83, y = 12.17 and -12.17) lie inside the plot area and are drawn, not cut flat at its edges.
TEST_F(GraphOutputTest, ANewCurvesRangeShowsItsHumps) {
  TypeAndSelectEquation("y=x^3-10*x");
  ClickToolbarButton(0);
  ObjHandle graph = FirstGraph();
  ASSERT_TRUE(graph && WaitForGraphImage(graph));
  const QImage shown = Client()->grab().toImage();
  const PlotMap map = ClientMap(graph);
  const double hump = std::sqrt(10.0 / 3), height = hump * (10 - hump * hump);
  for (const auto& [x, y] : {std::pair{-hump, height}, {hump, -height}}) {
    EXPECT_GT(map.Y(y), map.area.top) << x;
    EXPECT_LT(map.Y(y), map.area.bottom) << x;
    EXPECT_GT(DarkNear(shown, map, x, y), 0) << x;
  }
}

// The lone large value a pole gives a new curve's samples is pulled in: y = 1/(x + 3.01) is 100 at
// the end x = -3, which lies above the plot area, so that the rest of the curve stands up in it
// rather than lying flat along its bottom.
TEST_F(GraphOutputTest, ANewCurvesRangePullsInThePolesLoneValue) {
  TypeAndSelectEquation("y=1/(x+3.01)");
  ClickToolbarButton(0);
  ObjHandle graph = FirstGraph();
  ASSERT_TRUE(graph && WaitForGraphImage(graph));
  const QImage shown = Client()->grab().toImage();
  const PlotMap map = ClientMap(graph);
  EXPECT_LT(map.Y(100), map.area.top);
  const double nearPole = 1 / (-2 + 3.01), far = 1 / (2 + 3.01);
  EXPECT_GT(map.Y(far) - map.Y(nearPole), (map.area.bottom - map.area.top) / 10);
  EXPECT_GT(DarkNear(shown, map, -2, nearPole), 0);
  EXPECT_GT(DarkNear(shown, map, 2, far), 0);
}

// The top of a hump stays inside a new curve's range: x 2^(-x) over -3...3 falls to -24 on the
// left, and its maximum 1/(e ln 2) at x = 1/ln 2 lies inside the plot area and is drawn.
TEST_F(GraphOutputTest, ANewCurvesRangeKeepsTheTopOfItsHump) {
  TypeAndSelectEquation("y=x*2^(-x)");
  ClickToolbarButton(0);
  ObjHandle graph = FirstGraph();
  ASSERT_TRUE(graph && WaitForGraphImage(graph));
  const QImage shown = Client()->grab().toImage();
  const PlotMap map = ClientMap(graph);
  const double at = 1 / std::log(2.0), top = at * std::pow(2.0, -at);
  EXPECT_GT(map.Y(top), map.area.top);
  EXPECT_LT(map.Y(top), map.area.bottom);
  EXPECT_GT(DarkNear(shown, map, at, top), 0);
}

// With Graph Prefs > Always Redraw off a new graph waits for a click ("Click to Redraw"); Graph
// Prefs > Redraw Now draws it.
TEST_F(GraphOutputTest, RedrawNowDrawsTheGraphsThatWaitForAClick) {
  ChooseMenu(kGraphMenu, kMenuAlwaysRedraw);
  ASSERT_NE(gCurDoc->settings.alwaysRedrawOff, 0);
  TypeAndSelectEquation("y=x^2+1");
  ClickToolbarButton(0);
  ObjHandle graph = FirstGraph();
  ASSERT_TRUE(graph);
  for (int k = 0; k < 5; ++k) {
    Pump();
    QTest::qWait(50);
  }
  EXPECT_EQ(GetCachedPict(KeyOf(graph)), nullptr);
  EXPECT_EQ(DarkNear(Client()->grab().toImage(), ClientMap(graph), 1, 2), 0);
  ChooseMenu(kGraphMenu, kMenuRedrawNow);
  ASSERT_TRUE(WaitForGraphImage(graph));
  EXPECT_GT(DarkNear(Client()->grab().toImage(), ClientMap(graph), 1, 2), 0);
}

// The front notebook's graph, if it holds one.
ObjHandle GraphIn(const NotebookDoc& doc) {
  for (int i = FirstProp(doc.root); i < ChildCount(doc.root); ++i)
    if (IsGraph(ChildAt(doc.root, i))) return ChildAt(doc.root, i);
  return kNoObj;
}

// A second start of the program hands it a notebook while Graph Variables, opened by the
// toolbar's Curve button, waits for its answer: the notebook opens once the question is answered,
// and the graph goes into the notebook the button was pressed in, with nothing to say.
TEST_F(GraphOutputTest, AHandOffWaitsForTheQuestionThatIsUp) {
  std::filesystem::create_directories(folder_);
  const std::string other = (folder_ / "other.zvn").string();
  {
    oOMemoryStream buffer(kTextBufferSize);
    WriteNotebookText(buffer, nullptr, *gCurDoc);
    std::ofstream(other, std::ios::binary) << buffer.text();
  }
  TypeText("x+1");
  for (int k = 0; k < 6 && TypeOf(gCurDoc->selection.entries[0].obj) != '+'; ++k)
    ChooseMenu(kEditMenu, kMenuSelectOut);
  const NotebookDoc* first = gCurDoc;
  QWidget* strip = ToolbarStripWindow(0)->widget->client();
  const int width = strip->width() / 18;
  const QPoint curve(width / 2, strip->height() / 2);
  DialogScript script;
  script.Run({[other] { ASSERT_TRUE(SendPathsToRunningInstance({other})); },
              [] {
                // Handed over while the question is up: nothing opens yet.
                QTest::qWait(300);
                EXPECT_EQ(NotebookWindowCount(), 1);
                EXPECT_EQ(CurrentDialog()->title, "Graph Variables");
                ClickItem(win::IDOK);
              }},
             [strip, curve] {
               QTest::mousePress(strip, Qt::LeftButton, {}, curve);
               QTest::mouseRelease(strip, Qt::LeftButton, {}, curve);
               Pump();
             });
  for (int k = 0; k < 100 && NotebookWindowCount() < 2; ++k) {
    QTest::qWait(20);
    Pump();
  }
  EXPECT_EQ(NotebookWindowCount(), 2);
  EXPECT_NE(gCurDoc, first);
  EXPECT_EQ(GraphIn(*gCurDoc), kNoObj);
  EXPECT_NE(GraphIn(*first), kNoObj);
}

TEST_F(GraphOutputTest, APrintedGraphIsDrawnWholeAtThePagesResolution) {
  ObjHandle graph = ParabolaFromTheToolbar();
  ASSERT_TRUE(graph);
  constexpr int kDpi = 100;
  const QImage page = PrintFirstPage(kDpi);
  ASSERT_FALSE(page.isNull());
  EXPECT_EQ(PdfText((folder_ / "graph.pdf").string()).find("standby"), std::string::npos);
  // The plot area inside the printed frame, by the graph's cropping ("Moderately": insets of
  // 24, 54, 37 and 40 sixteenths of the page's unit of 16 points).
  const QRect frame = FrameOnPage(page);
  ASSERT_GT(frame.width(), 200) << "the graph is printed at its size, not as a thumbnail";
  const double unit = kDpi * 16.0 / 72.0;
  PlotMap map;
  map.area = Zone{frame.left() + static_cast<int32_t>(54 * unit / 16),
                  frame.top() + static_cast<int32_t>(24 * unit / 16),
                  frame.right() - static_cast<int32_t>(40 * unit / 16),
                  frame.bottom() - static_cast<int32_t>(37 * unit / 16),
                  0,
                  0};
  map.low[0] = -3;
  map.high[0] = 3;
  map.low[1] = 1;
  map.high[1] = 10;
  EXPECT_GT(DarkNear(page, map, 1, 2, 3, kPrintedInk), 0);
  EXPECT_GT(DarkNear(page, map, 2.5, 7.25, 3, kPrintedInk), 0);
  EXPECT_GT(DarkNear(page, map, -2.2, 5.84, 3, kPrintedInk), 0);
  EXPECT_EQ(DarkNear(page, map, -1, 7, 3, kPrintedInk), 0);
}

// Graph > Graph 2D > Add Title Tag on the parabola's graph, "Parabola" typed into Tag Text: the
// title, centred on the top edge of the plot area, shows whole in the window (its letters reach
// above the edge into the margin as well as below it), and the printed page carries its text.
TEST_F(GraphOutputTest, ATitleTagShowsWholeInTheWindowAndOnThePrintedPage) {
  ObjHandle graph = ParabolaFromTheToolbar();
  ASSERT_TRUE(graph);
  const BitmapPort* shown = GetCachedPict(KeyOf(graph));
  DialogScript script;
  script.Run({[] { TypeOver(kTagTextEdit, "Parabola"); }, [] { ClickItem(win::IDOK); }},
             [] { ChooseMenu(kGraphMenu, kMenuAddTitleTag2D); });
  ASSERT_TRUE(WaitForNewGraphImage(graph, shown));
  const QImage window = Client()->grab().toImage();
  const PlotMap map = ClientMap(graph);
  // The title's ink in the rows above the plot area's top edge and in those below it, across
  // the middle of the top edge (where neither the curve nor a grid line passes).
  const int top = map.area.top;
  int above = 0, below = 0;
  for (int x = map.X(-0.7); x <= map.X(0.7); ++x) {
    for (int y = top - 12; y < top - 1; ++y) above += qGray(window.pixel(x, y)) < 128;
    for (int y = top + 2; y < top + 12; ++y) below += qGray(window.pixel(x, y)) < 128;
  }
  EXPECT_GT(above, 10);
  EXPECT_GT(below, 10);
  ASSERT_FALSE(PrintFirstPage(72).isNull());
  EXPECT_NE(PdfText((folder_ / "graph.pdf").string()).find("Parabola"), std::string::npos)
      << PdfText((folder_ / "graph.pdf").string());
}

// The page's longest upright dark runs: the graph frame's sides (a printed graph is taller than
// the header under it and than its axes). The frame, in page pixels.
QRect UprightFrameOnPage(const QImage& page) {
  std::vector<std::pair<int, int>> runs(static_cast<size_t>(page.width()));  // per column: top, length
  int longest = 0;
  for (int x = 0; x < page.width(); ++x) {
    int start = -1;
    for (int y = 0; y <= page.height(); ++y) {
      const bool dark = y < page.height() && qGray(page.pixel(x, y)) < kPrintedInk;
      if (dark && start < 0) start = y;
      if (!dark && start >= 0) {
        if (y - start > runs[static_cast<size_t>(x)].second) runs[static_cast<size_t>(x)] = {start, y - start};
        start = -1;
      }
    }
    longest = std::max(longest, runs[static_cast<size_t>(x)].second);
  }
  QRect frame;
  for (int x = 0; x < page.width(); ++x)
    if (runs[static_cast<size_t>(x)].second * 10 >= longest * 9)
      frame |= QRect(x, runs[static_cast<size_t>(x)].first, 1, runs[static_cast<size_t>(x)].second);
  return frame;
}

// The header lines of a graph, shown by its corner button, print as the window shows them: under
// the graph's frame, each range line's value, words and pop-up on one line, then the graph's own
// propositions (its curve plot), inside a frame of their own whose edges run along the graph's.
TEST_F(GraphOutputTest, APrintedGraphShowsItsHeaderLinesInTheirFrameUnderTheGraph) {
  ObjHandle graph = ParabolaFromTheToolbar();
  ASSERT_TRUE(graph);
  const QRect button = CornerButtonRect(graph, kHeaderButton);
  ASSERT_FALSE(button.isEmpty());
  QTest::mouseClick(Client(), Qt::LeftButton, {}, button.center());
  Pump();
  ASSERT_NE(GraphOf(graph).flags & kGraphHeaderShown, 0);
  ASSERT_TRUE(WaitForGraphImage(graph));
  constexpr int kDpi = 100;
  const QImage page = PrintFirstPage(kDpi);
  ASSERT_FALSE(page.isNull());
  const std::string pdf = (folder_ / "graph.pdf").string();
  const PdfPageWords words = PdfWords(pdf, 1);
  const double pixels = kDpi / 72.0;  // page pixels per point
  const QRect frame = UprightFrameOnPage(page);
  ASSERT_GT(frame.height(), 200) << "no graph frame on the page";
  // Each range line: the range, "= left...right" (or bottom...top) and the pop-up's choice on one
  // line below the graph's frame.
  const PdfWord* lastLine = nullptr;
  for (const auto& [name, choice] : {std::pair{"left...right", "Fit"}, {"bottom...top", "Moderately"}}) {
    const auto named = std::find_if(words.words.begin(), words.words.end(),
                                    [n = name](const PdfWord& w) { return w.text == n; });
    ASSERT_NE(named, words.words.end()) << name << "\n" << PdfText(pdf, 1);
    bool choiceThere = false, rangeThere = false;
    for (const PdfWord& w : words.words) {
      if (std::fabs(w.top - named->top) > 2) continue;
      choiceThere = choiceThere || (w.text == choice && w.left > named->right);
      rangeThere = rangeThere || (std::any_of(w.text.begin(), w.text.end(), ::isdigit) && w.right < named->left);
      EXPECT_GT(w.top * pixels, frame.bottom()) << w.text << " stands inside the graph";
    }
    EXPECT_TRUE(choiceThere) << name;
    EXPECT_TRUE(rangeThere) << name << ": its range is not on its line";
    lastLine = &*named;
  }
  // Under the range lines, the graph's own propositions in their sentence form: the curve plot.
  const PdfWord& last = *lastLine;
  const auto curve = std::find_if(words.words.begin(), words.words.end(), [&](const PdfWord& w) {
    return w.text == "Curve" && w.top > last.bottom;
  });
  EXPECT_NE(curve, words.words.end()) << "the graph's curve plot is not printed under its ranges\n"
                                      << PdfText(pdf, 1);
  // The header's frame: its top edge between the graph's frame and the first line, its sides by
  // the graph's, down past the last line.
  const int wordsBottom = static_cast<int>(last.bottom * pixels) + 1;
  auto darkAcross = [&](int y) {
    int dark = 0;
    for (int x = frame.left(); x <= frame.right(); ++x) dark += qGray(page.pixel(x, y)) < kPrintedInk;
    return dark;
  };
  int edges = 0;
  for (int y = frame.bottom() + 1; y < static_cast<int>(last.top * pixels); ++y)
    edges += darkAcross(y) * 10 >= frame.width() * 9;
  EXPECT_GE(edges, 1) << "no frame above the header lines";
  for (const int side : {frame.left(), frame.right()}) {
    int inkedRows = 0;
    for (int y = frame.bottom() + 1; y <= wordsBottom; ++y) {
      bool inked = false;
      for (int x = side - 12; x <= side + 12 && !inked; ++x)
        inked = page.valid(x, y) && qGray(page.pixel(x, y)) < kPrintedInk;
      inkedRows += inked;
    }
    EXPECT_GE(inkedRows, wordsBottom - frame.bottom() - 8) << "no frame side by x " << side;
  }
}

TEST_F(GraphOutputTest, CopyAsPictureOfAGraphPutsItsDrawingOnTheClipboard) {
  ObjHandle graph = ParabolaFromTheToolbar();
  ASSERT_TRUE(graph);
  const QImage shown = Client()->grab().toImage();
  ClearSelection();
  Select_Nowin(graph, kRangeWhole);
  Pump();
  ChooseMenu(kEditMenu, kMenuCopyAsPicture);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(data->hasFormat("image/png")) << data->formats().join(' ').toStdString();
  const QImage copied = QImage::fromData(data->data("image/png"), "PNG");
  ASSERT_FALSE(copied.isNull());
  Zone box{};
  PlotMap inWindow = ClientMap(graph, &box);
  EXPECT_EQ(copied.size(), QSize(box.right - box.left, box.bottom - box.top));
  // The same plot area, relative to the picture's corner: the curve where the window has it, and
  // the pixels of the plot area alike.
  PlotMap inPicture = inWindow;
  inPicture.area = Zone{inWindow.area.left - box.left,
                        inWindow.area.top - box.top,
                        inWindow.area.right - box.left,
                        inWindow.area.bottom - box.top,
                        0,
                        0};
  EXPECT_GT(DarkNear(copied, inPicture, 1, 2), 0);
  EXPECT_GT(DarkNear(copied, inPicture, 2.5, 7.25), 0);
  EXPECT_EQ(DarkNear(copied, inPicture, -1, 5), 0);
  int differing = 0, all = 0;
  for (int y = inWindow.area.top; y < inWindow.area.bottom; ++y)
    for (int x = inWindow.area.left; x < inWindow.area.right; ++x, ++all)
      differing += (qGray(shown.pixel(x, y)) < 128) !=
                   (qGray(copied.pixel(x - box.left, y - box.top)) < 128);
  EXPECT_LT(differing, all / 100);
}

}  // namespace
}  // namespace zv::test
