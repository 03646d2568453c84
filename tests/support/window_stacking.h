// The window manager's view of the program's windows, on an X server with a window manager
// (ZV_WINDOW_MANAGER set, as the Makefile's window-manager run does).
#pragma once

#include <QStringList>
#include <QWidget>

namespace zv::test {

bool UnderWindowManager();
// Whether `upper` is stacked above `lower` by the window manager, or comes to be within 5 s.
bool StackedAbove(WId upper, WId lower);
// Runs xdotool with the arguments and lets the X server's answer arrive.
void XDoTool(const QStringList& arguments);
// The dialog that is up belongs to the main frame, is modal and shown; under a window manager it
// stays stacked above the frame after a person clicks the frame behind it.
void ExpectDialogInFrontOfFrame();

}  // namespace zv::test
