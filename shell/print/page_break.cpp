/*
 * Makes page break objects and puts one into the current notebook: insertion comes first, then
 * layout, the undo record and the change mark.
 */
#include "shell/print/page_break.h"

#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/selection.h"
#include "core/undo_journal.h"
#include "core/view_services.h"

namespace zv {

ObjHandle NewPageBreak() { return NewObj('B', 0); }

void PageBreakCommand(int) {
  NotebookDoc* doc = gCurDoc;
  if (doc == nullptr) return;
  const ObjHandle selected = doc->selection.entries[0].obj;
  // Worked out before ClearSelection, since it comes from the selection's first entry.
  const ObjHandle anchor = selected != kNoObj ? OwningProp(selected) : kNoObj;
  ClearSelection();
  const ObjHandle pageBreak = NewPageBreak();
  InsertPropAfter(pageBreak, anchor);
  View().ReLayoutObj(pageBreak);
  UndoReset();
  UndoSavePropIns(pageBreak);
  View().ShowSelection();
  MarkNotebookChanged();
}

}  // namespace zv
