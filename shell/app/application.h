// The application: start-up (the command line, the engine and shell modules, the main frame with
// its menu bar, notebook area and status bar, the first notebooks), the main loop with its idle
// timer, and shutdown. The program's context is in app_context.h, the closing of every notebook
// in notebook_closing.h.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/system_utils.h"
#include "platform/win/win.h"
#include "shell/app/app_context.h"
#include "shell/app/notebook_closing.h"

namespace zv {

constexpr int kStrAppTitle = 583;

// The engine's modules as the program starts them (the engine, with the crash-signal handlers
// when asked, the graphs' hook and the derivation layer), for the program and for the benchmarks
// that measure its paths; false when the engine cannot start. StopEngineModules undoes it.
bool StartEngineModules(bool installCrashHandlers);
void StopEngineModules();
// Starts the program with the process arguments (after the program's name); false when it is
// not to run its loop (start-up failed, or nothing is left open).
bool StartApplication(const std::vector<std::string>& arguments);
// When a copy of the program already runs (and the line asks for no embedding), hands it the
// command line's files, carries out the line's registration switches and answers the exit status
// this copy ends with: 0, or 1 when a switch's registration failed. Nothing when this copy is to
// run itself.
std::optional<int> HandToRunningInstance(const std::vector<std::string>& arguments);
// Runs the main loop until the quit flag is set; answers the exit code (1 after a quit with 0
// when a registration switch of the command line failed).
int RunMainLoop();
// One pass of the loop over every waiting message (no waiting); true while the program runs.
bool PumpMessages();
// Closes every window and frees the modules.
void ShutdownApplication();
// Places the menu bar, the toolbar band, the notebook area and the status bar in the main frame.
void LayoutMainFrame();
// The middle of the title of top-level menu `position` (from 1) in the menu bar window.
win::POINT MenuTitlePoint(int position);

}  // namespace zv
