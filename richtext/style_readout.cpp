/*
 * Works out which style the selected text shows and presents it as text and as a drawn sample.
 * Gathering resolves each range against its enclosing boxes and combines the results into the
 * readout; publishing copies that to the shown style and calls the listener. Drawing reads the
 * shown style, so a gathered change stays invisible until it is published. The font-name and
 * face-letter helpers build the text of the sample.
 */
#include "richtext/style_readout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/app_strings.h"
#include "core/current_document.h"
#include "core/notebook_settings.h"
#include "ports/display.h"
#include "ports/fonts.h"
#include "ports/port.h"
#include "richtext/editor.h"
#include "richtext/layout.h"
#include "richtext/selection_style.h"
#include "richtext/style_changes.h"
#include "richtext/style_table.h"

namespace zv {
namespace {

constexpr size_t kLongFontName = 15;
constexpr size_t kFontNameHead = 6;
constexpr size_t kFontNameTail = 5;
// Where each face's letter stands in the face-letter string.
constexpr int kBoldLetter = 0, kItalicLetter = 1, kUnderlineLetter = 2, kSlantLetter = 7,
              kObliqueLetter = 8, kAttributeLetter = 10;
constexpr uint8_t kItalicKindOn = 1, kItalicKindOblique = 3, kItalicKindSlant = 4;
constexpr char kSampleFace[] = "Helvetica";  // the palette's plain face
constexpr int kSamplePoints = 14;
constexpr int kScaleOne = 16;  // sixteenths of the screen's whole scale

TextStyle BlankStyle() {
  TextStyle style;
  ResetTextStyle(style);
  style.size = kReadoutBlank;
  return style;
}

char Letter(int position) {
  const char* letters = LoadAppString(kStrFaceLetters);
  // A string that is missing or too short yields '?', so position 10 needs at least eleven
  // letters.
  return letters != nullptr && std::strlen(letters) > static_cast<size_t>(position) ? letters[position]
                                                                                    : '?';
}

}  // namespace

StyleReadoutState& StyleReadout() {
  static StyleReadoutState state{BlankStyle(), BlankStyle(), nullptr};
  return state;
}

void GatherSelStyle(const EditorState* state) {
  TextStyle readout = BlankStyle();
  // The first range replaces the blank style instead of being combined with it; otherwise the
  // blank's size of -1 would take part in the comparison.
  bool first = true;
  // The inherited style is the layout's; the query leaves it as it found it.
  const TextStyle inherited = richtext::Layout().inherited;
  if (state != nullptr) {
    for (const EditRange& range : state->ranges) {
      if (range.node == nullptr) continue;
      TextStyle own;
      CollectSelectionStyle(range, own, true, false);
      // The range's style over the natural style stepped by the boxes that enclose it.
      ResolveInheritedStyle(*range.node);
      TextStyle resolved = richtext::Layout().inherited;
      MergeTextStyle(resolved, own);
      if (first) {
        readout = resolved;
        first = false;
      } else {
        CombineTextStyles(readout, resolved);
      }
    }
  }
  richtext::Layout().inherited = inherited;
  StyleReadout().readout = readout;
}

bool UpdateStyleReadout(bool always) {
  StyleReadoutState& state = StyleReadout();
  // Comparing with the shown style keeps the listener quiet while the selection moves through text
  // of one style.
  if (!always && TextStyleEquals(state.readout, state.shown)) return false;
  // Stored before the listener runs, so that a redraw it starts already sees the new style.
  state.shown = state.readout;
  // A relative size or the name "*" names no definite font to announce.
  if (state.shown.size >= 0 && state.shown.fontName[0] != '*') FontUseHook(state.shown.fontName);
  if (state.changed != nullptr) state.changed();
  return true;
}

void RefreshStyleReadout(const EditorState* state) {
  GatherSelStyle(state);
  UpdateStyleReadout(false);
}

std::string FaceLetters(const TextStyle& style, int v) {
  std::string letters;
  if (style.bold == v) letters += Letter(kBoldLetter);
  const uint8_t kind = style.italicCode();
  // Italic has several kinds when on, each with its own letter, but a single off state, code 0. An
  // unchanged or mixed code adds no letter.
  if (v == kStyleOn) {
    if (kind == kItalicKindOn) letters += Letter(kItalicLetter);
    if (kind == kItalicKindOblique) letters += Letter(kObliqueLetter);
    if (kind == kItalicKindSlant) letters += Letter(kSlantLetter);
  } else if (kind == 0) {
    letters += Letter(kItalicLetter);
  }
  if (style.underline == v) letters += Letter(kUnderlineLetter);
  if (style.squeeze() == v) letters += Letter(kAttributeLetter);
  return letters;
}

std::string ShortFontName(const char* name) {
  std::string shown = name[0] == '*' || name[0] == '?' ? StyleRecord(kNaturalStyle).fontName : name;
  if (shown.size() <= kLongFontName) return shown;
  // The tail starts at an even offset, which leaves five or six characters. "Century Schoolbook"
  // has 18, so (18 - 5) rounds down to 12 and the result is "Centur..olbook".
  const size_t tail = (shown.size() - kFontNameTail) & ~size_t{1};
  return shown.substr(0, kFontNameHead) + ".." + shown.substr(tail);
}

std::string StyleSampleText(const TextStyle& style) {
  if (style.size == kReadoutBlank) return {};
  char size[16] = "";
  if (style.size < 0) {
    // Relative sizes show their signed steps: -998 prints "+2" and -1000 prints "+0". A mixed size
    // leaves the text empty, with both spaces around it kept.
    if (style.size != kSizeMixed) std::snprintf(size, sizeof size, "%+d", style.size + 1000);
  } else {
    std::snprintf(size, sizeof size, "%d", static_cast<int>(style.size));
  }
  std::string name = ShortFontName(style.fontName);
  // The notebook's symbol face stands in for the Symbol font where it is chosen and installed.
  if (name == "Symbol" && gCurSettings != nullptr && gCurSettings->symbolFontChoice != 0 &&
      DravinFace() >= 0)
    name = "Dravin";
  return name + " " + size + " " + FaceLetters(style, kStyleOn);
}

void DrawStyleSample(oGr& port, const Zone& rect, const RGBColour& ink) {
  // Left and right both at 0 mark a rectangle that has not been set.
  if (rect.left == 0 && rect.right == 0) return;
  const TextStyle& readout = StyleReadout().shown;
  const std::string text = StyleSampleText(readout);
  if (text.empty()) return;
  // The sample's face is the readout's own unless that is mixed, missing or a symbol font.
  FontDescription sample;
  std::strncpy(sample.face, kSampleFace, sizeof sample.face - 1);
  // Works on a copy, so that normalizing does not alter the published style.
  TextStyle normal = readout;
  NormalizeTextStyle(normal);
  const char fontClass = FontClassOfFace(normal.fontName);
  if (fontClass != '?' && fontClass != 's') {
    std::strncpy(sample.face, normal.fontName, sizeof sample.face - 1);
    // strncpy writes no terminator when the name fills the space, so it is set here.
    sample.face[sizeof sample.face - 1] = '\0';
  }
  sample.bold = normal.bold == kStyleOn ? 1 : 0;
  sample.italic = normal.italic == kStyleOn ? 1 : 0;
  sample.underline = normal.underline == kStyleOn ? 1 : 0;
  // The sample has a fixed size; the style's own size appears only as a number in the text.
  sample.size = kSamplePoints;
  const int font = FontNumberForSpec(sample);
  // Scale 32 gives a unit of 2 and so a left margin of 8; the lower bound of 1 keeps the margin at
  // small scales.
  const int unit = std::max(1, ScreenTextScale() / kScaleOne);
  const Zone saved = port.clip;
  // Clips to the part of the button inside the port's current clip, which is put back after
  // drawing.
  Zone inside{std::max(rect.left, saved.left), std::max(rect.top, saved.top),
              std::min(rect.right, saved.right), std::min(rect.bottom, saved.bottom), 0, 0};
  port.clipToZone(&inside);
  // The vertical position is three quarters of the way down: top 10 and bottom 30 give 25.
  port.drawDeluxeString(text.c_str(), font, rect.left + 4 * unit, (rect.top + 3 * rect.bottom) / 4,
                        ink, kCopyMode);
  port.clipToZone(&saved);
}

}  // namespace zv
