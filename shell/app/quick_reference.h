// The keystroke and palette quick reference on paper: every page of the palette legends (the
// palette's buttons, their names and what they do, the keys that do the same) printed on a sheet
// of its own, through the chosen printer or into a PDF file.
#pragma once

namespace zv {

// The number of sheets the quick reference prints.
int QuickReferenceSheetCount();
// Prints the quick reference: the print dialog, then the sheets, through the printer chosen or
// into a PDF file. Nothing when the dialog is cancelled.
void PrintKeyReference();
// Help > Print Palette/Keyboard QuickRef: the note about the sheet, then the print dialog, then
// the sheets printed.
void PrintQuickReferenceCommand(int code);

}  // namespace zv
