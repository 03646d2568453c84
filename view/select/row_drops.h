// Moving rows by dragging them: each row offers three drop zones (inline at its right edge,
// indented under it, after its block) and a drop moves the dragged rows there.
#pragma once

#include <vector>

#include "base/zone.h"
#include "core/objects.h"

namespace zv {

// The drop zones of row j of container (empty zones have right <= left), in the coordinates of
// the row boxes; `first` is the first dragged row.
struct RowDropZones {
  Zone afterBlock;
  Zone indent;
  Zone inlineZone;
};
RowDropZones DropZonesOf(ObjHandle container, int j, ObjHandle first);

// Drops `dragged` (rows of container) at point on row j: false when no zone of row j holds the
// point. With commit the rows are moved, from the last to the first, with the zones' flags,
// and selected whole; without it `target` receives the zone that would take them (tested in
// the order indent, inline, after block).
bool DropRowsAt(ZonePoint point, bool commit, ObjHandle container, int j,
                const std::vector<ObjHandle>& dragged, Zone* target);
// The drop handler of the selection's drag: the selected rows, all of one container, dropped
// at point on the first shown row that offers a zone there. False when the selection is not
// such rows or no row takes them.
bool DragRowsTo(ZonePoint point, bool commit, Zone* target);

}  // namespace zv
