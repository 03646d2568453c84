/*
 * Runs modal dialogs and reads, fills and draws their controls. RunDialog starts a dialog, its
 * procedure names the window with SetCurrentDialog, and the control functions then find their
 * items through CurrentDialog until CloseDialog clears it. The result, the owner, the double-click
 * flag, the last list notification and the port of the row being drawn sit in one shared state,
 * while the current dialog is kept in the poll state. Owner-drawn lists work from their
 * DialogListBox record, and menu combos from item data that holds menu positions.
 */
#include "shell/ui/dialog_toolkit.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>

#include "base/alerts.h"
#include "base/host.h"
#include "base/interrupt_poll.h"
#include "core/c_locale_format.h"
#include "ports/dc_port.h"
#include "ports/fonts.h"
#include "shell/ui/popup_menus.h"

namespace zv {
namespace {

// Not positive, so CurrentDialog answers null while the colour chooser is up, yet the poll state's
// field is not 0 as it is with no dialog at all.
constexpr intptr_t kChooserPlaceholder = -1;

struct ToolkitState {
  intptr_t result = -1;
  win::HWND owner = nullptr;
  bool doubleClick = false;
  int listNotifyCode = 0;
  oGr* listPort = nullptr;
};

ToolkitState& State() {
  static ToolkitState state;
  return state;
}

win::HWND Item(int id) { return win::GetDlgItem(CurrentDialog(), id); }

RGBColour ColourOf(win::COLORREF colour) {
  return RGBColour{static_cast<uint8_t>(win::GetRValue(colour)),
                   static_cast<uint8_t>(win::GetGValue(colour)),
                   static_cast<uint8_t>(win::GetBValue(colour)), 255};
}

}  // namespace

std::string FormatC(const char* format, ...) {
  char buffer[64];
  va_list args;
  va_start(args, format);
  int length = VFormatC(buffer, sizeof buffer, format, args);
  va_end(args);
  return length < 0 ? std::string() : std::string(buffer);
}

// from_chars takes neither leading blanks nor a plus sign, so both are skipped by hand. It stops
// at the first character that does not fit, so " +2.5 cm" gives 2.5; with no number, or one out of
// range, value keeps its 0.
double LeadingNumber(const std::string& text) {
  size_t at = text.find_first_not_of(" \t");
  if (at == std::string::npos) return 0;
  if (text[at] == '+') ++at;
  double value = 0;
  std::from_chars(text.data() + at, text.data() + text.size(), value);
  return value;
}

win::HWND CurrentDialog() {
  intptr_t dialog = Poll().currentDialog;
  return dialog > 0 ? reinterpret_cast<win::HWND>(dialog) : nullptr;
}

void SetCurrentDialog(win::HWND dialog) {
  Poll().currentDialog = reinterpret_cast<intptr_t>(dialog);
}

intptr_t& DialogResult() { return State().result; }
win::HWND& DialogOwner() { return State().owner; }
bool& DoubleClick() { return State().doubleClick; }

intptr_t RunDialog(int templateId, win::DLGPROC procedure) {
  ToolkitState& state = State();
  // The owner may have been destroyed since it was set; the dialog then runs without one.
  if (!win::IsWindow(state.owner)) state.owner = nullptr;
  state.doubleClick = false;
  state.result = -1;
  // While the dialog runs, DialogResult reads -1 until CloseDialog sets it. CloseDialog hands the
  // same value to EndDialog, so what comes back here agrees with it.
  state.result = win::DialogBoxParam(nullptr, templateId, state.owner, procedure, 0);
  state.doubleClick = false;
  return state.result;
}

// After this the control functions no longer reach the dialog, so its fields must be read
// beforehand, as OkCancelCommand does by calling accept first.
void CloseDialog(win::HWND dialog, intptr_t result) {
  DialogResult() = result;
  SetCurrentDialog(nullptr);
  win::EndDialog(dialog, result);
}

bool OkCancelCommand(win::HWND dialog, int id, bool (*accept)()) {
  if (id == win::IDCANCEL) {
    CloseDialog(dialog, 0);
    return true;
  }
  if (id != win::IDOK) return false;
  if (accept == nullptr || accept()) CloseDialog(dialog, 1);
  // Also true when accept refused: the command was handled, though the dialog stays open.
  return true;
}

void PlaceDialog(win::HWND dialog, DialogPosition& position) {
  win::RECT work, rect;
  win::GetWorkArea(&work);
  win::GetWindowRect(dialog, &rect);
  int width = rect.right - rect.left;
  int height = rect.bottom - rect.top;
  if (position.left == -1 && position.top == -1) {
    // In a work area of 1920 by 1040 at (0, 0), a dialog of 400 by 300 lands at (760, 370). One
    // larger than the work area comes out negative and is pulled back to 1 below.
    position.left = work.left + (work.right - work.left - width) / 2;
    position.top = work.top + (work.bottom - work.top - height) / 2;
  }
  if (position.left < 0) position.left = 1;
  if (position.top < 0) position.top = 1;
  win::SetWindowPos(dialog, nullptr, position.left, position.top, 0, 0,
                    win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOREDRAW);
}

void RememberDialogPosition(win::HWND dialog, DialogPosition& position) {
  win::RECT rect;
  // On failure the place remembered earlier stands.
  if (!win::GetWindowRect(dialog, &rect)) return;
  position.left = rect.left;
  position.top = rect.top;
}

// The ids from first to last must be consecutive and in the order of the choices, because index is
// simply added to first; GetDlgRadio subtracts it again.
void SetDlgRadio(int first, int last, int index) {
  win::CheckRadioButton(CurrentDialog(), first, last, first + index);
}

int GetDlgRadio(int first, int last) {
  for (int id = first; id <= last; ++id)
    if (win::IsDlgButtonChecked(CurrentDialog(), id) == win::BST_CHECKED) return id - first;
  return -1;
}

// An id outside the group changes nothing, so the button checked before stays checked.
void SetDlgRadioChecked(int first, int last, int id) {
  if (first <= id && id <= last) win::CheckRadioButton(CurrentDialog(), first, last, id);
}

void SetDlgCheck(int id, int on) {
  // Only the low byte counts: 0x100 unchecks the box and 0x101 checks it.
  win::CheckDlgButton(CurrentDialog(), id, (on & 0xFF) != 0 ? 1 : 0);
}

bool GetDlgCheck(int id) {
  return win::IsDlgButtonChecked(CurrentDialog(), id) == win::BST_CHECKED;
}

void ToggleDlgCheck(int id) { SetDlgCheck(id, GetDlgCheck(id) ? 0 : 1); }

void EnableDlgItem(int id, int on) { win::EnableWindow(Item(id), (on & 0xFF) != 0); }

void SelectDlgEditText(int id, int start, int end) {
  if (start < 0 || end < 0) return;
  win::HWND edit = Item(id);
  int length = win::GetWindowTextLength(edit);
  // Only the end is cut to the text: in a field holding "hello", 0 to 100 selects 0 to 5. The cut
  // also keeps a large end from being handed to the control as it is.
  win::SendMessage(edit, win::EM_SETSEL, static_cast<win::WPARAM>(start), std::min(end, length));
}

void SetDlgText(int id, const std::string& text) {
  win::SetDlgItemText(CurrentDialog(), id, text.c_str());
}

std::string GetDlgText(int id) {
  // The one character more is room for the closing 0, which the returned length leaves out; the
  // resize then drops it with the unused rest.
  std::string text(kDialogTextLimit + 1, '\0');
  win::UINT length = win::GetDlgItemText(CurrentDialog(), id, text.data(), kDialogTextLimit + 1);
  text.resize(length);
  return text;
}

void GetDlgTextInto(int id, char* buffer, size_t size) {
  const std::string text = GetDlgText(id);
  // size must be at least 1: for 0, size - 1 would wrap to a huge number and the copy would have
  // no bound. With size 8, at most 7 characters are copied and the 0 follows them.
  const size_t length = std::min(text.size(), size - 1);
  std::copy_n(text.data(), length, buffer);
  buffer[length] = '\0';
}

void SetDlgInt(int id, int n) {
  win::SetDlgItemInt(CurrentDialog(), id, static_cast<win::UINT>(n), 1);
}

int GetDlgInt(int id) {
  return static_cast<int>(win::GetDlgItemInt(CurrentDialog(), id, nullptr, 1));
}

void SetDlgReal(int id, double x) { SetDlgText(id, FormatC("%lg", x)); }

double GetDlgReal(int id) { return LeadingNumber(GetDlgText(id)); }

// Adds rows without clearing the box, so a box already filled must go through ResetDialogList. The
// strings are null because the draw callback makes each row from its index alone; a list without a
// callback gets no rows here.
void FillDialogList(DialogListBox& list) {
  win::HWND box = Item(list.itemId);
  if (list.draw != nullptr)
    for (int i = 0; i < list.rows; ++i) win::SendMessage(box, win::LB_ADDSTRING, 0, 0);
  // A list box with fixed row height asks for it while it is being created, before WM_INITDIALOG,
  // when its record may not exist yet; so the height is set here as well.
  win::SendMessage(box, win::LB_SETITEMHEIGHT, 0, list.rowHeight);
  if (list.selected >= 0)
    win::SendMessage(box, win::LB_SETCURSEL, static_cast<win::WPARAM>(list.selected), 0);
}

// The record's selection is kept and selected again after the refill; a caller for whose new rows
// it makes no sense must change it with SelectDialogListItem.
void ResetDialogList(DialogListBox& list, int count) {
  win::SendMessage(Item(list.itemId), win::LB_RESETCONTENT, 0, 0);
  list.rows = count;
  FillDialogList(list);
  win::InvalidateRect(Item(list.itemId), nullptr, 1);
}

void RedrawDialogList(const DialogListBox& list) {
  win::HWND box = Item(list.itemId);
  win::InvalidateRect(box, nullptr, 1);
  win::UpdateWindow(box);
}

// Windows sends no LBN_SELCHANGE for a selection made by message, so the record must be updated
// here for GetDialogListSelection to answer correctly.
void SelectDialogListItem(DialogListBox& list, int index) {
  win::HWND box = Item(list.itemId);
  win::SendMessage(box, win::LB_SETCURSEL, static_cast<win::WPARAM>(-1), 0);
  // A list deselected stays so when it is refilled.
  list.selected = index < 0 ? -1 : index;
  if (index >= 0) win::SendMessage(box, win::LB_SETCURSEL, static_cast<win::WPARAM>(index), 0);
}

int GetDialogListSelection(const DialogListBox& list) { return list.selected; }

std::unique_ptr<DialogListBox> NewFontFaceList(int itemId, int selected) {
  constexpr int kFaceRowHeight = 18;
  return NewDialogListBox(itemId, FaceCount(), selected, kFaceRowHeight,
                          [](DialogListBox& box, int row) {
                            oGr* port = DialogListPort();
                            if (port == nullptr) return;
                            char name[32];
                            GetFontFaceName(row, name);
                            // The zone starts at (0, 0) for each row, so with rows 18 high the
                            // name is drawn at x 2, y 14.
                            port->drawString(name, 0, box.rowZone.left + 2, box.rowZone.bottom - 4);
                          });
}

void SetDialogListNotifyCode(int code) { State().listNotifyCode = code; }

// Judges the code last stored by SetDialogListNotifyCode, so the dialog procedure must store the
// code of the WM_COMMAND before it calls this.
bool DialogListNotify(DialogListBox& list) {
  switch (State().listNotifyCode) {
    case win::LBN_SELCHANGE:
      State().doubleClick = false;
      list.selected =
          static_cast<int>(win::SendMessage(Item(list.itemId), win::LB_GETCURSEL, 0, 0) & 0xFFFF);
      return true;
    // The selection is not read again: it stays as the last selection change recorded it.
    case win::LBN_DBLCLK:
      State().doubleClick = true;
      return true;
    default:
      State().doubleClick = false;
      return false;
  }
}

void MeasureDialogListItem(const DialogListBox& list, win::MEASUREITEMSTRUCT& measure) {
  measure.itemHeight = static_cast<win::UINT>(list.rowHeight);
}

void DrawDialogListItem(DialogListBox& list, const win::DRAWITEMSTRUCT& draw) {
  bool selected = draw.itemState & win::ODS_SELECTED;
  bool disabled = draw.itemState & win::ODS_DISABLED;
  win::COLORREF background = win::GetSysColor(selected ? win::COLOR_HIGHLIGHT : win::COLOR_WINDOW);
  win::COLORREF ink = win::GetSysColor(disabled   ? win::COLOR_GRAYTEXT
                                       : selected ? win::COLOR_HIGHLIGHTTEXT
                                                  : win::COLOR_WINDOWTEXT);
  DcPort port;
  port.internal = new InternalPort{kItemKind, draw.hwndItem, 0, draw.hDC};
  // With the origin at the row's corner, callbacks draw each row from (0, 0): a row at top 36 and
  // bottom 54 gets a zone 18 high that starts at 0.
  port.originX = draw.rcItem.left;
  port.originY = draw.rcItem.top;
  int width = draw.rcItem.right - draw.rcItem.left;
  int height = draw.rcItem.bottom - draw.rcItem.top;
  port.bounds = Zone{0, 0, width, height, 0, 0};
  port.clip = port.bounds;
  RGBColour front = ColourOf(ink);
  RGBColour back = ColourOf(background);
  port.setColors(&front, &back);
  // The background is painted before the callback runs, so the callback only adds the row's
  // contents in the colours already set.
  port.paintZone(port.bounds, back);
  list.rowZone = port.bounds;
  oGr* previous = State().listPort;
  State().listPort = &port;
  if (list.draw != nullptr && static_cast<int>(draw.itemID) < list.rows)
    list.draw(list, static_cast<int>(draw.itemID));
  // The port is local to this call, so the shared pointer must not outlive it. Putting back the
  // previous one rather than null also serves a row drawn while another is being drawn.
  State().listPort = previous;
  // The port clipped the context to the row: the rest of the list is drawn unclipped again.
  win::SelectClipRgn(draw.hDC, nullptr);
}

oGr* DialogListPort() { return State().listPort; }

// Menu positions and combo entries differ by the separators, which get no entry. With the values
// {5, separator, 7, 9} and current 7, match is 2 and one separator precedes it, so entry 1 is
// selected, while the answer is the position 2. The combo is not emptied first.
int FillMenuCombo(int n, int comboId, const uint32_t* values, uint32_t current, int count) {
  Menu* menu = GetPopupMenu(n);
  win::HWND combo = Item(comboId);
  int match = -1;
  int separatorsBefore = 0;
  int widest = 0;
  win::HDC dc = win::CreateCompatibleDC(nullptr);
  win::HGDIOBJ oldFont = win::SelectObject(dc, win::GetStockObject(win::DEFAULT_GUI_FONT));
  for (int i = 0; i < count; ++i) {
    if (values[i] == current && match < 0) match = i;
    if (values[i] == kSeparatorValue) {
      if (match < 0) ++separatorsBefore;
      continue;
    }
    // The combo must be owner-drawn without stored strings: Windows then keeps the number passed
    // here as the entry's item data, which GetComboMenuValue and DrawMenuComboEntry read back as
    // the menu position.
    win::SendMessage(combo, win::CB_ADDSTRING, 0, i);
    const MenuItem* item = menu ? menu->ItemAt(i) : nullptr;
    std::string text = item ? item->text : std::string();
    win::SIZE size;
    win::GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    widest = std::max(widest, static_cast<int>(size.cx));
  }
  win::SelectObject(dc, oldFont);
  win::DeleteDC(dc);
  // An entry of -1 leaves the combo with nothing selected.
  int entry = match >= 0 ? match - separatorsBefore : -1;
  win::SendMessage(combo, win::CB_SETCURSEL, static_cast<win::WPARAM>(entry), 0);

  // Widened for the texts (never narrowed), but not past 10 pixels inside the dialog.
  win::RECT rect, client;
  win::GetWindowRect(combo, &rect);
  win::POINT corner{rect.left, rect.top};
  win::ScreenToClient(CurrentDialog(), &corner);
  win::GetClientRect(CurrentDialog(), &client);
  // For a combo at x 20 and 100 wide in a dialog 300 wide, a widest text of 150 gives 175, and one
  // of 400 is held to 270.
  const int width = std::min(std::max(widest + 25, static_cast<int>(rect.right - rect.left)),
                             client.right - 10 - corner.x);
  win::SetWindowPos(combo, nullptr, corner.x, corner.y, width, rect.bottom - rect.top,
                    win::SWP_NOZORDER | win::SWP_NOMOVE);
  // The menu's first item remembers the combo, which lets GetMenuComboSelection and
  // GetMenuComboValue work from the menu number alone. A second combo filled from the same menu
  // overwrites it, so such combos are read with GetComboMenuValue.
  if (menu != nullptr && menu->Count() > 0) menu->ItemAt(0)->data = comboId;
  return match;
}

bool DialogListItemMessage(win::UINT message, win::LPARAM lParam,
                           DialogListBox* (*listOf)(int id)) {
  if (message == win::WM_MEASUREITEM) {
    auto* measure = reinterpret_cast<win::MEASUREITEMSTRUCT*>(lParam);
    DialogListBox* list = listOf(static_cast<int>(measure->CtlID));
    if (list == nullptr) return false;
    MeasureDialogListItem(*list, *measure);
    return true;
  }
  if (message == win::WM_DRAWITEM) {
    const auto* draw = reinterpret_cast<const win::DRAWITEMSTRUCT*>(lParam);
    DialogListBox* list = listOf(static_cast<int>(draw->CtlID));
    // An owner-drawn item that is no list, such as a menu combo or a picture, is left to the
    // dialog procedure.
    if (list == nullptr) return false;
    DrawDialogListItem(*list, *draw);
    return true;
  }
  return false;
}

// The combo FillMenuCombo filled last from pop-up menu n.
static int ComboOfMenu(int n) {
  const Menu* menu = FindCachedPopupMenu(n);
  // When the menu is not cached or has no items, n itself is taken as the combo's id.
  return menu != nullptr && menu->Count() > 0 ? static_cast<int>(menu->ItemAt(0)->data) : n;
}

int GetMenuComboSelection(int n) {
  return static_cast<int>(win::SendMessage(Item(ComboOfMenu(n)), win::CB_GETCURSEL, 0, 0));
}

uint32_t GetMenuComboValue(int n, uint32_t fallback) {
  return GetComboMenuValue(n, ComboOfMenu(n), fallback);
}

uint32_t GetComboMenuValue(int n, int comboId, uint32_t fallback) {
  const auto entry = win::SendMessage(Item(comboId), win::CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL answers -1 when nothing is selected.
  if (entry < 0) return fallback;
  // The entry's item data is its position in the menu, separators included.
  const auto position = win::SendMessage(Item(comboId), win::CB_GETITEMDATA, static_cast<win::WPARAM>(entry), 0);
  const std::span<const uint32_t> values = PopupValueTable(n);
  // The position is checked against the table, since the item data could also be an error value or
  // lie past the end of a shorter table.
  return position >= 0 && static_cast<size_t>(position) < values.size() ? values[static_cast<size_t>(position)] : fallback;
}

void DrawMenuComboEntry(int n, const win::DRAWITEMSTRUCT& draw) {
  // Windows passes -1 when there is no entry to draw, as in a combo with nothing selected.
  if (draw.itemID == static_cast<win::UINT>(-1)) return;
  // Item ids pack the menu number above a position counted from 1: position 4 of menu 3 is 3 * 256
  // + 4 + 1 = 773.
  const std::string text = GetMenuItemText(n * 256 + static_cast<int>(draw.itemData) + 1);
  win::SetBkMode(draw.hDC, win::TRANSPARENT);
  win::ExtTextOut(draw.hDC, draw.rcItem.left + 2, draw.rcItem.top + 2, 0, nullptr, text.c_str(),
                  static_cast<int>(text.size()), nullptr);
}

// The current dialog is set aside while the chooser is up and put back before any alert, so a
// dialog that asks for a colour finds its control functions working again afterwards.
bool AskUserColor(uint32_t& colour) {
  PollState& poll = Poll();
  intptr_t saved = poll.currentDialog;
  poll.currentDialog = kChooserPlaceholder;
  uint32_t chosenColour = colour & 0xFFFFFF;
  int error = 0;
  bool chosen = CurrentHost().ChooseColour(chosenColour, error);
  poll.currentDialog = saved;
  if (!chosen) {
    // The error is 0 when the user merely cancelled, and then no alert appears.
    ReportCommonDialogError(error);
    return false;
  }
  colour = chosenColour & 0xFFFFFF;
  return true;
}

// The answer tells whether there was an error, not whether an alert was shown: code 12 is in none
// of the groups, so it shows nothing and still answers true.
bool ReportCommonDialogError(int code) {
  int alert = 0;
  if ((code >= 1 && code <= 8) || code == 11 || code == 0x100A ||
      (code >= 0x3001 && code <= 0x3003) || code == 0xFFFF)
    alert = kErrCrash;
  else if (code == 9 || code == 10)
    alert = 595;
  else if ((code >= 0x1001 && code <= 0x1007) || code == 0x1009)
    alert = 596;
  else if (code == 0x1008)
    alert = 612;
  else if (code == 0x100B)
    alert = 613;
  else if (code == 0x2001)
    alert = 614;
  if (code == 0) return false;
  if (alert != 0) AlertById(alert);
  return true;
}

}  // namespace zv
