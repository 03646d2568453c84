// The program's one context: the main frame and the windows of its parts, the status line's text,
// and the quit request with the exit code. The application makes the windows at start-up; its
// parts (the notebook windows, the toolbars, the idle work, the host) read them and ask to quit
// through here.
#pragma once

#include <string>

#include "platform/win/win.h"

namespace zv {

struct AppState {
  win::HWND frame = nullptr;
  win::HWND client = nullptr;  // the notebook area
  win::HWND menuBar = nullptr;
  win::HWND statusBar = nullptr;
  std::string status;
  // What the status line said before long work began to say how far it has come.
  bool progressShown = false;
  std::string statusBeforeProgress;
  bool quit = false;
  bool startingUp = true;
  int exitCode = 0;
  bool registrationFailed = false;  // a registration switch of the command line failed
  // The command table's entry (RunCommand), set at start-up: the parts the table itself names
  // (the toolbars' pop-ups, the comment colour chooser, the guided lessons) run commands through
  // it.
  void (*runCommand)(int code) = nullptr;
};
AppState& App();

void RequestQuit(int code);
bool QuitRequested();

// The main frame and its parts.
win::HWND MainFrame();
win::HWND MdiClient();
win::HWND MenuBarWindow();
// Sets the status bar's text; null shows the default (product, version).
void SetStatusText(const char* text);
std::string StatusText();
// The status bar says how far long work has come, painted at once; ending it puts back what the
// status bar said before.
void ShowProgressText(const std::string& text);
void EndProgressText() noexcept;

}  // namespace zv
