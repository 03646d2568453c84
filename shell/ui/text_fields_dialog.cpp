/*
 * Edits strings the caller owns through one file-level state, which RunTextFieldsDialog fills
 * before the dialog runs and the dialog procedure reads.
 */
#include "shell/ui/text_fields_dialog.h"

#include <map>

#include "shell/ui/dialog_toolkit.h"

namespace zv {
namespace {

struct TextFieldsState {
  // Borrowed from the caller, and set only while RunDialog runs.
  const std::vector<TextField>* fields = nullptr;
  int templateId = 0;
  // Keyed by template and kept between runs, so each dialog has its own remembered position; the
  // first lookup inserts a default one.
  std::map<int, DialogPosition> positions;
};
TextFieldsState gFields;

win::INT_PTR TextFieldsProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM) {
  switch (message) {
    case win::WM_INITDIALOG:
      SetCurrentDialog(dialog);
      PlaceDialog(dialog, gFields.positions[gFields.templateId]);
      for (const TextField& field : *gFields.fields) SetDlgText(field.id, *field.text);
      return 1;
    case win::WM_COMMAND:
      OkCancelCommand(dialog, win::LOWORD(wParam), [] {
        for (const TextField& field : *gFields.fields)
          *field.text = GetDlgText(field.id).substr(0, kDialogFieldLimit);
        return true;
      });
      return 1;
    case win::WM_DESTROY:
      RememberDialogPosition(dialog, gFields.positions[gFields.templateId]);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

int RunTextFieldsDialog(int templateId, const std::vector<TextField>& fields) {
  gFields.fields = &fields;
  gFields.templateId = templateId;
  const intptr_t result = RunDialog(templateId, TextFieldsProc);
  gFields.fields = nullptr;
  // Any result other than 1 counts as Cancel.
  return result == 1 ? 1 : 0;
}

}  // namespace zv
