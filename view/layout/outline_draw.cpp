/*
 * Draws the visible rows of a container and clears the background they leave free. Both functions
 * draw through the layout context's port.
 */
#include "view/layout/outline_draw.h"

#include <vector>

#include "core/containers.h"
#include "ports/colours.h"
#include "ports/port.h"
#include "ports/region.h"
#include "view/layout/layout.h"

namespace zv {

void DrawContainer(ObjHandle container) {
  for (int i = FirstProp(container); i < ChildCount(container); ++i) {
    ObjHandle prop = ChildAt(container, i);
    if (prop && !(Hdr(prop).flags & kObjHidden)) DrawObj(prop);
  }
  oGr* port = Layout().drawPort;
  if (port == nullptr) return;
  port->foreground = kBlackColour;
  port->background = kWhiteColour;
  port->setColors(nullptr, nullptr);
}

void PropRegion(const Zone& zone, ObjHandle container) {
  const LayoutContext& c = Layout();
  oGr* port = c.drawPort;
  if (port == nullptr) return;
  const std::vector<Zone> covered =
      ShownPropZones(container, zone, ZonePoint{c.drawBox.left, c.drawBox.top});
  Region* area = NewZoneRgn(&zone);
  // Xor takes a part out only while it lies inside the area; where two parts overlapped, the
  // overlap would be added back.
  for (const Zone& part : covered) XorRgnZone(*area, part);
  port->eraseArea(*area);
  // The region is owned here and released after the erase.
  DisposeRgn(area);
}

}  // namespace zv
