// Get Info: a dialog per selected object saying what it is, its class, how many subexpressions
// or propositions it holds, or a matrix's dimensions, with a picture of it.
#include "shell/app/get_info.h"

#include <memory>
#include <string>
#include <vector>

#include "algebra/commute.h"
#include "base/app_text.h"
#include "base/errors.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/current_objects.h"
#include "core/notebook_doc.h"
#include "core/object_types.h"
#include "core/objects.h"
#include "core/selection.h"
#include "numeric/knowledge.h"
#include "shell/app/engine_dialogs.h"
#include "shell/ui/dialog_picture.h"
#include "shell/ui/dialog_toolkit.h"
#include "shell/ui/popup_menus.h"

namespace zv {
namespace {

// Class names are read from this menu's items: classes 1 to 5 map to ids 50 * 256 + class, that is
// 12801 to 12805.
constexpr int kClassMenu = 50;
constexpr int kStrNothingSelected = 802;
constexpr int kStrDimensions = 552;

// Carries data from RunGetInfoDialog to the dialog procedure, which has no parameter for it. The
// info and view belong to one run, while the position outlives it so the next dialog opens in the
// same place.
struct InfoState {
  ObjectInfo info;
  std::unique_ptr<DialogPicture> view;
  DialogPosition position;
};
InfoState gInfo;

// The item's own text with its first "%s" or "%d" replaced by value; empty for an empty value.
void FillItem(int id, const std::string& value) {
  // The pattern comes from the item itself and is overwritten below, so an item can be filled just
  // once per dialog: a second call would find no placeholder.
  std::string text = GetDlgText(id);
  size_t at = text.find("%s");
  if (at == std::string::npos) at = text.find("%d");
  if (at != std::string::npos) text.replace(at, 2, value);
  SetDlgText(id, value.empty() ? std::string() : text);
}

std::string DimensionsText(int rows, int columns) {
  std::string text = AppText(kStrDimensions);
  // Each pass replaces the first "%d" still left, so rows take the first placeholder and columns
  // the second.
  for (int n : {rows, columns}) {
    const size_t at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(n));
  }
  return text;
}

void InitGetInfo(win::HWND dialog) {
  const ObjectInfo& info = gInfo.info;
  // Must come first: the item helpers below take an item id and no window, so they depend on the
  // current dialog.
  SetCurrentDialog(dialog);
  PlaceDialog(dialog, gInfo.position);
  gInfo.view = NewDialogPicture(kGetInfoView, DrawDialogPreview);
  EnableDlgItem(kMoreInfoButton, info.moreInfo);
  FillItem(kInfoSubexpressionsText,
           info.subexpressions > 0 ? std::to_string(info.subexpressions) : "");
  // Zero propositions is a real count for a container and is shown; -1 marks other objects, whose
  // item shows matrix dimensions or is cleared.
  if (info.propositions >= 0)
    FillItem(kInfoPropositionsText, std::to_string(info.propositions));
  else
    SetDlgText(kInfoPropositionsText,
               info.rows || info.columns ? DimensionsText(info.rows, info.columns) : "");
  FillItem(kInfoClassText, info.classText);
  FillItem(kInfoKindText, info.kindText);
}

win::INT_PTR GetInfoProc(win::HWND dialog, win::UINT message, win::WPARAM wParam,
                         win::LPARAM lParam) {
  switch (message) {
    case win::WM_INITDIALOG:
      InitGetInfo(dialog);
      return 1;
    case win::WM_DRAWITEM:
      return PaintDialogPictureItem(lParam);
    case win::WM_COMMAND: {
      const int id = win::LOWORD(wParam);
      // Escape does not close it: only OK does.
      if (id == win::IDCANCEL) return 1;
      if (id != win::IDOK && id != kMoreInfoButton) return 0;
      // The picture is released while the dialog still exists. RunGetInfoDialog resets it again,
      // which covers a dialog that ended without passing through here.
      gInfo.view.reset();
      CloseDialog(dialog, id == win::IDOK ? 1 : 2);
      return 1;
    }
    case win::WM_DESTROY:
      RememberDialogPosition(dialog, gInfo.position);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

// Strips nested parentheses first, stopping at one with no child, so info.obj may differ from the
// object passed in. Callers that act on the result should use info.obj.
ObjectInfo DescribeObject(ObjHandle obj) {
  while (obj && TypeOf(obj) == '(' && ChildCount(obj) > 0 && ChildAt(obj, 0)) obj = ChildAt(obj, 0);
  ObjectInfo info;
  info.obj = obj;
  info.moreInfo = IsVariable(obj) || IsConclusionOrGraph(obj);
  info.kindText = AppText(TypeNameId(TypeOf(obj)));
  if (IsContainer(obj)) {
    // A container's children from FirstChildIndex up to FirstProp are subexpressions, and the rest
    // are propositions. With 7 children, a first child index of 1 and a first proposition at 3,
    // that makes 2 and 4.
    info.propositions = ChildCount(obj) - FirstProp(obj);
    info.subexpressions = FirstProp(obj) - FirstChildIndex(obj);
  } else {
    info.subexpressions = ChildCount(obj) - FirstChildIndex(obj);
    if (TypeOf(obj) == 'm') GetDimensions(obj, info.rows, info.columns);
  }
  if (!IsStructuralObj(obj) && TypeOf(obj) != '\'') {
    const int objectClass = Commute(obj);
    // A class outside 1 to 5 has no menu item here, so classText stays empty and the dialog clears
    // that item.
    if (objectClass >= 1 && objectClass <= 5)
      info.classText = GetMenuItemText(kClassMenu * 256 + objectClass);
  }
  return info;
}

int RunGetInfoDialog(const ObjectInfo& info) {
  RegisterEngineDialogTemplates();
  gInfo.info = info;
  SetDialogPreviewExpr(info.obj);
  const intptr_t result = RunDialog(kGetInfoDialog, GetInfoProc);
  gInfo.view.reset();
  return static_cast<int>(result);
}

void GetInfoCommand() {
  if (gCurDoc == nullptr) return;
  const Selection& selection = gCurDoc->selection;
  const int count = SelectionCount(selection);
  if (count == 0) Fail(kStrNothingSelected);
  // "More Info" may select something else: the objects are taken first.
  std::vector<ObjHandle> objects;
  for (int i = 0; i < count; ++i)
    if (selection.entries[i].obj) objects.push_back(selection.entries[i].obj);
  for (ObjHandle obj : objects) {
    const ObjectInfo info = DescribeObject(obj);
    // 2 is the result GetInfoProc gives for the "More Info" button; any other result goes on to
    // the next object. The tests below use the unwrapped info.obj, matching the ones that enabled
    // the button.
    if (RunGetInfoDialog(info) != 2) continue;
    if (IsVariable(info.obj))
      ShowNameFacts(info.obj);
    else if (IsConclusionOrGraph(info.obj))
      ShowDerivationSources(info.obj);
  }
}

}  // namespace zv
