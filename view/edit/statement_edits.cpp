#include "view/edit/statement_edits.h"

#include "base/errors.h"
#include "core/current_document.h"
#include "core/engine_services.h"
#include "core/selection.h"
#include "view/edit/router_state.h"

namespace zv {
namespace {

bool SelectionHoldsStatement(ObjHandle statement) {
  const Selection* selection = CurrentSelection();
  if (!selection) return false;
  for (int i = 0; selection->entries[i].obj; ++i) {
    const SelEntry& entry = selection->entries[i];
    if (IsLiveEntry(entry) && OwningProp(entry.obj) == statement) return true;
  }
  return false;
}

bool InCurrentNotebook(ObjHandle obj) {
  ObjHandle top = obj;
  while (ParentOf(top)) top = ParentOf(top);
  return gCurDoc != nullptr && top == RootOfDoc(*gCurDoc);
}

}  // namespace

// A statement freed since it was noted is forgotten, and so is one taken out of its notebook
// (Undo keeps the record it replaced in its journal, which the edit must leave as it is); one
// of another notebook waits until its notebook is the current one again.
void EndStatementEditIfLeft() {
  RouterState& r = Router();
  const ObjHandle statement = r.editedStatement;
  if (!statement) return;
  const bool alive = IsLiveHandle(statement) && IsStatement(statement);
  if (alive && r.editedDoc != gCurDoc) return;
  const bool inNotebook = alive && InCurrentNotebook(statement);
  if (inNotebook && SelectionHoldsStatement(statement)) return;
  r.editedStatement = kNoObj;
  r.editedDoc = nullptr;
  if (inNotebook) RunGuarded([statement] { Engine().StatementEditEnded(statement); });
}

void NoteStatementEdited(ObjHandle obj) {
  const ObjHandle prop = obj && IsLiveHandle(obj) ? OwningProp(obj) : kNoObj;
  RouterState& r = Router();
  if (!prop || !IsStatement(prop) || prop == r.editedStatement) return;
  EndStatementEditIfLeft();
  r.editedStatement = prop;
  r.editedDoc = gCurDoc;
}

}  // namespace zv
