// The minimise, restore and close buttons of a maximised notebook window. A maximised window has
// no frame of its own inside the main window, so its buttons stand at the right end of the menu
// bar, as desktop programs with several document windows show them; each sends its WM_SYSCOMMAND
// to the window.
#pragma once

#include <vector>

#include "platform/win/win.h"

namespace zv {

struct DocumentControl {
  win::RECT rect;     // in the menu bar's client coordinates
  unsigned face;      // DFCS_CAPTIONMIN, DFCS_CAPTIONRESTORE or DFCS_CAPTIONCLOSE
  win::WPARAM command;  // SC_MINIMIZE, SC_RESTORE or SC_CLOSE
};

// The buttons the menu bar shows: none unless the MDI client's active window is maximised.
std::vector<DocumentControl> DocumentControls(win::HWND menuBar, win::HWND mdiClient);
// Draws them into the menu bar's paint context, the one held down pushed.
void PaintDocumentControls(win::HDC dc, win::HWND menuBar, win::HWND mdiClient);
// A press of the left button on the menu bar: true when it was on a button, which the bar then
// holds (with the mouse captured) until the button is released.
bool PressDocumentControl(win::HWND menuBar, win::HWND mdiClient, win::POINT point);
// The mouse moved (or, `released`, the button came up) while the bar holds a button: the button
// is drawn pushed while the pointer is over it; released over it, it sends its command.
void TrackDocumentControl(win::HWND menuBar, win::HWND mdiClient, win::POINT point, bool released);

}  // namespace zv
