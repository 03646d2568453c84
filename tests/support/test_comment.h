// Comments for tests below the rich-text library: a comment record whose content writes a fixed
// text, by default the exprcode of an empty comment paragraph (which the comment reader reads).
#pragma once

#include <memory>
#include <string>

#include "core/comment_record.h"
#include "core/streams.h"

namespace zv::test {

inline constexpr char kEmptyCommentText[] =
    R"(]|Expr|[#b @`bb#_b#_b#_}) # b$L}& b!( b"0 b#8 b$@ b%H b&P WW}]|[)";

class FixedCommentContent final : public CommentContent {
 public:
  explicit FixedCommentContent(std::string text) : text_(std::move(text)) {}
  std::unique_ptr<CommentContent> clone() const override {
    return std::make_unique<FixedCommentContent>(text_);
  }
  void write(stream& out) const override { out.puts(text_.c_str()); }

 private:
  std::string text_;
};

inline ObjHandle NewTestComment(const std::string& text = kEmptyCommentText) {
  return NewCommentRecord(std::make_unique<FixedCommentContent>(text), kCommentKind, -1);
}

}  // namespace zv::test
