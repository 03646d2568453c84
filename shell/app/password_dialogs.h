// The notebook lock: "Choose Notebook Password" and "Unlock by Entering the Password", and the
// Lock Notebook, Change Password and Unlock Notebook commands that use them. The password
// fields show '*' for each character; a password is never shown, kept or written anywhere, only
// its hash (the notebook's lock key).
#pragma once

#include <functional>
#include <string>

namespace zv {

constexpr int kChoosePasswordDialog = 4135;
constexpr int kChoosePasswordEdit = 9831;
constexpr int kUnlockDialog = 4136;
constexpr int kUnlockPasswordEdit = 10087;
constexpr size_t kPasswordLimit = 239;

// The text the dialog's password field shows on opening and gives back on OK (at most
// kPasswordLimit characters).
struct PasswordRequest {
  std::string passwordText;
};

// 1 for OK with the password in the request, 0 for Cancel (the request as it was).
int RunChooseNotebookPasswordDialog(PasswordRequest& request);
// The same; OK with a password `accept` refuses says so and keeps the dialog open, the typed
// text selected.
int RunUnlockNotebookDialog(PasswordRequest& request,
                            const std::function<bool(const std::string&)>& accept);

// Lock Notebook... (a notebook without a lock): locks it under the password chosen (an empty
// one changes nothing). Change Password... (a locked notebook opened by its author): a new
// password, or none to remove the lock. Unlock Notebook... (a locked notebook): opens it for
// editing once its password is given.
void LockNotebookCommand(int code);
void ChangePasswordCommand(int code);
void UnlockNotebookCommand(int code);

}  // namespace zv
