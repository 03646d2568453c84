#include "core/comment_record.h"

#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/dup_dispose.h"
#include "core/owned_obj.h"
#include "core/streams.h"

namespace zv {
namespace {

CommentFromText gCommentFromText = nullptr;

}  // namespace

ObjHandle NewCommentRecord(std::unique_ptr<CommentContent> content, int32_t kind, int32_t value) {
  if (content == nullptr) AssertionFailure("NewCommentRecord");
  ObjHandle comment = NewObj('Q', sizeof(CommentPayload));
  content->attach(comment);
  CommentOf(comment) = CommentPayload{content.release(), kind, value};
  return comment;
}

void InstallCommentFromText(CommentFromText maker) { gCommentFromText = maker; }

ObjHandle NewCommentFromText(std::string_view text) {
  return gCommentFromText != nullptr ? gCommentFromText(text) : kNoObj;
}

ObjHandle DupComment(ObjHandle comment) {
  PollInterrupt();
  const CommentPayload& source = CommentOf(comment);
  std::unique_ptr<CommentContent> content = source.content->clone();
  const int32_t kind = source.kind;
  OwnedObj copy(NewCommentRecord(std::move(content), kind, -1));
  const ObjHeader& from = Hdr(comment);
  ObjHeader& to = Hdr(copy.get());
  to.outlineLevel = from.outlineLevel;
  to.flags = static_cast<uint8_t>(from.flags & (kObjCollapsed | kObjLocked));
  return copy.release();
}

void DisposeComment(ObjHandle comment) {
  delete CommentOf(comment).content;
  CommentOf(comment).content = nullptr;
  DisposeProp(comment);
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
