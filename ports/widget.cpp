/*
 * Arranges rectangles of a window in a tree and passes requests along it. Clicks, hover queries,
 * growth and drawing go down from parent to child, while titles, placement, invalidation and
 * closing go up until an override handles them or the chain ends. Each child copies its parent's
 * window handle when it is attached, so the parent needs its window first. The tracker, root pane,
 * active pane and pane count are single values shared by the whole program.
 */
#include "ports/widget.h"

#include "base/ptr_list.h"
#include "ports/display.h"
#include "ports/zone_utils.h"

namespace zv {
namespace {

// Borrowed from whoever installs it and not deleted here; null selects the fallback in trackMouse.
MouseTracker* gTracker = nullptr;
WindowWidget* gRootPane = nullptr;
constexpr RGBColour kXorGrey{192, 192, 192, 255};

}  // namespace

void InstallMouseTracker(MouseTracker* tracker) { gTracker = tracker; }
MouseTracker* InstalledMouseTracker() { return gTracker; }

// ---- oWidget --------------------------------------------------------------------------------

oWidget::oWidget() { AttachInternalPort(*this); }

// The window itself belongs to its pane, which destroys it (pane_widget.cpp).
oWidget::~oWidget() { UnsetPortDc(*this); }

bool oWidget::canSavePix(int x, int y, int areaWidth, int areaHeight) {
  const win::HWND own = window();
  if (own == nullptr || !win::IsWindowVisible(own)) return false;
  // These bounds are in port coordinates; adding originX and originY below gives the client
  // coordinates that the window calls expect.
  if (x < bounds.left || y < bounds.top || x + areaWidth > bounds.right || y + areaHeight > bounds.bottom) return false;
  win::RECT client;
  win::GetClientRect(own, &client);
  const int left = x + originX, top = y + originY;
  const int right = left + areaWidth, bottom = top + areaHeight;
  if (left < client.left || top < client.top || right > client.right || bottom > client.bottom) return false;
  // Right and bottom are exclusive, so the last pixel is one less: an area at 10 that is 5 wide is
  // tested at 10 and 14.
  const win::POINT corners[4] = {{left, top}, {right - 1, top}, {left, bottom - 1}, {right - 1, bottom - 1}};
  const int screenWidth = win::GetSystemMetrics(win::SM_CXSCREEN);
  const int screenHeight = win::GetSystemMetrics(win::SM_CYSCREEN);
  for (win::POINT corner : corners) {
    win::ClientToScreen(own, &corner);
    if (corner.x < 0 || corner.y < 0 || corner.x >= screenWidth || corner.y >= screenHeight) return false;
    // Another window on top of a corner answers here instead of this one, which means the pixels
    // on screen are not ours.
    if (win::WindowFromPoint(corner) != own) return false;
  }
  // A floating palette over the area hides it even where the corners show.
  win::POINT topLeft{left, top};
  win::ClientToScreen(own, &topLeft);
  // Client and screen coordinates differ only by a shift here, so the width and height carry over
  // unchanged.
  const Zone screenArea{topLeft.x, topLeft.y, topLeft.x + areaWidth, topLeft.y + areaHeight, 0, 0};
  for (void* item = WindowList().first(); item != nullptr; item = WindowList().next()) {
    const auto* other = static_cast<const oWidget*>(item);
    if (!other->floatsOverDocuments() || !win::IsWindowVisible(other->window())) continue;
    win::RECT rect;
    win::GetWindowRect(other->window(), &rect);
    Zone overlap;
    if (SectZone(screenArea, RectToZone(rect), overlap)) return false;
  }
  return true;
}

int oWidget::trackMouse(const TrackMove& move, const TrackEnd& end, const TrackScroll&) {
  if (gTracker != nullptr) return gTracker->track(*this, move, end);
  // No tracking loop installed: the drag ends where it started.
  win::POINT point;
  win::GetCursorPos(&point);
  if (window() != nullptr) win::ScreenToClient(window(), &point);
  // The move callback is not called on this path; end gets the current cursor position in port
  // coordinates and its result is returned.
  return end(fromClient({point.x, point.y}));
}

// Exclusive-or drawing undoes itself, so repeating the same call with the same points takes the
// feedback off again.
void oWidget::startXorLine(int lineWidth) { startDeluxeLine(lineWidth, kWhiteColour, kSolidPattern, kXorMode); }

void oWidget::drawXorString(const char* text, int font, int x, int y) {
  drawDeluxeString(text, font, x, y, kXorGrey, kXorMode);
}

void oWidget::xorPolygon(int count, const ZonePoint* points) {
  if (count < 2 || points == nullptr) return;
  startXorLine(1);
  moveTo(points[0].x, points[0].y);
  for (int i = 1; i < count; ++i) lineTo(points[i].x, points[i].y);
  // Closes the outline, so callers need not repeat the first point at the end of the array.
  lineTo(points[0].x, points[0].y);
  endLine();
}

void oWidget::scrollZone(const Zone& zone, int dx, int dy) {
  if (window() == nullptr) return;
  // The same rectangle is both the part scrolled and the clip, so nothing outside the zone moves
  // or is painted over.
  const win::RECT rect = ZoneToRect(toDevice(zone));
  win::ScrollWindow(window(), dx, dy, &rect, &rect);
}

// ---- WindowWidget ---------------------------------------------------------------------------

WindowWidget::WindowWidget() = default;

WindowWidget::~WindowWidget() {
  while (firstChild != nullptr) delete firstChild;  // each child unlinks itself
  // The test against this keeps a self-parented root from searching its own list. Unlinking is
  // also what lets the parent's delete loop above reach its end.
  if (parent != nullptr && parent != this) {
    for (WindowWidget** link = &parent->firstChild; *link != nullptr; link = &(*link)->nextSibling) {
      if (*link == this) {
        *link = nextSibling;
        break;
      }
    }
  }
}

// Gives this widget an internal port of its own that holds the parent's window handle as it is
// now; a handle the parent gets later does not reach it.
void WindowWidget::shareWindow(const WindowWidget& parentWidget) {
  const win::HWND parentWindow = parentWidget.window();
  AttachInternalPort(*this);
  internal->kind = kWindowKind;
  internal->window = parentWindow;
}

void WindowWidget::attach(WindowWidget* parentWidget, const Zone& zone, ZonePoint offset) {
  placeZone = zone;
  // Replaces only the four edge flags: top and left are cleared, bottom and right set. The pane
  // therefore keeps its top-left corner and stretches when its parent grows.
  edges = static_cast<uint8_t>((edges & ~(kTopEdgeFollows | kLeftEdgeFollows)) | kBottomEdgeFollows | kRightEdgeFollows);
  parent = parentWidget;
  nextSibling = nullptr;
  WindowWidget** link = &parentWidget->firstChild;
  while (*link != nullptr) link = &(*link)->nextSibling;
  *link = this;
  shareWindow(*parentWidget);
  inherited = parentWidget->inherited;
  Zone content = zone;
  // Content starts at offset and keeps the size of the place. A zone from 100 to 300 with offset
  // 20 gives bounds from 20 to 220.
  OffsetZone(content, offset.x - zone.left, offset.y - zone.top);
  setBounds(content);
  // Chosen so that the content's first point lands on the place's corner: with place 100, offset
  // 20 and a parent origin of 0 the origin is 80, and port x 20 becomes client x 100.
  originX = parentWidget->originX + zone.left - offset.x;
  originY = parentWidget->originY + zone.top - offset.y;
}

// Where places overlap, the child attached earliest wins, because attach appends to the end of the
// list.
WindowWidget* WindowWidget::childAt(ZonePoint point) const {
  for (WindowWidget* child = firstChild; child != nullptr; child = child->nextSibling)
    if (PtInZone(child->placeZone, point)) return child;
  return nullptr;
}

// Measures from the child's place, then adds where its content starts: with the place at 100 and
// bounds at 20, x 130 becomes 50. fromChild is the exact reverse.
ZonePoint WindowWidget::toChild(const WindowWidget& child, ZonePoint point) {
  return {point.x - child.placeZone.left + child.bounds.left, point.y - child.placeZone.top + child.bounds.top};
}

Zone WindowWidget::fromChild(const WindowWidget& child, const Zone& zone) {
  Zone back = zone;
  OffsetZone(back, child.placeZone.left - child.bounds.left, child.placeZone.top - child.bounds.top);
  return back;
}

// Like the four methods below, this climbs one parent at a time until an override answers. At the
// root or without a parent it does nothing.
void WindowWidget::place() {
  if (!isRoot() && parent != nullptr) parent->place();
}
void WindowWidget::activate() {
  if (!isRoot() && parent != nullptr) parent->activate();
}
// When no ancestor answers, the zone keeps whatever the caller put in it.
void WindowWidget::getScreenZone(Zone& zone) {
  if (!isRoot() && parent != nullptr) parent->getScreenZone(zone);
}
void WindowWidget::setTitle(const char* text) {
  if (!isRoot() && parent != nullptr) parent->setTitle(text);
}
void WindowWidget::getTitle(char* buffer, int size) {
  // The buffer becomes an empty string when there is no parent to ask, so the caller can read it
  // either way.
  if (!isRoot() && parent != nullptr) parent->getTitle(buffer, size);
  else if (buffer != nullptr && size > 0) buffer[0] = 0;
}

void WindowWidget::invalidate(const Zone* zone) {
  if (isRoot() || parent == nullptr) return;
  Zone shifted = zone != nullptr ? *zone : bounds;
  OffsetZone(shifted, placeZone.left, placeZone.top);
  parent->invalidate(&shifted);
}

// A null zone stands for the clip here, whereas invalidate takes the bounds. Without an ancestor
// that overrides this the answer is false, and draw then skips the children.
bool WindowWidget::needsDrawing(const Zone* zone) {
  if (isRoot() || parent == nullptr) return false;
  Zone shifted = zone != nullptr ? *zone : clip;
  OffsetZone(shifted, placeZone.left, placeZone.top);
  return parent->needsDrawing(&shifted);
}

bool WindowWidget::close() { return !isRoot() && parent != nullptr ? parent->close() : false; }
bool WindowWidget::deadKey(int, int) { return false; }
bool WindowWidget::key(int) { return false; }
bool WindowWidget::doubleByteKey(int) { return false; }

void WindowWidget::hoverAt(ZonePoint point, int& cursorKind, int& helpId, Zone& zone) {
  if (WindowWidget* child = childAt(point)) {
    child->hoverAt(toChild(*child, point), cursorKind, helpId, zone);
    // The child reports its zone in its own coordinates; each level converts it once on the way
    // back, so the first caller gets it in its own.
    zone = fromChild(*child, zone);
    return;
  }
  cursorKind = 0;
  helpId = 0;
  zone = bounds;
}

void WindowWidget::click(ZonePoint point) {
  // A point outside every child's place is dropped; a pane that wants clicks for itself overrides
  // this.
  if (WindowWidget* child = childAt(point)) child->click(toChild(*child, point));
}

void WindowWidget::rightClick(ZonePoint point) {
  if (WindowWidget* child = childAt(point)) child->rightClick(toChild(*child, point));
}

bool WindowWidget::canClose() {
  // Stops at the first child that refuses, so children after it are not asked.
  for (WindowWidget* child = firstChild; child != nullptr; child = child->nextSibling)
    if (!child->canClose()) return false;
  return true;
}

void WindowWidget::growBy(int dx, int dy) {
  // A moving top edge shifts the origin and shortens the pane. With the bottom flag set as well,
  // the height changes cancel and the pane only moves: a place from 50 to 80 grown by 10 becomes
  // 60 to 90.
  if (edges & kTopEdgeFollows) {
    originY += dy;
    height -= dy;
    bounds.bottom -= dy;
    clip.bottom -= dy;
    placeZone.top += dy;
  }
  if (edges & kBottomEdgeFollows) {
    height += dy;
    bounds.bottom += dy;
    clip.bottom += dy;
    placeZone.bottom += dy;
  }
  if (edges & kLeftEdgeFollows) {
    originX += dx;
    width -= dx;
    bounds.right -= dx;
    clip.right -= dx;
    placeZone.left += dx;
  }
  if (edges & kRightEdgeFollows) {
    width += dx;
    bounds.right += dx;
    clip.right += dx;
    placeZone.right += dx;
  }
  // Children receive the full growth, whatever this pane's own flags are, and are resized before
  // the draw below uses their places.
  for (WindowWidget* child = firstChild; child != nullptr; child = child->nextSibling) child->growBy(dx, dy);
  draw();
}

void WindowWidget::draw() {
  for (WindowWidget* child = firstChild; child != nullptr; child = child->nextSibling)
    if (needsDrawing(&child->placeZone)) child->draw();
}

void WindowWidget::drawXorOverlay(int phase) {
  for (WindowWidget* child = firstChild; child != nullptr; child = child->nextSibling)
    if (needsDrawing(&child->placeZone)) child->drawXorOverlay(phase);
}

void WindowWidget::showActive() {
  for (WindowWidget* child = firstChild; child != nullptr; child = child->nextSibling) child->showActive();
}

void WindowWidget::showInactive() {
  for (WindowWidget* child = firstChild; child != nullptr; child = child->nextSibling) child->showInactive();
}

// ---- Globals ---------------------------------------------------------------------------------

void InitRootPane() {
  if (gRootPane != nullptr) return;
  gRootPane = new WindowWidget;
  // Being its own parent is what isRoot tests, and it is where the upward calls stop.
  gRootPane->parent = gRootPane;
  gRootPane->textScale = ScreenTextScale();
  gRootPane->wholeScale = WholeScale(gRootPane->textScale);
}

void FreeRootPane() {
  if (gRootPane == nullptr) return;
  // The root is its own parent: unlink that before its children go.
  gRootPane->parent = nullptr;
  // The destructor deletes the whole tree under the root, so pointers to panes still attached to
  // it are dead afterwards.
  delete gRootPane;
  gRootPane = nullptr;
}

WindowWidget* RootPane() {
  // Made on first use, so a call after FreeRootPane builds a new, empty root.
  if (gRootPane == nullptr) InitRootPane();
  return gRootPane;
}

// Returns a reference, so callers set the active pane by assigning to the result; null means there
// is none.
PaneWidget*& ActivePane() {
  static PaneWidget* active = nullptr;
  return active;
}

int& OpenPaneCount() {
  static int count = 0;
  return count;
}

}  // namespace zv
