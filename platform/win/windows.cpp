// Window classes, creating and destroying windows, their words, titles, visibility, placement
// and coordinates.
#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <strings.h>
#include <unordered_set>

#include "platform/win/mdi.h"
#include "platform/win/window_owner.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "platform/win/window_placement.h"
#include "platform/win/window_frame.h"

namespace win {
namespace {

// Two names count as the same class when neither sorts before the other, so "Edit" registered once
// is also found as "EDIT", and registering the second spelling is refused as a duplicate.
struct CaseInsensitive {
  bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

// Built on first use. Each entry is held through a unique_ptr, so its address stays put while the
// map changes; windows keep that address as a plain pointer in windowClass.
std::map<std::string, std::unique_ptr<WindowClass>, CaseInsensitive>& Classes() {
  static std::map<std::string, std::unique_ptr<WindowClass>, CaseInsensitive> classes;
  return classes;
}

// A handle is the address of its WindowHandle, and being in this set is what makes it valid.
// CreateWindowEx adds a window before its first message, and DestroyWindow takes it out after its
// last.
std::unordered_set<WindowHandle*>& LiveWindows() {
  static std::unordered_set<WindowHandle*> windows;
  return windows;
}

// Each owned top-level window's owner.
std::map<HWND, HWND>& Owners() {
  // The key is the owned window, the value its owner. One owner can appear under several keys, so
  // finding what a window owns means going through the values, as DestroyWindow does.
  static std::map<HWND, HWND> owners;
  return owners;
}

// Top-level windows in creation order (children are listed by their parents).
std::vector<HWND>& TopLevels() {
  // The order also stands for depth: WindowFromPoint and EnabledPopupOf walk it backwards and take
  // a later window as lying above an earlier one. Activating or raising a window does not reorder
  // it.
  static std::vector<HWND> windows;
  return windows;
}

// DestroyWindow clears this when the active window goes, and GetActiveWindow still passes it
// through Live.
HWND gActive = nullptr;
int gDefaultPlacements = 0;

// x decides for the position and width for the size: when one is CW_USEDEFAULT, its partner is
// replaced with it. With a work area of 1024 by 768 at the origin and two calls made before, step
// is 48, so a fully default window stands at (80, 80) and measures 512 by 384.
QRect DefaultRect(int x, int y, int width, int height) {
  RECT work;
  GetWorkArea(&work);
  // The cascade runs 0, 24, up to 168 and starts again with the ninth call. The counter moves on
  // even for a window with an explicit position.
  const int step = 24 * (gDefaultPlacements++ % 8);
  if (x == CW_USEDEFAULT) {
    x = work.left + 32 + step;
    y = work.top + 32 + step;
  }
  if (width == CW_USEDEFAULT) {
    width = (work.right - work.left) / 2;
    height = (work.bottom - work.top) / 2;
  }
  return QRect(x, y, std::max(width, 0), std::max(height, 0));
}

// Applies the window's rectangle to its widget without the widget reporting it back.
void PlaceWidget(WindowHandle& window) {
  if (!window.widget) return;
  window.widget->programMove = true;
  window.widget->setGeometry(window.rect);
  window.widget->programMove = false;
  window.widget->arrange();
}

}  // namespace

namespace {

// A top-level window with an owner is transient for the owner's top-level window: the window
// manager keeps it in front of its owner. A child lives in its parent's client area.
QWidget* ParentWidget(const WindowHandle& window) {
  // An owned window attaches to the top-level widget around its parent's widget, so a parent that
  // is itself a child still gives a proper transient parent. Without a parent widget the new
  // widget stands alone.
  if (window.parent == nullptr || !window.parent->widget) return nullptr;
  if (window.style & WS_CHILD) return window.parent->widget->client();
  return window.parent->widget->window();
}

// What the window system makes of a window: a pop-up without a caption (a menu, a tip, a
// list's drop-down) is drawn without decoration above the windows; a window with a caption and
// an owner is a dialog; the rest are ordinary top-level windows.
Qt::WindowFlags WidgetFlags(const WindowHandle& window) {
  if (window.style & WS_CHILD) return Qt::Widget;
  Qt::WindowFlags flags = Qt::Window;
  // WS_CAPTION is made of two bits, one of them the plain border's, so it is compared as a whole:
  // a pop-up with just a border still counts as captionless. This test comes before the tool
  // window one, so a captionless pop-up with WS_EX_TOOLWINDOW becomes a tip.
  if ((window.style & WS_POPUP) && (window.style & WS_CAPTION) != WS_CAPTION)
    flags = Qt::ToolTip;
  else if (window.exStyle & WS_EX_TOOLWINDOW)
    flags = Qt::Tool;
  else if (window.parent != nullptr)
    flags = Qt::Dialog;
  if (window.exStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

}  // namespace

// Looks the address up without reading through it, so a handle whose window is already deleted can
// be tested. Any message sent to a window may destroy it; code that goes on using a handle after
// SendMessage has to ask here again.
WindowHandle* Live(HWND window) {
  return window != nullptr && LiveWindows().count(window) != 0 ? window : nullptr;
}

namespace {
// Depth first, the window before its children, so a parent is painted before what lies on it. A
// window with nothing to paint does not end the search below it, while a hidden ancestor rules out
// its whole subtree through IsWindowVisible.
HWND FindToPaintUnder(HWND window) {
  if (!window->update.isEmpty() && !window->destroying && IsWindowVisible(window)) return window;
  for (HWND child : window->children)
    if (HWND found = FindToPaintUnder(child)) return found;
  return nullptr;
}
}  // namespace

// A filter limits the search to that window and its descendants, and a dead filter finds nothing
// instead of falling back to all windows. The update region is left alone here, so the same window
// comes up again until its region is emptied.
HWND FindWindowToPaint(HWND filter) {
  if (filter != nullptr) return Live(filter) != nullptr ? FindToPaintUnder(filter) : nullptr;
  for (HWND window : TopLevels())
    if (HWND found = FindToPaintUnder(window)) return found;
  return nullptr;
}

BOOL EndSessionQuery() {
  // A window may close others while it answers: the list is taken first and each checked live.
  const std::vector<HWND> tops = TopLevels();
  // The first window to answer 0 ends the questions, but not the second round: each window still
  // live gets WM_ENDSESSION with the outcome, so those that had agreed learn that the session goes
  // on.
  BOOL ends = 1;
  for (HWND window : tops)
    if (ends && Live(window) != nullptr && SendMessage(window, WM_QUERYENDSESSION, 0, 0) == 0) ends = 0;
  for (HWND window : tops)
    if (Live(window) != nullptr) SendMessage(window, WM_ENDSESSION, static_cast<WPARAM>(ends), 0);
  return ends;
}

// A scroll bar takes room only when the style allows it and the bar is shown: a frameless window
// 200 wide with its vertical bar showing has a client width of 184. A rectangle smaller than its
// frame gives 0, never a negative size.
QSize ClientSize(const WindowHandle& window) {
  const QMargins frame = FrameMargins(window);
  int width = window.rect.width() - frame.left() - frame.right();
  int height = window.rect.height() - frame.top() - frame.bottom();
  if ((window.style & WS_VSCROLL) && window.bars[SB_VERT].shown()) width -= GetSystemMetrics(SM_CXVSCROLL);
  if ((window.style & WS_HSCROLL) && window.bars[SB_HORZ].shown()) height -= GetSystemMetrics(SM_CYHSCROLL);
  return QSize(std::max(width, 0), std::max(height, 0));
}

// Calls ClientOrigin for the parent, which calls back here, so the pair climbs to the top-level
// window. With a frameless top-level window at (100, 50), a child at (10, 20) starts at (110, 70)
// on the screen. An owned window also has a parent, but its rectangle is in screen coordinates
// already, hence the WS_CHILD test.
QPoint WindowOrigin(const WindowHandle& window) {
  if (window.parent != nullptr && (window.style & WS_CHILD) && LiveWindows().count(window.parent) != 0)
    return ClientOrigin(*window.parent) + window.rect.topLeft();
  return window.rect.topLeft();
}

QPoint ClientOrigin(const WindowHandle& window) {
  const QMargins frame = FrameMargins(window);
  return WindowOrigin(window) + QPoint(frame.left(), frame.top());
}

// The counterpart of SetWindowPos that posts its messages instead of sending them: the rectangle
// and the store change at once, while WM_SIZE and WM_MOVE wait in the queue. A rectangle equal to
// the current one does nothing.
void PlaceByUser(HWND window, const QRect& rect) {
  WindowHandle* handle = Live(window);
  if (handle == nullptr || rect == handle->rect) return;
  const bool moved = rect.topLeft() != handle->rect.topLeft();
  handle->rect = rect;
  PlaceWidget(*handle);
  const QSize before = handle->reportedClient;
  SyncClientSize(window, false);
  const QSize client = ClientSize(*handle);
  if (client != before) {
    // Noted when the message is queued, so a later SyncClientSize at this same size does not send
    // WM_SIZE a second time.
    handle->reportedClient = client;
    PostCoalesced(window, WM_SIZE, SIZE_RESTORED,
                  MAKELPARAM(static_cast<unsigned>(client.width()), static_cast<unsigned>(client.height())));
  }
  if (moved)
    PostCoalesced(window, WM_MOVE, 0, MAKELPARAM(static_cast<unsigned>(rect.x()), static_cast<unsigned>(rect.y())));
}

// Brings the store, the update region and the widget in line with the window's rectangle, and has
// to run after each change of it. With sendSize the window procedure runs and may destroy the
// window, so callers must check the handle before using it again.
void SyncClientSize(HWND window, bool sendSize) {
  WindowHandle* handle = Live(window);
  if (handle == nullptr) return;
  const QSize client = ClientSize(*handle);
  if (handle->store == nullptr) {
    handle->store = new Bitmap;
    handle->store->stock = true;  // the program never deletes a window's store
    handle->store->forScreen = true;
  }
  QImage& image = handle->store->image;
  // The size is kept apart from the image because the image may be null. Then just the number
  // changes here, and no pixels are allocated.
  const QSize old = handle->storeSize;
  if (old != client) {
    if (!image.isNull()) {
      QImage resized;
      // An empty client area leaves resized null, which drops the old pixels. Otherwise the shared
      // top left part is carried over: going from 300 by 200 to 400 by 150 keeps 300 by 150 and
      // leaves the 100 new columns white. The copy counts four bytes a pixel and relies on the old
      // image measuring storeSize.
      if (!client.isEmpty()) {
        resized = QImage(client, QImage::Format_RGB32);
        resized.fill(Qt::white);
        const QRect kept = QRect(QPoint(0, 0), old).intersected(resized.rect());
        for (int row = 0; row < kept.height(); ++row)
          std::memcpy(resized.scanLine(row), image.constScanLine(row), static_cast<size_t>(kept.width()) * 4);
      }
      image = resized;
    }
    handle->storeSize = client;
    // What was not there before needs painting; the whole area when the class redraws on resizing.
    const UINT style = handle->windowClass->info.style;
    // In a change from 300 by 200 to 400 by 150 this is the strip from x 300 to 399 over 150 rows.
    // Shrinking both ways exposes nothing, so no painting is asked for unless the class has
    // CS_HREDRAW or CS_VREDRAW for a side that changed.
    QRegion exposed = QRegion(QRect(QPoint(0, 0), client)).subtracted(QRegion(QRect(QPoint(0, 0), old)));
    if (((style & CS_HREDRAW) && client.width() != old.width()) ||
        ((style & CS_VREDRAW) && client.height() != old.height()))
      exposed = QRegion(QRect(QPoint(0, 0), client));
    if (!exposed.isEmpty()) {
      handle->update += exposed;
      handle->eraseOnPaint = true;
    }
  }
  if (handle->widget) handle->widget->arrange();
  // The new size is noted before it is sent, so a handler that leads back here at the same size
  // does not get a nested WM_SIZE. The kind of size comes from the minimised and maximised flags,
  // which callers must therefore set first.
  if (sendSize && client != handle->reportedClient) {
    handle->reportedClient = client;
    SendMessage(window, WM_SIZE, handle->minimised ? SIZE_MINIMIZED : handle->maximised ? SIZE_MAXIMIZED : SIZE_RESTORED,
                MAKELPARAM(static_cast<unsigned>(client.width()), static_cast<unsigned>(client.height())));
  }
}

// Returns 0 for a missing structure, name or procedure and for a name already taken in any letter
// case. The number is formed after the insertion, so the first class gets 0xC001.
ATOM RegisterClass(const WNDCLASS* windowClass) {
  if (windowClass == nullptr || windowClass->lpszClassName == nullptr || windowClass->lpfnWndProc == nullptr)
    return 0;
  auto& classes = Classes();
  if (classes.count(windowClass->lpszClassName) != 0) return 0;
  auto entry = std::make_unique<WindowClass>();
  entry->info = *windowClass;
  entry->name = windowClass->lpszClassName;
  entry->info.lpszClassName = nullptr;  // the name lives in the entry
  // std::move only casts here; the entry gives up its pointer in the assignment itself, after its
  // name has been read as the key.
  classes[entry->name] = std::move(entry);
  return static_cast<ATOM>(0xC000 + classes.size());
}

// Live windows point straight at the class entry and read its style on resizing, so erasing a
// class in use would leave them with a dangling pointer.
BOOL UnregisterClass(const char* className, HINSTANCE) {
  if (className == nullptr) return 0;
  auto& classes = Classes();
  auto found = classes.find(className);
  if (found == classes.end()) return 0;
  for (WindowHandle* window : LiveWindows())
    if (window->windowClass == found->second.get()) return 0;  // still in use
  classes.erase(found);
  return 1;
}

BOOL GetClassInfo(HINSTANCE, const char* className, WNDCLASS* out) {
  if (className == nullptr || out == nullptr) return 0;
  auto found = Classes().find(className);
  if (found == Classes().end()) return 0;
  *out = found->second->info;
  // The name points into the class entry, so it holds only until the class is unregistered. The
  // stored copy of the structure has a null name, which is why it is filled in here.
  out->lpszClassName = found->second->name.c_str();
  return 1;
}

namespace {

// Whether the program has an active window, as last noted, and how many times it has been left.
struct ApplicationPresence {
  bool active = true;
  // Serves as a ticket: a delayed check compares the number it was started with to this one, to
  // tell whether it still speaks for the latest departure.
  uint64_t departures = 0;
};
ApplicationPresence& Presence() {
  static ApplicationPresence presence;
  return presence;
}

}  // namespace

// Each state other than active counts as a departure and starts its own timer. If the program is
// left, entered and left again before the first timer fires, that timer finds 2 where it holds 1
// and does nothing; the second one releases the buttons.
void NoteApplicationState(Qt::ApplicationState state) {
  ApplicationPresence& presence = Presence();
  presence.active = state == Qt::ApplicationActive;
  if (presence.active) return;
  const uint64_t departure = ++presence.departures;
  // With qApp as the context object, the timer does not run its function once the application
  // object is gone.
  QTimer::singleShot(kMouseTakenAfterMs, qApp, [departure] {
    const ApplicationPresence& now = Presence();
    if (now.active || now.departures != departure) return;
    for (int button : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON}) SetAsyncKey(button, false);
  });
}

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  EnsureGuiApplication();
  // A static initialised by a lambda runs once, so the state signal is connected a single time
  // however many windows are made. It needs the application object, so EnsureGuiApplication must
  // come first.
  static const bool watching = [] {
    // Leaving the program may take the mouse away before a button's release arrives: the
    // buttons count as released, so no tracking loop waits for it.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, NoteApplicationState);
    return true;
  }();
  (void)watching;
  if (className == nullptr) return nullptr;
  if (strcasecmp(className, kMdiClientClass) == 0) RegisterMdiClientClass();
  auto found = Classes().find(className);
  if (found == Classes().end()) return nullptr;
  const bool child = (style & WS_CHILD) != 0;
  if (child && Live(parent) == nullptr) return nullptr;

  auto* window = new WindowHandle;
  window->windowClass = found->second.get();
  window->procedure = found->second->info.lpfnWndProc;
  // Visibility is kept in the visible field, not in the style. The bit from the caller is acted on
  // at the end through ShowWindow, so the window gets its WM_SHOWWINDOW and its first invalidation
  // like any other.
  window->style = style & ~WS_VISIBLE;
  window->exStyle = exStyle;
  // For a child this is the window it lives in, for a top-level window its owner. A dead owner is
  // taken as none, while a dead parent has already failed the call for a child.
  window->parent = Live(parent);
  window->id = child ? reinterpret_cast<LONG_PTR>(menu) : 0;
  // One slot for every four bytes asked for, rounded up: cbWndExtra of 6 gives (6 + 3) / 4 = 2
  // slots, reached with the indexes 0 and 4. A negative count gives none.
  window->extra.assign(static_cast<size_t>(std::max(found->second->info.cbWndExtra, 0) + 3) / 4, 0);
  window->title = title != nullptr ? title : "";
  window->rect = child ? QRect(x == CW_USEDEFAULT ? 0 : x, y == CW_USEDEFAULT ? 0 : y,
                               std::max(width == CW_USEDEFAULT ? 0 : width, 0), std::max(height == CW_USEDEFAULT ? 0 : height, 0))
                       : DefaultRect(x, y, width, height);
  // Has to come before the messages and before SyncClientSize, which ignores a window that is not
  // live.
  LiveWindows().insert(window);
  if (child) window->parent->children.push_back(window);
  else TopLevels().push_back(window);

  window->widget = new NativeWindow(window, ParentWidget(*window), WidgetFlags(*window));
  // Hidden until ShowWindow: a child Qt never saw hidden would come up with its parent.
  window->widget->hide();
  window->widget->setWindowTitle(QString::fromLatin1(window->title.c_str()));
  PlaceWidget(*window);
  // Gives the window its store before WM_NCCREATE and WM_CREATE, but without WM_SIZE: the
  // procedure hears of its size only after it has handled WM_CREATE, in the second call below.
  SyncClientSize(window, false);

  // Lives on this stack frame, so a procedure must copy what it wants to keep past the message.
  // The style is the caller's own, WS_VISIBLE included, unlike the one stored in the window.
  CREATESTRUCT create;
  create.lpCreateParams = param;
  create.hInstance = instance;
  create.hMenu = menu;
  create.hwndParent = parent;
  create.cx = window->rect.width();
  create.cy = window->rect.height();
  create.x = window->rect.x();
  create.y = window->rect.y();
  create.style = static_cast<LONG>(style);
  create.lpszName = title;
  create.lpszClass = className;
  create.dwExStyle = exStyle;
  const LPARAM createParam = reinterpret_cast<LPARAM>(&create);
  // A zero from WM_NCCREATE stops before WM_CREATE is sent. Either refusal goes through
  // DestroyWindow, so the procedure still gets WM_DESTROY and WM_NCDESTROY and can free what it
  // had set up.
  if (SendMessage(window, WM_NCCREATE, 0, createParam) == 0 || SendMessage(window, WM_CREATE, 0, createParam) == -1) {
    DestroyWindow(window);
    return nullptr;
  }
  if (Live(window) == nullptr) return nullptr;  // destroyed while it was created
  SyncClientSize(window, true);
  const QPoint origin = window->rect.topLeft();
  SendMessage(window, WM_MOVE, 0, MAKELPARAM(static_cast<unsigned>(origin.x()), static_cast<unsigned>(origin.y())));
  if ((style & WS_VISIBLE) && Live(window) != nullptr) ShowWindow(window, (style & WS_MAXIMIZE) ? SW_MAXIMIZE : SW_SHOW);
  return Live(window);
}

// The window stays live through WM_DESTROY, the end of its owned windows and children, and
// WM_NCDESTROY, so handlers can still use its handle. Only then is it taken off the lists and
// deleted. The destroying flag makes a second call from one of those handlers return 0.
BOOL DestroyWindow(HWND window) {
  if (Live(window) == nullptr || window->destroying) return 0;
  window->destroying = true;
  if (window->widget) window->widget->hide();
  ForgetWindowInput(window);
  if (gActive == window) gActive = nullptr;
  CallWindowProc(window->procedure, window, WM_DESTROY, 0, 0);
  // The windows it owns go first.
  for (bool found = true; found;) {
    // Destroying a window runs its procedure and may change the map, so no iterator is kept: the
    // search starts over after each find. Erasing the entry first means the loop moves on even if
    // DestroyWindow turns the window down because it is already going.
    found = false;
    for (const auto& [owned, owner] : Owners())
      if (owner == window) {
        HWND going = owned;
        Owners().erase(going);
        DestroyWindow(going);
        found = true;
        break;
      }
  }
  Owners().erase(window);
  // Children go after their parent heard WM_DESTROY, last made first.
  while (!window->children.empty()) {
    // Taken off the list and cut loose before it is destroyed, so its own DestroyWindow does not
    // edit the vector this loop is working through, and the loop ends even if the call is refused.
    HWND child = window->children.back();
    window->children.pop_back();
    child->parent = nullptr;
    DestroyWindow(child);
  }
  CallWindowProc(window->procedure, window, WM_NCDESTROY, 0, 0);
  // Done after WM_NCDESTROY, so messages posted and timers set by the last handlers are dropped
  // too and none is left for a deleted window.
  ForgetWindowMessages(window);
  ForgetWindowTimers(window);
  // Matters when a child is destroyed on its own; one destroyed by its parent has a null parent by
  // now. An owned window may have a parent here as well, but it is not among the children, so
  // nothing is removed.
  if (window->parent != nullptr && LiveWindows().count(window->parent) != 0) {
    auto& siblings = window->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
  }
  auto& tops = TopLevels();
  tops.erase(std::remove(tops.begin(), tops.end(), window), tops.end());
  LiveWindows().erase(window);
  delete window->widget.data();
  RetireWindowSurface(window->store);
  delete window;
  return 1;
}

BOOL IsWindow(HWND window) { return Live(window) != nullptr; }

LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return procedure != nullptr ? procedure(window, message, wParam, lParam) : 0;
}

LONG_PTR GetWindowLong(HWND window, int index) {
  WindowHandle* handle = Live(window);
  if (handle == nullptr) return 0;
  switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(handle->procedure);
    case GWL_ID: return handle->id;
    case GWL_STYLE: return static_cast<LONG_PTR>(handle->style | (handle->visible ? WS_VISIBLE : 0));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(handle->exStyle);
    case GWL_USERDATA: return handle->userData;
    default:
      // The index is a byte offset, so it must be a multiple of 4 within the extra slots. With two
      // slots 0 and 4 are good, while 2 and 8 read as 0.
      if (index >= 0 && index % 4 == 0 && static_cast<size_t>(index / 4) < handle->extra.size())
        return handle->extra[static_cast<size_t>(index / 4)];
      return 0;
  }
}

// Returns the former value, so 0 can mean a failure as well as an old value of 0. Setting the
// style drops WS_VISIBLE: showing and hiding go through ShowWindow.
LONG_PTR SetWindowLong(HWND window, int index, LONG_PTR value) {
  WindowHandle* handle = Live(window);
  if (handle == nullptr) return 0;
  const LONG_PTR old = GetWindowLong(window, index);
  switch (index) {
    case GWL_WNDPROC: handle->procedure = reinterpret_cast<WNDPROC>(value); break;
    case GWL_ID: handle->id = value; break;
    case GWL_STYLE: handle->style = static_cast<DWORD>(value) & ~WS_VISIBLE; break;
    case GWL_EXSTYLE: handle->exStyle = static_cast<DWORD>(value); break;
    case GWL_USERDATA: handle->userData = value; break;
    default:
      if (index >= 0 && index % 4 == 0 && static_cast<size_t>(index / 4) < handle->extra.size())
        handle->extra[static_cast<size_t>(index / 4)] = value;
      else
        return 0;
  }
  return old;
}

BOOL SetWindowText(HWND window, const char* text) {
  return SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : "")) != 0;
}

int GetWindowText(HWND window, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  // Cleared first, so the caller has a valid empty string even when the handle is dead or the
  // procedure writes nothing.
  buffer[0] = 0;
  return static_cast<int>(SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND window) { return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0)); }

// Works in two stages: first the state flags, rectangle, store and messages, then the widget
// itself. Returns whether the window was visible before, not whether the call succeeded. The
// messages may destroy the window, so it is checked again before the widget is touched.
BOOL ShowWindow(HWND window, int command) {
  WindowHandle* handle = Live(window);
  if (handle == nullptr) return 0;
  const BOOL wasVisible = handle->visible ? 1 : 0;
  if (command == SW_HIDE) {
    if (!handle->visible) return 0;
    // Set before the message, so a handler that asks IsWindowVisible gets the new answer.
    handle->visible = false;
    SendMessage(window, WM_SHOWWINDOW, 0, 0);
    if (handle->widget) handle->widget->hide();
    return wasVisible;
  }
  if (!handle->visible) {
    handle->visible = true;
    SendMessage(window, WM_SHOWWINDOW, 1, 0);
    if (Live(window) == nullptr) return wasVisible;
    InvalidateRect(window, nullptr, 1);
  }
  const bool child = handle->parent != nullptr && (handle->style & WS_CHILD);
  const bool minimising = command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE;
  // A document window minimised from maximised is maximised again when restored.
  if (child && handle->minimised && handle->maximiseOnRestore && (command == SW_RESTORE || command == SW_SHOWNORMAL))
    command = SW_MAXIMIZE;
  if ((command == SW_MAXIMIZE) && !handle->maximised) {
    // A top-level window fills the work area, a child its parent's client area.
    RECT area;
    if (child) GetClientRect(handle->parent, &area);
    else GetWorkArea(&area);
    // Only a normal window's rectangle is saved. A minimised one has the rectangle of its caption,
    // and normalRect already holds the right one from before.
    if (!handle->minimised) handle->normalRect = handle->rect;
    const bool wasMinimised = handle->minimised;
    // The flags are changed before SyncClientSize because it reads them to choose the kind of
    // WM_SIZE.
    handle->maximised = true;
    handle->minimised = false;
    handle->maximiseOnRestore = false;
    handle->rect = QRect(area.left, area.top, area.right - area.left, area.bottom - area.top);
    PlaceWidget(*handle);
    SyncClientSize(window, true);
    ShowDesktopTitle(window);
    if (child && wasMinimised) ArrangeIconicWindows(handle->parent);
  } else if ((command == SW_RESTORE || command == SW_SHOWNORMAL) && (handle->maximised || handle->minimised)) {
    const bool wasMinimised = handle->minimised;
    if (!handle->normalRect.isNull()) handle->rect = handle->normalRect;
    handle->maximised = false;
    handle->minimised = false;
    handle->maximiseOnRestore = false;
    PlaceWidget(*handle);
    SyncClientSize(window, true);
    ShowDesktopTitle(window);
    if (child && wasMinimised) ArrangeIconicWindows(handle->parent);
  } else if (child && minimising && !handle->minimised && HasDrawnFrame(*handle)) {
    // A document window becomes its caption, in a row along the bottom of its MDI client.
    if (!handle->maximised) handle->normalRect = handle->rect;
    // Take a document window that is maximised, then minimised: this is set, and normalRect keeps
    // the rectangle from before maximising. The first restore is turned into SW_MAXIMIZE, and the
    // next one brings the normal rectangle back.
    handle->maximiseOnRestore = handle->maximised;
    handle->maximised = false;
    handle->minimised = true;
    handle->rect = QRect(QPoint(0, 0), MinimisedFrameSize());
    PlaceWidget(*handle);
    SyncClientSize(window, true);
    ShowDesktopTitle(window);
    ArrangeIconicWindows(handle->parent);
  } else if (!child && minimising) {
    // The rectangle and the store stay as they are, since the desktop does the minimising; the
    // program is just told a client size of 0.
    handle->minimised = true;
    SendMessage(window, WM_SIZE, SIZE_MINIMIZED, 0);
  }
  if (Live(window) == nullptr || !handle->widget) return wasVisible;
  const bool activate = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && command != SW_SHOWMINNOACTIVE;
  // A window shown without activation leaves the keyboard where it is on the desktop too.
  if (!child) handle->widget->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
  if (handle->minimised && !child) handle->widget->showMinimized();
  else handle->widget->show();
  if (child) handle->widget->update();  // its frame shows the new state
  if (!child && activate) SetActiveWindow(window);
  return wasVisible;
}

// A child needs its own flag and that of each window up to its top-level one, so it is not visible
// inside a hidden parent. The climb stops at the top-level window: the state of an owner does not
// count.
BOOL IsWindowVisible(HWND window) {
  for (WindowHandle* handle = Live(window); handle != nullptr; handle = (handle->style & WS_CHILD) ? Live(handle->parent) : nullptr) {
    if (!handle->visible) return 0;
    if (!(handle->style & WS_CHILD)) return 1;
  }
  return 0;
}

BOOL IsIconic(HWND window) { return Live(window) != nullptr && window->minimised ? 1 : 0; }
BOOL IsZoomed(HWND window) { return Live(window) != nullptr && window->maximised ? 1 : 0; }

// Returns whether the window was disabled before. WM_ENABLE goes out only when the state really
// changes.
BOOL EnableWindow(HWND window, BOOL enable) {
  WindowHandle* handle = Live(window);
  if (handle == nullptr) return 0;
  const BOOL wasDisabled = handle->enabled ? 0 : 1;
  if (handle->enabled != (enable != 0)) {
    handle->enabled = enable != 0;
    // Qt would disable a top-level widget's owned windows with it; a disabled owner keeps its
    // dialogs working.
    if (handle->widget && (handle->style & WS_CHILD)) handle->widget->setEnabled(handle->enabled);
    else if (handle->widget) handle->widget->setInputEnabled(handle->enabled);
    SendMessage(window, WM_ENABLE, enable != 0 ? 1 : 0, 0);
  }
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) { return Live(window) != nullptr && window->enabled ? 1 : 0; }

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// The messages come in the order WM_SIZE, WM_MOVE, WM_WINDOWPOSCHANGED, the first two only when
// that part changed. The last carries no structure, so its lParam is 0. With both the show and the
// hide flag the window ends up hidden.
BOOL SetWindowPos(HWND window, HWND, int x, int y, int width, int height, UINT flags) {
  WindowHandle* handle = Live(window);
  if (handle == nullptr) return 0;
  QRect rect = handle->rect;
  if (!(flags & SWP_NOMOVE)) rect.moveTopLeft(QPoint(x, y));
  if (!(flags & SWP_NOSIZE)) rect.setSize(QSize(std::max(width, 0), std::max(height, 0)));
  const bool moved = rect.topLeft() != handle->rect.topLeft();
  if (rect != handle->rect) {
    handle->rect = rect;
    PlaceWidget(*handle);
    SyncClientSize(window, true);
  }
  if (moved && Live(window) != nullptr)
    SendMessage(window, WM_MOVE, 0, MAKELPARAM(static_cast<unsigned>(rect.x()), static_cast<unsigned>(rect.y())));
  if (Live(window) == nullptr) return 1;
  SendMessage(window, WM_WINDOWPOSCHANGED, 0, 0);
  if (flags & SWP_SHOWWINDOW) ShowWindow(window, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(window, SW_HIDE);
  return 1;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  WindowHandle* handle = Live(window);
  if (handle == nullptr || rect == nullptr) return 0;
  const QSize client = ClientSize(*handle);
  *rect = RECT{0, 0, client.width(), client.height()};
  return 1;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  WindowHandle* handle = Live(window);
  if (handle == nullptr || rect == nullptr) return 0;
  // Right and bottom lie just past the window, as RECT has them, so they are computed from the
  // width and height: a window 100 wide at x 10 ends at 110, where QRect::right() would say 109.
  const QPoint origin = WindowOrigin(*handle);
  *rect = RECT{origin.x(), origin.y(), origin.x() + handle->rect.width(), origin.y() + handle->rect.height()};
  return 1;
}

BOOL GetNormalWindowRect(HWND window, RECT* rect) {
  WindowHandle* handle = Live(window);
  if (handle == nullptr || rect == nullptr) return 0;
  const QRect normal = (handle->maximised || handle->minimised) && !handle->normalRect.isNull()
                           ? handle->normalRect
                           : handle->rect;
  *rect = RECT{normal.left(), normal.top(), normal.left() + normal.width(),
               normal.top() + normal.height()};
  return 1;
}

// For a normal window this is a real move with its messages. For a maximised or minimised one only
// the saved rectangle changes, and ShowWindow applies it on restoring.
BOOL SetNormalWindowRect(HWND window, const RECT& rect) {
  WindowHandle* handle = Live(window);
  if (handle == nullptr) return 0;
  if (!handle->maximised && !handle->minimised)
    return SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left,
                        rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
  handle->normalRect = QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  return 1;
}

BOOL ClientToScreen(HWND window, POINT* point) {
  WindowHandle* handle = Live(window);
  if (handle == nullptr || point == nullptr) return 0;
  const QPoint origin = ClientOrigin(*handle);
  point->x += origin.x();
  point->y += origin.y();
  return 1;
}

BOOL ScreenToClient(HWND window, POINT* point) {
  WindowHandle* handle = Live(window);
  if (handle == nullptr || point == nullptr) return 0;
  const QPoint origin = ClientOrigin(*handle);
  point->x -= origin.x();
  point->y -= origin.y();
  return 1;
}

// For a top-level window this is the owner given at creation. An owner set with SetWindowOwner is
// kept in Owners and read with GetWindowOwner.
HWND GetParent(HWND window) { return Live(window) != nullptr ? Live(window->parent) : nullptr; }

BOOL SetWindowOwner(HWND window, HWND owner) {
  WindowHandle* handle = Live(window);
  if (handle == nullptr || (handle->style & WS_CHILD) || owner == window) return 0;
  WindowHandle* ownerHandle = Live(owner);
  if (owner != nullptr && (ownerHandle == nullptr || (ownerHandle->style & WS_CHILD))) return 0;
  if (ownerHandle != nullptr) Owners()[window] = ownerHandle;
  else Owners().erase(window);
  if (handle->widget) {
    // A window with a parent widget and window flags is a transient window of that parent.
    const Qt::WindowFlags flags = handle->widget->windowFlags();
    // Changing a widget's parent hides it, so the state is noted here and the widget placed and
    // shown again afterwards. The flags are passed along because setParent without them would
    // reset them and turn the window into an embedded widget.
    const bool shown = handle->visible;
    handle->widget->setParent(ownerHandle != nullptr ? ownerHandle->widget.data() : nullptr, flags);
    PlaceWidget(*handle);
    if (shown) handle->widget->show();
  }
  return 1;
}

HWND GetWindowOwner(HWND window) {
  auto found = Owners().find(window);
  return Live(window) != nullptr && found != Owners().end() ? Live(found->second) : nullptr;
}

// A window is not its own child, since the climb begins at its parent. It follows GetParent, so it
// goes on from a top-level window to the owner given at creation.
BOOL IsChild(HWND parent, HWND window) {
  for (HWND up = GetParent(window); up != nullptr; up = GetParent(up))
    if (up == parent) return 1;
  return 0;
}

HWND WindowFromPoint(POINT point) {
  const QPoint screen(point.x, point.y);
  // The last made visible window holding the point, topmost ones first, then its deepest child.
  auto holds = [&](HWND window) {
    // A minimised top-level window has left the screen but keeps its old rectangle, so it must not
    // catch the point. A minimised child still stands there as its caption.
    const bool shown = !window->minimised || (window->style & WS_CHILD);
    return window->visible && shown && QRect(WindowOrigin(*window), window->rect.size()).contains(screen);
  };
  HWND found = nullptr;
  const auto& tops = TopLevels();
  // The first pass looks at WS_EX_TOPMOST windows only, the second at the others, so an older
  // topmost window wins over a newer ordinary one.
  for (int pass = 0; pass < 2 && found == nullptr; ++pass) {
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
      const bool topmost = ((*it)->exStyle & WS_EX_TOPMOST) != 0;
      if (topmost == (pass == 0) && holds(*it)) {
        found = *it;
        break;
      }
    }
  }
  // Goes down one level a round until no child holds the point. Each child is tested in screen
  // coordinates, so the point needs no converting on the way.
  for (bool deeper = found != nullptr; deeper;) {
    deeper = false;
    for (auto it = found->children.rbegin(); it != found->children.rend(); ++it) {
      if (holds(*it)) {
        found = *it;
        deeper = true;
        break;
      }
    }
  }
  return found;
}

// Returns the window that was active before, also when nothing changes. The new one is recorded
// before any message, so handlers already see it as active. The old window hears first and its
// handler may destroy the new one, hence the second check.
HWND SetActiveWindow(HWND window) {
  HWND old = gActive;
  if (Live(window) == nullptr || window == old) return old;
  gActive = window;
  if (Live(old) != nullptr) SendMessage(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(window));
  if (Live(window) != nullptr) {
    SendMessage(window, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
    if (window->widget && window->widget->isVisible()) window->widget->activateWindow();
  }
  return old;
}

HWND GetActiveWindow() { return Live(gActive); }

// One disabled window anywhere between this one and its top-level window blocks the input. A
// disabled owner does not, so a dialog works on while its owner is disabled.
bool TakesInput(HWND window) {
  for (const WindowHandle* up = Live(window); up != nullptr; up = (up->style & WS_CHILD) ? Live(up->parent) : nullptr)
    if (!up->enabled) return false;
  return Live(window) != nullptr;
}

// Climbs from each candidate through its owners, so indirect ones count: if a main window owns a
// disabled dialog that owns an enabled message box, asking for the main window gives the message
// box. Of several, the last made wins.
HWND EnabledPopupOf(HWND window) {
  const auto& tops = TopLevels();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    const WindowHandle* popup = Live(*it);
    if (popup == nullptr || *it == window || !popup->visible || !popup->enabled || popup->destroying) continue;
    for (const WindowHandle* owner = Live(popup->parent); owner != nullptr; owner = Live(owner->parent))
      if (owner == window) return *it;
  }
  return nullptr;
}

BOOL SetForegroundWindow(HWND window) {
  if (Live(window) == nullptr) return 0;
  if (window->widget) RaiseWidget(*window->widget);
  SetActiveWindow(window);
  return 1;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

void RaiseWidget(QWidget& widget) {
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) widget.raise();
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
      EnsureGuiApplication();
      QScreen* screen = QGuiApplication::primaryScreen();
      // Without a screen the size falls back to 1024 by 768, the same as in GetWorkArea.
      const QSize size = screen != nullptr ? screen->geometry().size() : QSize(1024, 768);
      return index == SM_CXSCREEN ? size.width() : size.height();
    }
    case SM_CXVSCROLL:
    // ClientSize takes this same width off for each bar shown, so the value here sets the client
    // area too.
    case SM_CYHSCROLL: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    default: return 0;
  }
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

// The frames of top-level windows belong to the desktop, and a window's scroll bars take room
// only while they show a range (a new window shows none): a top-level window's rectangle is its
// client rectangle. A child window with a caption has the frame this layer draws.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD) {
  if (rect == nullptr) return 0;
  // A stand-alone object that only carries the style to FrameMargins; it is never entered among
  // the live windows. Adding the margins undoes what ClientSize takes off for the frame.
  WindowHandle framed;
  framed.style = style;
  const QMargins frame = FrameMargins(framed);
  rect->left -= frame.left();
  rect->top -= frame.top();
  rect->right += frame.right();
  rect->bottom += frame.bottom();
  return 1;
}

BOOL GetWorkArea(RECT* rect) {
  if (rect == nullptr) return 0;
  EnsureGuiApplication();
  QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  *rect = RECT{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
  return 1;
}

}  // namespace win
