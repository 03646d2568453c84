#include "shell/app/notebook_drop.h"

#include <string>

#include "core/current_document.h"
#include "core/lock_streams.h"
#include "core/notebook_view.h"
#include "ole/paste.h"
#include "ole/selection_copy.h"
#include "platform/win/win.h"
#include "ports/widget.h"
#include "shell/app/notebook_window.h"
#include "view/select/notebook_mouse.h"
#include "view/select/selection_drag.h"

namespace zv {
namespace {

// The drop at point of source's view: false when no other notebook window is under it.
bool DropIntoAnotherNotebook(oWidget& source, ZonePoint point) {
  win::POINT screen{point.x + source.originX, point.y + source.originY};
  if (source.window() == nullptr || !win::ClientToScreen(source.window(), &screen)) return false;
  NotebookWidget* target = NotebookWidgetAt(screen.x, screen.y);
  if (target == nullptr || target == &source) return false;
  RefuseIfLocked(target->view()->doc);
  // The copy is made in the notebook dragged from, which a lock keeps from being copied out of.
  const std::string text = SelectionAsText();
  if (text.empty()) return false;
  // The window dragged from stays the front one.
  struct FrontAgain {
    NotebookView* front = gFrontView;
    ~FrontAgain() {
      if (front != nullptr) front->activate();
    }
  } frontAgain;
  win::POINT client = screen;
  win::ScreenToClient(target->window(), &client);
  SelectAtPoint(target->view(), *target, target->fromClient({client.x, client.y}));
  PasteText(text, true);
  target->layOut();
  return true;
}

}  // namespace

void InstallNotebookDrop() { InstallDropElsewhere(DropIntoAnotherNotebook); }

}  // namespace zv
