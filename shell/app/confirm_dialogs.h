// The two confirmations that cannot be taken back: throwing away a notebook's changes (Revert to
// Saved) and locking a proposition for good (Lock/Unlock Proposition).
#pragma once

namespace zv {

constexpr int kConfirmRevertDialog = 4137;
constexpr int kConfirmLockDialog = 4138;

// 1 for "Throw Away", 0 for Cancel or Escape.
int RunConfirmRevertDialog();
// 1 for "Lock It", 0 for Cancel or Escape.
int RunConfirmLockPropositionDialog();

// Lock/Unlock Proposition: after the confirmation, the selected row is locked and folded, so
// that the rows under it are never shown again. A locked row cannot be unlocked (800); an inline
// row cannot be locked (a beep).
void LockPropositionCommand(int code);

}  // namespace zv
