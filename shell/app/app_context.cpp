/*
 * Keeps the program's shared state in one object and lets other parts read its windows, ask to
 * quit and set the status line. Progress text borrows the status line: the first one saves what
 * stood there, and ending it restores that.
 */
#include "shell/app/app_context.h"

#include <utility>

#include "base/app_strings.h"
#include "base/system_utils.h"

namespace zv {

AppState& App() {
  static AppState state;
  return state;
}

// Only records the request; the message loop tests the flag and ends by itself.
void RequestQuit(int code) {
  App().quit = true;
  App().exitCode = code;
}

bool QuitRequested() { return App().quit; }

win::HWND MainFrame() { return App().frame; }

win::HWND MdiClient() { return App().client; }
win::HWND MenuBarWindow() { return App().menuBar; }

void SetStatusText(const char* text) {
  AppState& app = App();
  if (text != nullptr) {
    app.status = text;
  } else {
    const char* product = LoadAppString(kStrProductName);
    const char* version = LoadAppString(kStrVersion);
    app.status = std::string(product ? product : "") + " " + (version ? version : "") + " - ";
  }
  if (app.statusBar) win::InvalidateRect(app.statusBar, nullptr, 1);
}

std::string StatusText() { return App().status; }

void ShowProgressText(const std::string& text) {
  AppState& app = App();
  // Saved at the first progress text only, or the second would save the first as the text to
  // restore.
  if (!app.progressShown) app.statusBeforeProgress = app.status;
  app.progressShown = true;
  app.status = text;
  if (app.statusBar == nullptr) return;
  win::InvalidateRect(app.statusBar, nullptr, 1);
  // Paints now, as long work may not return to the message loop for some time.
  win::UpdateWindow(app.statusBar);
}

void EndProgressText() noexcept {
  AppState& app = App();
  // Makes a call without progress harmless to the status text.
  if (!app.progressShown) return;
  app.progressShown = false;
  // Replaces whatever the line says now, including a text set by SetStatusText during the work.
  app.status = std::move(app.statusBeforeProgress);
  if (app.statusBar) win::InvalidateRect(app.statusBar, nullptr, 1);
}

}  // namespace zv
