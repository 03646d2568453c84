#include "shell/app/splash.h"

#include "platform/win/dialogs.h"
#include "platform/win/win.h"
#include "shell/ui/bitmap_resource.h"
#include "shell/ui/dialog_template_builder.h"
#include "shell/ui/dialog_toolkit.h"

namespace zv {
namespace {

constexpr unsigned kWelcomePicture = 24192;  // 500 x 258

struct SplashState {
  win::HWND window = nullptr;
  win::UINT_PTR timer = 0;
  DialogPosition position;  // the Welcome dialog's: centred the first time
};

SplashState& Splash() {
  static SplashState state;
  return state;
}

void RegisterWelcomeTemplate() {
  if (win::FindDialogTemplate(kWelcomeDialog) == nullptr) DialogBuilder(kWelcomeDialog, 500, 258).Register();
}

// The splash's procedure: centred on the screen and shown without taking the activation, it
// paints the welcome picture. It is never the current dialog: the program works beside it.
win::INT_PTR SplashProc(win::HWND dialog, win::UINT message, win::WPARAM, win::LPARAM) {
  switch (message) {
    case win::WM_INITDIALOG:
      PlaceDialog(dialog, Splash().position);
      win::ShowWindow(dialog, win::SW_SHOWNOACTIVATE);
      win::UpdateWindow(dialog);
      return 1;
    case win::WM_PAINT:
      PaintDialogPicture(dialog, kWelcomePicture, PictureMode::kWhiteTransparent);
      return 1;
    default:
      return 0;
  }
}

// The splash's time is up.
void SplashTimeUp(win::HWND, win::UINT, win::UINT_PTR, win::DWORD) { CloseSplash(); }

// The release of the person's first key, or a press of a mouse button. Not the key's press: the
// window going away between a key's press and the character it types would move the focus and
// lose the character.
bool EndsTheSplash(win::UINT message) {
  return message == win::WM_KEYUP || message == win::WM_SYSKEYUP ||
         (message > win::WM_MOUSEFIRST && message <= win::WM_MBUTTONDBLCLK);
}

}  // namespace

void ShowSplash(bool wanted, win::HWND over) {
  SplashState& splash = Splash();
  if (!wanted || splash.window != nullptr) return;
  RegisterWelcomeTemplate();
  splash.window = win::CreateDialogParam(nullptr, kWelcomeDialog, over, SplashProc, 0);
  if (splash.window != nullptr)
    splash.timer = win::SetTimer(nullptr, 0, kSplashMilliseconds, SplashTimeUp);
}

void CloseSplash() {
  SplashState& splash = Splash();
  const win::HWND window = splash.window;
  if (window == nullptr) return;
  splash.window = nullptr;
  win::KillTimer(nullptr, splash.timer);
  splash.timer = 0;
  if (!win::IsWindow(window)) return;
  win::ShowWindow(window, win::SW_HIDE);
  win::DestroyWindow(window);
}

void CloseSplashOnInput(const win::MSG& message) {
  if (Splash().window != nullptr && EndsTheSplash(message.message)) CloseSplash();
}

win::HWND SplashWindow() { return Splash().window; }

}  // namespace zv
