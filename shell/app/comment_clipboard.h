// Copy, Cut and Paste while a comment's text is edited: the selected rich text goes to the
// clipboard as exprcode (the program's own type) and as plain text, or as a picture; a paste puts
// the program's rich text in place of the selection, or types plain text into the comment.
#pragma once

namespace zv {

// True while a comment's text is edited (the clipboard commands go to it).
bool CommentTextEdited();
// What a copy of a comment's text offers: its rich text and plain text, or the plain text alone
// (the copy for the equation editor, which reads no rich text of ours).
enum class CommentCopyKind { kRichAndPlain, kPlainOnly };
// Copies the edited comment's selection: a selection that is one picture as that picture; else,
// asPicture, the text drawn as a picture (carrying its rich text); else the text as the kind
// says. False when nothing is selected or the clipboard did not take it (a Cut then deletes
// nothing). Raises 826 in a locked notebook.
bool CopyCommentToClipboard(bool asPicture, CommentCopyKind kind);
// Pastes into the edited comment; false when the clipboard holds nothing for it or holds a copied
// comment record or a table view's values, which the notebook's paste takes (the comment edit is
// then ended; a table goes after the comment, which is selected). Raises 826 in a locked notebook.
bool PasteIntoComment();

}  // namespace zv
