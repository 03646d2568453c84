/*
 * Turns positions from the notebook's layout into client coordinates of the front window, and
 * reads a graph's cached image. GetAbsBox leaves its result in the shared Layout().drawBox, so
 * each caller copies it at once and then adds the widget's origin.
 */
#include "tests/support/graph_screen.h"

#include <QTest>
#include <QWidget>

#include "graphs/corner_buttons.h"
#include "graphs/graph_coords.h"
#include "ports/picture_cache.h"
#include "tests/support/program_driver.h"

namespace zv::test {

Zone GraphClientBox(ObjHandle graph) {
  return AtScreenScale(graph, [graph](int32_t x, int32_t y) { return GraphPixelBox(graph, x, y); });
}

QRect CornerButtonRect(ObjHandle graph, int code) {
  return AtScreenScale(graph, [graph, code](int32_t x, int32_t y) {
    // CornerButtonZone is given only the code, so the graph's coordinates must be set up first.
    SetupGraphCoords(graph, x, y);
    const Zone z = CornerButtonZone(code);
    return QRect(z.left, z.top, z.right - z.left, z.bottom - z.top);
  });
}

QPoint ChoiceMiddle(ObjHandle owner, const PopupChoice& choice) {
  GetAbsBox(owner);
  const Zone at = Layout().drawBox;
  const NotebookWidget* widget = FrontNotebookWidget();
  // With the box at 40, a choice from 10 to 30 and origin 5, x is 40 + 20 + 5 = 65.
  return QPoint(at.left + (choice.zone.left + choice.zone.right) / 2 + widget->originX,
                at.top + (choice.zone.top + choice.zone.bottom) / 2 + widget->originY);
}

QImage CachedGraphPicture(ObjHandle graph) {
  BitmapPort* image = GetCachedPict(KeyOf(graph));
  if (image == nullptr) return {};
  // Copied into an image whose pixels can be read (the screen's images may keep them apart).
  std::unique_ptr<BitmapPort> copy(NewBitmapPort(image->bounds, ScreenTextScale(), kRgbDepth));
  copy->restorePix(image->bounds.left, image->bounds.top, *image);
  const uint8_t* rows = nullptr;
  int stride = 0;
  copy->getRows(rows, stride, true);
  if (rows == nullptr) return {};
  // The QImage only wraps the port's rows, which go away with the port on return; copy() gives it
  // its own pixels.
  return QImage(rows, copy->width, copy->height, stride, QImage::Format_RGB32).copy();
}

bool WaitForNewGraphImage(ObjHandle graph, const BitmapPort* old) {
  // Up to 50 rounds of 50 ms. The old pointer is only compared, never followed, so its image may
  // already be gone.
  for (int k = 0; k < 50 && GetCachedPict(KeyOf(graph)) == old; ++k) {
    Pump();
    QTest::qWait(50);
  }
  return WaitForGraphImage(graph);
}

}  // namespace zv::test
