// The standard controls: each is a child window whose procedure keeps its state, paints it with
// the graphics layer and tells its parent of changes through WM_COMMAND notifications. List and
// combo boxes are owner-drawn: their items are painted by the parent's WM_DRAWITEM.
#include "platform/win/dialog_controls.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/win/control_common.h"

namespace win {
namespace {

constexpr int kCheckBoxSize = 13;
constexpr int kDefaultItemHeight = 16;

struct Item {
  std::string text;
  uintptr_t data = 0;
};

// One record serves all kinds of control, each using the fields it needs. Rows are numbered from
// 0, and current is -1 while nothing is selected.
struct ControlState {
  UINT check = BST_UNCHECKED;
  std::vector<Item> items;  // list and combo boxes
  int current = -1;
  int itemHeight = kDefaultItemHeight;
  int top = 0;  // first item shown in a list box
  // Set once the row height is settled, either by the parent's answer or by LB_SETITEMHEIGHT.
  bool measured = false;
  int group = 0;  // controls of one group share the number
};

// The procedures hold a reference to their entry while they send messages that may add or remove
// other controls. A std::map keeps such references valid; a container that moves its elements
// would not.
std::map<HWND, ControlState>& States() {
  static std::map<HWND, ControlState> states;
  return states;
}
// Makes a default entry on first use, so a control needs no set-up step before its first message.
ControlState& StateOf(HWND control) { return States()[control]; }

// Asks the parent to draw item `index` of a list or combo box into rect.
void DrawItem(HWND control, HDC dc, UINT type, int index, const RECT& rect, bool selected,
              UINT extraState) {
  ControlState& state = StateOf(control);
  DRAWITEMSTRUCT draw;
  draw.CtlType = type;
  draw.CtlID = static_cast<UINT>(ControlId(control));
  draw.itemID = static_cast<UINT>(index);
  draw.itemAction = ODA_DRAWENTIRE;
  draw.itemState =
      (selected ? ODS_SELECTED : 0) | (IsWindowEnabled(control) ? 0 : ODS_DISABLED) | extraState;
  draw.hwndItem = control;
  draw.hDC = dc;
  draw.rcItem = rect;
  // A combo box with nothing selected passes -1: itemID then becomes the largest UINT and no item
  // data is looked up.
  if (index >= 0 && index < static_cast<int>(state.items.size()))
    draw.itemData = state.items[static_cast<size_t>(index)].data;
  SendMessage(GetParent(control), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
}

// Measures the fixed item height once, through the parent's WM_MEASUREITEM.
void MeasureItems(HWND control, UINT type) {
  ControlState& state = StateOf(control);
  if (state.measured) return;
  // Set before the message goes out, so that a parent which sends the control messages while
  // answering does not start a second measurement.
  state.measured = true;
  MEASUREITEMSTRUCT measure;
  measure.CtlType = type;
  measure.CtlID = static_cast<UINT>(ControlId(control));
  // The present height goes along as the proposal. A parent that leaves it alone keeps the default
  // of 16, and an answer of 0 is ignored below, so the height stays at least 1 and can be divided
  // by.
  measure.itemHeight = static_cast<UINT>(state.itemHeight);
  SendMessage(GetParent(control), WM_MEASUREITEM, measure.CtlID,
              reinterpret_cast<LPARAM>(&measure));
  if (measure.itemHeight > 0) state.itemHeight = static_cast<int>(measure.itemHeight);
}

// Messages list and combo boxes share: items, the selection, item data.
bool ItemMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  ControlState& state = StateOf(control);
  const int count = static_cast<int>(state.items.size());
  switch (message) {
    case LB_ADDSTRING:
    case CB_ADDSTRING: {
      // Owner-drawn boxes without strings keep the value as the item's data.
      Item item;
      item.data = static_cast<uintptr_t>(lParam);
      state.items.push_back(item);
      // The count was taken before the item was added, so it is the new item's index: the first
      // item gets 0.
      result = count;
      break;
    }
    case LB_RESETCONTENT:
    case CB_RESETCONTENT:
      state.items.clear();
      state.current = -1;
      state.top = 0;
      result = 0;
      break;
    case LB_GETCOUNT:
    case CB_GETCOUNT:
      result = count;
      break;
    case LB_SETCURSEL:
    case CB_SETCURSEL: {
      // The signed cast turns a wParam of -1 back into -1, which clears the selection. So does an
      // index past the end, and both answer LB_ERR.
      int index = static_cast<int>(static_cast<intptr_t>(wParam));
      state.current = index >= 0 && index < count ? index : -1;
      result = state.current >= 0 ? state.current : LB_ERR;
      break;
    }
    case LB_GETCURSEL:
    case CB_GETCURSEL:
      result = state.current;
      break;
    case CB_GETITEMDATA: {
      int index = static_cast<int>(wParam);
      result = index >= 0 && index < count
                   ? static_cast<LRESULT>(state.items[static_cast<size_t>(index)].data)
                   : CB_ERR;
      return true;
    }
    case CB_SETITEMDATA: {
      int index = static_cast<int>(wParam);
      if (index < 0 || index >= count) {
        result = CB_ERR;
        return true;
      }
      state.items[static_cast<size_t>(index)].data = static_cast<uintptr_t>(lParam);
      result = 0;
      return true;
    }
    case LB_SETITEMHEIGHT:
      state.itemHeight = std::max(1, static_cast<int>(lParam));
      // A height set by message stands; the parent is no longer asked for one.
      state.measured = true;
      result = 0;
      break;
    case LB_GETITEMHEIGHT:
      result = state.itemHeight;
      return true;
    default:
      return false;
  }
  InvalidateRect(control, nullptr, 1);
  return true;
}

// A button pressed by a click or by Space: an automatic check box or radio button takes its new
// state, and the parent is told.
void PressButton(HWND control, const ControlState& state, DWORD type) {
  if (type == BS_AUTOCHECKBOX)
    SendMessage(control, BM_SETCHECK, state.check == BST_CHECKED ? 0 : 1, 0);
  if (type == BS_AUTORADIOBUTTON) {
    // The other radio buttons of the group are cleared.
    HWND parent = GetParent(control);
    if (parent != nullptr) {
      for (auto& [other, otherState] : States()) {
        // Only automatic radio buttons with the same parent and the same group number are cleared.
        // Buttons never given a group all have number 0 and so exclude one another within their
        // parent.
        if (other != control && GetParent(other) == parent && otherState.group == state.group &&
            (ControlStyle(other) & BS_TYPEMASK) == BS_AUTORADIOBUTTON &&
            otherState.check != BST_UNCHECKED) {
          otherState.check = BST_UNCHECKED;
          InvalidateRect(other, nullptr, 1);
        }
      }
    }
    SendMessage(control, BM_SETCHECK, 1, 0);
  }
  NotifyParent(control, BN_CLICKED);
}

LRESULT ButtonProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlState& state = StateOf(control);
  const DWORD type = ControlStyle(control) & BS_TYPEMASK;
  switch (message) {
    case BM_GETCHECK:
      return state.check;
    case BM_SETCHECK:
      // Any value other than 0 checks the box; there is no third state.
      state.check = static_cast<UINT>(wParam) != 0 ? BST_CHECKED : BST_UNCHECKED;
      InvalidateRect(control, nullptr, 1);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The focus frame comes and goes.
      InvalidateRect(control, nullptr, 1);
      return ControlDefaultProc(control, message, wParam, lParam);
    case WM_KEYUP:
      // Space presses the button that has the keyboard, as a click does.
      if (wParam != static_cast<WPARAM>(VK_SPACE) || type == BS_GROUPBOX)
        return ControlDefaultProc(control, message, wParam, lParam);
      PressButton(control, state, type);
      return 0;
    case WM_LBUTTONUP: {
      RECT client;
      GetClientRect(control, &client);
      int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
      // The right and bottom edges are exclusive: in a button 80 wide, x 79 presses and x 80 does
      // not. Letting go outside does nothing, and a group box is never pressed.
      if (x < client.left || x >= client.right || y < client.top || y >= client.bottom ||
          type == BS_GROUPBOX)
        return 0;
      PressButton(control, state, type);
      return 0;
    }
    case WM_PAINT: {
      ControlPaint paint(control, GetSysColor(COLOR_BTNFACE));
      const RECT& client = paint.client();
      std::string text = ControlText(control);
      // The & that marks a shortcut letter is taken out before measuring, so that the text is
      // centred by what is really drawn.
      text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
      int textY = (client.bottom - paint.TextHeight()) / 2;
      if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
        paint.Frame(client);
        if (type == BS_DEFPUSHBUTTON) paint.Frame(RECT{1, 1, client.right - 1, client.bottom - 1});
        if (GetFocus() == control)
          paint.FocusFrame(RECT{4, 4, client.right - 4, client.bottom - 4});
        SIZE size;
        GetTextExtentPoint32(paint.dc(), text.c_str(), static_cast<int>(text.size()), &size);
        paint.Text((client.right - size.cx) / 2, textY, text);
      } else if (type == BS_GROUPBOX) {
        paint.Frame(RECT{0, paint.TextHeight() / 2, client.right, client.bottom});
        paint.Text(8, 0, text);
      } else {
        // Centred vertically: with a client height of 20 the box runs from 3 to 16, which is 13
        // pixels. Both divisions round alike, so the height stays 13 for odd client heights too.
        RECT box{0, (client.bottom - kCheckBoxSize) / 2, kCheckBoxSize,
                 (client.bottom + kCheckBoxSize) / 2};
        paint.Fill(box, GetSysColor(COLOR_WINDOW));
        paint.Frame(box);
        if (state.check == BST_CHECKED) {
          RECT mark{box.left + 3, box.top + 3, box.right - 4, box.bottom - 4};
          paint.Fill(mark, 0);
        }
        paint.Text(kCheckBoxSize + 4, textY, text);
      }
      return 0;
    }
    case WM_NCDESTROY:
      // The local state reference is dead after this, so nothing may follow but the return.
      States().erase(control);
      return 0;
    default:
      return ControlDefaultProc(control, message, wParam, lParam);
  }
}

// The words of text in lines no wider than width (a word wider than a line stands alone); a
// line feed starts a new line.
std::vector<std::string> WrapText(HDC dc, const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find_first_of(" \n", at);
    if (end == std::string::npos) end = text.size();
    const bool lineFeed = end < text.size() && text[end] == '\n';
    std::string word = text.substr(at, end - at);
    std::string longer = line.empty() ? word : line + " " + word;
    SIZE size;
    GetTextExtentPoint32(dc, longer.c_str(), static_cast<int>(longer.size()), &size);
    // The line must hold something before it is broken; otherwise a single word wider than the
    // control would first push out an empty line.
    if (size.cx > width && !line.empty()) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
    if (lineFeed) {
      lines.push_back(line);
      line.clear();
    }
    // Steps over the blank or line feed itself. At the end of the text this lands past its size
    // and ends the loop.
    at = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Handles clicks and painting only. Clicks count just for controls with SS_NOTIFY, and the parent
// hears of one when the button is let go inside the control.
LRESULT StaticProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONUP && (ControlStyle(control) & SS_NOTIFY) != 0) {
    RECT client;
    GetClientRect(control, &client);
    int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    if (x >= client.left && x < client.right && y >= client.top && y < client.bottom)
      NotifyParent(control, STN_CLICKED);
    return 0;
  }
  if (message != WM_PAINT) return ControlDefaultProc(control, message, wParam, lParam);
  if ((ControlStyle(control) & SS_TYPEMASK) == SS_OWNERDRAW) {
    // The parent draws the whole item.
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(control, &paint);
    DRAWITEMSTRUCT draw;
    draw.CtlType = ODT_STATIC;
    draw.CtlID = static_cast<UINT>(ControlId(control));
    draw.itemAction = ODA_DRAWENTIRE;
    draw.hwndItem = control;
    draw.hDC = dc;
    GetClientRect(control, &draw.rcItem);
    SendMessage(GetParent(control), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
    EndPaint(control, &paint);
    return 0;
  }
  // A text wider than the item runs on over as many lines as it needs.
  ControlPaint paint(control, GetSysColor(COLOR_BTNFACE));
  int y = 0;
  for (const std::string& line : WrapText(paint.dc(), ControlText(control), paint.client().right)) {
    paint.Text(0, y, line);
    y += paint.TextHeight();
  }
  return 0;
}

// How many whole rows a list box shows (at least one).
int ShownRows(HWND control, const ControlState& state) {
  RECT client;
  GetClientRect(control, &client);
  return std::max(1, (client.bottom - client.top) / std::max(1, state.itemHeight));
}

// The first row a list box can show at its top: with its last row at its bottom.
int LastTopRow(HWND control, const ControlState& state) {
  return std::max(0, static_cast<int>(state.items.size()) - ShownRows(control, state));
}

// A list box with a vertical scroll bar shows it while it has more rows than it shows, its
// position the first row shown.
void SyncListScrollBar(HWND control, const ControlState& state) {
  if ((ControlStyle(control) & WS_VSCROLL) == 0) return;
  // The range comes before the position, which has to lie within it. Only the second call asks for
  // a redraw, so the bar is drawn once with both values.
  SetScrollRange(control, SB_VERT, 0, LastTopRow(control, state), 0);
  SetScrollPos(control, SB_VERT, state.top, 1);
}

// Scrolls a list box so that its first row is `top`, kept within the rows there are.
void ScrollListTo(HWND control, ControlState& state, int top) {
  // Callers may pass rows outside the list and rely on this clamp. The upper bound is never below
  // 0, as std::clamp requires.
  top = std::clamp(top, 0, LastTopRow(control, state));
  if (top != state.top) {
    state.top = top;
    InvalidateRect(control, nullptr, 1);
  }
  // Runs even when the top row stays, since the number of rows or their height may have changed
  // the range.
  SyncListScrollBar(control, state);
}

// The row a list box's scroll bar asks to show at its top.
int ScrolledTopRow(HWND control, const ControlState& state, WPARAM request) {
  const int page = ShownRows(control, state);
  switch (static_cast<int>(LOWORD(request))) {
    case SB_LINEUP: return state.top - 1;
    case SB_LINEDOWN: return state.top + 1;
    case SB_PAGEUP: return state.top - page;
    case SB_PAGEDOWN: return state.top + page;
    case SB_TOP: return 0;
    case SB_BOTTOM: return LastTopRow(control, state);
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return static_cast<int>(HIWORD(request));
    default: return state.top;
  }
}

// Scrolls a list box as little as needs be to show its selected row.
void ShowSelectedRow(HWND control, ControlState& state) {
  if (state.current < 0) return;
  if (state.current < state.top) ScrollListTo(control, state, state.current);
  else if (state.current >= state.top + ShownRows(control, state))
    ScrollListTo(control, state, state.current - ShownRows(control, state) + 1);
}

// Item messages go to ItemMessage first, and the scroll bar is brought up to date after each of
// them; keys, mouse and painting follow in the switch. The row height is measured before any step
// that turns rows into pixels or back.
LRESULT ListBoxProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlState& state = StateOf(control);
  LRESULT result = 0;
  // The height must be known here already, because ShowSelectedRow below works out from it how
  // many rows fit.
  if (message == LB_SETCURSEL) MeasureItems(control, ODT_LISTBOX);
  if (ItemMessage(control, message, wParam, lParam, result)) {
    // Choosing a row shows it, as choosing it with the keys does.
    if (message == LB_SETCURSEL || message == LB_SETITEMHEIGHT) ShowSelectedRow(control, state);
    SyncListScrollBar(control, state);
    return result;
  }
  switch (message) {
    case WM_KEYDOWN: {
      // Up and Down choose the neighbouring row, Page Up and Page Down the row a list's height
      // away, Home and End the first and the last row; the row chosen comes into view.
      MeasureItems(control, ODT_LISTBOX);
      const int count = static_cast<int>(state.items.size());
      // One row less than the box shows, so that a row of the old view stays visible. With three
      // rows shown, Page Down goes from row 0 to row 2 and then to row 4.
      const int page = std::max(1, ShownRows(control, state) - 1);
      int next = -1;
      switch (static_cast<int>(wParam)) {
        case VK_DOWN: next = state.current + 1; break;
        case VK_UP: next = state.current < 0 ? -1 : state.current - 1; break;
        // With nothing selected the count starts from row 0. In an empty list this gives -1, which
        // the check below turns away.
        case VK_NEXT: next = std::min(count - 1, std::max(state.current, 0) + page); break;
        case VK_PRIOR: next = std::max(0, state.current - page); break;
        case VK_HOME: next = 0; break;
        case VK_END: next = count - 1; break;
        default: return 0;
      }
      // Also stops Up on the first row and Down on the last, so the parent hears only of real
      // changes.
      if (next < 0 || next >= count || next == state.current) return 0;
      state.current = next;
      InvalidateRect(control, nullptr, 1);
      ShowSelectedRow(control, state);
      // Told last, when the new row is selected and in view, and only if the list has LBS_NOTIFY.
      if (ControlStyle(control) & LBS_NOTIFY) NotifyParent(control, LBN_SELCHANGE);
      return 0;
    }
    case WM_MOUSEWHEEL:
      MeasureItems(control, ODT_LISTBOX);
      // Turning the wheel away from the user gives a positive delta, which must lower the top row;
      // one full notch moves one row.
      ScrollListTo(control, state, state.top - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
      return 0;
    case WM_VSCROLL:
      MeasureItems(control, ODT_LISTBOX);
      ScrollListTo(control, state, ScrolledTopRow(control, state, wParam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      MeasureItems(control, ODT_LISTBOX);
      SetFocus(control);
      // With row 4 at the top and rows of 16, a click at y 35 is two rows down and gives row 6. A
      // click below the last row selects nothing.
      int index = state.top + GET_Y_LPARAM(lParam) / state.itemHeight;
      if (index < 0 || index >= static_cast<int>(state.items.size())) return 0;
      bool notify = ControlStyle(control) & LBS_NOTIFY;
      // The first click of the pair came as WM_LBUTTONDOWN and has already selected the row, so
      // only the double click is left to tell.
      if (message == WM_LBUTTONDBLCLK) {
        if (notify) NotifyParent(control, LBN_DBLCLK);
        return 0;
      }
      if (index != state.current) {
        state.current = index;
        InvalidateRect(control, nullptr, 1);
        if (notify) NotifyParent(control, LBN_SELCHANGE);
      }
      return 0;
    }
    case WM_PAINT: {
      MeasureItems(control, ODT_LISTBOX);
      ControlPaint paint(control, GetSysColor(COLOR_WINDOW));
      const RECT& client = paint.client();
      for (int i = state.top; i < static_cast<int>(state.items.size()); ++i) {
        int y = (i - state.top) * state.itemHeight;
        // Stops at the first row wholly below the box; a row partly visible at the bottom is still
        // drawn.
        if (y >= client.bottom) break;
        DrawItem(control, paint.dc(), ODT_LISTBOX, i,
                 RECT{0, y, client.right, y + state.itemHeight}, i == state.current, 0);
      }
      // Drawn after the rows, which reach the edges of the box and would cover the frame.
      paint.Frame(client);
      return 0;
    }
    case WM_NCDESTROY:
      States().erase(control);
      return 0;
    default:
      return ControlDefaultProc(control, message, wParam, lParam);
  }
}

// Shows the selected entry with an arrow button beside it. Item messages go to ItemMessage, and
// the Up and Down keys change the selection and tell the parent with CBN_SELCHANGE.
LRESULT ComboBoxProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlState& state = StateOf(control);
  LRESULT result = 0;
  if (ItemMessage(control, message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_KEYDOWN: {
      // Up and Down choose the neighbouring entry.
      int step = wParam == VK_DOWN ? 1 : wParam == VK_UP ? -1 : 0;
      int next = state.current + step;
      // Down with nothing selected goes from -1 to entry 0. Steps past either end, and other keys,
      // are dropped without a notification.
      if (step == 0 || next < 0 || next >= static_cast<int>(state.items.size())) return 0;
      state.current = next;
      InvalidateRect(control, nullptr, 1);
      NotifyParent(control, CBN_SELCHANGE);
      return 0;
    }
    case WM_LBUTTONDOWN:
      SetFocus(control);
      return 0;
    case WM_PAINT: {
      MeasureItems(control, ODT_COMBOBOX);
      ControlPaint paint(control, GetSysColor(COLOR_WINDOW));
      const RECT& client = paint.client();
      // The arrow button is square, as wide as the box is high, and the entry gets the width left
      // over.
      int arrow = client.bottom;
      DrawItem(control, paint.dc(), ODT_COMBOBOX, state.current,
               RECT{1, 1, client.right - arrow, client.bottom - 1}, false, ODS_COMBOBOXEDIT);
      paint.Frame(client);
      RECT button{client.right - arrow, 0, client.right, client.bottom};
      paint.Fill(RECT{button.left + 1, 1, button.right - 2, button.bottom - 2},
                 GetSysColor(COLOR_BTNFACE));
      paint.Frame(button);
      // The corners scale with the button: at size 20 they lie 5 pixels in from each side at y 8,
      // with the tip in the middle at y 12.
      POINT triangle[3] = {{button.left + arrow / 4, arrow * 2 / 5},
                           {button.right - arrow / 4, arrow * 2 / 5},
                           {button.left + arrow / 2, arrow * 3 / 5}};
      // The old brush goes back before the pass ends, so the context is left as ControlPaint set
      // it up.
      HGDIOBJ oldBrush = SelectObject(paint.dc(), GetStockObject(BLACK_BRUSH));
      Polygon(paint.dc(), triangle, 3);
      SelectObject(paint.dc(), oldBrush);
      return 0;
    }
    case WM_NCDESTROY:
      States().erase(control);
      return 0;
    default:
      return ControlDefaultProc(control, message, wParam, lParam);
  }
}

}  // namespace

DWORD ControlStyle(HWND control) { return static_cast<DWORD>(GetWindowLong(control, GWL_STYLE)); }
int ControlId(HWND control) { return static_cast<int>(GetWindowLong(control, GWL_ID)); }

std::string ControlText(HWND control) {
  int length = GetWindowTextLength(control);
  // GetWindowText also writes a closing zero, so the buffer has one byte more than the text; the
  // resize below drops it.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  GetWindowText(control, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

void NotifyParent(HWND control, UINT code) {
  HWND parent = GetParent(control);
  // The low word of wParam is the id, the high word the code, and lParam the control. A control
  // without a parent tells nobody.
  if (parent != nullptr)
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(ControlId(control)), code),
                reinterpret_cast<LPARAM>(control));
}

// Starts the pass and erases the client area before any text settings are made. The old font is
// kept because the destructor has to put it back before EndPaint gives up the context.
ControlPaint::ControlPaint(HWND control, COLORREF background) : control_(control) {
  dc_ = BeginPaint(control, &paint_);
  GetClientRect(control, &client_);
  Fill(client_, background);
  oldFont_ = SelectObject(dc_, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc_, TRANSPARENT);
  SetTextColor(dc_, GetSysColor(IsWindowEnabled(control) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
}

ControlPaint::~ControlPaint() {
  SelectObject(dc_, oldFont_);
  EndPaint(control_, &paint_);
}

void ControlPaint::Fill(const RECT& rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  HGDIOBJ oldBrush = SelectObject(dc_, brush);
  HGDIOBJ oldPen = SelectObject(dc_, GetStockObject(NULL_PEN));
  // With the null pen, Rectangle leaves out the last column and row as well as the exclusive edge,
  // so one is added: a rectangle from 0 to 13 is passed as 0 to 14 and fills 13 pixels.
  Rectangle(dc_, rect.left, rect.top, rect.right + 1, rect.bottom + 1);
  SelectObject(dc_, oldPen);
  // The brush must be out of the context before it is deleted, as an object still selected may not
  // be.
  SelectObject(dc_, oldBrush);
  DeleteObject(brush);
}

void ControlPaint::Frame(const RECT& rect) {
  // The null brush leaves the inside untouched, so a frame can be drawn over finished contents.
  HGDIOBJ oldBrush = SelectObject(dc_, GetStockObject(NULL_BRUSH));
  HGDIOBJ oldPen = SelectObject(dc_, GetStockObject(BLACK_PEN));
  Rectangle(dc_, rect.left, rect.top, rect.right, rect.bottom);
  SelectObject(dc_, oldPen);
  SelectObject(dc_, oldBrush);
}

void ControlPaint::FocusFrame(const RECT& rect) {
  HPEN pen = CreatePen(PS_DOT, 1, 0);
  HGDIOBJ oldBrush = SelectObject(dc_, GetStockObject(NULL_BRUSH));
  HGDIOBJ oldPen = SelectObject(dc_, pen);
  Rectangle(dc_, rect.left, rect.top, rect.right, rect.bottom);
  // The pen was made for this call only; it is taken out of the context first and then deleted.
  SelectObject(dc_, oldPen);
  SelectObject(dc_, oldBrush);
  DeleteObject(pen);
}

void ControlPaint::Text(int x, int y, const std::string& text) {
  ExtTextOut(dc_, x, y, 0, nullptr, text.c_str(), static_cast<int>(text.size()), nullptr);
}

void ControlPaint::ClippedText(int x, int y, const std::string& text, const RECT& clip, COLORREF colour) {
  const COLORREF previous = SetTextColor(dc_, colour);
  ExtTextOut(dc_, x, y, ETO_CLIPPED, &clip, text.c_str(), static_cast<int>(text.size()), nullptr);
  // Puts the former colour back, so that later Text calls keep the enabled or grey colour chosen
  // at the start of the pass.
  SetTextColor(dc_, previous);
}

int ControlPaint::TextHeight() {
  TEXTMETRIC metrics;
  GetTextMetrics(dc_, &metrics);
  return metrics.tmHeight;
}

LRESULT ControlDefaultProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ENABLE) InvalidateRect(control, nullptr, 1);
  return DefWindowProc(control, message, wParam, lParam);
}

// Needed for controls such as static texts, whose procedure does not erase the entry that
// SetControlGroup made. Erasing a control that has no entry does nothing.
void ForgetControlState(HWND control) { States().erase(control); }

// Works for any kind of control, and makes its entry if there is none yet. The number matters to
// PressButton, which clears the other radio buttons with the same one.
void SetControlGroup(HWND control, int group) { StateOf(control).group = group; }

// Must run before the first control of these classes is created; calls after the first do nothing.
void RegisterDialogControls() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  struct {
    const char* name;
    WNDPROC procedure;
    UINT style;
  } classes[] = {{kButtonClass, ButtonProc, 0},
                 {kStaticClass, StaticProc, 0},
                 {kEditClass, EditProc, CS_DBLCLKS},
                 {kListBoxClass, ListBoxProc, CS_DBLCLKS},
                 {kComboBoxClass, ComboBoxProc, 0}};
  for (const auto& entry : classes) {
    WNDCLASS controlClass;
    // CS_DBLCLKS makes the second click arrive as WM_LBUTTONDBLCLK. Without it the list box would
    // see two plain clicks and never send LBN_DBLCLK.
    controlClass.style = entry.style;
    controlClass.lpfnWndProc = entry.procedure;
    controlClass.lpszClassName = entry.name;
    RegisterClass(&controlClass);
  }
}

}  // namespace win
