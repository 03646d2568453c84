// The edit control: a line (or, with ES_MULTILINE, lines) of text with a caret and a selection,
// edited as every text field on the desktop is: typing, Backspace and Delete, the caret keys with
// Ctrl for whole words and Shift to select, Home and End, selection by dragging and by double
// clicking a word, Ctrl+A, and the clipboard through Ctrl+C, Ctrl+X and Ctrl+V (and Ctrl+Insert,
// Shift+Delete, Shift+Insert). Every change of the text is told to the parent as EN_CHANGE.
//
// The selection runs from its anchor to the caret; a line end ("\r\n") is one step for the caret.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/sys/clipboard.h"
#include "platform/win/control_common.h"

namespace win {
namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr int kEditMargin = 3;

struct EditState {
  int anchor = 0;
  int caret = 0;
  int scrollX = 0;    // pixels the text is moved left to show the caret
  size_t topLine = 0;  // the first line a multi-line edit shows
  bool dragging = false;
  // After a double click, dragging selects whole words from the word clicked.
  bool byWords = false;
  int wordStart = 0, wordEnd = 0;
};

std::map<HWND, EditState>& EditStates() {
  static std::map<HWND, EditState> states;
  return states;
}

bool MultiLine(HWND control) { return (ControlStyle(control) & ES_MULTILINE) != 0; }

// The text as the edit shows it: a password's characters as '*'.
std::string ShownText(HWND control) {
  std::string text = ControlText(control);
  if (ControlStyle(control) & ES_PASSWORD) text.assign(text.size(), '*');
  return text;
}

// One line of the text: where it starts and how long it is (its line end left out).
struct EditLine {
  int start;
  int length;
};

std::vector<EditLine> EditLines(const std::string& text, bool multiLine) {
  if (!multiLine) return {{0, static_cast<int>(text.size())}};
  std::vector<EditLine> lines;
  size_t start = 0;
  for (size_t end; (end = text.find(kLineEnd, start)) != std::string::npos; start = end + 2)
    lines.push_back({static_cast<int>(start), static_cast<int>(end - start)});
  lines.push_back({static_cast<int>(start), static_cast<int>(text.size() - start)});
  return lines;
}

size_t LineOf(const std::vector<EditLine>& lines, int position) {
  size_t line = 0;
  while (line + 1 < lines.size() && lines[line + 1].start <= position) ++line;
  return line;
}

int TextWidth(HDC dc, const std::string& text, int start, int length) {
  SIZE size{};
  if (length > 0) GetTextExtentPoint32(dc, text.c_str() + start, length, &size);
  return size.cx;
}

// Where the text stands in the client area, scrolled as the style lets it so that the caret
// shows: the lines, the first one shown and its top, the left of every line.
struct EditView {
  std::vector<EditLine> lines;
  size_t first = 0;
  int top = 0;
  int left = 0;
  int lineHeight = 1;
};

EditView ViewOf(HWND control, HDC dc, const std::string& text, EditState& state) {
  const DWORD style = ControlStyle(control);
  const bool multiLine = (style & ES_MULTILINE) != 0;
  RECT client;
  GetClientRect(control, &client);
  TEXTMETRIC metrics;
  GetTextMetrics(dc, &metrics);
  EditView view;
  view.lines = EditLines(text, multiLine);
  view.lineHeight = std::max(1, static_cast<int>(metrics.tmHeight));
  const size_t caretLine = LineOf(view.lines, state.caret);
  const EditLine& line = view.lines[caretLine];
  if (multiLine && (style & ES_AUTOVSCROLL) != 0) {
    const size_t shown =
        static_cast<size_t>(std::max(1, (client.bottom - 2 * kEditMargin) / view.lineHeight));
    state.topLine = std::min(state.topLine, caretLine);
    if (caretLine >= state.topLine + shown) state.topLine = caretLine + 1 - shown;
    view.first = state.topLine;
  }
  if ((style & ES_AUTOHSCROLL) != 0) {
    const int room = client.right - 2 * kEditMargin;
    const int caretX = TextWidth(dc, text, line.start, state.caret - line.start);
    const int lineWidth = TextWidth(dc, text, line.start, line.length);
    // No more room left empty after the line's end than needs be, and the caret in view.
    state.scrollX = std::min(state.scrollX, std::max(0, lineWidth - room + 1));
    state.scrollX = std::clamp(state.scrollX, std::max(0, caretX - room + 1), caretX);
  } else {
    state.scrollX = 0;
  }
  view.left = kEditMargin - state.scrollX;
  view.top = multiLine ? kEditMargin : (client.bottom - view.lineHeight) / 2;
  return view;
}

// A context of the edit's window with the interface font, for measuring.
class EditDc {
 public:
  explicit EditDc(HWND control)
      : control_(control),
        dc_(GetDC(control)),
        oldFont_(SelectObject(dc_, GetStockObject(DEFAULT_GUI_FONT))) {}
  ~EditDc() {
    SelectObject(dc_, oldFont_);
    ReleaseDC(control_, dc_);
  }
  EditDc(const EditDc&) = delete;
  EditDc& operator=(const EditDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND control_;
  HDC dc_;
  HGDIOBJ oldFont_;
};

// The character position nearest to a point of the client area.
int PositionAt(HWND control, EditState& state, int x, int y) {
  const std::string text = ShownText(control);
  const EditDc dc(control);
  const EditView view = ViewOf(control, dc.get(), text, state);
  const size_t row = y < view.top ? 0 : static_cast<size_t>((y - view.top) / view.lineHeight);
  const EditLine& line = view.lines[std::min(view.first + row, view.lines.size() - 1)];
  int best = line.start;
  int bestDistance = std::abs(x - view.left);
  for (int length = 1; length <= line.length; ++length) {
    const int distance = std::abs(x - view.left - TextWidth(dc.get(), text, line.start, length));
    if (distance < bestDistance) {
      best = line.start + length;
      bestDistance = distance;
    }
  }
  return best;
}

// The caret's place in the line above (step -1) or below (+1), as near its column as the line
// lets it; where it is on the first or last line.
int PositionOnLineBeside(HWND control, EditState& state, int step) {
  const std::string text = ShownText(control);
  int x = 0, y = 0;
  {
    const EditDc dc(control);
    const EditView view = ViewOf(control, dc.get(), text, state);
    const size_t line = LineOf(view.lines, state.caret);
    if ((step < 0 && line == 0) || (step > 0 && line + 1 >= view.lines.size())) return state.caret;
    const EditLine& here = view.lines[line];
    x = view.left + TextWidth(dc.get(), text, here.start, state.caret - here.start);
    const int row = static_cast<int>(line) - static_cast<int>(view.first) + step;
    y = view.top + row * view.lineHeight + view.lineHeight / 2;
  }
  return PositionAt(control, state, x, y);
}

// Steps over one character, a line end as one.
int StepForward(const std::string& text, int position) {
  if (position >= static_cast<int>(text.size())) return position;
  return text.compare(static_cast<size_t>(position), 2, kLineEnd) == 0 ? position + 2 : position + 1;
}
int StepBack(const std::string& text, int position) {
  if (position <= 0) return 0;
  return position >= 2 && text.compare(static_cast<size_t>(position) - 2, 2, kLineEnd) == 0
             ? position - 2
             : position - 1;
}

// Words are runs of letters and digits; blanks and other signs make runs of their own.
int CharClass(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte <= ' ') return 0;
  if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
      byte == '_' || byte >= 0xC0)
    return 1;
  return 2;
}

// Ctrl+Right: past the rest of the word (or run of signs) and the blanks after it.
int NextWordStart(const std::string& text, int position) {
  const int length = static_cast<int>(text.size());
  if (position >= length) return length;
  const int kind = CharClass(text[static_cast<size_t>(position)]);
  while (kind != 0 && position < length && CharClass(text[static_cast<size_t>(position)]) == kind)
    ++position;
  while (position < length && CharClass(text[static_cast<size_t>(position)]) == 0) ++position;
  return position;
}
// Ctrl+Left: back over blanks, then to the start of the word before them.
int PreviousWordStart(const std::string& text, int position) {
  while (position > 0 && CharClass(text[static_cast<size_t>(position) - 1]) == 0) --position;
  if (position == 0) return 0;
  const int kind = CharClass(text[static_cast<size_t>(position) - 1]);
  while (position > 0 && CharClass(text[static_cast<size_t>(position) - 1]) == kind) --position;
  return position;
}

// The run of one class of characters at a position: the one after it, or before it at a line's
// end.
void WordAt(const std::string& text, int position, int& start, int& end) {
  const int length = static_cast<int>(text.size());
  int at = position;
  if (at >= length || text[static_cast<size_t>(at)] == '\r') --at;
  if (at < 0 || text[static_cast<size_t>(at)] == '\n' || text[static_cast<size_t>(at)] == '\r') {
    start = end = position;
    return;
  }
  const int kind = CharClass(text[static_cast<size_t>(at)]);
  const auto same = [&](int i) {
    const char c = text[static_cast<size_t>(i)];
    return c != '\r' && c != '\n' && CharClass(c) == kind;
  };
  start = at;
  while (start > 0 && same(start - 1)) --start;
  end = at + 1;
  while (end < length && same(end)) ++end;
}

int SelectionFrom(const EditState& state) { return std::min(state.anchor, state.caret); }
int SelectionTo(const EditState& state) { return std::max(state.anchor, state.caret); }

void SetSelection(HWND control, EditState& state, int anchor, int caret) {
  state.anchor = anchor;
  state.caret = caret;
  InvalidateRect(control, nullptr, 1);
}

// Moves the caret; with `extend` the anchor stays, so that the selection grows or shrinks.
void MoveCaret(HWND control, EditState& state, int to, bool extend) {
  SetSelection(control, state, extend ? state.anchor : to, to);
}

// Puts `with` in place of the selection, the caret after it, and tells the parent.
void ReplaceSelection(HWND control, EditState& state, const std::string& with) {
  std::string text = ControlText(control);
  const int from = SelectionFrom(state);
  text.replace(static_cast<size_t>(from), static_cast<size_t>(SelectionTo(state) - from), with);
  DefWindowProc(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  const int caret = from + static_cast<int>(with.size());
  SetSelection(control, state, caret, caret);
  NotifyParent(control, EN_CHANGE);
}

void CopySelection(HWND control, const EditState& state) {
  const int from = SelectionFrom(state), to = SelectionTo(state);
  if (from == to || (ControlStyle(control) & ES_PASSWORD) != 0) return;
  zv::PutClipboardText(ControlText(control).substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
}

// The clipboard's text as the edit takes it: its first line only in a one-line edit, and no
// control characters but line ends.
void Paste(HWND control, EditState& state) {
  std::string clip;
  if (!zv::GetClipboardText(clip)) return;
  const bool multiLine = MultiLine(control);
  if (!multiLine) clip = clip.substr(0, clip.find_first_of("\r\n"));
  std::string taken;
  for (size_t i = 0; i < clip.size(); ++i) {
    if (clip.compare(i, 2, kLineEnd) == 0) {
      taken += kLineEnd;
      ++i;
    } else if (static_cast<unsigned char>(clip[i]) >= ' ') {
      taken += clip[i];
    }
  }
  if (!taken.empty() || SelectionFrom(state) != SelectionTo(state)) ReplaceSelection(control, state, taken);
}

// The caret keys, Delete and the clipboard keys; false for a key the edit leaves alone.
bool EditKey(HWND control, EditState& state, WPARAM key) {
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  if (GetKeyState(VK_MENU) < 0) return false;
  const std::string text = ControlText(control);
  const int length = static_cast<int>(text.size());
  const bool selected = state.anchor != state.caret;
  const bool multiLine = MultiLine(control);
  const std::vector<EditLine> lines = EditLines(text, multiLine);
  const EditLine& line = lines[LineOf(lines, state.caret)];
  switch (static_cast<int>(key)) {
    case VK_LEFT:
      if (ctrl) MoveCaret(control, state, PreviousWordStart(text, state.caret), shift);
      else if (selected && !shift) MoveCaret(control, state, SelectionFrom(state), false);
      else MoveCaret(control, state, StepBack(text, state.caret), shift);
      return true;
    case VK_RIGHT:
      if (ctrl) MoveCaret(control, state, NextWordStart(text, state.caret), shift);
      else if (selected && !shift) MoveCaret(control, state, SelectionTo(state), false);
      else MoveCaret(control, state, StepForward(text, state.caret), shift);
      return true;
    case VK_HOME:
      MoveCaret(control, state, ctrl ? 0 : line.start, shift);
      return true;
    case VK_END:
      MoveCaret(control, state, ctrl ? length : line.start + line.length, shift);
      return true;
    case VK_UP:
    case VK_DOWN:
      if (!multiLine) return false;
      MoveCaret(control, state, PositionOnLineBeside(control, state, static_cast<int>(key) == VK_UP ? -1 : 1), shift);
      return true;
    case VK_DELETE:
      if (shift && !ctrl) {
        CopySelection(control, state);
        if (selected && (ControlStyle(control) & ES_PASSWORD) == 0) ReplaceSelection(control, state, "");
      } else if (selected) {
        ReplaceSelection(control, state, "");
      } else if (state.caret < length) {
        state.anchor = ctrl ? NextWordStart(text, state.caret) : StepForward(text, state.caret);
        ReplaceSelection(control, state, "");
      }
      return true;
    case VK_INSERT:
      if (ctrl && !shift) CopySelection(control, state);
      if (shift && !ctrl) Paste(control, state);
      return ctrl || shift;
    default:
      break;
  }
  if (!ctrl || shift) return false;
  switch (static_cast<int>(key)) {
    case 'A':
      SetSelection(control, state, 0, length);
      return true;
    case 'C':
      CopySelection(control, state);
      return true;
    case 'X':
      CopySelection(control, state);
      if (selected && (ControlStyle(control) & ES_PASSWORD) == 0) ReplaceSelection(control, state, "");
      return true;
    case 'V':
      Paste(control, state);
      return true;
    default:
      return false;
  }
}

// A typed character: Backspace, Enter in an edit that takes new lines, and the printable ones.
void EditChar(HWND control, EditState& state, unsigned c) {
  if (c == '\b') {
    if (state.anchor == state.caret) {
      if (state.caret == 0) return;
      state.anchor = StepBack(ControlText(control), state.caret);
    }
    ReplaceSelection(control, state, "");
  } else if (c == '\r' && (ControlStyle(control) & (ES_MULTILINE | ES_WANTRETURN)) ==
                              (ES_MULTILINE | ES_WANTRETURN)) {
    ReplaceSelection(control, state, kLineEnd);
  } else if (c >= 0x20 && c != 0x7F) {  // DEL is no character to keep
    ReplaceSelection(control, state, std::string(1, static_cast<char>(c)));
  }
}

// A press (or, with Shift, the selection's new end) or a drag to a point: by characters, or after
// a double click by whole words.
void SelectToPoint(HWND control, EditState& state, int x, int y, bool extend) {
  const int position = PositionAt(control, state, x, y);
  if (!state.byWords) {
    MoveCaret(control, state, position, extend);
    return;
  }
  const std::string text = ControlText(control);
  int start = 0, end = 0;
  WordAt(text, position, start, end);
  if (position < state.wordStart)
    SetSelection(control, state, state.wordEnd, start);
  else
    SetSelection(control, state, state.wordStart, std::max(end, state.wordEnd));
}

void PaintEdit(HWND control, EditState& state) {
  ControlPaint paint(control, GetSysColor(COLOR_WINDOW));
  const RECT& client = paint.client();
  paint.Frame(client);
  const std::string text = ShownText(control);
  const bool multiLine = MultiLine(control);
  const EditView view = ViewOf(control, paint.dc(), text, state);
  const int from = SelectionFrom(state), to = SelectionTo(state);
  int y = view.top;
  for (size_t i = view.first; i < view.lines.size() && y < client.bottom; ++i, y += view.lineHeight) {
    const EditLine& line = view.lines[i];
    const int selFrom = std::clamp(from, line.start, line.start + line.length);
    const int selTo = std::clamp(to, line.start, line.start + line.length);
    const std::string shown = text.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.length));
    paint.Text(view.left, y, shown);
    if (selFrom < selTo) {
      // The selected part again over the highlight, in its own colour, clipped to it so that
      // every letter stands where the line puts it.
      const int left = view.left + TextWidth(paint.dc(), text, line.start, selFrom - line.start);
      const int right = left + TextWidth(paint.dc(), text, selFrom, selTo - selFrom);
      const RECT band = multiLine ? RECT{left, y, right, y + view.lineHeight}
                                  : RECT{left, 2, right, client.bottom - 3};
      paint.Fill(band, GetSysColor(COLOR_HIGHLIGHT));
      const RECT filled{band.left, band.top, band.right + 1, band.bottom + 1};  // as Fill covers it
      paint.ClippedText(view.left, y, shown, filled, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    if (GetFocus() == control && LineOf(view.lines, state.caret) == i) {
      const int x = view.left + TextWidth(paint.dc(), text, line.start, state.caret - line.start);
      paint.Fill(RECT{x, y, x + 1, y + view.lineHeight}, GetSysColor(COLOR_WINDOWTEXT));
    }
  }
}

}  // namespace

LRESULT EditProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  EditState& state = EditStates()[control];
  switch (message) {
    case EM_SETSEL: {
      // The start is the anchor and the end the caret; -1 as the start removes the selection.
      const int length = GetWindowTextLength(control);
      const int start = static_cast<int>(static_cast<intptr_t>(wParam));
      const int end = static_cast<int>(lParam);
      if (start < 0) SetSelection(control, state, length, length);
      else SetSelection(control, state, std::min(start, length), end < 0 ? length : std::min(end, length));
      return 0;
    }
    case EM_GETSEL:
      return static_cast<LRESULT>(MAKELONG(static_cast<unsigned>(SelectionFrom(state)),
                                           static_cast<unsigned>(SelectionTo(state))));
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProc(control, message, wParam, lParam);
      state = EditState{};
      InvalidateRect(control, nullptr, 1);
      return result;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(control, nullptr, 1);
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(control);
      state.byWords = false;
      SelectToPoint(control, state, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), (wParam & MK_SHIFT) != 0);
      state.dragging = true;
      SetCapture(control);
      return 0;
    case WM_LBUTTONDBLCLK: {
      SetFocus(control);
      const int position = PositionAt(control, state, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      WordAt(ControlText(control), position, state.wordStart, state.wordEnd);
      state.byWords = true;
      SetSelection(control, state, state.wordStart, state.wordEnd);
      state.dragging = true;
      SetCapture(control);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (state.dragging && (wParam & MK_LBUTTON) != 0)
        SelectToPoint(control, state, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), true);
      return 0;
    case WM_LBUTTONUP:
      if (state.dragging) {
        state.dragging = false;
        ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      state.dragging = false;
      return 0;
    case WM_KEYDOWN:
      return EditKey(control, state, wParam) ? 0 : DefWindowProc(control, message, wParam, lParam);
    case WM_CHAR:
      EditChar(control, state, static_cast<unsigned>(wParam) & 0xFF);
      return 0;
    case WM_PAINT:
      PaintEdit(control, state);
      return 0;
    case WM_NCDESTROY:
      EditStates().erase(control);
      ForgetControlState(control);
      return 0;
    default:
      return ControlDefaultProc(control, message, wParam, lParam);
  }
}

}  // namespace win
