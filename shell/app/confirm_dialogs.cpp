/*
 * Runs two yes-or-no dialogs through one shared dialog procedure and locks the selected row after
 * the second. Each runner hands its template id and its own remembered position to
 * RunConfirmDialog, which leaves the position where the procedure can place the window and store
 * it again on closing. The lock command makes its checks first and asks last, so the question
 * appears only for a row that can be locked.
 */
#include "shell/app/confirm_dialogs.h"

#include "base/alerts.h"
#include "base/host.h"
#include "core/objects.h"
#include "core/outline_edit.h"
#include "core/selection.h"
#include "shell/ui/dialog_template_builder.h"
#include "shell/ui/dialog_toolkit.h"

namespace zv {
namespace {

constexpr int kThrowAwayText = 10343;
constexpr int kLockItText = 10599;

void BuildTemplates() {
  DialogBuilder(kConfirmRevertDialog, 336, 144)
      .Text(kThrowAwayText, {24, 16, 316, 92})
      .Button(win::IDOK, {24, 100, 152, 124}, true)
      .Labelled(kThrowAwayText + 1)
      .Button(win::IDCANCEL, {176, 100, 316, 124})
      .Register();
  DialogBuilder(kConfirmLockDialog, 410, 152)
      .Text(kLockItText, {16, 16, 396, 96})
      .Button(win::IDOK, {60, 112, 188, 136}, true)
      .Labelled(kLockItText + 1)
      .Button(win::IDCANCEL, {228, 112, 368, 136})
      .Register();
}

DialogPosition gPositions[2];
// Set only while RunConfirmDialog is running a dialog. ConfirmDialogProc dereferences it without a
// check, so its dialogs must be started through that function.
DialogPosition* gPosition = nullptr;

win::INT_PTR ConfirmDialogProc(win::HWND dialog, win::UINT message, win::WPARAM wParam,
                               win::LPARAM) {
  switch (message) {
    case win::WM_INITDIALOG:
      SetCurrentDialog(dialog);
      PlaceDialog(dialog, *gPosition);
      return 1;
    case win::WM_COMMAND:
      OkCancelCommand(dialog, win::LOWORD(wParam));
      return 1;
    case win::WM_DESTROY:
      RememberDialogPosition(dialog, *gPosition);
      return 0;
    default:
      return 0;
  }
}

int RunConfirmDialog(int templateId, DialogPosition& position) {
  RegisterTemplatesOnce<BuildTemplates>();
  gPosition = &position;
  const intptr_t result = RunDialog(templateId, ConfirmDialogProc);
  gPosition = nullptr;
  // Anything but 1 becomes 0, so a dialog that ends with some other result counts as not
  // confirmed.
  return result == 1 ? 1 : 0;
}

}  // namespace

int RunConfirmRevertDialog() { return RunConfirmDialog(kConfirmRevertDialog, gPositions[0]); }

int RunConfirmLockPropositionDialog() {
  return RunConfirmDialog(kConfirmLockDialog, gPositions[1]);
}

void LockPropositionCommand(int) {
  Selection* selection = CurrentSelection();
  if (selection == nullptr || SelectionCount(*selection) == 0) return CurrentHost().Beep();
  const ObjHandle row = GetSelProp(selection->entries[0]);
  // Tested before CanLockRow so that a row already locked gets its own alert, where the other
  // refusals only beep.
  if (Hdr(row).flags & kObjLocked) return AlertById(kErrLockedProp);
  if (!CanLockRow(row)) return CurrentHost().Beep();
  if (RunConfirmLockPropositionDialog() == 1) LockRow(row);
}

}  // namespace zv
