// The style readout of the comment editor: the combined style of what the edited comment selects,
// which the palette's comment-font button shows as its font name, size and faces. The editor
// gathers it after each command; when it differs from what was shown, the listener the program
// installs is told, so that the button is drawn again.
#pragma once

#include <string>

#include "base/zone.h"
#include "ports/colours.h"
#include "richtext/text_style.h"

namespace zv {

class eExpr;
class oGr;
struct EditorState;

// A size of -1 means nothing to show; below that a relative step (-1000 + steps, -2000 none), 0
// and above points.
constexpr int32_t kReadoutBlank = -1;
constexpr int kStrFaceLetters = 102;

struct StyleReadoutState {
  TextStyle readout;  // gathered last
  TextStyle shown;    // published last
  void (*changed)() = nullptr;
};
StyleReadoutState& StyleReadout();

// The readout from the state's ranges (blank without a state or a range).
void GatherSelStyle(const EditorState* state);
// Publishes the readout when asked unconditionally or when it differs from what was shown: it
// becomes the shown style, the font in use is announced, and the listener is told. Whether it was
// published.
bool UpdateStyleReadout(bool always);
// Gathers from the state and publishes when changed.
void RefreshStyleReadout(const EditorState* state);

// The face letters of the style whose face fields equal v (1 on, 0 off).
std::string FaceLetters(const TextStyle& style, int v);
// The font name as the button shows it: the default text font for an unchanged or mixed name,
// a long name shortened to its head, "..", and its tail.
std::string ShortFontName(const char* name);
// "name size faces" as the button shows the style; empty for a blank readout.
std::string StyleSampleText(const TextStyle& style);
// The comment-font button's face: the published readout as a sample of its style, drawn over the
// button inside rect; nothing for a blank readout or an unset rectangle.
void DrawStyleSample(oGr& port, const Zone& rect, const RGBColour& ink);

}  // namespace zv
