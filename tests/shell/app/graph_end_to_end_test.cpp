// A graph in the running program under the offscreen platform, driven by real Qt events: an
// equation typed and selected, Graph > 2D Graph > Curve, the graph drawn by the idle passes
// (the window's pixels as the oracle), the equation edited and the graph drawn anew, the notebook
// saved and opened again; contour and density graphs made from the Graph menu.
// ZV_SCREENSHOT_DIR names a folder to write the window's picture into (docs/graph_window.png).
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/notebook_settings.h"
#include "core/notebook_writer.h"
#include "core/sel_range.h"
#include "core/selection.h"
#include "core/streams.h"
#include "core/text_output.h"
#include "exprtext/expr_text.h"
#include "graphs/graph_coords.h"
#include "ole/selection_copy.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "ports/bitmap_port.h"
#include "ports/display.h"
#include "ports/picture_cache.h"
#include "shell/app/application.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"
#include "tests/support/pointer_moves.h"
#include "tests/support/program_driver.h"
#include "view/layout/layout.h"
#include "view/layout/layout_pass.h"

namespace zv {
namespace {

using test::ChooseMenu;
using test::Pump;
using test::TypeText;

constexpr int kFileMenu = 1, kEditMenu = 2, kGraphMenu = 5;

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

// Idle passes until the graph has its image.
bool WaitForImage(ObjHandle graph) {
  for (int k = 0; k < 50; ++k) {
    Pump();
    if (BitmapPort* image = GetCachedPict(KeyOf(graph)); image != nullptr && !image->isEmpty()) {
      Pump();
      return true;
    }
    QTest::qWait(50);
  }
  return false;
}

// The window's pixels and where graph points land in them.
struct GraphPixels {
  QImage image;
  Zone area;
  int X(double x) const {
    return area.left + static_cast<int>(std::lround((x + 3) / 6 * (area.right - area.left)));
  }
  int Y(double y) const {
    return area.bottom - static_cast<int>(std::lround((y + 3) / 6 * (area.bottom - area.top)));
  }
  int InkNear(double x, double y, int r = 2) const {
    int ink = 0;
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        ink += image.pixelColor(X(x) + dx, Y(y) + dy) != QColor(Qt::white);
    return ink;
  }
};

GraphPixels Grab(ObjHandle graph) {
  GraphPixels pixels;
  pixels.image = Client()->grab().toImage();
  GetAbsBox(graph);
  const Zone box = Layout().drawBox;
  const NotebookWidget* widget = FrontNotebookWidget();
  // The graph's coordinates at the screen's scale in the notebook's style, as its image was drawn.
  std::unique_ptr<BitmapPort> measure(
      NewBitmapPort(Zone{0, 0, 1, 1, 0, 0}, ScreenTextScale(), kScreenDepth));
  LayoutPass pass(*measure, &gCurDoc->settings);
  SetupGraphCoords(graph, box.left + widget->originX, box.top + widget->originY);
  pixels.area = CurrentGraphCoords().plotArea;
  return pixels;
}

// The whole notebook as its file has it.
std::string NotebookText() {
  oOMemoryStream buffer(kTextBufferSize);
  WriteNotebookText(buffer, nullptr, *gCurDoc);
  return buffer.text();
}

// The graph's cached picture, as the window copies it.
QImage CachedPicture(ObjHandle graph) {
  BitmapPort* image = GetCachedPict(KeyOf(graph));
  if (image == nullptr) return {};
  // Copied into an image whose pixels can be read (the screen's images may keep them apart).
  std::unique_ptr<BitmapPort> copy(NewBitmapPort(image->bounds, ScreenTextScale(), kRgbDepth));
  copy->restorePix(image->bounds.left, image->bounds.top, *image);
  const uint8_t* rows = nullptr;
  int stride = 0;
  copy->getRows(rows, stride, true);
  if (rows == nullptr) return {};
  return QImage(rows, copy->width, copy->height, stride, QImage::Format_RGB32).copy();
}

class GraphEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("zv_graph_end_to_end_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    TheShellHost().messageBoxScript = [](const char* text, unsigned) {
      ADD_FAILURE() << "message box: " << text;
      return static_cast<int>(IDCANCEL);
    };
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
  TypeText("y=x^2+1");
  for (int k = 0; k < 6 && PrintSel() != "y=x^2+1"; ++k) ChooseMenu(kEditMenu, kMenuSelectOut);
  ASSERT_EQ(PrintSel(), "y=x^2+1");

  ChooseMenu(kGraphMenu, kMenuGraphCurve);
  ObjHandle graph = FirstGraph();
  ASSERT_TRUE(graph);
  ASSERT_TRUE(WaitForImage(graph));
  GraphPixels before = Grab(graph);
  EXPECT_GT(before.InkNear(0, 1), 0);
  EXPECT_GT(before.InkNear(1, 2), 0);
  EXPECT_EQ(before.InkNear(-1, -1), 0);
  EXPECT_GE(before.InkNear(-2.5, -3), 5);  // the horizontal axis along the bottom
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
  TypeText("x^3");
  EXPECT_EQ(test::StatementTexts()[0], "y=x^3");
  ASSERT_TRUE(WaitForImage(graph));
  GraphPixels after = Grab(graph);
  EXPECT_GT(after.InkNear(-1, -1), 0);
  EXPECT_GT(after.InkNear(1, 1), 0);
  EXPECT_EQ(after.InkNear(1, 2), 0);
  EXPECT_GT(after.InkNear(0, -3.4, 4), 0);  // the tick label under the horizontal axis
  // The new image is drawn into the graph alone: the rows above the equation are as they were.
  GetAbsBox(statement);
  const int above = Layout().drawBox.top + FrontNotebookWidget()->originY;
  EXPECT_EQ(after.image.copy(0, 0, after.image.width(), above),
            before.image.copy(0, 0, before.image.width(), above));

  // Saved and opened again: the same graph, drawn with the same pixels.
  const std::string notebookText = NotebookText();
  ASSERT_TRUE(WaitForImage(graph));
  const QImage picture = CachedPicture(graph);
  ASSERT_FALSE(picture.isNull());
  const std::string path = (folder_ / "parabola.zvn").string();
  TheShellHost().fileDialogScript = [&](const FileDialogRequest&, std::string& chosen) {
    chosen = path;
    return true;
  };
  ChooseMenu(kFileMenu, kMenuSaveAs);
  ASSERT_TRUE(std::filesystem::exists(path));
  ChooseMenu(kFileMenu, kMenuExit);
  ShutdownApplication();

  ASSERT_TRUE(StartApplication({path}));
  Pump();
  graph = FirstGraph();
  ASSERT_TRUE(graph);
  EXPECT_EQ(test::Print(ChildAt(graph, FirstChildIndex(graph))), "-3:3");
  EXPECT_EQ(test::Print(ChildAt(graph, FirstChildIndex(graph) + 1)), "-3:3");
  EXPECT_EQ(NotebookText(), notebookText);
  ASSERT_TRUE(WaitForImage(graph));
  GraphPixels reopened = Grab(graph);
  EXPECT_GT(reopened.InkNear(-1, -1), 0);
  const QImage reopenedPicture = CachedPicture(graph);
  ASSERT_EQ(reopenedPicture.size(), picture.size());
  int differing = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) differing += reopenedPicture.pixel(x, y) != picture.pixel(x, y);
  // The axis names may stand a few pixels apart (a difference in how a name made by the command
  // and the same name read from the file are measured); every other pixel is the same.
  EXPECT_LT(differing, picture.width() * picture.height() / 500);
  TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
  EXPECT_TRUE(CloseAllNotebooks(false));
  ShutdownApplication();
}

// Graph > 2D Graph > Contour and Density on z = f(x, y): each graph is drawn by the idle passes.
TEST_F(GraphEndToEnd, ContourAndDensityFromTheGraphMenu) {
  const struct {
    const char* equation;
    int menuItem;
  } kinds[] = {{"z=x^2+y^2", kMenuGraphContour}, {"z=x*y", kMenuGraphDensity}};
  for (const auto& kind : kinds) {
    ASSERT_TRUE(StartApplication({"/NoSplash"}));
    Pump();
    TypeText(kind.equation);
    for (int k = 0; k < 6 && PrintSel() != kind.equation; ++k) ChooseMenu(kEditMenu, kMenuSelectOut);
    ASSERT_EQ(PrintSel(), kind.equation);
    ChooseMenu(kGraphMenu, kind.menuItem);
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
    TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
    EXPECT_TRUE(CloseAllNotebooks(false));
    ShutdownApplication();
    TheShellHost().messageBoxScript = [](const char* text, unsigned) {
      ADD_FAILURE() << "message box: " << text;
      return static_cast<int>(IDCANCEL);
    };
  }
}

// The graph-cache setting: bit 0 puts a drawn graph's cached data into saved files, bit 1 into
// clipboard copies ("When saving a file, but not when copying/pasting" is 1, "Always" 3).
TEST_F(GraphEndToEnd, CopiesCarryTheCachedDataOnlyWhenTheSettingSaysSo) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  TypeText("y=x^2+1");
  for (int k = 0; k < 6 && PrintSel() != "y=x^2+1"; ++k) ChooseMenu(kEditMenu, kMenuSelectOut);
  ChooseMenu(kGraphMenu, kMenuGraphCurve);
  const ObjHandle graph = FirstGraph();
  ASSERT_TRUE(graph);
  ASSERT_TRUE(WaitForImage(graph));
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
  TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
  EXPECT_TRUE(CloseAllNotebooks(false));
  ShutdownApplication();
}

}  // namespace
}  // namespace zv
