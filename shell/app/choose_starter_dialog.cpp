// "Choose Starter": the three lists of the Starter Library, Start, Cancel and "Open Other
// Notebook".
#include "base/app_text.h"
#include "base/system_utils.h"
#include "shell/ui/bitmap_resource.h"
#include "shell/ui/dialog_template_builder.h"
#include "shell/app/starter_library.h"
#include "shell/ui/dialog_toolkit.h"

namespace zv {
namespace {

constexpr win::DWORD kStarterList = kList | win::WS_GROUP | win::WS_BORDER | win::WS_VSCROLL;

// The dialog is laid out in dialog units of two pixels either way; pictures keep their own sizes.
constexpr int Px(int units) { return units * 2; }

// The pictures of the dialog's surface: the step numbers and the banner.
enum : unsigned { kStepOne = 18064, kStepTwo = 18096, kStepThree = 18128, kStarterBanner = 24256 };
// A picture at (x, y) in dialog units.
struct StarterPicture {
  unsigned id;
  int x, y;
};
// In the order they are drawn: the numbers left of the three list captions, then the banner
// across the top.
constexpr StarterPicture kStarterPictures[] = {
    {kStepThree, 236, 132}, {kStepOne, 14, 132}, {kStepTwo, 128, 132}, {kStarterBanner, -2, -2}};

void PaintStarterPictures(win::HWND dialog) {
  win::PAINTSTRUCT paint;
  win::HDC context = win::BeginPaint(dialog, &paint);
  for (const StarterPicture& picture : kStarterPictures)
    DrawBitmapResource(context, picture.id, Px(picture.x), Px(picture.y),
                       PictureMode::kWhiteTransparent);
  win::EndPaint(dialog, &paint);
}

void BuildTemplate() {
  DialogBuilder(kChooseStarterDialog, 674, 474)
      .Button(win::IDOK, {392, 412, 512, 436}, true)
      .Labelled(54380)
      .Button(win::IDCANCEL, {528, 412, 660, 436})
      .Button(kOpenOtherNotebookButton, {392, 444, 660, 468})
      .Text(54385, {404, 72, 668, 168})
      .Text(54383, {420, 168, 520, 188})
      .Text(kStarterVersionText, {520, 168, 668, 188})
      .Text(54391, {52, 264, 224, 296})
      .Text(54381, {284, 264, 448, 296})
      .Text(54382, {504, 264, 668, 296})
      .Add(win::kListBoxClass, kStarterList, kStarterLists[0], {20, 296, 224, 404})
      .Add(win::kListBoxClass, kStarterList, kStarterLists[1], {240, 296, 448, 404})
      .Add(win::kListBoxClass, kStarterList, kStarterLists[2], {464, 296, 668, 404})
      .Text(54384, {20, 404, 384, 468})
      .Register();
}

int LevelOf(int id) {
  for (int level = 0; level < kStarterLevels; ++level)
    if (kStarterLists[level] == id) return level;
  return -1;
}

DialogListBox* ListOf(int id) {
  const int level = LevelOf(id);
  return level >= 0 ? StarterLibrary().levels[level].list.get() : nullptr;
}

bool gBusy = false;
DialogPosition gPosition;

win::INT_PTR ChooseStarterProc(win::HWND dialog, win::UINT message, win::WPARAM wParam,
                               win::LPARAM lParam) {
  if (DialogListItemMessage(message, lParam, ListOf)) return 1;
  switch (message) {
    case win::WM_INITDIALOG:
      SetCurrentDialog(dialog);
      PlaceDialog(dialog, gPosition);
      for (int level = 0; level < kStarterLevels; ++level) FillStarterList(level);
      EnableStarterOpen();
      SetDlgText(kStarterVersionText, AppText(kStrVersion));
      return 1;
    case win::WM_PAINT:
      PaintStarterPictures(dialog);
      return 1;
    case win::WM_COMMAND: {
      const int id = win::LOWORD(wParam);
      if (id == win::IDOK || id == win::IDCANCEL || id == kOpenOtherNotebookButton) {
        CloseDialog(dialog, id == win::IDOK ? 1 : id == win::IDCANCEL ? 0 : 4);
        return 1;
      }
      const int level = LevelOf(id);
      if (level < 0 || DialogResult() >= 0) return 0;
      SetDialogListNotifyCode(win::HIWORD(wParam));
      const bool changed = DialogListNotify(*StarterLibrary().levels[level].list);
      const bool doubleClick = DoubleClick();
      DoubleClick() = false;
      if (!changed || gBusy) return 1;
      gBusy = true;
      // A double click on a notebook starts it, as Start does.
      const bool start = StarterLevelChanged(level, doubleClick);
      gBusy = false;
      if (start) CloseDialog(dialog, 1);
      return 1;
    }
    case win::WM_DESTROY:
      RememberDialogPosition(dialog, gPosition);
      for (StarterLevel& level : StarterLibrary().levels) level.list.reset();
      return 0;
    default:
      return 0;
  }
}

}  // namespace

int RunChooseStarterDialog() {
  RegisterTemplatesOnce<BuildTemplate>();
  const intptr_t result = RunDialog(kChooseStarterDialog, ChooseStarterProc);
  for (StarterLevel& level : StarterLibrary().levels) level.list.reset();
  return result == 1 || result == 4 ? static_cast<int>(result) : 0;
}

}  // namespace zv
