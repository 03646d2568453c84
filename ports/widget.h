// Widget ports: drawing ports that are rectangles of windows, arranged in a tree of panes that
// routes clicks, keys, hover queries, drawing, resizing, activation and idle time.
//
// oWidget is a DcPort with a window; WindowWidget is a pane in the tree, at a place in its
// parent's coordinates; PaneWidget (pane_widget.h) owns a top-level window; PanoramaWidget
// (panorama_widget.h) shows a scrollable area larger than its window. A widget's port
// coordinates are those of its content; originX and originY turn them into client coordinates
// of the window.
#pragma once

#include <cstdint>
#include <functional>

#include "base/zone.h"
#include "platform/win/win.h"
#include "ports/dc_port.h"

namespace zv {

// Edge flags: which edges of a pane follow its parent's growth.
constexpr uint8_t kTopEdgeFollows = 1;
constexpr uint8_t kLeftEdgeFollows = 2;
constexpr uint8_t kBottomEdgeFollows = 4;
constexpr uint8_t kRightEdgeFollows = 8;

// The callbacks of a mouse-tracking loop, with points in the widget's port coordinates: a move
// to a new point, the end (its result is the loop's), and around each auto-scroll step (the
// caller hides its feedback before and draws it again after).
using TrackMove = std::function<void(ZonePoint)>;
using TrackEnd = std::function<int(ZonePoint)>;
using TrackScroll = std::function<void(ZonePoint)>;

class oWidget;
class PanoramaWidget;

// The mouse-tracking loops, which the application shell installs (they run its hover tracking).
class MouseTracker {
 public:
  virtual ~MouseTracker() = default;
  virtual int track(oWidget& widget, const TrackMove& move, const TrackEnd& end) = 0;
  virtual int trackPanorama(PanoramaWidget& panorama, const TrackMove& move, const TrackEnd& end,
                            const TrackScroll& scroll) = 0;
};
void InstallMouseTracker(MouseTracker* tracker);
MouseTracker* InstalledMouseTracker();

class oWidget : public DcPort {
 public:
  oWidget();
  // Gives the window's context back.
  ~oWidget() override;
  oWidget(const oWidget&) = delete;
  oWidget& operator=(const oWidget&) = delete;

  // True only for an area within the bounds that shows on screen in this widget's window, inside
  // its client area and not under a floating tool window.
  bool canSavePix(int x, int y, int width, int height) override;
  // True for a floating tool window, which may cover the windows of the documents.
  virtual bool floatsOverDocuments() const { return false; }
  // Holds the capture and polls the button until it is released (the installed tracker).
  virtual int trackMouse(const TrackMove& move, const TrackEnd& end, const TrackScroll& scroll);
  // Exclusive-or feedback: a white line, a grey string, a polygon's outline.
  virtual void startXorLine(int lineWidth);
  virtual void drawXorString(const char* text, int font, int x, int y);
  virtual void xorPolygon(int count, const ZonePoint* points);

  // Scrolls that part of the window by (dx, dy), clipped to it.
  void scrollZone(const Zone& zone, int dx, int dy);
  win::HWND window() const { return internal != nullptr ? internal->window : nullptr; }
  // A point in the window's client coordinates as port coordinates.
  ZonePoint fromClient(ZonePoint client) const { return {client.x - originX, client.y - originY}; }
};

class WindowWidget : public oWidget {
 public:
  WindowWidget();
  // Destroys every child and leaves the parent's child list.
  ~WindowWidget() override;

  // Makes this widget the last child of parent at `placeZone` (in the parent's coordinates),
  // drawing into the parent's window, its content starting at `offset`.
  void attach(WindowWidget* parent, const Zone& placeZone, ZonePoint offset);

  virtual void place();
  virtual void activate();
  virtual void getScreenZone(Zone& zone);
  virtual void setTitle(const char* text);
  virtual void getTitle(char* buffer, int size);
  // Null: all of it.
  virtual void invalidate(const Zone* zone);
  virtual bool needsDrawing(const Zone* zone);
  virtual bool close();
  virtual bool deadKey(int key, int flag);
  virtual bool key(int keyCode);
  virtual bool doubleByteKey(int character);
  virtual void hoverAt(ZonePoint point, int& cursorKind, int& helpId, Zone& zone);
  virtual void click(ZonePoint point);
  virtual void rightClick(ZonePoint point);
  virtual bool canClose();
  virtual void growBy(int dx, int dy);
  virtual void draw();
  virtual void drawXorOverlay(int phase);
  virtual void showActive();
  virtual void showInactive();
  virtual void becomeActive() {}
  virtual void resignActive() {}
  virtual void blinkCaret() {}
  virtual bool idle() { return false; }

  bool isRoot() const { return parent == this; }
  // The child whose place holds the point, or null.
  WindowWidget* childAt(ZonePoint point) const;
  // A point of this widget's coordinates in the child's, and a child's zone back in this one's.
  static ZonePoint toChild(const WindowWidget& child, ZonePoint point);
  static Zone fromChild(const WindowWidget& child, const Zone& zone);

  WindowWidget* nextSibling = nullptr;
  WindowWidget* firstChild = nullptr;
  WindowWidget* parent = nullptr;
  Zone placeZone;
  uint8_t edges = 0;
  int32_t inherited = 0;

 protected:
  // Copies the parent's window into this widget's own InternalPort.
  void shareWindow(const WindowWidget& parentWidget);
};

// The root of the pane tree (made by InitRootPane), the active pane and the count of document
// panes whose windows exist.
void InitRootPane();
void FreeRootPane();
WindowWidget* RootPane();
class PaneWidget;
PaneWidget*& ActivePane();
int& OpenPaneCount();

}  // namespace zv
