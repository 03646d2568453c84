#include "shell/app/splash.h"

#include "platform/win/dialogs.h"
#include "platform/win/win.h"
#include "shell/app/application.h"
#include "shell/ui/bitmap_resource.h"
#include "shell/ui/dialog_template_builder.h"
#include "shell/ui/dialog_toolkit.h"

namespace zv {
namespace {

constexpr unsigned kWelcomePicture = 24192;  // 500 x 258

struct SplashState {
  win::HWND window = nullptr;
  uint32_t deadline = 0;
  DialogPosition position;  // the Welcome dialog's: centred the first time
};

SplashState& Splash() {
  static SplashState state;
  return state;
}

void RegisterWelcomeTemplate() {
  if (win::FindDialogTemplate(kWelcomeDialog) == nullptr) DialogBuilder(kWelcomeDialog, 500, 258).Register();
}

// The splash's procedure: it is the current dialog while it is up, centred on the screen and
// shown without taking the activation; it paints the welcome picture.
win::INT_PTR SplashProc(win::HWND dialog, win::UINT message, win::WPARAM, win::LPARAM) {
  switch (message) {
    case win::WM_INITDIALOG:
      SetCurrentDialog(dialog);
      PlaceDialog(dialog, Splash().position);
      win::ShowWindow(dialog, win::SW_SHOWNOACTIVATE);
      win::UpdateWindow(dialog);
      return 1;
    case win::WM_PAINT:
      PaintDialogPicture(dialog, kWelcomePicture, PictureMode::kWhiteTransparent);
      return 1;
    case win::WM_DESTROY:
      if (CurrentDialog() == dialog) SetCurrentDialog(nullptr);
      return 1;
    default:
      return 0;
  }
}

bool EndsTheWait(win::UINT message) {
  return (message >= win::WM_KEYFIRST && message <= win::WM_KEYLAST) ||
         (message >= win::WM_MOUSEFIRST && message <= win::WM_MBUTTONDBLCLK);
}

// Whether the tick count has reached the deadline (unsigned difference: the count may wrap).
bool TimeIsUp(uint32_t deadline) { return static_cast<int32_t>(win::GetTickCount() - deadline) >= 0; }

}  // namespace

void ShowSplash(bool wanted) {
  SplashState& splash = Splash();
  if (!wanted) return;
  RegisterWelcomeTemplate();
  splash.deadline = win::GetTickCount() + kSplashMilliseconds;
  splash.window = win::CreateDialogParam(nullptr, kWelcomeDialog, nullptr, SplashProc, 0);
}

void CloseSplash() {
  SplashState& splash = Splash();
  if (splash.window == nullptr) return;
  // A timer wakes the wait at the deadline when nothing else comes.
  const uint32_t left = TimeIsUp(splash.deadline) ? 0 : splash.deadline - win::GetTickCount();
  const win::UINT_PTR timer = win::SetTimer(nullptr, 0, left, nullptr);
  while (!TimeIsUp(splash.deadline) && win::IsWindow(splash.window)) {
    win::MSG message;
    if (!win::PeekMessage(&message, nullptr, 0, 0, win::PM_REMOVE)) {
      win::WaitMessage();
      continue;
    }
    if (message.message == win::WM_QUIT) {
      win::PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (EndsTheWait(message.message)) break;
    win::TranslateMessage(&message);
    win::DispatchMessage(&message);
  }
  win::KillTimer(nullptr, timer);
  if (win::IsWindow(splash.window)) {
    win::ShowWindow(splash.window, win::SW_HIDE);
    win::DestroyWindow(splash.window);
  }
  splash.window = nullptr;
  if (win::HWND frame = MainFrame(); win::IsWindow(frame)) {
    win::UpdateWindow(frame);
    win::SetActiveWindow(frame);
  }
}

win::HWND SplashWindow() { return Splash().window; }

}  // namespace zv
