#include "richtext/comments.h"

#include <algorithm>
#include <memory>
#include <string>

#include "base/errors.h"
#include "core/current_document.h"
#include "core/input_streams.h"
#include "core/notebook_reader.h"
#include "core/notebook_settings.h"
#include "core/owned_obj.h"
#include "core/selection.h"
#include "richtext/comment_scrap.h"
#include "richtext/comment_text.h"
#include "richtext/edited_comment.h"
#include "richtext/exprcode.h"

namespace zv {
namespace {

constexpr int32_t kMaxCommentValue = 16000000;
constexpr int kMaxOldCommentField = 30000;
constexpr size_t kMaxFontNameLength = 50;
constexpr size_t kMaxCommentFonts = 1000;
constexpr int kEndOfFontTable = -1;

// The content of a comment record: its box, which owns the paragraph.
class RichComment final : public CommentContent {
 public:
  explicit RichComment(eCommentBox* box) : box_(box) {}
  // A comment that goes away is no longer edited.
  ~RichComment() override {
    const CommentSession& session = EditedCommentSession();
    if (session.state.root == box_.get() && session.end != nullptr) session.end(EditJournal::kNone);
  }
  RichComment(const RichComment&) = delete;
  RichComment& operator=(const RichComment&) = delete;

  std::unique_ptr<CommentContent> clone() const override {
    NodeOwner copy(box_->copy());
    return std::make_unique<RichComment>(static_cast<eCommentBox*>(copy.release()));
  }

  void attach(ObjHandle record) override { box().owner = record; }

  // The content paragraph as exprcode, continuation lines starting "  |", on a white background,
  // pictures in the forms the user chose, styles relative.
  void write(stream& out) const override {
    const CommentPictureForms& forms = NotebookCommentPictureForms();
    ExprCodeOptions options;
    options.linePrefix = "\n  ";
    options.picturePng = forms.png;
    options.pictureNative = forms.native;
    WriteExprCode(out, *box_->child(0), options);
  }

  eCommentBox& box() const { return static_cast<eCommentBox&>(*box_); }
  eCommentBox* replaceBox(eCommentBox* box) {
    auto* old = static_cast<eCommentBox*>(box_.release());
    box_.reset(box);
    return old;
  }

 private:
  NodeOwner box_;
};

}  // namespace

ObjHandle NewCommentObject(eParagraph* paragraph, int32_t kind, int32_t value) {
  NodeOwner box(NewCommentBox(paragraph, kNoObj));
  auto content = std::make_unique<RichComment>(static_cast<eCommentBox*>(box.release()));
  return NewCommentRecord(std::move(content), kind, value);
}

ObjHandle NewCommentFromString(std::string_view text, int32_t width, int32_t kind) {
  eParagraph* paragraph = NewParagraph(0, nullptr);
  if (width == 0)
    width = gCurSettings != nullptr ? gCurSettings->commentWidth : kDefaultCommentWidth;
  paragraph->width = width;
  paragraph = CommentTextFromString(paragraph, text, NoChangeStyle(), 0);
  return NewCommentObject(paragraph, kind, -1);
}

eCommentBox& CommentBoxOf(ObjHandle comment) {
  CommentContent* content = CommentOf(comment).content;
  return static_cast<RichComment&>(*content).box();
}

eCommentBox* SetCommentBox(ObjHandle comment, eCommentBox* box) {
  box->owner = comment;
  return static_cast<RichComment&>(*CommentOf(comment).content).replaceBox(box);
}

eParagraph& CommentParagraphOf(ObjHandle comment) {
  eParagraph* paragraph = CommentBoxOf(comment).paragraph();
  if (paragraph == nullptr) AssertionFailure("CommentParagraphOf");
  return *paragraph;
}

CommentPictureForms& NotebookCommentPictureForms() {
  static CommentPictureForms forms;
  return forms;
}

// n raw bytes of the record (line ends as they stand), taken a piece at a time so that a length
// the file does not hold allocates no more than it does; the end of the file first is a data error.
std::string ReadRawBytes(int32_t n) {
  constexpr size_t kPiece = 65536;
  std::string bytes;
  for (auto left = static_cast<size_t>(n); left > 0;) {
    const size_t want = std::min(left, kPiece);
    const size_t at = bytes.size();
    bytes.resize(at + want);
    size_t count = 0;
    ReaderStream().getBinary(bytes.data() + at, want, count);
    if (count != want) Fail(kErrDataError);
    left -= want;
  }
  return bytes;
}

// The old form of the content: an ignored field, the width, the lengths of the text and of its
// style scrap, then both as raw bytes.
eParagraph* ReadOldCommentContent() {
  ReadShortInRange(0, kMaxOldCommentField);
  int32_t width = ReadShortInRange(0, kMaxOldCommentField);
  if (width == 0)
    width = gCurSettings != nullptr ? gCurSettings->commentWidth : kDefaultCommentWidth;
  const int32_t textLength = ReadLongInRange(0, kMaxCommentValue);
  const int32_t scrapLength = ReadLongInRange(0, kMaxCommentValue);
  const std::string text = ReadRawBytes(textLength);
  const std::string scrap = ReadRawBytes(scrapLength);
  return CommentFromStyleScrap(text, scrap, width);
}

// "~Q", then for a comment of another kind its letter, value and two ignored fields, then the
// content's exprcode, or in the old form a text and its style scrap. A comment that cannot be read
// fails the reading; it is never turned into anything else.
void ReadCommentRecord(const SelEntry& entry) {
  int32_t kind = kCommentKind;
  int32_t value = -1;
  int c = ReadByteOrFail();
  if (c >= 'a' && c <= 'z') {
    value = ReadLongInRange(-kMaxCommentValue, kMaxCommentValue);
    ReadLongInRange(-kMaxCommentValue, kMaxCommentValue);
    ReadLongInRange(-kMaxCommentValue, kMaxCommentValue);
    kind = c;
    c = ReadByteOrFail();
  }
  if (c == '\n') c = ReadByteOrFail();
  ReaderStream().ungetc(c);
  NodeOwner root(c == ']' ? ReadExprCode(ReaderStream()) : ReadOldCommentContent());
  if (!root->isParagraph()) Fail(kErrDataError);
  OwnedObj comment(NewCommentObject(static_cast<eParagraph*>(root.release()), kind, value));
  InsertReadProp(comment.get(), entry);
  Select_Nowin(comment.release(), kRangeWhole);
}

void ReadCommentFontTable(const SelEntry& entry) {
  ClearCommentFontTable();
  std::vector<CommentFont>& table = CommentFontTable();
  for (;;) {
    const int16_t number = ReadShortInRange(-32768, 32767);
    if (number == kEndOfFontTable) break;
    if (table.size() >= kMaxCommentFonts) Fail(kErrDataError);
    char name[kMaxFontNameLength + 1] = {};
    ReadQuotedString(name, sizeof name);
    table.push_back({number, name});
  }
  ReadByteOrFail();
  SelectAgain(entry);
}

void RegisterCommentRecords() {
  RegisterDecodeHandler('Q', ReadCommentRecord);
  RegisterDecodeHandler('m', ReadCommentFontTable);
  InstallCommentFromText([](std::string_view text) { return NewCommentFromString(text, 0, kCommentKind); });
}

}  // namespace zv
