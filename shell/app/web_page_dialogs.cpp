#include "shell/app/web_page_dialogs.h"

#include "platform/win/dialogs.h"
#include "shell/ui/dialog_template_builder.h"
#include "shell/ui/dialog_toolkit.h"

namespace zv {
namespace {

constexpr int kTroubleText = 1381;
constexpr int kCopyHintText = 1382;
constexpr size_t kAddressLimit = 240;

struct TryItState {
  std::string address;
  DialogPosition position;
};
TryItState gTryIt;

void BuildWebPageDialogTemplates() {
  DialogBuilder(kTryItYourselfDialog, 480, 200)
      .Text(kTroubleText, {12, 10, 468, 46})
      .Text(kCopyHintText, {12, 50, 468, 100})
      .Edit(kTryItYourselfAddress, {12, 110, 468, 134}, win::ES_AUTOHSCROLL)
      .Button(win::IDOK, {368, 156, 468, 184}, true)
      .Register();
}

bool Accept() { return true; }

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

void RunTryItYourselfDialog(const std::string& address) {
  RegisterTemplatesOnce<BuildWebPageDialogTemplates>();
  gTryIt.address = address.substr(0, kAddressLimit - 1);
  RunDialog(kTryItYourselfDialog, TryItYourselfProc);
}

}  // namespace zv
