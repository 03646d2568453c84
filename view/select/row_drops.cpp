/*
 * Works out where dragged rows may land and moves them there. DragRowsTo checks the selection and
 * walks the container's rows, and DropRowsAt tests the point against the zones DropZonesOf
 * computes for one row. Preview and drop take this same path, told apart by commit, so both find a
 * target by the same tests. Computing zones overwrites the layout's shared drawBox.
 */
#include "view/select/row_drops.h"

#include <algorithm>

#include "core/containers.h"
#include "core/outline_edit.h"
#include "core/outline_rows.h"
#include "core/selection.h"
#include "core/view_services.h"
#include "view/layout/layout.h"

namespace zv {
namespace {

constexpr int32_t kInlineInside = 4;
constexpr int32_t kInlineOutside = 28;
constexpr int32_t kIndentRight = 48;

// The right and bottom edges are outside, so two zones that only touch never both hold a point,
// and an empty zone holds none.
bool Holds(const Zone& zone, ZonePoint p) {
  return p.x >= zone.left && p.x < zone.right && p.y >= zone.top && p.y < zone.bottom;
}

// GetAbsBox leaves its result in the shared drawBox; the copy survives the next call, which
// overwrites that box.
Zone AbsBox(ObjHandle obj) {
  GetAbsBox(obj);
  return Layout().drawBox;
}

bool IsDragged(ObjHandle row, const std::vector<ObjHandle>& dragged) {
  return std::find(dragged.begin(), dragged.end(), row) != dragged.end();
}

}  // namespace

RowDropZones DropZonesOf(ObjHandle container, int j, ObjHandle first) {
  RowDropZones zones;
  const LayoutContext& c = Layout();
  const ObjHandle row = ChildAt(container, j);
  const Zone r = AbsBox(row);
  const int count = ChildCount(container);
  const bool rowInline = IsInlineProp(row);
  // A zone is left out when the first dragged row already has the place it stands for; here,
  // inline right after this row.
  const bool firstInlineAfter =
      j + 1 < count && ChildAt(container, j + 1) == first && IsInlineProp(first);
  // A row whose right edge is at 500 gets an inline zone from x 496 up to 528.
  if (!firstInlineAfter)
    zones.inlineZone =
        Zone{r.right - kInlineInside, r.top, r.right + kInlineOutside, r.bottom, 0, 0};
  const int next = NextRowStart(container, j);
  const bool firstIndentedAfter = next < count && ChildAt(container, next) == first &&
                                  OutlineLevel(first) == OutlineLevel(row) + 1;
  if (!rowInline && !firstIndentedAfter)
    zones.indent = Zone{r.left + c.iconSize,
                        r.bottom - c.iconHalf,
                        r.left + kIndentRight,
                        r.bottom + c.iconHalf,
                        0,
                        0};
  const int end = BlockEnd(container, j);
  const bool firstAfterBlock =
      end < count && ChildAt(container, end) == first && OutlineLevel(first) == OutlineLevel(row);
  if (!rowInline && !firstAfterBlock) {
    // Centred on the line under the block: the top of the row that follows, or the container's
    // bottom when the block is last.
    const int32_t y = end < count ? AbsBox(ChildAt(container, end)).top : AbsBox(container).bottom;
    zones.afterBlock = Zone{r.left, y - c.iconHalf, r.left + c.iconSize, y + c.iconHalf, 0, 0};
  }
  return zones;
}

bool DropRowsAt(ZonePoint point, bool commit, ObjHandle container, int j,
                const std::vector<ObjHandle>& dragged, Zone* target) {
  if (dragged.empty()) return false;
  const RowDropZones zones = DropZonesOf(container, j, dragged.front());
  const bool afterBlock = Holds(zones.afterBlock, point);
  const bool indent = Holds(zones.indent, point);
  const bool inlineMove = Holds(zones.inlineZone, point);
  if (!afterBlock && !indent && !inlineMove) return false;
  if (!commit) {
    if (target != nullptr)
      *target = indent ? zones.indent : inlineMove ? zones.inlineZone : zones.afterBlock;
    return true;
  }
  // The handle is kept because moves shift the rows, so j may go stale; both indices are looked up
  // again for each move.
  const ObjHandle targetRow = ChildAt(container, j);
  // Every move names the same target row, so the last dragged row goes first and the earlier ones
  // follow it.
  for (auto it = dragged.rbegin(); it != dragged.rend(); ++it) {
    if (ParentOf(*it) != container) continue;
    MoveRowBlock(container, IndexInParent(*it), IndexInParent(targetRow), afterBlock, indent,
                 inlineMove);
    View().ShowSelection();
  }
  ClearSelection();
  for (ObjHandle row : dragged) Select_Nowin(row, kRangeWhole);
  return true;
}

bool DragRowsTo(ZonePoint point, bool commit, Zone* target) {
  Selection* selection = CurrentSelection();
  if (selection == nullptr || SelectionCount(*selection) == 0) return false;
  std::vector<ObjHandle> dragged;
  ObjHandle container;
  for (int k = 0, n = SelectionCount(*selection); k < n; ++k) {
    const ObjHandle obj = selection->entries[k].obj;
    if (!IsLiveEntry(selection->entries[k]) || !IsStructuralObj(obj)) return false;
    const ObjHandle parent = ParentOf(obj);
    if (!parent || !IsContainer(parent) || (container && parent != container)) return false;
    container = parent;
    dragged.push_back(obj);
  }
  const int count = ChildCount(container);
  for (int j = FirstProp(container); j < count;) {
    const ObjHandle row = ChildAt(container, j);
    if (!row || IsDragged(row, dragged) || (Hdr(row).flags & kObjHidden)) {
      // A dragged row is skipped with its whole block, so that rows are not dropped among their
      // own subordinate rows.
      j = row ? BlockEnd(container, j) : j + 1;
      continue;
    }
    if (DropRowsAt(point, commit, container, j, dragged, target)) return true;
    ++j;
  }
  return false;
}

}  // namespace zv
