#include "shell/app/comment_clipboard.h"

#include <memory>
#include <string>

#include "base/language_class.h"
#include "core/lock_streams.h"
#include "core/owned_obj.h"
#include "core/paste_text.h"
#include "core/selection.h"
#include "ole/clip_data.h"
#include "ole/picture_comments.h"
#include "platform/sys/clipboard.h"
#include "ports/colours.h"
#include "ports/pictures/clipboard_pictures.h"
#include "ports/pictures/picture_object.h"
#include "richtext/comment_session.h"
#include "richtext/expr_op.h"
#include "richtext/exprcode.h"
#include "richtext/picture_char.h"
#include "richtext/rows.h"
#include "richtext/text_export.h"
#include "view/edit/comment_editing.h"
#include "view/edit/formula_text.h"
#include "view/edit/table_clipboard.h"

namespace zv {
namespace {

constexpr std::string_view kCommentRecordStart = "~Q";

// The selected rich text of the edited comment, ranges in order, in one row; null when nothing is
// selected.
eExpr* SelectedCommentText() {
  NodeOwner row(NewEmptyRow());
  for (const EditRange& range : EditedCommentSession().state.ranges) {
    if (range.isCaret()) continue;
    eExpr* part = ExtractSelection(range);
    if (part == nullptr) continue;
    const int32_t end = row->childCount;
    row.reset(InsertIntoRow(static_cast<eSequence*>(row.release()), end, end, part));
  }
  return row->childCount > 0 ? row.release() : nullptr;
}

// A text that looks like a formula goes into the edited comment typeset, at the editor's ranges;
// the notebook's rows, selection and undo history stay as they are.
void PasteAsExpression(const std::string& text) {
  OwnedObj formula(ReadFormulaText(text));
  if (!formula.get()) return;
  NodeOwner typeset(ExprToEObject(formula.get()));
  InsertIntoComment(*typeset);
}

}  // namespace

bool CommentTextEdited() { return Comments().Active(); }

bool CopyCommentToClipboard(bool asPicture, CommentCopyKind kind) {
  if (!CommentTextEdited()) return false;
  RefuseIfLocked(nullptr);
  NodeOwner text(SelectedCommentText());
  if (text == nullptr) return false;
  const TextBackground background = EditedCommentBackground();
  ExprCodeOptions options;
  options.background = background.colour;
  options.noBackground = background.none;
  options.linePrefix = "\n";
  options.picturePng = true;
  options.pictureNative = true;
  // A single picture goes as that picture, whichever copy took it; Copy as Picture draws the text.
  std::unique_ptr<PictureObject> drawn;
  PictureObject* picture = nullptr;
  if (text->childCount == 1 && text->child(0)->isPicture())
    picture = static_cast<const ePictureChar*>(text->child(0))->picture().object();
  if (picture == nullptr && asPicture) {
    drawn = CommentTextPicture(*text, options.background, options.noBackground);
    picture = drawn.get();
    if (picture == nullptr) return false;
  }
  if (picture != nullptr) {
    if (!BeginClipboardData()) return false;
    OfferClipboardPicture(*picture);
    return EndClipboardData();
  }
  const std::string code =
      kind == CommentCopyKind::kRichAndPlain ? ExprCodeText(*text, options) : std::string();
  const std::string plain = ExportPlainText(*text, options.background, options.noBackground);
  if (!BeginClipboardData()) return false;
  if (kind == CommentCopyKind::kRichAndPlain) OfferClipboardData(kExprCodeMime, code);
  OfferClipboardText(plain);
  return EndClipboardData();
}

bool PasteIntoComment() {
  if (!CommentTextEdited()) return false;
  RefuseIfLocked(nullptr);
  if (ClipboardOffers(kTableDataMime)) {
    // A table view's copied values become a table after the comment.
    const ObjHandle comment = EditedCommentSession().comment;
    EndCommentEdit();
    ClearSelection();
    Select_Nowin(comment, kRangeWhole);
    return false;
  }
  std::string bytes;
  if (GetClipboardData(kExprCodeMime, bytes)) {
    NodeOwner found(FindExprCode(bytes.data(), bytes.size()));
    if (found != nullptr) {
      InsertIntoComment(*found);
      return true;
    }
  }
  if (!GetClipboardText(bytes) || bytes.empty()) {
    // No text but a picture: the picture, or the formula it carries, stands in the text.
    std::unique_ptr<PictureObject> picture = NewClipboardPicture(kWhiteColour, false);
    if (picture == nullptr) return false;
    NodeOwner content(PictureCommentContent(std::move(picture)));
    InsertIntoComment(*content);
    return true;
  }
  if (bytes.starts_with(kCommentRecordStart)) {
    EndCommentEdit();
    return false;
  }
  NodeOwner found(FindExprCode(bytes.data(), bytes.size()));
  if (found != nullptr) {
    InsertIntoComment(*found);
  } else if (LooksLikeExpression(bytes, GetLanguageClass()) == 't' && !HoldsRecordMark(bytes)) {
    PasteAsExpression(bytes);
  } else {
    PasteTextIntoComment(bytes);
  }
  return true;
}

}  // namespace zv
