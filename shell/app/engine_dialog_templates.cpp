// The templates of the engine's question dialogs: their sizes and items in pixels.
#include "platform/win/dialogs.h"
#include "shell/ui/dialog_template_builder.h"
#include "shell/app/engine_dialogs.h"

namespace zv {
namespace {

using win::RECT;
using Builder = DialogBuilder;

// Rectangles here give left, top, right and bottom edges, not sizes: the widest items end at 468,
// which leaves a 12-pixel margin on a face 480 wide. Item ids, IDOK and IDCANCEL apart, lie in a
// block that starts at (template - 4097) * 256. For template 4111 that is 3584, so 3685 to 3691
// are its items 101 to 107, and a new item should take a free id of the same block.
void RegisterBigExpand() {
  Builder(kBigExpandTemplate, 480, 250)
      .Button(kGoAheadButton, {12, 206, 152, 234}, true)
      .Button(win::IDCANCEL, {164, 206, 314, 234})
      .Labelled(3686)
      .Button(kNumericallyButton, {326, 206, 468, 234})
      .View(kBigExpandView, kView, {12, 62, 468, 150})
      .Text(3689, {12, 10, 468, 56})
      .Add(win::kButtonClass, win::BS_AUTOCHECKBOX | win::WS_GROUP, kDontAskAgainCheck,
           {12, 160, 160, 178})
      .Text(3691, {166, 160, 468, 196})
      .Register();
}

void RegisterPleaseChoose() {
  // The text and the preview stand right of the rule's icon (at 28, 28).
  Builder four(kChooseFourTemplate, 624, 440);
  four.Text(3941, {68, 10, 608, 46})
      .View(kChooseFourPreview, kView, {68, 52, 608, 122})
      .Button(win::IDCANCEL, {16, 396, 126, 424});
  // The result panes, with a strip of the dialog's face between them.
  for (int i = 0; i < 4; ++i)
    four.View(kChooseFourFirstPane + i, kChoiceView, {16, 130 + 64 * i, 608, 190 + 64 * i});
  // Pane i starts at 130 + 64 * i and is 60 pixels tall, so the last one covers 322 to 382 and
  // ends 14 pixels above the buttons. The pane ids run from 3945 to 3948, directly below
  // kMoreButton at 3949, so a fifth pane would collide with that button.
  four.Button(kMoreButton, {498, 396, 608, 424})
      .Button(kBackButton, {380, 396, 490, 424})
      .Register();
  // The two panes share the height that four take above, and this template has no More or Back
  // button. Neither chooser marks a default button, because a result is picked by clicking its
  // pane.
  Builder(kChooseTwoTemplate, 680, 510)
      .Text(4197, {68, 10, 660, 46})
      .View(kChooseTwoPreview, kView, {68, 52, 660, 114})
      .Button(win::IDCANCEL, {20, 468, 130, 496})
      .View(kChooseTwoFirstPane, kChoiceView, {20, 122, 660, 282})
      .View(kChooseTwoFirstPane + 1, kChoiceView, {20, 286, 660, 450})
      .Register();
}

void RegisterNaming() {
  // The suggested name is a choice view rather than a plain one because a click on it counts as
  // OK.
  Builder(kMustIntroduceNameDialog, 420, 214)
      .Button(win::IDOK, {20, 170, 120, 198}, true)
      .Button(win::IDCANCEL, {312, 170, 400, 198})
      .Button(kDifferentNameButton, {132, 170, 300, 198})
      .View(kIntroducePromptText, kView, {20, 10, 400, 70})
      .View(kSuggestedNameView, kChoiceView, {20, 80, 272, 132})
      .Register();
  // The hint stands left of the table of apostrophe escapes the dialog draws at (236, 80).
  Builder(kChooseNameDialog, 432, 248)
      .Button(win::IDOK, {208, 206, 308, 234}, true)
      .Button(win::IDCANCEL, {320, 206, 420, 234})
      .View(kChooseNamePromptText, kView, {12, 10, 420, 70})
      .Text(3432, {12, 80, 224, 158})
      .Add(win::kEditClass, win::WS_TABSTOP, kChooseNameEdit, {12, 170, 420, 192})
      .Register();
}

void RegisterTaylor() {
  // WS_GROUP on the zero radio opens a button group, the name radio joins it, and WS_GROUP on the
  // point list ends it. The order of these three calls therefore matters: another radio button
  // added between them would become part of the same choice. kTaylorTermsText is an item apart
  // from the text to its left, so its wording can be set alone.
  Builder(kTaylorDialog, 440, 412)
      .Text(4453, {12, 10, 120, 28})
      .View(kTaylorView, kView, {124, 6, 428, 70})
      .Text(4455, {12, 80, 210, 98})
      .Add(win::kListBoxClass, kList, kTaylorVariableList, {12, 100, 210, 260})
      .Text(4457, {224, 80, 428, 98})
      .Add(win::kButtonClass, win::BS_AUTORADIOBUTTON | win::WS_GROUP, kTaylorZeroRadio,
           {224, 100, 330, 118})
      .Add(win::kButtonClass, win::BS_AUTORADIOBUTTON, kTaylorNameRadio, {224, 120, 330, 138})
      .Add(win::kListBoxClass, kList | win::WS_GROUP, kTaylorPointList, {224, 140, 428, 260})
      .Text(4461, {12, 276, 170, 294})
      .Add(win::kEditClass, win::WS_TABSTOP, kTaylorOrderEdit, {176, 272, 226, 294})
      .Text(4463, {12, 304, 250, 322})
      .Text(kTaylorTermsText, {256, 304, 300, 322})
      .Button(win::IDOK, {216, 366, 316, 394}, true)
      .Button(win::IDCANCEL, {328, 366, 428, 394})
      .Register();
}

// The range of a table or of an integration: "from ... to ... with n points total, separated by
// step", one row under the expression, its four edits first, second, third and fourth.
void RangeRow(Builder& b, int firstText, const int edits[4], int top) {
  b.Edit(edits[0], {12, top, 92, top + 22})
      .Text(firstText + 1, {96, top + 2, 116, top + 20})
      .Edit(edits[1], {120, top, 200, top + 22})
      .Text(firstText + 3, {204, top + 2, 244, top + 20})
      .Edit(edits[2], {248, top, 308, top + 22})
      .Text(firstText + 5, {312, top + 2, 420, top + 20})
      .Text(firstText + 6, {12, top + 32, 110, top + 50})
      .Edit(edits[3], {120, top + 30, 200, top + 52});
}

void RegisterTableAndOde() {
  Builder table(kNewTableDialog, 460, 380);
  // The upper items start at 56 to leave room for the 32-pixel table picture drawn on the face.
  // The Real and Complex radios form one group, which ends at the WS_GROUP of the variable list.
  table.Button(win::IDOK, {236, 336, 336, 364}, true)
      .Button(win::IDCANCEL, {348, 336, 448, 364})
      .Text(4712, {56, 12, 150, 30})
      .Add(win::kButtonClass, win::BS_AUTORADIOBUTTON | win::WS_GROUP, kTableRealRadio,
           {156, 10, 226, 28})
      .Add(win::kButtonClass, win::BS_AUTORADIOBUTTON, kTableComplexRadio, {232, 10, 322, 28})
      .Text(4715, {328, 12, 448, 30})
      .View(kTableView, kView, {56, 36, 448, 100})
      .Text(4717, {12, 110, 230, 128})
      .Add(win::kListBoxClass, kList | win::WS_GROUP, kTableVariableList, {236, 108, 448, 224})
      .Text(4719, {12, 236, 230, 254});
  // From 262 the range ends at 314, which is 22 pixels above the buttons.
  RangeRow(table, 4720, kTableRangeEdits, 262);
  table.Register();

  Builder ode(kOdeSolverDialog, 460, 330);
  ode.Button(win::IDOK, {236, 286, 336, 314}, true)
      .Button(win::IDCANCEL, {348, 286, 448, 314})
      .Text(4968, {56, 12, 320, 30})
      .Add(win::kComboBoxClass, kCombo, kOdeMethodCombo, {56, 36, 260, 58})
      .View(kOdeView, kView, {56, 66, 448, 130})
      .Text(4971, {12, 140, 448, 176});
  // The same arrangement with ids 4972 to 4979; from 186 it ends at 238.
  RangeRow(ode, 4972, kOdeRangeEdits, 186);
  ode.Register();

  Builder(kInitialValueDialog, 360, 200)
      .Button(win::IDOK, {136, 156, 236, 184}, true)
      .Button(win::IDCANCEL, {248, 156, 348, 184})
      .View(kInitialValueView, kView, {12, 10, 348, 74})
      .Text(5224, {12, 88, 220, 106})
      .Edit(kInitialValueEdit, {226, 86, 348, 108})
      .Register();
}

void RegisterGetInfo() {
  Builder(kGetInfoDialog, 440, 260)
      .Button(win::IDOK, {328, 216, 428, 244}, true)
      .Button(kMoreInfoButton, {12, 216, 112, 244})
      .View(kGetInfoView, kView, {12, 10, 428, 80})
      .Text(kInfoKindText, {12, 90, 428, 110})
      .Text(kInfoClassText, {12, 114, 428, 134})
      .Text(kInfoSubexpressionsText, {12, 138, 428, 158})
      .Text(kInfoPropositionsText, {12, 162, 428, 182})
      .Register();
}

// "More Info" for a name, a predefined name and a derivation: each view where a click on it
// selects what it shows.
void RegisterMoreInfo() {
  Builder(kMoreInfoNameDialog, 620, 280)
      .Text(6758, {8, 22, 100, 40})
      .View(6759, kChoiceView, {104, 16, 608, 44})
      .Text(6760, {8, 64, 100, 82})
      .View(6761, kChoiceView, {104, 48, 608, 100})
      .Text(6762, {8, 118, 100, 136})
      .View(6763, kChoiceView, {104, 104, 356, 152})
      .View(6764, kChoiceView, {360, 104, 608, 152})
      .Text(6765, {8, 168, 100, 186})
      .View(6766, kChoiceView, {104, 160, 356, 192})
      .Text(6767, {8, 204, 190, 222})
      .View(6768, kChoiceView, {196, 196, 384, 228})
      .Text(6769, {8, 246, 400, 264})
      .Button(win::IDOK, {508, 240, 608, 268}, true)
      .Register();
  Builder(kMoreInfoPredefinedDialog, 604, 184)
      .Text(7015, {8, 30, 96, 48})
      .View(7014, kChoiceView, {100, 12, 592, 68})
      .Text(7016, {8, 76, 592, 130})
      .Button(win::IDOK, {492, 144, 592, 172}, true)
      .Register();
  // The sources 1 to 7 stand in the order 1, 5, 2, 6, 3, 7, 4 from the top.
  Builder derivation(kMoreInfoDerivationDialog, 524, 340);
  derivation.Text(7270, {8, 8, 512, 40});
  int top = 44;
  // Source n has the id 7270 + n, so the order of this list alone decides where each source
  // stands. Seven views of 36 pixels from 44 end at 296, just above the button at 298; an eighth
  // would need a taller dialog.
  for (int view : {7271, 7275, 7272, 7276, 7273, 7277, 7274}) {
    derivation.View(view, kChoiceView, {8, top, 512, top + 36});
    top += 36;
  }
  derivation.Text(7278, {8, 302, 380, 320})
      .Button(win::IDOK, {412, 298, 512, 326}, true)
      .Register();
}

// The Declare Name variants: the explanation and the name, a row per predefined meaning, the row
// of the user-defined class, and Cancel.
void RegisterDeclareName(int templateId) {
  // The result is dereferenced at once, so templateId must be one that FindDeclareNameVariant
  // knows.
  const DeclareNameVariant& v = *FindDeclareNameVariant(templateId);
  // The rows of meanings push everything below them down by 34 pixels each. Without meanings the
  // user's row is at 114, the bottom row at 158 and the height is 202; with three meanings these
  // are 216, 260 and 304.
  const int userTop = 114 + 34 * v.meanings;
  const int bottom = userTop + 44;
  // A variant whose userButton is IDOK has no button in the user's row, since OK in the bottom row
  // does that work. The row's texts and combo then start at 12 instead of 120, in the space the
  // button would have taken.
  const bool userButton = v.userButton != win::IDOK;
  const int left = userButton ? 120 : 12;
  Builder b(templateId, 640, bottom + 44);
  b.Text(v.explanationText, {56, 10, 628, 58}).View(v.view, kView, {56, 64, 628, 104});
  // Return keeps a built-in's name its first predefined meaning (e stays Euler's number); a name
  // without one becomes the user's own, of the class the combo proposes.
  for (int i = 0; i < v.meanings; ++i) {
    const int top = 114 + 34 * i;
    b.Button(v.predefinedButtons[i], {12, top, 112, top + 28}, i == 0)
        .Text(v.behavesTexts[i], {120, top + 5, 628, top + 25});
  }
  if (userButton) b.Button(v.userButton, {12, userTop, 112, userTop + 28});
  b.Text(v.typicalText, {left, userTop + 5, left + 150, userTop + 25})
      .Add(win::kComboBoxClass, kCombo, v.combo,
           {left + 156, userTop + 3, left + 330, userTop + 25})
      .Text(v.userText, {left + 336, userTop + 5, 628, userTop + 25});
  // The place left of Cancel holds either the mistake text or OK, not both. A variant that relies
  // on IDOK as its userButton must therefore have mistakeText 0, or it would offer no button for
  // the user's own class.
  if (v.mistakeText != 0)
    b.Text(v.mistakeText, {300, bottom + 5, 516, bottom + 25});
  else
    b.Button(win::IDOK, {416, bottom, 516, bottom + 28}, true);
  b.Button(win::IDCANCEL, {528, bottom, 628, bottom + 28}).Register();
}

void BuildEngineDialogTemplates() {
  RegisterBigExpand();
  RegisterPleaseChoose();
  RegisterNaming();
  RegisterTaylor();
  RegisterTableAndOde();
  RegisterGetInfo();
  RegisterMoreInfo();
  // A further Declare Name template needs its id in this loop as well as an entry that
  // FindDeclareNameVariant can return.
  for (int id : {kDeclareNameDialog, kDeclareNameOneMeaningDialog, kDeclareNameTwoMeaningsDialog,
                 kDeclareNameThreeMeaningsDialog})
    RegisterDeclareName(id);
}

}  // namespace

void RegisterEngineDialogTemplates() { RegisterTemplatesOnce<BuildEngineDialogTemplates>(); }

}  // namespace zv
