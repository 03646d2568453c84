// The preference dialogs of graphs, comments, printing and numeric integration, and the menu
// commands that open them over the front notebook's settings. Each dialog works on a copy of
// its request: OK (result 1) copies it back, Cancel (0) leaves it as it was.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class Settings;

constexpr int kGraphCreationPrefsDialog = 4126;
constexpr int kAxisColourCombo = 7529;
constexpr int kCentreAxesCheck = 7530;
constexpr int kGraphSavingPrefsDialog = 4127;
constexpr int kGraphSavingCombo = 7788;
constexpr int kGraphPrefsDialog = 4128;
constexpr int kGraphPrefsChecks[4] = {8040, 8041, 8042, 8044};  // border, frame, parameter, pixmap
constexpr int kCommentPrefsDialog = 4129;
constexpr int kShowRulersCheck = 8293;
constexpr int kCommentWidthEdit = 8295;
constexpr int kFirstUnitRadio = 8297;  // inches, centimetres, points, picas
constexpr int kImageFormatChecks[3] = {8302, 8303, 8304};
constexpr int kArbitraryNamesDialog = 4130;
constexpr int kBaseNameLists[3] = {8551, 8552, 8553};  // real or complex, integer, variable
constexpr int kSerialNumberEdit = 8554;
constexpr int kPrintingPrefsDialog = 4131;
constexpr int kPrintHeaderEdit = 8807;
constexpr int kIntegrationSettingsDialog = 4133;
constexpr int kToleranceEdits[3] = {9322, 9324, 9326};  // single, double, triple and higher
constexpr int kCoarsestCombo = 9328;
constexpr int kFinestCombo = 9330;
// The result of Graph Creation Preferences when "Other..." colour was chosen: the caller asks
// for the colour.
constexpr int kOtherColourResult = 9;

struct GraphCreationPrefsRequest {
  int32_t colour = 0;  // 0xRRGGBB
  bool centreAxes = false;
};
struct GraphPrefsRequest {
  bool shown[4] = {};  // animation border, frame number, parameter value; paint-style pixmap
};
enum CommentUnit { kInches, kCentimetres, kPoints, kPicas };
struct CommentPrefsRequest {
  bool showRulers = false;
  std::string width;  // in `unit`
  int32_t unit = kInches;
  bool imageFormats[3] = {true, false, false};  // black and white, web, metafile
};
// The bases of new constants and variables, chosen among the notebook's declared names (the
// engine's name list, built by the caller), and the serial number of the next one.
struct ArbitraryNamesRequest {
  std::string bases[3];  // real or complex constant, integer constant, variable
  std::string serial;
};
struct IntegrationSettingsRequest {
  std::string tolerances[3];
  int32_t coarsest = 0;
  int32_t finest = 0;
};

int RunGraphCreationPrefsDialog(GraphCreationPrefsRequest& request);  // 1, 0 or 9
int RunGraphSavingPrefsDialog(int32_t& savingCode);
int RunGraphPrefsDialog(GraphPrefsRequest& request);
int RunCommentPrefsDialog(CommentPrefsRequest& request);
// A base whose name is not in its list, and a list with no name chosen, keep the base.
int RunArbitraryNamesDialog(ArbitraryNamesRequest& request);
int RunNotebookPrintingPrefsDialog(std::string& header);
int RunNumericIntegrationSettingsDialog(IntegrationSettingsRequest& request);

// A comment width typed in unit `from`, in unit `to`: kept within 20 to 2000 points and rounded
// to a thousandth of its size (a power of ten).
double ConvertCommentWidth(double width, int from, int to);
// x rounded to one significant digit (x > 0).
double RoundToOneDigit(double x);
// Whether an integration tolerance can be used: 1e-13 to 0.5.
bool UsableTolerance(double value);

// Takes the forms in which comments keep their pictures in notebook files from the user's
// preferences ("Comments": "WebImage" and "MetafileImage", "yes" or "no"; both on when not set).
// Comment Prefs writes them back when OK changes them.
void LoadCommentPictureForms(const Settings& preferences);

// The commands: each dialog over the front notebook's settings, applied on OK.
void GraphCreationPrefsCommand(int code);
void GraphSavingPrefsCommand(int code);
void GraphDrawingPrefsCommand(int code);
void CommentPrefsCommand(int code);
void ArbitraryNamesCommand(int code);
void PrintingPrefsCommand(int code);
void NumericIntegrationCommand(int code);

}  // namespace zv
