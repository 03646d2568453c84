// Notebook windows inside the main window, worked with the pointer as a person does: a maximised
// notebook's minimise, restore and close buttons stand at the right end of the menu bar; restored,
// the window has a frame with its title and buttons, moves by its title bar and sizes by its edge;
// a saved notebook is seen again where its window stood; closing by a close button asks about
// unsaved changes; and Control+F6 and Control+F4 go to the next notebook and close one. On a server
// with a window manager the real pointer does the clicking and dragging (xdotool) and the pixels
// are read from the screen; elsewhere Qt's mouse events go to the widgets and the widgets' own
// pictures are read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "core/notebook_files.h"
#include "core/notebook_view.h"
#include "platform/win/mdi.h"
#include "platform/win/native_window.h"
#include "platform/win/win.h"
#include "platform/win/window_object.h"
#include "ports/pane_widget.h"
#include "shell/app/app_context.h"
#include "shell/app/document_controls.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"
#include "shell/ui/file_dialogs.h"
#include "tests/support/notebook_window_fixture.h"
#include "tests/support/program_driver.h"
#include "tests/support/window_stacking.h"

namespace zv {
namespace {

using test::UnderWindowManager;
using test::XDoTool;

QString Number(int n) { return QString::number(n); }

// Lets the program run until `done` holds (five seconds at most).
bool RunUntil(const std::function<bool()>& done) {
  return QTest::qWaitFor([&] {
    test::Pump();
    return done();
  });
}

// A click of the left button at a point of a widget.
void ClickAt(QWidget* widget, QPoint local) {
  if (UnderWindowManager()) {
    const QPoint at = widget->mapToGlobal(local);
    XDoTool({"mousemove", "--sync", Number(at.x()), Number(at.y())});
    XDoTool({"click", "1"});
  } else {
    QTest::mouseClick(widget, Qt::LeftButton, {}, local);
  }
  test::Pump();
}

// A double click of the left button at a point of a widget.
void DoubleClickAt(QWidget* widget, QPoint local) {
  if (UnderWindowManager()) {
    const QPoint at = widget->mapToGlobal(local);
    XDoTool({"mousemove", "--sync", Number(at.x()), Number(at.y())});
    XDoTool({"click", "--repeat", "2", "--delay", "80", "1"});
  } else {
    QTest::mouseClick(widget, Qt::LeftButton, {}, local);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, local);
  }
  test::Pump();
}

// Presses the left button at a point of a widget, moves the pointer by `by` in four steps and
// releases it there.
void DragFrom(QWidget* widget, QPoint local, QPoint by) {
  const QPoint start = widget->mapToGlobal(local);
  if (UnderWindowManager()) {
    XDoTool({"mousemove", "--sync", Number(start.x()), Number(start.y())});
    XDoTool({"mousedown", "1"});
    for (int step = 1; step <= 4; ++step) {
      const QPoint at = start + by * step / 4;
      XDoTool({"mousemove", "--sync", Number(at.x()), Number(at.y())});
    }
    XDoTool({"mouseup", "1"});
  } else {
    QTest::mousePress(widget, Qt::LeftButton, {}, local);
    for (int step = 1; step <= 4; ++step) {
      const QPoint at = start + by * step / 4;
      QMouseEvent move(QEvent::MouseMove, QPointF(widget->mapFromGlobal(at)), QPointF(at), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(widget, &move);
    }
    QTest::mouseRelease(widget, Qt::LeftButton, {}, widget->mapFromGlobal(start + by));
  }
  test::Pump();
}

// What a widget shows in a rectangle of its own: the screen's pixels on a real display, else the
// widget's picture of itself.
QImage Shown(QWidget* widget, QRect local) {
  if (UnderWindowManager()) {
    test::Pump();
    QTest::qWait(200);  // the X server shows what was drawn
    const QPoint at = widget->mapToGlobal(local.topLeft());
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, at.x(), at.y(), local.width(), local.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }
  return widget->grab(local).toImage().convertToFormat(QImage::Format_RGB32);
}

QRgb Sys(int index) { return win::ToQRgb(win::GetSysColor(index)); }

int CountOf(const QImage& image, QRgb colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
  return count;
}

QRect ToQRect(const win::RECT& rect) { return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top); }

class DocumentWindows : public test::NotebookWindowTest {
 protected:
  void TearDown() override {
    TheShellHost().fileDialogScript = nullptr;
    test::NotebookWindowTest::TearDown();
  }
  static win::HWND FrontWindow() { return Front()->pane()->window(); }
  static QWidget* MenuBar() { return MenuBarWindow()->widget->client(); }
  static QWidget* FrameOf(win::HWND window) { return window->widget; }
  // The window's rectangle in the notebook area's coordinates.
  static QRect PlaceOf(win::HWND window) {
    win::RECT rect{};
    win::GetWindowRect(window, &rect);
    win::POINT origin{0, 0};
    win::ClientToScreen(MdiClient(), &origin);
    return ToQRect(rect).translated(-origin.x, -origin.y);
  }
  // The menu bar's button sending `command`, in the bar's coordinates; empty when it shows none.
  static QRect MenuBarButton(win::WPARAM command) {
    for (const DocumentControl& control : DocumentControls(MenuBarWindow(), MdiClient()))
      if (control.command == command) return ToQRect(control.rect);
    return {};
  }
  // The front window, maximised, restored by a click on the restore button in the menu bar.
  static win::HWND RestoreByItsButton() {
    const win::HWND window = FrontWindow();
    EXPECT_TRUE(win::IsZoomed(window));
    const QRect restore = MenuBarButton(win::SC_RESTORE);
    EXPECT_FALSE(restore.isEmpty());
    ClickAt(MenuBar(), restore.center());
    EXPECT_TRUE(RunUntil([&] { return !win::IsZoomed(window); }));
    return window;
  }
  // A point of a window's caption button, in its frame's coordinates.
  static QPoint ButtonPoint(win::HWND window, win::LRESULT button) {
    win::RECT rect{};
    win::GetWindowRect(window, &rect);
    const int right = rect.right - rect.left;
    // Close, then maximise and minimise, each 16 pixels wide, from the caption's right end.
    const int fromRight = button == win::HTCLOSE ? 13 : button == win::HTMAXBUTTON ? 31 : 47;
    return QPoint(right - fromRight, 13);
  }
};

TEST_F(DocumentWindows, TheRestoreButtonInTheMenuBarGivesAFramedWindowWithATitleBar) {
  const std::string name = Front()->view()->path;
  // Maximised, the notebook has no frame: its buttons stand at the menu bar's right end.
  const QRect restore = MenuBarButton(win::SC_RESTORE);
  ASSERT_FALSE(restore.isEmpty());
  for (win::WPARAM command : {win::SC_MINIMIZE, win::SC_RESTORE, win::SC_CLOSE}) {
    const QImage button = Shown(MenuBar(), MenuBarButton(command));
    EXPECT_GT(CountOf(button, Sys(win::COLOR_BTNTEXT)), 8) << "the glyph of command " << command;
    EXPECT_GT(CountOf(button, Sys(win::COLOR_BTNHIGHLIGHT)), 8) << "the raised edge of command " << command;
  }
  EXPECT_EQ(MainFrame()->widget->windowTitle().toStdString(), "Zorvanta - [" + name + "]");

  const win::HWND window = RestoreByItsButton();
  EXPECT_EQ(MainFrame()->widget->windowTitle().toStdString(), "Zorvanta");
  // The menu bar shows no buttons any more: its corner is the bar's face.
  EXPECT_TRUE(MenuBarButton(win::SC_RESTORE).isEmpty());
  const QImage corner = Shown(MenuBar(), restore);
  EXPECT_EQ(CountOf(corner, Sys(win::COLOR_BTNFACE)), corner.width() * corner.height());

  // The window has its frame: a caption 18 pixels high above the notebook, in the active colour,
  // with the notebook's title in the caption's text colour and the three buttons.
  win::POINT client{0, 0};
  win::ClientToScreen(window, &client);
  win::RECT outer{};
  win::GetWindowRect(window, &outer);
  EXPECT_EQ(client.x - outer.left, 4);
  EXPECT_EQ(client.y - outer.top, 22);
  const QRect place = PlaceOf(window);
  const QImage frame = Shown(FrameOf(window), QRect(QPoint(0, 0), place.size()));
  const QRgb caption = Sys(win::COLOR_ACTIVECAPTION);
  for (int x = 4; x < frame.width() - 4; ++x) ASSERT_EQ(frame.pixel(x, 5) & 0xFFFFFF, caption & 0xFFFFFF) << x;
  const QImage title = frame.copy(8, 6, 60, 14);
  EXPECT_GT(CountOf(title, Sys(win::COLOR_CAPTIONTEXT)), 20) << "the title's letters";
  for (win::LRESULT button : {win::HTMINBUTTON, win::HTMAXBUTTON, win::HTCLOSE}) {
    const QPoint at = ButtonPoint(window, button);
    const QImage face = frame.copy(at.x() - 6, at.y() - 5, 12, 10);
    EXPECT_GT(CountOf(face, Sys(win::COLOR_BTNTEXT)), 5) << "button " << button;
  }
  // The notebook is drawn below the caption, on white.
  const QImage notebook = frame.copy(4, 22, place.width() - 8, 10);
  EXPECT_GT(CountOf(notebook, qRgb(255, 255, 255)), notebook.width() * 5);

  // Its maximise button makes it fill the notebook area again, without a frame.
  ClickAt(FrameOf(window), ButtonPoint(window, win::HTMAXBUTTON));
  ASSERT_TRUE(RunUntil([&] { return win::IsZoomed(window); }));
  EXPECT_EQ(PlaceOf(window).topLeft(), QPoint(0, 0));
  EXPECT_FALSE(MenuBarButton(win::SC_RESTORE).isEmpty());
}

TEST_F(DocumentWindows, DraggingTheTitleBarMovesTheWindowAndItsEdgeSizesIt) {
  Rows({"x=1", "y=2"});
  const win::HWND window = RestoreByItsButton();
  const QRect restored = PlaceOf(window);
  // The bottom-right corner dragged up and left: the window is smaller, and the notebook is laid
  // out for the new client area.
  DragFrom(FrameOf(window), QPoint(restored.width() - 2, restored.height() - 2), QPoint(-200, -120));
  ASSERT_TRUE(RunUntil([&] { return PlaceOf(window).size() == restored.size() - QSize(200, 120); }));
  EXPECT_EQ(PlaceOf(window).topLeft(), restored.topLeft());
  win::RECT client{};
  win::GetClientRect(window, &client);
  EXPECT_EQ(window->store->image.size(), QSize(client.right, client.bottom));
  test::ExpectNoStalePixels();

  // The title bar dragged: the window goes with the pointer, its size kept.
  const QRect sized = PlaceOf(window);
  DragFrom(FrameOf(window), QPoint(60, 12), QPoint(50, 40));
  ASSERT_TRUE(RunUntil([&] { return PlaceOf(window).topLeft() == sized.topLeft() + QPoint(50, 40); }));
  EXPECT_EQ(PlaceOf(window).size(), sized.size());
  // The main window shows it there: its caption where the window now stands, the notebook area's
  // colour where the caption was.
  QWidget* area = MdiClient()->widget->client();
  const QImage moved = Shown(area, QRect(PlaceOf(window).topLeft() + QPoint(4, 5), QSize(sized.width() - 8, 1)));
  EXPECT_EQ(CountOf(moved, Sys(win::COLOR_ACTIVECAPTION)), moved.width());
  const QImage left = Shown(area, QRect(sized.topLeft() + QPoint(4, 5), QSize(40, 1)));
  EXPECT_EQ(CountOf(left, Sys(win::COLOR_APPWORKSPACE)), left.width());
  test::ExpectNoStalePixels();
}

// A double click on the title bar maximises the window; a minimised window is its title bar at
// the bottom of the notebook area, and its restore button brings it back as it was before:
// restored where it stood, or maximised.
TEST_F(DocumentWindows, ATitleBarDoubleClickMaximisesAndAMinimisedWindowComesBackAsItWas) {
  const win::HWND window = RestoreByItsButton();
  DoubleClickAt(FrameOf(window), QPoint(60, 12));
  ASSERT_TRUE(RunUntil([&] { return win::IsZoomed(window); }));
  RestoreByItsButton();
  const QRect restored = PlaceOf(window);
  win::RECT area{};
  win::GetClientRect(MdiClient(), &area);
  struct Case {
    bool maximised;  // minimised from maximised, by the menu bar's button
  } cases[] = {{false}, {true}};
  for (const Case& c : cases) {
    if (c.maximised) {
      ClickAt(FrameOf(window), ButtonPoint(window, win::HTMAXBUTTON));
      ASSERT_TRUE(RunUntil([&] { return win::IsZoomed(window); }));
      ClickAt(MenuBar(), MenuBarButton(win::SC_MINIMIZE).center());
    } else {
      ClickAt(FrameOf(window), ButtonPoint(window, win::HTMINBUTTON));
    }
    ASSERT_TRUE(RunUntil([&] { return win::IsIconic(window); })) << c.maximised;
    const QRect minimised = PlaceOf(window);
    EXPECT_EQ(minimised.bottom() + 1, area.bottom) << c.maximised;
    EXPECT_EQ(minimised.left(), 0) << c.maximised;
    EXPECT_LT(minimised.height(), 30) << c.maximised;
    EXPECT_TRUE(MenuBarButton(win::SC_RESTORE).isEmpty()) << c.maximised;
    QWidget* notebookArea = MdiClient()->widget->client();
    const QImage caption = Shown(notebookArea, QRect(minimised.topLeft() + QPoint(4, 5), QSize(minimised.width() - 8, 1)));
    EXPECT_EQ(CountOf(caption, Sys(win::COLOR_ACTIVECAPTION)), caption.width()) << c.maximised;
    // Its first button is the restore button now.
    ClickAt(FrameOf(window), ButtonPoint(window, win::HTMINBUTTON));
    ASSERT_TRUE(RunUntil([&] { return !win::IsIconic(window); })) << c.maximised;
    EXPECT_EQ(win::IsZoomed(window) != 0, c.maximised);
    if (!c.maximised) {
      EXPECT_EQ(PlaceOf(window), restored);
    }
  }
}

TEST_F(DocumentWindows, ASavedNotebookIsSeenAgainWhereItsWindowStood) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zv_document_windows_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "placed.zvn").string();
  Rows({"a=1"});
  const win::HWND first = RestoreByItsButton();
  const QRect restored = PlaceOf(first);
  DragFrom(FrameOf(first), QPoint(restored.width() - 2, restored.height() - 2), QPoint(-240, -150));
  DragFrom(FrameOf(first), QPoint(60, 12), QPoint(37, 21));
  const QRect placed = PlaceOf(first);
  ASSERT_EQ(placed, QRect(restored.topLeft() + QPoint(37, 21), restored.size() - QSize(240, 150)));
  EXPECT_TRUE(test::SaveAsThroughMenu(path));

  // A new notebook opens beside it, and is minimised by its own button: the saved one is the
  // active window again, and its close button closes it without a question (it has no changes).
  ASSERT_TRUE(test::ChooseMenu(test::kFileMenu, kMenuNewNotebook));
  const win::HWND second = FrontWindow();
  ASSERT_NE(second, first);
  ASSERT_FALSE(win::IsZoomed(second));
  ClickAt(FrameOf(second), ButtonPoint(second, win::HTMINBUTTON));
  ASSERT_TRUE(RunUntil([&] { return win::IsIconic(second); }));
  EXPECT_EQ(reinterpret_cast<win::HWND>(win::SendMessage(MdiClient(), win::WM_MDIGETACTIVE, 0, 0)), first);
  ClickAt(FrameOf(first), ButtonPoint(first, win::HTCLOSE));
  ASSERT_TRUE(RunUntil([&] { return !win::IsWindow(first); }));

  // Opened again it fills the notebook area as the windows do while none is shown restored; its
  // restore button shows it where it stood.
  OpenNotebookByPath(path.c_str(), false);
  test::Pump();
  const win::HWND reopened = FrontWindow();
  ASSERT_NE(reopened, second);
  EXPECT_EQ(std::string(Front()->view()->path), path);
  RestoreByItsButton();
  EXPECT_EQ(PlaceOf(reopened), placed);
  QWidget* area = MdiClient()->widget->client();
  const QImage caption = Shown(area, QRect(placed.topLeft() + QPoint(4, 5), QSize(placed.width() - 8, 1)));
  EXPECT_EQ(CountOf(caption, Sys(win::COLOR_ACTIVECAPTION)), caption.width());
  std::filesystem::remove_all(folder);
}

// Two notebooks side by side: a click in the one behind brings it in front, its caption active.
TEST_F(DocumentWindows, AClickInTheWindowBehindBringsItInFront) {
  const win::HWND first = RestoreByItsButton();
  const QRect restored = PlaceOf(first);
  DragFrom(FrameOf(first), QPoint(restored.width() - 2, restored.height() - 2), QPoint(-restored.width() / 2 - 10, 0));
  ASSERT_TRUE(test::ChooseMenu(test::kFileMenu, kMenuNewNotebook));
  const win::HWND second = FrontWindow();
  ASSERT_NE(second, first);
  ASSERT_FALSE(win::IsZoomed(second));
  // Its left edge dragged right: it stands in the right half.
  DragFrom(FrameOf(second), QPoint(2, 40), QPoint(PlaceOf(first).right() + 10 - PlaceOf(second).left(), 0));
  ASSERT_FALSE(PlaceOf(first).intersects(PlaceOf(second)));
  auto active = [] { return reinterpret_cast<win::HWND>(win::SendMessage(MdiClient(), win::WM_MDIGETACTIVE, 0, 0)); };
  ASSERT_EQ(active(), second);
  struct Case {
    win::HWND clicked;
    win::HWND behind;
    bool onCaption;
  } cases[] = {{first, second, false}, {second, first, true}};
  for (const Case& c : cases) {
    if (c.onCaption) ClickAt(FrameOf(c.clicked), QPoint(40, 12));
    else ClickAt(c.clicked->widget->client(), QPoint(100, 200));
    ASSERT_TRUE(RunUntil([&] { return active() == c.clicked; })) << c.onCaption;
    EXPECT_EQ(FrontWindow(), c.clicked);
    const QImage shown = Shown(FrameOf(c.clicked), QRect(4, 5, PlaceOf(c.clicked).width() - 8, 1));
    EXPECT_EQ(CountOf(shown, Sys(win::COLOR_ACTIVECAPTION)), shown.width()) << c.onCaption;
    const QImage other = Shown(FrameOf(c.behind), QRect(4, 5, PlaceOf(c.behind).width() - 8, 1));
    EXPECT_EQ(CountOf(other, Sys(win::COLOR_INACTIVECAPTION)), other.width()) << c.onCaption;
  }
}

TEST_F(DocumentWindows, TheCloseButtonsAskAboutUnsavedChanges) {
  ASSERT_TRUE(test::ChooseMenu(test::kFileMenu, kMenuNewNotebook));
  const win::HWND changed = FrontWindow();
  const std::string name = Front()->view()->path;
  test::TypeText("a");
  test::Pump();
  std::vector<std::string> asked;
  int answer = IDCANCEL;
  TheShellHost().messageBoxScript = [&](const char* text, unsigned) {
    asked.push_back(text);
    return answer;
  };
  // The close button in the menu bar, answered Cancel: the notebook stays.
  ClickAt(MenuBar(), MenuBarButton(win::SC_CLOSE).center());
  ASSERT_TRUE(RunUntil([&] { return !asked.empty(); }));
  EXPECT_EQ(asked.back(), "Save the file " + name + " ?");
  EXPECT_TRUE(win::IsWindow(changed));
  // The close button of its frame, answered No: it closes, and the other notebook is in front.
  RestoreByItsButton();
  answer = IDNO;
  ClickAt(FrameOf(changed), ButtonPoint(changed, win::HTCLOSE));
  ASSERT_TRUE(RunUntil([&] { return !win::IsWindow(changed); }));
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked.back(), "Save the file " + name + " ?");
  ASSERT_NE(Front(), nullptr);
  EXPECT_NE(FrontWindow(), changed);
}

// Presses a key with Control where the keyboard is (the X key's name for xdotool).
void ControlKey(Qt::Key key, const char* xName) {
  if (UnderWindowManager()) {
    XDoTool({"key", QStringLiteral("ctrl+") + QLatin1String(xName)});
  } else {
    QTest::keyClick(win::GetFocus()->widget->client(), key, Qt::ControlModifier);
  }
  test::Pump();
}

// Control+F6 goes from notebook to notebook and round; Control+F4 closes the active one, asking
// about its unsaved changes, and the other comes in front.
TEST_F(DocumentWindows, ControlF6GoesToTheNextNotebookAndControlF4ClosesIt) {
  const win::HWND first = FrontWindow();
  ASSERT_TRUE(test::ChooseMenu(test::kFileMenu, kMenuNewNotebook));
  const win::HWND second = FrontWindow();
  ASSERT_NE(second, first);
  auto active = [] {
    return reinterpret_cast<win::HWND>(win::SendMessage(MdiClient(), win::WM_MDIGETACTIVE, 0, 0));
  };
  for (const win::HWND next : {first, second, first}) {
    ControlKey(Qt::Key_F6, "F6");
    ASSERT_TRUE(RunUntil([&] { return active() == next; }));
    EXPECT_EQ(FrontWindow(), next);
  }
  test::TypeText("a");
  const std::string name = Front()->view()->path;
  std::vector<std::string> asked;
  int answer = IDCANCEL;
  TheShellHost().messageBoxScript = [&](const char* text, unsigned) {
    asked.push_back(text);
    return answer;
  };
  ControlKey(Qt::Key_F4, "F4");
  ASSERT_TRUE(RunUntil([&] { return !asked.empty(); }));
  EXPECT_EQ(asked.back(), "Save the file " + name + " ?");
  EXPECT_TRUE(win::IsWindow(first));
  answer = IDNO;
  ControlKey(Qt::Key_F4, "F4");
  ASSERT_TRUE(RunUntil([&] { return !win::IsWindow(first); }));
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(active(), second);
}

}  // namespace
}  // namespace zv
