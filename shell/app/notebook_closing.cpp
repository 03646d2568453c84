/*
 * Ends the program's notebooks one after another or first asks them all, depending on the caller.
 */
#include "shell/app/notebook_closing.h"

#include <vector>

#include "base/alerts.h"
#include "base/host.h"
#include "core/notebook_view.h"
#include "shell/app/app_context.h"
#include "shell/app/notebook_window.h"

namespace zv {

bool CloseAllNotebooks(bool emergency) {
  // Front to back, so the notebook the user sees is asked first.
  while (NotebookWindowCount() > 0) {
    NotebookWidget* widget = FrontNotebookWidget();
    // With no notebook in front, the first view in the list is taken, so the loop can still go on.
    if (widget == nullptr) widget = WidgetOfView(static_cast<NotebookView*>(ViewList().first()));
    if (widget == nullptr) break;
    if (emergency) {
      delete widget->pane();
    } else if (!widget->pane()->close()) {
      return false;
    }
  }
  RequestQuit(0);
  return true;
}

bool QueryCloseAllNotebooks() {
  std::vector<NotebookWidget*> widgets;
  for (void* item = ViewList().first(); item != nullptr; item = ViewList().next())
    if (NotebookWidget* widget = WidgetOfView(static_cast<NotebookView*>(item)))
      widgets.push_back(widget);
  // The walk over ViewList() ends before canClose() puts questions to the user.
  for (NotebookWidget* widget : widgets)
    if (!widget->canClose()) return false;
  return true;
}

void QuitOutOfMemory() {
  AlertById(kErrOutOfMemoryQuit);
  // The copies come first, because the emergency close deletes the panes without calling close().
  CurrentHost().SaveRecoveryCopies();
  CloseAllNotebooks(true);
  RequestQuit(1);
}

}  // namespace zv
