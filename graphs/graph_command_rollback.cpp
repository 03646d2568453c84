#include "graphs/graph_command_rollback.h"

#include "base/errors.h"
#include "core/notebook_doc.h"
#include "core/selection.h"
#include "core/table_record.h"
#include "core/undo_journal.h"
#include "derive/statement_flags.h"
#include "derive/working_statements.h"

namespace zv {
namespace {

bool IsWorking(ObjHandle prop) {
  if (TypeOf(prop) == 'N') return (TableOf(prop).flags & kTableWorking) != 0;
  return IsStatement(prop) && HasStatementFlag(prop, kStatementDefinition);
}

}  // namespace

GraphCommandRollback::GraphCommandRollback(NotebookDoc& doc)
    : doc_(doc),
      serialNumber_(doc.settings.serialNumber),
      macroNameCounter_(doc.settings.macroNameCounter) {
  if (const Selection* selection = CurrentSelection())
    for (int i = 0; selection->entries[i].obj; ++i)
      if (ObjHandle prop = OwningProp(selection->entries[i].obj))
        working_.emplace_back(prop, IsWorking(prop));
  UndoReset();
}

void GraphCommandRollback::PutBack() {
  doc_.settings.serialNumber = serialNumber_;
  doc_.settings.macroNameCounter = macroNameCounter_;
  if (RunGuarded([] { UndoRollBack(); }) != 0) UndoForgetHistory();
  RunGuarded([&] {
    for (const auto& [prop, on] : working_)
      if (IsLiveHandle(prop)) SetDefinitionFlag(prop, on);
  });
}

}  // namespace zv
