#include "shell/app/tip_dialogs.h"

#include <initializer_list>

#include "shell/app/command_table.h"
#include "shell/ui/dialog_template_builder.h"
#include "shell/app/menu_ids.h"
#include "shell/ui/dialog_toolkit.h"

namespace zv {
namespace {

struct TipText {
  int id;
  win::RECT rect;
};
struct Tip {
  int menuId;
  int templateId;
  int width, height;
  std::initializer_list<TipText> texts;
  win::RECT ok;
  win::RECT cancel;  // empty for a tip without Cancel
};

const Tip kTips[] = {
    {kMenuTipNewNotebook,
     kTipNewNotebookDialog,
     480,
     398,
     {{48229, {108, 12, 464, 64}},
      {48230, {60, 68, 464, 116}},
      {48232, {16, 120, 420, 168}},
      {48233, {16, 168, 432, 232}},
      {48234, {16, 244, 456, 264}},
      {48235, {16, 264, 468, 280}},
      {48236, {16, 280, 468, 312}},
      {48237, {16, 312, 468, 364}}},
     {380, 372, 464, 396},
     {108, 372, 348, 396}},
    {kMenuTipStarterLibrary,
     kTipStarterLibraryDialog,
     680,
     266,
     {{48488, {88, 84, 628, 128}},
      {48485, {4, 132, 276, 220}},
      {48486, {280, 132, 668, 184}},
      {48487, {280, 184, 668, 236}}},
     {176, 240, 512, 264},
     {}},
    {kMenuTipSecretKeystrokes,
     kTipSecretKeystrokesDialog,
     578,
     318,
     {{48741, {8, 8, 296, 28}},
      {48742, {52, 40, 268, 88}},
      {48747, {312, 40, 528, 88}},
      {48745, {376, 92, 568, 160}},
      {48743, {88, 100, 372, 148}},
      {48744, {88, 156, 316, 284}},
      {48746, {372, 168, 572, 288}}},
     {128, 292, 464, 316},
     {}},
    {kMenuTipContextualMenus,
     kTipContextualMenusDialog,
     414,
     274,
     {{49253, {32, 12, 392, 64}},
      {49254, {32, 72, 392, 108}},
      {49255, {32, 120, 392, 156}},
      {49256, {88, 168, 380, 184}}},
     {84, 244, 324, 268},
     {}},
};

struct TipState {
  const Tip* shown = nullptr;
  DialogPosition positions[sizeof kTips / sizeof kTips[0]];
};
TipState gTips;

DialogPosition& Position() { return gTips.positions[gTips.shown - kTips]; }

bool HasCancel(const Tip& tip) { return tip.cancel.right > tip.cancel.left; }

void RegisterTemplates() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  for (const Tip& tip : kTips) {
    DialogBuilder builder(tip.templateId, tip.width, tip.height);
    for (const TipText& text : tip.texts) builder.Text(text.id, text.rect);
    builder.Button(win::IDOK, tip.ok, true);
    if (HasCancel(tip)) builder.Button(win::IDCANCEL, tip.cancel);
    builder.Register();
  }
}

win::INT_PTR TipDialogProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM) {
  switch (message) {
    case win::WM_INITDIALOG:
      SetCurrentDialog(dialog);
      PlaceDialog(dialog, Position());
      return 1;
    case win::WM_COMMAND: {
      const int id = win::LOWORD(wParam);
      if (id == win::IDOK || (id == win::IDCANCEL && HasCancel(*gTips.shown)))
        CloseDialog(dialog, id == win::IDOK ? 1 : 0);
      return 1;
    }
    case win::WM_DESTROY:
      RememberDialogPosition(dialog, Position());
      return 0;
    default:
      return 0;
  }
}

}  // namespace

int RunTipDialog(int templateId) {
  RegisterTemplates();
  for (const Tip& tip : kTips) {
    if (tip.templateId != templateId) continue;
    gTips.shown = &tip;
    const intptr_t result = RunDialog(templateId, TipDialogProc);
    gTips.shown = nullptr;
    return result == 1 ? 1 : 0;
  }
  return 0;
}

void ShowTipCommand(int code) {
  for (const Tip& tip : kTips)
    if (MenuOnlyCommand(tip.menuId) == code) RunTipDialog(tip.templateId);
}

}  // namespace zv
