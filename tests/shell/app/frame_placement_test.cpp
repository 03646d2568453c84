// Where the main window stands and what follows its size: on a screen tall enough it starts below
// the band at the top where the palette stands, so the palette covers neither its title nor its
// menus; the notebook window fills the notebook area, also after the main window is maximised and
// restored (under a window manager, by the desktop itself); a saved notebook reopens where its
// window stood, scrolled where it was, and a file's window record from a larger screen, or a
// damaged one, never puts the window off the notebook area nor makes it unusably small or larger
// than the area, nor scrolls it past the notebook's end.
#include "shell/app/frame_placement.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/notebook_files.h"
#include "core/notebook_view.h"
#include "core/statement_record.h"
#include "exprtext/expr_text.h"
#include "platform/sys/paths.h"
#include "platform/win/native_window.h"
#include "platform/win/win.h"
#include "platform/win/window_object.h"
#include "ports/pane_widget.h"
#include "ports/scroll_bar.h"
#include "shell/app/application.h"
#include "shell/app/idle_work.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/palette_window.h"
#include "shell/app/shell_host.h"
#include "tests/support/notebook_window_fixture.h"
#include "tests/support/program_driver.h"
#include "tests/support/window_stacking.h"

namespace zv {
namespace {

TEST(FramePlacementRule, AFrameAboveTheBandMovesDownWholeWhereTheScreenHasRoom) {
  struct Case {
    win::RECT made;
    int screenHeight;
    win::RECT placed;
  };
  const Case cases[] = {
      {{40, 40, 860, 640}, 1024, {40, 200, 860, 800}},   // moved down whole
      {{40, 40, 860, 640}, 830, {40, 200, 860, 800}},    // its bottom 30 pixels above the screen's
      {{40, 40, 860, 640}, 829, {40, 40, 860, 640}},     // it would be squeezed: it stays
      {{40, 250, 860, 850}, 1024, {40, 250, 860, 850}},  // below the band already
  };
  for (const Case& c : cases) {
    const win::RECT placed = PlacedFrameRect(c.made, c.screenHeight);
    EXPECT_EQ(placed.left, c.placed.left);
    EXPECT_EQ(placed.top, c.placed.top) << "screen height " << c.screenHeight;
    EXPECT_EQ(placed.right, c.placed.right);
    EXPECT_EQ(placed.bottom, c.placed.bottom) << "screen height " << c.screenHeight;
  }
}

TEST(FramePlacementRule, ThePaletteFirstStandsWholeBesideTheMainWindow) {
  struct Case {
    win::RECT frame;
    win::POINT place;
  };
  const win::SIZE palette{504, 112};
  const win::RECT screen{0, 0, 1280, 1024};
  const Case cases[] = {
      {{40, 200, 860, 800}, {44, 54}},   // in the band above the main window and its title
      {{40, 100, 700, 800}, {704, 130}}, // no room above: right of the main window
      {{40, 40, 700, 800}, {704, 70}},   // right of the main window
      {{20, 40, 1260, 600}, {24, 630}},  // no room on its right: below it
      {{0, 0, 1280, 1024}, {772, 888}},  // maximised: in the notebook area's corner
  };
  for (const Case& c : cases) {
    const win::RECT notebookArea{c.frame.left, c.frame.top + 60, c.frame.right,
                                 c.frame.bottom - 20};
    const win::POINT place = FirstPalettePlace(palette, c.frame, notebookArea, screen);
    EXPECT_EQ(place.x, c.place.x) << "frame at " << c.frame.left << "," << c.frame.top;
    EXPECT_EQ(place.y, c.place.y) << "frame at " << c.frame.left << "," << c.frame.top;
  }
}

TEST(FramePlacementRule, ARecordedNotebookWindowStandsWholeInTheNotebookAreaAtAUsableSize) {
  struct Case {
    win::RECT recorded;
    win::RECT area;
    bool placed;
    win::RECT expected;
  };
  const win::RECT area{0, 0, 800, 600};
  const Case cases[] = {
      {{5, 143, 554, 432}, area, true, {5, 143, 554, 432}},          // fits: kept
      {{1500, 900, 2000, 1300}, area, true, {300, 200, 800, 600}},   // from a larger screen
      {{-2000, -2000, -1500, -1600}, area, true, {0, 0, 500, 400}},  // above and left of it
      {{-2000, -2000, 5000, 5000}, area, true, {0, 0, 800, 600}},    // huge: the whole area
      {{100, 100, 110, 105}, area, true, {100, 100, 260, 200}},      // tiny: grown
      {{100, 100, 100, 400}, area, false, {}},                       // no width
      {{100, 400, 300, 350}, area, false, {}},                       // a negative height
      {{10, 10, 20, 20}, {0, 0, 120, 80}, true, {0, 0, 120, 80}},    // an area below the minimum
      {{10, 10, 300, 300}, {0, 0, 0, 0}, false, {}},                 // no area
  };
  for (const Case& c : cases) {
    win::RECT placed{-1, -1, -1, -1};
    const std::string at = std::to_string(c.recorded.left) + "," + std::to_string(c.recorded.top);
    ASSERT_EQ(PlacedNotebookRect(c.recorded, c.area, placed), c.placed) << at;
    if (!c.placed) continue;
    EXPECT_EQ(placed.left, c.expected.left) << at;
    EXPECT_EQ(placed.top, c.expected.top) << at;
    EXPECT_EQ(placed.right, c.expected.right) << at;
    EXPECT_EQ(placed.bottom, c.expected.bottom) << at;
  }
}

class FramePlacement : public test::NotebookWindowTest {
 protected:
  static QWidget* Frame() { return MainFrame()->widget; }
  static QRect NotebookArea() {
    win::RECT client{};
    win::GetClientRect(MdiClient(), &client);
    return QRect(0, 0, client.right, client.bottom);
  }
  // The notebook window in the notebook area's coordinates.
  static QRect NotebookWindow() {
    win::RECT rect{};
    win::GetWindowRect(Front()->pane()->window(), &rect);
    win::POINT origin{0, 0};
    win::ClientToScreen(MdiClient(), &origin);
    return QRect(rect.left - origin.x, rect.top - origin.y, rect.right - rect.left,
                 rect.bottom - rect.top);
  }
  // Runs the program until its idle pass (100 ms after the last one) has run once more.
  static void WaitForIdlePass() {
    const int passes = IdlePasses();
    EXPECT_TRUE(QTest::qWaitFor([&] {
      test::Pump();
      return IdlePasses() > passes;
    }));
  }
  // Runs the program until the main window is in the state asked for (a window manager answers
  // in its own time) and the notebook area has its new size.
  static void WaitForFrame(bool maximised, QRect before) {
    EXPECT_TRUE(QTest::qWaitFor([&] {
      test::Pump();
      return Frame()->isMaximized() == maximised && NotebookArea() != before;
    }));
    test::Pump();
  }
};

TEST_F(FramePlacement, TheMainWindowStartsBelowThePaletteAndTheNotebookWindowFollowsItsSize) {
  win::RECT frame{};
  win::GetWindowRect(MainFrame(), &frame);
  const bool roomBelowTheBand =
      win::GetSystemMetrics(win::SM_CYSCREEN) - 30 >= frame.bottom + (200 - 40);
  EXPECT_EQ(frame.top, roomBelowTheBand ? 200 : 40);
  // The palette, in its place above the main window, stays clear of the main window's title.
  if (roomBelowTheBand && PaletteWindowHandle() != nullptr) {
    EXPECT_FALSE(
        PaletteWindowHandle()->widget->frameGeometry().intersects(Frame()->frameGeometry()));
  }

  const QRect area = NotebookArea();
  EXPECT_EQ(NotebookWindow(), area);
  Frame()->showMaximized();
  WaitForFrame(true, area);
  EXPECT_GT(NotebookArea().width() * NotebookArea().height(), area.width() * area.height());
  EXPECT_EQ(NotebookWindow(), NotebookArea());
  test::ExpectNoStalePixels();

  const QRect maximised = NotebookArea();
  Frame()->showNormal();
  WaitForFrame(false, maximised);
  EXPECT_EQ(NotebookWindow(), area);
  EXPECT_EQ(NotebookWindow(), NotebookArea());
}

// The main window moved and sized by the person (through the desktop) stands where it was left at
// the next start, its pixels on the screen included; a settings file without a place, or with a
// damaged one, leaves the first place to the start-up rule.
TEST_F(FramePlacement, TheMainWindowComesBackWhereItWasLeft) {
  const QRect moved(121, 230, 420, 230);
  if (test::UnderWindowManager()) {
    const QString id = QString::number(Frame()->winId());
    test::XDoTool({"windowsize", id, QString::number(moved.width()), QString::number(moved.height())});
    test::XDoTool({"windowmove", id, QString::number(moved.left()), QString::number(moved.top())});
  } else {
    Frame()->setGeometry(moved);
  }
  win::RECT left{};
  ASSERT_TRUE(QTest::qWaitFor([&] {
    test::Pump();
    win::GetWindowRect(MainFrame(), &left);
    return left.right - left.left < 600 && left.left > 100;
  }));
  const QRect shown = Frame()->geometry();

  TearDown();
  SetUp();
  test::Pump();
  win::RECT back{};
  win::GetWindowRect(MainFrame(), &back);
  EXPECT_EQ(QRect(QPoint(back.left, back.top), QPoint(back.right, back.bottom)),
            QRect(QPoint(left.left, left.top), QPoint(left.right, left.bottom)));
  EXPECT_TRUE(QTest::qWaitFor([&] {
    test::Pump();
    return Frame()->geometry() == shown;
  })) << "on the screen at " << Frame()->geometry().x() << "," << Frame()->geometry().y()
      << " in place of " << shown.x() << "," << shown.y();

  // A damaged place counts as none.
  for (const char* kept : {"", "12,x,3,4", "500,500,100,100"}) {
    Settings preferences;
    preferences.Set("Window", "Frame", kept);
    EXPECT_FALSE(KeptFrameRect(preferences)) << kept;
  }
  // The later tests start from the first place again.
  TearDown();
  std::filesystem::remove(CurrentAppPaths().settingsPath);
  SetUp();
}

// The notebook window is maximised in the main window, which shows the notebook's file name
// beside its own title, marked while the notebook has unsaved changes.
TEST_F(FramePlacement, TheMainWindowsTitleNamesTheNotebookAndItsChangedMark) {
  const std::string name = Front()->view()->path;
  const std::string app = Frame()->windowTitle().toStdString().substr(0, 8);
  ASSERT_EQ(app, "Zorvanta");
  EXPECT_EQ(Frame()->windowTitle().toStdString(), "Zorvanta - [" + name + "]");
  test::TypeText("a");
  WaitForIdlePass();
  EXPECT_EQ(Frame()->windowTitle().toStdString(), "Zorvanta - [" + name + " *]");
  // The window restored inside the main window shows its own title; the main window only its.
  win::ShowWindow(Front()->pane()->window(), win::SW_RESTORE);
  EXPECT_EQ(Frame()->windowTitle().toStdString(), "Zorvanta");
  EXPECT_EQ(Front()->pane()->window()->widget->windowTitle().toStdString(), name + " *");
  win::ShowWindow(Front()->pane()->window(), win::SW_MAXIMIZE);
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The window record of a notebook's text: from "~w" to the settings record.
std::string WindowRecordOf(const std::string& text) {
  const size_t start = text.find("~w");
  if (start == std::string::npos) return {};
  return text.substr(start, text.find("~f", start) - start);
}

class NotebookPlacement : public FramePlacement {
 protected:
  void SetUp() override {
    FramePlacement::SetUp();
    folder_ =
        std::filesystem::temp_directory_path() / ("zv_placement_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    TheShellHost().fileDialogScript = nullptr;
    FramePlacement::TearDown();
    std::filesystem::remove_all(folder_);
  }
  // The window the notebook at path opens in, as the desktop hands the file over.
  static win::HWND Open(const std::string& path) {
    OpenNotebookByPath(path.c_str(), false);
    test::Pump();
    return Front() != nullptr ? Front()->pane()->window() : nullptr;
  }
  // The untitled notebook's window, restored from maximised and put at `rect`: the notebook
  // windows opened next are shown beside it as they are placed, not maximised.
  static win::HWND RestoreFirstWindowAt(QRect rect) {
    const win::HWND window = Front()->pane()->window();
    win::ShowWindow(window, win::SW_RESTORE);
    win::MoveWindow(window, rect.x(), rect.y(), rect.width(), rect.height(), 1);
    test::Pump();
    return window;
  }
  // File > Open, its dialog answering `path`.
  static void OpenFromMenu(const std::string& path) {
    TheShellHost().fileDialogScript = [path](const FileDialogRequest&, std::string& chosen) {
      chosen = path;
      return true;
    };
    EXPECT_TRUE(test::ChooseMenu(test::kFileMenu, kMenuOpenNotebook)) << path;
    TheShellHost().fileDialogScript = nullptr;
    test::Pump();
  }
  // A notebook of `count` rows "x=0", "x=1", ... after the new notebook's own, laid out.
  static void LongNotebook(int count) {
    for (int i = 0; i < count; ++i) {
      const std::string row = "x=" + std::to_string(i);
      AppendProp(NewAssumption(test::Parse(row.c_str())), gCurDoc->root);
    }
    Rows({"y=x"});
  }
  // The index in the root of the first row the front window shows any of.
  static int TopRow() {
    const ObjHandle root = Front()->view()->doc->root;
    for (int i = FirstProp(root); i < ChildCount(root); ++i)
      if (Abs(ChildAt(root, i)).bottom > Front()->bounds.top) return i;
    return -1;
  }
  // Closes the front notebook window as its close box does.
  static void CloseFront() {
    Front()->pane()->close();
    test::Pump();
  }
  std::filesystem::path folder_;
};

TEST_F(NotebookPlacement, ASavedNotebookReopensWhereItsWindowStood) {
  const std::string path = (folder_ / "placed.zvn").string();
  const win::HWND first = RestoreFirstWindowAt(QRect(37, 21, 300, 200));
  ASSERT_EQ(NotebookWindow(), QRect(37, 21, 300, 200));
  EXPECT_TRUE(test::SaveAsThroughMenu(path));
  EXPECT_EQ(WindowRecordOf(FileText(path)).substr(0, 18), "~w21 37 200 300 0 ");
  // Saved under another name, the window lets the file go: it opens in a window of its own.
  EXPECT_TRUE(test::SaveAsThroughMenu((folder_ / "other.zvn").string()));
  win::MoveWindow(first, 0, 0, 250, 180, 1);

  const win::HWND reopened = Open(path);
  ASSERT_NE(reopened, first);
  EXPECT_FALSE(win::IsZoomed(reopened));
  EXPECT_EQ(NotebookWindow(), QRect(37, 21, 300, 200));
  // Saved again, and saved maximised: the record keeps the place the window is restored to.
  win::MoveWindow(reopened, 52, 33, 340, 220, 1);
  test::Pump();
  ASSERT_TRUE(SaveFrontNotebook());
  EXPECT_EQ(WindowRecordOf(FileText(path)).substr(0, 18), "~w33 52 220 340 0 ");
  win::ShowWindow(reopened, win::SW_MAXIMIZE);
  test::Pump();
  ASSERT_TRUE(SaveFrontNotebook());
  EXPECT_EQ(WindowRecordOf(FileText(path)).substr(0, 18), "~w33 52 220 340 0 ");
  win::ShowWindow(reopened, win::SW_RESTORE);
  test::Pump();
  EXPECT_EQ(NotebookWindow(), QRect(52, 33, 340, 220));
}

TEST_F(NotebookPlacement, AHostileWindowRecordOpensTheWindowWholeInTheNotebookArea) {
  const std::string path = (folder_ / "form.zvn").string();
  const win::HWND first = RestoreFirstWindowAt(QRect(0, 0, 250, 180));
  EXPECT_TRUE(test::SaveAsThroughMenu(path));
  const std::string text = FileText(path);
  const std::string record = WindowRecordOf(text);
  ASSERT_FALSE(record.empty());
  const QRect area = NotebookArea();
  struct Case {
    const char* record;
    bool defaultPlace;  // no usable rectangle: the window fills the notebook area
  };
  const Case cases[] = {
      {"~w-2000 -2000 300 400 0 0 0 0 ", false},    // above and left of the area
      {"~w4000 4000 300 400 0 0 0 0 ", false},      // from a larger screen
      {"~w-2000 -2000 5000 5000 0 0 0 0 ", false},  // huge
      {"~w10 10 3 2 0 0 0 0 ", false},              // tiny
      {"~w10 10 0 0 0 0 0 0 ", true},               // no size
      {"~w10 10 -50 -80 0 0 0 0 ", true},           // a negative size
      {"~w? ? ? ? ? ? ? ? ", true},                 // no values: the lowest of each
  };
  int n = 0;
  QRect defaultPlace;
  for (const Case& c : cases) {
    std::string damaged = text;
    damaged.replace(damaged.find(record), record.size(), c.record);
    const std::string badPath = (folder_ / ("hostile" + std::to_string(++n) + ".zvn")).string();
    std::ofstream(badPath, std::ios::binary | std::ios::trunc) << damaged;
    const win::HWND opened = Open(badPath);
    ASSERT_NE(opened, nullptr) << c.record;
    ASSERT_NE(opened, first) << c.record;
    const QRect placed = NotebookWindow();
    EXPECT_GE(placed.width(), std::min(160, area.width())) << c.record;
    EXPECT_GE(placed.height(), std::min(100, area.height())) << c.record;
    if (!c.defaultPlace) {
      EXPECT_TRUE(area.contains(placed)) << c.record;
    } else if (defaultPlace.isNull()) {
      // Where a window without a usable record goes depends on the window manager (filling the
      // notebook area under one); every such record gives that same place.
      defaultPlace = placed;
      if (test::UnderWindowManager()) {
        EXPECT_EQ(placed, area) << c.record;
      }
    } else {
      EXPECT_EQ(placed, defaultPlace) << c.record;
    }
    Front()->pane()->close();
    test::Pump();
  }
}

// Scrolled with the wheel, saved, closed and opened again with File > Open, a long notebook shows
// the same rows in the same pixels. A record scrolled past the notebook's end (the file made
// shorter since) shows its last page, one for a notebook the window holds whole shows its start,
// and a template, opened as an untitled copy, shows the place it was saved at too.
TEST_F(NotebookPlacement, AReopenedNotebookIsScrolledWhereItWasSaved) {
  // The caret stays as it is while the pictures are compared.
  QGuiApplication::styleHints()->setCursorFlashTime(1000000);
  LongNotebook(80);
  for (int notch = 0; notch < 6; ++notch) test::WheelNotch(-120);
  const int32_t top = Front()->bounds.top;
  const int line = Front()->verticalBar->position;
  const int row = TopRow();
  ASSERT_GT(line, 0);
  ASSERT_GT(row, FirstProp(gCurDoc->root));
  const QImage shown = Client()->grab().toImage();
  const std::string path = (folder_ / "long.zvn").string();
  EXPECT_TRUE(test::SaveAsThroughMenu(path));
  const std::string text = FileText(path);
  const std::string saved = WindowRecordOf(text);
  std::istringstream numbers(saved.substr(2));
  int32_t rect[4] = {}, scroll = -1;
  numbers >> rect[0] >> rect[1] >> rect[2] >> rect[3] >> scroll;
  EXPECT_EQ(scroll, top);
  // A new notebook keeps the program running while the long one's window is closed.
  NotebookWidget* const longWindow = Front();
  ASSERT_TRUE(test::ChooseMenu(test::kFileMenu, kMenuNewNotebook));
  ASSERT_NE(Front(), longWindow);
  longWindow->pane()->close();
  test::Pump();

  OpenFromMenu(path);
  ASSERT_NE(Front(), nullptr);
  EXPECT_EQ(std::string(Front()->view()->path), path);
  EXPECT_EQ(Front()->verticalBar->position, line);
  EXPECT_EQ(Front()->bounds.top, top);
  EXPECT_EQ(TopRow(), row);
  EXPECT_EQ(Client()->grab().toImage(), shown);
  // Laid out again (as after any key), it stays there.
  Front()->layOut();
  EXPECT_EQ(Front()->verticalBar->position, line);
  CloseFront();

  // The new notebook, saved short, given the long one's record.
  Rows({"a=1"});
  EXPECT_TRUE(test::SaveAsThroughMenu((folder_ / "short.zvn").string()));
  std::string shortText = FileText(folder_ / "short.zvn");
  shortText.replace(shortText.find(WindowRecordOf(shortText)), WindowRecordOf(shortText).size(),
                    saved);
  std::string pastText = text;
  pastText.replace(pastText.find(saved), saved.size(),
                   "~w" + std::to_string(rect[0]) + " " + std::to_string(rect[1]) + " " +
                       std::to_string(rect[2]) + " " + std::to_string(rect[3]) +
                       " 10000000 10000000 10000000 10000000 ");
  enum class Shows { kSavedPlace, kLastPage, kStart };
  struct Case {
    const char* name;
    const std::string& text;
    Shows shows;
  };
  const Case cases[] = {
      {"past.zvn", pastText, Shows::kLastPage},
      {"shortened.zvn", shortText, Shows::kStart},
      {"template.zvt", text, Shows::kSavedPlace},
  };
  for (const Case& c : cases) {
    const std::string casePath = (folder_ / c.name).string();
    std::ofstream(casePath, std::ios::binary | std::ios::trunc) << c.text;
    OpenFromMenu(casePath);
    ASSERT_NE(Front(), nullptr) << c.name;
    const ScrollBar& bar = *Front()->verticalBar;
    const ObjHandle root = Front()->view()->doc->root;
    switch (c.shows) {
      case Shows::kLastPage:
        EXPECT_GT(bar.position, line) << c.name;
        EXPECT_EQ(bar.position, bar.total - bar.page) << c.name;
        EXPECT_LE(Abs(ChildAt(root, ChildCount(root) - 1)).bottom, Front()->bounds.bottom)
            << c.name;
        break;
      case Shows::kStart:
        EXPECT_EQ(bar.position, 0) << c.name;
        EXPECT_EQ(Front()->bounds.top, 0) << c.name;
        break;
      case Shows::kSavedPlace:
        // A template opens as an untitled copy that holds no file.
        EXPECT_TRUE(Front()->view()->untitled) << c.name;
        EXPECT_EQ(Front()->view()->heldFile, nullptr) << c.name;
        EXPECT_EQ(bar.position, line) << c.name;
        EXPECT_EQ(Client()->grab().toImage(), shown) << c.name;
        break;
    }
    CloseFront();
  }
}

}  // namespace
}  // namespace zv
