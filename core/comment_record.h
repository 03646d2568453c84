// A comment proposition 'Q': a block of rich text. Its content is a tree of the rich-text
// library, which the core knows only through CommentContent; the record's payload holds the one
// owned pointer to it, the comment's kind letter and its value. The rich-text library makes
// comments and reads their records; the core copies, frees and writes them.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/objects.h"

namespace zv {

class stream;

class CommentContent {
 public:
  virtual ~CommentContent() = default;
  // A deep copy; may raise (an interrupt, memory).
  virtual std::unique_ptr<CommentContent> clone() const = 0;
  // Writes the content as the text that follows the record's header line.
  virtual void write(stream& out) const = 0;
  // Tells the content which record holds it (when the record is made).
  virtual void attach(ObjHandle /*record*/) {}
};

constexpr int32_t kCommentKind = 'c';

struct CommentPayload {
  CommentContent* content;  // owned
  int32_t kind;             // a lower-case letter; 'c' for every comment made here
  int32_t value;            // -1 for comments made here; read from files for other kinds
};

// A new comment record holding content (taken over; never null).
ObjHandle NewCommentRecord(std::unique_ptr<CommentContent> content, int32_t kind, int32_t value);
inline CommentPayload& CommentOf(ObjHandle comment) {
  return *reinterpret_cast<CommentPayload*>(Payload(comment));
}

// A comment holding plain text (the rich-text library installs the maker when it starts; the
// maker may raise). Without a maker there is no comment: kNoObj.
using CommentFromText = ObjHandle (*)(std::string_view text);
void InstallCommentFromText(CommentFromText maker);
ObjHandle NewCommentFromText(std::string_view text);

// The Dup and Dispose handlers of 'Q', defined with the walk (core/dup_dispose.cpp): a copy of
// the content in a new record of the same kind with value -1, keeping level, folded and locked.
ObjHandle DupComment(ObjHandle comment);
void DisposeComment(ObjHandle comment);
// The comment's record of the notebook text: "~Q" and a line end (kind 'c'), or "~Q" with the
// kind letter, the value and two '?' fields, then the content.
void WriteCommentRecord(stream& out, ObjHandle comment);

}  // namespace zv
