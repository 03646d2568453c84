/*
 * Asks for a resolution through the shared text-fields dialog, from a template registered before
 * first use. The text goes in and out as typed; nothing here checks that it is a number.
 */
#include "shell/print/printer_resolution_dialog.h"

#include "shell/ui/dialog_template_builder.h"
#include "shell/ui/text_fields_dialog.h"

namespace zv {
namespace {

constexpr int kResolutionPrompt = 871;
constexpr int kResolutionLabel = 872;
constexpr int kResolutionUnit = 874;

// "Printer Default" has no reaction: the text-fields procedure answers only OK and Cancel.
void BuildResolutionTemplate() {
  DialogBuilder(kPrinterResolutionDialog, 320, 150)
      .Text(kResolutionPrompt, {17, 12, 303, 48})
      .Text(kResolutionLabel, {17, 70, 150, 88})
      .Edit(kPrinterResolutionEdit, {154, 66, 228, 88})
      .Text(kResolutionUnit, {233, 70, 279, 88})
      .Button(kPrinterDefaultButton, {17, 110, 130, 134})
      .Button(win::IDOK, {150, 110, 220, 134}, true)
      .Button(win::IDCANCEL, {230, 110, 300, 134})
      .Register();
}

}  // namespace

int RunPrinterResolutionDialog(std::string& resolution) {
  RegisterTemplatesOnce<BuildResolutionTemplate>();
  // The dialog edits a copy, so Cancel leaves the caller's text whole. OK stores the copy even if
  // it was cut: 300 characters come back as at most the field limit.
  std::string shown = resolution.substr(0, kDialogFieldLimit);
  if (RunTextFieldsDialog(kPrinterResolutionDialog, {{kPrinterResolutionEdit, &shown}}) != 1)
    return 0;
  resolution = shown;
  return 1;
}

}  // namespace zv
