#include "richtext/edited_comment.h"

#include "richtext/style_readout.h"

namespace zv {

CommentSession& EditedCommentSession() {
  static CommentSession session;
  return session;
}

void EndCommentEdit() {
  CommentSession& session = EditedCommentSession();
  if (session.comment == kNoObj) return;
  if (Editor().bound == &session.state) {
    BindEditor(nullptr);
    Editor().onChange = nullptr;
  }
  DiscardTypingSnapshot();
  session.state.ranges.clear();
  session.state.root = nullptr;
  session.comment = kNoObj;
  RefreshStyleReadout(nullptr);
}

}  // namespace zv
