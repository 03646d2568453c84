// What the editor draws over its tree: the highlight of every selected range and the caret, and
// the mouse drag that builds a range. Drawing happens at paint time, on the pane's port.
#pragma once

#include <vector>

#include "base/zone.h"
#include "richtext/enode.h"

namespace zv {

class DcPort;

// One area of the editor's highlight: a caret (one pixel wide or high) or a selection.
struct EditorHilite {
  Zone zone;
  bool caret;
};

// Draws every range of the bound editor on the port: carets (inverted, when the phase is on) and,
// when asked, selections (highlighted).
void DrawEditorHilites(DcPort& port, bool caretPhase, bool highlights);
// The areas of every range of the bound editor, from the editor pane origin.
std::vector<EditorHilite> EditorHiliteAreas();
// The area a range's highlight covers, from the editor pane origin.
Zone RangeHiliteArea(const EditRange& range);

// The mouse drag: the press hit-tests the root with the anchor, each move with the anchor and the
// pointer (a pointer outside the root's zone is pulled into it), the release adds the range.
bool BeginEditorDrag(ZonePoint point);
void TrackEditorDrag(ZonePoint point);
void EndEditorDrag();
// The range the drag has built so far.
const EditRange& DragRange();

}  // namespace zv
