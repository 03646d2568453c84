/*
 * Registers the dialog's template once, on the first run, then has the shared text-fields dialog
 * work on the caller's string; the edit control's id is what ties the template's box to that
 * string.
 */
#include "shell/app/rename_toolbar_dialog.h"

#include "shell/ui/dialog_template_builder.h"
#include "shell/ui/text_fields_dialog.h"

namespace zv {
namespace {

void RegisterTemplate() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  DialogBuilder(kRenameToolbarDialog, 300, 140)
      .Text(359, {20, 16, 280, 36})
      .Edit(kRenameToolbarEdit, {20, 44, 280, 70})
      .Button(win::IDOK, {60, 96, 150, 120}, true)
      .Button(win::IDCANCEL, {170, 96, 260, 120})
      .Register();
}

}  // namespace

int RunRenameToolbarDialog(std::string& name) {
  RegisterTemplate();
  return RunTextFieldsDialog(kRenameToolbarDialog, {{kRenameToolbarEdit, &name}});
}

}  // namespace zv
