/*
 * Runs the two password dialogs through one dialog procedure and turns the typed text into the
 * notebook's lock key. Each run puts its request, field id and optional check in gPassword, which
 * the procedure reads while the dialog is up. The commands keep two values apart: lockKey is 0 for
 * a notebook without a lock, while locked says whether the password has still to be given.
 */
#include "shell/app/password_dialogs.h"

#include "base/alerts.h"
#include "core/current_document.h"
#include "core/lock_streams.h"
#include "core/notebook_doc.h"
#include "shell/ui/dialog_template_builder.h"
#include "shell/app/menu_commands.h"
#include "shell/ui/dialog_toolkit.h"

namespace zv {
namespace {

constexpr int kStrWrongPassword = 1471;

void BuildTemplates() {
  DialogBuilder(kChoosePasswordDialog, 388, 274)
      .Text(9833, {24, 24, 364, 88})
      .Edit(kChoosePasswordEdit, {24, 96, 364, 122}, win::ES_PASSWORD)
      .Text(9834, {24, 140, 364, 224})
      .Button(win::IDOK, {168, 236, 260, 260}, true)
      .Button(win::IDCANCEL, {280, 236, 372, 260})
      .Register();
  DialogBuilder(kUnlockDialog, 336, 192)
      .Text(10089, {24, 24, 316, 56})
      .Edit(kUnlockPasswordEdit, {24, 72, 316, 98}, win::ES_PASSWORD)
      .Button(win::IDOK, {100, 152, 192, 176}, true)
      .Button(win::IDCANCEL, {228, 152, 320, 176})
      .Register();
}

// The request and accept pointers are borrowed from the caller for a single run; positions stays
// from run to run, one slot for each dialog.
struct PasswordState {
  PasswordRequest* request = nullptr;
  int edit = 0;
  const std::function<bool(const std::string&)>* accept = nullptr;
  DialogPosition positions[2];
};
PasswordState gPassword;

DialogPosition& Position() {
  return gPassword.positions[gPassword.edit == kChoosePasswordEdit ? 0 : 1];
}

// OK: the typed password, refused (selected for typing again) when the check says it is wrong.
bool TakePassword() {
  std::string typed = GetDlgText(gPassword.edit).substr(0, kPasswordLimit);
  // Choosing a password comes with no check, so there any text passes.
  if (gPassword.accept != nullptr && !(*gPassword.accept)(typed)) {
    AlertById(kStrWrongPassword);
    SelectDlgEditText(gPassword.edit, 0, static_cast<int>(typed.size()));
    return false;
  }
  // Written only once the text has been accepted, so Cancel or a refused password leaves the
  // request as it was.
  gPassword.request->passwordText = std::move(typed);
  return true;
}

win::INT_PTR PasswordDialogProc(win::HWND dialog, win::UINT message, win::WPARAM wParam,
                                win::LPARAM) {
  switch (message) {
    case win::WM_INITDIALOG:
      // Must come first: the field helpers, such as SetDlgText, take no window handle and work on
      // the current dialog.
      SetCurrentDialog(dialog);
      PlaceDialog(dialog, Position());
      SetDlgText(gPassword.edit, gPassword.request->passwordText.substr(0, kPasswordLimit));
      return 1;
    case win::WM_COMMAND:
      return OkCancelCommand(dialog, win::LOWORD(wParam), TakePassword) ? 1 : 0;
    case win::WM_DESTROY:
      RememberDialogPosition(dialog, Position());
      return 0;
    default:
      return 0;
  }
}

// gPassword has to be filled before RunDialog, because WM_INITDIALOG already reads the request and
// the field id. Results other than 1 count as Cancel.
int RunPasswordDialog(int templateId, int edit, PasswordRequest& request,
                      const std::function<bool(const std::string&)>* accept) {
  RegisterTemplatesOnce<BuildTemplates>();
  gPassword.request = &request;
  gPassword.edit = edit;
  gPassword.accept = accept;
  const intptr_t result = RunDialog(templateId, PasswordDialogProc);
  gPassword.request = nullptr;
  gPassword.accept = nullptr;
  return result == 1 ? 1 : 0;
}

// The password typed into "Choose Notebook Password", as the key it gives (0 for an empty
// one); -1 when the dialog was cancelled.
int64_t ChosenLockKey() {
  // The 64-bit result keeps -1 apart from the keys: a hash of 0xFFFFFFFF comes back as 4294967295,
  // not as a cancel.
  PasswordRequest request;
  if (RunChooseNotebookPasswordDialog(request) != 1) return -1;
  const uint32_t key = LockPasswordHash(request.passwordText.c_str());
  request.passwordText.assign(request.passwordText.size(), '\0');
  return key;
}

// Clearing locked lets the user who has just set the key go on editing; a key of 0 takes the lock
// off.
void SetLockKey(uint32_t key) {
  gCurDoc->lockKey = key;
  gCurDoc->locked = 0;
  MarkNotebookChanged();
  UpdateMenuChecks();
}

}  // namespace

int RunChooseNotebookPasswordDialog(PasswordRequest& request) {
  return RunPasswordDialog(kChoosePasswordDialog, kChoosePasswordEdit, request, nullptr);
}

int RunUnlockNotebookDialog(PasswordRequest& request,
                            const std::function<bool(const std::string&)>& accept) {
  return RunPasswordDialog(kUnlockDialog, kUnlockPasswordEdit, request, &accept);
}

void LockNotebookCommand(int) {
  if (gCurDoc == nullptr || gCurDoc->lockKey != 0) return;
  const int64_t key = ChosenLockKey();
  // Both a cancel (-1) and an empty password (0) end here without a change.
  if (key > 0) SetLockKey(static_cast<uint32_t>(key));
}

void ChangePasswordCommand(int) {
  if (gCurDoc == nullptr || gCurDoc->lockKey == 0 || gCurDoc->locked) return;
  const int64_t key = ChosenLockKey();
  // Unlike Lock Notebook, 0 is let through here, since an empty password removes the lock.
  if (key >= 0) SetLockKey(static_cast<uint32_t>(key));
}

void UnlockNotebookCommand(int) {
  if (gCurDoc == nullptr || !gCurDoc->locked) return;
  const uint32_t key = gCurDoc->lockKey;
  PasswordRequest request;
  const bool unlocked = RunUnlockNotebookDialog(request, [key](const std::string& typed) {
                          return LockPasswordHash(typed.c_str()) == key;
                        }) == 1;
  request.passwordText.assign(request.passwordText.size(), '\0');
  if (!unlocked) return;
  // Only the flag changes: lockKey stays, so the notebook still has its lock and Change Password
  // becomes available.
  gCurDoc->locked = 0;
  UpdateMenuChecks();
}

}  // namespace zv
