// The defaults of the headless view services that work on a document or a view. They stand above
// the document and the view, which call the view services themselves.
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "core/view_services.h"

namespace zv {

void ViewServices::ResizeAll(NotebookDoc* doc) { ClearLayoutFlagsOf(doc); }

void ViewServices::BringViewToFront(NotebookView* view) { view->activate(); }

}  // namespace zv
