// Painting: the update region, paint contexts on the backing store, scrolling the store, and the
// window's scroll bars.
#include <QPainter>
#include <algorithm>
#include <map>
#include <set>

#include "platform/win/native_window.h"
#include "platform/win/window_object.h"

namespace win {
namespace {

// Contexts drawing into each store, and the stores of destroyed windows still drawn into.
std::map<Bitmap*, int>& StoreUsers() {
  static std::map<Bitmap*, int> users;
  return users;
}
// A store enters this set only while it still has an entry in StoreUsers, and leaves it when the
// last user releases it, which is also when it is deleted.
std::set<Bitmap*>& RetiredStores() {
  static std::set<Bitmap*> retired;
  return retired;
}

QRect ClientRect(const WindowHandle& window) { return QRect(QPoint(0, 0), ClientSize(window)); }

QRect ToQRect(const RECT& rect) { return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top); }
// The far edges are computed as left + width because a RECT excludes its right and bottom edges,
// while QRect::right() names the last pixel inside. A QRect at x 10 with width 5 gives right = 15,
// where QRect::right() would say 14.
RECT ToRect(const QRect& rect) { return RECT{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()}; }

void ShowStore(WindowHandle& window) {
  if (window.widget) window.widget->client()->update();
}

int RegionKind(const QRegion& region) {
  return region.isEmpty() ? NULLREGION : region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

// Hands out the window's store and counts the caller as a user, so that destroying the window
// cannot delete it in the middle of drawing. Every non-null result must be given back once through
// ReleaseWindowSurface.
Bitmap* WindowSurface(HWND window) {
  WindowHandle* handle = Live(window);
  if (handle == nullptr || handle->store == nullptr) return nullptr;
  QImage& image = handle->store->image;
  // The image is made on first use and starts white. While storeSize is empty it stays null, yet
  // the store is still returned and counted.
  if (image.isNull() && !handle->storeSize.isEmpty()) {
    image = QImage(handle->storeSize, QImage::Format_RGB32);
    image.fill(Qt::white);
  }
  ++StoreUsers()[handle->store];
  return handle->store;
}

// The count is kept by store pointer, not by window, so this works even when the window was
// destroyed since the store was handed out.
void ReleaseWindowSurface(HWND window, Bitmap* store, bool drew) {
  if (store != nullptr) {
    auto found = StoreUsers().find(store);
    if (found != StoreUsers().end() && --found->second <= 0) {
      StoreUsers().erase(found);
      // Being in the retired set means the window has already given the store up, so the last user
      // has to delete it.
      if (RetiredStores().erase(store) != 0) delete store;
    }
  }
  if (!drew) return;
  // The window is looked up afresh, since it may have gone while the caller was drawing.
  if (WindowHandle* handle = Live(window)) ShowStore(*handle);
}

// Takes over ownership from the window: the store is deleted at once when nobody draws into it,
// otherwise by the last ReleaseWindowSurface.
void RetireWindowSurface(Bitmap* store) {
  if (store == nullptr) return;
  if (StoreUsers().count(store) != 0) RetiredStores().insert(store);
  else delete store;
}

// Posts no message; it only adds to the update region. A null rect means the whole client area,
// and a rectangle wholly outside adds nothing. Passing erase as 0 does not cancel an erase asked
// for earlier.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  WindowHandle* handle = Live(window);
  if (handle == nullptr) return 0;
  const QRect client = ClientRect(*handle);
  const QRect area = rect != nullptr ? ToQRect(*rect).intersected(client) : client;
  if (!area.isEmpty()) handle->update += area;
  if (erase) handle->eraseOnPaint = true;
  return 1;
}

BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase) {
  WindowHandle* handle = Live(window);
  if (handle == nullptr) return 0;
  const QRect client = ClientRect(*handle);
  const Region* area = As<Region>(region);
  handle->update += area != nullptr ? area->region.intersected(client) : QRegion(client);
  if (erase) handle->eraseOnPaint = true;
  return 1;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
  WindowHandle* handle = Live(window);
  if (handle == nullptr) return 0;
  if (rect == nullptr) handle->update = QRegion();
  else handle->update -= ToQRect(*rect);
  return 1;
}

// Reports the bounding box, which may hold valid pixels too: updates at (0,0) and (50,50), each 10
// by 10, give 0, 0, 60, 60. The region itself is left as it was.
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL) {
  WindowHandle* handle = Live(window);
  if (handle == nullptr) return 0;
  if (rect != nullptr) *rect = handle->update.isEmpty() ? RECT{} : ToRect(handle->update.boundingRect());
  return handle->update.isEmpty() ? 0 : 1;
}

int GetUpdateRgn(HWND window, HRGN region, BOOL) {
  WindowHandle* handle = Live(window);
  Region* out = As<Region>(region);
  if (handle == nullptr || out == nullptr) return RGN_ERROR;
  out->region = handle->update;
  return RegionKind(out->region);
}

// Goes straight to the window procedure, past the queue, so the painting is done when this
// returns.
BOOL UpdateWindow(HWND window) {
  WindowHandle* handle = Live(window);
  if (handle == nullptr) return 0;
  if (!handle->update.isEmpty() && IsWindowVisible(window)) SendMessage(window, WM_PAINT, 0, 0);
  return 1;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  WindowHandle* handle = Live(window);
  if (handle == nullptr || paint == nullptr) return nullptr;
  const QRegion area = handle->update.intersected(ClientRect(*handle));
  const bool erase = handle->eraseOnPaint;
  // The region and the erase flag are cleared before any message goes out, so that whatever the
  // handlers invalidate while painting is kept for the next WM_PAINT.
  handle->update = QRegion();
  handle->eraseOnPaint = false;
  *paint = PAINTSTRUCT{};
  paint->hdc = GetDC(window);
  // The clip must be set before WM_ERASEBKGND is sent, as that handler draws with this same
  // context.
  paint->hdc->systemClip = area;
  paint->rcPaint = area.isEmpty() ? RECT{} : ToRect(area.boundingRect());
  // A handler that returns 0 did not erase, so fErase becomes 1 and leaves the background to the
  // caller.
  if (erase) paint->fErase = SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) == 0 ? 1 : 0;
  return paint->hdc;
}

// Only the context is given back here; the update region was already emptied by BeginPaint.
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (paint == nullptr) return 0;
  ReleaseDC(window, paint->hdc);
  return 1;
}

BOOL ScrollWindow(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip) {
  WindowHandle* handle = Live(window);
  if (handle == nullptr) return 0;
  const QRect client = ClientRect(*handle);
  const QRect area = (scroll != nullptr ? ToQRect(*scroll) : client).intersected(client);
  // This one rectangle bounds both the pixels taken and the place they may land, so nothing
  // outside it is moved or overwritten.
  const QRect limit = (clip != nullptr ? ToQRect(*clip) : client).intersected(client).intersected(area);
  if (limit.isEmpty() || (dx == 0 && dy == 0)) return 1;
  QImage* image = handle->store != nullptr ? &handle->store->image : nullptr;
  if (image != nullptr && !image->isNull()) {
    // A separate copy is needed because source and destination overlap in the same image.
    const QImage moved = image->copy(limit);
    QPainter painter(image);
    // Source mode replaces the pixels instead of blending them with the old ones.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setClipRect(limit);
    painter.drawImage(limit.topLeft() + QPoint(dx, dy), moved);
  }
  // The update region inside the scrolled part moves with the pixels; what the pixels left
  // uncovered is added to it.
  const QRegion inside = handle->update.intersected(limit);
  handle->update = handle->update.subtracted(inside) + inside.translated(dx, dy).intersected(limit);
  // With a limit 100 wide and 50 high and dy = -10, the moved pixels cover rows 0 to 39 of it, so
  // rows 40 to 49 are uncovered and need painting.
  const QRegion uncovered = QRegion(limit).subtracted(QRegion(limit.translated(dx, dy)));
  if (!uncovered.isEmpty()) {
    handle->update += uncovered;
    handle->eraseOnPaint = true;
  }
  ShowStore(*handle);
  return 1;
}

BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL) {
  WindowHandle* handle = Live(window);
  if (handle == nullptr || (bar != SB_HORZ && bar != SB_VERT)) return 0;
  ScrollBarState& state = handle->bars[bar];
  // Read before the range changes, for the comparison below.
  const bool wasShown = state.shown();
  state.minimum = minimum;
  // A maximum below the minimum collapses the range, so 5 and 2 become 5 to 5. This also keeps the
  // bounds in the order std::clamp requires.
  state.maximum = std::max(minimum, maximum);
  state.position = std::clamp(state.position, state.minimum, state.maximum);
  if (handle->widget) handle->widget->showScrollBar(bar, state.minimum, state.maximum, state.position);
  // Showing or hiding a bar changes the client area.
  if (wasShown != state.shown()) SyncClientSize(window, true);
  return 1;
}

BOOL GetScrollRange(HWND window, int bar, int* minimum, int* maximum) {
  WindowHandle* handle = Live(window);
  if (handle == nullptr || (bar != SB_HORZ && bar != SB_VERT)) return 0;
  if (minimum != nullptr) *minimum = handle->bars[bar].minimum;
  if (maximum != nullptr) *maximum = handle->bars[bar].maximum;
  return 1;
}

// Returns the position held before the call. The new one is held to the range: 70 in a range of 0
// to 50 is stored as 50. A failed call returns 0, which can also be a real position.
int SetScrollPos(HWND window, int bar, int position, BOOL) {
  WindowHandle* handle = Live(window);
  if (handle == nullptr || (bar != SB_HORZ && bar != SB_VERT)) return 0;
  ScrollBarState& state = handle->bars[bar];
  const int old = state.position;
  state.position = std::clamp(position, state.minimum, state.maximum);
  if (handle->widget) handle->widget->showScrollBar(bar, state.minimum, state.maximum, state.position);
  return old;
}

int GetScrollPos(HWND window, int bar) {
  WindowHandle* handle = Live(window);
  if (handle == nullptr || (bar != SB_HORZ && bar != SB_VERT)) return 0;
  return handle->bars[bar].position;
}

}  // namespace win
