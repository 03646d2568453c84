#include "shell/app/tip_dialogs.h"

#include <initializer_list>

#include "shell/app/command_table.h"
#include "shell/ui/dialog_template_builder.h"
#include "shell/app/menu_ids.h"
#include "shell/ui/bitmap_resource.h"
#include "shell/ui/dialog_toolkit.h"

namespace zv {
namespace {

struct TipText {
  int id;
  win::RECT rect;
};
// A picture at (x, y) of the dialog, drawn framed.
struct TipPicture {
  unsigned id;
  int x, y;
};
// Key caps and palette buttons of the pictures.
enum : unsigned {
  kKeyA = 18480,
  kKeyB = 18512,
  kKeyD = 18576,
  kKeyE = 18608,
  kKeyG = 18672,
  kKeyI = 18736,
  kKeyL = 18832,
  kKeyM = 18864,
  kKeyN = 18896,
  kKeyO = 18928,
  kKeyR = 19024,
  kKeyS = 19056,
  kKeyT = 19088,
  kKeyV = 19152,
  kKeyParen = 19568,
  kKeyReturn = 20304,
  kKeyEnter = 20400,
  kKeyShift = 20144,
  kKeyTab = 20272,
  kKeyEscape = 24352,  // outside the key-cap series, whose 20080 is the backslash key
  kArrow = 21520,
  kLimitButton = 15616,
  kIntegralButton = 12656,
  kPartialButton = 15168,
  kAbsoluteButton = 12432,
  kRootButton = 12624,
  kTemplateNotebook = 23936,
  kStarterBanner = 24256,
  kStartersFolder = 24032
};
struct Tip {
  int menuId;
  int templateId;
  int width, height;
  std::initializer_list<TipText> texts;
  win::RECT ok;
  win::RECT cancel;  // empty for a tip without Cancel
  std::initializer_list<TipPicture> pictures;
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
     {108, 372, 348, 396},
     {{kTemplateNotebook, 20, 12}}},
    {kMenuTipStarterLibrary,
     kTipStarterLibraryDialog,
     680,
     266,
     {{48488, {88, 84, 628, 128}},
      {48485, {4, 132, 276, 220}},
      {48486, {280, 132, 668, 184}},
      {48487, {280, 184, 668, 236}}},
     {176, 240, 512, 264},
     {},
     {{kStarterBanner, 0, 0}, {kStartersFolder, 24, 76}}},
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
     {},
     {{kKeyReturn, 8, 36},
      {kKeyEnter, 280, 48},
      {kKeyShift, 12, 116},
      {kKeyReturn, 52, 96},
      {kKeyTab, 324, 180},
      {kKeyEscape, 40, 180}}},
    {kMenuTipFunctionNames,
     kTipFunctionNamesDialog,
     574,
     226,
     {{48997, {12, 16, 236, 124}}, {48998, {24, 172, 276, 192}}},
     {108, 200, 444, 224},
     {},
     {// limit(
      {kKeyL, 260, 32},
      {kKeyI, 292, 32},
      {kKeyM, 324, 32},
      {kKeyI, 356, 32},
      {kKeyT, 388, 32},
      {kKeyParen, 420, 32},
      {kArrow, 464, 40},
      {kLimitButton, 496, 32},
      // integral(
      {kKeyI, 244, 72},
      {kKeyN, 272, 72},
      {kKeyT, 300, 72},
      {kKeyE, 328, 72},
      {kKeyG, 356, 72},
      {kKeyR, 384, 72},
      {kKeyA, 412, 72},
      {kKeyL, 440, 72},
      {kKeyParen, 468, 72},
      {kArrow, 504, 80},
      {kIntegralButton, 532, 72},
      // derivative( (the i at 200 over the t before it)
      {kKeyD, 8, 132},
      {kKeyE, 36, 132},
      {kKeyR, 64, 132},
      {kKeyI, 92, 132},
      {kKeyV, 120, 132},
      {kKeyA, 148, 132},
      {kKeyT, 176, 132},
      {kKeyI, 200, 132},
      {kKeyV, 228, 132},
      {kKeyE, 256, 132},
      {kKeyParen, 284, 132},
      {kArrow, 324, 140},
      {kPartialButton, 356, 132},
      // abs(
      {kKeyA, 396, 132},
      {kKeyB, 424, 132},
      {kKeyS, 452, 132},
      {kKeyParen, 480, 132},
      {kArrow, 516, 140},
      {kAbsoluteButton, 544, 132},
      // root(
      {kKeyR, 300, 168},
      {kKeyO, 328, 168},
      {kKeyO, 356, 168},
      {kKeyT, 384, 168},
      {kKeyParen, 412, 168},
      {kArrow, 448, 176},
      {kRootButton, 476, 168}}},
    {kMenuTipContextualMenus,
     kTipContextualMenusDialog,
     414,
     274,
     {{49253, {32, 12, 392, 64}},
      {49254, {32, 72, 392, 108}},
      {49255, {32, 120, 392, 156}},
      {49256, {88, 168, 380, 184}}},
     {84, 244, 324, 268},
     {},
     {}},
};

struct TipState {
  const Tip* shown = nullptr;
  DialogPosition positions[sizeof kTips / sizeof kTips[0]];
};
TipState gTips;

DialogPosition& Position() { return gTips.positions[gTips.shown - kTips]; }

bool HasCancel(const Tip& tip) { return tip.cancel.right > tip.cancel.left; }

void BuildTemplates() {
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
    case win::WM_PAINT: {
      win::PAINTSTRUCT paint;
      win::HDC context = win::BeginPaint(dialog, &paint);
      for (const TipPicture& picture : gTips.shown->pictures)
        DrawBitmapResource(context, picture.id, picture.x, picture.y, PictureMode::kFramed);
      win::EndPaint(dialog, &paint);
      return 1;
    }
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
  RegisterTemplatesOnce<BuildTemplates>();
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
