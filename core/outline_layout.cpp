// The outline layout of a container's propositions.
#include <algorithm>
#include <vector>

#include "core/containers.h"
#include "core/outline_rows.h"
#include "core/view_services.h"

namespace zv {
namespace {

constexpr int kShownLevels = 250;  // rows deeper than this are never shown
constexpr int kCollapsedExtra = 3;
constexpr int kCaseTheoryExtraIcons = 2;  // icon mode from which case theories indent more

}  // namespace

// Places propositions in one pass: x runs along the current row, rowTop and rowHeight track its
// vertical extent. Left and top of zone are input; right and bottom are set from the result.
void LayoutOutline(ObjHandle container, Zone& zone) {
  ViewServices& view = View();
  int icon = view.IconSize();
  bool extraIndent = TypeOf(container) == 'T' && view.IconMode() >= kCaseTheoryExtraIcons;
  int x = zone.left, rowTop = zone.top, rowHeight = 0, widest = 0;
  int hideBelow = kShownLevels, level = 0;
  int first = FirstProp(container);
  for (int i = first; i < ChildCount(container); ++i) {
    ObjHandle prop = ChildAt(container, i);
    if (!prop) continue;
    ObjHeader& header = Hdr(prop);
    int v = header.outlineLevel;
    bool inlineProp = v == kOutlineInline;
    if (!inlineProp) level = v;
    // level keeps the value of the last row start, so inline propositions are hidden with their
    // row. After a folded row at level 2, level 3 is hidden and the next level 2 row shows again
    // and resets the limit.
    if (level > hideBelow) {
      header.flags = static_cast<uint8_t>((header.flags | kObjHidden) & ~kObjSizeValid);
      header.box = Zone{};
      continue;
    }
    header.flags &= static_cast<uint8_t>(~kObjHidden);
    if (!inlineProp) hideBelow = kShownLevels;
    view.SizeObj(prop);
    // The header is fetched again because sizing may grow records and move their blocks, leaving
    // the earlier reference stale.
    const Zone& box = Hdr(prop).box;
    int width = box.right - box.left, height = box.bottom - box.top;
    if (inlineProp) {
      MoveObjBoxTo(prop, x, rowTop);
      rowHeight = std::max(rowHeight, height);
    } else {
      widest = std::max(widest, x);
      // The extra indent covers the first row and the rows under it, and ends for good at the next
      // level 0 row.
      if (v == 0 && i > first) extraIndent = false;
      x = zone.left + v * icon + (extraIndent ? icon + 2 : 0);
      rowTop += rowHeight;
      MoveObjBoxTo(prop, x, rowTop);
      rowHeight = height;
      if (Hdr(prop).flags & kObjCollapsed) {
        hideBelow = v;
        rowHeight += kCollapsedExtra;
      }
    }
    x += width;
  }
  zone.bottom = rowTop + rowHeight;
  int right = std::max(widest, x);
  // Rounds down to a multiple of 32 after adding 34, which leaves at least 3 spare: 93 gives 96,
  // 94 gives 128.
  if (TypeOf(container) == 'T') right = (right + 34) / 32 * 32;
  zone.right = right;
  zone.axis = 8;
}

std::vector<Zone> ShownPropZones(ObjHandle container, const Zone& zone, ZonePoint origin) {
  std::vector<Zone> covered;
  for (int i = FirstProp(container); i < ChildCount(container); ++i) {
    ObjHandle prop = ChildAt(container, i);
    if (!prop || (Hdr(prop).flags & kObjHidden)) continue;
    const Zone& box = Hdr(prop).box;
    Zone cut{std::max(zone.left, box.left + origin.x), std::max(zone.top, box.top + origin.y),
             std::min(zone.right, box.right + origin.x), std::min(zone.bottom, box.bottom + origin.y)};
    // Boxes that merely touch the zone's edge give an empty cut and are dropped.
    if (cut.left < cut.right && cut.top < cut.bottom) covered.push_back(cut);
  }
  return covered;
}

}  // namespace zv
