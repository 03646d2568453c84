// "Declare Name": how to declare a name the notebook uses without a declaration, as a user-defined
// name of a class chosen from the "Class" menu or, when the name is also the name of built-ins,
// as one of those predefined meanings. One procedure serves the four variants.
#include <string>

#include "base/host.h"
#include "shell/app/engine_dialogs.h"
#include "shell/ui/bitmap_resource.h"
#include "shell/ui/dialog_picture.h"
#include "shell/ui/dialog_toolkit.h"
#include "shell/ui/popup_menus.h"

namespace zv {
namespace {

constexpr int kClassMenu = 50;
constexpr int kUserDefinedResult = 2;
// In the order of the meanings, so that the button at index i answers with the result at index i.
constexpr int kPredefinedResults[3] = {kDeclareFirstMeaning, kDeclareSecondMeaning,
                                       kDeclareThirdMeaning};

// One row for each template, found by its first field. The lists in braces hold as many ids as the
// row has meanings, 0 to 3, and the loops below stop at that count, so the unused places are not
// read.
constexpr DeclareNameVariant kVariants[] = {
    {kDeclareNameDialog, 0, 20, 2151, 2152, win::IDOK, {}, {}, 2153, 2154, 2155, 0},
    {kDeclareNameOneMeaningDialog, 1, 12, 2408, 2409, 2407, {2405}, {2410}, 2412, 2413, 2415, 2411},
    {kDeclareNameTwoMeaningsDialog,
     2,
     12,
     2665,
     2666,
     2664,
     {2661, 2662},
     {2667, 2668},
     2669,
     2670,
     2673,
     2671},
    {kDeclareNameThreeMeaningsDialog,
     3,
     12,
     2922,
     2923,
     2921,
     {2917, 2918, 2919},
     {2924, 2925, 2926},
     2927,
     2928,
     2931,
     2929},
};

// What the dialog procedure and the drawing callback work from, filled in by RunDeclareNameDialog
// before the dialog opens. The meanings are the caller's own array and not a copy, so it must live
// until the dialog has closed. The position is kept between runs and shared by the four variants.
struct DeclareState {
  const DeclareNameVariant* variant = nullptr;
  std::string name;
  const int* meanings = nullptr;
  int kind = 0;
  std::unique_ptr<DialogPicture> view;
  DialogPosition position;
};
// There is a single state, so only one of these dialogs can be open at a time.
DeclareState gDeclare;

void DrawUndeclaredName(DialogPicture& picture) { DrawNameView(picture, gDeclare.name); }

void InitDeclareName(win::HWND dialog) {
  const DeclareNameVariant& v = *gDeclare.variant;
  // This comes first because the helpers below take item ids without a window, and so depend on
  // the current dialog.
  SetCurrentDialog(dialog);
  PlaceDialog(dialog, gDeclare.position);
  gDeclare.view = NewDialogPicture(v.view, DrawUndeclaredName);
  const std::span<const uint32_t> classes = PopupValueTable(kClassMenu);
  FillMenuCombo(kClassMenu, v.combo, classes.data(), static_cast<uint32_t>(gDeclare.kind),
                static_cast<int>(classes.size()));
  for (int i = 0; i < v.meanings; ++i)
    FillItemWithBuiltinName(v.behavesTexts[i], gDeclare.meanings[i]);
  EnableDlgItem(v.userButton, 1);
}

// The result of the button id, or -1 when it is none of the dialog's answers.
int ResultOf(int id) {
  // Button ids differ from variant to variant, so an id is compared only with those in the row of
  // the variant being shown.
  const DeclareNameVariant& v = *gDeclare.variant;
  if (id == win::IDCANCEL) return kDeclareCancel;
  if (id == v.userButton) return kUserDefinedResult;
  for (int i = 0; i < v.meanings; ++i)
    if (id == v.predefinedButtons[i]) return kPredefinedResults[i];
  return -1;
}

win::INT_PTR DeclareNameProc(win::HWND dialog, win::UINT message, win::WPARAM wParam,
                             win::LPARAM lParam) {
  switch (message) {
    case win::WM_INITDIALOG:
      InitDeclareName(dialog);
      return 1;
    case win::WM_PAINT:
      PaintDialogPicture(dialog, kDeclarationDecoration, PictureMode::kWhiteTransparent,
                         {gDeclare.variant->decorationLeft, 12});
      return 1;
    case win::WM_DRAWITEM: {
      const auto* draw = reinterpret_cast<const win::DRAWITEMSTRUCT*>(lParam);
      // The class combo and the name's picture both send this message, and the control id tells
      // them apart.
      if (static_cast<int>(draw->CtlID) != gDeclare.variant->combo)
        return PaintDialogPictureItem(lParam);
      DrawMenuComboEntry(kClassMenu, *draw);
      return 1;
    }
    case win::WM_COMMAND: {
      const int result = ResultOf(win::LOWORD(wParam));
      // Commands that are no answer, such as a notification from the class combo, end here with
      // the dialog still open. The result constants must therefore not be negative.
      if (result < 0) return 0;
      // Every answer but Cancel reports the class shown, also for a predefined meaning.
      if (result != kDeclareCancel)
        gDeclare.kind =
            static_cast<int>(GetMenuComboValue(kClassMenu, static_cast<uint32_t>(gDeclare.kind)));
      // By now the class has been read from the combo, which has to happen while the dialog still
      // exists.
      gDeclare.view.reset();
      CloseDialog(dialog, result);
      return 1;
    }
    case win::WM_DESTROY:
      RememberDialogPosition(dialog, gDeclare.position);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

const DeclareNameVariant* FindDeclareNameVariant(int templateId) {
  for (const DeclareNameVariant& v : kVariants)
    if (v.templateId == templateId) return &v;
  return nullptr;
}

int RunDeclareNameDialog(int templateId, const char* name, const int meanings[3], int& kind) {
  gDeclare.variant = FindDeclareNameVariant(templateId);
  // An unknown template id counts as a Cancel: no dialog opens and the caller's kind is left
  // alone.
  if (gDeclare.variant == nullptr) return kDeclareCancel;
  RegisterEngineDialogTemplates();
  gDeclare.name = name ? name : "";
  gDeclare.meanings = meanings;
  gDeclare.kind = kind;
  const intptr_t result = RunDialog(templateId, DeclareNameProc);
  // WM_COMMAND has already dropped the picture when a button was pressed. This covers a run that
  // ended in another way, and resetting an empty pointer does nothing.
  gDeclare.view.reset();
  // A negative result means that the dialog gave no answer and is treated as a Cancel. In both
  // cases kind keeps the value it came in with, since it is written only below.
  if (result < 0 || result == kDeclareCancel) return kDeclareCancel;
  kind = gDeclare.kind;
  return static_cast<int>(result);
}

}  // namespace zv
