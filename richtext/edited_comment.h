// The one comment whose text the editor holds: the state of its editing session, which the
// comment's record consults when it goes away (editing itself is comment_session.h).
#pragma once

#include "core/objects.h"
#include "richtext/editor.h"

namespace zv {

// How the end of an edit is journalled when the comment's text changed: as a step of its own
// (joining the step being recorded when that step made or replaced the comment), in the step
// being recorded, or not at all (the comment is going away).
enum class EditJournal { kOwnStep, kCurrentStep, kNone };

// The edited comment (none while no comment is edited), the editor state bound to its box, and
// what the notebook's undo journal is to record once the editing ends: a copy of the comment as
// its editing began (owned by the session) and whether its text changed since. `end` ends the
// edit (set when an edit begins), so that a comment going away while edited ends its edit.
struct CommentSession {
  ObjHandle comment = kNoObj;
  EditorState state;
  ObjHandle before = kNoObj;
  bool changed = false;
  void (*end)(EditJournal journal) = nullptr;
};
CommentSession& EditedCommentSession();
inline ObjHandle EditedComment() { return EditedCommentSession().comment; }

}  // namespace zv
