/*
 * Keeps one pointer to the installed comment editor; Comments() falls back to a shared base object
 * while it is null, so callers can use the reference without testing for an editor first.
 */
#include "view/edit/comment_editing.h"

#include "base/host.h"

namespace zv {
namespace {

CommentEditing gBase;
CommentEditing* gInstalled = nullptr;

}  // namespace

void CommentEditing::NewCommentCommand(ObjHandle, int, int) { CurrentHost().Beep(); }

bool CommentEditing::BeginCommentEditAtEnd(ObjHandle) {
  CurrentHost().Beep();
  return false;
}

CommentEditing& Comments() { return gInstalled ? *gInstalled : gBase; }

bool CommentEditorInstalled() { return gInstalled != nullptr; }

CommentEditing* InstallCommentEditing(CommentEditing* editing) {
  CommentEditing* previous = gInstalled;
  gInstalled = editing;
  return previous;
}

}  // namespace zv
