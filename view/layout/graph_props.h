// Graphs as notebook rows. The graph subsystem stands above the view and installs the bodies of
// a graph's Size, Draw, click and hover handling here at start-up; until it has, a graph shows as
// an empty dotted box.
#pragma once

#include <cstdint>

#include "base/zone.h"
#include "core/objects.h"

namespace zv {

struct HoverAnswer;

class GraphBodies {
 public:
  virtual ~GraphBodies() = default;
  // The graph's layout box: width, height and the baseline.
  virtual void measure(ObjHandle graph, int32_t& width, int32_t& height, int32_t& baseline) = 0;
  // Draws the graph at the layout's draw box.
  virtual void draw(ObjHandle graph) = 0;
  // A click at `point` in the graph's box outside its icon square (the box at the layout's draw
  // box); `first` on the button's first call of a drag. False when the graph had no use for it.
  virtual bool click(ObjHandle graph, ZonePoint point, bool first) = 0;
  // Stops graph spinning and animation (an undo step, another notebook made current).
  virtual void stopMotion() = 0;
  // A press at `point` (view coordinates, the layout port the window's) anywhere in a notebook,
  // before anything else: stops spinning and animation; true when the press was in the graph
  // whose animation it stopped, and goes no further.
  virtual bool stopMotionAt(ZonePoint point) = 0;
  // The user edited `edited`, an expression inside graph (null: the animation's Up To choice):
  // the graph keeps what depends on it.
  virtual void childEdited(ObjHandle /*graph*/, ObjHandle /*edited*/) {}
  // What the pointer at `point` (view coordinates) over the graph shows, the graph's box at the
  // layout's draw box: the cursor kind, the help id of the control there (0: the graph's own) and
  // the zone inside which the answer holds. Without regions the graph shows the arrow.
  virtual void hover(ObjHandle /*graph*/, ZonePoint /*point*/, HoverAnswer& /*answer*/) {}
  // The selection dragged to `point` (view coordinates) over the graph whose layout box is
  // `layoutBox`: whether the graph takes it there (its drop zone in `target`), and with commit,
  // the graph takes it. Without a drop of their own graphs take nothing.
  virtual bool drop(ObjHandle /*graph*/, ZonePoint /*point*/, const Zone& /*layoutBox*/,
                    bool /*commit*/, Zone& /*target*/) {
    return false;
  }
};

// Installs the bodies (null: none); returns the ones they replace.
GraphBodies* InstallGraphBodies(GraphBodies* bodies);
GraphBodies* InstalledGraphBodies();

// The Size, Draw and Cursor handlers of 'G' and 'Z'.
void SizeGraphProp(ObjHandle graph);
void DrawGraphProp(ObjHandle graph);
void CursorGraphProp(ObjHandle graph, ZonePoint point, HoverAnswer& answer);

}  // namespace zv
