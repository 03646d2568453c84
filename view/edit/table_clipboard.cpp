#include "view/edit/table_clipboard.h"

#include <memory>
#include <string>

#include "base/alerts.h"
#include "base/errors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/engine_services.h"
#include "core/lock_streams.h"
#include "core/owned_obj.h"
#include "core/selection.h"
#include "core/table_record.h"
#include "core/table_text.h"
#include "core/undo_journal.h"
#include "core/view_services.h"
#include "platform/sys/clipboard.h"
#include "view/edit/edit_bracket.h"

namespace zv {
namespace {

// A new table of the kind holding the text's points (start 0, increment 1 unless the text has a
// domain column).
OwnedObj TableFromText(const std::string& text, bool complex) {
  OwnedObj table(complex ? NewComplexTable(0, 1, 0, nullptr) : NewRealTable(0, 1, 0, nullptr));
  std::unique_ptr<oIStream> in = NewMemoryInStream(text.data(), text.size());
  ReadTableData(table.get(), -1, *in);
  return table;
}

}  // namespace

void CopyTableData(ObjHandle table) {
  RefuseIfLocked(nullptr);
  const std::string text = TableDataText(table);
  if (!PutClipboardRenderings({{kPlainTextMime, text}, {kTableDataMime, text}})) EditBeep();
}

bool PasteTableFromClipboard(ObjHandle after) {
  RefuseIfLocked(nullptr);
  std::string text;
  if (!GetClipboardData(kTableDataMime, text)) return false;
  OwnedObj table;
  // Three columns are too many for a real table (771): they are a complex table's.
  if (RunGuarded([&] { table = TableFromText(text, false); }) != 0) {
    ClearFailing();
    table = TableFromText(text, true);
  }
  const ObjHandle inserted = table.get();
  ClearSelection();
  UndoReset();
  InsertPropAfter(table.release(), after != kNoObj ? OwningProp(after) : kNoObj);
  UndoSavePropIns(inserted);
  View().ReLayoutObj(inserted);
  Select_Nowin(ChildAt(inserted, 0), kRangeWhole);
  View().ShowSelection();
  MarkNotebookChanged();
  return true;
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
