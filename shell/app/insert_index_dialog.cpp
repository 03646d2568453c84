// The Insert Index dialog, and the installation of the text rule dialogs where the comment editor
// and the Insert Index command find them.
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "base/alerts.h"
#include "shell/app/text_rule_dialogs.h"
#include "shell/ui/dialog_template_builder.h"
#include "shell/ui/dialog_toolkit.h"
#include "shell/ui/popup_menus.h"

namespace zv {
namespace {

constexpr int kDepthMenu = 48;
constexpr int kStrTopLeftNotWhole = 1472;

void BuildTemplate() {
  DialogBuilder dialog(kInsertIndexDialog, 400, 270);
  dialog.Button(win::IDOK, {180, 232, 280, 258}, true).Button(win::IDCANCEL, {292, 232, 392, 258});
  for (int id = kRowIndexRadio; id <= kColumnMinusRowRadio; ++id) {
    const int top = 12 + 24 * (id - kRowIndexRadio);
    dialog.Add(win::kButtonClass,
               win::BS_AUTORADIOBUTTON | (id == kRowIndexRadio ? win::WS_GROUP : 0), id,
               {16, top, 380, top + 20});
  }
  dialog.Text(1900, {16, 140, 250, 158})
      .Add(win::kComboBoxClass, kCombo | win::WS_GROUP, kDepthCombo, {16, 162, 250, 184})
      .Text(1902, {16, 196, 200, 214})
      .Edit(kTopLeftEdit, {204, 194, 300, 216})
      .Register();
}

struct IndexDialogState {
  InsertIndexRequest* request = nullptr;
  DialogPosition position;
};
IndexDialogState gIndex;

// OK: the answers, refused with a message (the text selected for typing again) while the top
// left value is no whole number.
bool TakeIndexFields() {
  const std::string typed = GetDlgText(kTopLeftEdit);
  int32_t start = 0;
  if (!ReadIndexStart(typed, start)) {
    AlertById(kStrTopLeftNotWhole);
    SelectDlgEditText(kTopLeftEdit, 0, static_cast<int>(typed.size()));
    return false;
  }
  InsertIndexRequest& request = *gIndex.request;
  request.mode = GetDlgRadio(kRowIndexRadio, kColumnMinusRowRadio);
  request.matrixLevel = static_cast<int32_t>(
      GetMenuComboValue(kDepthMenu, static_cast<uint32_t>(request.matrixLevel)));
  // The number read, written again: a long text that reads as a number may not fit the field.
  std::snprintf(request.start, sizeof request.start, "%d", static_cast<int>(start));
  return true;
}

win::INT_PTR IndexDialogProc(win::HWND dialog, win::UINT message, win::WPARAM wParam,
                             win::LPARAM lParam) {
  switch (message) {
    case win::WM_INITDIALOG: {
      SetCurrentDialog(dialog);
      PlaceDialog(dialog, gIndex.position);
      const InsertIndexRequest& request = *gIndex.request;
      SetDlgRadio(kRowIndexRadio, kColumnMinusRowRadio, request.mode);
      const std::span<const uint32_t> depths = PopupValueTable(kDepthMenu);
      FillMenuCombo(kDepthMenu, kDepthCombo, depths.data(),
                    static_cast<uint32_t>(request.matrixLevel), static_cast<int>(depths.size()));
      SetDlgText(kTopLeftEdit, request.start);
      return 1;
    }
    case win::WM_DRAWITEM:
      DrawMenuComboEntry(kDepthMenu, *reinterpret_cast<const win::DRAWITEMSTRUCT*>(lParam));
      return 1;
    case win::WM_COMMAND:
      return OkCancelCommand(dialog, win::LOWORD(wParam), TakeIndexFields) ? 1 : 0;
    case win::WM_DESTROY:
      RememberDialogPosition(dialog, gIndex.position);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

bool RunInsertIndexDialog(InsertIndexRequest& request) {
  RegisterTemplatesOnce<BuildTemplate>();
  InsertIndexRequest working = request;
  gIndex.request = &working;
  const intptr_t result = RunDialog(kInsertIndexDialog, IndexDialogProc);
  gIndex.request = nullptr;
  if (result != 1) return false;
  request = working;
  return true;
}

void InstallTextRuleDialogs() {
  SetFontSizeStyleDialog(RunFontSizeStyleDialog);
  SetInsertIndexDialog(RunInsertIndexDialog);
}

}  // namespace zv
