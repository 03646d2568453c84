#include "shell/app/comment_clipboard.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/language_class.h"
#include "core/child_ops.h"
#include "core/dup_dispose.h"
#include "core/engine_services.h"
#include "core/input_streams.h"
#include "core/lock_streams.h"
#include "core/numbers.h"
#include "core/outline_rows.h"
#include "core/owned_obj.h"
#include "core/paste_text.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "core/undo_journal.h"
#include "core/view_services.h"
#include "ole/clip_data.h"
#include "ole/paste.h"
#include "platform/sys/clipboard.h"
#include "richtext/comment_session.h"
#include "richtext/comments.h"
#include "richtext/expr_op.h"
#include "richtext/exprcode.h"
#include "richtext/rows.h"
#include "richtext/text_export.h"
#include "richtext/translation_table.h"
#include "view/edit/comment_editing.h"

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

// The formula a text holds, read as the notebook reads pasted text into an empty slot of an
// assumption standing for the moment after the comment's outline block; null when the text holds
// none. The notebook is as it was afterwards.
ObjHandle ReadPastedFormula(ObjHandle comment, const std::string& text) {
  const ObjHandle container = ParentOf(comment);
  const int at = BlockEnd(container, IndexInParent(comment));
  const ObjHandle slot = NewQuestion();
  OwnedObj assumption(NewAssumption(slot));
  InsertChild(container, at, assumption.get());
  const ObjHandle scratch = assumption.release();
  const int rows = ChildCount(container);
  ObjHandle formula = kNoObj;
  const int failure = RunGuarded([&] {
    Select_Nowin(slot, kRangeWhole);
    PasteTextAsNumbersOrExpr(text);
    if (ChildCount(scratch) > 0 && TypeOf(ChildAt(scratch, 0)) != '?')
      formula = DetachFromParent(ChildAt(scratch, 0));
  });
  ClearSelection();
  // The scratch assumption goes, with any row that text of several lines added after it.
  const int first = IndexInParent(scratch);
  const int end = first + 1 + std::max(0, ChildCount(container) - rows);
  for (int i = first; i < end; ++i) Engine().PropositionRemoved(ChildAt(container, i));
  DeleteChildRange(container, first, end);
  UndoReset();
  View().ReLayoutObj(container);
  if (failure != 0) {
    if (formula) DisposeObj(formula);
    Fail(failure);
  }
  return formula;
}

// A text that looks like a formula goes into the edited comment typeset, with the caret where
// it was.
void PasteAsExpression(const std::string& text) {
  const ObjHandle comment = EditedComment();
  const std::vector<EditRange> ranges = EditedCommentSession().state.ranges;
  EndCommentEdit();
  OwnedObj formula(ReadPastedFormula(comment, text));
  BeginCommentEdit(comment);
  EditedCommentSession().state.ranges = ranges;
  if (!formula.get()) return;
  NodeOwner typeset(ExprToEObject(formula.get()));
  InsertIntoComment(*typeset);
}

}  // namespace

bool CommentTextEdited() { return Comments().Active(); }

bool CopyCommentSelection(CommentCopyKind kind) {
  if (!CommentTextEdited()) return false;
  RefuseIfLocked(nullptr);
  NodeOwner text(SelectedCommentText());
  if (text == nullptr) return false;
  ExprCodeOptions options;
  options.linePrefix = "\n";
  options.picturePng = true;
  options.pictureNative = true;
  const std::string code =
      kind == CommentCopyKind::kRichAndPlain ? ExprCodeText(*text, options) : std::string();
  const std::string_view table = PlainTextTableData();
  LoadTranslationTable(std::make_unique<oIMemoryStream>(table.data(), table.size()));
  const std::string plain = ExportThroughTable(*text, options.background, options.noBackground);
  if (!BeginClipboardData()) return false;
  if (kind == CommentCopyKind::kRichAndPlain) OfferClipboardData(kExprCodeMime, code);
  OfferClipboardText(plain);
  return EndClipboardData();
}

bool PasteIntoComment() {
  if (!CommentTextEdited()) return false;
  RefuseIfLocked(nullptr);
  std::string bytes;
  if (GetClipboardData(kExprCodeMime, bytes)) {
    NodeOwner found(FindExprCode(bytes.data(), bytes.size()));
    if (found != nullptr) {
      InsertIntoComment(*found);
      return true;
    }
  }
  if (!GetClipboardText(bytes) || bytes.empty()) return false;
  if (bytes.starts_with(kCommentRecordStart)) {
    EndCommentEdit();
    return false;
  }
  NodeOwner found(FindExprCode(bytes.data(), bytes.size()));
  if (found != nullptr) {
    InsertIntoComment(*found);
  } else if (LooksLikeExpression(bytes, GetLanguageClass()) == 't') {
    PasteAsExpression(bytes);
  } else {
    PasteTextIntoComment(bytes);
  }
  return true;
}

}  // namespace zv
