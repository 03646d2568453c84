// The Welcome window shown in the middle of the screen while the program starts: it stands beside
// the working program, without holding start-up or taking the activation, until seven seconds
// after it appeared or until the user's first key or mouse message, which goes on to its window.
#pragma once

#include "platform/win/win.h"

namespace zv {

constexpr int kWelcomeDialog = 4306;
constexpr unsigned kSplashMilliseconds = 7000;

// Shows the Welcome window when `wanted` (the command line did not turn it off), owned by the
// main window `over`, so that the desktop keeps it in front of that window.
void ShowSplash(bool wanted, win::HWND over);
// Removes the splash at once. Nothing when none is shown.
void CloseSplash();
// Removes the splash when message is a key or mouse message; the message itself is left to be
// handled as usual.
void CloseSplashOnInput(const win::MSG& message);
// The splash window while it is up, else null.
win::HWND SplashWindow();

}  // namespace zv
