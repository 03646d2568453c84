#include "tests/support/graph_screen.h"

#include <QWidget>

#include "graphs/corner_buttons.h"
#include "graphs/graph_coords.h"
#include "tests/support/program_driver.h"

namespace zv::test {

Zone GraphClientBox(ObjHandle graph) {
  return AtScreenScale(graph, [graph](int32_t x, int32_t y) { return GraphPixelBox(graph, x, y); });
}

QRect CornerButtonRect(ObjHandle graph, int code) {
  return AtScreenScale(graph, [graph, code](int32_t x, int32_t y) {
    SetupGraphCoords(graph, x, y);
    const Zone z = CornerButtonZone(code);
    return QRect(z.left, z.top, z.right - z.left, z.bottom - z.top);
  });
}

QPoint ChoiceMiddle(ObjHandle owner, const PopupChoice& choice) {
  GetAbsBox(owner);
  const Zone at = Layout().drawBox;
  const NotebookWidget* widget = FrontNotebookWidget();
  return QPoint(at.left + (choice.zone.left + choice.zone.right) / 2 + widget->originX,
                at.top + (choice.zone.top + choice.zone.bottom) / 2 + widget->originY);
}

QImage GraphBoxPixels(ObjHandle graph) {
  const Zone box = GraphClientBox(graph);
  return NotebookClient()->grab().toImage().copy(box.left, box.top, box.right - box.left, box.bottom - box.top);
}

}  // namespace zv::test
