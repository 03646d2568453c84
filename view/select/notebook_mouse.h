// The notebook view's mouse-down: the entry under the pointer is shown at once, worked out again
// as the pointer moves with the button held (the panorama scrolls when it is held outside), and
// stays selected when the button is released.
#pragma once

#include "base/zone.h"
#include "view/select/click.h"

namespace zv {

class NotebookView;
class oWidget;

// A click at point (view coordinates) in view, whose window is port. Without Shift the
// selection is emptied first; with it the entry is added (or removes an entry it covers or is
// covered by). Returns once the button is up. When the window is closed during the drag,
// nothing of the view is touched after the loop. With Control, a press inside the highlighted
// selection drags it instead (see selection_drag.h). Returns the id of a text for the status
// line (a drag that made no drop says why), or 0.
int NotebookClick(NotebookView* view, oWidget& port, ZonePoint point, const ClickKeys& keys);
// Selects in view (made the current one) what a click at point would select, with none of a
// click's other effects (nothing opens, folds or is edited); nothing when no object is there.
void SelectAtPoint(NotebookView* view, oWidget& port, ZonePoint point);

}  // namespace zv
