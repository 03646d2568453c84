#include "view/edit/table_clipboard.h"

#include <memory>
#include <string>

#include "base/alerts.h"
#include "base/errors.h"
#include "core/current_document.h"
#include "core/engine_services.h"
#include "core/input_streams.h"
#include "core/lock_streams.h"
#include "core/selection.h"
#include "core/streams.h"
#include "core/table_text.h"
#include "core/undo_journal.h"
#include "core/view_services.h"
#include "platform/sys/clipboard.h"
#include "view/edit/edit_bracket.h"

namespace zv {

void CopyTableData(ObjHandle table) {
  RefuseIfLocked(nullptr);
  oOMemoryStream out(1000);
  WriteTableCells(table, out);
  if (!PutClipboardText(out.text())) EditBeep();
}

void PasteTableData(ObjHandle table) {
  RefuseIfLocked(nullptr);
  std::string text;
  if (!GetClipboardText(text)) return;
  UndoReset();
  UndoSave(ParentOf(table), IndexInParent(table));
  const int failure = RunGuarded([&] {
    std::unique_ptr<oIStream> in = NewMemoryInStream(text.data(), text.size());
    ReadTableData(table, -1, *in);
  });
  if (failure != 0) {
    ClearFailing();
    // The journal puts back a copy of the table as it was before the paste, in place of the
    // record read into: nothing may go on pointing at that record.
    ClearSelection();
    RunGuarded([] { UndoRollBack(); });
    ClearFailing();
    View().ResizeAll(gCurDoc);
    AlertById(failure);
    return;
  }
  Engine().PropositionChanged(table);
  View().ReLayoutObj(table);
  View().ShowSelection();
  MarkNotebookChanged();
}

}  // namespace zv
