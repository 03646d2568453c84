// "New Table", "ODE Solver" and "Initial Value": the settings of Tabulate and of the integration
// of differential equations. The range edits are kept consistent while the user types (the
// engine's field routines compute the separation, the end or the number of points from the
// others); "OK" refuses a number of points no table can hold and keeps the dialog open with what
// was typed. The dialogs work on a copy of the request, so "Cancel" leaves it as it came.
#include <cstring>
#include <memory>
#include <string>

#include "algebra/name_list.h"
#include "base/alerts.h"
#include "core/table_record.h"
#include "numeric/range_fields.h"
#include "shell/app/engine_dialogs.h"
#include "shell/app/name_list_row.h"
#include "shell/ui/bitmap_resource.h"
#include "shell/ui/dialog_picture.h"
#include "shell/ui/dialog_toolkit.h"
#include "shell/ui/popup_menus.h"

namespace zv {
namespace {

constexpr int kAlgorithmMenu = 49;

// The fields of a range and the edits that show them, in the order of RangeEdit.
struct RangeEdits {
  DialogField* fields[4];
  const int* edits;

  void Show() const {
    for (int i = 0; i < 4; ++i) SetDlgText(edits[i], *fields[i]);
  }
  void Read() const {
    for (int i = 0; i < 4; ++i) GetDlgTextInto(edits[i], *fields[i], sizeof *fields[i]);
  }
  // Rewrites the edits whose field the engine changed, leaving the caret at the end.
  void ShowChanged() const {
    for (int i = 0; i < 4; ++i) {
      if (GetDlgText(edits[i]) == *fields[i]) continue;
      SetDlgText(edits[i], *fields[i]);
      const int end = static_cast<int>(std::strlen(*fields[i]));
      SelectDlgEditText(edits[i], end, end);
    }
  }
  // Which edit id is, or -1.
  int IndexOf(int id) const {
    for (int i = 0; i < 4; ++i)
      if (edits[i] == id) return i;
    return -1;
  }
};

// What an open range dialog works on.
struct RangeDialogState {
  NewTableRequest table{};
  OdeSolverRequest ode{};
  DialogField initialValue{};
  std::unique_ptr<DialogPicture> view;
  std::unique_ptr<DialogListBox> variables;
  bool ready = false;
  bool busy = false;
  DialogPosition tablePosition;
  DialogPosition odePosition;
  DialogPosition initialValuePosition;
};
RangeDialogState gRange;

RangeEdits TableEdits() {
  NewTableRequest& r = gRange.table;
  return {{&r.start, &r.end, &r.points, &r.increment}, kTableRangeEdits};
}
RangeEdits OdeEdits() {
  OdeSolverRequest& r = gRange.ode;
  return {{&r.start, &r.end, &r.points, &r.increment}, kOdeRangeEdits};
}

// After edit `index` of a range changed: the engine's routine for it, under the guard.
void RangeEdited(const RangeEdits& range, int index, void (*update)(int index)) {
  if (!gRange.ready || gRange.busy) return;
  gRange.busy = true;
  range.Read();
  update(index);
  range.ShowChanged();
  gRange.busy = false;
}

void UpdateTable(int index) {
  if (index == kRangeSeparation)
    UpdateTableEnd(gRange.table);
  else
    UpdateTableIncrement(gRange.table);
}

void UpdateOde(int index) {
  if (index == kRangePoints)
    ODEPointsChanged(gRange.ode);
  else
    ODERangeChanged(gRange.ode);
}

// "OK" with the points as typed: false, after saying why, when no table can hold them.
bool PointsAccepted(double points, int pointsEdit) {
  if (PointsFitATable(points)) return true;
  AlertById(kErrTooLargeOrStrangeCount);
  const int end = static_cast<int>(GetDlgText(pointsEdit).size());
  SelectDlgEditText(pointsEdit, 0, end);
  return false;
}

void EndRangeDialog(win::HWND dialog, int result) {
  gRange.ready = false;
  gRange.view.reset();
  CloseDialog(dialog, result);
}

// The messages every range dialog handles alike: the expression view's painting and Cancel.
bool CommonMessage(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam,
                   DialogPosition& position, win::INT_PTR& handled) {
  switch (message) {
    case win::WM_DRAWITEM:
      handled = PaintDialogPictureItem(lParam);
      return handled != 0;
    case win::WM_COMMAND:
      if (win::LOWORD(wParam) != win::IDCANCEL) return false;
      EndRangeDialog(dialog, 0);
      handled = 1;
      return true;
    case win::WM_DESTROY:
      RememberDialogPosition(dialog, position);
      return false;
    default:
      return false;
  }
}

// "New Table" and "ODE Solver" show a table's icon at their top-left corner.
void PaintTableDecoration(win::HWND dialog) {
  PaintDialogPicture(dialog, kTableDecoration, PictureMode::kWhiteTransparent, {16, 12});
}

void OpenRangeDialog(win::HWND dialog, DialogPosition& position, int viewId) {
  SetCurrentDialog(dialog);
  PlaceDialog(dialog, position);
  gRange.view = NewDialogPicture(viewId, DrawDialogPreview);
}

void InitTableDialog(win::HWND dialog) {
  OpenRangeDialog(dialog, gRange.tablePosition, kTableView);
  SetDlgRadio(kTableRealRadio, kTableComplexRadio, gRange.table.complex ? 1 : 0);
  gRange.variables = PrepVarListBox(kTableVariableList, kNoObj, nullptr, DrawNameListRow);
  const int row = gRange.table.variableRow;
  gRange.variables->selected = row >= 0 && row < gRange.variables->rows ? row : -1;
  FillDialogList(*gRange.variables);
  SelectDialogListItem(*gRange.variables, gRange.variables->selected);
  TableEdits().Show();
  gRange.ready = true;
}

void TableListCommand(win::HWND dialog, int code) {
  if (DialogResult() >= 0) return;
  SetDialogListNotifyCode(code);
  const bool chosen = DialogListNotify(*gRange.variables);
  const bool confirmed = chosen && DoubleClick() && !gRange.busy;
  DoubleClick() = false;
  // A double click on a name confirms the dialog, as "OK" does.
  if (confirmed) win::PostMessage(dialog, win::WM_COMMAND, win::IDOK, 0);
}

void ConfirmTable(win::HWND dialog) {
  const RangeEdits range = TableEdits();
  range.Read();
  if (!PointsAccepted(ReadTableRangeFields(gRange.table).points, kTableRangeEdits[kRangePoints]))
    return;
  range.ShowChanged();
  gRange.table.complex = GetDlgRadio(kTableRealRadio, kTableComplexRadio) == 1;
  gRange.table.variableRow = GetDialogListSelection(*gRange.variables);
  EndRangeDialog(dialog, 1);
}

win::INT_PTR TableProc(win::HWND dialog, win::UINT message, win::WPARAM wParam,
                       win::LPARAM lParam) {
  win::INT_PTR handled = 0;
  if (message != win::WM_DRAWITEM &&
      CommonMessage(dialog, message, wParam, lParam, gRange.tablePosition, handled))
    return handled;
  switch (message) {
    case win::WM_INITDIALOG:
      InitTableDialog(dialog);
      return 1;
    case win::WM_PAINT:
      PaintTableDecoration(dialog);
      return 1;
    case win::WM_MEASUREITEM: {
      auto* measure = reinterpret_cast<win::MEASUREITEMSTRUCT*>(lParam);
      if (measure->CtlID != kTableVariableList || !gRange.variables) return 0;
      MeasureDialogListItem(*gRange.variables, *measure);
      return 1;
    }
    case win::WM_DRAWITEM: {
      const auto* draw = reinterpret_cast<const win::DRAWITEMSTRUCT*>(lParam);
      if (draw->CtlID == kTableVariableList && gRange.variables) {
        DrawDialogListItem(*gRange.variables, *draw);
        return 1;
      }
      return PaintDialogPictureItem(lParam);
    }
    case win::WM_COMMAND: {
      const int id = win::LOWORD(wParam);
      const int code = win::HIWORD(wParam);
      if (id == win::IDOK) {
        ConfirmTable(dialog);
        return 1;
      }
      if (id == kTableVariableList) {
        TableListCommand(dialog, code);
        return 1;
      }
      const int index = TableEdits().IndexOf(id);
      if (index < 0 || code != win::EN_CHANGE) return 0;
      RangeEdited(TableEdits(), index, UpdateTable);
      return 1;
    }
    default:
      return 0;
  }
}

void ConfirmOde(win::HWND dialog) {
  const RangeEdits range = OdeEdits();
  range.Read();
  if (!PointsAccepted(ReadOdeFields(gRange.ode).points, kOdeRangeEdits[kRangePoints])) return;
  range.ShowChanged();
  gRange.ode.method = static_cast<int>(GetMenuComboValue(kAlgorithmMenu, 0));
  EndRangeDialog(dialog, 1);
}

win::INT_PTR OdeProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  win::INT_PTR handled = 0;
  if (message != win::WM_DRAWITEM &&
      CommonMessage(dialog, message, wParam, lParam, gRange.odePosition, handled))
    return handled;
  switch (message) {
    case win::WM_INITDIALOG: {
      OpenRangeDialog(dialog, gRange.odePosition, kOdeView);
      const std::span<const uint32_t> codes = PopupValueTable(kAlgorithmMenu);
      FillMenuCombo(kAlgorithmMenu, kOdeMethodCombo, codes.data(),
                    static_cast<uint32_t>(gRange.ode.method), static_cast<int>(codes.size()));
      OdeEdits().Show();
      gRange.ready = true;
      return 1;
    }
    case win::WM_PAINT:
      PaintTableDecoration(dialog);
      return 1;
    case win::WM_DRAWITEM: {
      const auto* draw = reinterpret_cast<const win::DRAWITEMSTRUCT*>(lParam);
      if (draw->CtlID != kOdeMethodCombo) return PaintDialogPictureItem(lParam);
      DrawMenuComboEntry(kAlgorithmMenu, *draw);
      return 1;
    }
    case win::WM_COMMAND: {
      const int id = win::LOWORD(wParam);
      if (id == win::IDOK) {
        ConfirmOde(dialog);
        return 1;
      }
      const int index = OdeEdits().IndexOf(id);
      if (index < 0 || win::HIWORD(wParam) != win::EN_CHANGE) return 0;
      RangeEdited(OdeEdits(), index, UpdateOde);
      return 1;
    }
    default:
      return 0;
  }
}

win::INT_PTR InitialValueProc(win::HWND dialog, win::UINT message, win::WPARAM wParam,
                              win::LPARAM lParam) {
  win::INT_PTR handled = 0;
  if (CommonMessage(dialog, message, wParam, lParam, gRange.initialValuePosition, handled))
    return handled;
  switch (message) {
    case win::WM_INITDIALOG:
      OpenRangeDialog(dialog, gRange.initialValuePosition, kInitialValueView);
      SetDlgText(kInitialValueEdit, gRange.initialValue);
      return 1;
    case win::WM_COMMAND:
      if (win::LOWORD(wParam) != win::IDOK) return 0;
      GetDlgTextInto(kInitialValueEdit, gRange.initialValue, sizeof gRange.initialValue);
      EndRangeDialog(dialog, 1);
      return 1;
    default:
      return 0;
  }
}

// Runs the dialog on the state's copy; the variable list and the view go with it.
bool RunRangeDialog(int templateId, win::DLGPROC procedure) {
  RegisterEngineDialogTemplates();
  const bool ok = RunDialog(templateId, procedure) == 1;
  gRange.ready = false;
  gRange.view.reset();
  gRange.variables.reset();
  return ok;
}

}  // namespace

bool RunNewTableDialog(NewTableRequest& request) {
  gRange.table = request;
  if (!RunRangeDialog(kNewTableDialog, TableProc)) return false;
  request = gRange.table;
  return true;
}

bool RunOdeSolverDialog(OdeSolverRequest& request) {
  gRange.ode = request;
  if (!RunRangeDialog(kOdeSolverDialog, OdeProc)) return false;
  request = gRange.ode;
  return true;
}

bool RunInitialValueDialog(DialogField& value) {
  std::memcpy(gRange.initialValue, value, sizeof value);
  gRange.initialValue[sizeof gRange.initialValue - 1] = '\0';
  if (!RunRangeDialog(kInitialValueDialog, InitialValueProc)) return false;
  std::memcpy(value, gRange.initialValue, sizeof value);
  return true;
}

}  // namespace zv
