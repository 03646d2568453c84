// The Font Size Style dialog. Choosing a family unticks "keep same family"; ticking it again hides
// the family list's selection but keeps it, so the box can be ticked but never cleared by a click.
#include <memory>
#include <span>

#include "base/dialog_list_box.h"
#include "shell/ui/dialog_template_builder.h"
#include "shell/app/text_rule_dialogs.h"
#include "shell/ui/dialog_toolkit.h"
#include "shell/ui/popup_menus.h"

namespace zv {
namespace {

constexpr int kStyleChangeMenu = 46;
constexpr int kItalicChangeMenu = 47;
// Entry i belongs to kFaceCombos[i], in the order bold, italic, underline, squeeze that InitDialog
// and TakeStyleFields also use. Italic alone has a menu of its own.
constexpr int kFaceMenus[4] = {kStyleChangeMenu, kItalicChangeMenu, kStyleChangeMenu,
                               kStyleChangeMenu};

void BuildTemplate() {
  DialogBuilder dialog(kFontSizeStyleDialog, 470, 290);
  dialog.Button(win::IDOK, {250, 252, 350, 278}, true)
      .Button(win::IDCANCEL, {362, 252, 462, 278})
      .Text(kRuleText, {13, 8, 460, 44})
      .Text(1640, {13, 56, 207, 74})
      .Add(win::kListBoxClass, kList | win::WS_GROUP, kFamilyList, {13, 77, 207, 179})
      .Add(win::kButtonClass, win::BS_AUTOCHECKBOX | win::WS_GROUP, kKeepFamilyCheck,
           {29, 185, 231, 203})
      .Text(1647, {240, 56, 460, 74});
  // The radio ids must be consecutive, in the order shown from the top. WS_GROUP on the first one
  // makes them a single choice.
  for (int id = kPointsRadio; id <= kStepsLargerRadio; ++id) {
    const int top = 77 + 22 * (id - kPointsRadio);
    dialog.Add(win::kButtonClass,
               win::BS_AUTORADIOBUTTON | (id == kPointsRadio ? win::WS_GROUP : 0), id,
               {240, top, 380, top + 20});
  }
  dialog.Edit(kSizeEdit, {388, 98, 450, 120}).Text(1648, {13, 212, 80, 230});
  // Each caption takes the id just before its combo's, so that id must stay free. The columns
  // start at 90, 184, 278 and 372, and the last ends at 462.
  for (int i = 0; i < 4; ++i) {
    const int left = 90 + 94 * i;
    dialog.Text(kFaceCombos[i] - 1, {left, 150, left + 90, 168})
        .Add(win::kComboBoxClass, kCombo, kFaceCombos[i], {left, 172, left + 90, 194});
  }
  dialog.Register();
}

struct StyleDialogState {
  // The working copy of the current run, not the caller's request; null between runs.
  FontSizeStyleRequest* request = nullptr;
  std::unique_ptr<DialogListBox> families;
  bool busy = false;  // the dialog itself is changing the family list or the box
  DialogPosition position;
};
StyleDialogState gStyle;

DialogListBox* FamilyListOf(int id) { return id == kFamilyList ? gStyle.families.get() : nullptr; }

void InitDialog(win::HWND dialog) {
  SetCurrentDialog(dialog);
  PlaceDialog(dialog, gStyle.position);
  const FontSizeStyleRequest& request = *gStyle.request;
  // Filling the list and setting the box can raise the same notifications as a user's click. While
  // busy is set they are ignored, so the setup does not untick the box it has just set.
  gStyle.busy = true;
  gStyle.families = NewFontFaceList(kFamilyList, request.family);
  FillDialogList(*gStyle.families);
  SelectDialogListItem(*gStyle.families, request.family);
  SetDlgCheck(kKeepFamilyCheck, request.keepSameFamily ? 1 : 0);
  SetDlgRadio(kPointsRadio, kStepsLargerRadio, request.sizeMode);
  SetDlgText(kSizeEdit, request.size);
  const int32_t codes[4] = {request.bold, request.italic, request.underline, request.squeeze};
  for (int i = 0; i < 4; ++i) {
    const std::span<const uint32_t> values = PopupValueTable(kFaceMenus[i]);
    FillMenuCombo(kFaceMenus[i], kFaceCombos[i], values.data(), static_cast<uint32_t>(codes[i]),
                  static_cast<int>(values.size()));
  }
  // The range reaches past any size text, so the whole of it is selected and typing replaces it.
  SelectDlgEditText(kSizeEdit, 0, 32000);
  SetDlgText(kRuleText, request.ruleText);
  gStyle.busy = false;
}

// Copies the items into the working request and refuses nothing: the size is taken as typed, and
// the family is read whether or not the box is ticked.
bool TakeStyleFields() {
  FontSizeStyleRequest& request = *gStyle.request;
  request.family = GetDialogListSelection(*gStyle.families);
  request.keepSameFamily = GetDlgCheck(kKeepFamilyCheck);
  request.sizeMode = GetDlgRadio(kPointsRadio, kStepsLargerRadio);
  request.size = GetDlgText(kSizeEdit);
  int32_t* codes[4] = {&request.bold, &request.italic, &request.underline, &request.squeeze};
  for (int i = 0; i < 4; ++i)
    *codes[i] = static_cast<int32_t>(
        GetComboMenuValue(kFaceMenus[i], kFaceCombos[i], static_cast<uint32_t>(*codes[i])));
  return true;
}

// A family chosen unticks "keep same family"; a double click also confirms it.
void FamilyListCommand(win::HWND dialog, int code) {
  if (DialogResult() >= 0 || gStyle.busy) return;
  // DialogListNotify takes no code of its own, so the code has to be stored before it is called.
  SetDialogListNotifyCode(code);
  if (!DialogListNotify(*gStyle.families)) return;
  gStyle.busy = true;
  SetDlgCheck(kKeepFamilyCheck, 0);
  gStyle.busy = false;
  // The double-click flag is shared, so it is read and cleared before the dialog is confirmed;
  // left set, it would make a later single click confirm too.
  const bool confirmed = DoubleClick();
  DoubleClick() = false;
  if (confirmed) OkCancelCommand(dialog, win::IDOK, TakeStyleFields);
}

void KeepFamilyClicked() {
  if (gStyle.busy) return;
  gStyle.busy = true;
  // Selecting -1 clears the list's visible selection and its selected field, so the field is saved
  // first and put back afterwards.
  const int kept = gStyle.families->selected;
  SelectDialogListItem(*gStyle.families, -1);
  gStyle.families->selected = kept;
  // The automatic check box has already toggled itself by now. Setting it to 1 leaves it ticked
  // even when the click had just cleared it.
  SetDlgCheck(kKeepFamilyCheck, 1);
  gStyle.busy = false;
}

win::INT_PTR StyleDialogProc(win::HWND dialog, win::UINT message, win::WPARAM wParam,
                             win::LPARAM lParam) {
  // The family list gets the first look at each message, so the WM_DRAWITEM case below has the
  // four combos to deal with.
  if (DialogListItemMessage(message, lParam, FamilyListOf)) return 1;
  switch (message) {
    case win::WM_INITDIALOG:
      InitDialog(dialog);
      return 1;
    case win::WM_DRAWITEM: {
      const auto* draw = reinterpret_cast<const win::DRAWITEMSTRUCT*>(lParam);
      for (int i = 0; i < 4; ++i)
        if (static_cast<int>(draw->CtlID) == kFaceCombos[i]) DrawMenuComboEntry(kFaceMenus[i], *draw);
      return 1;
    }
    case win::WM_COMMAND: {
      const int id = win::LOWORD(wParam);
      const int code = win::HIWORD(wParam);
      if (OkCancelCommand(dialog, id, TakeStyleFields)) return 1;
      if (id == kFamilyList) {
        FamilyListCommand(dialog, code);
      } else if (id == kKeepFamilyCheck && code == win::BN_CLICKED) {
        KeepFamilyClicked();
      } else {
        return 0;
      }
      return 1;
    }
    case win::WM_DESTROY:
      // The window still exists at this point, so its position is kept however the dialog was
      // closed.
      RememberDialogPosition(dialog, gStyle.position);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

int RunFontSizeStyleDialog(FontSizeStyleRequest& request) {
  RegisterTemplatesOnce<BuildTemplate>();
  // The dialog edits a copy, so any result but 1 leaves the caller's request untouched.
  FontSizeStyleRequest working = request;
  gStyle.request = &working;
  const intptr_t result = RunDialog(kFontSizeStyleDialog, StyleDialogProc);
  gStyle.request = nullptr;
  gStyle.families.reset();
  if (result != 1) return 0;
  request = working;
  return 1;
}

}  // namespace zv
