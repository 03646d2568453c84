// What the pointer over a graph shows: the region under it (which sets the cursor: a graph's
// body pans or turns it, or cuts with the knife), the help id of the control there, and the zone
// inside which that answer stays the same.
#pragma once

#include "base/zone.h"
#include "core/objects.h"
#include "view/select/hover.h"

namespace zv {

// Regions of a graph, as cursor kinds: the controls and the frame show the arrow.
constexpr int kGraphRegionControls = 0;
constexpr int kGraphRegionBody = 6;
constexpr int kGraphRegionKnife = 7;
constexpr int kGraphRegionStickyKnife = 8;

// Help ids of the graph's controls; 0 where there is none. The type icon at the top left has the
// help of a proposition's icon.
constexpr int kHelpTypeIcon = 375;
constexpr int kHelpKnifeButton = 398;  // to 401 for the four corner buttons
constexpr int kHelpResizeCorner = 402;
constexpr int kHelpResetCorner = 403;
constexpr int kHelpKnifeBody = 404;
constexpr int kHelpHeaderLines = 405;
constexpr int kHelpAnimationLine = 406;
constexpr int kHelpGraphPropositions = 407;

// The answer for point (port coordinates) in the graph whose layout box is `layoutBox`: the
// region as the cursor kind, the help id (0 where there is none) and the zone. Sets up the
// graph's coordinates (callers keep the current ones around it when they matter).
HoverAnswer GraphCursorRegion(ObjHandle graph, ZonePoint point, const Zone& layoutBox);

}  // namespace zv
