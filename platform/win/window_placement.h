// Where a window stands when it is neither maximised nor minimised: the rectangle a maximised
// window goes back to when restored.
#pragma once

#include "platform/win/win.h"

namespace win {

// The normal rectangle (in its parent's client coordinates for a child window, else the
// screen's). Setting it moves a window that is shown normally; a maximised one stays as it is
// until restored.
BOOL GetNormalWindowRect(HWND window, RECT* rect);
BOOL SetNormalWindowRect(HWND window, const RECT& rect);

}  // namespace win
