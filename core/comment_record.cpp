/*
 * Builds comment records that own their rich-text content and writes them as notebook text;
 * comments made from plain text go through one installed maker function.
 */
#include "core/comment_record.h"

#include "base/errors.h"
#include "core/streams.h"

namespace zv {
namespace {

CommentFromText gCommentFromText = nullptr;

}  // namespace

ObjHandle NewCommentRecord(std::unique_ptr<CommentContent> content, int32_t kind, int32_t value) {
  if (content == nullptr) AssertionFailure("NewCommentRecord");
  ObjHandle comment = NewObj('Q', sizeof(CommentPayload));
  // The payload is not filled yet, so attach must not read it through CommentOf; content still
  // belongs to the unique_ptr here and is freed if attach raises.
  content->attach(comment);
  CommentOf(comment) = CommentPayload{content.release(), kind, value};
  return comment;
}

void InstallCommentFromText(CommentFromText maker) { gCommentFromText = maker; }

ObjHandle NewCommentFromText(std::string_view text) {
  return gCommentFromText != nullptr ? gCommentFromText(text) : kNoObj;
}

void WriteCommentRecord(stream& out, ObjHandle comment) {
  const CommentPayload& payload = CommentOf(comment);
  if (payload.kind == kCommentKind) {
    out.puts("~Q\n");
  } else {
    out.printf("~Q%c %ld ? ?\n", static_cast<char>(payload.kind), static_cast<long>(payload.value));
  }
  payload.content->write(out);
}

}  // namespace zv
