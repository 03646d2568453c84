/*
 * Runs the dialog that edits a toolbar's name in place. RunRenameToolbarDialog lends the caller's
 * string to the dialog procedure through gRename, and TakeToolbarName, handed to OkCancelCommand,
 * writes the edited text back into it.
 */
#include "shell/app/toolbar_rename_dialog.h"

#include "shell/ui/dialog_template_builder.h"
#include "shell/ui/dialog_toolkit.h"

namespace zv {
namespace {

constexpr int kRenameToolbarPrompt = 359;

void BuildTemplate() {
  DialogBuilder(kRenameToolbarDialog, 280, 120)
      .Text(kRenameToolbarPrompt, {17, 12, 263, 32})
      .Edit(kRenameToolbarEdit, {17, 40, 263, 62})
      .Button(win::IDOK, {60, 80, 130, 104}, true)
      .Button(win::IDCANCEL, {150, 80, 220, 104})
      .Register();
}

struct RenameState {
  std::string* name = nullptr;
  // Outlives each run, so the dialog opens next time where it was last closed.
  DialogPosition position;
};
RenameState gRename;

// Cuts the text to the limit here as well, since the edit field is given none in this code.
bool TakeToolbarName() {
  *gRename.name = GetDlgText(kRenameToolbarEdit).substr(0, kToolbarNameLimit);
  return true;
}

win::INT_PTR RenameToolbarDialogProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM) {
  switch (message) {
    case win::WM_INITDIALOG:
      SetCurrentDialog(dialog);
      PlaceDialog(dialog, gRename.position);
      SetDlgText(kRenameToolbarEdit, gRename.name->substr(0, kToolbarNameLimit));
      return 1;
    case win::WM_COMMAND:
      return OkCancelCommand(dialog, win::LOWORD(wParam), TakeToolbarName) ? 1 : 0;
    case win::WM_DESTROY:
      RememberDialogPosition(dialog, gRename.position);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

int RunRenameToolbarDialog(std::string& name) {
  RegisterTemplatesOnce<BuildTemplate>();
  gRename.name = &name;
  const intptr_t result = RunDialog(kRenameToolbarDialog, RenameToolbarDialogProc);
  // The string belongs to the caller, so the pointer is held only while the dialog runs.
  gRename.name = nullptr;
  return result == 1 ? 1 : 0;
}

}  // namespace zv
