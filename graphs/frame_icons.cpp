#include "graphs/frame_icons.h"

#include <algorithm>

#include "graphs/graph_coords.h"
#include "graphs/graph_metrics.h"
#include "ports/colours.h"
#include "ports/port.h"
#include "view/layout/layout.h"

namespace zv {
namespace {

// Bitmap ids of one icon at 8, 16 and 32 pixels.
struct FrameIcon {
  int small, medium, large;
};

constexpr FrameIcon kResizeIcon{8257, 8258, 14224};
constexpr FrameIcon k2DIcon{8226, 8225, 13968};
constexpr FrameIcon k3DIcon{8228, 8227, 13984};
// By nearest face: +x, -x, +y, -y, +z, -z.
constexpr FrameIcon kFaceIcons[6] = {{8251, 8245, 14128}, {8252, 8246, 14144}, {8253, 8247, 14160},
                                     {8254, 8248, 14176}, {8255, 8249, 14192}, {8256, 8250, 14208}};
// The lowest icon mode that shows icons.
constexpr int32_t kIconsShown = 2;

// Which rules of the square's double L are drawn: along its top or bottom, its left or right.
enum Edges { kTop = 1, kBottom = 2, kLeft = 4, kRight = 8 };

void DrawIconSquare(oGr& port, const FrameIcon& icon, const Zone& square, int edges) {
  const GraphMetrics m = CurrentGraphMetrics();
  const Zone& box = CurrentGraphCoords().box;
  const int id = m.icon <= 8 ? icon.small : m.icon <= 16 ? icon.medium : icon.large;
  port.eraseZone(square);
  port.drawImage(id, square, kBlackColour, kWhiteColour, 0);
  // Two rules, the first 2 gaps off the square, the second one rule width further out.
  for (int32_t off : {2 * m.gap, 2 * m.gap + 2 * m.rule}) {
    const Zone around{std::max(box.left, square.left - off),
                      std::max(box.top, square.top - off),
                      std::min(box.right, square.right + off),
                      std::min(box.bottom, square.bottom + off),
                      0,
                      0};
    if (edges & kTop)
      port.paintZone(Zone{around.left, around.top, around.right, around.top + m.rule, 0, 0},
                     kBlackColour);
    if (edges & kBottom)
      port.paintZone(Zone{around.left, around.bottom - m.rule, around.right, around.bottom, 0, 0},
                     kBlackColour);
    if (edges & kLeft)
      port.paintZone(Zone{around.left, around.top, around.left + m.rule, around.bottom, 0, 0},
                     kBlackColour);
    if (edges & kRight)
      port.paintZone(Zone{around.right - m.rule, around.top, around.right, around.bottom, 0, 0},
                     kBlackColour);
  }
}

}  // namespace

void DrawFrameIcons(oGr& port) {
  if (Layout().style.iconMode < kIconsShown) return;
  const GraphCoords& c = CurrentGraphCoords();
  const GraphMetrics m = CurrentGraphMetrics();
  const Zone& box = c.box;
  const int32_t k = m.icon, in = m.rule;
  const Zone topLeft{box.left + in, box.top + in, box.left + in + k, box.top + in + k, 0, 0};
  const Zone bottomRight{
      box.right - in - k, box.bottom - in - k, box.right - in, box.bottom - in, 0, 0};
  const Zone bottomLeft{
      box.left + in, box.bottom - in - k, box.left + in + k, box.bottom - in, 0, 0};
  if (box.right - box.left < 3 * k || box.bottom - box.top < 3 * k) return;
  DrawIconSquare(port, kResizeIcon, bottomRight, kTop | kLeft);
  DrawIconSquare(port, c.is3D ? k3DIcon : k2DIcon, topLeft, kBottom | kRight);
  if (c.is3D && c.nearestFace >= 0 && c.nearestFace < 6)
    DrawIconSquare(port, kFaceIcons[c.nearestFace], bottomLeft, kTop | kRight);
}

}  // namespace zv
