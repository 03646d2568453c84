// The layout context: the one global state of the layout engine. It holds the port that text is
// measured with and the port drawn into, the metrics derived from the port's scale and the
// installed math style, the current size and bracket levels, the result registers of the Size
// handler that just ran, the drawing origin and the area being painted.
//
// Handlers pass no context: every routine that changes the size level, the origin or drawBox
// restores it before it returns. An entry point that installs a port (painting, printing, a
// preview, a picture, a hover tip) holds a LayoutContextScope, so that a layout nested inside
// another (a picture drawn while a window paints) leaves the outer one as it found it.
#pragma once

#include <cstdint>

#include "core/notebook_settings.h"
#include "base/zone.h"

namespace zv {

class oMeasurePort;
class oGr;

// The three typesetting sizes.
constexpr int kNormalLevel = 0;
constexpr int kScriptLevel = 1;
constexpr int kScriptScriptLevel = 2;
constexpr int kSizeLevels = 3;

// Bracket levels: the bracket drawn around an object when its parent brackets it.
constexpr int kParenthesis = 0;
constexpr int kSquareBracket = 1;
constexpr int kBrace = 2;

// The font sets of the math style: one font number per size level each.
enum MathFontSet { kTextFontSet = kTextFonts, kNameFontSet = kItalicFonts, kBoldFontSet = kBoldFonts,
                   kSymbolFontSet = kSymbolFonts };

// The style the layout runs with: the document's settings it came from (read only) and the fonts
// and options in force, copied so that installing a style never writes into a document.
struct MathStyle {
  const NotebookSettings* settings = nullptr;
  int32_t sizes[kSizeLevels] = {12, 9, 7};  // points
  int32_t fonts[kMathFontStyles][kSizeLevels] = {};
  bool italicNames = false;
  bool digitsDescend = false;
  bool autoCollapse = false;
  int32_t iconMode = 0;
};

struct BoxMetrics {
  int32_t width = 0;
  int32_t height = 0;
  int32_t axis = 0;
};

struct LayoutContext {
  oMeasurePort* layoutPort = nullptr;
  oGr* drawPort = nullptr;
  int32_t unit = 16;
  int32_t halfUnit = 8;
  int32_t quarterUnit = 4;  // the bracket pad
  int32_t lineWidth = 1;    // a hairline: the port's whole scale
  int32_t doubleLine = 2;
  int32_t penWidth = 1;
  int32_t finePen = 1;
  int32_t levelSize[kSizeLevels] = {12, 9, 7};  // pixels
  int32_t collapsedWidth[kSizeLevels] = {24, 18, 14};
  int32_t halfLevel[kSizeLevels] = {6, 4, 3};
  int32_t axisHeight[kSizeLevels] = {3, 2, 1};  // the axis above the text baseline
  int32_t thickRule[kSizeLevels] = {1, 1, 1};
  int32_t thinRule[kSizeLevels] = {1, 1, 1};
  int32_t iconSize = 8;
  int32_t iconShift = 0;
  int32_t iconHalf = 4;
  int sizeLevel = kNormalLevel;
  int bracketLevel = kParenthesis;
  int32_t boxWidth = 0;
  int32_t boxHeight = 0;
  int32_t boxAxis = 0;
  BoxMetrics childMetrics[4];
  int32_t originX = 0;
  int32_t originY = 0;
  Zone drawBox;
  Zone updateRect;
  MathStyle style;
};

// The global context.
LayoutContext& Layout();

// Saves the whole layout context and puts it back when it goes out of scope.
class LayoutContextScope {
 public:
  LayoutContextScope();
  ~LayoutContextScope();
  LayoutContextScope(const LayoutContextScope&) = delete;
  LayoutContextScope& operator=(const LayoutContextScope&) = delete;

 private:
  friend void ForgetLayoutPort(const oMeasurePort* port);
  LayoutContext saved_;
  LayoutContextScope* outer_;
};

// Restores the context's drawBox when it goes out of scope (a walk leaving an object).
class DrawBoxScope {
 public:
  DrawBoxScope() : saved_(Layout().drawBox) {}
  ~DrawBoxScope() { Layout().drawBox = saved_; }
  DrawBoxScope(const DrawBoxScope&) = delete;
  DrawBoxScope& operator=(const DrawBoxScope&) = delete;

 private:
  Zone saved_;
};

// A port that goes away (a window closed, even during a modal loop) stops being the layout or
// draw port of the context and of every saved one, so that no scope puts it back.
void ForgetLayoutPort(const oMeasurePort* port);

// Installs port as the layout port and derives every metric from its scales and the installed
// style's sizes (SetMathStyle runs first).
void SetLayoutPort(oMeasurePort* port);
// Makes port the port drawn into and the layout port.
void UseLayoutPort(oGr* port);

// The level scripts are set at: 1 below level 0, 2 below levels 1 and 2.
constexpr int ScriptLevel(int level) { return level == kNormalLevel ? kScriptLevel : kScriptScriptLevel; }

// The result registers.
inline void SetBoxResult(int32_t width, int32_t height, int32_t axis) {
  LayoutContext& c = Layout();
  c.boxWidth = width;
  c.boxHeight = height;
  c.boxAxis = axis;
}

}  // namespace zv
