// The one comment whose text the editor holds, and the end of its edit. Below the comment
// records, so that a comment that goes away can end its own edit.
#pragma once

#include "core/objects.h"
#include "richtext/editor.h"

namespace zv {

// The edited comment (none while no comment is edited) and the editor state bound to its box.
struct CommentSession {
  ObjHandle comment = kNoObj;
  EditorState state;
  // Set by the editor's change report while a key runs; the comment is laid out again once the
  // key is done, never in the middle of an edit.
  bool textChanged = false;
};
CommentSession& EditedCommentSession();
inline ObjHandle EditedComment() { return EditedCommentSession().comment; }

// No comment is edited any more (nothing happens when none was).
void EndCommentEdit();

}  // namespace zv
