// Hover tips on a real window of the window layer, with the clock of the scripted host: when a
// tip shows, how the delays move, the switches, the placement, and what hides it.
#include "shell/ui/hover_tips.h"

#include <gtest/gtest.h>

#include <QTest>

#include "base/interrupt_poll.h"
#include "platform/win/cursors.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "shell/ui/cursor_manager.h"
#include "shell/ui/keyboard.h"
#include "tests/support/scripted_host.h"

namespace zv {
namespace {

// Any two texts of the string table serve as the objects' help.
constexpr int kLeftHelp = 10;   // "Notebook"
constexpr int kRightHelp = 23;  // "Text"

// A widget over a whole window: its left half one object, its right half another.
class TwoObjects : public HoverWidget {
 public:
  TwoObjects(win::HWND window, bool palette) : window_(window), palette_(palette) {}
  win::HWND window() const override { return window_; }
  ZonePoint origin() const override { return {0, 0}; }
  Zone bounds() const override { return {0, 0, 300, 200, 0, 0}; }
  bool isPalette() const override { return palette_; }
  void hoverAt(ZonePoint point, int& kind, int& help, Zone& hot) override {
    ++queries;
    bool left = point.x < 150;
    kind = left ? kIBeamCursor : kArrowCursor;
    help = left ? kLeftHelp : kRightHelp;
    hot = left ? Zone{0, 0, 150, 200, 0, 0} : Zone{150, 0, 300, 200, 0, 0};
  }
  int queries = 0;

 private:
  win::HWND window_;
  bool palette_;
};

class KeyTaker : public KeyFocus {
 public:
  bool Key(int) override { return true; }
  bool DeadKey(int, int) override { return false; }
};

class HoverTips : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    win::WNDCLASS paneClass;
    paneClass.lpfnWndProc = win::DefWindowProc;
    paneClass.lpszClassName = "HoverTestPane";
    win::RegisterClass(&paneClass);
  }
  win::HWND MakeWindow(int x) {
    win::HWND window =
        win::CreateWindowEx(0, "HoverTestPane", "", win::WS_OVERLAPPED | win::WS_VISIBLE, x, 40,
                            300, 200, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window->widget));
    return window;
  }
  void Start(const char* notebookTips, const char* paletteTips) {
    Settings settings;
    if (notebookTips) settings.Set(kSettingsInterfaceSection, "NotebookTips", notebookTips);
    if (paletteTips) settings.Set(kSettingsInterfaceSection, "PaletteTips", paletteTips);
    InitHoverTips(settings);
  }
  void TearDown() override {
    FreeHoverTips();
    for (win::HWND window : windows_) win::DestroyWindow(window);
  }
  // The mouse moves to a point of the window and rests there through one idle pass.
  void MoveTo(win::HWND window, int x, int y) {
    win::POINT screen{x, y};
    win::ClientToScreen(window, &screen);
    win::SetCursorPos(screen.x, screen.y);
    HandleMouseMove(window, {x, y});
    TrackHover();
  }
  // Idle passes while the clock moves on by ms.
  void Wait(uint32_t ms) {
    host_.Advance(ms);
    TrackHover();
  }
  win::HWND Notebook() { return windows_.emplace_back(MakeWindow(20)); }

  test::ScriptedHost host_;
  std::vector<win::HWND> windows_;
};

TEST_F(HoverTips, NoNotebookTipsWithoutTheSwitch) {
  Start(nullptr, nullptr);
  win::HWND window = Notebook();
  TwoObjects widget(window, false);
  SetWindowHoverWidget(window, &widget);
  MoveTo(window, 40, 50);
  Wait(5000);
  EXPECT_EQ(TipWindow(), nullptr);
  // The cursor follows the object all the same.
  EXPECT_EQ(win::CursorId(win::GetCursor()), win::IDC_IBEAM);
}

TEST_F(HoverTips, TipAfterTheDelayThenQuicklyTheNext) {
  Start("YES", nullptr);
  win::HWND window = Notebook();
  TwoObjects widget(window, false);
  SetWindowHoverWidget(window, &widget);
  MoveTo(window, 40, 50);
  uint32_t delay = TipDelay();
  EXPECT_EQ(delay, kTipDelayNewWindow);  // the mouse came into another window
  Wait(delay);
  EXPECT_EQ(TipWindow(), nullptr);  // not before more than the delay has passed
  Wait(1);
  ASSERT_NE(TipWindow(), nullptr);
  EXPECT_EQ(TipText(), "Notebook");
  EXPECT_EQ(TipDelay(), kTipDelayWhileShown);

  // Another object while the tip is up: its tip follows after 150 ms.
  MoveTo(window, 200, 50);
  EXPECT_EQ(TipWindow(), nullptr);
  Wait(kTipDelayWhileShown);
  EXPECT_EQ(TipWindow(), nullptr);
  Wait(1);
  ASSERT_NE(TipWindow(), nullptr);
  EXPECT_EQ(TipText(), "Text");

  // Within the same object the tip stays where it is.
  win::HWND shown = TipWindow();
  MoveTo(window, 210, 60);
  EXPECT_EQ(TipWindow(), shown);

  // The tip sits below the pointer, inside the view even at its right edge.
  MoveTo(window, 40, 150);
  MoveTo(window, 295, 150);
  Wait(kTipDelayWhileShown + 1);
  ASSERT_NE(TipWindow(), nullptr);
  win::RECT tip, view;
  win::GetWindowRect(TipWindow(), &tip);
  win::GetWindowRect(window, &view);
  EXPECT_LE(tip.right, view.left + 300);
  EXPECT_GE(tip.left, view.left);
  win::POINT pointer{295, 150};
  win::ClientToScreen(window, &pointer);
  // (The desktop shifts every new top-level window alike; the view was asked for y = 40.)
  EXPECT_EQ(tip.top - (view.top - 40), pointer.y + 16);
}

TEST_F(HoverTips, PaletteSwitchIsSeparate) {
  Start("on", "off");
  win::HWND notebook = Notebook();
  win::HWND palette = windows_.emplace_back(MakeWindow(400));
  TwoObjects notebookWidget(notebook, false);
  TwoObjects paletteWidget(palette, true);
  SetWindowHoverWidget(notebook, &notebookWidget);
  SetWindowHoverWidget(palette, &paletteWidget);
  MoveTo(palette, 40, 50);
  Wait(5000);
  EXPECT_EQ(TipWindow(), nullptr);
  MoveTo(notebook, 40, 50);
  Wait(5000);
  EXPECT_NE(TipWindow(), nullptr);
}

TEST_F(HoverTips, KeysAndMenusAndTheBusyCursor) {
  Start("true", nullptr);
  win::HWND window = Notebook();
  TwoObjects widget(window, false);
  SetWindowHoverWidget(window, &widget);
  MoveTo(window, 40, 50);
  Wait(5000);
  ASSERT_NE(TipWindow(), nullptr);

  // A key press hides the tip at once.
  KeyTaker focus;
  KeyFocus* previous = SetKeyFocus(&focus);
  KeyInput press;
  press.message = kWmKeyDown;
  press.virtualKey = 'X';
  press.charMessage = kWmChar;
  press.character = 'x';
  PreTranslateKey(press);
  SetKeyFocus(previous);
  EXPECT_EQ(TipWindow(), nullptr);

  // While busy, the cursor stays the wait cursor.
  BeginBusyCursor();
  EXPECT_TRUE(SetCursorForHit(1));
  EXPECT_EQ(win::CursorId(win::GetCursor()), win::IDC_WAIT);

  // A menu opening puts the arrow back and restarts the poll's busy stretch.
  Poll().count = 7;
  EnterIdleTips(2);
  EXPECT_FALSE(IsBusyCursor());
  EXPECT_EQ(win::CursorId(win::GetCursor()), win::IDC_ARROW);
  EXPECT_EQ(Poll().count, 0u);
  EXPECT_FALSE(SetCursorForHit(2));  // elsewhere than the client area, menu or system menu
}

TEST(CursorKinds, KindsShowTheirCursors) {
  InitCursorManager();
  EXPECT_TRUE(IsBusyCursor());  // start-up runs under the wait cursor
  EXPECT_EQ(win::CursorId(win::GetCursor()), win::IDC_WAIT);
  SetCursorKind(kIBeamCursor);
  EXPECT_FALSE(IsBusyCursor());
  EXPECT_EQ(win::CursorId(win::GetCursor()), win::IDC_IBEAM);
  SetCursorKind(5);  // cursor resource 5: picking up the selection
  EXPECT_EQ(win::CursorId(win::GetCursor()), 5u);
  SetCursorKind(2);  // no such resource: the cursor stays
  EXPECT_EQ(win::CursorId(win::GetCursor()), 5u);
  SetCursorKind(9);
  EXPECT_EQ(win::CursorId(win::GetCursor()), win::IDC_ARROW);
  BeginBusyCursor();
  EndBusyCursor();
  EXPECT_EQ(win::CursorId(win::GetCursor()), win::IDC_ARROW);
  FreeCursorManager();
}

}  // namespace
}  // namespace zv
