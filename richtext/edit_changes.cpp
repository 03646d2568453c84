/*
 * Passes each changed node up the tree for invalidation first, then to the change hook, when one
 * is set.
 */
#include "richtext/edit_changes.h"

#include "richtext/editor_context.h"
#include "richtext/enode.h"

namespace zv {

void NoteNodeChanged(eExpr& node) {
  EditorContext& editor = Editor();
  editor.needsScroll = true;
  InvalidateUpwards(node);
  if (editor.onChange) editor.onChange(node);
}

void ShowEdit(eExpr& node) { NoteNodeChanged(node); }

}  // namespace zv
