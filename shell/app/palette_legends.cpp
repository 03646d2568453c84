#include "shell/app/palette_legends.h"

#include <map>
#include <memory>

#include "base/app_text.h"
#include "shell/app/menu_ids.h"
#include "shell/ui/dialog_picture.h"
#include "shell/ui/dialog_template_builder.h"
#include "shell/ui/dialog_toolkit.h"
#include "view/palette/legend_pictures.h"

namespace zv {
namespace {

constexpr int kStrLegendNext = 1484;

// The pages are laid out in dialog units of the system font, whose base units are 8 by 16
// pixels: a unit is two pixels either way. Pictures keep their own pixel sizes.
constexpr int Px(int units) { return units * 2; }

struct LegendState {
  const LegendPage* shown = nullptr;
  // The port the pictures are drawn through while a page is up.
  std::unique_ptr<DialogPicture> port;
  LegendLook look;  // made as each page opens: font numbers do not outlive the display
  // Each page reopens where the user left it, for the rest of the program's run.
  std::map<int, DialogPosition> positions;
  std::map<int, bool> registered;
};
LegendState gLegends;

bool HasCancel(const LegendPage& page) {
  for (const LegendPush& push : page.pushes)
    if (push.caption == LegendCaption::kCancel) return true;
  return false;
}

void RegisterPage(const LegendPage& page) {
  if (gLegends.registered[page.dialog]) return;
  gLegends.registered[page.dialog] = true;
  DialogBuilder builder(page.dialog, Px(page.width), Px(page.height));
  for (const LegendText& text : page.texts)
    builder.Text(text.id, {Px(text.x), Px(text.y), Px(text.x + text.width), Px(text.y + text.height)});
  for (const LegendPush& push : page.pushes) {
    builder.Button(push.id, {Px(push.x), Px(push.y), Px(push.x + push.width), Px(push.y + push.height)},
                   push.isDefault);
    if (push.caption == LegendCaption::kNext) builder.Caption(AppText(kStrLegendNext));
    else if (push.caption == LegendCaption::kOk) builder.Labelled(win::IDOK);
    else builder.Labelled(win::IDCANCEL);
  }
  builder.Register();
}

void DrawPage(DialogPicture& port) {
  if (gLegends.shown == nullptr) return;
  for (const LegendPicture& picture : gLegends.shown->pictures)
    DrawLegendPicture(port, picture, {Px(picture.x), Px(picture.y)}, gLegends.look);
}

win::INT_PTR LegendPageProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM) {
  switch (message) {
    case win::WM_INITDIALOG:
      SetCurrentDialog(dialog);
      PlaceDialog(dialog, gLegends.positions[gLegends.shown->dialog]);
      gLegends.look = InitLegendFonts();
      gLegends.port = std::make_unique<DialogPicture>(dialog, DrawPage, false);
      return 1;
    case win::WM_PAINT: {
      win::PAINTSTRUCT paint;
      win::HDC context = win::BeginPaint(dialog, &paint);
      if (gLegends.port != nullptr) gLegends.port->paint(context);
      win::EndPaint(dialog, &paint);
      return 1;
    }
    case win::WM_COMMAND: {
      const int id = win::LOWORD(wParam);
      if (id != win::IDOK && !(id == win::IDCANCEL && HasCancel(*gLegends.shown))) return 1;
      // Kept as the page closes: the next showing of this page opens where it was left.
      RememberDialogPosition(dialog, gLegends.positions[gLegends.shown->dialog]);
      CloseDialog(dialog, id == win::IDOK ? 1 : 0);
      return 1;
    }
    default:
      return 0;
  }
}

}  // namespace

int RunPaletteLegendPage(const LegendPage& page) {
  RegisterPage(page);
  gLegends.shown = &page;
  const intptr_t result = RunDialog(page.dialog, LegendPageProc);
  gLegends.port.reset();
  gLegends.shown = nullptr;
  return static_cast<int>(result);
}

void ShowPaletteLegend(const PaletteLegend& legend) {
  for (const LegendPage& page : legend.pages)
    if (RunPaletteLegendPage(page) == 0) return;
}

void ShowPaletteLegendCommand(int code) {
  for (const PaletteLegend& legend : PaletteLegends())
    if (MenuOnlyCommand(legend.menuId) == code) ShowPaletteLegend(legend);
}

}  // namespace zv
