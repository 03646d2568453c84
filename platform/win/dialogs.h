// Dialogs from templates of our own and their standard controls (push buttons, check boxes, radio
// buttons, group boxes, static texts, single-line edits, owner-drawn list boxes and drop-down
// combo boxes), with the Windows names, messages and notifications the program uses.
//
// A template gives the dialog's title and client size and each control's class, style, id, text
// and place, in pixels. DialogBoxParam runs the dialog modally in a loop of our own: the owner is
// disabled, WM_INITDIALOG goes to the dialog procedure, messages are dispatched until EndDialog.
#pragma once

#include <string>
#include <vector>

#include "platform/win/win.h"

namespace win {

using INT_PTR = intptr_t;
using DLGPROC = INT_PTR (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Control classes.
inline constexpr const char* kButtonClass = "BUTTON";
inline constexpr const char* kStaticClass = "STATIC";
inline constexpr const char* kEditClass = "EDIT";
inline constexpr const char* kListBoxClass = "LISTBOX";
inline constexpr const char* kComboBoxClass = "COMBOBOX";

// Control styles.
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
constexpr DWORD BS_CHECKBOX = 0x2;  // a check box that only the dialog procedure toggles
constexpr DWORD BS_AUTOCHECKBOX = 0x3;
constexpr DWORD BS_GROUPBOX = 0x7;
constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
constexpr DWORD BS_TYPEMASK = 0xF;
constexpr DWORD ES_MULTILINE = 0x4;      // an edit of several lines
constexpr DWORD ES_PASSWORD = 0x20;      // an edit that shows each character as '*'
constexpr DWORD ES_AUTOVSCROLL = 0x40;   // a multi-line edit scrolls to keep the caret's line
constexpr DWORD ES_AUTOHSCROLL = 0x80;   // the edit scrolls sideways to keep the caret
constexpr DWORD ES_WANTRETURN = 0x1000;  // Enter makes a new line in a multi-line edit
constexpr DWORD SS_OWNERDRAW = 0xD;
constexpr DWORD SS_TYPEMASK = 0x1F;
constexpr DWORD SS_NOTIFY = 0x100;  // a click (released inside) is told to the parent
constexpr DWORD LBS_NOTIFY = 0x1;
constexpr DWORD LBS_OWNERDRAWFIXED = 0x10;
constexpr DWORD CBS_DROPDOWNLIST = 0x3;
constexpr DWORD CBS_OWNERDRAWFIXED = 0x10;

// Control messages.
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_SETITEMHEIGHT = 0x01A0;
constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr LRESULT LB_ERR = -1;
constexpr LRESULT CB_ERR = -1;

// Notifications (the high word of WM_COMMAND's wParam).
constexpr UINT BN_CLICKED = 0;
constexpr UINT STN_CLICKED = 0;
constexpr UINT LBN_SELCHANGE = 1;
constexpr UINT LBN_DBLCLK = 2;
constexpr UINT CBN_SELCHANGE = 1;
constexpr UINT EN_CHANGE = 0x0300;

constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// Owner drawing.
constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_STATIC = 5;
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODA_DRAWENTIRE = 1;
constexpr UINT ODA_SELECT = 2;
constexpr UINT ODS_SELECTED = 0x1;
constexpr UINT ODS_DISABLED = 0x4;
constexpr UINT ODS_COMBOBOXEDIT = 0x1000;

struct DRAWITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemAction = 0;
  UINT itemState = 0;
  HWND hwndItem = nullptr;
  HDC hDC = nullptr;
  RECT rcItem;
  uintptr_t itemData = 0;
};
struct MEASUREITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemWidth = 0;
  UINT itemHeight = 0;
  uintptr_t itemData = 0;
};

struct DialogItemTemplate {
  std::string className;
  DWORD style = 0;
  int id = 0;
  std::string text;
  RECT rect;  // in the dialog's client area
};
struct DialogTemplate {
  int id = 0;
  std::string title;
  int width = 0;  // client size
  int height = 0;
  std::vector<DialogItemTemplate> items;
};
// Makes a template known by its id (the program's dialogs register theirs at start-up).
void RegisterDialogTemplate(DialogTemplate dialogTemplate);
const DialogTemplate* FindDialogTemplate(int id);

// Runs the dialog modally; its result is EndDialog's, or -1 when the template is missing.
INT_PTR DialogBoxParam(HINSTANCE instance, int templateId, HWND owner, DLGPROC procedure,
                       LPARAM param);
// Makes a modeless dialog, shown, whose messages the program's own loop dispatches; it lives
// until DestroyWindow. Null when the template is missing.
HWND CreateDialogParam(HINSTANCE instance, int templateId, HWND owner, DLGPROC procedure,
                       LPARAM param);
BOOL EndDialog(HWND dialog, INT_PTR result);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL SetDlgItemText(HWND dialog, int id, const char* text);
UINT GetDlgItemText(HWND dialog, int id, char* buffer, int size);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);

}  // namespace win
