/*
 * Follows the mouse while the selection is dragged, lights up the target under it and makes the
 * drop on release. DragSelection runs the tracking loop, in which TargetFeedback asks the handlers
 * with commit off; after the release the installed drop for other windows is asked first, then the
 * same handlers in the same order with commit on. The outcome goes back as a DragResult, which
 * DragStatusText turns into a string id.
 */
#include "view/select/selection_drag.h"

#include <utility>

#include "base/errors.h"
#include "core/current_objects.h"
#include "core/outline_edit.h"
#include "core/selection.h"
#include "derive/commands.h"
#include "ports/widget.h"
#include "view/select/drop_targets.h"
#include "view/select/row_drops.h"

namespace zv {
namespace {

using DropHandler = bool (*)(ZonePoint point, bool commit, Zone* target);

// In the order they are asked.
constexpr DropHandler kDropHandlers[] = {DropEquationsAt, DropTakeAt, DropIsolateAt, DropCommuteAt,
                                         DropOnGraphs, DragRowsTo};

// Only the four edges are compared; the other fields of a Zone play no part.
bool SameZone(const Zone& a, const Zone& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The drop over windows other than the drag's own, as the program installed it.
DropElsewhere& InstalledDropElsewhere() {
  // Built on first use, so it can be installed at any time; installing an empty function turns
  // such drops off again.
  static DropElsewhere drop;
  return drop;
}

// GetAsyncKeyState sets the top bit while the key is down, which makes its result negative.
bool EscapeHeld() { return win::GetAsyncKeyState(win::VK_ESCAPE) < 0; }

// The lit-up target of the drag, inverted on the port while shown.
class TargetFeedback {
 public:
  explicit TargetFeedback(oWidget& port) : port_(port) {}
  ~TargetFeedback() { hide(); }
  TargetFeedback(const TargetFeedback&) = delete;
  TargetFeedback& operator=(const TargetFeedback&) = delete;

  void showAt(ZonePoint point) {
    Zone target{};
    bool found = false;
    for (DropHandler handler : kDropHandlers) {
      if (handler(point, false, &target)) {
        found = true;
        break;
      }
    }
    // Nothing is redrawn while the target stays the same, which avoids flicker as the mouse moves
    // within one zone.
    if (found == shown_ && (!found || SameZone(target, zone_))) return;
    // The old zone must be inverted back before zone_ is overwritten, since a second inversion of
    // the same zone is what removes it.
    hide();
    if (!found) return;
    zone_ = target;
    port_.invertZone(zone_);
    shown_ = true;
  }
  void hide() {
    if (shown_) port_.invertZone(zone_);
    shown_ = false;
  }

 private:
  oWidget& port_;
  Zone zone_{};
  bool shown_ = false;
};

}  // namespace

void InstallDropElsewhere(DropElsewhere drop) { InstalledDropElsewhere() = std::move(drop); }

void ComputeSelectionOnDoubleClick() {
  const Selection* selection = CurrentSelection();
  if (selection == nullptr || SelectionCount(*selection) == 0) return;
  // The first entry alone decides between folding and simplifying.
  if (IsStructuralObj(selection->entries[0].obj)) ToggleCollapseSel();
  else SimplifyCommand();
}

DragResult DragSelection(oWidget& port, ZonePoint point) {
  bool cancelled = false;
  ZonePoint last = point;
  {
    // The feedback lives in an inner block so that its highlight is gone before a handler changes
    // the notebook.
    TargetFeedback feedback(port);
    auto follow = [&](ZonePoint current) {
      last = current;
      // Once set, cancelled stays set: letting go of Escape does not resume the drag.
      if (!cancelled && EscapeHeld()) cancelled = true;
      if (cancelled)
        feedback.hide();
      else
        feedback.showAt(current);
    };
    follow(point);
    const int released = port.trackMouse(
        follow,
        [&](ZonePoint current) {
          follow(current);
          return 1;
        },
        nullptr);
    if (released == 0) cancelled = true;  // the window went away
    if (!cancelled) feedback.hide();
  }
  if (cancelled) return {DragOutcome::kCancelled, 0};
  bool dropped = false;
  const int failure = RunGuarded([&] {
    // An error raised in here ends the drop and comes back as a non-zero id, which is reported as
    // a refusal.
    if (const DropElsewhere& elsewhere = InstalledDropElsewhere(); elsewhere && elsewhere(port, last)) {
      dropped = true;
      return;
    }
    for (DropHandler handler : kDropHandlers) {
      if (handler(last, true, nullptr)) {
        dropped = true;
        return;
      }
    }
  });
  if (failure != 0) {
    ClearFailing();
    return {DragOutcome::kRefused, failure};
  }
  return {dropped ? DragOutcome::kDropped : DragOutcome::kNoTarget, 0};
}

int DragStatusText(const DragResult& result) {
  switch (result.outcome) {
    case DragOutcome::kDropped:
      return 0;
    case DragOutcome::kNoTarget:
      return kStrDropNoTarget;
    case DragOutcome::kCancelled:
      return kStrDropCancelled;
    case DragOutcome::kRefused:
      return result.failure;
  }
  return 0;
}

}  // namespace zv
