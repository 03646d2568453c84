/*
 * Shows the preference dialogs through a single dialog procedure driven by a PrefsDialog record
 * for each. RunPrefs copies the caller's request into a working global, and the record's fill
 * function puts that into the fields. While the dialog is up, react answers changes in them; OK
 * runs copyBack, and the working copy then replaces the request. Cancel leaves the request alone.
 * gShown and gBusy are shared by the dialogs, so only one of them can run at a time.
 */
#include "shell/app/preference_dialogs.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <span>

#include "algebra/name_list.h"
#include "core/name_binding.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "shell/app/name_list_row.h"
#include "shell/ui/bitmap_resource.h"
#include "shell/ui/dialog_template_builder.h"
#include "shell/ui/dialog_toolkit.h"
#include "shell/ui/popup_menus.h"

namespace zv {
namespace {

constexpr int kColourMenu = 82;
constexpr int kCoarsestMenu = 88;
constexpr int kFinestMenu = 89;
constexpr int kGraphSavingMenu = 90;
// The value of the "Other..." entry. Colours are packed into 24 bits, at most 0xFFFFFF, so it
// cannot clash with a real one.
constexpr uint32_t kOtherColour = 0xFFFFFFFF;
// Points in one inch, centimetre, point and pica. The unit codes index this table, and the radio
// buttons follow the same order.
constexpr double kPointsPerUnit[4] = {72, 28.3465, 1, 12};
constexpr double kNarrowestComment = 20;
constexpr double kWidestComment = 2000;
constexpr double kFinestTolerance = 1e-13;
constexpr double kCoarsestTolerance = 0.5;
constexpr int kHeaderLimit = 99;
constexpr unsigned kIntegrationPicture = 18048;

// The automatic styles make Windows flip the box or move the radio mark itself before the click is
// reported, so the reactions need not do it.
constexpr win::DWORD kCheck = win::BS_AUTOCHECKBOX | win::WS_TABSTOP;
constexpr win::DWORD kRadio = win::BS_AUTORADIOBUTTON;

void BuildTemplates() {
  DialogBuilder(kGraphCreationPrefsDialog, 420, 200)
      .Text(7527, {16, 16, 404, 36})
      .Text(7528, {16, 48, 404, 68})
      .Add(win::kComboBoxClass, kCombo, kAxisColourCombo, {16, 76, 240, 100})
      .Add(win::kButtonClass, kCheck | win::WS_GROUP, kCentreAxesCheck, {16, 116, 404, 136})
      .Button(win::IDOK, {196, 160, 292, 186}, true)
      .Button(win::IDCANCEL, {308, 160, 404, 186})
      .Register();

  DialogBuilder(kGraphSavingPrefsDialog, 520, 330)
      .Text(7783, {16, 12, 504, 62})
      .Text(7784, {16, 66, 504, 116})
      .Text(7785, {16, 120, 504, 170})
      .Text(7786, {16, 176, 504, 196})
      .Text(7787, {16, 208, 504, 228})
      .Add(win::kComboBoxClass, kCombo, kGraphSavingCombo, {16, 234, 504, 258})
      .Button(win::IDOK, {296, 290, 392, 316}, true)
      .Button(win::IDCANCEL, {408, 290, 504, 316})
      .Register();

  DialogBuilder graph(kGraphPrefsDialog, 320, 250);
  graph.Text(8039, {16, 12, 304, 32});
  // The first three boxes stand 26 units apart, at 38, 64 and 90; the fourth has its own heading
  // and is added separately below.
  for (int i = 0; i < 3; ++i)
    graph.Add(win::kButtonClass, kCheck, kGraphPrefsChecks[i], {36, 38 + 26 * i, 304, 58 + 26 * i});
  graph.Text(8043, {16, 126, 304, 146})
      .Add(win::kButtonClass, kCheck, kGraphPrefsChecks[3], {36, 152, 304, 172})
      .Button(win::IDOK, {96, 208, 192, 234}, true)
      .Button(win::IDCANCEL, {208, 208, 304, 234})
      .Register();

  DialogBuilder comments(kCommentPrefsDialog, 560, 330);
  comments.Add(win::kButtonClass, kCheck | win::WS_GROUP, kShowRulersCheck, {16, 12, 200, 32})
      .Text(8294, {16, 44, 200, 64})
      .Edit(kCommentWidthEdit, {16, 68, 150, 92})
      .Add(win::kButtonClass, win::BS_GROUPBOX, 8296, {216, 8, 544, 110});
  // Fills two columns from top to bottom: units 0 and 1 at left 228, units 2 and 3 at left 388,
  // with tops at 32 and 60.
  for (int i = 0; i < 4; ++i) {
    const int left = i < 2 ? 228 : 388;
    const int top = 32 + 28 * (i % 2);
    // WS_GROUP on the first radio starts the group in which Windows keeps a single button marked.
    // The group runs until the next control with that style, which is the first picture check box
    // below.
    comments.Add(win::kButtonClass, kRadio | (i == 0 ? win::WS_GROUP : 0), kFirstUnitRadio + i,
                 {left, top, left + 148, top + 22});
  }
  comments.Text(8301, {16, 124, 544, 172});
  for (int i = 0; i < 3; ++i)
    comments.Add(win::kButtonClass, kCheck | (i == 0 ? win::WS_GROUP : 0), kImageFormatChecks[i],
                 {40, 178 + 26 * i, 544, 198 + 26 * i});
  comments.Button(win::IDOK, {336, 290, 432, 316}, true)
      .Button(win::IDCANCEL, {448, 290, 544, 316})
      .Register();

  DialogBuilder names(kArbitraryNamesDialog, 520, 380);
  names.Text(8556, {16, 10, 504, 30}).Text(8555, {16, 36, 504, 86}).Text(8559, {16, 90, 504, 110});
  const int listTitles[3] = {8557, 8558, 8561};
  // Columns start at 16, 182 and 348, each 156 wide, so the last one ends at 504, level with the
  // texts above.
  for (int i = 0; i < 3; ++i) {
    const int left = 16 + 166 * i;
    names.Text(listTitles[i], {left, 118, left + 156, 138})
        .Add(win::kListBoxClass, kList | win::WS_GROUP, kBaseNameLists[i],
             {left, 140, left + 156, 290});
  }
  names.Text(8560, {16, 304, 200, 324})
      .Edit(kSerialNumberEdit, {204, 300, 320, 324})
      .Button(win::IDOK, {296, 340, 392, 366}, true)
      .Button(win::IDCANCEL, {408, 340, 504, 366})
      .Register();

  DialogBuilder printing(kPrintingPrefsDialog, 440, 250);
  printing.Edit(kPrintHeaderEdit, {16, 16, 424, 42}).Text(8808, {16, 56, 424, 76});
  // The six texts go down two columns of three: i = 4 falls in the right column, second row, at
  // left 236 and top 108.
  for (int i = 0; i < 6; ++i) {
    const int left = i < 3 ? 36 : 236;
    const int top = 84 + 24 * (i % 3);
    printing.Text(8809 + i, {left, top, left + 188, top + 20});
  }
  printing.Button(win::IDOK, {216, 210, 312, 236}, true)
      .Button(win::IDCANCEL, {328, 210, 424, 236})
      .Register();

  DialogBuilder integration(kIntegrationSettingsDialog, 460, 330);
  integration.Text(9319, {56, 12, 444, 80});
  const int labels[3] = {9321, 9323, 9325};
  for (int i = 0; i < 3; ++i) {
    const int top = 92 + 32 * i;
    integration.Text(labels[i], {56, top + 2, 240, top + 22})
        .Edit(kToleranceEdits[i], {248, top, 380, top + 24});
  }
  integration.Text(9327, {56, 196, 240, 216})
      .Add(win::kComboBoxClass, kCombo, kCoarsestCombo, {248, 192, 348, 216})
      .Text(9329, {56, 228, 240, 248})
      .Add(win::kComboBoxClass, kCombo, kFinestCombo, {248, 224, 348, 248})
      .Button(win::IDOK, {236, 290, 332, 316}, true)
      .Button(win::IDCANCEL, {348, 290, 444, 316})
      .Register();
}

// One preference dialog: what it shows, what OK copies back and how it reacts to its items.
struct PrefsDialog {
  int templateId;
  // Runs during WM_INITDIALOG, reading the dialog's working global into the fields.
  std::function<void()> fill;
  // Has to run while the dialog's controls still exist, since it reads them.
  std::function<void()> copyBack;
  // Gets the control id and notification code of a WM_COMMAND; it may be empty when nothing needs
  // an answer.
  std::function<void(int id, int code)> react;
  // Lasts from one run to the next, because the records are globals.
  DialogPosition position;
  DialogListBox* (*listOf)(int id) = nullptr;  // its owner-drawn lists
  unsigned picture = 0;                        // a decoration at the top-left corner
};
// Set only while RunPrefs has a dialog open; the dialog procedure uses it without a null check.
PrefsDialog* gShown = nullptr;
// Set while a reaction rewrites fields, so that their notifications do not react again, and
// until the dialog is filled.
bool gBusy = true;

// The result 0 means the id is not one of the menu-backed combo boxes, and WM_DRAWITEM relies on
// that to leave other controls alone.
int MenuOfCombo(int id) {
  switch (id) {
    case kAxisColourCombo:
      return kColourMenu;
    case kGraphSavingCombo:
      return kGraphSavingMenu;
    case kCoarsestCombo:
      return kCoarsestMenu;
    case kFinestCombo:
      return kFinestMenu;
    default:
      return 0;
  }
}

// The entries come from the popup menu and their values from its value table, so the number of
// entries filled in is the size of that table.
void FillCombo(int id, uint32_t current) {
  const std::span<const uint32_t> values = PopupValueTable(MenuOfCombo(id));
  FillMenuCombo(MenuOfCombo(id), id, values.data(), current, static_cast<int>(values.size()));
}

uint32_t ComboValue(int id, uint32_t fallback) {
  return GetComboMenuValue(MenuOfCombo(id), id, fallback);
}

// Lets a reaction end the dialog with a result of its own. The fields are read before the dialog
// closes, and a result of 0 skips the reading just as Cancel does.
void EndDialog(win::HWND dialog, int result) {
  if (result != 0) gShown->copyBack();
  CloseDialog(dialog, result);
}

win::INT_PTR PrefsDialogProc(win::HWND dialog, win::UINT message, win::WPARAM wParam,
                             win::LPARAM lParam) {
  // Owner-drawn lists get their messages before the switch; otherwise their WM_DRAWITEM would
  // reach the combo box case, which does not know their ids.
  if (gShown->listOf != nullptr && DialogListItemMessage(message, lParam, gShown->listOf)) return 1;
  switch (message) {
    case win::WM_INITDIALOG:
      SetCurrentDialog(dialog);
      PlaceDialog(dialog, gShown->position);
      gShown->fill();
      // Cleared only after filling: setting an edit field's text sends EN_CHANGE, and a reaction
      // at that point would overwrite the tolerances still being filled in.
      gBusy = false;
      return 1;
    case win::WM_PAINT: {
      // Returning before BeginPaint leaves the painting of a dialog without a picture to Windows.
      if (gShown->picture == 0) return 0;
      win::PAINTSTRUCT paint;
      win::HDC context = win::BeginPaint(dialog, &paint);
      DrawBitmapResource(context, gShown->picture, 16, 12, PictureMode::kWhiteTransparent);
      win::EndPaint(dialog, &paint);
      return 1;
    }
    case win::WM_DRAWITEM: {
      const auto& draw = *reinterpret_cast<const win::DRAWITEMSTRUCT*>(lParam);
      if (MenuOfCombo(static_cast<int>(draw.CtlID)) == 0) return 0;
      DrawMenuComboEntry(MenuOfCombo(static_cast<int>(draw.CtlID)), draw);
      return 1;
    }
    case win::WM_COMMAND: {
      const int id = win::LOWORD(wParam);
      if (OkCancelCommand(dialog, id, [] {
            gShown->copyBack();
            return true;
          }))
        return 1;
      if (gShown->react && !gBusy && DialogResult() < 0) {
        // A reaction that sets an edit field brings its EN_CHANGE back into this procedure before
        // the setting call returns. The flag stops that inner notification from starting another
        // reaction.
        gBusy = true;
        gShown->react(id, win::HIWORD(wParam));
        gBusy = false;
      }
      return 1;
    }
    case win::WM_DESTROY:
      RememberDialogPosition(dialog, gShown->position);
      return 0;
    default:
      return 0;
  }
}

// Runs the dialog over a working copy of the request, copied back when the result is not 0.
template <typename Request>
int RunPrefs(PrefsDialog& shown, Request& request, Request& working) {
  RegisterTemplatesOnce<BuildTemplates>();
  // The fill and copyBack functions reach only this global, so it must hold the request before the
  // dialog opens.
  working = request;
  gShown = &shown;
  // The previous run left the flag cleared, so it is set again to cover the filling of this
  // dialog.
  gBusy = true;
  const intptr_t result = RunDialog(shown.templateId, PrefsDialogProc);
  gShown = nullptr;
  if (result <= 0) return 0;
  request = working;
  // The result goes back unchanged, so that a caller can tell a plain OK from kOtherColourResult.
  return static_cast<int>(result);
}

// ---- Graph Creation Preferences

GraphCreationPrefsRequest gCreation;
PrefsDialog gCreationDialog{kGraphCreationPrefsDialog,
                            [] {
                              FillCombo(kAxisColourCombo, static_cast<uint32_t>(gCreation.colour));
                              SetDlgCheck(kCentreAxesCheck, gCreation.centreAxes);
                            },
                            [] {
                              const uint32_t colour = ComboValue(
                                  kAxisColourCombo, static_cast<uint32_t>(gCreation.colour));
                              // "Other..." is not a colour, so the earlier one stays in place for
                              // the caller's colour chooser to start from.
                              if (colour != kOtherColour)
                                gCreation.colour = static_cast<int32_t>(colour);
                              gCreation.centreAxes = GetDlgCheck(kCentreAxesCheck);
                            },
                            [](int id, int code) {
                              // Choosing "Other..." ends the dialog: its caller asks for the
                              // colour.
                              if (id == kAxisColourCombo && code == win::CBN_SELCHANGE &&
                                  ComboValue(kAxisColourCombo, 0) == kOtherColour)
                                EndDialog(CurrentDialog(), kOtherColourResult);
                            },
                            {}};

// ---- Graph Saving Preferences

int32_t gSaving = 0;
PrefsDialog gSavingDialog{
    kGraphSavingPrefsDialog,
    [] { FillCombo(kGraphSavingCombo, static_cast<uint32_t>(gSaving)); },
    [] {
      gSaving = static_cast<int32_t>(ComboValue(kGraphSavingCombo, static_cast<uint32_t>(gSaving)));
    },
    nullptr,
    {}};

// ---- Graph Preferences

GraphPrefsRequest gGraph;
PrefsDialog gGraphDialog{kGraphPrefsDialog,
                         [] {
                           // Check box i and shown[i] belong together, here and in copyBack.
                           for (int i = 0; i < 4; ++i)
                             SetDlgCheck(kGraphPrefsChecks[i], gGraph.shown[i]);
                         },
                         [] {
                           for (int i = 0; i < 4; ++i)
                             gGraph.shown[i] = GetDlgCheck(kGraphPrefsChecks[i]);
                         },
                         nullptr,
                         {}};

// ---- Comments

CommentPrefsRequest gComments;
// The unit the width field is in: the one last chosen.
int gShownUnit = kInches;

// Rewrites the width field in the new unit and leaves it selected. From inches to centimetres, 5
// becomes 360 points, then 360 / 28.3465 = 12.69998, shown as 12.7.
void CommentUnitChosen(int unit) {
  // A click on the unit already shown must not convert, as that would round or clamp what the user
  // typed.
  if (unit == gShownUnit) return;
  const double width = ConvertCommentWidth(GetDlgReal(kCommentWidthEdit), gShownUnit, unit);
  SetDlgReal(kCommentWidthEdit, width);
  SelectDlgEditText(kCommentWidthEdit, 0, static_cast<int>(GetDlgText(kCommentWidthEdit).size()));
  SetDlgRadio(kFirstUnitRadio, kFirstUnitRadio + 3, unit);
  gShownUnit = unit;
}

PrefsDialog gCommentsDialog{
    kCommentPrefsDialog,
    [] {
      // The unit is held to the known range because it later serves as an index in
      // ConvertCommentWidth.
      gShownUnit = gComments.unit >= kInches && gComments.unit <= kPicas ? gComments.unit : kInches;
      SetDlgCheck(kShowRulersCheck, gComments.showRulers);
      SetDlgText(kCommentWidthEdit, gComments.width);
      SetDlgRadio(kFirstUnitRadio, kFirstUnitRadio + 3, gShownUnit);
      // The first picture format is always on: it is checked here whatever the request says, and
      // the reaction below checks it again after a click.
      SetDlgCheck(kImageFormatChecks[0], 1);
      for (int i = 1; i < 3; ++i) SetDlgCheck(kImageFormatChecks[i], gComments.imageFormats[i]);
    },
    [] {
      gComments.showRulers = GetDlgCheck(kShowRulersCheck);
      for (int i = 0; i < 3; ++i) gComments.imageFormats[i] = GetDlgCheck(kImageFormatChecks[i]);
      gComments.width = GetDlgText(kCommentWidthEdit);
      // Taken from gShownUnit rather than the radio buttons, because that is the unit the width
      // text was last written in.
      gComments.unit = gShownUnit;
    },
    [](int id, int code) {
      if (code != win::BN_CLICKED) return;
      if (id >= kFirstUnitRadio && id <= kFirstUnitRadio + 3)
        CommentUnitChosen(id - kFirstUnitRadio);
      // By the time the click arrives, Windows has already flipped the box, so this puts the mark
      // back.
      if (id == kImageFormatChecks[0]) SetDlgCheck(id, 1);
    },
    {}};

// ---- Arbitrary Names

ArbitraryNamesRequest gNames;
// Made when the dialog is filled and released by RunArbitraryNamesDialog after it closes, because
// the drawing, the clicks and copyBack use them in between.
std::unique_ptr<DialogListBox> gBaseLists[3];

// Serves both as the record's listOf and as the test in the reaction; null means the id is not one
// of the three lists.
DialogListBox* BaseListOf(int id) {
  for (int i = 0; i < 3; ++i)
    if (id == kBaseNameLists[i]) return gBaseLists[i].get();
  return nullptr;
}

PrefsDialog gNamesDialog{
    kArbitraryNamesDialog,
    [] {
      for (int i = 0; i < 3; ++i) {
        // The current base name is passed along to set up its list; the object made for it is
        // owned here and released at the end of each turn of the loop.
        OwnedObj base(NewName(gNames.bases[i].c_str()));
        gBaseLists[i] = PrepVarListBox(kBaseNameLists[i], base.get(), nullptr, DrawNameListRow);
        FillDialogList(*gBaseLists[i]);
        SelectDialogListItem(*gBaseLists[i], gBaseLists[i]->selected);
      }
      SetDlgText(kSerialNumberEdit, gNames.serial);
    },
    [] {
      for (int i = 0; i < 3; ++i) {
        const NameListRow row =
            NameListRowOf(*gBaseLists[i], GetDialogListSelection(*gBaseLists[i]));
        // A list whose selection yields no name, or a name without text, leaves its base name as
        // it was.
        if (const char* text = row.name ? NameText(row.name) : nullptr) gNames.bases[i] = text;
      }
      gNames.serial = GetDlgText(kSerialNumberEdit);
    },
    [](int id, int code) {
      // A click stores the choice; a double click does nothing more.
      if (DialogListBox* list = BaseListOf(id)) {
        SetDialogListNotifyCode(code);
        DialogListNotify(*list);
        DoubleClick() = false;
      }
    },
    {},
    BaseListOf};

// ---- Notebook Printing Preferences

std::string gHeader;
// The limit of 99 characters holds both ways: a longer header is cut before it is shown and again
// when it is read back.
PrefsDialog gPrintingDialog{kPrintingPrefsDialog,
                            [] { SetDlgText(kPrintHeaderEdit, gHeader.substr(0, kHeaderLimit)); },
                            [] { gHeader = GetDlgText(kPrintHeaderEdit).substr(0, kHeaderLimit); },
                            nullptr,
                            {}};

// ---- Numeric Integration Settings

IntegrationSettingsRequest gIntegration;

// Reads a tolerance field: OK is enabled exactly when it is usable.
double CheckedTolerance(int field) {
  const double value = GetDlgReal(kToleranceEdits[field]);
  EnableDlgItem(win::IDOK, UsableTolerance(value));
  return value;
}

// Writes into a tolerance field; it is called from a reaction, so gBusy keeps the change from
// counting as an edit by the user.
void ShowRounded(int field, double value) {
  SetDlgReal(kToleranceEdits[field], RoundToOneDigit(value));
}

// Derives the later tolerances from the one just typed. With 1e-6 in the first field, the second
// gets its square root, 0.001, and the third the root of that, 0.0316, shown as 0.03. An edit in
// the second changes only the third, and fields before the edited one are left alone.
void ToleranceEdited(int field) {
  const double value = CheckedTolerance(field);
  // The last field has nothing after it, and an unusable value, such as a half-typed number,
  // leaves the others as they are. The test also keeps zero and negative values away from the
  // square root and the logarithm.
  if (field == 2 || !UsableTolerance(value)) return;
  const double root = std::sqrt(value);
  ShowRounded(field + 1, root);
  // Uses the unrounded root, so the rounding of the second field does not carry over into the
  // third.
  if (field == 0) ShowRounded(2, std::sqrt(root));
}

PrefsDialog gIntegrationDialog{
    kIntegrationSettingsDialog,
    [] {
      for (int i = 0; i < 3; ++i) SetDlgText(kToleranceEdits[i], gIntegration.tolerances[i]);
      FillCombo(kCoarsestCombo, static_cast<uint32_t>(gIntegration.coarsest));
      FillCombo(kFinestCombo, static_cast<uint32_t>(gIntegration.finest));
    },
    [] {
      for (int i = 0; i < 3; ++i) gIntegration.tolerances[i] = GetDlgText(kToleranceEdits[i]);
      gIntegration.coarsest = static_cast<int32_t>(
          ComboValue(kCoarsestCombo, static_cast<uint32_t>(gIntegration.coarsest)));
      gIntegration.finest = static_cast<int32_t>(
          ComboValue(kFinestCombo, static_cast<uint32_t>(gIntegration.finest)));
    },
    [](int id, int code) {
      // Only a change of text matters here; focus changes and combo box choices arrive as commands
      // too.
      if (code != win::EN_CHANGE) return;
      for (int i = 0; i < 3; ++i)
        if (id == kToleranceEdits[i]) ToleranceEdited(i);
    },
    {},
    nullptr,
    kIntegrationPicture};

}  // namespace

// Converts by way of points and rounds to four significant digits. The clamp applies even when
// both units are the same, and it keeps the value positive for the logarithm: a width of 0 inches
// becomes 20 points, which is 0.2778 inches.
double ConvertCommentWidth(double width, int from, int to) {
  const double points = std::clamp(width * kPointsPerUnit[from], kNarrowestComment, kWidestComment);
  const double value = points / kPointsPerUnit[to];
  // The power of ten at the fourth digit: for 12.69998 it is 0.01, and for 5 it is 0.001.
  const double step = std::pow(10.0, std::floor(std::log10(value / 1000)));
  return std::floor(value / step + 0.5) * step;
}

// Needs x above zero because of the logarithm. p is the power of ten of the leading digit and
// adding half of it rounds to nearest: 0.0316 has p = 0.01 and gives 0.03, while 0.096 carries
// over to 0.1.
double RoundToOneDigit(double x) {
  const double p = std::pow(10.0, std::floor(std::log10(x)));
  return p * std::floor((x + p / 2) / p);
}

// Both ends are included. A value that is not a number fails the comparisons and so is unusable.
bool UsableTolerance(double value) {
  return value >= kFinestTolerance && value <= kCoarsestTolerance;
}

// May return kOtherColourResult as well as 0 or 1; in that case the request holds the earlier
// colour and the new axes choice.
int RunGraphCreationPrefsDialog(GraphCreationPrefsRequest& request) {
  return RunPrefs(gCreationDialog, request, gCreation);
}
int RunGraphSavingPrefsDialog(int32_t& savingCode) {
  return RunPrefs(gSavingDialog, savingCode, gSaving);
}
int RunGraphPrefsDialog(GraphPrefsRequest& request) {
  return RunPrefs(gGraphDialog, request, gGraph);
}
int RunCommentPrefsDialog(CommentPrefsRequest& request) {
  return RunPrefs(gCommentsDialog, request, gComments);
}
int RunArbitraryNamesDialog(ArbitraryNamesRequest& request) {
  const int result = RunPrefs(gNamesDialog, request, gNames);
  // Released after Cancel as well as OK, and only now, because copyBack reads the selections while
  // the dialog is still open.
  for (auto& list : gBaseLists) list.reset();
  return result;
}
int RunNotebookPrintingPrefsDialog(std::string& header) {
  return RunPrefs(gPrintingDialog, header, gHeader);
}
int RunNumericIntegrationSettingsDialog(IntegrationSettingsRequest& request) {
  return RunPrefs(gIntegrationDialog, request, gIntegration);
}

}  // namespace zv
