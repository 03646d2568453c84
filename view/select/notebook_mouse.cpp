#include "view/select/notebook_mouse.h"

#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "ports/widget.h"
#include "ports/zone_utils.h"
#include "view/edit/statement_edits.h"
#include "view/layout/graph_props.h"
#include "view/layout/layout_context.h"
#include "view/layout/math_style.h"
#include "view/select/highlight.h"
#include "view/select/right_click.h"
#include "view/select/selection_drag.h"

namespace zv {
namespace {

// What a click sets for its length: its keys, its window and the layout context, put back
// however the click ends.
class ClickScope {
 public:
  ClickScope(oWidget& port, const ClickKeys& keys) : keys_(CurrentClickKeys()), port_(ClickPort()) {
    CurrentClickKeys() = keys;
    ClickPort() = &port;
  }
  ~ClickScope() {
    CurrentClickKeys() = keys_;
    ClickPort() = port_;
  }
  ClickScope(const ClickScope&) = delete;
  ClickScope& operator=(const ClickScope&) = delete;

 private:
  LayoutContextScope layout_;
  ClickKeys keys_;
  oWidget* port_;
};

// Hides the selection while it changes, and shows it again also when a failure unwinds.
class HiliteOff {
 public:
  HiliteOff() { SetSelHilite(false); }
  ~HiliteOff() { SetSelHilite(true); }
  HiliteOff(const HiliteOff&) = delete;
  HiliteOff& operator=(const HiliteOff&) = delete;
};

// The selection the click started from, with the entry of the click added.
void ShowEntry(const Selection& base, const SelEntry& entry) {
  HiliteOff off;
  SetSelection(base);
  if (entry.obj && IsLiveEntry(entry)) Select_Nowin(entry.obj, entry.range);
}

// The click and the drag that follows it.
int ClickAndTrack(NotebookView* view, oWidget& port, ZonePoint point, const ClickKeys& keys) {
  NotebookDoc* doc = view != nullptr ? view->doc : nullptr;
  if (doc == nullptr || !doc->root) return 0;
  view->activate();
  CountEdits(0);
  ClickScope scope(port, keys);
  SetMathStyle(&doc->settings);
  UseLayoutPort(&port);
  if (GraphBodies* bodies = InstalledGraphBodies();
      bodies != nullptr && bodies->stopMotionAt(point))
    return 0;
  if (keys.control && FindSelAtPoint(point, nullptr, nullptr)) {
    if (!keys.doubleClick) return DragStatusText(DragSelection(port, point));
    ComputeSelectionOnDoubleClick();
    return 0;
  }
  if (!keys.shift) {
    HiliteOff off;
    ClearSelection();
  }
  const Selection base = doc->selection;
  SelEntry entry;
  ClickRoot(doc->root, point, point, entry);
  if (!entry.obj) return 0;
  ShowEntry(base, entry);
  const win::HWND window = port.window();
  if (window == nullptr) return 0;
  win::UpdateWindow(window);
  // From here on the points only choose the entry: nothing is folded, opened or queued again.
  CurrentClickKeys().dragging = true;
  const ObjHandle root = doc->root;
  auto follow = [&base, root, point, window](ZonePoint current) {
    SelEntry moved;
    ClickRoot(root, point, current, moved);
    ShowEntry(base, moved);
    win::UpdateWindow(window);
  };
  port.trackMouse(follow, [&follow](ZonePoint current) {
    follow(current);
    return 1;
  }, nullptr);
  return 0;
}

}  // namespace

int NotebookClick(NotebookView* view, oWidget& port, ZonePoint point, const ClickKeys& keys) {
  const int status = ClickAndTrack(view, port, point, keys);
  // A click that took the selection out of the statement being typed in ends its edit.
  EndStatementEditIfLeft();
  return status;
}

void SelectAtPoint(NotebookView* view, oWidget& port, ZonePoint point) {
  NotebookDoc* doc = view != nullptr ? view->doc : nullptr;
  if (doc == nullptr || !doc->root) return;
  view->activate();
  ClickKeys keys;
  keys.dragging = true;
  ClickScope scope(port, keys);
  SetMathStyle(&doc->settings);
  UseLayoutPort(&port);
  HiliteOff off;
  ClearSelection();
  SelEntry entry;
  ClickRoot(doc->root, point, point, entry);
  if (entry.obj && IsLiveEntry(entry)) Select_Nowin(entry.obj, entry.range);
}

int NotebookRightClick(NotebookView* view, oWidget& port, ZonePoint point) {
  NotebookDoc* doc = view != nullptr ? view->doc : nullptr;
  if (doc == nullptr || !doc->root) return 0;
  view->activate();
  ClickScope scope(port, ClickKeys{});
  SetMathStyle(&doc->settings);
  UseLayoutPort(&port);
  return RClickRoot(doc->root, point, point).item;
}

void TrackDrag(const Zone& zone, oWidget& port, const std::function<void(ObjHandle, oWidget&)>& finish, ObjHandle obj) {
  bool pressed = true;
  port.invertZone(zone);
  auto show = [&](ZonePoint point) {
    const bool inside = PtInZone(zone, point);
    if (inside == pressed) return;
    port.invertZone(zone);
    pressed = inside;
  };
  const int released = port.trackMouse(show, [&](ZonePoint point) {
    show(point);
    if (!pressed) return 0;
    port.invertZone(zone);
    pressed = false;
    return 1;
  }, nullptr);
  if (released == 1) finish(obj, port);
}

}  // namespace zv
