// Paste: what the clipboard holds, read into the notebook's selection. The program's own
// notebook text is taken first, then plain text; a plain text is classified (a formula, a table
// of numbers, prose) and read through the notebook reader as the user's keys, in the linear
// typing mode. A paste that fails changes nothing.
#pragma once

#include <string>

namespace zv {

// Reads text into the current selection as notebook text: into a selected matrix at its first
// selected cell (the text made matrix text first), or in place of the first selected
// expression, or as propositions after the selected ones. The edits are journalled as one
// undo step (the journal is reset first).
void PasteTextAsNumbersOrExpr(std::string text);
// The Paste command's work. False when the clipboard held no text to paste.
bool PasteClipboard();

}  // namespace zv
