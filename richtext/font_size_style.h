// The Font Size Style step of the comment editor: the common style of the selection shown in the
// Font Size Style dialog as a rule (family or the same family, points or steps smaller or larger,
// the four faces), and the dialog's answer turned back into the style the next apply writes.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

// The comment editor's commands: ask for the rule and apply it; apply the last rule without asking.
constexpr int kCodeFontSizeStyle = 0x6400;
constexpr int kCodeApplyFontSizeStyle = 0x6401;
constexpr int kFontSizeStyleAccepted = 33;

// Size modes of the dialog.
constexpr int32_t kSizeInPoints = 0;
constexpr int32_t kSizeStepsSmaller = 1;
constexpr int32_t kSizeStepsLarger = 2;

// What the Font Size Style dialog shows and answers. The face codes are those of the combos:
// 1 on, 0 off, 2 the same, and for italic 3 alphabetics, 4 non-functions.
struct FontSizeStyleRequest {
  int32_t family = -1;  // face number of the font list; in: the one to show selected
  bool keepSameFamily = false;
  int32_t sizeMode = kSizeInPoints;
  std::string size;
  int32_t bold = 0;
  int32_t italic = 0;
  int32_t underline = 0;
  int32_t squeeze = 0;
  std::string ruleText;  // the dialog's heading
};

// Runs the dialog: 1 for OK with the request filled from it, 0 for Cancel (the request as it
// came). Installed by the program's dialogs; without one every request is cancelled.
using FontSizeStyleDialog = int (*)(FontSizeStyleRequest& request);
void SetFontSizeStyleDialog(FontSizeStyleDialog dialog);

// Shows the editor's dialog style in the dialog and, on OK, makes the answer the dialog style
// (the natural-style flag cleared). With relative set, steps asked for are counted from the steps
// the style already had. Returns kFontSizeStyleAccepted for OK, 0 for Cancel.
int AskFontSizeStyle(bool relative, const std::string& ruleText);
// The common style of the bound editor's selection shown in the dialog; whatever the answer, the
// dialog style becomes the pending style. Returns AskFontSizeStyle's answer.
int EditSelectionStyle();

}  // namespace zv
