/*
 * Shifts a label's box sideways, never up or down, clear of the corner controls. Each control
 * whose rows the box meets tightens a left or right limit, and the box is then moved to fit
 * between the two.
 */
#include "graphs/label_room.h"

#include <algorithm>

#include "graphs/corner_buttons.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_metrics.h"
#include "ports/zone_utils.h"

namespace zv {
namespace {

// The frame's line and a pixel of white beside it.
constexpr int32_t kFrameClearance = 2;

// Half-open rows: a box whose bottom equals top only touches the band and does not meet it.
bool MeetsRows(const Zone& box, int32_t top, int32_t bottom) {
  return box.top < bottom && box.bottom > top;
}

}  // namespace

Zone KeptInLabelRoom(Zone box) {
  const GraphCoords& c = CurrentGraphCoords();
  const Zone& frame = c.box;
  if (frame.right <= frame.left || frame.bottom <= frame.top) return box;
  const int32_t corner = CurrentGraphMetrics().icon;
  int32_t left = frame.left + kFrameClearance;
  int32_t right = frame.right - kFrameClearance;
  const Zone strip = CornerButtonStrip();
  if (strip.right > strip.left && MeetsRows(box, strip.top, strip.bottom))
    right = std::min(right, strip.left);
  if (MeetsRows(box, frame.bottom - corner, frame.bottom)) {
    right = std::min(right, frame.right - corner);
    if (c.is3D) left = std::max(left, frame.left + corner);
  }
  if (MeetsRows(box, frame.top, frame.top + corner)) left = std::max(left, frame.left + corner);
  // The left limit is applied last, so a box wider than the room starts at the left limit and runs
  // over on the right.
  if (box.right > right) OffsetZone(box, right - box.right, 0);
  if (box.left < left) OffsetZone(box, left - box.left, 0);
  return box;
}

}  // namespace zv
