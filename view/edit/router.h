// The command router: every key, menu item, palette button and context-menu choice that edits
// or commands a notebook arrives as one command code. DoCommand tries a fixed chain of steps,
// each under its own error frame; the first that claims the code ends the chain, and the last
// hands the code to every selected entry through the Key operation.
//
// Failures never reach the caller: the alert is shown through the host, an Apply in progress is
// ended, and the document is put back as it was before the command.
#pragma once

namespace zv {

class NotebookDoc;
class NotebookView;

constexpr int kErrAdjacentQuestionMarks = 803;

void DoCommand(int code);
// Encodes the notebook again whole: at once outside a command, else as the outermost command
// ends (an edit's handler may still hold records that encoding replaces).
void ReEncodeWhenCommandEnds(NotebookDoc& doc);
bool DoFileCommand(int code);
bool DoNotebookCommand(int code);
bool DoSelectionCommand(int code);
// The Key step: the code to each selected entry (a new statement when nothing is selected).
// Runs headless with the flags of the caller (the notebook reader holds ReadingNotebookScope).
void KeyToSelection(int code);
// Refuses deleting two selected '?' slots of one parent (803).
void CheckAdjacentQMarks();

// Internal key codes to command codes (the keystroke table). The shell installs its table;
// without one, codes 0..2047 stand for themselves.
using KeyCommandLookup = int (*)(int keyCode);
void SetKeyCommandLookup(KeyCommandLookup lookup);
int KeyCodeFromTable(int keyCode);

// Key entry from windows: the document's and the view's key methods, and a dead key.
void NotebookKey(NotebookDoc* doc, int keyCode);
bool NotebookViewKey(NotebookView* view, int keyCode);
bool NotebookViewDeadKey(NotebookView* view, int key, bool dead);

}  // namespace zv
