// The standard controls: each is a child window whose procedure keeps its state, paints it with
// the graphics layer and tells its parent of changes through WM_COMMAND notifications. List and
// combo boxes are owner-drawn: their items are painted by the parent's WM_DRAWITEM.
#include "platform/win/dialog_controls.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/win/dialogs.h"

namespace win {
namespace {

constexpr int kCheckBoxSize = 13;
constexpr int kDefaultItemHeight = 16;

struct Item {
  std::string text;
  uintptr_t data = 0;
};

struct ControlState {
  UINT check = BST_UNCHECKED;
  int selStart = 0, selEnd = 0;  // edit selection
  std::vector<Item> items;       // list and combo boxes
  int current = -1;
  int itemHeight = kDefaultItemHeight;
  int top = 0;  // first item shown in a list box
  bool measured = false;
  int group = 0;  // controls of one group share the number
};

std::map<HWND, ControlState>& States() {
  static std::map<HWND, ControlState> states;
  return states;
}
ControlState& StateOf(HWND control) { return States()[control]; }

DWORD StyleOf(HWND control) { return static_cast<DWORD>(GetWindowLong(control, GWL_STYLE)); }
int IdOf(HWND control) { return static_cast<int>(GetWindowLong(control, GWL_ID)); }

void Notify(HWND control, UINT code) {
  HWND parent = GetParent(control);
  if (parent != nullptr)
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(IdOf(control)), code),
                reinterpret_cast<LPARAM>(control));
}

std::string TextOf(HWND control) {
  int length = GetWindowTextLength(control);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  GetWindowText(control, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

// A painting pass with the interface font and transparent text; the client rectangle is erased
// with `background` first.
class ControlPaint {
 public:
  ControlPaint(HWND control, COLORREF background) : control_(control) {
    dc_ = BeginPaint(control, &paint_);
    GetClientRect(control, &client_);
    Fill(client_, background);
    oldFont_ = SelectObject(dc_, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, GetSysColor(IsWindowEnabled(control) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  }
  ~ControlPaint() {
    SelectObject(dc_, oldFont_);
    EndPaint(control_, &paint_);
  }
  HDC dc() const { return dc_; }
  const RECT& client() const { return client_; }
  void Fill(const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ oldBrush = SelectObject(dc_, brush);
    HGDIOBJ oldPen = SelectObject(dc_, GetStockObject(NULL_PEN));
    Rectangle(dc_, rect.left, rect.top, rect.right + 1, rect.bottom + 1);
    SelectObject(dc_, oldPen);
    SelectObject(dc_, oldBrush);
    DeleteObject(brush);
  }
  void Frame(const RECT& rect) {
    HGDIOBJ oldBrush = SelectObject(dc_, GetStockObject(NULL_BRUSH));
    HGDIOBJ oldPen = SelectObject(dc_, GetStockObject(BLACK_PEN));
    Rectangle(dc_, rect.left, rect.top, rect.right, rect.bottom);
    SelectObject(dc_, oldPen);
    SelectObject(dc_, oldBrush);
  }
  void Text(int x, int y, const std::string& text) {
    ExtTextOut(dc_, x, y, 0, nullptr, text.c_str(), static_cast<int>(text.size()), nullptr);
  }
  int TextHeight() {
    TEXTMETRIC metrics;
    GetTextMetrics(dc_, &metrics);
    return metrics.tmHeight;
  }

 private:
  HWND control_;
  PAINTSTRUCT paint_;
  HDC dc_;
  RECT client_;
  HGDIOBJ oldFont_;
};

// Asks the parent to draw item `index` of a list or combo box into rect.
void DrawItem(HWND control, HDC dc, UINT type, int index, const RECT& rect, bool selected,
              UINT extraState) {
  ControlState& state = StateOf(control);
  DRAWITEMSTRUCT draw;
  draw.CtlType = type;
  draw.CtlID = static_cast<UINT>(IdOf(control));
  draw.itemID = static_cast<UINT>(index);
  draw.itemAction = ODA_DRAWENTIRE;
  draw.itemState =
      (selected ? ODS_SELECTED : 0) | (IsWindowEnabled(control) ? 0 : ODS_DISABLED) | extraState;
  draw.hwndItem = control;
  draw.hDC = dc;
  draw.rcItem = rect;
  if (index >= 0 && index < static_cast<int>(state.items.size()))
    draw.itemData = state.items[static_cast<size_t>(index)].data;
  SendMessage(GetParent(control), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
}

// Measures the fixed item height once, through the parent's WM_MEASUREITEM.
void MeasureItems(HWND control, UINT type) {
  ControlState& state = StateOf(control);
  if (state.measured) return;
  state.measured = true;
  MEASUREITEMSTRUCT measure;
  measure.CtlType = type;
  measure.CtlID = static_cast<UINT>(IdOf(control));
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

LRESULT ButtonProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlState& state = StateOf(control);
  const DWORD type = StyleOf(control) & BS_TYPEMASK;
  switch (message) {
    case BM_GETCHECK:
      return state.check;
    case BM_SETCHECK:
      state.check = static_cast<UINT>(wParam) != 0 ? BST_CHECKED : BST_UNCHECKED;
      InvalidateRect(control, nullptr, 1);
      return 0;
    case WM_LBUTTONUP: {
      RECT client;
      GetClientRect(control, &client);
      int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
      if (x < client.left || x >= client.right || y < client.top || y >= client.bottom ||
          type == BS_GROUPBOX)
        return 0;
      if (type == BS_AUTOCHECKBOX)
        SendMessage(control, BM_SETCHECK, state.check == BST_CHECKED ? 0 : 1, 0);
      if (type == BS_AUTORADIOBUTTON) {
        // The other radio buttons of the group are cleared.
        HWND parent = GetParent(control);
        if (parent != nullptr) {
          for (auto& [other, otherState] : States()) {
            if (other != control && GetParent(other) == parent && otherState.group == state.group &&
                (StyleOf(other) & BS_TYPEMASK) == BS_AUTORADIOBUTTON &&
                otherState.check != BST_UNCHECKED) {
              otherState.check = BST_UNCHECKED;
              InvalidateRect(other, nullptr, 1);
            }
          }
        }
        SendMessage(control, BM_SETCHECK, 1, 0);
      }
      Notify(control, BN_CLICKED);
      return 0;
    }
    case WM_PAINT: {
      ControlPaint paint(control, GetSysColor(COLOR_BTNFACE));
      const RECT& client = paint.client();
      std::string text = TextOf(control);
      text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
      int textY = (client.bottom - paint.TextHeight()) / 2;
      if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
        paint.Frame(client);
        if (type == BS_DEFPUSHBUTTON) paint.Frame(RECT{1, 1, client.right - 1, client.bottom - 1});
        SIZE size;
        GetTextExtentPoint32(paint.dc(), text.c_str(), static_cast<int>(text.size()), &size);
        paint.Text((client.right - size.cx) / 2, textY, text);
      } else if (type == BS_GROUPBOX) {
        paint.Frame(RECT{0, paint.TextHeight() / 2, client.right, client.bottom});
        paint.Text(8, 0, text);
      } else {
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
      States().erase(control);
      return 0;
    default:
      return DefWindowProc(control, message, wParam, lParam);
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
    at = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

LRESULT StaticProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONUP && (StyleOf(control) & SS_NOTIFY) != 0) {
    RECT client;
    GetClientRect(control, &client);
    int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    if (x >= client.left && x < client.right && y >= client.top && y < client.bottom)
      Notify(control, STN_CLICKED);
    return 0;
  }
  if (message != WM_PAINT) return DefWindowProc(control, message, wParam, lParam);
  if ((StyleOf(control) & SS_TYPEMASK) == SS_OWNERDRAW) {
    // The parent draws the whole item.
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(control, &paint);
    DRAWITEMSTRUCT draw;
    draw.CtlType = ODT_STATIC;
    draw.CtlID = static_cast<UINT>(IdOf(control));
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
  for (const std::string& line : WrapText(paint.dc(), TextOf(control), paint.client().right)) {
    paint.Text(0, y, line);
    y += paint.TextHeight();
  }
  return 0;
}

constexpr char kLineEnd[] = "\r\n";
constexpr int kEditMargin = 3;

// One line of a multi-line edit's text: where it starts and how long it is (its line end left
// out).
struct EditLine {
  int start;
  int length;
};

std::vector<EditLine> EditLines(const std::string& text) {
  std::vector<EditLine> lines;
  size_t start = 0;
  for (size_t end; (end = text.find(kLineEnd, start)) != std::string::npos; start = end + 2)
    lines.push_back({static_cast<int>(start), static_cast<int>(end - start)});
  lines.push_back({static_cast<int>(start), static_cast<int>(text.size() - start)});
  return lines;
}

int TextWidth(HDC dc, const std::string& text, int start, int length) {
  SIZE size{};
  if (length > 0) GetTextExtentPoint32(dc, text.c_str() + start, length, &size);
  return size.cx;
}

// Paints the edit's lines (one, centred, for a one-line edit) with the selection behind them,
// scrolled as the style lets it so that the caret's line and column show.
void PaintEditText(ControlPaint& paint, const std::string& text, int from, int to, DWORD style) {
  const bool multiLine = (style & ES_MULTILINE) != 0;
  const std::vector<EditLine> lines =
      multiLine ? EditLines(text) : std::vector<EditLine>{{0, static_cast<int>(text.size())}};
  const RECT& client = paint.client();
  const int lineHeight = std::max(1, paint.TextHeight());
  size_t caretLine = 0;
  while (caretLine + 1 < lines.size() && lines[caretLine + 1].start <= to) ++caretLine;
  const int shown = std::max(1, (client.bottom - 2 * kEditMargin) / lineHeight);
  const size_t first = (style & ES_AUTOVSCROLL) != 0 && caretLine + 1 > static_cast<size_t>(shown)
                           ? caretLine + 1 - static_cast<size_t>(shown)
                           : 0;
  const EditLine& caret = lines[caretLine];
  const int caretX = TextWidth(paint.dc(), text, caret.start, to - caret.start);
  const int room = client.right - 2 * kEditMargin;
  const int shift = (style & ES_AUTOHSCROLL) != 0 ? std::max(0, caretX - room + 1) : 0;
  int y = multiLine ? kEditMargin : (client.bottom - lineHeight) / 2;
  for (size_t i = first; i < lines.size() && y < client.bottom; ++i, y += lineHeight) {
    const EditLine& line = lines[i];
    const int x = kEditMargin - shift;
    const int selFrom = std::clamp(from, line.start, line.start + line.length);
    const int selTo = std::clamp(to, line.start, line.start + line.length);
    if (selFrom < selTo) {
      const int left = x + TextWidth(paint.dc(), text, line.start, selFrom - line.start);
      const int right = left + TextWidth(paint.dc(), text, selFrom, selTo - selFrom);
      const RECT band = multiLine ? RECT{left, y, right, y + lineHeight}
                                  : RECT{left, 2, right, client.bottom - 3};
      paint.Fill(band, GetSysColor(COLOR_HIGHLIGHT));
    }
    paint.Text(x, y, text.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.length)));
  }
}

LRESULT EditProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlState& state = StateOf(control);
  switch (message) {
    case EM_SETSEL: {
      int length = GetWindowTextLength(control);
      int start = static_cast<int>(static_cast<intptr_t>(wParam));
      int end = static_cast<int>(lParam);
      if (start < 0) {
        state.selStart = state.selEnd = length;  // -1 removes the selection
      } else {
        state.selStart = std::min(start, length);
        state.selEnd = end < 0 ? length : std::min(end, length);
      }
      InvalidateRect(control, nullptr, 1);
      return 0;
    }
    case EM_GETSEL:
      return static_cast<LRESULT>(
          MAKELONG(static_cast<unsigned>(state.selStart), static_cast<unsigned>(state.selEnd)));
    case WM_SETTEXT: {
      LRESULT result = DefWindowProc(control, message, wParam, lParam);
      state.selStart = state.selEnd = 0;
      InvalidateRect(control, nullptr, 1);
      return result;
    }
    case WM_LBUTTONDOWN:
      SetFocus(control);
      return 0;
    case WM_CHAR: {
      std::string text = TextOf(control);
      int from = std::min(state.selStart, state.selEnd),
          to = std::max(state.selStart, state.selEnd);
      unsigned c = static_cast<unsigned>(wParam) & 0xFF;
      const bool newLines = (StyleOf(control) & (ES_MULTILINE | ES_WANTRETURN)) == (ES_MULTILINE | ES_WANTRETURN);
      if (c == '\b') {
        // A line end goes as one.
        if (from == to && from > 0)
          from -= from >= 2 && text.compare(static_cast<size_t>(from) - 2, 2, kLineEnd) == 0 ? 2 : 1;
        text.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
      } else if (c == '\r' && newLines) {
        text.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), kLineEnd);
        from += 2;
      } else if (c >= 0x20) {
        text.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), 1,
                     static_cast<char>(c));
        ++from;
      } else {
        return 0;
      }
      DefWindowProc(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
      state.selStart = state.selEnd = from;
      InvalidateRect(control, nullptr, 1);
      Notify(control, EN_CHANGE);
      return 0;
    }
    case WM_PAINT: {
      ControlPaint paint(control, GetSysColor(COLOR_WINDOW));
      paint.Frame(paint.client());
      std::string text = TextOf(control);
      if (StyleOf(control) & ES_PASSWORD) text.assign(text.size(), '*');
      const int from = std::min(state.selStart, state.selEnd),
                to = std::max(state.selStart, state.selEnd);
      PaintEditText(paint, text, from, to, StyleOf(control));
      return 0;
    }
    case WM_NCDESTROY:
      States().erase(control);
      return 0;
    default:
      return DefWindowProc(control, message, wParam, lParam);
  }
}

// How many whole rows a list box shows (at least one).
int ShownRows(HWND control, const ControlState& state) {
  RECT client;
  GetClientRect(control, &client);
  return std::max(1, (client.bottom - client.top) / std::max(1, state.itemHeight));
}

// Scrolls a list box so that its first row is `top`, kept within the rows there are.
void ScrollListTo(HWND control, ControlState& state, int top) {
  const int last = std::max(0, static_cast<int>(state.items.size()) - ShownRows(control, state));
  top = std::clamp(top, 0, last);
  if (top == state.top) return;
  state.top = top;
  InvalidateRect(control, nullptr, 1);
}

// Scrolls a list box as little as needs be to show its selected row.
void ShowSelectedRow(HWND control, ControlState& state) {
  if (state.current < 0) return;
  if (state.current < state.top) ScrollListTo(control, state, state.current);
  else if (state.current >= state.top + ShownRows(control, state))
    ScrollListTo(control, state, state.current - ShownRows(control, state) + 1);
}

LRESULT ListBoxProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlState& state = StateOf(control);
  LRESULT result = 0;
  if (message == LB_SETCURSEL) MeasureItems(control, ODT_LISTBOX);
  if (ItemMessage(control, message, wParam, lParam, result)) {
    // Choosing a row shows it, as choosing it with the keys does.
    if (message == LB_SETCURSEL || message == LB_SETITEMHEIGHT) ShowSelectedRow(control, state);
    return result;
  }
  switch (message) {
    case WM_KEYDOWN: {
      // Up and Down choose the neighbouring row and bring it into view.
      const int step = wParam == VK_DOWN ? 1 : wParam == VK_UP ? -1 : 0;
      const int next = state.current + step;
      if (step == 0 || next < 0 || next >= static_cast<int>(state.items.size())) return 0;
      state.current = next;
      InvalidateRect(control, nullptr, 1);
      ShowSelectedRow(control, state);
      if (StyleOf(control) & LBS_NOTIFY) Notify(control, LBN_SELCHANGE);
      return 0;
    }
    case WM_MOUSEWHEEL:
      MeasureItems(control, ODT_LISTBOX);
      ScrollListTo(control, state, state.top - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      MeasureItems(control, ODT_LISTBOX);
      SetFocus(control);
      int index = state.top + GET_Y_LPARAM(lParam) / state.itemHeight;
      if (index < 0 || index >= static_cast<int>(state.items.size())) return 0;
      bool notify = StyleOf(control) & LBS_NOTIFY;
      if (message == WM_LBUTTONDBLCLK) {
        if (notify) Notify(control, LBN_DBLCLK);
        return 0;
      }
      if (index != state.current) {
        state.current = index;
        InvalidateRect(control, nullptr, 1);
        if (notify) Notify(control, LBN_SELCHANGE);
      }
      return 0;
    }
    case WM_PAINT: {
      MeasureItems(control, ODT_LISTBOX);
      ControlPaint paint(control, GetSysColor(COLOR_WINDOW));
      const RECT& client = paint.client();
      for (int i = state.top; i < static_cast<int>(state.items.size()); ++i) {
        int y = (i - state.top) * state.itemHeight;
        if (y >= client.bottom) break;
        DrawItem(control, paint.dc(), ODT_LISTBOX, i,
                 RECT{0, y, client.right, y + state.itemHeight}, i == state.current, 0);
      }
      paint.Frame(client);
      return 0;
    }
    case WM_NCDESTROY:
      States().erase(control);
      return 0;
    default:
      return DefWindowProc(control, message, wParam, lParam);
  }
}

LRESULT ComboBoxProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlState& state = StateOf(control);
  LRESULT result = 0;
  if (ItemMessage(control, message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_KEYDOWN: {
      // Up and Down choose the neighbouring entry.
      int step = wParam == VK_DOWN ? 1 : wParam == VK_UP ? -1 : 0;
      int next = state.current + step;
      if (step == 0 || next < 0 || next >= static_cast<int>(state.items.size())) return 0;
      state.current = next;
      InvalidateRect(control, nullptr, 1);
      Notify(control, CBN_SELCHANGE);
      return 0;
    }
    case WM_LBUTTONDOWN:
      SetFocus(control);
      return 0;
    case WM_PAINT: {
      MeasureItems(control, ODT_COMBOBOX);
      ControlPaint paint(control, GetSysColor(COLOR_WINDOW));
      const RECT& client = paint.client();
      int arrow = client.bottom;
      DrawItem(control, paint.dc(), ODT_COMBOBOX, state.current,
               RECT{1, 1, client.right - arrow, client.bottom - 1}, false, ODS_COMBOBOXEDIT);
      paint.Frame(client);
      RECT button{client.right - arrow, 0, client.right, client.bottom};
      paint.Fill(RECT{button.left + 1, 1, button.right - 2, button.bottom - 2},
                 GetSysColor(COLOR_BTNFACE));
      paint.Frame(button);
      POINT triangle[3] = {{button.left + arrow / 4, arrow * 2 / 5},
                           {button.right - arrow / 4, arrow * 2 / 5},
                           {button.left + arrow / 2, arrow * 3 / 5}};
      HGDIOBJ oldBrush = SelectObject(paint.dc(), GetStockObject(BLACK_BRUSH));
      Polygon(paint.dc(), triangle, 3);
      SelectObject(paint.dc(), oldBrush);
      return 0;
    }
    case WM_NCDESTROY:
      States().erase(control);
      return 0;
    default:
      return DefWindowProc(control, message, wParam, lParam);
  }
}

}  // namespace

void SetControlGroup(HWND control, int group) { StateOf(control).group = group; }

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
                 {kEditClass, EditProc, 0},
                 {kListBoxClass, ListBoxProc, CS_DBLCLKS},
                 {kComboBoxClass, ComboBoxProc, 0}};
  for (const auto& entry : classes) {
    WNDCLASS controlClass;
    controlClass.style = entry.style;
    controlClass.lpfnWndProc = entry.procedure;
    controlClass.lpszClassName = entry.name;
    RegisterClass(&controlClass);
  }
}

}  // namespace win
