// Owned top-level windows: a window that stays with its owner, another top-level window (above
// it, hidden and shown with it, destroyed before it).
#pragma once

#include "platform/win/win.h"

namespace win {

// Makes the window owned by owner; a null owner frees it again. False for a child window, an
// owner that is a child, or the window itself.
BOOL SetWindowOwner(HWND window, HWND owner);
HWND GetWindowOwner(HWND window);

}  // namespace win
