// The Welcome window shown in the middle of the screen while the program starts: it stays until
// seven seconds after it appeared or until the first key or mouse message, which is dropped.
#pragma once

#include "platform/win/win.h"

namespace zv {

constexpr int kWelcomeDialog = 4306;
constexpr unsigned kSplashMilliseconds = 7000;

// Shows the Welcome window when `wanted` (the command line did not turn it off).
void ShowSplash(bool wanted);
// Waits for the splash's time to end or for the user's first key or mouse message (dropped),
// then removes it and activates the main window. Nothing when no splash is shown.
void CloseSplash();
// The splash window while it is up, else null.
win::HWND SplashWindow();

}  // namespace zv
