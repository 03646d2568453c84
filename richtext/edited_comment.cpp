/*
 * Keeps the one editing session, built on first use and shared by all callers.
 */
#include "richtext/edited_comment.h"

namespace zv {

CommentSession& EditedCommentSession() {
  static CommentSession session;
  return session;
}

}  // namespace zv
