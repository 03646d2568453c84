/*
 * The constructor saves the counters and working flags before it starts a fresh undo step; PutBack
 * restores the counters, rolls the step back, and last sets the flags, since the rollback can
 * replace propositions.
 */
#include "graphs/graph_command_rollback.h"

#include "base/errors.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/selection.h"
#include "core/undo_journal.h"
#include "derive/working_statements.h"
#include "graphs/working_switch.h"

namespace zv {

GraphCommandRollback::GraphCommandRollback(NotebookDoc& doc)
    : doc_(doc),
      serialNumber_(doc.settings.serialNumber),
      macroNameCounter_(doc.settings.macroNameCounter) {
  if (const Selection* selection = CurrentSelection())
    for (int i = 0; selection->entries[i].obj; ++i)
      if (ObjHandle prop = OwningProp(selection->entries[i].obj))
        working_.emplace_back(prop, IsSwitchedOn(prop));
  UndoReset();
}

void GraphCommandRollback::PutBack() {
  doc_.settings.serialNumber = serialNumber_;
  doc_.settings.macroNameCounter = macroNameCounter_;
  if (RunGuarded([] { UndoRollBack(); }) != 0) UndoForgetHistory();
  // A proposition the step journalled is back as its copy; the record it had stands no more.
  const auto inNotebook = [&](ObjHandle prop) {
    // Liveness comes first, because walking up the parents of a disposed record would read a dead
    // handle.
    if (!IsLiveHandle(prop)) return false;
    ObjHandle top = prop;
    while (ParentOf(top)) top = ParentOf(top);
    return top == RootOfDoc(doc_);
  };
  // One guard covers the whole loop, so a failure ends it and the flags after it stay unset.
  RunGuarded([&] {
    for (const auto& [prop, on] : working_)
      if (inNotebook(prop)) SetDefinitionFlag(prop, on);
  });
}

}  // namespace zv
