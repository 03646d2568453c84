// What a window handle holds, and the calls the files of the window layer share.
#pragma once

#include <QPointer>
#include <QRect>
#include <QRegion>
#include <string>
#include <vector>

#include "platform/gdi/gdi_objects.h"
#include "platform/win/win.h"

namespace win {

class NativeWindow;

struct ScrollBarState {
  int minimum = 0;
  int maximum = 0;
  int position = 0;
  bool shown() const { return maximum > minimum; }
};

struct WindowClass {
  WNDCLASS info;
  std::string name;
};

struct WindowHandle {
  const WindowClass* windowClass = nullptr;
  WNDPROC procedure = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;
  std::vector<HWND> children;  // in creation order
  LONG_PTR id = 0;
  LONG_PTR userData = 0;
  std::vector<LONG_PTR> extra;  // the class's window extra bytes, one word per 4 bytes
  std::string title;
  QRect rect;  // screen coordinates for a top-level window, the parent's client coordinates else
  QRect normalRect;  // where a maximised window goes back to
  bool visible = false;
  bool enabled = true;
  bool minimised = false;
  bool maximised = false;
  bool maximiseOnRestore = false;  // a document window minimised from maximised goes back to it
  bool activeDocument = false;     // its MDI client's active window: its caption shows it
  bool destroying = false;
  QRegion update;  // client coordinates
  bool eraseOnPaint = false;
  ScrollBarState bars[2];  // SB_HORZ, SB_VERT
  // The backing store of the client area. Its pixels are made, white, when a context first
  // draws into it: a window laid out a few times before it shows, or never drawn, fills no
  // store it does not use.
  Bitmap* store = nullptr;
  QSize storeSize;          // the client size the store has, or will have when it is made
  QSize reportedClient;     // the client size the last WM_SIZE gave
  QPointer<NativeWindow> widget;
};

// The window behind a handle, null when it is not a live window (one being destroyed still is).
WindowHandle* Live(HWND window);
// A visible window with something to paint, among the filter window and its children (all
// windows for a null filter), or null.
HWND FindWindowToPaint(HWND filter);
// The client size: the window's size less the scroll bars it shows.
QSize ClientSize(const WindowHandle& window);
// The top-left of the window (its frame included) and of its client area in screen coordinates.
QPoint WindowOrigin(const WindowHandle& window);
QPoint ClientOrigin(const WindowHandle& window);
// The person moved or sized a window by its frame: the window takes the rectangle (in its
// parent's client coordinates) at once, and the program hears of it through posted WM_SIZE and
// WM_MOVE messages.
void PlaceByUser(HWND window, const QRect& rect);
// Makes the backing store match the client size (keeping the pixels that stay, invalidating the
// rest) and sends WM_SIZE when the client size changed. A store not made yet only takes the size.
void SyncClientSize(HWND window, bool sendSize);

// Frees a destroyed window's store once no context draws into it any more.
void RetireWindowSurface(Bitmap* store);

// The queue's side of the Qt widgets: input as it arrives.
// The clock of tick counts, message times and timers: milliseconds since start-up plus 1000.
DWORD Now();
// Puts a clock of the caller's in the real one's place (null brings the real one back), so that
// a test moves time on by exactly what it wants: timers and the caret's blink follow it.
void SetTickClock(DWORD (*clock)());
void NoteCursor(QPoint screen);
// The MK_ flags of the buttons and modifiers held.
WPARAM MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
void SetAsyncKey(int virtualKey, bool down);
// Leaving the program may take the mouse away before a button's release arrives: once the
// program has had no active window for kMouseTakenAfterMs, the buttons count as released, so no
// tracking loop waits for them. A window of the program's own coming up under a window manager
// passes the focus through a moment with none active, in the middle of a drag: that moment
// releases nothing.
constexpr int kMouseTakenAfterMs = 250;
void NoteApplicationState(Qt::ApplicationState state);
void SetAsyncModifiers(bool shift, bool control, bool alt);
void AsyncModifiers(bool& shift, bool& control, bool& alt);
// The key state table follows an input message taken from the queue (with the modifier state
// of the moment it was posted).
void NoteRemovedInput(const MSG& message, bool shift, bool control, bool alt);
// Posts an input message with the time and cursor position of now.
void PostInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, uint32_t character);
// Posts a key for the window that has the keyboard when the message is taken from the queue, as
// a person's keys are delivered; `window` takes it when none has.
void PostKeyInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, uint32_t character);
// Replaces a queued message of this kind for the window, or posts it.
void PostCoalesced(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Drops the queued messages and timers of a window that is destroyed.
void ForgetWindowMessages(HWND window);
void ForgetWindowTimers(HWND window);
// Whether the window and the windows it is inside are enabled: a disabled window, or one inside
// a disabled window (the owner a modal dialog waits on), takes no keyboard focus.
bool TakesInput(HWND window);
// The newest visible, enabled top-level window that the window owns, directly or through its
// owned windows (the modal dialog a disabled owner waits on), or null.
HWND EnabledPopupOf(HWND window);
// Records a focus change Qt made (the messages are posted by the caller).
void NoteQtFocus(HWND window);
// Drops the capture, focus and caret a destroyed window holds.
void ForgetWindowInput(HWND window);
// Lets Qt deliver what it has (input, paints, timers) without waiting.
void PumpQt();
// Brings a window's widget to the front where the platform stacks windows (the offscreen one
// does not).
void RaiseWidget(QWidget& widget);

// The caret as the widget draws it.
struct CaretView {
  bool visible = false;
  QRect rect;
};
CaretView CaretIn(HWND window);
void DestroyCaretOf(HWND window);

}  // namespace win
