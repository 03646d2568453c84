// The window layer on a real Qt window: real Qt mouse and key events become messages in our
// queue, and only our dispatch runs the window procedure.
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/win/mdi.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "tests/support/pointer_moves.h"

namespace {

using namespace win;

struct Seen {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
std::vector<Seen> gSeen;
bool gThrowOnCommand = false;

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  gSeen.push_back({window, message, wParam, lParam});
  if (message == WM_COMMAND && gThrowOnCommand) throw std::runtime_error("command failed");
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(dc, red);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 0, 0, 1000, 1000);
    SelectObject(dc, oldPen);
    SelectObject(dc, old);
    DeleteObject(red);
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

class WinTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASS windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.cbWndExtra = 4;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = "TestPane";
    RegisterClass(&windowClass);
  }

  void SetUp() override {
    window = CreateWindowEx(0, "TestPane", "Test", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 40,
                            30, 320, 240, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->widget));
    Drain();
  }

  void TearDown() override {
    DestroyWindow(window);
    Drain();
  }

  QWidget* Client() const { return window->widget->client(); }

  // Takes and dispatches every message there is (keys through TranslateMessage).
  void Drain() {
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) continue;
      TranslateMessage(&message);
      DispatchMessage(&message);
    }
  }

  // The messages of a kind the procedure saw since the last call.
  std::vector<Seen> Take(std::initializer_list<UINT> kinds) {
    std::vector<Seen> taken;
    for (const Seen& seen : gSeen)
      for (UINT kind : kinds)
        if (seen.message == kind) taken.push_back(seen);
    gSeen.clear();
    return taken;
  }

  HWND window = nullptr;
};

TEST_F(WinTest, QtMouseEventsArriveThroughOurQueueOnly) {
  gSeen.clear();
  QTest::mouseClick(Client(), Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 20));
  // The Qt handlers only posted: the procedure has not run yet.
  EXPECT_TRUE(gSeen.empty());
  MSG message;
  ASSERT_TRUE(PeekMessage(&message, window, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE));
  EXPECT_EQ(message.message, WM_LBUTTONDOWN);
  Drain();
  auto clicks = Take({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK});
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0].message, WM_LBUTTONDOWN);
  EXPECT_EQ(GET_X_LPARAM(clicks[0].lParam), 10);
  EXPECT_EQ(GET_Y_LPARAM(clicks[0].lParam), 20);
  EXPECT_EQ(clicks[0].wParam, MK_LBUTTON | MK_SHIFT);
  EXPECT_EQ(clicks[1].message, WM_LBUTTONUP);

  // A second click soon after at the same place is a double click in a class that wants them,
  // by the times the clicks were made, not by when they are handled.
  QTest::mouseClick(Client(), Qt::LeftButton, {}, QPoint(30, 40));
  QTest::qSleep(static_cast<int>(GetDoubleClickTime()) + 100);
  zv::test::SecondClickOfDouble(Client(), QPoint(31, 40));
  Drain();
  auto twice = Take({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK});
  ASSERT_EQ(twice.size(), 4u);
  EXPECT_EQ(twice[0].message, WM_LBUTTONDOWN);
  EXPECT_EQ(twice[2].message, WM_LBUTTONDBLCLK);
  // Clicks made the double-click time apart are two single clicks, however fast they arrive.
  QTest::mouseClick(Client(), Qt::LeftButton, {}, QPoint(30, 40));
  QTest::mouseClick(Client(), Qt::LeftButton, {}, QPoint(30, 40));
  Drain();
  auto apart = Take({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK});
  ASSERT_EQ(apart.size(), 4u);
  EXPECT_EQ(apart[2].message, WM_LBUTTONDOWN);
}

TEST_F(WinTest, QtKeyEventsBecomeKeyAndCharacterMessages) {
  SetFocus(window);
  Drain();
  gSeen.clear();
  QTest::keyClick(Client(), Qt::Key_A);
  QTest::keyClick(Client(), Qt::Key_B, Qt::ControlModifier);
  QTest::keyClick(Client(), Qt::Key_Escape);
  EXPECT_TRUE(gSeen.empty());

  // As of the key-down of Control+B, Control is down; as Qt has delivered, it is up again.
  MSG message;
  std::vector<UINT> characters;
  bool controlAtB = false;
  while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_KEYDOWN && message.wParam == 'B') controlAtB = GetKeyState(VK_CONTROL) < 0;
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  EXPECT_TRUE(controlAtB);
  EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);
  for (const Seen& seen : Take({WM_CHAR})) characters.push_back(static_cast<UINT>(seen.wParam));
  EXPECT_EQ(characters, (std::vector<UINT>{'a', 2, 27}));
}

TEST_F(WinTest, PaintingDrawsTheBackingStoreTheWidgetShows) {
  InvalidateRect(window, nullptr, 1);
  MSG message;
  ASSERT_TRUE(PeekMessage(&message, window, WM_PAINT, WM_PAINT, PM_REMOVE));
  DispatchMessage(&message);
  EXPECT_FALSE(PeekMessage(&message, window, WM_PAINT, WM_PAINT, PM_NOREMOVE));  // validated
  EXPECT_EQ(window->store->image.pixel(5, 5), qRgb(255, 0, 0));
  QCoreApplication::processEvents();
  EXPECT_EQ(Client()->grab().toImage().pixel(5, 5), qRgb(255, 0, 0));

  // Scrolling moves the pixels and invalidates only what it uncovered.
  HDC dc = GetDC(window);
  SetPixel(dc, 0, 10, RGB(0, 0, 255));
  ReleaseDC(window, dc);
  ScrollWindow(window, 0, -5, nullptr, nullptr);
  EXPECT_EQ(window->store->image.pixel(0, 5), qRgb(0, 0, 255));
  RECT update;
  ASSERT_TRUE(GetUpdateRect(window, &update, 0));
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(update.top, client.bottom - 5);
  EXPECT_EQ(update.bottom, client.bottom);
}

// Counts the paint events an object receives.
class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
  int paints = 0;
};

TEST_F(WinTest, AReleasedContextShowsTheStoreAgainOnlyWhenItDrew) {
  PaintCounter counter;
  Client()->installEventFilter(&counter);
  QCoreApplication::processEvents();
  counter.paints = 0;
  // Measuring text draws nothing: the window is left alone.
  HDC measuring = GetDC(window);
  SIZE size;
  ASSERT_TRUE(GetTextExtentPoint32(measuring, "Hello", 5, &size));
  ReleaseDC(window, measuring);
  QCoreApplication::processEvents();
  EXPECT_EQ(counter.paints, 0);
  // Shapes, copies and single pixels drawn outside a paint show once their context is released.
  HBITMAP picture = CreateBitmap(2, 2, 1, 32, nullptr);
  HDC source = CreateCompatibleDC(nullptr);
  HGDIOBJ oldPicture = SelectObject(source, picture);
  SetPixel(source, 0, 0, RGB(0, 128, 0));
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  using Draw = std::function<void(HDC)>;
  const std::pair<Draw, QPoint> drawings[] = {
      {[&](HDC dc) {
         HGDIOBJ oldBrush = SelectObject(dc, blue);
         HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
         Rectangle(dc, 20, 20, 30, 30);
         SelectObject(dc, oldPen);
         SelectObject(dc, oldBrush);
       },
       QPoint(25, 25)},
      {[&](HDC dc) { BitBlt(dc, 40, 40, 1, 1, source, 0, 0, SRCCOPY); }, QPoint(40, 40)},
      {[&](HDC dc) { SetPixel(dc, 50, 50, RGB(255, 255, 0)); }, QPoint(50, 50)}};
  for (const auto& [draw, at] : drawings) {
    counter.paints = 0;
    HDC dc = GetDC(window);
    draw(dc);
    ReleaseDC(window, dc);
    QCoreApplication::processEvents();
    EXPECT_GT(counter.paints, 0) << at.x();
    EXPECT_EQ(Client()->grab().toImage().pixel(at), window->store->image.pixel(at)) << at.x();
  }
  EXPECT_EQ(window->store->image.pixel(25, 25), qRgb(0, 0, 255));
  EXPECT_EQ(window->store->image.pixel(40, 40), qRgb(0, 128, 0));
  EXPECT_EQ(window->store->image.pixel(50, 50), qRgb(255, 255, 0));
  DeleteObject(blue);
  SelectObject(source, oldPicture);
  DeleteDC(source);
  DeleteObject(picture);
  Client()->removeEventFilter(&counter);
}

TEST_F(WinTest, QueueOrderFiltersQuitAndTimers) {
  HWND other = CreateWindowEx(0, "TestPane", "Other", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                              nullptr);
  Drain();
  PostMessage(window, WM_USER + 1, 1, 0);
  PostMessage(other, WM_USER + 2, 2, 0);
  PostMessage(nullptr, WM_USER + 3, 3, 0);
  MSG message;
  // A window filter, a range filter, and a peek that leaves the message in place.
  ASSERT_TRUE(PeekMessage(&message, other, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(message.message, WM_USER + 2);
  ASSERT_TRUE(PeekMessage(&message, reinterpret_cast<HWND>(static_cast<intptr_t>(-1)), 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_USER + 3);
  ASSERT_TRUE(PeekMessage(&message, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));
  EXPECT_EQ(message.hwnd, other);
  // The quit comes after what was posted before it, and whatever the filter.
  PostQuitMessage(7);
  ASSERT_TRUE(PeekMessage(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_USER + 1);
  EXPECT_FALSE(GetMessage(&message, nullptr, WM_TIMER, WM_TIMER));
  EXPECT_EQ(message.wParam, 7u);

  // A timer without a window runs its procedure from DispatchMessage; one message per period.
  static int ticks = 0;
  ticks = 0;
  UINT_PTR id = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) { ++ticks; });
  ASSERT_NE(id, 0u);
  while (ticks < 2) {
    ASSERT_TRUE(GetMessage(&message, nullptr, 0, 0));
    DispatchMessage(&message);
  }
  EXPECT_TRUE(KillTimer(nullptr, id));
  DestroyWindow(other);
  EXPECT_FALSE(IsWindow(other));
}

// A moment with no active window (the focus passing to a window of the program's own) leaves a
// held button down; a program left for longer has its buttons released.
TEST_F(WinTest, AButtonHeldCountsAsReleasedOnlyOnceTheProgramStaysLeft) {
  QTest::mousePress(window->widget->client(), Qt::LeftButton, {}, QPoint(5, 6));
  ASSERT_LT(GetAsyncKeyState(VK_LBUTTON), 0);
  NoteApplicationState(Qt::ApplicationInactive);
  QTest::qWait(kMouseTakenAfterMs / 5);
  NoteApplicationState(Qt::ApplicationActive);
  NoteApplicationState(Qt::ApplicationInactive);
  QTest::qWait(kMouseTakenAfterMs * 4 / 5 + 20);
  NoteApplicationState(Qt::ApplicationActive);
  QTest::qWait(kMouseTakenAfterMs);
  EXPECT_LT(GetAsyncKeyState(VK_LBUTTON), 0) << "released by a moment with no active window";

  NoteApplicationState(Qt::ApplicationInactive);
  QTest::qWait(kMouseTakenAfterMs + 50);
  EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0) << "still held with the program left";
  NoteApplicationState(Qt::ApplicationActive);
  QTest::mouseRelease(window->widget->client(), Qt::LeftButton, {}, QPoint(5, 6));
  Drain();
}

TEST_F(WinTest, CaptureRedirectsMouseAndDiesWithItsWindow) {
  HWND other = CreateWindowEx(0, "TestPane", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 30, 100, 100, nullptr,
                              nullptr, nullptr, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(other->widget));
  Drain();
  gSeen.clear();
  SetCapture(window);
  QTest::mousePress(other->widget->client(), Qt::LeftButton, {}, QPoint(5, 6));
  EXPECT_LT(GetAsyncKeyState(VK_LBUTTON), 0);
  Drain();
  auto presses = Take({WM_LBUTTONDOWN});
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0].window, window);
  EXPECT_EQ(GET_X_LPARAM(presses[0].lParam), 400 + 5 - 40);  // in the capturing window's client area
  EXPECT_EQ(GET_Y_LPARAM(presses[0].lParam), 6);

  // The capturing window is destroyed with the button still down: no capture, no held button.
  HWND captured = window;
  DestroyWindow(captured);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
  window = other;  // TearDown destroys it
  QTest::mouseRelease(other->widget->client(), Qt::LeftButton, {}, QPoint(5, 6));
}

TEST_F(WinTest, CloseAndResizeFromQtArePostedToTheProgram) {
  gSeen.clear();
  window->widget->resize(300, 200);
  EXPECT_TRUE(Take({WM_SIZE}).empty());
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 300);
  Drain();
  auto sizes = Take({WM_SIZE});
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(LOWORD(static_cast<uintptr_t>(sizes[0].lParam)), 300);

  // Showing a scroll bar's range narrows the client area and says so.
  SetScrollRange(window, SB_VERT, 0, 10, 1);
  auto narrower = Take({WM_SIZE});
  ASSERT_EQ(narrower.size(), 1u);
  EXPECT_EQ(LOWORD(static_cast<uintptr_t>(narrower[0].lParam)), 300 - GetSystemMetrics(SM_CXVSCROLL));

  window->widget->close();
  EXPECT_TRUE(IsWindow(window));  // Qt asked; the program decides
  Drain();
  EXPECT_FALSE(IsWindow(window));
  window = nullptr;
}

TEST_F(WinTest, ChildWindowsTakeTheirOwnInputAndDieWithTheirParent) {
  HWND child = CreateWindowEx(0, "TestPane", "", WS_CHILD | WS_VISIBLE, 10, 20, 60, 40, window,
                              reinterpret_cast<HMENU>(7), nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(GetParent(child), window);
  EXPECT_EQ(GetWindowLong(child, GWL_ID), 7);
  POINT origin{0, 0};
  ClientToScreen(child, &origin);
  EXPECT_EQ(origin.x, 40 + 10);
  EXPECT_EQ(origin.y, 30 + 20);
  Drain();
  gSeen.clear();
  QTest::mouseClick(child->widget->client(), Qt::LeftButton, {}, QPoint(4, 5));
  Drain();
  auto clicks = Take({WM_LBUTTONDOWN});
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].window, child);
  EXPECT_EQ(GET_X_LPARAM(clicks[0].lParam), 4);
  // Each window paints its own store.
  InvalidateRect(child, nullptr, 1);
  MSG message;
  ASSERT_TRUE(PeekMessage(&message, window, WM_PAINT, WM_PAINT, PM_NOREMOVE));  // the parent's filter takes its child's
  EXPECT_EQ(message.hwnd, child);
  Drain();
  EXPECT_EQ(child->store->image.pixel(1, 1), qRgb(255, 0, 0));

  // A window timer comes to the procedure; a killed one no more.
  ASSERT_EQ(SetTimer(child, 5, 15, nullptr), 1u);
  ASSERT_TRUE(GetMessage(&message, child, WM_TIMER, WM_TIMER));
  EXPECT_EQ(message.wParam, 5u);
  DispatchMessage(&message);
  EXPECT_EQ(Take({WM_TIMER}).size(), 1u);
  EXPECT_TRUE(KillTimer(child, 5));
  EXPECT_FALSE(KillTimer(child, 5));

  gSeen.clear();
  DestroyWindow(window);
  EXPECT_FALSE(IsWindow(child));
  auto destroys = Take({WM_DESTROY});
  ASSERT_EQ(destroys.size(), 2u);
  EXPECT_EQ(destroys[0].window, window);  // the parent hears it first
  EXPECT_EQ(destroys[1].window, child);
  window = nullptr;
}

TEST_F(WinTest, TheMdiClientKeepsOneActiveChildAndMaximisesThemTogether) {
  CLIENTCREATESTRUCT clientCreate{nullptr, 65440};
  RECT frame;
  GetClientRect(window, &frame);
  HWND client = CreateWindowEx(0, kMdiClientClass, nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, frame.right,
                               frame.bottom, window, reinterpret_cast<HMENU>(3244), nullptr, &clientCreate);
  ASSERT_NE(client, nullptr);
  MDICREATESTRUCT create;
  create.szClass = "TestPane";
  create.szTitle = "One";
  gSeen.clear();
  auto newChild = [&] { return reinterpret_cast<HWND>(SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create))); };
  HWND one = newChild();
  HWND two = newChild();
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(GetWindowLong(one, GWL_ID), 65440);
  EXPECT_EQ(GetWindowLong(two, GWL_ID), 65441);
  EXPECT_EQ(GetParent(two), client);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), two);
  EXPECT_EQ(GetFocus(), two);
  // Both children of a change hear it: the one losing in wParam, the one gaining in lParam.
  auto activations = Take({WM_MDIACTIVATE});
  ASSERT_EQ(activations.size(), 3u);
  EXPECT_EQ(activations[1].window, one);
  EXPECT_EQ(activations[2].window, two);
  EXPECT_EQ(reinterpret_cast<HWND>(activations[2].wParam), one);
  EXPECT_EQ(reinterpret_cast<HWND>(activations[2].lParam), two);

  SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(two), 0);
  RECT inside;
  GetClientRect(two, &inside);
  EXPECT_EQ(inside.right, frame.right);
  HWND three = newChild();
  BOOL maximised = 0;
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised))), three);
  EXPECT_TRUE(maximised);  // a new child follows a maximised one
  SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(three), 0);
  EXPECT_FALSE(IsWindow(three));
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), two);

  // The frame's default sizes its client, and the maximised children follow.
  DefFrameProc(window, client, WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 150));
  GetClientRect(two, &inside);
  EXPECT_EQ(inside.right, 200);
  EXPECT_EQ(inside.bottom, 150);
  SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(two), 0);
  EXPECT_FALSE(IsZoomed(two));
  // A child's close goes through the client.
  DefMDIChildProc(two, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(two));
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), one);
}

TEST_F(WinTest, AFailureInAProcedureUnwindsToOurDispatchNotThroughQt) {
  PostMessage(window, WM_COMMAND, 1, 0);
  gThrowOnCommand = true;
  MSG message;
  ASSERT_TRUE(PeekMessage(&message, window, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_THROW(DispatchMessage(&message), std::runtime_error);
  gThrowOnCommand = false;
  // Qt goes on delivering input afterwards.
  QTest::mouseClick(Client(), Qt::RightButton, {}, QPoint(3, 3));
  ASSERT_TRUE(PeekMessage(&message, window, WM_RBUTTONDOWN, WM_RBUTTONDOWN, PM_REMOVE));
}

}  // namespace
