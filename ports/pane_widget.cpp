/*
 * Binds pane widgets to native windows, from creation and placement through activation and
 * painting to destruction. createWindow makes the window, hangs the pane under the root and
 * records it both in a window table and in the window's user data; the destructor undoes these
 * links before it destroys the window. Input and activation are handed on to the pane's content.
 * While PaintPane runs, file-level state names the pane being drawn and its update region, which
 * needsDrawing consults.
 */
#include "ports/pane_widget.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "base/errors.h"
#include "base/ptr_list.h"
#include "platform/win/mdi.h"
#include "ports/zone_utils.h"

namespace zv {
namespace {

// Stands in whenever no services are installed, so Panes() has an object to return.
PaneServices gDefaultServices;
PaneServices* gServices = &gDefaultServices;
PaneWidget* gPainting = nullptr;
win::HRGN gPaintRegion = nullptr;

// Whether the zone (client coordinates) meets the region.
bool ZoneMeetsRegion(const Zone& zone, win::HRGN region) {
  win::HRGN area = win::CreateRectRgn(zone.left, zone.top, zone.right, zone.bottom);
  // CombineRgn needs an existing region as its destination, hence the empty one made here; the
  // caller's region is only read.
  win::HRGN common = win::CreateRectRgn(0, 0, 0, 0);
  const int kind = win::CombineRgn(common, area, region, win::RGN_AND);
  win::DeleteObject(common);
  win::DeleteObject(area);
  return kind != win::NULLREGION && kind != win::RGN_ERROR;
}

win::RECT ClientRectOf(win::HWND window) {
  win::RECT client{};
  win::GetClientRect(window, &client);
  return client;
}

// The windows that panes made, with their panes, while the panes live.
std::map<win::HWND, PaneWidget*>& PaneWindows() {
  static std::map<win::HWND, PaneWidget*> windows;
  return windows;
}

}  // namespace

void InstallPaneServices(PaneServices* services) { gServices = services != nullptr ? services : &gDefaultServices; }
PaneServices& Panes() { return *gServices; }

// Returns a pane only if the window is in the table and its user data still holds the same
// pointer. A null or unknown window gives null.
PaneWidget* PaneOfWindow(win::HWND window) {
  // Other windows keep other things in their user data (a dialog's picture item its picture).
  const auto found = window != nullptr ? PaneWindows().find(window) : PaneWindows().end();
  if (found == PaneWindows().end()) return nullptr;
  const auto kept = reinterpret_cast<win::LONG_PTR>(found->second);
  return win::GetWindowLong(window, win::GWL_USERDATA) == kept ? found->second : nullptr;
}

// Creates the window first, then positions it, and only then measures its client area for the
// pane's bounds. A tool pane is always a top-level window; other panes go into the MDI client when
// there is one.
void PaneWidget::createWindow(const char* title, const Zone* zone, uint8_t kindFlags) {
  placed = false;
  kind = kindFlags;
  const bool tool = (kind & kToolPane) != 0;
  win::DWORD style = win::WS_CLIPCHILDREN | win::WS_CAPTION | win::WS_SYSMENU;
  if (kind & kDocumentPane)
    style = win::WS_CLIPCHILDREN | win::WS_CAPTION | win::WS_VSCROLL | win::WS_HSCROLL | win::WS_SYSMENU |
            win::WS_MINIMIZEBOX | win::WS_MAXIMIZEBOX;
  // The tool flag overrides the document style chosen above, and a popup tool pane gets no
  // caption.
  if (tool) style = (kind & kPopupPane) ? win::WS_POPUP : win::WS_POPUP | win::WS_CAPTION | win::WS_SYSMENU;
  if (kind & kResizablePane) style |= win::WS_THICKFRAME;
  const win::DWORD exStyle = tool ? win::WS_EX_TOOLWINDOW | win::WS_EX_TOPMOST : win::WS_EX_OVERLAPPEDWINDOW;

  const win::HWND mdi = tool ? nullptr : Panes().MdiClient();
  const bool inClient = mdi != nullptr && win::IsWindow(mdi);
  win::RECT rect{win::CW_USEDEFAULT, win::CW_USEDEFAULT, win::CW_USEDEFAULT, win::CW_USEDEFAULT};
  bool placedRect = false;
  if (zone != nullptr) {
    // The zone describes the client area, so the rectangle is grown by the window's frame.
    rect = ZoneToRect(*zone);
    if (tool) win::AdjustWindowRectEx(&rect, style, 0, exStyle);
    else win::AdjustWindowRect(&rect, inClient ? style | win::WS_CHILD : style, 0);
    // Shifts the window instead of cutting it: left -8 and right 300 become 0 and 308.
    if (rect.left < 0) {
      rect.right -= rect.left;
      rect.left = 0;
    }
    if (rect.top < 0) {
      rect.bottom -= rect.top;
      rect.top = 0;
    }
    placedRect = true;
  } else if (!tool) {
    win::RECT work;
    win::GetWorkArea(&work);
    // The default is the middle half of the work area each way: 1600 x 1200 at the origin gives
    // 400, 300 to 1200, 900.
    const int quarterWidth = (work.right - work.left) / 4, quarterHeight = (work.bottom - work.top) / 4;
    rect = {work.left + quarterWidth, work.top + quarterHeight, work.right - quarterWidth, work.bottom - quarterHeight};
    if (win::HWND palette = Panes().LastActiveToolWindow(); palette != nullptr && win::IsWindow(palette)) {
      win::RECT paletteRect;
      win::GetWindowRect(palette, &paletteRect);
      const int windowHeight = rect.bottom - rect.top;
      // A palette reaching into the bottom third pushes the window above it, otherwise the window
      // goes below. With a work area 1200 high the switch is at a palette bottom of 800. The
      // window's height is kept in both cases.
      if (paletteRect.bottom > work.top + 2 * (work.bottom - work.top) / 3) {
        rect.bottom = paletteRect.top - 1;
        rect.top = rect.bottom - windowHeight;
      } else {
        rect.top = paletteRect.bottom + 1;
        rect.bottom = rect.top + windowHeight;
      }
    }
    placedRect = true;
  }
  // Only a tool pane without a zone gets here unplaced, and the system then chooses its position
  // and size.
  const int x = placedRect ? rect.left : win::CW_USEDEFAULT;
  const int y = placedRect ? rect.top : win::CW_USEDEFAULT;
  const int w = placedRect ? rect.right - rect.left : win::CW_USEDEFAULT;
  const int h = placedRect ? rect.bottom - rect.top : win::CW_USEDEFAULT;
  win::HWND made = nullptr;
  if (inClient) {
    win::MDICREATESTRUCT create;
    create.szClass = kNotebookPaneClass;
    create.szTitle = title;
    create.x = x;
    create.y = y;
    create.cx = w;
    create.cy = h;
    create.style = style;
    made = reinterpret_cast<win::HWND>(win::SendMessage(mdi, win::WM_MDICREATE, 0, reinterpret_cast<win::LPARAM>(&create)));
    if (made != nullptr) win::SetWindowLong(made, win::GWL_EXSTYLE, win::WS_EX_OVERLAPPEDWINDOW);
  } else {
    // Without an MDI client notebook windows are top-level windows (the desktop arranges them).
    made = win::CreateWindowEx(exStyle, tool ? kToolPaneClass : kNotebookPaneClass, title, style, x, y, w, h, nullptr,
                               nullptr, nullptr, nullptr);
  }
  // Without a window the pane is neither listed, attached nor counted.
  if (made == nullptr) return;
  WindowList().append(static_cast<oWidget*>(this));  // the list holds widgets
  // This may resize the window, so it has to come before the client rectangle is read below.
  if (!tool) {
    win::RECT current;
    win::GetWindowRect(made, &current);
    PlaceNewWindow(made, current);
  }

  // The pane hangs under the root at its client rectangle.
  const win::RECT client = ClientRectOf(made);
  const Zone clientZone = RectToZone(client);
  attach(RootPane(), clientZone, {0, 0});
  // The top and left edges stay put while the bottom and right ones follow, so the pane can grow
  // with its parent.
  edges = static_cast<uint8_t>((edges & ~(kTopEdgeFollows | kLeftEdgeFollows)) | kBottomEdgeFollows | kRightEdgeFollows);
  content = nullptr;
  setBounds(clientZone);
  originX = 0;
  originY = 0;
  // Width and height are kept one larger than the client area: 640 pixels are stored as 641.
  // fitToClient allows for this.
  width = client.right - client.left + 1;
  height = client.bottom - client.top + 1;
  oleObject = nullptr;
  AttachInternalPort(*this);
  if (internal == nullptr) {
    win::DestroyWindow(made);
    Fail(kErrNoPortRecord);
  }
  internal->kind = kWindowKind;
  internal->window = made;
  // Both this link and the table entry are needed by PaneOfWindow, so messages sent during
  // creation find no pane.
  win::SetWindowLong(made, win::GWL_USERDATA, reinterpret_cast<win::LONG_PTR>(this));
  PaneWindows()[made] = this;
  // An empty range hides the scroll bar, and getScreenZone takes it to mean that no bar is shown.
  win::SetScrollRange(made, win::SB_HORZ, 0, 0, 0);
  win::SetScrollRange(made, win::SB_VERT, 0, 0, 0);
  if (kind & kDocumentPane) {
    ++OpenPaneCount();
    Panes().MenusChanged();
  }
}

// Clears every reference to the pane held here before the window is destroyed, since destroying it
// sends messages to its procedure.
PaneWidget::~PaneWidget() {
  const win::HWND own = window();
  // Erases the entry only if it is this pane's own.
  if (auto found = PaneWindows().find(own); found != PaneWindows().end() && found->second == this)
    PaneWindows().erase(found);
  if (own != nullptr && win::IsWindow(own)) win::SetWindowLong(own, win::GWL_USERDATA, 0);
  if (ActivePane() == this) ActivePane() = nullptr;
  if (gPainting == this) gPainting = nullptr;
  // Repeats until nothing is removed, so duplicate entries go too. The cast matches the one used
  // when the pane was appended.
  while (WindowList().remove(static_cast<oWidget*>(this)) != 0) {
  }
  Panes().PaneDestroyed(*this);
  // Only document panes with a window are counted, as in createWindow; the last one to go requests
  // the quit.
  if ((kind & kDocumentPane) && own != nullptr && --OpenPaneCount() == 0) Panes().RequestQuit();
  // The window goes with its pane (its procedure finds no widget any more).
  if (own != nullptr && win::IsWindow(own)) {
    // An MDI child has to be destroyed by its client, not by DestroyWindow.
    if (const win::HWND client = mdiClient()) win::SendMessage(client, win::WM_MDIDESTROY, reinterpret_cast<win::WPARAM>(own), 0);
    else win::DestroyWindow(own);
  }
}

// Only a notebook window inside the MDI client has a parent window.
win::HWND PaneWidget::mdiClient() const { return window() != nullptr ? win::GetParent(window()) : nullptr; }

void PaneWidget::place() {
  placed = true;
  const win::HWND own = window();
  if (own == nullptr) return;
  // Under a modal dialog the window is shown without taking activation, and the sizing and redraw
  // below are skipped.
  if (Panes().ModalDialogUp()) {
    win::ShowWindow(own, win::SW_SHOWNA);
    return;
  }
  win::SetForegroundWindow(own);
  if (const win::HWND client = mdiClient()) win::SendMessage(client, win::WM_MDIACTIVATE, reinterpret_cast<win::WPARAM>(own), 0);
  // Like the other notebook windows: maximised when none is active or the active one is.
  PaneWidget* active = ActivePane();
  // A minimised active window also leads to maximising; tool panes are never maximised here.
  const bool maximise = !(kind & kToolPane) &&
                        (active == nullptr || active == this || win::IsZoomed(active->window()) ||
                         win::IsIconic(active->window()));
  win::ShowWindow(own, maximise ? win::SW_MAXIMIZE : win::SW_SHOWNORMAL);
  if (kind & kDocumentPane) fitToClient();
  invalidate(nullptr);
}

void PaneWidget::fitToClient() {
  const win::RECT client = ClientRectOf(window());
  // The added 1 offsets the larger stored size: a client width of 800 against a stored 641 gives a
  // growth of 160.
  const int dx = client.right - client.left - width + 1;
  const int dy = client.bottom - client.top - height + 1;
  if (dx != 0 || dy != 0) growBy(dx, dy);
}

void PaneWidget::activate() {
  if (window() == nullptr) return;
  if (const win::HWND client = mdiClient()) win::SendMessage(client, win::WM_MDIACTIVATE, reinterpret_cast<win::WPARAM>(window()), 0);
  else win::SetActiveWindow(window());
}

void PaneWidget::getScreenZone(Zone& zone) {
  const win::HWND own = window();
  if (own == nullptr) return;
  win::RECT client = ClientRectOf(own);
  int minimum, maximum;
  // A visible scroll bar is not part of the client area, so its thickness is added back: 600
  // pixels beside a 17-pixel bar count as 617.
  if (win::GetScrollRange(own, win::SB_VERT, &minimum, &maximum) && maximum > minimum)
    client.right += win::GetSystemMetrics(win::SM_CXVSCROLL);
  if (win::GetScrollRange(own, win::SB_HORZ, &minimum, &maximum) && maximum > minimum)
    client.bottom += win::GetSystemMetrics(win::SM_CYHSCROLL);
  win::POINT topLeft{client.left, client.top};
  win::ClientToScreen(own, &topLeft);
  zone = Zone{topLeft.x, topLeft.y, topLeft.x + client.right - client.left, topLeft.y + client.bottom - client.top, 0, 0};
}

void PaneWidget::setTitle(const char* text) {
  if (window() != nullptr) win::SetWindowText(window(), text);
}

void PaneWidget::getTitle(char* buffer, int size) {
  // Emptied first, so a pane without a window gives an empty title.
  if (buffer != nullptr && size > 0) buffer[0] = 0;
  if (window() != nullptr) win::GetWindowText(window(), buffer, size);
}

void PaneWidget::invalidate(const Zone* zone) {
  if (window() == nullptr) return;
  if (zone == nullptr) {
    win::InvalidateRect(window(), nullptr, 0);
    return;
  }
  // Zones come in the pane's own coordinates, while the window expects device ones.
  const win::RECT rect = ZoneToRect(toDevice(*zone));
  win::InvalidateRect(window(), &rect, 0);
}

// During this pane's own painting the region saved by PaintPane decides; at other times the
// window's pending update region does. A null zone means the pane's clip.
bool PaneWidget::needsDrawing(const Zone* zone) {
  const Zone area = toDevice(zone != nullptr ? *zone : clip);
  if (gPainting == this && gPaintRegion != nullptr) return ZoneMeetsRegion(area, gPaintRegion);
  if (window() == nullptr) return false;
  win::HRGN update = win::CreateRectRgn(0, 0, 0, 0);
  const bool meets = win::GetUpdateRgn(window(), update, 0) != win::RGN_ERROR && ZoneMeetsRegion(area, update);
  win::DeleteObject(update);
  return meets;
}

// The pane must have been made with new. After the delete no member may be touched, so the answer
// is returned from a local.
bool PaneWidget::close() {
  const bool agreed = canClose();
  if (!agreed) return false;
  resignActive();
  delete this;  // destroys the window too
  return agreed;
}

bool PaneWidget::deadKey(int keyCode, int flag) { return content != nullptr && content->deadKey(keyCode, flag); }
bool PaneWidget::key(int keyCode) { return content != nullptr && content->key(keyCode); }
bool PaneWidget::doubleByteKey(int character) { return content != nullptr && content->doubleByteKey(character); }

void PaneWidget::becomeActive() {
  if (ActivePane() == this) return;
  // The old pane resigns while it is still the active one, because resignActive does nothing for
  // any other pane.
  if (ActivePane() != nullptr) ActivePane()->resignActive();
  ActivePane() = this;
  showActive();
  if (content != nullptr) content->becomeActive();
}

void PaneWidget::resignActive() {
  if (ActivePane() != this) return;
  if (content != nullptr) content->resignActive();
  showInactive();
  ActivePane() = nullptr;
}

void PaneWidget::blinkCaret() {
  if (content != nullptr) content->blinkCaret();
}

bool PaneWidget::idle() {
  // The first child that reports true ends the pass, and its later siblings are not asked.
  for (WindowWidget* child = firstChild; child != nullptr; child = child->nextSibling)
    if (child->idle()) return true;
  return false;
}

PaneWidget* CreatePalettePane(WindowWidget& content, const char* title, const Zone* zone, uint8_t kindFlags) {
  auto* pane = new PaneWidget;
  pane->createWindow(title, zone, kindFlags);
  // Set after createWindow, which clears the content and gives the pane the bounds used for
  // attaching.
  pane->content = &content;
  content.attach(pane, pane->bounds, {0, 0});
  return pane;
}

// Keeps the part of the area on one side of the obstacle and fits the wanted rectangle into it. An
// obstacle wider than high splits the area vertically, any other horizontally.
void AvoidRect(const win::RECT& area, const win::RECT& obstacle, const win::RECT* wanted, win::RECT& result,
               const SizeLimits& limits) {
  win::RECT free = area;
  if (obstacle.right - obstacle.left > obstacle.bottom - obstacle.top) {
    // Comparing sums compares the centres without dividing. In an area 600 high, an obstacle from
    // 0 to 100 gives 100 < 600, so the free part starts at 100.
    if (obstacle.top + obstacle.bottom < area.top + area.bottom) free.top = std::max(obstacle.bottom, free.top);
    else free.bottom = std::min(obstacle.top, free.bottom);
  } else {
    if (obstacle.left + obstacle.right < area.left + area.right) free.left = std::max(obstacle.right, free.left);
    else free.right = std::min(obstacle.left, free.right);
  }
  win::RECT rect = wanted != nullptr ? *wanted : area;
  // Moves the span first and cuts it only if it is too long: 50 to 350 in a free range of 100 to
  // 600 becomes 100 to 400.
  auto fit = [](int32_t& low, int32_t& high, int32_t freeLow, int32_t freeHigh) {
    if (high > freeHigh) {
      low -= high - freeHigh;
      high = freeHigh;
    }
    if (low < freeLow) {
      high += freeLow - low;
      low = freeLow;
    }
    if (high > freeHigh) high = freeHigh;
  };
  fit(rect.top, rect.bottom, free.top, free.bottom);
  fit(rect.left, rect.right, free.left, free.right);
  // Size limits come last and take precedence, so a minimum size can reach beyond the free part.
  if (rect.bottom - rect.top < limits.minHeight) rect.bottom = rect.top + limits.minHeight;
  else if (rect.bottom - rect.top > limits.maxHeight) rect.bottom = rect.top + limits.maxHeight;
  if (rect.right - rect.left < limits.minWidth) rect.right = rect.left + limits.minWidth;
  else if (rect.right - rect.left > limits.maxWidth) rect.right = rect.left + limits.maxWidth;
  result = rect;
}

void PlaceNewWindow(win::HWND window, const win::RECT& zone) {
  const int screenWidth = win::GetSystemMetrics(win::SM_CXSCREEN);
  const int screenHeight = win::GetSystemMetrics(win::SM_CYSCREEN);
  win::RECT rect = zone;
  PaneWidget* palette = nullptr;
  for (WindowWidget* child = RootPane()->firstChild; child != nullptr; child = child->nextSibling) {
    auto* pane = dynamic_cast<PaneWidget*>(child);
    // With several tool panes the last one in the root's child list is the one avoided.
    if (pane != nullptr && (pane->kind & kToolPane) && pane->window() != nullptr) palette = pane;
  }
  if (palette != nullptr) {
    win::RECT obstacle;
    win::GetWindowRect(palette->window(), &obstacle);
    const win::RECT screen{0, 0, screenWidth, screenHeight};
    // The window keeps at least a third of the screen's width and a quarter of its height.
    AvoidRect(screen, obstacle, &zone, rect, SizeLimits{screenWidth / 3, screenHeight / 4, screenWidth, screenHeight});
  }
  rect.right = std::min(rect.right, rect.left + 1600);
  rect.bottom = std::min(rect.bottom, rect.top + 1200);
  if (win::IsZoomed(window)) return;  // a maximised MDI window keeps filling its client
  // The rectangle is on the screen; a window inside the MDI client is moved in its client's terms.
  win::POINT topLeft{rect.left, rect.top};
  if (const win::HWND parent = win::GetParent(window)) win::ScreenToClient(parent, &topLeft);
  win::MoveWindow(window, topLeft.x, topLeft.y, rect.right - rect.left, rect.bottom - rect.top, 1);
}

void PaintPane(PaneWidget& pane) {
  const win::HWND own = pane.window();
  if (own == nullptr) return;
  // Saved and put back at the end, so a paint nested inside another pane's drawing leaves the
  // outer state intact.
  PaneWidget* const outerPane = gPainting;
  const win::HRGN outerRegion = gPaintRegion;
  win::HRGN region = win::CreateRectRgn(0, 0, 1000000, 1000000);
  // The update region is copied before painting begins, so needsDrawing can test against it
  // throughout the drawing.
  win::GetUpdateRgn(own, region, 0);
  gPainting = &pane;
  gPaintRegion = region;
  BeginPortPaint(own);
  // Drawing runs guarded so that a failure still reaches the clean-up below.
  const int failed = RunGuarded([&] {
    pane.setPort();
    pane.draw();
    pane.unsetPort();
  });
  if (failed != 0) ClearFailing();
  EndPortPaint(own);
  gPainting = outerPane;
  gPaintRegion = outerRegion;
  win::DeleteObject(region);
}

PaneWidget* PanePainting() { return gPainting; }

}  // namespace zv
