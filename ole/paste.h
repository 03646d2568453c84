// Paste: what the clipboard holds, read into the notebook's selection. A comment's copied text
// becomes a new comment; the program's own notebook text is taken next, then plain text; a
// plain text is classified (a formula, a table of numbers, prose) and read through the notebook
// reader as the user's keys, in the linear typing mode. A paste that fails changes nothing.
#pragma once

#include <string>

namespace zv {

// Reads text into the current selection as notebook text: into a selected matrix at its first
// selected cell (the text made matrix text first), or in place of the first selected
// expression, or as propositions after the selected ones. The edits are journalled as one
// undo step (the journal is reset first).
void PasteTextAsNumbersOrExpr(std::string text);
// Pastes text into the current selection, then re-encodes, lays out and shows the notebook: the
// program's own notebook text as it stands; any other text holding an exprcode block (a
// comment's text) as a new comment after the selection; other text classified first (a table
// of numbers becomes a matrix). False for an empty text. A text that cannot be read raises its
// error after everything it changed was put back; 826 in a locked notebook, which is not
// changed.
bool PasteText(std::string text, bool ownNotebookText);
// The Paste command's work: a table view's copied values as a new table after the selection;
// else the clipboard's rich text, else its notebook text, else its plain text; else a picture as
// a new comment after the selection. False when the clipboard held nothing to paste. Raises 826
// in a locked notebook.
bool PasteClipboard();

}  // namespace zv
