// Dragging the selection: a press with Control inside the highlighted selection picks it up.
// While it moves, the drop handlers are asked in turn whether the point is a target, and the
// first target found is lit up; on the release the first handler that takes the point makes the
// drop (substituting dropped equations, taking a part into an empty slot once that is switched
// on, isolating or moving a part over its equals sign, moving terms within their sum or product,
// moving rows). Escape pressed during the drag, or a release where nothing takes the selection,
// changes nothing; a drop the handlers refuse changes nothing either, and says why. A release over
// another window of the program goes to the drop the program installed for it (another notebook
// takes a copy). A double click with Control inside the selection folds its rows or simplifies it.
#pragma once

#include <functional>

#include "base/zone.h"

namespace zv {

class oWidget;

// The strings the status line shows after a drag that made no drop.
constexpr int kStrDropNoTarget = 1440;
constexpr int kStrDropCancelled = 1441;

enum class DragOutcome {
  kDropped,
  kNoTarget,   // released where no handler takes the selection
  kCancelled,  // Escape was pressed, or the window went away
  kRefused,    // the handler raised an error: `failure` is its id
};
struct DragResult {
  DragOutcome outcome = DragOutcome::kNoTarget;
  int failure = 0;
};

// A drop over another window of the program: true when that window took the selection dropped at
// point (view coordinates of port, the window the drag started in). The program installs it;
// without it a drag drops only into its own window.
using DropElsewhere = std::function<bool(oWidget& port, ZonePoint point)>;
void InstallDropElsewhere(DropElsewhere drop);

// A double click with Control inside the selection: the selected rows fold or unfold when the
// first entry is a row, anything else is simplified (in place with Alt held, as Simplify does).
void ComputeSelectionOnDoubleClick();
// Drags the selection from point (view coordinates of port) until the button is released; a
// release over another window goes to the installed DropElsewhere first.
DragResult DragSelection(oWidget& port, ZonePoint point);
// The id of the status line's text for a drag's result, or 0 for a drop made.
int DragStatusText(const DragResult& result);

}  // namespace zv
