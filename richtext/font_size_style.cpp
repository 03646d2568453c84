/*
 * Turns a text style into a request for the Font Size Style dialog and the answer back into a
 * style. EditSelectionStyle gathers the selection's style into the shared dialogStyle,
 * AskFontSizeStyle shows and rewrites that record, and the result is passed on as the pending
 * style. A style's size is either points or, when negative, a number of steps added to
 * kSizeUnchanged; FillRequest and AnsweredSize must keep to the same coding.
 */
#include "richtext/font_size_style.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "base/app_strings.h"
#include "base/host.h"
#include "ports/fonts.h"
#include "richtext/editor.h"
#include "richtext/editor_styles.h"
#include "richtext/selection_style.h"
#include "richtext/size_ladder.h"
#include "richtext/style_table.h"

namespace zv {
namespace {

constexpr int kStrFontRule = 79;
// Lies far outside the range of -20 to 50 steps, so it cannot be taken for a step count.
constexpr int32_t kNoSteps = -7777;
constexpr int32_t kFewestSteps = -20;
constexpr int32_t kMostSteps = 50;
constexpr int32_t kSmallestPoints = 6;
constexpr uint8_t kHighestFaceCode = 5;
constexpr uint8_t kHighestSqueezeCode = 3;

FontSizeStyleDialog gDialog = nullptr;

int32_t ShownFace(uint8_t code, uint8_t highest) { return code > highest ? 0 : code; }

uint8_t FaceCode(int32_t code) { return static_cast<uint8_t>(code & 0xFF); }

// The leading decimal number of the text (0 when there is none), held to 32 bits.
int64_t LeadingNumber(const std::string& text) {
  // strtoll itself stops at the 64-bit limits; holding the result to 32 bits leaves room to negate
  // it and add to it later without overflow.
  return std::clamp<long long>(std::strtoll(text.c_str(), nullptr, 10), INT32_MIN, INT32_MAX);
}

std::string Decimal(int32_t n) {
  // The longest value, -2147483648, needs 12 bytes with its ending zero.
  char text[16];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(n));
  return text;
}

// Fills the request from the style; the steps the style has (kNoSteps for a size in points).
int32_t FillRequest(const TextStyle& style, FontSizeStyleRequest& request) {
  // A name starting with '*' means the family is kept, so the dialog shows the natural style's
  // font as the selected one.
  request.keepSameFamily = style.fontName[0] == '*';
  request.family = FontNumberOfName(request.keepSameFamily
                                        ? StyleRecord(kNaturalStyle).fontName
                                        : style.fontName);
  int32_t steps = kNoSteps;
  if (style.size < 0) {
    // A size of kSizeUnchanged - 3 gives -3, shown as 3 steps smaller. Zero steps are shown as 0
    // steps larger.
    steps = style.size - kSizeUnchanged;
    request.sizeMode = steps < 0 ? kSizeStepsSmaller : kSizeStepsLarger;
    request.size = Decimal(steps < 0 ? -steps : steps);
  } else {
    request.sizeMode = kSizeInPoints;
    request.size = Decimal(style.size);
  }
  request.bold = ShownFace(style.bold, kHighestFaceCode);
  request.italic = ShownFace(style.italicCode(), kHighestFaceCode);
  request.underline = ShownFace(style.underline, kHighestFaceCode);
  request.squeeze = ShownFace(style.squeeze(), kHighestSqueezeCode);
  return steps;
}

// The size the answer asks for: steps held to 20 down and 50 up, points to 6 .. the largest font
// size (a beep when the number had to be held). Any number typed is held, however long: a size
// beyond the largest would make a notebook that cannot be read back.
int32_t AnsweredSize(const FontSizeStyleRequest& request, bool relative, int32_t steps) {
  const int64_t n = LeadingNumber(request.size);
  int64_t size = n;
  int64_t low = kSmallestPoints, high = kLargestFontSize;
  if (request.sizeMode != kSizeInPoints) {
    size = kSizeUnchanged + (request.sizeMode == kSizeStepsSmaller ? -n : n);
    // The dialog showed the steps the style already had, so just the difference is kept: a style
    // at 2 larger, answered with 5 larger, gives kSizeUnchanged + 3. The limits apply to this
    // difference.
    if (relative && steps != kNoSteps) size -= steps;
    low = kSizeUnchanged + kFewestSteps;
    high = kSizeUnchanged + kMostSteps;
  }
  if (size >= low && size <= high) return static_cast<int32_t>(size);
  CurrentHost().Beep();
  return static_cast<int32_t>(size < low ? low : high);
}

}  // namespace

void SetFontSizeStyleDialog(FontSizeStyleDialog dialog) { gDialog = dialog; }

int AskFontSizeStyle(bool relative, const std::string& ruleText) {
  EditorStyleState& styles = EditorStyles();
  FontSizeStyleRequest request;
  request.ruleText = ruleText;
  const int32_t steps = FillRequest(styles.dialogStyle, request);
  // Only an answer of 1 goes on; otherwise dialogStyle is left exactly as it was.
  if (gDialog == nullptr || gDialog(request) != 1) return 0;

  TextStyle& style = styles.dialogStyle;
  // A negative family number names no font, so it also keeps the family.
  if (request.keepSameFamily || request.family < 0) {
    style.setName("*");
  } else {
    char name[32];
    GetFontFaceName(request.family, name);
    style.setName(name);
  }
  style.size = AnsweredSize(request, relative, steps);
  style.bold = FaceCode(request.bold);
  style.underline = FaceCode(request.underline);
  style.setItalicCode(FaceCode(request.italic));
  style.setSqueeze(FaceCode(request.squeeze));
  // Must follow setItalicCode, whose result it reads back. The plain italic field tells just on,
  // off or unchanged, so a nonzero code other than kStyleUnchanged becomes 1.
  style.italic = style.italicCode() == kStyleUnchanged ? kStyleUnchanged
                                                       : (style.italicCode() != 0 ? 1 : 0);
  styles.reset = false;
  return kFontSizeStyleAccepted;
}

int EditSelectionStyle() {
  EditorStyleState& styles = EditorStyles();
  // The shared record still holds the previous answer and must be cleared before collecting. With
  // no editor bound, this cleared style is what the dialog shows.
  ResetTextStyle(styles.dialogStyle);
  if (const EditorState* state = Editor().bound) {
    // True for the first range alone, so that CollectSelectionStyle can tell the start of a
    // selection from its further ranges.
    bool first = true;
    for (const EditRange& range : state->ranges) {
      CollectSelectionStyle(range, styles.dialogStyle, first, true);
      first = false;
    }
  }
  NormalizeTextStyle(styles.dialogStyle);
  const int answer = AskFontSizeStyle(true, LoadAppString(kStrFontRule));
  const TextStyle chosen = styles.dialogStyle;
  SetPendingStyle(chosen);
  return answer;
}

}  // namespace zv
