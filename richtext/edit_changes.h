// The change note of an edit: a node the editor changed is invalidated up to the root and
// reported to the tree's holder, and the view scrolls to the selection when the edit is done.
#pragma once

namespace zv {

class eExpr;

void ShowEdit(eExpr& node);
void NoteNodeChanged(eExpr& node);

}  // namespace zv
