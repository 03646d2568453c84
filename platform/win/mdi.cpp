// The MDI client: its children, the active one, and maximising them together.
#include "platform/win/mdi.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win/native_window.h"
#include "platform/win/window_frame.h"
#include "platform/win/window_object.h"

namespace win {
namespace {

// What an MDI client keeps, in its GWL_USERDATA.
struct MdiClientState {
  // The id the next child gets: it starts at the creator's idFirstChild and goes up by one with
  // each creation attempt, a failed one too.
  UINT nextId = 0;
  // May still name a window that has gone, so it is read through Live before the window is used.
  HWND active = nullptr;
  // Counts the children placed by default; only its remainder by 6 matters.
  int cascade = 0;
};

// The slot is cast unchecked, so the window must be an MDI client. The result is null once
// WM_NCDESTROY has cleared the slot, which is why callers test it.
MdiClientState* StateOf(HWND client) { return reinterpret_cast<MdiClientState*>(GetWindowLong(client, GWL_USERDATA)); }

// The client's document children, last made first.
std::vector<HWND> Documents(HWND client) {
  // A copy of the list, so callers can move, show or activate windows while they walk it.
  std::vector<HWND> documents;
  if (WindowHandle* handle = Live(client))
    for (auto it = handle->children.rbegin(); it != handle->children.rend(); ++it)
      if (!(*it)->destroying) documents.push_back(*it);
  return documents;
}

bool IsMdiClient(HWND window) {
  WindowHandle* handle = Live(window);
  return handle != nullptr && handle->windowClass != nullptr && handle->windowClass->name == kMdiClientClass;
}

HWND MdiClientOf(HWND frame) {
  if (WindowHandle* handle = Live(frame))
    for (HWND child : handle->children)
      if (IsMdiClient(child)) return child;
  return nullptr;
}

// Draws a window's frame again (its caption shows whether it is the active one).
void RepaintFrame(HWND window) {
  // Activate passes null here when no document was active before.
  if (WindowHandle* handle = Live(window); handle != nullptr && handle->widget) handle->widget->update();
}

// The document window after the active one (before it when `backwards`), round the client's
// children in the order they were made, minimised ones too; null when there is no other.
HWND NextDocument(HWND client, bool backwards) {
  MdiClientState* state = StateOf(client);
  std::vector<HWND> documents = Documents(client);
  if (state == nullptr || documents.size() < 2) return nullptr;
  // Documents gives the newest first, which is already the backward order. With A, B, C made in
  // turn and B active, forward searches A, B, C and finds C; backward searches C, B, A and finds
  // A. From the last entry it wraps to the first.
  if (!backwards) std::reverse(documents.begin(), documents.end());
  const auto at = std::find(documents.begin(), documents.end(), Live(state->active));
  // With no active document, forward starts at the oldest and backward at the newest.
  if (at == documents.end()) return documents.front();
  return std::next(at) == documents.end() ? documents.front() : *std::next(at);
}

// Makes a child the active document. The new state is recorded before either child is told and
// before the focus moves, because those steps can come back here through DefMDIChildProc. A window
// that is not a live child of this client is ignored.
void Activate(HWND client, HWND child) {
  MdiClientState* state = StateOf(client);
  if (state == nullptr || Live(child) == nullptr || GetParent(child) != client) return;
  HWND old = Live(state->active);
  if (old == child) return;
  // While the active window is maximised, the one that takes its place is maximised too.
  if (old != nullptr && IsZoomed(old) && !IsZoomed(child)) ShowWindow(child, SW_MAXIMIZE);
  // Showing the child can run its window procedure, which may have destroyed it.
  if (Live(child) == nullptr) return;
  state->active = child;
  // Must follow the change of state->active, from which the frame's title is built.
  ShowDesktopTitle(client);
  // NativeWindow::paintEvent hands this flag to PaintFrame, so both flags are set before the
  // frames are repainted.
  if (old != nullptr) old->activeDocument = false;
  child->activeDocument = true;
  RepaintFrame(old);
  RepaintFrame(child);
  if (old != nullptr) SendMessage(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
  // The procedure of the window losing its place has just run and may have destroyed the child.
  if (Live(child) == nullptr) return;
  if (child->widget) RaiseWidget(*child->widget);
  SendMessage(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
  // Comes last: the WM_SETFOCUS it causes makes DefMDIChildProc ask for the active window, and it
  // must find this child there already.
  if (Live(child) != nullptr) SetFocus(child);
}

LRESULT CreateChild(HWND client, const MDICREATESTRUCT& create) {
  MdiClientState* state = StateOf(client);
  if (state == nullptr) return 0;
  RECT area;
  GetClientRect(client, &area);
  int x = create.x, y = create.y, width = create.cx, height = create.cy;
  // x alone decides for both coordinates: create.y is ignored when x is CW_USEDEFAULT.
  if (x == CW_USEDEFAULT) {
    // Steps of 0, 24, 48, 72, 96 and 120 pixels; the seventh child starts at 0 again.
    const int step = 24 * (state->cascade++ % 6);
    x = step;
    y = step;
  }
  // The width likewise decides for the height: in a client of 800 by 600 the child gets 600 by
  // 450.
  if (width == CW_USEDEFAULT) {
    width = area.right * 3 / 4;
    height = area.bottom * 3 / 4;
  }
  HWND previous = Live(state->active);
  const bool maximise = previous != nullptr && IsZoomed(previous);
  // Unless the client lets its children choose, a document window has the whole frame.
  DWORD style = create.style | WS_CHILD;
  if (!(GetWindowLong(client, GWL_STYLE) & MDIS_ALLCHILDSTYLES))
    style |= WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  // Created hidden whatever the caller asked, so that it first appears through ShowWindow below,
  // in its final state.
  HWND child = CreateWindowEx(0, create.szClass, create.szTitle, style & ~WS_VISIBLE, x, y, width,
                              height, client, reinterpret_cast<HMENU>(static_cast<uintptr_t>(state->nextId++)),
                              create.hOwner, reinterpret_cast<void*>(create.lParam));
  if (child == nullptr) return 0;
  // Shown before it is activated, so a child that takes over from a maximised one is already
  // maximised when Activate compares the two.
  ShowWindow(child, maximise || (create.style & WS_MAXIMIZE) ? SW_MAXIMIZE : SW_SHOWNORMAL);
  Activate(client, child);
  // Answers 0 when the child was destroyed while it was being shown or activated.
  return reinterpret_cast<LRESULT>(Live(child));
}

LRESULT MdiClientProc(HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
  MdiClientState* state = StateOf(client);
  switch (message) {
    case WM_CREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
      const auto* clientCreate = create != nullptr ? static_cast<const CLIENTCREATESTRUCT*>(create->lpCreateParams) : nullptr;
      auto* made = new MdiClientState;
      // Without a create parameter the child ids start at 0.
      made->nextId = clientCreate != nullptr ? clientCreate->idFirstChild : 0;
      // The client window owns this state from here until WM_NCDESTROY deletes it.
      SetWindowLong(client, GWL_USERDATA, reinterpret_cast<LONG_PTR>(made));
      return 0;
    }
    case WM_NCDESTROY:
      delete state;
      // Clearing the slot makes later StateOf calls give null instead of the deleted state.
      SetWindowLong(client, GWL_USERDATA, 0);
      return 0;
    case WM_MDICREATE:
      return lParam != 0 ? CreateChild(client, *reinterpret_cast<const MDICREATESTRUCT*>(lParam)) : 0;
    case WM_MDIDESTROY: {
      HWND child = reinterpret_cast<HWND>(wParam);
      if (state == nullptr || Live(child) == nullptr || GetParent(child) != client) return 0;
      // Noted before the window goes; destroying an inactive document leaves the active one alone.
      const bool wasActive = state->active == child;
      DestroyWindow(child);
      if (wasActive) {
        // With no old window recorded, Activate sends no message to the destroyed one and does not
        // carry its maximised state over.
        state->active = nullptr;
        const auto rest = Documents(client);
        // The successor is the newest document left, not the one active before, and it may be a
        // minimised one.
        if (!rest.empty()) Activate(client, rest.front());
        else ShowDesktopTitle(client);
      }
      return 0;
    }
    case WM_MDIACTIVATE: Activate(client, reinterpret_cast<HWND>(wParam)); return 0;
    case WM_MDINEXT: {
      // wParam is not used: the step starts from the active document.
      HWND next = NextDocument(client, lParam != 0);
      if (next != nullptr) Activate(client, next);
      return 0;
    }
    case WM_MDIGETACTIVE: {
      HWND active = state != nullptr ? Live(state->active) : nullptr;
      if (lParam != 0) *reinterpret_cast<BOOL*>(lParam) = active != nullptr && IsZoomed(active) ? 1 : 0;
      return reinterpret_cast<LRESULT>(active);
    }
    case WM_MDIMAXIMIZE: ShowWindow(reinterpret_cast<HWND>(wParam), SW_MAXIMIZE); return 0;
    case WM_MDIRESTORE: ShowWindow(reinterpret_cast<HWND>(wParam), SW_RESTORE); return 0;
    case WM_MDISETMENU: return 0;
    case WM_SIZE:
      // Maximised children keep filling the client, minimised ones stand along its bottom.
      for (HWND child : Documents(client))
        if (IsZoomed(child)) MoveWindow(child, 0, 0, LOWORD(static_cast<uintptr_t>(lParam)), HIWORD(static_cast<uintptr_t>(lParam)), 1);
      ArrangeIconicWindows(client);
      return 0;
    default: return DefWindowProc(client, message, wParam, lParam);
  }
}

}  // namespace

void RegisterMdiClientClass() {
  WNDCLASS existing;
  // Registering again does nothing once the class exists.
  if (GetClassInfo(nullptr, kMdiClientClass, &existing)) return;
  WNDCLASS windowClass;
  windowClass.lpfnWndProc = MdiClientProc;
  // A system colour stands in for a brush as its index plus one, so that colour 0 differs from a
  // null brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
  windowClass.lpszClassName = kMdiClientClass;
  RegisterClass(&windowClass);
}

LRESULT DefFrameProc(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (Live(client) != nullptr)
        MoveWindow(client, 0, 0, LOWORD(static_cast<uintptr_t>(lParam)), HIWORD(static_cast<uintptr_t>(lParam)), 1);
      return 0;
    case WM_SETFOCUS: {
      HWND active = Live(client) != nullptr ? reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)) : nullptr;
      // The frame passes the focus on to its active document and keeps it when there is none.
      if (active != nullptr) SetFocus(active);
      return 0;
    }
    default: return DefWindowProc(frame, message, wParam, lParam);
  }
}

namespace {

// The next document window to activate when `leaving` is minimised: the last made that is not.
HWND NextShownDocument(HWND client, HWND leaving) {
  for (HWND document : Documents(client))
    if (document != leaving && !IsIconic(document) && IsWindowVisible(document)) return document;
  return nullptr;
}

// What a caption button asked for.
void SystemCommand(HWND window, HWND client, WPARAM command) {
  // The low four bits of a system command are not part of it: 0xF061 is treated as 0xF060.
  switch (command & 0xFFF0) {
    case SC_CLOSE: SendMessage(window, WM_CLOSE, 0, 0); return;
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
      if (client != nullptr)
        SendMessage(client, WM_MDINEXT, 0, (command & 0xFFF0) == SC_PREVWINDOW ? 1 : 0);
      return;
    case SC_MINIMIZE:
      ShowWindow(window, SW_MINIMIZE);
      // Activation moves on only if the minimised window is still the active one; when no other
      // document is shown, it stays active though minimised.
      if (client != nullptr && Live(window) != nullptr && reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)) == window)
        if (HWND next = NextShownDocument(client, window)) SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(next), 0);
      return;
    case SC_MAXIMIZE:
    case SC_RESTORE:
      ShowWindow(window, (command & 0xFFF0) == SC_MAXIMIZE ? SW_MAXIMIZE : SW_RESTORE);
      // The button may belong to an inactive document. Restoring one while the active document is
      // maximised ends with it maximised, since Activate carries that state over.
      if (client != nullptr && Live(window) != nullptr) SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window), 0);
      return;
    default: return;
  }
}

}  // namespace

LRESULT DefMDIChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND client = GetParent(window);
  switch (message) {
    case WM_SYSCOMMAND: SystemCommand(window, client, wParam); return 0;
    case WM_CLOSE:
      // Reached only when the program's own procedure passes WM_CLOSE on; one that keeps the
      // message keeps the window.
      if (client != nullptr) SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(window), 0);
      return 0;
    case WM_CHILDACTIVATE:
    case WM_SETFOCUS:
      // The question stops a loop: when Activate itself set the focus, this window is already the
      // active one and nothing more is sent.
      if (client != nullptr && reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)) != window)
        SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window), 0);
      return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

BOOL TranslateMDISysAccel(HWND client, const MSG* message) {
  if (message == nullptr || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN))
    return 0;
  // GetKeyState is negative while a key is down, so this requires Control down and Alt up.
  if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0) return 0;
  WPARAM command = 0;
  if (message->wParam == static_cast<WPARAM>(VK_F4))
    command = SC_CLOSE;
  else if (message->wParam == static_cast<WPARAM>(VK_F6))
    command = GetKeyState(VK_SHIFT) < 0 ? SC_PREVWINDOW : SC_NEXTWINDOW;
  if (command == 0 || !IsMdiClient(client)) return 0;
  // Only keys meant for the frame or one of its windows: a palette or a dialog keeps its own.
  const HWND frame = GetParent(client);
  if (message->hwnd != frame && !IsChild(frame, message->hwnd)) return 0;
  const HWND active = reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0));
  // A disabled document does not get the command, and the key is left to the caller.
  if (active == nullptr || !IsWindowEnabled(active)) return 0;
  // Sent to the document rather than carried out here, so its own procedure sees the command
  // first.
  SendMessage(active, WM_SYSCOMMAND, command, 0);
  return 1;
}

UINT ArrangeIconicWindows(HWND client) {
  if (!IsMdiClient(client)) return 0;
  RECT area;
  GetClientRect(client, &area);
  const QSize size = MinimisedFrameSize();
  // At least one per row, since the count divides below. A client 400 wide with frames 98 wide
  // fits 400 / 100 = 4.
  const int perRow = std::max(1, static_cast<int>(area.right) / (size.width() + 2));
  UINT placed = 0;
  for (HWND child : Live(client)->children) {
    if (child->destroying || !child->minimised) continue;
    // With 4 per row, the fifth window (placed = 4) gets column 0 of row 1.
    const int column = static_cast<int>(placed) % perRow, row = static_cast<int>(placed) / perRow;
    // Rows build upwards with 2 pixels between them: with a bottom of 300 and a height of 24, row
    // 0 starts at 276 and row 1 at 250.
    MoveWindow(child, column * (size.width() + 2), area.bottom - (row + 1) * (size.height() + 2) + 2, size.width(),
               size.height(), 1);
    ++placed;
  }
  return placed;
}


void ShowDesktopTitle(HWND window) {
  WindowHandle* handle = Live(window);
  if (handle == nullptr) return;
  // For a client or a document the frame's title is redone first; the call for the frame passes
  // this branch by and builds the title below.
  if (IsMdiClient(window) || IsMdiClient(handle->parent)) {
    HWND frame = IsMdiClient(window) ? handle->parent : Live(handle->parent)->parent;
    if (Live(frame) != nullptr) ShowDesktopTitle(frame);
    if (!IsMdiClient(window) && handle->widget) {
      handle->widget->setWindowTitle(QString::fromLatin1(handle->title.c_str()));
      handle->widget->update();  // the caption shows the title
    }
    return;
  }
  if (!handle->widget) return;
  std::string title = handle->title;
  if (HWND client = MdiClientOf(window)) {
    const MdiClientState* state = StateOf(client);
    const HWND active = state != nullptr ? Live(state->active) : nullptr;
    // A maximised document with an empty title adds nothing, so no empty brackets appear.
    if (active != nullptr && IsZoomed(active) && !active->title.empty()) title += " - [" + active->title + "]";
  }
  handle->widget->setWindowTitle(QString::fromLatin1(title.c_str()));
}

}  // namespace win
