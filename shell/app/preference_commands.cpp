// The preference commands of the menus: each opens its dialog over the front notebook's settings
// and writes back what OK gave.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "algebra/name_list.h"
#include "base/alerts.h"
#include "base/errors.h"
#include "core/current_document.h"
#include "core/current_objects.h"
#include "core/name_binding.h"
#include "core/notebook_doc.h"
#include "core/notebook_settings.h"
#include "richtext/comments.h"
#include "shell/app/preference_dialogs.h"
#include "shell/app/shell_commands.h"
#include "shell/ui/dialog_toolkit.h"
#include "shell/ui/preferences.h"

namespace zv {
namespace {

// Packs red, green and blue as 0xRRGGBB, leaving out the fourth byte: {255, 128, 0} gives
// 0xFF8000, or 16744448.
int32_t PackedColour(const uint8_t (&rgb)[4]) { return rgb[0] << 16 | rgb[1] << 8 | rgb[2]; }

// The reverse of PackedColour: each cast keeps the low eight bits of the shifted value, and the
// fourth byte stays untouched.
void SetColour(uint8_t (&rgb)[4], uint32_t colour) {
  rgb[0] = static_cast<uint8_t>(colour >> 16);
  rgb[1] = static_cast<uint8_t>(colour >> 8);
  rgb[2] = static_cast<uint8_t>(colour);
}

std::string Shown(double x) { return FormatC("%lg", x); }

constexpr const char* kCommentsSection = "Comments";
constexpr const char* kWebImageKey = "WebImage";
constexpr const char* kMetafileImageKey = "MetafileImage";

// The fallback serves only a missing key. A stored value counts as on when it is exactly "yes";
// "Yes" or an empty value is off.
bool CommentPreferenceOn(const Settings& preferences, const char* key, bool fallback) {
  const std::string* value = preferences.Find(kCommentsSection, key);
  return value == nullptr ? fallback : *value == "yes";
}

// Keeps the comment picture forms in the preferences file, leaving its other settings as they are.
void SaveCommentPictureForms(const CommentPictureForms& forms) {
  Settings preferences = LoadPreferences();
  preferences.Set(kCommentsSection, kWebImageKey, forms.png ? "yes" : "no");
  preferences.Set(kCommentsSection, kMetafileImageKey, forms.native ? "yes" : "no");
  SavePreferences(preferences);
}

}  // namespace

void GraphCreationPrefsCommand(int) {
  if (gCurSettings == nullptr) return;
  NotebookSettings& settings = *gCurSettings;
  GraphCreationPrefsRequest request{PackedColour(settings.graphColor), settings.centreAxes != 0};
  const int result = RunGraphCreationPrefsDialog(request);
  if (result == 0) return;
  // The dialog has closed on "Other..." with request.colour still the earlier colour, which the
  // colour chooser starts from. Cancelling the chooser keeps that colour, but the axes choice
  // below is stored all the same.
  if (result == kOtherColourResult) {
    uint32_t colour = static_cast<uint32_t>(request.colour);
    if (AskUserColor(colour)) request.colour = static_cast<int32_t>(colour);
  }
  SetColour(settings.graphColor, static_cast<uint32_t>(request.colour));
  settings.centreAxes = request.centreAxes ? 1 : 0;
  ApplyDocumentSettings();
}

void GraphSavingPrefsCommand(int) {
  if (gCurSettings == nullptr) return;
  // The dialog works on 32 bits while the setting is a single byte, hence the copy and the
  // narrowing cast on the way back.
  int32_t code = gCurSettings->graphCache;
  if (RunGraphSavingPrefsDialog(code) == 0) return;
  gCurSettings->graphCache = static_cast<uint8_t>(code);
  ApplyDocumentSettings();
}

void GraphDrawingPrefsCommand(int) {
  if (gCurSettings == nullptr) return;
  NotebookSettings& s = *gCurSettings;
  // The order is a contract with the dialog: entry i here goes with request.shown[i] and with the
  // check box kGraphPrefsChecks[i].
  uint8_t* const fields[4] = {&s.animationBorder, &s.animationFrameNumber,
                              &s.animationParameterValue, &s.pixmapPictures};
  GraphPrefsRequest request;
  for (int i = 0; i < 4; ++i) request.shown[i] = *fields[i] != 0;
  if (RunGraphPrefsDialog(request) == 0) return;
  for (int i = 0; i < 4; ++i) *fields[i] = request.shown[i] ? 1 : 0;
  ApplyDocumentSettings();
}

void CommentPrefsCommand(int) {
  if (gCurSettings == nullptr) return;
  NotebookSettings& s = *gCurSettings;
  CommentPrefsRequest request;
  request.showRulers = s.showRulers != 0;
  // A stored unit outside the known range falls back to inches, because ConvertCommentWidth uses
  // the unit as an index into its table.
  request.unit = s.rulerUnits >= kInches && s.rulerUnits <= kPicas ? s.rulerUnits : kInches;
  // The width is kept in points and shown in the ruler's unit.
  request.width = Shown(ConvertCommentWidth(s.commentWidth, kPoints, request.unit));
  CommentPictureForms& forms = NotebookCommentPictureForms();
  request.imageFormats[1] = forms.png;
  request.imageFormats[2] = forms.native;
  if (RunCommentPrefsDialog(request) == 0) return;
  s.showRulers = request.showRulers ? 1 : 0;
  s.rulerUnits = request.unit;
  // A width that is no number leaves the width as it was.
  const double width = LeadingNumber(request.width);
  // Zero and negative widths are dropped as well. The conversion also holds the result between 20
  // and 2000 points: 50 inches would be 3600 points and is stored as 2000.
  if (width > 0)
    s.commentWidth =
        static_cast<int32_t>(std::lround(ConvertCommentWidth(width, request.unit, kPoints)));
  ApplyDocumentSettings();
  const CommentPictureForms chosen{request.imageFormats[1], request.imageFormats[2]};
  // The picture forms belong to the program's preferences, not to the notebook, so that file is
  // written only when one of them changed. forms refers to the live value, so the comparison has
  // to come before the assignment.
  if (chosen.png == forms.png && chosen.native == forms.native) return;
  forms = chosen;
  SaveCommentPictureForms(forms);
}

// Both forms are on when the preferences say nothing about them.
void LoadCommentPictureForms(const Settings& preferences) {
  CommentPictureForms& forms = NotebookCommentPictureForms();
  forms.png = CommentPreferenceOn(preferences, kWebImageKey, true);
  forms.native = CommentPreferenceOn(preferences, kMetafileImageKey, true);
}

void ArbitraryNamesCommand(int) {
  if (gCurDoc == nullptr || gCurSettings == nullptr) return;
  NotebookSettings& s = *gCurSettings;
  // Same order as request.bases and the dialog's three lists: constant, integer, variable.
  char* const bases[3] = {s.constantPrefix, s.integerPrefix, s.variablePrefix};
  // The lists offer the names declared in the main theory.
  const ObjHandle theory = CurrentTheory();
  SetCurrentTheory(gCurDoc->root);
  // RunGuarded hands a failure back as a code, so the line after it puts the user's theory back
  // whether or not the list could be built.
  const int failure = RunGuarded([] { BuildNameList(false, true, false, false); });
  SetCurrentTheory(theory);
  if (failure != 0) return AlertById(failure);
  ArbitraryNamesRequest request;
  for (int i = 0; i < 3; ++i) request.bases[i] = bases[i];
  request.serial = std::to_string(s.serialNumber);
  const int result = RunArbitraryNamesDialog(request);
  // Freed only after the dialog has ended, since its lists show these names, and before the Cancel
  // return so that both ways out release it.
  FreeNameList();
  if (result == 0) return;
  for (int i = 0; i < 3; ++i) {
    // Cut to one less than the buffer size, which leaves room for the terminating zero that the
    // size + 1 below copies.
    request.bases[i].resize(std::min(request.bases[i].size(), sizeof s.constantPrefix - 1));
    std::memcpy(bases[i], request.bases[i].c_str(), request.bases[i].size() + 1);
  }
  // A serial number that is no number, or out of range, leaves it as it was.
  int32_t serial = -1;
  const char* text = request.serial.c_str();
  while (*text == ' ') ++text;
  // from_chars does not skip blanks itself, hence the loop before it. Without a number, or on
  // overflow, it leaves serial at -1, which the range test refuses; "12abc" is read as 12.
  std::from_chars(text, request.serial.c_str() + request.serial.size(), serial);
  if (serial >= 0 && serial < kFreshNameModulus) s.serialNumber = serial;
  MarkNotebookChanged();
}

void PrintingPrefsCommand(int) {
  if (gCurSettings == nullptr) return;
  NotebookSettings& s = *gCurSettings;
  std::string header = s.printHeader;
  if (RunNotebookPrintingPrefsDialog(header) == 0) return;
  // Cut so that the text and its terminating zero fit the fixed buffer in the settings.
  header.resize(std::min(header.size(), sizeof s.printHeader - 1));
  std::memcpy(s.printHeader, header.c_str(), header.size() + 1);
  MarkNotebookChanged();
}

// The integration settings belong to the program's run, not to the notebook's file.
void NumericIntegrationCommand(int) {
  if (gCurSettings == nullptr) return;
  NotebookSettings& s = *gCurSettings;
  double* const tolerances[3] = {&s.yTolerance, &s.doubleIntegralTolerance,
                                 &s.tripleIntegralTolerance};
  IntegrationSettingsRequest request;
  for (int i = 0; i < 3; ++i) request.tolerances[i] = Shown(*tolerances[i]);
  request.coarsest = s.coarsestResolution;
  request.finest = s.finestResolution;
  if (RunNumericIntegrationSettingsDialog(request) == 0) return;
  for (int i = 0; i < 3; ++i) {
    const double value = LeadingNumber(request.tolerances[i]);
    // Each tolerance is judged by itself: an unusable one keeps its old value while the others are
    // still taken.
    if (UsableTolerance(value)) *tolerances[i] = value;
  }
  s.coarsestResolution = request.coarsest;
  s.finestResolution = request.finest;
}

}  // namespace zv
