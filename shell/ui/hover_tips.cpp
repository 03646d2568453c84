/*
 * Follows the mouse from window to window, sets the cursor the widget below asks for and shows its
 * help text once the mouse has rested. Moves arrive through HandleMouseMove, which only queries
 * and hides; the tip itself is shown from the idle step TrackHover, or from TrackHoverAt while a
 * widget runs its own tracking loop. All paths share gHover, the last answer of the widget and the
 * hot zone in which it holds, and gTip, the tip window with its text and current delay. An emptied
 * hot zone is the signal to ask the widget again. InitHoverTips must run first, since it makes the
 * font and the window class that tips need.
 */
#include "shell/ui/hover_tips.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "base/host.h"
#include "base/interrupt_poll.h"
#include "ports/pane_widget.h"
#include "base/app_text.h"
#include "shell/ui/cursor_manager.h"
#include "shell/windows/mouse_tracking.h"

namespace zv {
namespace {

constexpr const char* kTipClass = "FandHelpWinClass";
constexpr win::COLORREF kTipColour = 0x7FFFFF;  // light yellow
constexpr int kTipInset = 2;

// What the mouse is over and the widget's last answer. The point at which it was asked is kept in
// TipState's lastPoint, in the widget's coordinates, and arrival is the clock time from which
// resting is counted.
struct HoverState {
  win::HWND window = nullptr;
  HoverWidget* widget = nullptr;
  ZonePoint point;
  int helpId = 0;
  int cursorKind = 0;
  Zone hot;
  uint32_t arrival = 0;
};

// The tip and the switches that govern it. The delay is the rest time the next tip needs, and
// changes with the way the last tip or hover ended. While messageTracking is on, the idle step and
// UpdateCursorAtMouse stand back and the widget's own loop reports the moves.
struct TipState {
  win::HWND window = nullptr;
  std::string text;
  bool notebookTips = false;
  bool paletteTips = true;
  uint32_t delay = kTipDelayLeftWidget;
  ZonePoint lastPoint;
  win::HFONT font = nullptr;
  bool messageTracking = false;
  bool hiddenOnce = false;
  bool handlingMove = false;
};

HoverState gHover;
TipState gTip;

// The map does not own its widgets: whoever registers one must take it out with
// SetWindowHoverWidget before destroying it.
std::map<win::HWND, HoverWidget*>& Widgets() {
  static std::map<win::HWND, HoverWidget*> widgets;
  return widgets;
}

// The pane of a window as the tracker asks it: tool panes (palettes) follow the palette switch.
// The pane is looked up on every call, so a pane that went away answers nothing.
class PaneHover : public HoverWidget {
 public:
  explicit PaneHover(win::HWND window) : window_(window) {}
  win::HWND window() const override { return window_; }
  ZonePoint origin() const override {
    PaneWidget* pane = PaneOfWindow(window_);
    return pane ? ZonePoint{pane->originX, pane->originY} : ZonePoint{};
  }
  Zone bounds() const override {
    PaneWidget* pane = PaneOfWindow(window_);
    return pane ? pane->bounds : Zone{};
  }
  bool isPalette() const override {
    PaneWidget* pane = PaneOfWindow(window_);
    return pane && (pane->kind & kToolPane) != 0;
  }
  void hoverAt(ZonePoint point, int& cursorKind, int& helpId, Zone& hot) override {
    // The callers pass gHover's own fields, so they are cleared first; otherwise the answer for an
    // earlier spot would stay when the pane is gone.
    cursorKind = 0;
    helpId = 0;
    hot = Zone{};
    if (PaneWidget* pane = PaneOfWindow(window_)) pane->hoverAt(point, cursorKind, helpId, hot);
  }

 private:
  win::HWND window_;
};

// The pane adapters made so far, kept until shutdown so that a remembered one stays valid.
std::map<win::HWND, std::unique_ptr<PaneHover>>& PaneHovers() {
  static std::map<win::HWND, std::unique_ptr<PaneHover>> hovers;
  return hovers;
}

// The widget registered for the window, else its pane.
HoverWidget* WidgetOf(win::HWND window) {
  auto found = Widgets().find(window);
  if (found != Widgets().end()) return found->second;
  if (window == nullptr || !win::IsWindow(window) || PaneOfWindow(window) == nullptr)
    return nullptr;
  // There is one adapter for each window handle. It holds the handle and not the pane, so it can
  // serve again when the window gets another pane.
  std::unique_ptr<PaneHover>& paneHover = PaneHovers()[window];
  if (!paneHover) paneHover = std::make_unique<PaneHover>(window);
  return paneHover.get();
}

uint32_t Now() { return CurrentHost().Ticks(); }

// The right and bottom edges lie outside: a zone from 0 to 10 holds 9 but not 10, and a zone
// without width or height holds no point.
bool Inside(const Zone& zone, ZonePoint point) {
  return point.x >= zone.left && point.x < zone.right && point.y >= zone.top &&
         point.y < zone.bottom;
}

// No widget counts as tips off, so callers that pass this test may use the pointer.
bool TipsOffFor(const HoverWidget* widget) {
  if (widget == nullptr) return true;
  return widget->isPalette() ? !gTip.paletteTips : !gTip.notebookTips;
}

// The point in the widget's coordinates from client coordinates.
ZonePoint WidgetPoint(const HoverWidget& widget, win::POINT client) {
  // With an origin of 20, client x 120 is widget x 100. CreateTipWindow adds the origin back
  // before it goes to screen coordinates.
  ZonePoint origin = widget.origin();
  return {client.x - origin.x, client.y - origin.y};
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Word-wrapped lines of text no wider than width in the tip font.
std::vector<std::string> WrapLines(win::HDC dc, const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  auto widthOf = [&](const std::string& s) {
    win::SIZE size;
    win::GetTextExtentPoint32(dc, s.c_str(), static_cast<int>(s.size()), &size);
    return size.cx;
  };
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find_first_of(" \n", at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(at, end - at);
    std::string joined = line.empty() ? word : line + " " + word;
    // A word is never split: one wider than the limit gets a line to itself and makes the block
    // wider than asked.
    if (!line.empty() && widthOf(joined) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = joined;
    }
    // A newline ends the line even when it is empty, so two in a row leave a blank line, while one
    // at the very end of the text adds none.
    if (end < text.size() && text[end] == '\n') {
      lines.push_back(line);
      line.clear();
    }
    at = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The size of the laid-out text: its widest line and its lines' height.
win::SIZE TextBlockSize(win::HDC dc, const std::vector<std::string>& lines) {
  win::TEXTMETRIC metrics;
  win::GetTextMetrics(dc, &metrics);
  int width = 0;
  for (const std::string& line : lines) {
    win::SIZE size;
    win::GetTextExtentPoint32(dc, line.c_str(), static_cast<int>(line.size()), &size);
    width = std::max(width, static_cast<int>(size.cx));
  }
  int lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
  return {width, lineHeight * static_cast<int>(lines.size())};
}

// Paints the tip from gTip.text and gTip.font, so both must stay in place while the window exists.
// Everything but painting goes to the default handling.
win::LRESULT TipWindowProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                           win::LPARAM lParam) {
  if (message != win::WM_PAINT) return win::DefWindowProc(window, message, wParam, lParam);
  win::PAINTSTRUCT paint;
  win::HDC dc = win::BeginPaint(window, &paint);
  win::RECT client;
  win::GetClientRect(window, &client);
  win::HBRUSH yellow = win::CreateSolidBrush(kTipColour);
  win::HGDIOBJ oldBrush = win::SelectObject(dc, yellow);
  win::HGDIOBJ oldPen = win::SelectObject(dc, win::GetStockObject(win::BLACK_PEN));
  win::Rectangle(dc, client.left, client.top, client.right, client.bottom);
  win::HGDIOBJ oldFont = win::SelectObject(dc, gTip.font);
  win::SetBkMode(dc, win::TRANSPARENT);
  win::SetTextColor(dc, 0);
  // The window was made as wide as its widest line plus both insets, so unless a single word
  // exceeded the first limit, this breaks the text just as CreateTipWindow measured it.
  std::vector<std::string> lines = WrapLines(dc, gTip.text, client.right - 2 * kTipInset);
  win::TEXTMETRIC metrics;
  win::GetTextMetrics(dc, &metrics);
  int y = kTipInset;
  for (const std::string& line : lines) {
    win::ExtTextOut(dc, kTipInset, y, 0, nullptr, line.c_str(), static_cast<int>(line.size()),
                    nullptr);
    y += metrics.tmHeight + metrics.tmExternalLeading;
  }
  // The old objects go back first, because a brush must not be deleted while it is selected in a
  // device context.
  win::SelectObject(dc, oldFont);
  win::SelectObject(dc, oldPen);
  win::SelectObject(dc, oldBrush);
  win::DeleteObject(yellow);
  win::EndPaint(window, &paint);
  return 0;
}

// Measures gTip.text in a memory device context and opens a window of that size under the pointer.
// It expects gTip.lastPoint in the widget's coordinates, and without a widget it only beeps.
void CreateTipWindow(HoverWidget* widget) {
  if (widget == nullptr) {
    CurrentHost().Beep();
    CurrentHost().Beep();
    return;
  }
  win::HWND owner = widget->window();
  win::RECT client;
  win::GetClientRect(owner, &client);
  win::HDC dc = win::CreateCompatibleDC(nullptr);
  win::HGDIOBJ oldFont = win::SelectObject(dc, gTip.font);
  // The text may take up half of the owner's client width before it wraps.
  win::SIZE text = TextBlockSize(dc, WrapLines(dc, gTip.text, (client.right - client.left) / 2));
  win::SelectObject(dc, oldFont);
  win::DeleteDC(dc);
  int width = text.cx + 2 * kTipInset;
  int height = text.cy + 2 * kTipInset;

  Zone bounds = widget->bounds();
  // The tip is centred on the pointer, then moved inside the widget. With the pointer at 190, a
  // width of 60 and a right bound of 200, left goes from 160 to 140. The left bound is applied
  // last, so it wins when the tip is wider than the widget.
  int left = gTip.lastPoint.x - width / 2;
  left = std::min(left, bounds.right - width);
  left = std::max(left, bounds.left);
  int top = gTip.lastPoint.y + 16;
  ZonePoint origin = widget->origin();
  win::POINT place{left + origin.x, top + origin.y};
  win::ClientToScreen(owner, &place);
  gTip.window = win::CreateWindowEx(0, kTipClass, "", win::WS_POPUP, place.x, place.y, width,
                                    height, owner, nullptr, nullptr, nullptr);
  if (gTip.window == nullptr) return;
  // Shown without being activated, so the keyboard focus stays where it was.
  win::ShowWindow(gTip.window, win::SW_SHOWNA);
  gTip.delay = kTipDelayWhileShown;
}

// A help id of 0 or an empty text shows nothing and leaves the delay as it is.
void ShowTip() {
  if (gHover.helpId == 0) return;
  gTip.text = AppText(gHover.helpId);
  if (!gTip.text.empty()) CreateTipWindow(gHover.widget);
}

// Asks about gTip.lastPoint, so a caller must store the new point there first.
void QueryHover() {
  if (gHover.widget == nullptr) return;
  gHover.widget->hoverAt(gTip.lastPoint, gHover.cursorKind, gHover.helpId, gHover.hot);
  SetCursorKind(gHover.cursorKind);
}

// Emptying the hot zone makes the next point count as new, so that the new window's widget is
// asked.
void RememberWindow(win::HWND window) {
  gHover.window = window;
  gHover.widget = WidgetOf(window);
  gHover.hot = Zone{};
}

// The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
bool RestedLongEnough() { return Now() - gHover.arrival > gTip.delay; }

void MouseMoved(win::HWND window, win::POINT client) {
  if (window == nullptr) {
    if (gTip.window != nullptr) HideTip(kTipDelayAfterInput);
    gHover = HoverState{};
    return;
  }
  if (window != gHover.window) {
    // Hidden before the new window is remembered, because HideTip repaints the window that gHover
    // still names.
    HideTip(kTipDelayNewWindow);
    RememberWindow(window);
  }
  if (gHover.widget == nullptr || !gHover.widget->tracksHover()) return;
  if (!CurrentHost().HasActivePane()) return;
  ZonePoint point = WidgetPoint(*gHover.widget, client);
  // Moves inside the hot zone leave arrival alone, so small movements do not put off the tip.
  if (!Inside(gHover.hot, point)) {
    gHover.arrival = Now();
    // This has to come before QueryHover, since HideTip empties the hot zone that the query fills.
    if (gTip.window != nullptr) HideTip(kTipDelayWhileShown);
    gTip.lastPoint = point;
    QueryHover();
  }
  gTip.lastPoint = point;
}

}  // namespace

HoverWidget* HoverWidgetOf(win::HWND window) { return WidgetOf(window); }

void SetWindowHoverWidget(win::HWND window, HoverWidget* widget) {
  if (widget != nullptr) {
    Widgets()[window] = widget;
    return;
  }
  Widgets().erase(window);
  // Forgets the whole hover state so that the removed widget is not asked again through gHover.
  if (gHover.window == window) gHover = HoverState{};
}

void InitHoverTips(const Settings& preferences) {
  InitCursorManager();
  TrackingHover tracking;
  tracking.endBusyCursor = EndBusyCursor;
  tracking.resetHoverTimer = ResetHoverTimer;
  tracking.trackHoverAt = [](win::HWND, win::POINT client) { TrackHoverAt(client.x, client.y); };
  tracking.handleMouseMove = [](const win::MSG& message) {
    HandleMouseMove(message.hwnd,
                    {win::GET_X_LPARAM(message.lParam), win::GET_Y_LPARAM(message.lParam)});
  };
  tracking.cancelHover = CancelHover;
  SetTrackingHover(std::move(tracking));
  gHover = HoverState{};
  // The reset comes before the font is made and the preferences are read, as it would wipe out
  // both.
  gTip = TipState{};
  win::WNDCLASS tipClass;
  tipClass.lpfnWndProc = TipWindowProc;
  tipClass.lpszClassName = kTipClass;
  win::RegisterClass(&tipClass);
  win::LOGFONT font;
  font.lfHeight = 14;
  font.lfWeight = 400;
  font.lfCharSet = win::ANSI_CHARSET;
  font.lfOutPrecision = 7;
  font.lfQuality = 2;
  font.lfPitchAndFamily = 0x22;
  std::strncpy(font.lfFaceName, "Helvetica", sizeof font.lfFaceName - 1);
  gTip.font = win::CreateFontIndirect(&font);

  // A missing entry or an unknown word keeps the defaults, which are notebook tips off and palette
  // tips on.
  if (const std::string* on = preferences.Find(kSettingsInterfaceSection, "NotebookTips")) {
    std::string value = Lower(*on);
    gTip.notebookTips = value == "on" || value == "yes" || value == "true";
  }
  if (const std::string* on = preferences.Find(kSettingsInterfaceSection, "PaletteTips")) {
    std::string value = Lower(*on);
    if (value.empty() || value == "off" || value == "no") gTip.paletteTips = false;
  }
}

void FreeHoverTips() {
  // The callbacks are taken out first so that no tracking loop reports here during shutdown. The
  // window then goes before its font and its class, because painting uses the font and a class
  // cannot be unregistered while one of its windows exists.
  SetTrackingHover(TrackingHover{});
  if (gTip.window != nullptr) win::DestroyWindow(gTip.window);
  if (gTip.font != nullptr) win::DeleteObject(gTip.font);
  win::UnregisterClass(kTipClass, nullptr);
  gTip = TipState{};
  gHover = HoverState{};
  Widgets().clear();
  PaneHovers().clear();
  FreeCursorManager();
}

void TrackHover() {
  if (gTip.messageTracking) return;
  win::POINT screen;
  win::GetCursorPos(&screen);
  win::HWND window = win::WindowFromPoint(screen);
  // The tip itself may lie under the pointer. It counts as the window it belongs to, or it would
  // hide itself.
  if (window != nullptr && window == gTip.window) window = gHover.window;
  if (window == nullptr) {
    HideTip(kTipDelayAfterInput);
    gHover.widget = nullptr;
    gHover.window = nullptr;
    return;
  }
  if (window != gHover.window) {
    HideTip(kTipDelayAfterInput);
    RememberWindow(window);
  }
  win::POINT client = screen;
  win::ScreenToClient(window, &client);
  ZonePoint point =
      gHover.widget ? WidgetPoint(*gHover.widget, client) : ZonePoint{client.x, client.y};
  gTip.lastPoint = point;

  if (Inside(gHover.hot, point)) {
    // Until a tip is due, and also while one is up, the widget is asked again on each idle step,
    // so its cursor can change although the mouse rests.
    if (!TipsOffFor(gHover.widget) && gTip.window == nullptr && RestedLongEnough())
      ShowTip();
    else if (gHover.widget != nullptr)
      QueryHover();
    return;
  }
  gHover.hot = Zone{};
  if (gHover.widget != nullptr && Inside(gHover.widget->bounds(), point)) {
    // The short delay is set only when a tip was up, so moving on from one tip brings the next
    // quickly, while a first tip keeps its longer wait.
    if (gTip.window != nullptr) HideTip(kTipDelayNewSpot);
    gHover.arrival = Now();
    QueryHover();
    return;
  }
  if (gTip.window != nullptr) HideTip(kTipDelayAfterInput);
}

// MouseMoved returns from several places; keeping the flag out here makes sure it is cleared after
// each of them.
void HandleMouseMove(win::HWND window, win::POINT point) {
  if (gTip.handlingMove) return;  // a move reported from inside a move is dropped
  gTip.handlingMove = true;
  MouseMoved(window, point);
  gTip.handlingMove = false;
}

// A busy cursor goes before everything else. Otherwise hit test 1 uses the kind from the widget's
// last answer, 3 and 5 use the arrow, and the rest are left to the caller with false.
bool SetCursorForHit(int hitTest) {
  if (IsBusyCursor()) {
    ShowCurrentCursor();
    return true;
  }
  switch (hitTest) {
    case 1:
      SetCursorKind(gHover.cursorKind);
      return true;
    case 3:
    case 5:
      SetCursorKind(kArrowCursor);
      return true;
    default:
      return false;
  }
}

// Asks the widget even inside the hot zone, because the answer may have changed without a move;
// the keyboard code calls this after each change of the modifier keys. The arrival time is not
// touched.
void UpdateCursorAtMouse() {
  if (gTip.messageTracking) return;
  win::POINT screen;
  win::GetCursorPos(&screen);
  win::HWND window = win::WindowFromPoint(screen);
  gHover.window = window;
  gHover.widget = WidgetOf(window);
  gTip.delay = kTipDelayLeftWidget;
  if (gHover.widget == nullptr) return;
  win::POINT client = screen;
  win::ScreenToClient(window, &client);
  ZonePoint point = WidgetPoint(*gHover.widget, client);
  if (!Inside(gHover.widget->bounds(), point)) return;
  gHover.widget->hoverAt(point, gHover.cursorKind, gHover.helpId, gHover.hot);
  SetCursorKind(gHover.cursorKind);
}

void EnterIdleTips(int kind) {
  if (kind == 0) TrackHover();
  if (kind == 2) {
    SetCursorKind(kArrowCursor);
    Poll().count = 0;
  }
}

void HoverTrackingOn(HoverWidget* widget, bool on) {
  gTip.messageTracking = false;
  // Tracking stays off when the widget's tips are switched off or there is no widget, which also
  // guards the use of the pointer below.
  if (TipsOffFor(widget)) return;
  gTip.messageTracking = on;
  if (on) {
    gHover.widget = widget;
    gHover.window = widget->window();
  }
  HideTip(kTipDelayAfterInput);
}

// Restarts the rest time and empties the hot zone, so the next reported point is asked about
// afresh.
void ResetHoverTimer() {
  if (!gTip.messageTracking) return;
  gHover.arrival = Now();
  gHover.hot = Zone{};
}

void CancelHover() {
  if (!gTip.messageTracking) return;
  HideTip(kTipDelayAfterInput);
  gHover.hot = Zone{};
}

// Takes client coordinates and works only between HoverTrackingOn's start and end. A point in the
// hot zone may bring up the tip; one elsewhere in the bounds asks the widget again, and one
// outside them sets the long delay.
void TrackHoverAt(int x, int y) {
  if (!gTip.messageTracking || gHover.widget == nullptr) return;
  ZonePoint origin = gHover.widget->origin();
  ZonePoint point{x - origin.x, y - origin.y};
  if (Inside(gHover.hot, point)) {
    gTip.lastPoint = point;
    if (gTip.window == nullptr && RestedLongEnough()) ShowTip();
    return;
  }
  if (Inside(gHover.widget->bounds(), point)) {
    gHover.arrival = Now();
    gTip.lastPoint = point;
    gHover.widget->hoverAt(point, gHover.cursorKind, gHover.helpId, gHover.hot);
    if (gTip.window != nullptr) gTip.delay = kTipDelayWhileShown;
  } else {
    gTip.delay = kTipDelayLeftWidget;
    gHover.hot = Zone{};
  }
  // HideTip also empties the zone just filled, so the next report asks the widget once more.
  if (gTip.window != nullptr) {
    HideTip(gTip.delay);
    if (gHover.window != nullptr) win::UpdateWindow(gHover.window);
  }
}

void HideTip(uint32_t nextDelay) {
  if (gTip.window != nullptr) {
    win::DestroyWindow(gTip.window);
    gTip.window = nullptr;
    // Only the first tip hidden since start-up has the window below repainted from here.
    if (!gTip.hiddenOnce && gHover.window != nullptr) {
      gTip.hiddenOnce = true;
      win::InvalidateRect(gHover.window, nullptr, 1);
      win::UpdateWindow(gHover.window);
    }
  }
  // Done even when no tip was up, so a call also serves to set the delay and force a new query.
  gHover.hot = Zone{};
  gTip.delay = nextDelay;
}

win::HWND TipWindow() { return gTip.window; }
const std::string& TipText() { return gTip.text; }
uint32_t TipDelay() { return gTip.delay; }

}  // namespace zv
