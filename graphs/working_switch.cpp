#include "graphs/working_switch.h"

#include "core/child_ops.h"
#include "core/dup_dispose.h"
#include "core/owned_obj.h"
#include "core/table_record.h"
#include "core/undo_journal.h"
#include "derive/statement_flags.h"
#include "derive/working_statements.h"

namespace zv {

bool IsSwitchedOn(ObjHandle prop) {
  if (TypeOf(prop) == 'N') return (TableOf(prop).flags & kTableWorking) != 0;
  return IsStatement(prop) && HasStatementFlag(prop, kStatementDefinition);
}

void SwitchOnForGraph(ObjHandle prop) {
  OwnedObj before(IsSwitchedOn(prop) ? kNoObj : DupObj(prop));
  SetDeclarationOn(prop, true, true);
  // Only a switch that took is journalled: a statement that defines nothing stays as it was.
  if (before && IsSwitchedOn(prop))
    UndoSaveEdited(ParentOf(prop), IndexInParent(prop), before.release());
}

}  // namespace zv
