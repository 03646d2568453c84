// What the standard controls share: their style, id and text, the notification to their parent,
// and a painting pass with the interface font.
#pragma once

#include <string>

#include "platform/win/dialogs.h"

namespace win {

DWORD ControlStyle(HWND control);
int ControlId(HWND control);
std::string ControlText(HWND control);
// Tells the parent of a change through WM_COMMAND with the control's id and the code.
void NotifyParent(HWND control, UINT code);

// A painting pass with the interface font and transparent text; the client rectangle is erased
// with `background` first.
class ControlPaint {
 public:
  ControlPaint(HWND control, COLORREF background);
  ~ControlPaint();
  ControlPaint(const ControlPaint&) = delete;
  ControlPaint& operator=(const ControlPaint&) = delete;
  HDC dc() const { return dc_; }
  const RECT& client() const { return client_; }
  void Fill(const RECT& rect, COLORREF colour);
  void Frame(const RECT& rect);
  // The dotted frame of the item that has the keyboard.
  void FocusFrame(const RECT& rect);
  void Text(int x, int y, const std::string& text);
  // The text in `colour`, only where it falls inside `clip`.
  void ClippedText(int x, int y, const std::string& text, const RECT& clip, COLORREF colour);
  int TextHeight();

 private:
  HWND control_;
  PAINTSTRUCT paint_;
  HDC dc_;
  RECT client_;
  HGDIOBJ oldFont_;
};

// What a control does with a message it leaves to the default procedure; a control enabled or
// disabled is painted again, as its text turns grey or black.
LRESULT ControlDefaultProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

// Drops what the controls keep for a control that goes (its group among them).
void ForgetControlState(HWND control);

// The edit control's window procedure (edit_control.cpp).
LRESULT EditProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace win
