// "Taylor Series Generation": the variable of the expansion and the expansion point from the
// notebook's declared names (the engine's name list), and the highest order, kept within 1 to 99
// while it is typed, with the number of terms it gives.
#include <memory>
#include <string>

#include "algebra/name_list.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "ports/port.h"
#include "shell/app/engine_dialogs.h"
#include "shell/app/name_list_row.h"
#include "shell/ui/dialog_picture.h"
#include "shell/ui/dialog_toolkit.h"
#include "view/layout/layout_pass.h"

namespace zv {
namespace {

constexpr int kLowestOrder = 1;
constexpr int kHighestOrder = 99;

struct TaylorState {
  TaylorSeriesRequest* request = nullptr;
  std::unique_ptr<DialogPicture> view;
  std::unique_ptr<DialogListBox> variables;
  std::unique_ptr<DialogListBox> points;
  bool ready = false;
  bool busy = false;
  DialogPosition position;
};
TaylorState gTaylor;

// The name list on item itemId with `row` selected (none when it is no row of the list).
std::unique_ptr<DialogListBox> NameList(int itemId, int row) {
  std::unique_ptr<DialogListBox> list = PrepVarListBox(itemId, kNoObj, nullptr, DrawNameListRow);
  list->selected = row >= 0 && row < list->rows ? row : -1;
  FillDialogList(*list);
  SelectDialogListItem(*list, list->selected);
  return list;
}

DialogListBox* ListOf(int itemId) {
  return itemId == kTaylorVariableList ? gTaylor.variables.get()
         : itemId == kTaylorPointList  ? gTaylor.points.get()
                                       : nullptr;
}

// The order as typed, within 1 to 99 (anything else is 1), written back when it changed, and
// the number of terms it gives.
void UpdateTaylorOrderFields() {
  int order = GetDlgInt(kTaylorOrderEdit);
  order = order < kLowestOrder ? kLowestOrder : order > kHighestOrder ? kHighestOrder : order;
  const std::string text = std::to_string(order);
  if (GetDlgText(kTaylorOrderEdit) != text) {
    SetDlgText(kTaylorOrderEdit, text);
    const int end = static_cast<int>(text.size());
    SelectDlgEditText(kTaylorOrderEdit, end, end);
  }
  SetDlgText(kTaylorTermsText, std::to_string(order + 1));
}

void InitTaylorDialog(win::HWND dialog) {
  const TaylorSeriesRequest& request = *gTaylor.request;
  SetCurrentDialog(dialog);
  PlaceDialog(dialog, gTaylor.position);
  gTaylor.view = NewDialogPicture(kTaylorView, DrawDialogPreview);
  gTaylor.variables = NameList(kTaylorVariableList, request.variableRow);
  gTaylor.points = NameList(kTaylorPointList, request.pointIsName ? request.pointRow : -1);
  SetDlgRadio(kTaylorZeroRadio, kTaylorNameRadio, request.pointIsName ? 1 : 0);
  SetDlgInt(kTaylorOrderEdit, request.highestOrder);
  SetDlgInt(kTaylorTermsText, request.highestOrder + 1);
  // "variable:" is checked only by choosing a name in the point list.
  EnableDlgItem(kTaylorNameRadio, 0);
  gTaylor.ready = true;
}

bool TakeTaylorFields() {
  TaylorSeriesRequest& request = *gTaylor.request;
  request.variableRow = GetDialogListSelection(*gTaylor.variables);
  request.pointIsName = GetDlgRadio(kTaylorZeroRadio, kTaylorNameRadio) == 1;
  request.pointRow = GetDialogListSelection(*gTaylor.points);
  request.highestOrder = GetDlgInt(kTaylorOrderEdit);
  return true;
}

void ListCommand(int itemId, int code) {
  DialogListBox* list = ListOf(itemId);
  if (list == nullptr || DialogResult() >= 0) return;
  SetDialogListNotifyCode(code);
  const bool chosen = DialogListNotify(*list);
  if (chosen && itemId == kTaylorPointList && !gTaylor.busy) {
    gTaylor.busy = true;
    SetDlgRadio(kTaylorZeroRadio, kTaylorNameRadio, 1);
    gTaylor.busy = false;
  }
  DoubleClick() = false;
}

win::INT_PTR TaylorProc(win::HWND dialog, win::UINT message, win::WPARAM wParam,
                        win::LPARAM lParam) {
  if (DialogListItemMessage(message, lParam, ListOf)) return 1;
  switch (message) {
    case win::WM_INITDIALOG:
      InitTaylorDialog(dialog);
      return 1;
    case win::WM_DRAWITEM:
      return PaintDialogPictureItem(lParam);
    case win::WM_COMMAND: {
      const int id = win::LOWORD(wParam);
      const int code = win::HIWORD(wParam);
      if (OkCancelCommand(dialog, id, TakeTaylorFields)) return 1;
      if (ListOf(id) != nullptr) {
        ListCommand(id, code);
        return 1;
      }
      if (id == kTaylorOrderEdit && code == win::EN_CHANGE && gTaylor.ready && !gTaylor.busy) {
        gTaylor.busy = true;
        UpdateTaylorOrderFields();
        gTaylor.busy = false;
        return 1;
      }
      return 0;
    }
    case win::WM_DESTROY:
      gTaylor.ready = false;
      gTaylor.view.reset();
      RememberDialogPosition(dialog, gTaylor.position);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

bool RunTaylorSeriesDialog(TaylorSeriesRequest& request) {
  RegisterEngineDialogTemplates();
  gTaylor.request = &request;
  const bool ok = RunDialog(kTaylorDialog, TaylorProc) == 1;
  gTaylor.view.reset();
  gTaylor.variables.reset();
  gTaylor.points.reset();
  gTaylor.request = nullptr;
  return ok;
}

}  // namespace zv
