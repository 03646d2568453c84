// Hover tracking and help tips. The tracker follows the mouse over the program's windows, asks the
// widget under it which cursor to show, which help text describes the spot and inside which hot
// zone that answer holds, and, once the mouse has rested there long enough, shows the help text in
// a small yellow tip window below the pointer. Notebook and palette tips are switched on and off
// separately in the preferences. Times come from the host's clock.
#pragma once

#include <cstdint>
#include <string>

#include "base/zone.h"
#include "platform/sys/settings_file.h"
#include "platform/win/win.h"

namespace zv {

// Delays (ms) before the next tip may show.
constexpr uint32_t kTipDelayLeftWidget = 1000;
constexpr uint32_t kTipDelayAfterInput = 1500;
constexpr uint32_t kTipDelayNewWindow = 2000;
constexpr uint32_t kTipDelayWhileShown = 150;
constexpr uint32_t kTipDelayNewSpot = 100;

// What the tracker asks of a widget, the rectangle of a window that takes part in hovering.
// Points and bounds are in the widget's coordinates: the window's client coordinates minus the
// widget's origin.
class HoverWidget {
 public:
  virtual ~HoverWidget() = default;
  virtual win::HWND window() const = 0;
  virtual ZonePoint origin() const = 0;
  virtual Zone bounds() const = 0;
  // Palette widgets follow the palette switch, the others the notebook switch.
  virtual bool isPalette() const = 0;
  virtual bool tracksHover() const { return true; }
  // The cursor kind, the help string id (0 for none) and the zone in which both hold.
  virtual void hoverAt(ZonePoint point, int& cursorKind, int& helpId, Zone& hot) = 0;
};
// The widget of a window (null to forget it).
void SetWindowHoverWidget(win::HWND window, HoverWidget* widget);
// The widget the tracker asks about a window: the one set for it, else its pane's; null for a
// window without either. It stays valid until FreeHoverTips.
HoverWidget* HoverWidgetOf(win::HWND window);

// Start-up: the cursor manager, the tip window class and the switches from the preferences
// ("Interface": "NotebookTips" on with "on", "yes" or "true"; "PaletteTips" off with an empty
// text, "off" or "no"). Shutdown frees all of it.
void InitHoverTips(const Settings& preferences);
void FreeHoverTips();

// The idle step: follows the mouse as the window layer last saw it.
void TrackHover();
// A mouse move in a window of the program (null: the mouse left them), point in client coordinates.
void HandleMouseMove(win::HWND window, win::POINT point);
// WM_SETCURSOR: true when the cursor was set.
bool SetCursorForHit(int hitTest);
void UpdateCursorAtMouse();
// WM_ENTERIDLE: 0 a dialog waits, 2 a menu is open.
void EnterIdleTips(int kind);
// A widget's own mouse tracking loop: on at its start, off at its end, with each move reported.
void HoverTrackingOn(HoverWidget* widget, bool on);
void ResetHoverTimer();
void CancelHover();
void TrackHoverAt(int x, int y);
// Hides the tip and sets the delay before the next one.
void HideTip(uint32_t nextDelay);

// The tip as it stands.
win::HWND TipWindow();
const std::string& TipText();
uint32_t TipDelay();

}  // namespace zv
