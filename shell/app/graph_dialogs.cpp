// "Tag Text", the title a new graph's tag shows, and "Graph Variables", which confirms the
// declared variable on each axis and parameter row of a new graph and which of them are
// dependent. Graph Variables comes in four sizes, for 2 to 5 rows, built alike from one table.
#include "shell/app/graph_dialogs.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "algebra/name_list.h"
#include "base/app_text.h"
#include "graphs/graph_variables.h"
#include "ports/colours.h"
#include "shell/app/engine_dialogs.h"
#include "shell/app/name_list_row.h"
#include "shell/ui/bitmap_resource.h"
#include "shell/ui/dialog_picture.h"
#include "shell/ui/dialog_template_builder.h"
#include "shell/ui/dialog_toolkit.h"

namespace zv {
namespace {

using win::RECT;

constexpr int kTagPrompt = 11623;
constexpr int kTagAdvice = 11624;
constexpr unsigned kTagPicture = 14064;
constexpr unsigned kGraphVariablesPicture = 13968;
// Templates, picture positions and the check box hit test all scale by this factor, so they stay
// aligned if it changes.
constexpr int kPixelsPerUnit = 2;
constexpr int kPictureX = 8;
constexpr int kStrAxisRow = 570, kStrParameterRow = 571, kStrContourRow = 572;
constexpr int kStrArbitraryVariable = 580;

// A rectangle given in dialog units (x, y, width, height), in pixels.
constexpr RECT Units(int x, int y, int w, int h) {
  // Width and height become right and bottom edges: Units(36, 4, 192, 44) gives left 72, top 8,
  // right 456, bottom 96.
  return {kPixelsPerUnit * x, kPixelsPerUnit * y, kPixelsPerUnit * (x + w),
          kPixelsPerUnit * (y + h)};
}

// One size of the Graph Variables dialog. Row r uses label item firstLabel + 3r, list box
// firstLabel + 3r + 1 and check box firstLabel + 3r + 2.
struct GraphVarLayout {
  // The dialog's size is in dialog units and is scaled when the template is built.
  int templateId, width, height;
  // Item ids, not positions. The ids from firstLabel on are taken in threes, so a layout uses 3 *
  // rows of them.
  int expression, message, firstLabel;
  // Cancel stands straight below OK and shares okX, so it has just a y of its own.
  int okX, okY, cancelY;
  // Already in pixels, because the table builds them with Units; the plain numbers around them are
  // still in dialog units and must not be mixed with these.
  RECT expressionRect, messageRect;
  int labelY, labelH, listY, checkY, checkH;
  // A layout for fewer rows than the maximum leaves the remaining entries zero, so loops over
  // these arrays must stop at the row count in use.
  int rowX[kMaxGraphVarRows], rowW[kMaxGraphVarRows];
  int checkX[kMaxGraphVarRows], checkW[kMaxGraphVarRows];
  int pictureY;
};
constexpr int kListH = 40, kButtonW = 44, kButtonH = 12;
// clang-format off
constexpr GraphVarLayout kLayouts[] = {
    {kGraphVariables2Dialog, 233, 159, 11879, 11880, 11882, 182, 82, 98,
     Units(36, 4, 192, 44), Units(10, 50, 218, 26), 78, 18, 100, 144, 10,
     {10, 84}, {66, 66}, {10, 84}, {70, 86}, 12},
    {kGraphVariables3Dialog, 239, 165, 12135, 12136, 12138, 186, 90, 106,
     Units(30, 4, 200, 54), Units(8, 62, 222, 26), 90, 16, 108, 152, 10,
     {8, 66, 124}, {54, 54, 54}, {8, 66, 124}, {50, 52, 54}, 18},
    {kGraphVariables4Dialog, 240, 168, 12392, 12393, 12394, 190, 96, 112,
     Units(28, 4, 204, 62), Units(8, 68, 224, 24), 94, 16, 112, 154, 10,
     {8, 52, 96, 140}, {40, 40, 40, 42}, {8, 52, 96, 140}, {40, 40, 40, 42}, 24},
    {kGraphVariables5Dialog, 290, 168, 12648, 12649, 12650, 232, 94, 108,
     Units(28, 4, 248, 60), Units(8, 68, 268, 24), 94, 16, 112, 154, 10,
     {8, 52, 96, 140, 186}, {40, 40, 40, 42, 42}, {8, 52, 96, 140, 186}, {40, 40, 40, 42, 42}, 24},
};
// clang-format on

int LabelItem(const GraphVarLayout& l, int row) { return l.firstLabel + 3 * row; }
// With firstLabel 12138, row 1 has label 12141, list box 12142 and check box 12143. RowOfItem
// inverts these functions by trying each row.
int ListItem(const GraphVarLayout& l, int row) { return l.firstLabel + 3 * row + 1; }
int CheckItem(const GraphVarLayout& l, int row) { return l.firstLabel + 3 * row + 2; }

void RegisterGraphVariables(const GraphVarLayout& l, int rows) {
  DialogBuilder b(l.templateId, kPixelsPerUnit * l.width, kPixelsPerUnit * l.height);
  b.Button(win::IDOK, Units(l.okX, l.okY, kButtonW, kButtonH), true)
      .Button(win::IDCANCEL, Units(l.okX, l.cancelY, kButtonW, kButtonH))
      .View(l.expression, kView, l.expressionRect)
      .Text(l.message, l.messageRect);
  // Builds just the rows this size has; the layout's unused entries would give items of zero
  // width.
  for (int r = 0; r < rows; ++r) {
    b.View(LabelItem(l, r), kView, Units(l.rowX[r], l.labelY, l.rowW[r], l.labelH))
        .Add(win::kListBoxClass, kList | win::WS_VSCROLL | win::WS_BORDER, ListItem(l, r),
             Units(l.rowX[r], l.listY, l.rowW[r], kListH))
        .Add(win::kButtonClass, win::BS_CHECKBOX | win::WS_TABSTOP, CheckItem(l, r),
             Units(l.checkX[r], l.checkY, l.checkW[r], l.checkH));
  }
  b.Register();
}

void RegisterGraphDialogTemplates() {
  // Templates need registering once per process, while both Run functions call this on every run.
  static bool registered = false;
  if (registered) return;
  registered = true;
  DialogBuilder(kTagTextDialog, kPixelsPerUnit * 238, kPixelsPerUnit * 105)
      .Button(win::IDOK, Units(130, 90, kButtonW, kButtonH), true)
      .Button(win::IDCANCEL, Units(186, 90, kButtonW, kButtonH))
      .Text(kTagPrompt, Units(42, 14, 118, 16))
      .Text(kTagAdvice, Units(8, 58, 222, 24))
      .Edit(kTagTextEdit, Units(8, 34, 222, 20))
      .Register();
  // The table holds the sizes in order from 2 rows up, so rows - 2 is the index. Raising
  // kMaxGraphVarRows needs another table entry, or this loop reads past the end.
  for (int rows = 2; rows <= kMaxGraphVarRows; ++rows)
    RegisterGraphVariables(kLayouts[rows - 2], rows);
}

// Paints the dialog's surface with picture id at (x, y) in dialog units, white transparent.
void PaintPictureAt(win::HWND dialog, unsigned id, int x, int y) {
  PaintDialogPicture(dialog, id, PictureMode::kWhiteTransparent, {kPixelsPerUnit * x, kPixelsPerUnit * y});
}

// ---- Tag Text ----

struct TagTextState {
  // Points at the working copy in RunTagTextDialog and is null outside a run; the position is kept
  // from one run to the next.
  TagTextRequest* request = nullptr;
  DialogPosition position;
};
TagTextState gTagText;

win::INT_PTR TagTextProc(win::HWND dialog, win::UINT message, win::WPARAM wParam,
                         win::LPARAM /*lParam*/) {
  switch (message) {
    case win::WM_INITDIALOG:
      SetCurrentDialog(dialog);
      PlaceDialog(dialog, gTagText.position);
      SetDlgText(kTagTextEdit, gTagText.request->tagText);
      return 1;
    case win::WM_PAINT:
      PaintPictureAt(dialog, kTagPicture, kPictureX, kPictureX);
      return 1;
    case win::WM_COMMAND: {
      const int id = win::LOWORD(wParam);
      if (id != win::IDOK && id != win::IDCANCEL) return 0;
      if (id == win::IDOK) {
        const std::string text = GetDlgText(kTagTextEdit);
        // Longer text is cut to leave one byte for the terminating zero, which is written at index
        // n, so n may be at most kTagTextSize - 1.
        const size_t n = std::min(text.size(), kTagTextSize - 1);
        std::memcpy(gTagText.request->tagText, text.data(), n);
        gTagText.request->tagText[n] = '\0';
      }
      // The text is taken from the edit item before the dialog closes. Cancel skips the copy and
      // ends with 0, which RunTagTextDialog reports as false.
      CloseDialog(dialog, id == win::IDOK ? 1 : 0);
      return 1;
    }
    case win::WM_DESTROY:
      RememberDialogPosition(dialog, gTagText.position);
      return 0;
    default:
      return 0;
  }
}

// ---- Graph Variables ----

struct GraphVariablesState {
  // The request, layout, views and lists last for one run. RunGraphVariablesDialog sets the first
  // two before the dialog opens, and InitGraphVariables creates the others.
  GraphVariablesRequest* request = nullptr;
  const GraphVarLayout* layout = nullptr;
  std::unique_ptr<DialogPicture> exprView;
  std::array<std::unique_ptr<DialogPicture>, kMaxGraphVarRows> labelViews;
  std::array<std::unique_ptr<DialogListBox>, kMaxGraphVarRows> nameLists;
  // One remembered position for each dialog size, indexed by rows - 2 like kLayouts, so the 2-row
  // and 5-row dialogs keep separate places.
  std::array<DialogPosition, kMaxGraphVarRows - 1> positions;
};
GraphVariablesState gGraphVars;

// Turns an item id back into its row, with the item argument choosing which kind of item to match.
// In the 3-row layout, 12142 with ListItem gives row 1, but with CheckItem gives -1.
int RowOfItem(int itemId, int (*item)(const GraphVarLayout&, int)) {
  for (int r = 0; r < gGraphVars.request->rows; ++r)
    if (item(*gGraphVars.layout, r) == itemId) return r;
  return -1;
}

DialogListBox* GraphVarListOf(int itemId) {
  // RowOfItem dereferences the request, so this check must come before it. A row whose list has
  // not been stored yet also gives null.
  if (gGraphVars.request == nullptr) return nullptr;
  const int r = RowOfItem(itemId, ListItem);
  return r < 0 ? nullptr : gGraphVars.nameLists[static_cast<size_t>(r)].get();
}

// The row's label: "%c axis", "%c parameter" or "Contour", the row's letter for %c.
std::string GraphVarRowLabel(const GraphVarRow& row) {
  // The letter 'A' on a row that is not an axis selects the contour label, which takes no letter.
  if (!row.axis && row.letter == 'A') return AppText(kStrContourRow);
  std::string text = AppText(row.axis ? kStrAxisRow : kStrParameterRow);
  const size_t at = text.find("%c");
  // Replaces the two characters of "%c" with one copy of the letter, so an axis row with letter x
  // reads "x axis".
  if (at != std::string::npos) text.replace(at, 2, 1, row.letter);
  return text;
}

void FramePicture(DialogPicture& picture) {
  picture.frameZone(picture.bounds, 1, kBlackColour, kSolidPattern, kCopyMode);
}

void DrawGraphVarRowLabel(DialogPicture& picture) {
  // One drawing function serves all the label views, so the row is found by comparing the
  // picture's address with the stored views.
  for (int r = 0; r < gGraphVars.request->rows; ++r) {
    if (gGraphVars.labelViews[static_cast<size_t>(r)].get() != &picture) continue;
    DrawNameView(picture, GraphVarRowLabel(gGraphVars.request->varRows[r]));
    FramePicture(picture);
  }
}

void DrawGraphVarExpression(DialogPicture& picture) {
  DrawDialogPreview(picture);
  FramePicture(picture);
}

// Checks the rows' boxes so that as many are checked as the graph needs, the toggled row giving
// way last; greys them unless the user may change the roles.
void BalanceChecks(int toggled) {
  const GraphVariablesRequest& request = *gGraphVars.request;
  bool checks[kMaxGraphVarRows] = {};
  // The boxes themselves hold the current state. All are read into an array, balanced there and
  // written back, so the caller must have applied the user's toggle before calling.
  for (int r = 0; r < request.rows; ++r) checks[r] = GetDlgCheck(CheckItem(*gGraphVars.layout, r));
  BalanceGraphVarChecks(checks, request.rows, toggled, request.dependentNeeded);
  for (int r = 0; r < request.rows; ++r) {
    SetDlgCheck(CheckItem(*gGraphVars.layout, r), checks[r] ? 1 : 0);
    // This just greys and does not enable again, which suffices because rolesEditable stays the
    // same throughout a run.
    if (!request.rolesEditable) EnableDlgItem(CheckItem(*gGraphVars.layout, r), 0);
  }
}

void InitGraphVariables(win::HWND dialog) {
  GraphVariablesRequest& request = *gGraphVars.request;
  const GraphVarLayout& l = *gGraphVars.layout;
  SetCurrentDialog(dialog);
  PlaceDialog(dialog, gGraphVars.positions[static_cast<size_t>(request.rows - 2)]);
  gGraphVars.exprView = NewDialogPicture(l.expression, DrawGraphVarExpression);
  for (int r = 0; r < request.rows; ++r) {
    const size_t at = static_cast<size_t>(r);
    gGraphVars.labelViews[at] = NewDialogPicture(LabelItem(l, r), DrawGraphVarRowLabel);
    std::unique_ptr<DialogListBox> list = PrepVarListBox(
        ListItem(l, r), kNoObj, AppText(kStrArbitraryVariable).c_str(), DrawNameListRow);
    // An index past the end of the list falls back to the first entry: 7 in a list of 5 rows
    // selects 0.
    list->selected =
        request.varRows[r].selectedIndex < list->rows ? request.varRows[r].selectedIndex : 0;
    FillDialogList(*list);
    SelectDialogListItem(*list, list->selected);
    // Stored after filling and selecting. Until then GraphVarListOf gives null for this row, so a
    // notification sent meanwhile is not taken for a choice by the user.
    gGraphVars.nameLists[at] = std::move(list);
    SetDlgCheck(CheckItem(l, r), request.varRows[r].isDependent ? 1 : 0);
  }
  // Runs after the loop because it reads the boxes of all rows, which must first show the
  // request's values. Row 0 stands in for the toggled row.
  BalanceChecks(0);
}

void EndGraphVariables(win::HWND dialog, int result) {
  GraphVariablesRequest& request = *gGraphVars.request;
  // The answers are read before CloseDialog, since WM_DESTROY frees the lists. On Cancel the
  // request is left as it was.
  if (result > 0) {
    for (int r = 0; r < request.rows; ++r) {
      request.varRows[r].selectedIndex =
          GetDialogListSelection(*gGraphVars.nameLists[static_cast<size_t>(r)]);
      request.varRows[r].isDependent = GetDlgCheck(CheckItem(*gGraphVars.layout, r));
    }
  }
  CloseDialog(dialog, result);
}

// A press on the dialog's surface inside a row's check box (greyed boxes pass their presses to
// the dialog) toggles it.
void PressOnSurface(win::HWND dialog, win::LPARAM lParam) {
  // The message gives the position in pixels relative to the dialog's client area, the same space
  // the template's rectangles use once scaled.
  const int x = win::GET_X_LPARAM(lParam), y = win::GET_Y_LPARAM(lParam);
  const GraphVarLayout& l = *gGraphVars.layout;
  for (int r = 0; r < gGraphVars.request->rows; ++r) {
    // Must be computed from the same layout fields as in RegisterGraphVariables, or the hit area
    // would drift from the visible box.
    const RECT box = Units(l.checkX[r], l.checkY, l.checkW[r], l.checkH);
    if (x > box.left && x < box.right && y > box.top && y < box.bottom)
      win::SendMessage(dialog, win::WM_COMMAND, static_cast<win::WPARAM>(CheckItem(l, r)), 0);
  }
}

win::INT_PTR GraphVariablesProc(win::HWND dialog, win::UINT message, win::WPARAM wParam,
                                win::LPARAM lParam) {
  // List messages go first, with GraphVarListOf as the lookup from item id to list; what it does
  // not handle reaches the switch.
  if (DialogListItemMessage(message, lParam, GraphVarListOf)) return 1;
  switch (message) {
    case win::WM_INITDIALOG:
      InitGraphVariables(dialog);
      return 1;
    case win::WM_DRAWITEM:
      return PaintDialogPictureItem(lParam);
    case win::WM_PAINT:
      PaintPictureAt(dialog, kGraphVariablesPicture, kPictureX, gGraphVars.layout->pictureY);
      return 1;
    case win::WM_LBUTTONDOWN:
      PressOnSurface(dialog, lParam);
      return 0;
    case win::WM_COMMAND: {
      const int id = win::LOWORD(wParam);
      if (id == win::IDOK || id == win::IDCANCEL) {
        EndGraphVariables(dialog, id == win::IDOK ? 1 : 0);
        return 1;
      }
      if (DialogListBox* list = GraphVarListOf(id)) {
        // Once a result has been set, late list notifications are swallowed, so they cannot change
        // a selection already read.
        if (DialogResult() >= 0) return 1;
        // The notification code travels in the high word of wParam and must be set before
        // DialogListNotify, which is passed just the list.
        SetDialogListNotifyCode(win::HIWORD(wParam));
        DialogListNotify(*list);
        // A double click only selects.
        DoubleClick() = false;
        return 1;
      }
      const int row = RowOfItem(id, CheckItem);
      if (row < 0) return 0;
      // BS_CHECKBOX boxes do not change state on a click by themselves, so the toggle is done
      // here, and before BalanceChecks, which reads the new state.
      ToggleDlgCheck(id);
      BalanceChecks(row);
      return 1;
    }
    case win::WM_DESTROY:
      // Needs the request for its row count, so RunGraphVariablesDialog must not clear it until
      // RunDialog has returned.
      RememberDialogPosition(
          dialog, gGraphVars.positions[static_cast<size_t>(gGraphVars.request->rows - 2)]);
      gGraphVars.exprView.reset();
      // Goes over the full arrays, not just the rows in use; resetting an empty pointer does
      // nothing.
      for (int r = 0; r < kMaxGraphVarRows; ++r) {
        gGraphVars.labelViews[static_cast<size_t>(r)].reset();
        gGraphVars.nameLists[static_cast<size_t>(r)].reset();
      }
      return 0;
    default:
      return 0;
  }
}

}  // namespace

bool RunTagTextDialog(TagTextRequest& request) {
  RegisterGraphDialogTemplates();
  // The dialog edits a copy, so the caller's request changes only on OK.
  TagTextRequest answer = request;
  gTagText.request = &answer;
  const bool ok = RunDialog(kTagTextDialog, TagTextProc) == 1;
  gTagText.request = nullptr;
  if (ok) request = answer;
  return ok;
}

bool RunGraphVariablesDialog(GraphVariablesRequest& request) {
  // This guards each later use of rows - 2 as an index into the layouts and positions: 2 gives 0
  // and 5 gives 3. Out-of-range counts return false without opening a dialog.
  if (request.rows < 2 || request.rows > kMaxGraphVarRows) return false;
  RegisterGraphDialogTemplates();
  GraphVariablesRequest answer = request;
  gGraphVars.request = &answer;
  gGraphVars.layout = &kLayouts[request.rows - 2];
  const bool ok = RunDialog(gGraphVars.layout->templateId, GraphVariablesProc) == 1;
  // Repeats the release done in WM_DESTROY, which is harmless on empty pointers. It comes before
  // the request is cleared because the label drawing function dereferences the request without a
  // check.
  gGraphVars.exprView.reset();
  for (auto& view : gGraphVars.labelViews) view.reset();
  for (auto& list : gGraphVars.nameLists) list.reset();
  gGraphVars.request = nullptr;
  gGraphVars.layout = nullptr;
  // The selected indices and dependent flags reach the caller here, all together, and just when
  // the dialog ended with OK.
  if (ok) request = answer;
  return ok;
}

}  // namespace zv
