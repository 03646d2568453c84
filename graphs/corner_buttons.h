// The four buttons in the top-right corner of a graph's frame: knife mode, the rocket zoom, the
// resolution (its upper half one step finer, its lower half one coarser) and the header lines.
// Their zones follow the icon size of the layout; their pictures are drawn from code with the
// frame. A press on one is tracked (the button shows pressed while the pointer stays on it) and
// acts at a release on it.
#pragma once

#include <cstdint>

#include "base/zone.h"
#include "core/objects.h"

namespace zv {

class oGr;

// Graph flags of knife mode: on, and kept on after a drag.
constexpr uint8_t kGraphKnife = 0x02;
constexpr uint8_t kGraphKnifeSticky = 0x08;

// Button codes: 0 knife, 1 rocket, 2 resolution, 3 header lines; add kUpperHalf or kLowerHalf
// for a half of the button.
constexpr int kKnifeButton = 0, kRocketButton = 1, kResolutionButton = 2, kHeaderButton = 3;
constexpr int kUpperHalf = 16, kLowerHalf = 32;
// The finest resolution exponent (2^10 + 1 points a side).
constexpr int kFinestResolution = 10;

// The zone of a button (or half) of the current graph; empty when the graph is too small for
// the buttons.
Zone CornerButtonZone(int code);
// The column the buttons stand in (a click there is the buttons'); empty when too small.
Zone CornerButtonStrip();
// Draws the buttons into the current graph's frame (knife on and header lines shown alternate).
void DrawCornerButtons(oGr& port, ObjHandle graph);

// A press at point (port coordinates) in the graph whose box stands at origin: tracks and runs
// the button hit; true when the point lay in the button column.
bool ClickCornerButton(ObjHandle graph, ZonePoint point, ZonePoint origin);

// Each axis range twice as wide about its middle, or with `zoomIn` half as wide; the graph is
// redrawn.
void ZoomGraph(ObjHandle graph, bool zoomIn, ZonePoint origin);
// The resolution exponent moved by delta within 0...10; the plots sample again at the new one.
void ChangeGraphResolution(ObjHandle graph, int delta);

}  // namespace zv
