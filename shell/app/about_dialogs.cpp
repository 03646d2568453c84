/*
 * Shows the About and Acknowledgements dialogs, which share one runner and one dialog procedure.
 * The runner points gShown at the data of the dialog it opens, and the procedure takes picture,
 * drawing mode and position from there. As there is one such pointer, the two dialogs run one
 * after the other, never nested.
 */
#include "shell/app/about_dialogs.h"

#include "base/app_text.h"
#include "base/system_utils.h"
#include "resources/dialog_pictures.h"
#include "shell/ui/dialog_template_builder.h"
#include "shell/ui/bitmap_resource.h"
#include "shell/ui/dialog_toolkit.h"

namespace zv {
namespace {

constexpr int kAboutBlankLine = 53863;
constexpr int kAcknowledgementsText = 24289;

void BuildTemplates() {
  DialogBuilder(kAboutDialog, 502, 310)
      .Button(kAcknowledgementsButton, {264, 224, 496, 250})
      .Button(win::IDOK, {392, 256, 496, 282}, true)
      .Text(kAboutVersionText, {8, 260, 380, 278})
      .Text(kAboutBlankLine, {8, 286, 496, 304})
      .Register();
  DialogBuilder(kAcknowledgementsDialog, 502, 400)
      .Text(kAcknowledgementsText, {12, 312, 490, 358})
      .Button(win::IDOK, {392, 364, 496, 392}, true)
      .Register();
}

// The dialog's picture, its place and the way it is drawn; the position it reopens at.
struct PictureDialog {
  unsigned picture;
  PictureMode mode;
  // Written when the dialog is destroyed and read when it opens again, so it has to outlive a
  // single run.
  DialogPosition position;
};
PictureDialog gAbout = {kAboutPicture, PictureMode::kFramed, {}};
PictureDialog gAcknowledgements = {kAcknowledgementsPicture, PictureMode::kFramed, {}};
// Set only while RunDialog runs; the procedure uses it without a null check.
PictureDialog* gShown = nullptr;

// The procedure of both: OK gives 1, "Acknowledgements" 2; Cancel (Escape, closing the
// window) is ignored.
win::INT_PTR PictureDialogProc(win::HWND dialog, win::UINT message, win::WPARAM wParam,
                               win::LPARAM) {
  switch (message) {
    case win::WM_INITDIALOG:
      SetCurrentDialog(dialog);
      PlaceDialog(dialog, gShown->position);
      // Only the About template has the version text control.
      if (gShown == &gAbout) SetAboutVersionText();
      return 1;
    case win::WM_PAINT:
      PaintDialogPicture(dialog, gShown->picture, gShown->mode);
      return 1;
    case win::WM_COMMAND: {
      const int id = win::LOWORD(wParam);
      // The result carries the choice: 1 for OK, 2 for the acknowledgements button, which counts
      // only in the About dialog. Other commands are reported as handled and leave the dialog
      // open.
      if (id == win::IDOK || (id == kAcknowledgementsButton && gShown == &gAbout))
        CloseDialog(dialog, id == win::IDOK ? 1 : 2);
      return 1;
    }
    case win::WM_DESTROY:
      // gShown is still set here, because it is cleared only after RunDialog has returned.
      RememberDialogPosition(dialog, gShown->position);
      return 0;
    default:
      return 0;
  }
}

int RunPictureDialog(PictureDialog& shown, int templateId) {
  RegisterTemplatesOnce<BuildTemplates>();
  // Must come before RunDialog, since WM_INITDIALOG already reads it.
  gShown = &shown;
  const intptr_t result = RunDialog(templateId, PictureDialogProc);
  gShown = nullptr;
  return static_cast<int>(result);
}

}  // namespace

int RunAboutDialog() { return RunPictureDialog(gAbout, kAboutDialog); }

void SetAboutVersionText() { SetDlgText(kAboutVersionText, AppText(kStrVersion)); }

int RunAcknowledgementsDialog() {
  return RunPictureDialog(gAcknowledgements, kAcknowledgementsDialog);
}

void ShowAboutBox() {
  // The About dialog has closed by the time its result is tested, so gShown is free for the second
  // one.
  if (RunAboutDialog() == 2) RunAcknowledgementsDialog();
}

}  // namespace zv
