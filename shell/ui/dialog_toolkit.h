// The dialog toolkit: RunDialog runs a dialog template modally with the other program windows
// disabled; the control functions act on the dialog that is up (CurrentDialog), so a dialog
// procedure never passes its window around. Also the owner-drawn list boxes and pop-up-menu combo
// boxes of dialogs, the placement of dialogs where the user left them, and the colour chooser.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/dialog_list_box.h"
#include "platform/win/dialogs.h"

namespace zv {

constexpr int kDialogTextLimit = 1023;

// The dialog that is up (null for none), set by the dialog procedure at WM_INITDIALOG and
// cleared when it ends the dialog.
win::HWND CurrentDialog();
void SetCurrentDialog(win::HWND dialog);
// The running dialog's result: -1 until the procedure sets it.
intptr_t& DialogResult();
win::HWND& DialogOwner();
// Set by a double click in a dialog list box; cleared before and after every dialog.
bool& DoubleClick();

// Runs the dialog, modal to the owner (the main frame when there is one); returns its result.
intptr_t RunDialog(int templateId, win::DLGPROC procedure);
// Ends the current dialog with result (after its procedure copied back what it reports).
void CloseDialog(win::HWND dialog, intptr_t result);
// The OK and Cancel branch of a dialog procedure's WM_COMMAND for command id: Cancel ends the
// dialog with 0; OK ends it with 1 once accept (when there is one) has taken the fields, and
// leaves it open, the input kept, when accept refuses them. False for any other command.
bool OkCancelCommand(win::HWND dialog, int id, bool (*accept)() = nullptr);

// Where a dialog reopens: (-1, -1) the first time, which centres it.
struct DialogPosition {
  int left = -1;
  int top = -1;
};
// Moves the dialog to its position (centred the first time, pulled back to 1 off the top-left
// edge) and writes the position back.
void PlaceDialog(win::HWND dialog, DialogPosition& position);
// Keeps the dialog's place for next time (the procedure calls it at WM_DESTROY).
void RememberDialogPosition(win::HWND dialog, DialogPosition& position);

// Control functions on CurrentDialog.
void SetDlgRadio(int first, int last, int index);
int GetDlgRadio(int first, int last);  // -1 when none is checked
void SetDlgRadioChecked(int first, int last, int id);
void SetDlgCheck(int id, int on);  // any non-zero low byte is on
bool GetDlgCheck(int id);
void ToggleDlgCheck(int id);
void EnableDlgItem(int id, int on);
void SelectDlgEditText(int id, int start, int end);
void SetDlgText(int id, const std::string& text);
std::string GetDlgText(int id);  // at most kDialogTextLimit characters
// The item's text cut to a buffer of size bytes (size > 0), always ended with a 0.
void GetDlgTextInto(int id, char* buffer, size_t size);
void SetDlgInt(int id, int n);
int GetDlgInt(int id);  // 0 when the text is no number
void SetDlgReal(int id, double x);
double GetDlgReal(int id);  // its leading number; 0 when there is none
// printf in the C locale (at most 63 characters).
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The number a text begins with (after blanks and a '+'), read in the C locale; 0 for none.
double LeadingNumber(const std::string& text);

// Owner-drawn list boxes: the record made by NewDialogListBox, attached to its item of the
// current dialog.
void FillDialogList(DialogListBox& list);
void ResetDialogList(DialogListBox& list, int count);
// Paints the list's rows now, before returning, as they stand.
void RedrawDialogList(const DialogListBox& list);
void SelectDialogListItem(DialogListBox& list, int index);
int GetDialogListSelection(const DialogListBox& list);
void SetDialogListNotifyCode(int code);
// After a WM_COMMAND of the list: true for a selection change (recorded, double click cleared)
// and for a double click (DoubleClick set); false for anything else.
bool DialogListNotify(DialogListBox& list);
void MeasureDialogListItem(const DialogListBox& list, win::MEASUREITEMSTRUCT& measure);
// Draws a row through the list's callback, with box.rowZone the row's place in port coordinates
// of DialogListPort().
void DrawDialogListItem(DialogListBox& list, const win::DRAWITEMSTRUCT& draw);
// A dialog procedure's WM_MEASUREITEM and WM_DRAWITEM for its owner-drawn lists: listOf answers
// the list of an item id (null for an item that is no list). True when the message was a list's
// and was answered.
bool DialogListItemMessage(win::UINT message, win::LPARAM lParam, DialogListBox* (*listOf)(int id));
class oGr;
// The port the list's draw callback draws through (only while it runs).
oGr* DialogListPort();
// A list of the installed font families, one face name a row, `selected` the face shown chosen.
std::unique_ptr<DialogListBox> NewFontFaceList(int itemId, int selected);

// Fills an owner-drawn combo box with the texts of pop-up menu n: one entry per item but the
// separators, each with its position as item data; selects the entry of `current` (none when no
// value matches) and widens the combo to its texts. Answers the index of the matching position
// (-1 for none).
int FillMenuCombo(int n, int comboId, const uint32_t* values, uint32_t current, int count);
// The selected entry of the combo filled from pop-up menu n.
int GetMenuComboSelection(int n);
// The value of that entry in the menu's value table (fallback when none is selected).
uint32_t GetMenuComboValue(int n, uint32_t fallback);
// The same for combo comboId, one of several combos filled from pop-up menu n.
uint32_t GetComboMenuValue(int n, int comboId, uint32_t fallback);
// The combo's WM_DRAWITEM: the entry's text from pop-up menu n.
void DrawMenuComboEntry(int n, const win::DRAWITEMSTRUCT& draw);

// The colour chooser, asked through the host, opening at colour (0xRRGGBB): true with the colour
// chosen in colour, false (colour left alone) when none was.
bool AskUserColor(uint32_t& colour);
// Shows the alert for a common dialog's error code; false for 0 (the user cancelled).
bool ReportCommonDialogError(int code);

}  // namespace zv
