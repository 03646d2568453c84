// The preference commands of the menus: each opens its dialog over the front notebook's settings
// and writes back what OK gave.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/notebook_settings.h"
#include "shell/app/preference_dialogs.h"
#include "shell/app/shell_commands.h"
#include "shell/ui/dialog_toolkit.h"

namespace zv {
namespace {

int32_t PackedColour(const uint8_t (&rgb)[4]) { return rgb[0] << 16 | rgb[1] << 8 | rgb[2]; }

void SetColour(uint8_t (&rgb)[4], uint32_t colour) {
  rgb[0] = static_cast<uint8_t>(colour >> 16);
  rgb[1] = static_cast<uint8_t>(colour >> 8);
  rgb[2] = static_cast<uint8_t>(colour);
}

std::string Shown(double x) { return FormatC("%lg", x); }

}  // namespace

void GraphCreationPrefsCommand(int) {
  if (gCurSettings == nullptr) return;
  NotebookSettings& settings = *gCurSettings;
  GraphCreationPrefsRequest request{PackedColour(settings.graphColor), settings.centreAxes != 0};
  const int result = RunGraphCreationPrefsDialog(request);
  if (result == 0) return;
  if (result == kOtherColourResult) {
    uint8_t rgb[3];
    if (AskUserColor(rgb)) request.colour = rgb[0] << 16 | rgb[1] << 8 | rgb[2];
  }
  SetColour(settings.graphColor, static_cast<uint32_t>(request.colour));
  settings.centreAxes = request.centreAxes ? 1 : 0;
  ApplyDocumentSettings();
}

void GraphSavingPrefsCommand(int) {
  if (gCurSettings == nullptr) return;
  int32_t code = gCurSettings->graphCache;
  if (RunGraphSavingPrefsDialog(code) == 0) return;
  gCurSettings->graphCache = static_cast<uint8_t>(code);
  ApplyDocumentSettings();
}

void GraphDrawingPrefsCommand(int) {
  if (gCurSettings == nullptr) return;
  NotebookSettings& s = *gCurSettings;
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
  request.unit = s.rulerUnits >= kInches && s.rulerUnits <= kPicas ? s.rulerUnits : kInches;
  // The width is kept in points and shown in the ruler's unit.
  request.width = Shown(ConvertCommentWidth(s.commentWidth, kPoints, request.unit));
  if (RunCommentPrefsDialog(request) == 0) return;
  s.showRulers = request.showRulers ? 1 : 0;
  s.rulerUnits = request.unit;
  // A width that is no number leaves the width as it was.
  const double width = LeadingNumber(request.width);
  if (width > 0)
    s.commentWidth =
        static_cast<int32_t>(std::lround(ConvertCommentWidth(width, request.unit, kPoints)));
  ApplyDocumentSettings();
}

void PrintingPrefsCommand(int) {
  if (gCurSettings == nullptr) return;
  NotebookSettings& s = *gCurSettings;
  std::string header = s.printHeader;
  if (RunNotebookPrintingPrefsDialog(header) == 0) return;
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
    if (UsableTolerance(value)) *tolerances[i] = value;
  }
  s.coarsestResolution = request.coarsest;
  s.finestResolution = request.finest;
}

}  // namespace zv
