// The comment editor of the program: binds the view's comment requests (editing, new comments,
// comment styles, the editor's highlight) and a comment row's text layout and drawing to the
// rich-text library's comment editing. Installed at start-up.
#pragma once

namespace zv {

void InstallCommentServices();
void RemoveCommentServices();

// The edited comment as the undo journal and the Edit menu see it: Undo or Redo of its typing
// (and whether there is one to take), and the end of its edit, journalled as one step (true when
// its text had changed).
bool CanStepEditedCommentTyping(bool redo);
bool StepEditedCommentTyping(bool redo);
bool CommitEditedComment();
// The journal was reset while the comment is edited: its changes so far stay as they are.
void RestartEditedCommentBaseline();

}  // namespace zv
