// The rows' icons in the running program, with the window's pixels and the printed page as
// oracles: an assumption's icon stands at the start of its row in a new notebook; each Show
// Icons mode shows it or hides it on screen and on paper as the menu says, the text keeping its
// place; and a double click on the drawn icon (a real one through the X server under a window
// manager) folds the rows under it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "platform/gdi/print_dialog_script.h"
#include "resources/drawing_resources.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "tests/support/notebook_window_fixture.h"
#include "tests/support/pdf_reader.h"
#include "tests/support/pointer_moves.h"
#include "tests/support/program_driver.h"
#include "tests/support/window_stacking.h"
#include "view/layout/propositions.h"

namespace zv::test {
namespace {

constexpr int kFileMenu = 1, kNotebookMenu = 3;

bool Dark(QRgb pixel) { return qGray(pixel) < 128; }

// A monochrome bitmap resource as ink (true) and paper.
struct Mask {
  int width = 0, height = 0;
  std::vector<bool> ink;
  bool At(int x, int y) const { return ink[static_cast<size_t>(y * width + x)]; }
};

Mask IconMask(int id) {
  const BitmapResource* resource = FindBitmapResource(static_cast<unsigned>(id));
  Mask mask;
  if (resource == nullptr) return mask;
  mask.width = resource->width;
  mask.height = resource->height;
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x)
      mask.ink.push_back((resource->bits[y * resource->widthBytes + x / 8] & (0x80 >> (x % 8))) == 0);
  return mask;
}

// The top-left corner of the place in `area` where the picture shows the mask pixel for pixel.
std::optional<QPoint> FindMask(const QImage& picture, const Mask& mask, const QRect& area) {
  for (int top = area.top(); top <= area.bottom(); ++top)
    for (int left = area.left(); left <= area.right(); ++left) {
      bool same = mask.width > 0;
      for (int y = 0; same && y < mask.height; ++y)
        for (int x = 0; same && x < mask.width; ++x) {
          const QPoint p(left + x, top + y);
          same = picture.valid(p) && Dark(picture.pixel(p)) == mask.At(x, y);
        }
      if (same) return QPoint(left, top);
    }
  return std::nullopt;
}

class RowIconsTest : public NotebookWindowTest {
 protected:
  void TearDown() override {
    win::SetPrintDialogScript(nullptr);
    NotebookWindowTest::TearDown();
    std::filesystem::remove_all(folder_);
  }

  // The assumption icon of the icon size in use, found pixel for pixel at the start of the row
  // in the window's picture: its top-left corner in client coordinates and its bitmap.
  struct Found {
    QPoint at;
    Mask mask;
  };
  static std::optional<Found> IconOnScreen(ObjHandle row) {
    const Zone box = Abs(row);
    const QImage picture = Client()->grab().toImage();
    const QRect area(ClientPoint({box.left, box.top}), ClientPoint({box.left + 4, box.bottom}));
    for (int id : {kAssumptionIcons.small, kAssumptionIcons.medium, kAssumptionIcons.large}) {
      Mask mask = IconMask(id);
      if (auto at = FindMask(picture, mask, area)) return Found{*at, std::move(mask)};
    }
    return std::nullopt;
  }

  static void ShowIcons(int item) {
    ASSERT_TRUE(ChooseMenu(kNotebookMenu, item));
    Pump();
  }

  // File > Print Notebook... into a PDF, the first page rendered in grey by pdftoppm.
  QImage PrintFirstPage(const std::string& name, int dpi) {
    std::filesystem::create_directories(folder_);
    const std::string pdf = (folder_ / (name + ".pdf")).string();
    win::SetPrintDialogScript([pdf](QPrinter& printer, bool) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(pdf));
      return true;
    });
    EXPECT_TRUE(ChooseMenu(kFileMenu, kMenuPrintNotebook));
    Pump();
    const std::string png = (folder_ / name).string();
    RunTool("pdftoppm", {"-png", "-gray", "-singlefile", "-r", QString::number(dpi), "-f", "1", "-l",
                         "1", QString::fromStdString(pdf), QString::fromStdString(png)});
    return QImage(QString::fromStdString(png + ".png"));
  }

  std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("zv_row_icons_" + std::to_string(::getpid()));
};

TEST_F(RowIconsTest, EachShowIconsModeShowsOrHidesTheIconOnScreen) {
  const ObjHandle row = Rows({"'x^2+1"})[0];
  // A new notebook shows icons always.
  const std::optional<Found> shown = IconOnScreen(row);
  ASSERT_TRUE(shown.has_value()) << "no assumption icon at the start of the row";
  const int32_t textLeft = Abs(ChildAt(row, 0)).left;
  struct Case {
    int item;
    bool shown;
  };
  const Case cases[] = {{kMenuIconsNever, false},
                        {kMenuIconsGraphsOnly, false},  // graphs, sentences and theories only
                        {kMenuIconsUnlessPrinting, true},
                        {kMenuIconsAlways, true}};
  for (const Case& c : cases) {
    ShowIcons(c.item);
    const std::optional<Found> found = IconOnScreen(row);
    EXPECT_EQ(found.has_value(), c.shown) << c.item;
    if (found) {
      EXPECT_EQ(found->at, shown->at) << c.item;
    }
    // The icon's column keeps its width whether or not the icon is drawn.
    EXPECT_EQ(Abs(ChildAt(row, 0)).left, textLeft) << c.item;
  }
}

// The page printed with icons "Always" and the same page printed "Unless Printing": the second
// lacks the assumption's icon and nothing else; the ink the icon adds is the icon's drawing.
TEST_F(RowIconsTest, IconsArePrintedUnlessTheModeSaysOtherwise) {
  Rows({"'x^2+1"});
  constexpr int kDpi = 300;
  const QImage shown = PrintFirstPage("always", kDpi);
  ShowIcons(kMenuIconsUnlessPrinting);
  const QImage hidden = PrintFirstPage("unless", kDpi);
  ASSERT_FALSE(shown.isNull());
  ASSERT_EQ(shown.size(), hidden.size());
  // The lines of the page that differ, in bands; the last band is the last row's icon (rows
  // above it may show icons of their own).
  int bandTop = -1, bandBottom = -1, lostInk = 0;
  for (int y = 0; y < shown.height(); ++y) {
    bool differs = false;
    for (int x = 0; x < shown.width(); ++x) {
      const bool ink = Dark(shown.pixel(x, y)), was = Dark(hidden.pixel(x, y));
      differs = differs || (ink && !was);
      lostInk += !ink && was;
    }
    if (!differs) continue;
    if (bandBottom < y - 1) bandTop = y;
    bandBottom = y;
  }
  EXPECT_EQ(lostInk, 0) << "printing without icons changed more than the icons";
  ASSERT_GE(bandTop, 0) << "no icon on the printed page";
  QRect added;
  for (int y = bandTop; y <= bandBottom; ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (Dark(shown.pixel(x, y)) && !Dark(hidden.pixel(x, y))) added |= QRect(x, y, 1, 1);
  // The 16-pixel drawing's frame spans its cells 1 to 14 (the 32-pixel one doubles it): the
  // middle of every cell of the printed icon holds the drawing's pixel.
  const Mask mask = IconMask(kAssumptionIcons.medium);
  ASSERT_EQ(mask.width, 16);
  const double cell = added.width() / 14.0;
  ASSERT_GE(cell, 3.0) << "the printed icon is too small to read back";
  EXPECT_NEAR(added.height() / 14.0, cell, 1.0);
  int same = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const QPoint p(static_cast<int>(added.left() + (x - 0.5) * cell),
                     static_cast<int>(added.top() + (y - 0.5) * cell));
      same += shown.valid(p) && Dark(shown.pixel(p)) == mask.At(x, y);
    }
  EXPECT_GE(same, 250) << "the printed icon is not the assumption's drawing";
}

TEST_F(RowIconsTest, ADoubleClickOnTheDrawnIconFoldsTheRowsUnderIt) {
  const std::vector<ObjHandle> rows = Rows({{"'a", 0}, {"'b", 1}, {"'c", 0}});
  const std::optional<Found> icon = IconOnScreen(rows[0]);
  ASSERT_TRUE(icon.has_value());
  // The pixel of the icon's ink nearest its middle.
  const Mask& mask = icon->mask;
  QPoint ink(-1, -1);
  int nearest = mask.width + mask.height;
  for (int y = 0; y < mask.height; ++y)
    for (int x = 0; x < mask.width; ++x) {
      const int distance = std::abs(x - mask.width / 2) + std::abs(y - mask.height / 2);
      if (mask.At(x, y) && distance < nearest) {
        nearest = distance;
        ink = icon->at + QPoint(x, y);
      }
    }
  ASSERT_GE(ink.x(), 0);
  if (UnderWindowManager()) {
    const QPoint global = Client()->mapToGlobal(ink);
    XDoTool({"mousemove", "--sync", QString::number(global.x()), QString::number(global.y())});
    QProcess clicks;
    clicks.start("xdotool", {"click", "--repeat", "2", "--delay", "80", "1"});
    ASSERT_TRUE(clicks.waitForStarted());
    while (clicks.state() != QProcess::NotRunning) {
      Pump();
      QTest::qWait(10);
    }
    for (int i = 0; i < 30; ++i) {
      Pump();
      QTest::qWait(10);
    }
  } else {
    QTest::mouseClick(Client(), Qt::LeftButton, {}, ink);
    Pump();
    SecondClickOfDouble(Client(), ink);
    Pump();
  }
  EXPECT_TRUE(Hdr(rows[0]).flags & kObjCollapsed);
  EXPECT_TRUE(Hdr(rows[1]).flags & kObjHidden);
  EXPECT_FALSE(Hdr(rows[2]).flags & kObjHidden);
  // The folded row keeps its icon.
  EXPECT_TRUE(IconOnScreen(rows[0]).has_value());
}

}  // namespace
}  // namespace zv::test
