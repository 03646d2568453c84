// The layout context: the state of the one layout or drawing pass over a rich-text tree that runs
// at a time, and the passes themselves. Layout is incremental (only nodes whose laid-out flag is
// clear are laid out again; a laid-out child costs one zone move) and, like drawing, walks the
// tree with an explicit stack, so depth is bounded only by memory.
#pragma once

#include <cstdint>
#include <functional>

#include "base/zone.h"
#include "richtext/enode.h"
#include "richtext/text_style.h"

namespace zv {

class oMeasurePort;
class oGr;
class oWidget;

// The view lays formulas out with a layout context of its own under the same names: this one
// lives in namespace richtext.
namespace richtext {

// The notches of a highlight over several lines of a paragraph: its first line starts
// `firstIndent` in from the left edge and is `firstHeight` tall; its last line ends `lastCut`
// before the right edge and is `lastHeight` tall. All zero: a plain rectangle.
struct HiliteNotches {
  int32_t firstIndent = 0;
  int32_t firstHeight = 0;
  int32_t lastCut = 0;
  int32_t lastHeight = 0;
};

struct LayoutContext {
  Zone current;  // absolute zone of the node being handled
  int32_t currentWidth = 0;
  int32_t currentHeight = 0;
  oMeasurePort* measure = nullptr;
  oGr* draw = nullptr;
  TextStyle inherited;  // the natural text style with its size moved along the ladder
  bool frameMode = false;
  bool doubleMode = false;
  bool showRulers = false;
  int32_t frameUnit = 0;
  int32_t pads[3] = {};
  int32_t sizeUnit = 1;
  bool interruptible = false;
  bool drawing = false;
  // False while the caller wants every paragraph drawn directly rather than through its image
  // cache.
  bool imageCaching = true;
  // The paragraph being drawn into its image cache (none, nested paragraphs draw directly) and
  // the port the image is copied to afterwards.
  const eExpr* cacheOwner = nullptr;
  oGr* cachedPort = nullptr;
  // Set when pending input cut a drawing pass short (an image drawn then is not kept).
  bool drawCut = false;
  uint8_t colour = 0;          // the colour code the drawing port is set to
  ZonePoint paneOrigin;        // the editor pane origin
  // The window a press being hit-tested came from (a ruler drag follows the pointer there); none
  // outside a press.
  oWidget* pressWindow = nullptr;
  HiliteNotches notches;       // set by the last highlight area asked for
  int32_t maximumSize = 1024;  // the document's largest text size (double mode)
  int32_t rulerUnits = 3;      // the notebook's ruler unit: 0 inches, 1 cm, 2 points, 3 picas
  // True when a one-letter word names a declared name where the tree is laid out (such a word is
  // not an upright name). None: no word is a declared name.
  std::function<bool(const char* text)> declaredLetter;
  // Nodes laid out by the passes since the counter was last cleared (for the relayout tests).
  int64_t nodesLaidOut = 0;
};

LayoutContext& Layout();

}  // namespace richtext

// UnmarkTree, then SizeEObjectInPort with every mode off.
void SizeEObject(eExpr& node, oMeasurePort& port);
void SizeEObjectInPort(eExpr& node, oMeasurePort& port, bool frame, bool doubleMode, bool rulers);
// Draws the tree with its top-left at (x, y); the port also measures.
void DrawEObjectInPort(eExpr& node, oGr& port, bool frame, bool doubleMode, bool rulers, int32_t x,
                       int32_t y);
void SetLayoutModes(bool frame, bool doubleMode, bool rulers);
void ResolveInheritedStyle(const eExpr& node);
void ApplyChildSizeSteps(const eExpr& node);
// Lays the node out (only what is not laid out) with its zone at the origin.
void SizeChild(eExpr& node);
void DrawChild(eExpr& node);
// The node's zone from the editor pane origin; nodes not laid out are laid out first on a
// measuring port at the screen scale. Leaves the result in the current zone.
void AbsoluteZoneOf(eExpr& node);
void OffsetChildZone(eExpr& node, int32_t dx, int32_t dy);
// Offers the press to the node when both points lie in it (descending to the innermost child
// holding both); true when it took it.
bool ClickChildIfInside(eExpr& node, ZonePoint anchor, ZonePoint current, EditRange& out);
bool RightClickChildIfInside(eExpr& node, ZonePoint anchor, ZonePoint current, EditRange& out);
// Whether the last press was a double click (the window sets it).
bool& DoubleClickFlag();

}  // namespace zv
