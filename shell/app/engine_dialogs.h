// The engine's question dialogs as dialogs of the program: "Big Expand?", "Please Choose" (four
// and two results), "Must Introduce Predefined Name", "Choose Name" and "Taylor Series
// Generation". The shell's host runs them for the engine; their expression views draw what the
// engine has pending (the question's expression, the chooser's results, the Taylor preview).
#pragma once

#include <cstddef>
#include <string>

#include "base/host.h"
#include "core/objects.h"

namespace zv {

class DialogPicture;

// Templates and their items.
constexpr int kMustIntroduceNameDialog = 4109;
constexpr int kDifferentNameButton = 3175;
constexpr int kIntroducePromptText = 3176;
constexpr int kSuggestedNameView = 3177;
constexpr int kChooseNameDialog = 4110;
constexpr int kChooseNamePromptText = 3431;
constexpr int kChooseNameEdit = 3434;
constexpr int kBigExpandTemplate = 4111;
constexpr int kGoAheadButton = 3685;
constexpr int kNumericallyButton = 3687;
constexpr int kBigExpandView = 3688;
constexpr int kDontAskAgainCheck = 3690;
constexpr int kChooseFourTemplate = 4112;
constexpr int kChooseFourPreview = 3943;
constexpr int kChooseFourFirstPane = 3945;
constexpr int kMoreButton = 3949;
constexpr int kBackButton = 3950;
constexpr int kChooseTwoTemplate = 4113;
constexpr int kChooseTwoPreview = 4199;
constexpr int kChooseTwoFirstPane = 4201;
constexpr int kTaylorDialog = 4114;
constexpr int kTaylorView = 4454;
constexpr int kTaylorVariableList = 4456;
constexpr int kTaylorZeroRadio = 4458;
constexpr int kTaylorNameRadio = 4459;
constexpr int kTaylorPointList = 4460;
constexpr int kTaylorOrderEdit = 4462;
constexpr int kTaylorTermsText = 4464;
constexpr int kNewTableDialog = 4115;
constexpr int kTableRealRadio = 4713;
constexpr int kTableComplexRadio = 4714;
constexpr int kTableView = 4716;
constexpr int kTableVariableList = 4718;
constexpr int kTableRangeEdits[4] = {4720, 4722, 4724, 4727};  // from, to, points, separation
constexpr int kOdeSolverDialog = 4116;
constexpr int kOdeMethodCombo = 4969;
constexpr int kOdeView = 4970;
constexpr int kOdeRangeEdits[4] = {4972, 4974, 4976, 4979};
constexpr int kInitialValueDialog = 4117;
constexpr int kInitialValueView = 5223;
constexpr int kInitialValueEdit = 5225;
constexpr int kGetInfoDialog = 4122;
constexpr int kMoreInfoButton = 6502;
constexpr int kGetInfoView = 6503;
constexpr int kInfoKindText = 6504;
constexpr int kInfoClassText = 6505;
constexpr int kInfoSubexpressionsText = 6506;
constexpr int kInfoPropositionsText = 6507;
constexpr int kMoreInfoNameDialog = 4123;
constexpr int kMoreInfoPredefinedDialog = 4124;
constexpr int kMoreInfoDerivationDialog = 4125;
// The pictures some of these dialogs draw on their faces, white transparent, left of their texts:
// the sign of a declaration ("Declare Name"), a rule's ("Please Choose") and a table's ("New
// Table", "ODE Solver"), each the 32-pixel icon of its kind of row.
constexpr unsigned kDeclarationDecoration = 13872;
constexpr unsigned kRuleDecoration = 13920;
constexpr unsigned kTableDecoration = 13840;
// Where the range edits' texts go in a request, in the order of the edits.
enum RangeEdit { kRangeFrom, kRangeTo, kRangePoints, kRangeSeparation };

// The Declare Name dialogs, for a name with no, one, two or three predefined meanings (their
// template ids are in base/host.h).
struct DeclareNameVariant {
  int templateId;
  int meanings;  // how many predefined meanings it offers
  int decorationLeft;  // where its decoration stands, in pixels from the left (12 from the top)
  int view, combo, userButton;
  int predefinedButtons[3];
  int behavesTexts[3];
  int explanationText, typicalText, userText, mistakeText;  // mistakeText 0 for none
};
const DeclareNameVariant* FindDeclareNameVariant(int templateId);

// Makes the templates known to the dialog layer (once; later calls do nothing).
void RegisterEngineDialogTemplates();

// 1 "Yes, go ahead", 0 "No, not this time", 2 "do it Numerically" (enabled only when
// allowNumeric); dontAskAgain receives the check box's state on 1 and 2 and false on 0.
int RunBigExpandDialog(bool allowNumeric, bool& dontAskAgain);
// Dialog 4112 or 4113 over the rule chooser's results: 0 Cancel, 1 to 4 the pane clicked,
// 5 "More...", 6 "Back...".
int RunPleaseChooseDialog(int dialogId);
// 1 "OK" or a click on the suggested name, 2 "Use a Different Name...", 0 "Cancel".
int RunMustIntroducePredefinedNameDialog(int builtinId, const char* suggestion);
// true for "OK" with the edit's text in typed (cut to size - 1 bytes); false for "Cancel".
bool RunChooseNameDialog(int builtinId, char* typed, size_t size);
// true for "OK" with request filled from the dialog; false for "Cancel" (request untouched).
bool RunTaylorSeriesDialog(TaylorSeriesRequest& request);
// Asks how to declare `name` with dialog templateId: the result of the host's AskDeclareName
// (base/host.h), with kind the class chosen in the combo for every result but Cancel.
int RunDeclareNameDialog(int templateId, const char* name, const int meanings[3], int& kind);
// "New Table", "ODE Solver" and "Initial Value": true for "OK" with the request filled (the
// range fields kept consistent while they are typed, a count of points that no table can hold
// refused at "OK"); false for "Cancel" (request untouched).
bool RunNewTableDialog(NewTableRequest& request);
bool RunOdeSolverDialog(OdeSolverRequest& request);
bool RunInitialValueDialog(DialogField& value);

// The dialog item's own text with its "%s" replaced by the name of built-in builtinId.
void FillItemWithBuiltinName(int itemId, int builtinId);
// Paints a dialog's name view: cleared to white, then the name (in the notebook's character set)
// centred in it as the notebook shows names.
void DrawNameView(DialogPicture& picture, const std::string& name);
// Paints a dialog's preview: DrawExprView of the expression set as the dialog's preview
// (DialogPreviewExpr, core/current_objects.h).
void DrawDialogPreview(DialogPicture& picture);
// Paints a dialog's expression view: cleared to white, then expr (null for none) centred in it
// in the current notebook's style. A failure while drawing leaves the view blank.
void DrawExprView(DialogPicture& picture, ObjHandle expr);

}  // namespace zv
