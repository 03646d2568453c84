// The templates of the engine's question dialogs: their titles, sizes and items in pixels.
#include "platform/win/dialogs.h"
#include "shell/app/engine_dialogs.h"

namespace zv {
namespace {

using win::DialogTemplate;
using win::DWORD;
using win::RECT;

constexpr DWORD kView = win::SS_OWNERDRAW;
constexpr DWORD kChoiceView = win::SS_OWNERDRAW | win::SS_NOTIFY;
constexpr DWORD kList = win::LBS_OWNERDRAWFIXED | win::LBS_NOTIFY | win::WS_TABSTOP;
constexpr DWORD kCombo = win::CBS_DROPDOWNLIST | win::CBS_OWNERDRAWFIXED | win::WS_TABSTOP;

class Builder {
 public:
  Builder(int id, const char* title, int width, int height) {
    t_.id = id;
    t_.title = title;
    t_.width = width;
    t_.height = height;
  }
  Builder& Text(int id, const char* text, RECT rect) { return Add(win::kStaticClass, 0, id, text, rect); }
  Builder& View(int id, DWORD style, RECT rect) { return Add(win::kStaticClass, style, id, "", rect); }
  Builder& Button(int id, const char* text, RECT rect, bool isDefault = false) {
    return Add(win::kButtonClass, isDefault ? win::BS_DEFPUSHBUTTON : win::BS_PUSHBUTTON, id, text, rect);
  }
  Builder& Edit(int id, RECT rect) { return Add(win::kEditClass, win::WS_TABSTOP, id, "", rect); }
  Builder& Add(const char* cls, DWORD style, int id, const char* text, RECT rect) {
    t_.items.push_back({cls, style, id, text, rect});
    return *this;
  }
  void Register() { win::RegisterDialogTemplate(std::move(t_)); }

 private:
  DialogTemplate t_;
};

void RegisterBigExpand() {
  Builder(kBigExpandTemplate, "Big Expand?", 480, 250)
      .Button(kGoAheadButton, "Yes, go ahead", {12, 206, 152, 234}, true)
      .Button(win::IDCANCEL, "No, not this time", {164, 206, 314, 234})
      .Button(kNumericallyButton, "do it Numerically", {326, 206, 468, 234})
      .View(kBigExpandView, kView, {12, 62, 468, 150})
      .Text(3689,
            "Zorvanta is about to process this expression.  It may take a long time and/or grow "
            "to be very large.  Are you sure you want to do it?",
            {12, 10, 468, 56})
      .Add(win::kButtonClass, win::BS_AUTOCHECKBOX | win::WS_GROUP, kDontAskAgainCheck,
           "Don't Ask Again", {12, 160, 160, 178})
      .Text(3691, "(Check here so that this answer will be used in all such future situations.)",
            {166, 160, 468, 196})
      .Register();
}

constexpr const char* kChooseText =
    "This expression can transform into more than one possible result.  Please click on the "
    "desired result:";

void RegisterPleaseChoose() {
  Builder four(kChooseFourTemplate, "Please Choose", 624, 440);
  four.Text(3941, kChooseText, {56, 10, 608, 46})
      .View(kChooseFourPreview, kView, {56, 52, 608, 122})
      .Button(win::IDCANCEL, "Cancel", {16, 396, 126, 424});
  // The result panes, with a strip of the dialog's face between them.
  for (int i = 0; i < 4; ++i)
    four.View(kChooseFourFirstPane + i, kChoiceView, {16, 130 + 64 * i, 608, 190 + 64 * i});
  four.Button(kMoreButton, "More...", {498, 396, 608, 424})
      .Button(kBackButton, "Back...", {380, 396, 490, 424})
      .Register();
  Builder(kChooseTwoTemplate, "Please Choose", 680, 510)
      .Text(4197, kChooseText, {56, 10, 660, 46})
      .View(kChooseTwoPreview, kView, {56, 52, 660, 114})
      .Button(win::IDCANCEL, "Cancel", {20, 468, 130, 496})
      .View(kChooseTwoFirstPane, kChoiceView, {20, 122, 660, 282})
      .View(kChooseTwoFirstPane + 1, kChoiceView, {20, 286, 660, 450})
      .Register();
}

void RegisterNaming() {
  Builder(kMustIntroduceNameDialog, "Must Introduce Predefined Name", 420, 214)
      .Button(win::IDOK, "OK", {20, 170, 120, 198}, true)
      .Button(win::IDCANCEL, "Cancel", {312, 170, 400, 198})
      .Button(kDifferentNameButton, "Use a Different Name...", {132, 170, 300, 198})
      .Text(kIntroducePromptText,
            "We must introduce a new name to represent %s.  We suggest this name.  Please "
            "confirm that this is the right name to use.",
            {20, 10, 400, 70})
      .View(kSuggestedNameView, kChoiceView, {20, 80, 272, 132})
      .Register();
  Builder(kChooseNameDialog, "Choose Name", 420, 196)
      .Button(win::IDOK, "OK", {196, 150, 296, 178}, true)
      .Button(win::IDCANCEL, "Cancel", {308, 150, 408, 178})
      .Text(kChooseNamePromptText, "What name should be used to represent %s?", {12, 10, 408, 40})
      .Text(3432, "To enter greek alpha, type in ' a.  Similarly...", {12, 44, 408, 74})
      .Add(win::kEditClass, win::WS_TABSTOP, kChooseNameEdit, "", {12, 84, 408, 106})
      .Register();
}

void RegisterTaylor() {
  Builder(kTaylorDialog, "Taylor Series Generation", 440, 412)
      .Text(4453, "Taylor Expand:", {12, 10, 120, 28})
      .View(kTaylorView, kView, {124, 6, 428, 70})
      .Text(4455, "to be a polynomial in variable:", {12, 80, 210, 98})
      .Add(win::kListBoxClass, kList, kTaylorVariableList, "", {12, 100, 210, 260})
      .Text(4457, "expansion point:", {224, 80, 428, 98})
      .Add(win::kButtonClass, win::BS_AUTORADIOBUTTON | win::WS_GROUP, kTaylorZeroRadio, "zero",
           {224, 100, 330, 118})
      .Add(win::kButtonClass, win::BS_AUTORADIOBUTTON, kTaylorNameRadio, "variable:",
           {224, 120, 330, 138})
      .Add(win::kListBoxClass, kList | win::WS_GROUP, kTaylorPointList, "", {224, 140, 428, 260})
      .Text(4461, "Highest order term:", {12, 276, 170, 294})
      .Add(win::kEditClass, win::WS_TABSTOP, kTaylorOrderEdit, "", {176, 272, 226, 294})
      .Text(4463, "Number of terms (including vanished):", {12, 304, 250, 322})
      .Text(kTaylorTermsText, "4", {256, 304, 300, 322})
      .Button(win::IDOK, "OK", {216, 366, 316, 394}, true)
      .Button(win::IDCANCEL, "Cancel", {328, 366, 428, 394})
      .Register();
}

// The range of a table or of an integration: "from ... to ... with n points total, separated by
// step", one row under the expression, its four edits first, second, third and fourth.
void RangeRow(Builder& b, int firstText, const int edits[4], int top) {
  b.Edit(edits[0], {12, top, 92, top + 22})
      .Text(firstText + 1, "...", {96, top + 2, 116, top + 20})
      .Edit(edits[1], {120, top, 200, top + 22})
      .Text(firstText + 3, " with ", {204, top + 2, 244, top + 20})
      .Edit(edits[2], {248, top, 308, top + 22})
      .Text(firstText + 5, "points total,", {312, top + 2, 420, top + 20})
      .Text(firstText + 6, "separated by", {12, top + 32, 110, top + 50})
      .Edit(edits[3], {120, top + 30, 200, top + 52});
}

void RegisterTableAndOde() {
  Builder table(kNewTableDialog, "New Table", 460, 380);
  table.Button(win::IDOK, "OK", {236, 336, 336, 364}, true)
      .Button(win::IDCANCEL, "Cancel", {348, 336, 448, 364})
      .Text(4712, "Tabulate the", {56, 12, 150, 30})
      .Add(win::kButtonClass, win::BS_AUTORADIOBUTTON | win::WS_GROUP, kTableRealRadio, "Real",
           {156, 10, 226, 28})
      .Add(win::kButtonClass, win::BS_AUTORADIOBUTTON, kTableComplexRadio, "Complex",
           {232, 10, 322, 28})
      .Text(4715, "value of:", {328, 12, 448, 30})
      .View(kTableView, kView, {56, 36, 448, 100})
      .Text(4717, "as a function of the variable:", {12, 110, 230, 128})
      .Add(win::kListBoxClass, kList | win::WS_GROUP, kTableVariableList, "", {236, 108, 448, 224})
      .Text(4719, "as it assumes the values", {12, 236, 230, 254});
  RangeRow(table, 4720, kTableRangeEdits, 262);
  table.Register();

  Builder ode(kOdeSolverDialog, "ODE Solver", 460, 330);
  ode.Button(win::IDOK, "OK", {236, 286, 336, 314}, true)
      .Button(win::IDCANCEL, "Cancel", {348, 286, 448, 314})
      .Text(4968, "Integrate the differential equation using", {56, 12, 320, 30})
      .Add(win::kComboBoxClass, kCombo, kOdeMethodCombo, "", {56, 36, 260, 58})
      .View(kOdeView, kView, {56, 66, 448, 130})
      .Text(4971, "Integrate this differential equation for these values of the t variable.  ",
            {12, 140, 448, 176});
  RangeRow(ode, 4972, kOdeRangeEdits, 186);
  ode.Register();

  Builder(kInitialValueDialog, "Initial Value", 360, 200)
      .Button(win::IDOK, "OK", {136, 156, 236, 184}, true)
      .Button(win::IDCANCEL, "Cancel", {248, 156, 348, 184})
      .View(kInitialValueView, kView, {12, 10, 348, 74})
      .Text(5224, "Initial value of this variable is:", {12, 88, 220, 106})
      .Edit(kInitialValueEdit, {226, 86, 348, 108})
      .Register();
}

void RegisterGetInfo() {
  Builder(kGetInfoDialog, "Get Info", 440, 260)
      .Button(win::IDOK, "OK", {328, 216, 428, 244}, true)
      .Button(kMoreInfoButton, "More Info", {12, 216, 112, 244})
      .View(kGetInfoView, kView, {12, 10, 428, 80})
      .Text(kInfoKindText, "This is a: %s", {12, 90, 428, 110})
      .Text(kInfoClassText, "Class: %s", {12, 114, 428, 134})
      .Text(kInfoSubexpressionsText, "It contains %d subexpression(s).", {12, 138, 428, 158})
      .Text(kInfoPropositionsText, "It contains %d proposition(s).", {12, 162, 428, 182})
      .Register();
}

// The Declare Name variants: the explanation and the name, a row per predefined meaning, the row
// of the user-defined class, and Cancel.
void RegisterDeclareName(int templateId) {
  const DeclareNameVariant& v = *FindDeclareNameVariant(templateId);
  const int userTop = 114 + 34 * v.meanings;
  const int bottom = userTop + 44;
  const bool userButton = v.userButton != win::IDOK;
  const int left = userButton ? 120 : 12;
  Builder b(templateId, "Declare Name", 640, bottom + 44);
  b.Text(v.explanationText,
         "This name hasn't been declared yet.  You need to declare it to continue.  To do so, "
         "simply select one of the options below.  (See manual for more info.)",
         {56, 10, 628, 58})
      .View(v.view, kView, {56, 64, 628, 104});
  for (int i = 0; i < v.meanings; ++i) {
    const int top = 114 + 34 * i;
    b.Button(v.predefinedButtons[i], "PreDefined", {12, top, 112, top + 28})
        .Text(v.behavesTexts[i], "Declare it as a predefined name that behaves as %s.",
              {120, top + 5, 628, top + 25});
  }
  if (userButton) b.Button(v.userButton, "User Defined", {12, userTop, 112, userTop + 28});
  b.Text(v.typicalText, "Declare it as a typical", {left, userTop + 5, left + 150, userTop + 25})
      .Add(win::kComboBoxClass, kCombo, v.combo, "", {left + 156, userTop + 3, left + 330, userTop + 25})
      .Text(v.userText,
            !userButton             ? "user defined"
            : v.meanings == 1       ? "with behavior defined by you"
                                    : "with behaviour defined by you.",
            {left + 336, userTop + 5, 628, userTop + 25});
  if (v.mistakeText != 0)
    b.Text(v.mistakeText, "There must be some mistake.", {300, bottom + 5, 516, bottom + 25});
  else
    b.Button(win::IDOK, "OK", {416, bottom, 516, bottom + 28}, true);
  b.Button(win::IDCANCEL, "Cancel", {528, bottom, 628, bottom + 28}).Register();
}

}  // namespace

void RegisterEngineDialogTemplates() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterBigExpand();
  RegisterPleaseChoose();
  RegisterNaming();
  RegisterTaylor();
  RegisterTableAndOde();
  RegisterGetInfo();
  for (int id : {kDeclareNameDialog, kDeclareNameOneMeaningDialog, kDeclareNameTwoMeaningsDialog,
                 kDeclareNameThreeMeaningsDialog})
    RegisterDeclareName(id);
}

}  // namespace zv
