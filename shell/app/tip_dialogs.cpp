/*
 * One table describes the tip and note dialogs, and a single dialog procedure serves them all. A
 * menu command is matched to its table row, whose template id starts the dialog. That row stays
 * the shown one while the dialog is up, telling the procedure which pictures to paint, whether
 * Cancel counts and whether there is a download link. Texts and buttons become controls of
 * templates built from the table, while pictures are painted straight onto the dialog. The shown
 * row is shared state, so only one tip may be up at a time.
 */
#include "shell/app/tip_dialogs.h"

#include <initializer_list>

#include "base/app_text.h"
#include "shell/app/application.h"
#include "shell/app/help_pages.h"
#include "shell/app/menu_ids.h"
#include "shell/ui/bitmap_resource.h"
#include "shell/ui/dialog_template_builder.h"
#include "shell/ui/dialog_toolkit.h"

namespace zv {
namespace {

struct TipText {
  int id;
  // In the order left, top, right, bottom, so {108, 12, 464, 64} is 356 wide and 52 high.
  win::RECT rect;
};
// A picture at (x, y) of the dialog, drawn framed.
struct TipPicture {
  unsigned id;
  int x, y;
};
// Key caps and palette buttons of the pictures.
enum : unsigned {
  // The letter caps lie 32 apart in alphabetical order: V, 21 letters after A, is 18480 + 21 * 32
  // = 19152.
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
  kStartersFolder = 24032,
  kKeyboard = 21584,
  kMainPalette = 21616,
  kPlugInIcon = 23600,
  kTitleBanner = 24064,
  kLinkPicture = 24096,
  kPlugInScreenshot = 23776,
  kInteractiveScreenshot = 23808,
  kDownloadMenuScreenshot = 23840,
  kBrowserLogo = 22480,
  kNetscapeLogo = 22512,
  kWindowsLogo = 23872,
  kMacintoshLogo = 22448,
  kActiveXLogo = 23904,
  kEditorScreenshot = 23376,
  kPaletteScreenshot = 23408,
  kNotebookIcon = 23440,
  kWebIcon = 23568,
  kSaveMenuScreenshot = 23472,
  kSaveDialogScreenshot = 23504,
  kWebPageDialogScreenshot = 23536
};
// One dialog, as a row of kTips. The two defaulted members come last so that a row can stop after
// its pictures; a row with a link must still write okText, as 0, before it.
struct Tip {
  int menuId;
  int templateId;
  int width, height;
  // An initializer_list only refers to its elements, which here live as long as the static table.
  // Copying a Tip does not copy its texts or pictures.
  std::initializer_list<TipText> texts;
  win::RECT ok;
  win::RECT cancel;  // empty for a tip without Cancel
  std::initializer_list<TipPicture> pictures;
  int okText = 0;    // the OK button's own text entry; 0 for "OK"
  win::RECT link{};  // "Go To Download Page"; empty for a note without it
};

constexpr int kContinueText = 49510;
// Both this button and the link picture's command lead to OpenDownloadPage.
constexpr int kDownloadButton = 52845;
constexpr int kDownloadLink = 52856;  // the command a click on the link picture sends
// The link picture's place in client pixels.
constexpr win::RECT kLinkArea = {365, 25, 387, 35};
// The OK and Cancel buttons of the three About notes.
constexpr win::RECT kNoteOk = {452, 500, 536, 524};
constexpr win::RECT kNoteCancel = {140, 500, 408, 524};

// A row's index also picks its remembered position. Template ids must be unique, since
// RunTipDialog stops at the first match, and so must the commands of the menu ids, or one choice
// would show two tips in turn.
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
    {kMenuPrintQuickReference,
     kQuickReferenceDialog,
     578,
     302,
     {{49509, {80, 140, 488, 224}}},
     {476, 272, 560, 296},
     {104, 272, 440, 296},
     {{kKeyboard, 44, 16}, {kMainPalette, 292, 20}},
     kContinueText},
    {kMenuHelpCdrom,
     kCdromDocumentationDialog,
     592,
     386,
     {{49765, {80, 12, 500, 44}},
      {49766, {176, 44, 472, 64}},
      {49767, {60, 68, 512, 104}},
      {49768, {60, 108, 512, 176}},
      {49769, {60, 180, 512, 248}},
      {49770, {60, 260, 512, 328}}},
     {464, 352, 548, 376},
     {112, 352, 448, 376},
     {}},
    {kMenuAboutWebPlugIn,
     kAboutPlugInDialog,
     560,
     526,
     {{52837, {444, 92, 544, 128}},
      {52838, {188, 332, 528, 408}},
      {52839, {164, 212, 524, 264}},
      {52840, {188, 280, 496, 320}},
      {52841, {164, 144, 548, 208}},
      {52842, {32, 92, 216, 140}},
      {52843, {232, 92, 408, 140}}},
     kNoteOk,
     kNoteCancel,
     {{kPlugInScreenshot, 24, 144},
      {kActiveXLogo, 324, 52},
      {kNetscapeLogo, 472, 56},
      {kBrowserLogo, 284, 52},
      {kInteractiveScreenshot, 12, 280},
      {kDownloadMenuScreenshot, 364, 412},
      {kBrowserLogo, 140, 52},
      {kWindowsLogo, 64, 52},
      {kMacintoshLogo, 104, 52},
      {kPlugInIcon, 16, 16},
      {kLinkPicture, 364, 24},
      {kTitleBanner, 156, 24}},
     0,
     {52, 440, 320, 464}},
    {kMenuAboutExprcodeEditor,
     kAboutExpressionEditorDialog,
     560,
     526,
     {{53093, {32, 180, 236, 216}},
      {53094, {76, 332, 292, 416}},
      {53095, {320, 108, 544, 176}},
      {53096, {32, 224, 268, 320}},
      {53097, {300, 224, 556, 292}},
      {53098, {320, 176, 500, 220}},
      {53099, {316, 292, 528, 328}},
      {53101, {300, 332, 544, 416}}},
     kNoteOk,
     kNoteCancel,
     {{kPaletteScreenshot, 368, 8}, {kPlugInIcon, 28, 332}, {kEditorScreenshot, 20, 8}}},
    {kMenuHowToMakeWebPages,
     kHowToMakeWebPageDialog,
     560,
     526,
     {{53350, {8, 8, 352, 28}},
      {53351, {120, 36, 536, 100}},
      {53349, {120, 108, 536, 128}},
      {53353, {120, 140, 532, 204}},
      {53354, {120, 204, 532, 256}},
      {53357, {120, 256, 504, 308}},
      {53352, {120, 312, 484, 376}},
      {53355, {120, 376, 524, 428}},
      {53356, {120, 428, 532, 492}}},
     kNoteOk,
     kNoteCancel,
     {{kNotebookIcon, 76, 48},
      {kWebIcon, 4, 48},
      {kArrow, 48, 60},
      {kArrow, 8, 116},
      {kTitleBanner, 356, 12},
      {kArrow, 8, 240},
      {kArrow, 8, 416},
      {kArrow, 8, 168},
      {kPlugInIcon, 36, 408},
      {kSaveMenuScreenshot, 36, 104},
      {kSaveDialogScreenshot, 36, 160},
      {kWebPageDialogScreenshot, 36, 224}}},
};

struct TipState {
  // Points into kTips itself, never at a copy, because Position subtracts the table's start from
  // it. Null while no tip is running.
  const Tip* shown = nullptr;
  // One for each row of kTips, so the array grows with the table and each tip reopens at its own
  // place.
  DialogPosition positions[sizeof kTips / sizeof kTips[0]];
  bool opening = false;  // the download page is being opened
};
TipState gTips;

// The shown tip's slot, found by its distance from the table's start: the third row gives index 2.
// Call it only while a tip is shown.
DialogPosition& Position() { return gTips.positions[gTips.shown - kTips]; }

// Only the width is tested: a rectangle left as {} has right and left both 0 and counts as absent,
// while {108, 372, 348, 396} counts as present because 348 > 108.
bool HasCancel(const Tip& tip) { return tip.cancel.right > tip.cancel.left; }
bool HasLink(const Tip& tip) { return tip.link.right > tip.link.left; }

// The download page, opened from the button or the link picture; a second request while the
// first is still opening the page does nothing.
void OpenDownloadPage() {
  if (gTips.opening) return;
  // Set only for the length of the call, so a later click opens the page again.
  gTips.opening = true;
  OpenHelpPage("download");
  gTips.opening = false;
}

// Whether a press at (x, y) of the client area lies on the link picture (both ends included).
bool OnLinkPicture(int x, int y) {
  // The area begins one pixel right of and below the picture's corner at (364, 24) in the table,
  // so the two must be moved together.
  return x >= kLinkArea.left && x <= kLinkArea.right && y >= kLinkArea.top && y <= kLinkArea.bottom;
}

// Registers a template for each row. Pictures are left out because they are no controls; WM_PAINT
// draws them.
void BuildTemplates() {
  for (const Tip& tip : kTips) {
    DialogBuilder builder(tip.templateId, tip.width, tip.height);
    for (const TipText& text : tip.texts) builder.Text(text.id, text.rect);
    builder.Button(win::IDOK, tip.ok, true);
    // Placed straight after the OK button and before any other is added, since the label is meant
    // for OK.
    if (tip.okText != 0) builder.Labelled(tip.okText);
    if (HasCancel(tip)) builder.Button(win::IDCANCEL, tip.cancel);
    if (HasLink(tip)) builder.Button(kDownloadButton, tip.link);
    builder.Register();
  }
}

win::INT_PTR TipDialogProc(win::HWND dialog, win::UINT message, win::WPARAM wParam,
                           win::LPARAM lParam) {
  switch (message) {
    case win::WM_INITDIALOG:
      SetCurrentDialog(dialog);
      // Reads the shown row already, so RunTipDialog must set it before the dialog is created.
      PlaceDialog(dialog, Position());
      return 1;
    case win::WM_PAINT: {
      win::PAINTSTRUCT paint;
      // BeginPaint also marks the window as painted; without it Windows would keep sending
      // WM_PAINT. It must be paired with EndPaint.
      win::HDC context = win::BeginPaint(dialog, &paint);
      // Drawn in table order, so where pictures overlap the later row entry lies on top.
      for (const TipPicture& picture : gTips.shown->pictures)
        DrawBitmapResource(context, picture.id, picture.x, picture.y, PictureMode::kFramed);
      win::EndPaint(dialog, &paint);
      return 1;
    }
    case win::WM_LBUTTONDOWN:
      // The link area is one fixed place for every tip, so a tip without a link must ignore
      // presses there.
      if (HasLink(*gTips.shown) &&
          OnLinkPicture(win::GET_X_LPARAM(lParam), win::GET_Y_LPARAM(lParam)))
        win::SendMessage(dialog, win::WM_COMMAND, kDownloadLink, 0);
      return 0;
    case win::WM_COMMAND: {
      const int id = win::LOWORD(wParam);
      // Windows sends IDCANCEL for Escape even when a dialog has no such button, so a tip without
      // Cancel ignores it and is left through OK.
      if (id == win::IDOK || (id == win::IDCANCEL && HasCancel(*gTips.shown)))
        OkCancelCommand(dialog, id);
      else if (HasLink(*gTips.shown) && (id == kDownloadButton || id == kDownloadLink))
        OpenDownloadPage();
      return 1;
    }
    case win::WM_DESTROY:
      // The window still exists here and the shown row is still set, and saving the position needs
      // both.
      RememberDialogPosition(dialog, Position());
      return 0;
    default:
      return 0;
  }
}

}  // namespace

// Returns 1 only when the dialog ended with 1; any other result, or a template id that is not in
// the table, gives 0.
int RunTipDialog(int templateId) {
  RegisterTemplatesOnce<BuildTemplates>();
  for (const Tip& tip : kTips) {
    if (tip.templateId != templateId) continue;
    gTips.shown = &tip;
    const intptr_t result = RunDialog(templateId, TipDialogProc);
    // Cleared only after RunDialog has returned, because the procedure uses the row up to
    // WM_DESTROY.
    gTips.shown = nullptr;
    return result == 1 ? 1 : 0;
  }
  return 0;
}

// The table holds menu ids, so each is turned into its command code before comparing. A code that
// matches no row does nothing, and how the tip was closed is not passed on.
void ShowTipCommand(int code) {
  for (const Tip& tip : kTips)
    if (MenuOnlyCommand(tip.menuId) == code) RunTipDialog(tip.templateId);
}

}  // namespace zv
