// Where the main window stands and what follows its size: on a screen tall enough it starts below
// the band at the top where the palette stands, so the palette covers neither its title nor its
// menus; the notebook window fills the notebook area, also after the main window is maximised and
// restored (under a window manager, by the desktop itself).
#include "shell/app/frame_placement.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <string>

#include "core/notebook_view.h"
#include "platform/win/native_window.h"
#include "platform/win/win.h"
#include "platform/win/window_object.h"
#include "ports/pane_widget.h"
#include "shell/app/application.h"
#include "shell/app/idle_work.h"
#include "shell/app/notebook_window.h"
#include "shell/app/palette_window.h"
#include "tests/support/notebook_window_fixture.h"
#include "tests/support/program_driver.h"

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

}  // namespace
}  // namespace zv
