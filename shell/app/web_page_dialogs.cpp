/*
 * Runs two small dialogs whose contents and last positions live in the globals gSurf and gTryIt,
 * where the dialog procedures read them. The surf message has to be stored with SetSurfTheWebText
 * before its dialog runs, while the address is stored by the call that shows it. On WM_INITDIALOG
 * a procedure places and fills its dialog, and on WM_DESTROY it notes the position for the next
 * time.
 */
#include "shell/app/web_page_dialogs.h"

#include "platform/win/dialogs.h"
#include "shell/ui/dialog_template_builder.h"
#include "shell/ui/dialog_toolkit.h"

namespace zv {
namespace {

constexpr int kGoButtonText = 1128;
constexpr int kNotNowButtonText = 1129;
constexpr int kTroubleText = 1381;
constexpr int kCopyHintText = 1382;
constexpr size_t kAddressLimit = 240;

struct TryItState {
  std::string address;
  DialogPosition position;
};
TryItState gTryIt;

struct SurfState {
  std::string message;
  DialogPosition position;
};
SurfState gSurf;

// Registers both templates together, so either Run function can be the first one called.
void BuildWebPageDialogTemplates() {
  DialogBuilder(kSurfTheWebDialog, 420, 150)
      .Text(kSurfTheWebMessage, {12, 10, 408, 96})
      .Button(win::IDOK, {176, 108, 316, 136}, true)
      .Labelled(kGoButtonText)
      .Button(win::IDCANCEL, {326, 108, 408, 136})
      .Labelled(kNotNowButtonText)
      .Register();
  DialogBuilder(kTryItYourselfDialog, 480, 200)
      .Text(kTroubleText, {12, 10, 468, 46})
      .Text(kCopyHintText, {12, 50, 468, 100})
      .Edit(kTryItYourselfAddress, {12, 110, 468, 134}, win::ES_AUTOHSCROLL)
      .Button(win::IDOK, {368, 156, 468, 184}, true)
      .Register();
}

bool Accept() { return true; }

win::INT_PTR SurfTheWebProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM) {
  switch (message) {
    case win::WM_INITDIALOG:
      // Has to come first, as SetDlgText is given no dialog and works on the current one.
      SetCurrentDialog(dialog);
      PlaceDialog(dialog, gSurf.position);
      SetDlgText(kSurfTheWebMessage, gSurf.message);
      return 1;
    case win::WM_COMMAND:
      return OkCancelCommand(dialog, win::LOWORD(wParam)) ? 1 : 0;
    case win::WM_DESTROY:
      RememberDialogPosition(dialog, gSurf.position);
      return 0;
    default:
      return 0;
  }
}

win::INT_PTR TryItYourselfProc(win::HWND dialog, win::UINT message, win::WPARAM wParam,
                               win::LPARAM) {
  switch (message) {
    case win::WM_INITDIALOG:
      SetCurrentDialog(dialog);
      PlaceDialog(dialog, gTryIt.position);
      SetDlgText(kTryItYourselfAddress, gTryIt.address);
      // All of it selected and the focus on it, ready to be copied.
      SelectDlgEditText(kTryItYourselfAddress, 0, static_cast<int>(gTryIt.address.size()));
      win::SetFocus(win::GetDlgItem(dialog, kTryItYourselfAddress));
      // 0 tells Windows to leave the focus where it was just set; 1 would let it choose the
      // default control.
      return 0;
    case win::WM_COMMAND:
      return OkCancelCommand(dialog, win::LOWORD(wParam), Accept) ? 1 : 0;
    case win::WM_DESTROY:
      RememberDialogPosition(dialog, gTryIt.position);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

void SetSurfTheWebText(const std::string& message) { gSurf.message = message; }

int RunSurfTheWebDialog() {
  RegisterTemplatesOnce<BuildWebPageDialogTemplates>();
  // Any result other than 1 counts as "Not Now".
  return RunDialog(kSurfTheWebDialog, SurfTheWebProc) == 1 ? 1 : 0;
}

void RunTryItYourselfDialog(const std::string& address) {
  RegisterTemplatesOnce<BuildWebPageDialogTemplates>();
  // Keeps 239 characters, one below the limit; a 300-character address loses its last 61.
  gTryIt.address = address.substr(0, kAddressLimit - 1);
  RunDialog(kTryItYourselfDialog, TryItYourselfProc);
}

}  // namespace zv
