#include "shell/app/open_serving.h"

#include <cstdint>

#include <vector>

#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/current_document.h"
#include "core/notebook_files.h"
#include "platform/win/key_translation.h"
#include "ports/pane_widget.h"
#include "shell/app/app_context.h"
#include "shell/app/notebook_window.h"
#include "shell/ui/dialog_toolkit.h"
#include "shell/ui/popup_tracking.h"

namespace zv {
namespace {

// What waits for the open, and the serving's own state.
struct OpenServing {
  std::vector<win::WPARAM> commands;  // chosen while the open ran, in order
  win::HWND heldPaint = nullptr;      // the window of the notebook being read, left unpainted
  bool serving = false;
  win::DWORD lastServed = 0;
  uint64_t inputBeforeOpen = 0;       // the number of the last input posted as the open began
};

OpenServing& Serving() {
  static OpenServing state;
  return state;
}

// Bounded, in case a paint leaves its window invalid.
constexpr int kMostServedMessages = 64;

// The pane of the notebook being opened, or null.
const PaneWidget* OpeningPane() {
  const NotebookWidget* widget = WidgetOfView(ViewBeingOpened());
  return widget != nullptr ? widget->pane() : nullptr;
}

bool IsScroll(win::UINT message) {
  return message == win::WM_MOUSEWHEEL || message == win::WM_VSCROLL || message == win::WM_HSCROLL;
}

// What a loop may take while an open runs, judged by the window it was posted to: everything
// under a dialog or an alert (they run their own loops), a menu's own input, the menu bar's
// clicks, and the scrolls of the other notebook windows.
bool PassesWhileOpening(const win::MSG& message) {
  if (ViewBeingOpened() == nullptr || CurrentDialog() != nullptr || Poll().currentDialog != 0) return true;
  if (IsPopupMenuWindow(message.hwnd) || message.hwnd == App().menuBar) return true;
  // Keys typed while a menu had the focus went to it; those typed before wait for the notebook.
  if (!IsScroll(message.message)) return false;
  const PaneWidget* pane = PaneOfWindow(message.hwnd);
  return pane != nullptr && pane != OpeningPane();
}

}  // namespace

void NoteOpenBegins() { Serving().inputBeforeOpen = win::LastInputNumber(); }

void ForgetKeysTypedForTheOpen() { win::ForgetKeysPostedAfter(Serving().inputBeforeOpen); }

void HoldBackWhileOpening(bool on) { win::SetMessageGate(on ? PassesWhileOpening : nullptr); }

void ServeWindowsWhileOpening() {
  OpenServing& state = Serving();
  const win::DWORD now = win::GetTickCount();
  if (state.serving || ViewBeingOpened() == nullptr || now - state.lastServed < kServeWindowsMs) return;
  state.lastServed = now;
  state.serving = true;
  {
    // Nothing served polls inside the open's busy stretch; what it makes current goes back.
    const QuietPolls quiet;
    const CurrentNotebookState current = CurrentNotebook();
    const int failure = RunGuarded([] {
      win::MSG message;
      for (int i = 0; i < kMostServedMessages && win::PeekMessage(&message, nullptr, 0, 0, win::PM_REMOVE); ++i) {
        if (message.message == win::WM_QUIT) {
          win::PostQuitMessage(static_cast<int>(message.wParam));
          break;
        }
        win::DispatchMessage(&message);
      }
    });
    if (failure != 0) ClearFailing();
    CurrentNotebook() = current;
  }
  state.serving = false;
}

bool DeferCommandWhileOpening(win::WPARAM command) {
  if (ViewBeingOpened() == nullptr) return false;
  Serving().commands.push_back(command);
  return true;
}

bool PaintWaitsForTheOpen(const PaneWidget& pane) {
  if (&pane != OpeningPane()) return false;
  Serving().heldPaint = pane.window();
  return true;
}

void PaintWhatWaitedForTheOpen() {
  OpenServing& state = Serving();
  if (state.heldPaint != nullptr && win::IsWindow(state.heldPaint)) win::InvalidateRect(state.heldPaint, nullptr, 1);
  state.heldPaint = nullptr;
}

void RunWhatWaitedForTheOpen() {
  OpenServing& state = Serving();
  if (ViewBeingOpened() != nullptr || state.commands.empty()) return;
  const std::vector<win::WPARAM> commands = std::move(state.commands);
  state.commands.clear();
  for (const win::WPARAM command : commands)
    if (App().frame != nullptr) win::PostMessage(App().frame, win::WM_COMMAND, command, 0);
}

}  // namespace zv
