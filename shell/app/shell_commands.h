// The commands the application shell carries out itself, as the command table runs them (each
// takes the command code it was chosen with): files and windows, the clipboard, the notebook's
// settings and the About box.
#pragma once

namespace zv {

void NewNotebookCommand(int code);
void OpenNotebookCommand(int code);
void CloseNotebookCommand(int code);
void SaveNotebookCommand(int code);
void SaveAsCommand(int code);
// Revert to Saved: the front notebook is read again from its file, its changes given up once
// the user agrees; a notebook never saved has nothing to go back to.
void RevertCommand(int code);

// Copy puts the selection's notebook text on the system clipboard. Cut copies first and deletes
// only what was copied: when nothing could be copied, nothing is deleted and the status line
// says why.
void CopyCommand(int code);
void CutCommand(int code);
// Copy as Picture: the selected part as a picture (recorded, SVG and PNG).
void CopyAsPictureCommand(int code);
// Copy for the equation editor: the selected formula as exprcode text, or in a comment its
// plain text.
void CopyAsExprcodeCommand(int code);
// Paste: the clipboard's notebook text or plain text into the selection, as one undo step.
void PasteCommand(int code);

// Comment Colour > Other...: the colour chooser, starting at the colour of the edited comment's
// selection; the colour chosen goes to the comment as the menu's own colours do.
void GetCommentColorCommand(int code);

// The notebook options a menu item flips: the toggle of each item's own command code.
void ToggleOptionCommand(int code);
void ShowIconsCommand(int code);
void AboutCommand(int code);
// The help pages of the Help, Internet Support and Internet Resources menus.
void HelpPageCommand(int code);

// Re-applies the current notebook's settings after one changed: the globals that typing and
// layout read, the fonts, the sizes of every object; marks the notebook changed and brings the
// menus in line.
void ApplyDocumentSettings();
// Notebook > Clarify: the declarations brought up to date (undeclared names put to the user),
// every graph and cached picture drawn afresh, the views repainted and the undo journal emptied.
void RefreshNotebookDisplay();

}  // namespace zv
