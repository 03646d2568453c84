/*
 * Keeps the toolbar band: a child of the frame that holds toolbar windows, each with a grip and a
 * strip of palette buttons. All procedures work on one ToolbarState and find their toolbar by
 * window handle. A button press goes from the strip to its toolbar window as WM_COMMAND, and there
 * the code runs or opens a group pop-up. Dragging a grip moves an outline, and its release changes
 * rows and columns. Every such change ends in Arrange, which moves the windows and has the frame
 * lay itself out again. RegisterToolbarClasses has to run before CreateToolbars, which creates
 * windows by those class names.
 */
#include "shell/app/toolbars.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "base/app_strings.h"
#include "base/app_text.h"
#include "base/errors.h"
#include "ports/colours.h"
#include "ports/port_dc.h"
#include "ports/widget.h"
#include "shell/app/app_context.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/toolbar_group_popup.h"
#include "shell/app/toolbar_layout.h"
#include "shell/app/toolbar_rename_dialog.h"
#include "shell/app/window_classes.h"
#include "shell/app/window_port.h"
#include "shell/ui/hover_tips.h"
#include "shell/ui/menu.h"
#include "shell/ui/popup_tracking.h"
#include "view/palette/palette_drawing.h"
#include "view/palette/palette_grid.h"
#include "view/palette/palette_tips.h"

namespace zv {
namespace {

constexpr const char* kBandClass = "ToolbarWindowClass";
constexpr const char* kBorderClass = "BorderToolbarWindowClass";
constexpr const char* kToolbarClass = "SingleToolbarWindowClass";
constexpr const char* kStripClass = "CustomToolbarWindowClass";
// Equals the 4 that ArrangeToolbarPlaces adds to the band's height; the two must change together.
constexpr int kBorderHeight = 4;
constexpr int kGripWidth = 11;  // the strip starts here, right of the grip
constexpr int kHoverTimer = 1;
// How often a strip checks whether the pointer has left it, since mouse moves stop coming once it
// is outside.
constexpr unsigned kHoverMs = 50;
// Plain and held indices stay apart only while a toolbar has fewer than 1000 buttons.
constexpr int kHeldBase = 1000;  // a hot index of 1000 + i: button i held down
constexpr int kStrHide = 27, kStrRename = 29, kStrCustomize = 30, kStrHideAll = 32, kStrShowAll = 33,
              kStrToolbarNumber = 34;

constexpr RGBColour kLightEdge{255, 255, 255, 255};
constexpr RGBColour kDarkEdge{51, 51, 51, 255};

// Lives in a vector and can move in memory when another is added, so the hover widget and the
// window procedures look it up by handle and keep no pointer to it.
struct Toolbar {
  std::string name;
  std::vector<int> codes;  // of its palette cells, one per button
  // Width of the widest cell, given to every button, so that a button's position is a plain
  // multiple of it.
  int cellWidth = 0;
  int cellHeight = 0;
  win::HWND window = nullptr;
  win::HWND strip = nullptr;
  std::unique_ptr<WindowPort> port;  // the strip's
  std::unique_ptr<HoverWidget> hover;
  // -1 for none, i for the button under the pointer, kHeldBase + i for the one held down.
  int hot = -1;
  // Whether the strip's hover timer is running, so that mouse moves don't start it over and over.
  bool timing = false;
};

struct Drag {
  bool active = false;
  int toolbar = -1;
  win::RECT start{};  // the toolbar in the frame's client coordinates at the press
  win::POINT press{};  // on the screen
};

// The band, its toolbars (in slot order) and their places, the drag under way.
struct ToolbarState {
  // The frame: it is told to lay out again after each arrangement, and it owns the toolbars'
  // pop-up menus.
  win::HWND parent = nullptr;
  win::HWND band = nullptr;
  win::HWND border = nullptr;
  // The outline shown while dragging. It shares the toolbars' window class but has no slot.
  win::HWND sizer = nullptr;
  std::vector<Toolbar> toolbars;
  // Runs parallel to toolbars: entry i of both is the same toolbar, so they are added to and
  // cleared together.
  std::vector<ToolbarPlace> places;
  // Set by Arrange, and read by the frame through ToolbarBandHeight.
  int bandHeight = 0;
  Drag drag;
  PaletteLook look;
};

ToolbarState& State() {
  static ToolbarState state;
  return state;
}

// A toolbar's window and its strip give the same slot. The drag outline gives -1, as do windows
// still being created, because a toolbar joins the list only after both its windows exist.
int SlotOf(win::HWND window) {
  const auto& toolbars = State().toolbars;
  for (size_t i = 0; i < toolbars.size(); ++i)
    if (toolbars[i].window == window || toolbars[i].strip == window) return static_cast<int>(i);
  return -1;
}

// The pointer holds only until the list of toolbars changes.
const Toolbar* ToolbarOf(win::HWND window) {
  const int slot = SlotOf(window);
  return slot >= 0 ? &State().toolbars[static_cast<size_t>(slot)] : nullptr;
}

Zone ButtonZone(const Toolbar& toolbar, int index) {
  return Zone{index * toolbar.cellWidth, 0, (index + 1) * toolbar.cellWidth,
              toolbar.cellHeight,        0, 0};
}

// The button at x of the strip, or -1.
int ButtonAt(const Toolbar& toolbar, int x) {
  // The test for a negative x is needed because integer division rounds towards zero: -5 / 30
  // would be button 0. With cells 30 wide, x 75 is button 2.
  const int index = toolbar.cellWidth > 0 && x >= 0 ? x / toolbar.cellWidth : -1;
  return index < static_cast<int>(toolbar.codes.size()) ? index : -1;
}

// What the hover tracker asks of a strip: the button under the pointer and its help, which shows
// as a tip when the pointer rests on it (palette tips switched on).
class StripHover : public HoverWidget {
 public:
  explicit StripHover(win::HWND strip) : strip_(strip) {}
  win::HWND window() const override { return strip_; }
  ZonePoint origin() const override { return {}; }
  Zone bounds() const override {
    // Looked up at each call, so a widget whose toolbar is gone answers with an empty zone.
    const Toolbar* toolbar = ToolbarOf(strip_);
    if (toolbar == nullptr) return Zone{};
    return Zone{
        0, 0, toolbar->cellWidth * static_cast<int>(toolbar->codes.size()), toolbar->cellHeight,
        0, 0};
  }
  bool isPalette() const override { return true; }
  void hoverAt(ZonePoint point, int& cursorKind, int& helpId, Zone& hot) override {
    cursorKind = 0;
    helpId = 0;
    // Off the buttons the hot zone is a small square around the pointer; over a button it becomes
    // the whole button.
    hot = Zone{point.x - 2, point.y - 2, point.x + 2, point.y + 2, 0, 0};
    const Toolbar* toolbar = ToolbarOf(strip_);
    if (toolbar == nullptr || point.y < 0 || point.y >= toolbar->cellHeight) return;
    const int index = ButtonAt(*toolbar, point.x);
    if (index < 0) return;
    helpId = PaletteButtonTipId(toolbar->codes[static_cast<size_t>(index)]);
    hot = ButtonZone(*toolbar, index);
  }

 private:
  win::HWND strip_;
};

// A point of one window's client area in another's.
win::POINT MapPoint(win::HWND from, win::HWND to, win::POINT point) {
  win::ClientToScreen(from, &point);
  win::ScreenToClient(to, &point);
  return point;
}

// Fills the rectangle with a system colour.
void FillSys(win::HDC dc, const win::RECT& rect, int colour) {
  win::SetBkColor(dc, win::GetSysColor(colour));
  // Opaque text output with no characters fills the rectangle with the background colour, which
  // spares creating and freeing a brush.
  win::ExtTextOut(dc, rect.left, rect.top, win::ETO_OPAQUE, &rect, "", 0, nullptr);
}

win::POINT CursorIn(win::HWND window) {
  win::POINT point;
  win::GetCursorPos(&point);
  win::ScreenToClient(window, &point);
  return point;
}

// Brings the windows in line with the places. To be called after any change to a row, a column or
// a shown flag; without a band it does nothing.
void Arrange() {
  ToolbarState& state = State();
  if (state.band == nullptr) return;
  // Has to come before the frame's WM_SIZE below, so that ToolbarBandHeight already gives the new
  // height when the frame handles it.
  state.bandHeight = ArrangeToolbarPlaces(state.places);
  for (size_t i = 0; i < state.toolbars.size(); ++i) {
    const ToolbarPlace& place = state.places[i];
    const win::HWND window = state.toolbars[i].window;
    if (place.shown) {
      win::MoveWindow(window, place.place.left, place.place.top, place.width, place.height, 1);
      win::ShowWindow(window, win::SW_SHOWNA);
    } else {
      win::ShowWindow(window, win::SW_HIDE);
    }
  }
  // The frame, told that its client area is laid out anew, gives the band its new height and
  // moves the notebooks under it.
  win::RECT client;
  win::GetClientRect(state.parent, &client);
  // Carries the client size the frame already has; only the layout is wanted, not a resize.
  win::SendMessage(
      state.parent, win::WM_SIZE, 0,
      win::MAKELPARAM(static_cast<unsigned>(client.right), static_cast<unsigned>(client.bottom)));
}

// Paints a raised (or, swapped, sunken) one-pixel edge around the zone.
void PaintEdge(oGr& port, const Zone& zone, bool raised) {
  const RGBColour& light = raised ? kLightEdge : kDarkEdge;
  const RGBColour& dark = raised ? kDarkEdge : kLightEdge;
  // The dark sides are painted after the light ones and so take the shared corners at bottom left
  // and top right.
  port.paintZone({zone.left, zone.top, zone.right, zone.top + 1, 0, 0}, light);
  port.paintZone({zone.left, zone.top, zone.left + 1, zone.bottom, 0, 0}, light);
  port.paintZone({zone.left, zone.bottom - 1, zone.right, zone.bottom, 0, 0}, dark);
  port.paintZone({zone.right - 1, zone.top, zone.right, zone.bottom, 0, 0}, dark);
}

void PaintStrip(win::HWND window) {
  const int slot = SlotOf(window);
  if (slot < 0) {
    win::PAINTSTRUCT paint;
    // Even with nothing to draw, the paint has to begin and end: that validates the window, which
    // would otherwise get WM_PAINT again and again.
    win::BeginPaint(window, &paint);
    win::EndPaint(window, &paint);
    return;
  }
  Toolbar& toolbar = State().toolbars[static_cast<size_t>(slot)];
  BeginPortPaint(window);
  // Guarded so that a failure while drawing a button still reaches EndPortPaint below.
  const int failed = RunGuarded([&] {
    WindowPort& port = *toolbar.port;
    for (int i = 0; i < static_cast<int>(toolbar.codes.size()); ++i) {
      const Zone zone = ButtonZone(toolbar, i);
      const int code = toolbar.codes[static_cast<size_t>(i)];
      DrawPaletteButton(port, code, zone, State().look, ToggleShownOff(code));
      // The button under the pointer gets a raised edge. A held one has no edge but is inverted
      // inside a one-pixel margin.
      if (toolbar.hot == i) PaintEdge(port, zone, true);
      if (toolbar.hot == kHeldBase + i)
        port.invertZone({zone.left + 1, zone.top + 1, zone.right - 1, zone.bottom - 1, 0, 0});
    }
  });
  if (failed != 0) ClearFailing();  // a broken picture never blocks painting
  EndPortPaint(window);
}

// The button of a hot index (held or not), -1 for none.
int ButtonOfHot(int hot) { return hot >= kHeldBase ? hot - kHeldBase : hot; }

// The status line shows the help of the button the pointer came onto, and the default status
// once it left the buttons.
void ShowButtonHelp(const Toolbar& toolbar, int hot) {
  const int index = ButtonOfHot(hot);
  const char* help = nullptr;
  if (index >= 0 && index < static_cast<int>(toolbar.codes.size()))
    help = LoadAppString(PaletteButtonTipId(toolbar.codes[static_cast<size_t>(index)]));
  SetStatusText(help != nullptr && *help != '\0' ? help : nullptr);
}

void SetHot(Toolbar& toolbar, int hot) {
  if (toolbar.hot == hot) return;
  // Going from 2 to 1002 changes the picture but not the button, so the help in the status line is
  // left alone.
  const bool otherButton = ButtonOfHot(toolbar.hot) != ButtonOfHot(hot);
  toolbar.hot = hot;
  if (otherButton) ShowButtonHelp(toolbar, hot);
  win::InvalidateRect(toolbar.strip, nullptr, 0);
  // Repaints at once, so that the look keeps up with the pointer during a press.
  win::UpdateWindow(toolbar.strip);
}

// Holds button `index` down while the pointer stays on it; the release on it sends its code.
void PressButton(Toolbar& toolbar, int index) {
  // The button's tip goes once the button is used.
  HideTip(kTipDelayAfterInput);
  const Zone zone = ButtonZone(toolbar, index);
  auto inside = [&zone](ZonePoint point) {
    return point.x >= zone.left && point.x < zone.right && point.y >= zone.top && point.y < zone.bottom;
  };
  SetHot(toolbar, kHeldBase + index);
  // Copied before the tracking, because the toolbar reference may no longer hold if the window
  // goes away meanwhile.
  const win::HWND strip = toolbar.strip;
  // The first function follows the pointer, switching between held and merely hot as it leaves and
  // comes back. The second decides at the release: the button's code inside, 0 outside, which
  // cancels the press.
  const int code = toolbar.port->trackMouse(
      [&](ZonePoint point) { SetHot(toolbar, inside(point) ? kHeldBase + index : index); },
      [&](ZonePoint point) { return inside(point) ? toolbar.codes[static_cast<size_t>(index)] : 0; }, nullptr);
  // Must come before the toolbar is touched again: once the strip is destroyed, its entry may be
  // gone too.
  if (!win::IsWindow(strip)) return;
  SetHot(toolbar, index);
  // Sent last, and nothing of the toolbar is read after it, since the command may change or
  // rebuild the toolbars.
  if (code != 0) win::SendMessage(toolbar.window, win::WM_COMMAND, static_cast<win::WPARAM>(code),
                                  reinterpret_cast<win::LPARAM>(strip));
}

win::LRESULT StripProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  const int slot = SlotOf(window);
  // Covers messages that arrive while the strip is being created, before its toolbar has a slot.
  if (slot < 0) return win::DefWindowProc(window, message, wParam, lParam);
  Toolbar& toolbar = State().toolbars[static_cast<size_t>(slot)];
  const int count = static_cast<int>(toolbar.codes.size());
  // Worked out for every message but meaningful only for the mouse ones, where lParam holds a
  // position.
  const int x = win::GET_X_LPARAM(lParam);
  const int index = ButtonAt(toolbar, x);
  switch (message) {
    case win::WM_PAINT:
      PaintStrip(window);
      return 0;
    case win::WM_ERASEBKGND:
      // Claims the background as erased; PaintStrip draws over it, so clearing first would only
      // flicker.
      return 1;
    case win::WM_MOUSEMOVE:
      if (!toolbar.timing) {
        win::SetTimer(window, kHoverTimer, kHoverMs, nullptr);
        toolbar.timing = true;
      }
      SetHot(toolbar, index >= 0 && index < count ? index : -1);
      return 0;
    case win::WM_TIMER: {
      // The pointer left the strip: no button is hot.
      const win::POINT point = CursorIn(window);
      win::RECT client{};
      win::GetClientRect(window, &client);
      // Inside the strip the timer keeps ticking. The first tick that finds the pointer outside
      // clears the hot button and stops the timer, and the next mouse move starts it again.
      if (point.x >= 0 && point.y >= 0 && point.x < client.right && point.y < client.bottom) return 0;
      SetHot(toolbar, -1);
      win::KillTimer(window, kHoverTimer);
      toolbar.timing = false;
      return 0;
    }
    case win::WM_LBUTTONDOWN:
    // A double click counts as a press, so the second of two quick clicks works the button too.
    case win::WM_LBUTTONDBLCLK:
      if (index >= 0 && index < count) PressButton(toolbar, index);
      return 0;
    case win::WM_RBUTTONDOWN: {
      // The toolbar window shows the pop-up, so the click is passed up in that window's
      // coordinates.
      const win::POINT point = MapPoint(window, toolbar.window, {x, win::GET_Y_LPARAM(lParam)});
      win::SendMessage(toolbar.window, message, wParam, win::MAKELPARAM(static_cast<unsigned>(point.x), static_cast<unsigned>(point.y)));
      return 0;
    }
    default:
      return win::DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

std::unique_ptr<Menu> BuildToolbarPopupMenu(int toolbar) {
  auto menu = std::make_unique<Menu>();
  // The toolbar's name stands as a greyed heading; its id 0 is also what no choice gives.
  menu->Append(0, GetToolbarName(toolbar), kMenuGrayed);
  menu->AppendSeparator();
  menu->Append(kToolbarPopupRename, AppText(kStrRename));
  menu->Append(kToolbarPopupHide, AppText(kStrHide));
  menu->AppendSeparator();
  menu->AppendSubmenu(BuildToolbarListMenu(), AppText(kStrCustomize));
  return menu;
}

std::unique_ptr<Menu> BuildToolbarListMenu() {
  auto menu = std::make_unique<Menu>();
  bool anyShown = false;
  for (int i = 0; i < ToolbarCount(); ++i) {
    // The slot is added to the first id, so the ids of kMaxToolbars items are taken, and
    // AddToolbar holds to that limit.
    menu->Append(kMenuToggleToolbarFirst + i, GetToolbarName(i), ToolbarShown(i) ? static_cast<unsigned>(kMenuChecked) : 0u);
    anyShown = anyShown || ToolbarShown(i);
  }
  menu->AppendSeparator();
  // One of the two is offered: hiding while at least one toolbar shows, showing when none does.
  if (anyShown) menu->Append(kMenuHideAllToolbars, AppText(kStrHideAll));
  else menu->Append(kMenuShowAllToolbars, AppText(kStrShowAll));
  return menu;
}

namespace {

win::POINT ScreenPoint(win::HWND window, win::LPARAM lParam) {
  win::POINT point{win::GET_X_LPARAM(lParam), win::GET_Y_LPARAM(lParam)};
  win::ClientToScreen(window, &point);
  return point;
}

void RunListChoice(int id) {
  // Ids from elsewhere, and the 0 of a menu closed without a choice, are dropped here. The others
  // run as application commands instead of calling ToggleToolbar directly.
  if (id == kMenuHideAllToolbars || id == kMenuShowAllToolbars ||
      (id >= kMenuToggleToolbarFirst && id < kMenuToggleToolbarFirst + kMaxToolbars))
    App().runCommand(MenuOnlyCommand(id));
}

// Asks for the toolbar's new name; OK gives it the name typed.
void RenameToolbar(int slot) {
  std::string name = GetToolbarName(slot).substr(0, kToolbarNameLimit);
  // The slot is checked again after the dialog, in case toolbars went away while it was up.
  if (RunRenameToolbarDialog(name) != 1 || slot >= ToolbarCount()) return;
  // An empty name is allowed: GetToolbarName then goes back to the numbered one. Pressing OK on an
  // unchanged numbered name stores that text as the toolbar's own.
  State().toolbars[static_cast<size_t>(slot)].name = name;
  win::InvalidateRect(State().band, nullptr, 1);
}

void RunToolbarPopup(int slot, win::POINT screen) {
  const std::unique_ptr<Menu> menu = BuildToolbarPopupMenu(slot);
  const int chosen = TrackPopupMenu(*menu, screen, State().parent);
  // The toolbar clicked on is a shown one, so toggling hides it.
  if (chosen == kToolbarPopupHide) ToggleToolbar(slot);
  else if (chosen == kToolbarPopupRename) RenameToolbar(slot);
  else RunListChoice(chosen);
}

void PaintToolbar(win::HWND window) {
  win::PAINTSTRUCT paint;
  win::HDC dc = win::BeginPaint(window, &paint);
  win::RECT client{};
  win::GetClientRect(window, &client);
  auto fill = [dc](int left, int top, int right, int bottom, int colour) { FillSys(dc, {left, top, right, bottom}, colour); };
  // The outline has the same window procedure as the toolbars, so it is told apart by its handle.
  if (window == State().sizer) {
    // The drag outline: a black frame.
    fill(0, 0, client.right, client.bottom, win::COLOR_WINDOWFRAME);
    // Painting the face two pixels in leaves the black as a frame two pixels thick.
    fill(2, 2, client.right - 2, client.bottom - 2, win::COLOR_BTNFACE);
  } else {
    fill(0, 0, kGripWidth - 1, client.bottom, win::COLOR_BTNFACE);
    for (int bar : {2, 6}) {  // the double grip
      // Each bar is three pixels of shadow whose left pixel is then painted over with highlight: 2
      // to 5 and 6 to 9, both within the grip.
      fill(bar, 3, bar + 3, client.bottom - 3, win::COLOR_BTNSHADOW);
      fill(bar, 3, bar + 1, client.bottom - 3, win::COLOR_BTNHIGHLIGHT);
    }
    fill(0, 0, client.right, 1, win::COLOR_BTNHIGHLIGHT);
    fill(0, 0, 1, client.bottom, win::COLOR_BTNHIGHLIGHT);
    fill(0, client.bottom - 1, client.right, client.bottom, win::COLOR_BTNSHADOW);
    fill(client.right - 1, 0, client.right, client.bottom, win::COLOR_BTNSHADOW);
  }
  win::EndPaint(window, &paint);
}

win::RECT RectInParent(win::HWND window, win::HWND parent) {
  win::RECT rect{};
  win::GetWindowRect(window, &rect);
  // The two corners go through screen coordinates, the common ground between windows with
  // different parents.
  win::POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  win::ScreenToClient(parent, &corners[0]);
  win::ScreenToClient(parent, &corners[1]);
  return win::RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void StartDrag(win::HWND window, int slot) {
  ToolbarState& state = State();
  // The slot and the starting rectangle are kept for the whole drag; the toolbar itself stays put
  // until the release.
  state.drag = {true, slot, RectInParent(window, state.parent), {}};
  win::GetCursorPos(&state.drag.press);
  // Captures the mouse so that moves and the release reach this window even when the pointer is
  // far outside it.
  win::SetCapture(window);
  const win::RECT& r = state.drag.start;
  // Put on top of its siblings so that the outline isn't hidden behind the band.
  win::SetWindowPos(state.sizer, win::HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, 0);
  win::ShowWindow(state.sizer, win::SW_SHOWNA);
  win::UpdateWindow(state.sizer);
}

void MoveDrag() {
  ToolbarState& state = State();
  win::POINT now;
  win::GetCursorPos(&now);
  const win::RECT& r = state.drag.start;
  // Measured from the press each time, not from the last move, so no error builds up: pressed at
  // 105 and now at 135, the outline stands 30 right of the start.
  win::MoveWindow(state.sizer, r.left + now.x - state.drag.press.x, r.top + now.y - state.drag.press.y,
                  r.right - r.left, r.bottom - r.top, 1);
  win::UpdateWindow(state.sizer);
}

void EndDrag() {
  ToolbarState& state = State();
  const int slot = state.drag.toolbar;
  // Cleared before the capture is released: the release sends WM_CAPTURECHANGED, which would
  // otherwise take the drag for a broken-off one.
  state.drag = {};
  win::ShowWindow(state.sizer, win::SW_HIDE);
  if (win::GetCapture() != nullptr) win::ReleaseCapture();
  // The hidden outline still has its last position. It is read in the band's coordinates, the ones
  // toolbar places use.
  const win::RECT drop = RectInParent(state.sizer, state.band);
  DropToolbarAt(state.places, slot, Zone{drop.left, drop.top, drop.right, drop.bottom, 0, 0});
  Arrange();
}

win::LRESULT ToolbarProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  ToolbarState& state = State();
  const int slot = SlotOf(window);
  switch (message) {
    case win::WM_PAINT:
      PaintToolbar(window);
      return 0;
    case win::WM_ERASEBKGND:
      return 1;
    case win::WM_LBUTTONDOWN:
      if (slot >= 0) StartDrag(window, slot);
      return 0;
    case win::WM_MOUSEMOVE:
      // A negative key state means the button is down at this moment, so a move seen after the
      // release doesn't drag.
      if (state.drag.active && state.drag.toolbar == slot && win::GetAsyncKeyState(win::VK_LBUTTON) < 0) MoveDrag();
      return 0;
    case win::WM_LBUTTONUP:
      if (state.drag.active && state.drag.toolbar == slot) EndDrag();
      return 0;
    case win::WM_CAPTURECHANGED:
      // The capture was lost with the drag still on, so the drag is dropped and the toolbar stays
      // where it was.
      if (state.drag.active && state.drag.toolbar == slot) {
        state.drag = {};
        win::ShowWindow(state.sizer, win::SW_HIDE);
      }
      return 0;
    case win::WM_RBUTTONDOWN:
      if (slot >= 0) RunToolbarPopup(slot, ScreenPoint(window, lParam));
      return 0;
    case win::WM_COMMAND: {
      // A button of the strip: its code runs as the palette's would, with a notebook in front; a
      // group's button opens the group, whose chosen command runs.
      int code = static_cast<int>(wParam);
      if (FrontNotebookWidget() == nullptr) return 0;
      if (CodeClass(code) == kPaletteGroupClass)
        code = RunPaletteGroupPopup(code, window, state.look);
      // 0 here means the group's pop-up closed without a choice.
      if (code != 0) RunCommandAndLayOut(code);
      return 0;
    }
    default:
      // This window owns the group pop-up, so while RunPaletteGroupPopup is tracking, the menu's
      // measuring, drawing and selection messages arrive here.
      if (HandleGroupPopupMessage(message, wParam, lParam)) return 0;
      return win::DefWindowProc(window, message, wParam, lParam);
  }
}

win::LRESULT BandProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  ToolbarState& state = State();
  switch (message) {
    case win::WM_SIZE:
      // Keeps the border along the bottom edge: in a band 52 high it starts at 48. It is still
      // null while the band is being created.
      if (state.border != nullptr)
        win::MoveWindow(state.border, 0, win::HIWORD(static_cast<uintptr_t>(lParam)) - kBorderHeight,
                        win::LOWORD(static_cast<uintptr_t>(lParam)), kBorderHeight, 1);
      return 0;
    case win::WM_PAINT: {
      win::PAINTSTRUCT paint;
      win::HDC dc = win::BeginPaint(window, &paint);
      win::RECT client{};
      win::GetClientRect(window, &client);
      FillSys(dc, client, win::COLOR_BTNFACE);
      win::EndPaint(window, &paint);
      return 0;
    }
    case win::WM_ERASEBKGND:
      return 1;
    case win::WM_RBUTTONDOWN: {
      const std::unique_ptr<Menu> menu = BuildToolbarListMenu();
      RunListChoice(TrackPopupMenu(*menu, ScreenPoint(window, lParam), state.parent));
      return 0;
    }
    default:
      return win::DefWindowProc(window, message, wParam, lParam);
  }
}

win::LRESULT BorderProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  switch (message) {
    case win::WM_PAINT: {
      win::PAINTSTRUCT paint;
      win::HDC dc = win::BeginPaint(window, &paint);
      win::RECT client{};
      win::GetClientRect(window, &client);
      FillSys(dc, client, win::COLOR_BTNFACE);
      FillSys(dc, {0, 0, client.right, 1}, win::COLOR_BTNHIGHLIGHT);
      FillSys(dc, {0, client.bottom - 1, client.right, client.bottom}, win::COLOR_3DDKSHADOW);
      FillSys(dc, {client.right - 1, 0, client.right, client.bottom}, win::COLOR_3DDKSHADOW);
      win::EndPaint(window, &paint);
      return 0;
    }
    case win::WM_RBUTTONDOWN: {
      // A right click on the border acts as one on the band, so it is passed on in the band's
      // coordinates.
      const win::POINT point = MapPoint(window, State().band, {win::GET_X_LPARAM(lParam), win::GET_Y_LPARAM(lParam)});
      win::SendMessage(State().band, message, wParam, win::MAKELPARAM(static_cast<unsigned>(point.x), static_cast<unsigned>(point.y)));
      return 0;
    }
    default:
      return win::DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

// Adds a toolbar at the end of the list. It stays hidden until the next Arrange, which the caller
// has to see to.
void AddToolbar(const std::vector<PaletteCell>& cells) {
  ToolbarState& state = State();
  if (static_cast<int>(state.toolbars.size()) >= kMaxToolbars) return;
  const PaletteGrid& grid = FullPaletteLayout();
  Toolbar toolbar;
  for (const auto& [row, column] : cells) {
    const int code = grid.codeAt(row, column);
    // Empty cells get no button, and if all are empty no toolbar is made.
    if (code == 0) continue;
    const Zone rect = GetPaletteCellRect(grid, row, column, state.look.unit);
    toolbar.codes.push_back(code);
    toolbar.cellWidth = std::max(toolbar.cellWidth, rect.right - rect.left);
    toolbar.cellHeight = std::max(toolbar.cellHeight, rect.bottom - rect.top);
  }
  if (toolbar.codes.empty()) return;
  const int slot = static_cast<int>(state.toolbars.size());
  const int stripWidth = toolbar.cellWidth * static_cast<int>(toolbar.codes.size());
  const win::DWORD child = win::WS_CHILD | win::WS_CLIPCHILDREN;
  // The window is larger than the strip by the grip and a one-pixel edge on the right, top and
  // bottom: 9 buttons of 30 by 24 make a strip 270 wide and a window of 282 by 26.
  toolbar.window = win::CreateWindow(kToolbarClass, "Toolbar", child, 0, 0, stripWidth + kGripWidth + 1,
                                     toolbar.cellHeight + 2, state.band, nullptr, nullptr, nullptr);
  if (toolbar.window == nullptr) return;
  toolbar.strip = win::CreateWindow(kStripClass, "", child | win::WS_VISIBLE, kGripWidth, 1, stripWidth,
                                    toolbar.cellHeight, toolbar.window, nullptr, nullptr, nullptr);
  if (toolbar.strip == nullptr) {
    // Nothing is in the list yet, so the window has to be destroyed here or it would stay in the
    // band without an owner.
    win::DestroyWindow(toolbar.window);
    return;
  }
  toolbar.port = std::make_unique<WindowPort>(toolbar.strip);
  ToolbarPlace place;
  // The slot number serves as the first row: the third toolbar starts in row 2, at the left.
  place.row = slot;
  place.column = 0;
  place.span = 1;
  place.width = stripWidth + kGripWidth + 1;
  place.height = toolbar.cellHeight + 2;
  state.toolbars.push_back(std::move(toolbar));
  state.places.push_back(place);
  // Fetched anew because the local was moved from. The hover widget comes last, as it finds its
  // toolbar through the list.
  Toolbar& added = state.toolbars.back();
  added.hover = std::make_unique<StripHover>(added.strip);
  SetWindowHoverWidget(added.strip, added.hover.get());
}

std::vector<PaletteCell> DefaultToolbarCells() {
  std::vector<PaletteCell> cells;
  // Two rows of nine cells, 18 in all; AddToolbar passes over those the palette leaves empty.
  for (int row : {1, 4})
    for (int column = 0; column <= 8; ++column) cells.emplace_back(row, column);
  return cells;
}

void RegisterToolbarClasses() {
  RegisterShellWindowClass(kBandClass, BandProc, win::COLOR_BTNFACE);
  RegisterShellWindowClass(kBorderClass, BorderProc, win::COLOR_BTNFACE);
  RegisterShellWindowClass(kToolbarClass, ToolbarProc, win::COLOR_BTNFACE);
  RegisterShellWindowClass(kStripClass, StripProc, win::COLOR_BTNFACE);
}

void CreateToolbars(win::HWND parent) {
  ToolbarState& state = State();
  // Clears away an earlier set, so calling this again starts afresh.
  DestroyToolbars();
  state.parent = parent;
  // Needed before AddToolbar, which measures the cells with the look's unit.
  state.look = InitPaletteFonts(0);
  win::RECT client{};
  win::GetClientRect(parent, &client);
  state.band = win::CreateWindow(kBandClass, "Toolbar", win::WS_CHILD | win::WS_VISIBLE | win::WS_CLIPCHILDREN, 0, 0,
                                 client.right, 0, parent, nullptr, nullptr, nullptr);
  if (state.band == nullptr) return;
  AddToolbar(DefaultToolbarCells());
  state.border = win::CreateWindow(kBorderClass, "ToolbarBorder", win::WS_CHILD | win::WS_VISIBLE, 0, 0, client.right,
                                   kBorderHeight, state.band, nullptr, nullptr, nullptr);
  // A child of the frame and not of the band, so the outline can be drawn outside the band. It is
  // created hidden.
  state.sizer = win::CreateWindow(kToolbarClass, "ToolbarSizer", win::WS_CHILD, 0, 0, 20, 20, parent, nullptr,
                                  nullptr, nullptr);
  Arrange();
}

void DestroyToolbars() {
  ToolbarState& state = State();
  // The windows may already have gone with the frame, hence the IsWindow test. Destroying the band
  // takes the toolbars, strips and border with it, as they are its children.
  if (state.sizer != nullptr && win::IsWindow(state.sizer)) win::DestroyWindow(state.sizer);
  if (state.band != nullptr && win::IsWindow(state.band)) win::DestroyWindow(state.band);
  // Unhooks the hover widgets before clear() frees them; otherwise the hover tracker would keep
  // pointers to freed objects.
  for (const Toolbar& toolbar : state.toolbars) SetWindowHoverWidget(toolbar.strip, nullptr);
  state.toolbars.clear();
  state.places.clear();
  state.band = state.border = state.sizer = nullptr;
  state.bandHeight = 0;
  state.drag = {};
}

int ToolbarBandHeight() { return State().band != nullptr ? State().bandHeight : 0; }
win::HWND ToolbarBandWindow() { return State().band; }

void ToggleToolbar(int toolbar) {
  auto& places = State().places;
  if (toolbar < 0 || toolbar >= static_cast<int>(places.size())) return;
  // Row and column stay as they are, so a toolbar shown again comes back to its old slot.
  places[static_cast<size_t>(toolbar)].shown = !places[static_cast<size_t>(toolbar)].shown;
  Arrange();
}

void InvalidateToolbarButtons() {
  // Only marks the strips for repainting; the buttons' on and off state is read when they are next
  // painted.
  for (const Toolbar& toolbar : State().toolbars)
    if (toolbar.strip != nullptr) win::InvalidateRect(toolbar.strip, nullptr, 0);
}

void HideAllToolbars() {
  for (ToolbarPlace& place : State().places) place.shown = false;
  Arrange();
}

void ShowAllToolbars() {
  for (ToolbarPlace& place : State().places) place.shown = true;
  Arrange();
}

void ToolbarListCommand(int code) {
  const int id = code - kMenuOnlyCommandBase;
  if (id == kMenuHideAllToolbars) HideAllToolbars();
  else if (id == kMenuShowAllToolbars) ShowAllToolbars();
  else ToggleToolbar(id - kMenuToggleToolbarFirst);
}

int ToolbarCount() { return static_cast<int>(State().toolbars.size()); }
bool ToolbarShown(int toolbar) {
  return toolbar >= 0 && toolbar < ToolbarCount() && State().places[static_cast<size_t>(toolbar)].shown;
}
win::HWND ToolbarWindow(int toolbar) {
  return toolbar >= 0 && toolbar < ToolbarCount() ? State().toolbars[static_cast<size_t>(toolbar)].window : nullptr;
}
win::HWND ToolbarStripWindow(int toolbar) {
  return toolbar >= 0 && toolbar < ToolbarCount() ? State().toolbars[static_cast<size_t>(toolbar)].strip : nullptr;
}

// Unnamed toolbars are numbered from 1, so slot 0 gets number 1.
std::string GetToolbarName(int toolbar) {
  if (toolbar >= 0 && toolbar < ToolbarCount() && !State().toolbars[static_cast<size_t>(toolbar)].name.empty())
    return State().toolbars[static_cast<size_t>(toolbar)].name;
  return AppTextWith(kStrToolbarNumber, std::to_string(toolbar + 1));
}

std::pair<int, int> ToolbarRowColumn(int toolbar) {
  // A slot outside the list gives -1 for both, which no placed toolbar has.
  if (toolbar < 0 || toolbar >= ToolbarCount()) return {-1, -1};
  const ToolbarPlace& place = State().places[static_cast<size_t>(toolbar)];
  return {place.row, place.column};
}

}  // namespace zv
